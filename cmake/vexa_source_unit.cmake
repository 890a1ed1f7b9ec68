# The unit through which vexa_add_product compiles the sources that composed
# classes may gain: a product's classes that had no source when CMake
# configured are listed in it, and it includes the source of each that has
# one now; while none has, it holds only a comment (the same text whatever
# the classes), so a product with sources compiles one small unit beside
# them and nothing per header-only class. Written only when its text
# changes, so that an unchanged unit keeps its time and is not compiled
# again. Used while configuring (VexaAddProduct.cmake) and after each
# composition (vexa_compose.cmake).
include_guard(GLOBAL)

function(_vexa_write_unit unit)
  set(text "// The sources the composed classes gained since CMake configured.\n")
  foreach(source IN LISTS ARGN)
    if(EXISTS "${source}")
      string(APPEND text "#include \"${source}\"\n")
    endif()
  endforeach()
  if(EXISTS "${unit}")
    file(READ "${unit}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${unit}" "${text}")
endfunction()
