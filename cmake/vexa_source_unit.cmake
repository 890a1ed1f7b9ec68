# The unit through which vexa_add_product compiles the source a composed
# class may gain: it includes the source when the source exists and holds
# only a comment otherwise. Written only when its text changes, so that an
# unchanged unit keeps its time and is not compiled again. Used while
# configuring (VexaAddProduct.cmake) and after each composition
# (vexa_compose.cmake).
include_guard(GLOBAL)

function(_vexa_write_unit unit source)
  get_filename_component(name "${source}" NAME)
  if(EXISTS "${source}")
    set(text "// The composed ${name}.\n#include \"${source}\"\n")
  else()
    set(text "// The composed class has no ${name} now; this unit compiles it once it has.\n")
  endif()
  if(EXISTS "${unit}")
    file(READ "${unit}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${unit}" "${text}")
endfunction()
