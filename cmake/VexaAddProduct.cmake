# vexa_add_product: composes a feature-oriented C++ product with vexa at
# build time and makes a library target of the composed sources.
#
#   vexa_add_product(<target> EQUATION <file>
#                    [SOURCE_DIR <dir>] [OUTPUT_DIR <dir>]
#                    [OPTIONS <vexa options>...] [VEXA_HOME <dir>] [NO_GPP]
#                    [VIEW] [NO_RELATIVE_PATHS])
#
#   EQUATION    the product's equation file (relative to the current
#               source folder); ".equation" may be left out.
#   SOURCE_DIR  the folder of the feature folders (default: the equation's
#               folder).
#   OUTPUT_DIR  where the product is composed (default:
#               <current binary folder>/vexa/<target>); on the target's
#               include path.
#   OPTIONS     further vexa options, such as -namespace=Shapes or -noline
#               (not -o or -s: those are OUTPUT_DIR and SOURCE_DIR).
#   VEXA_HOME   the library of ready-made features (default: the one that
#               ships with vexa, ${vexa_LIBRARY_DIR}).
#   NO_GPP      do not pass -gpp (which the function passes otherwise, so
#               that refined methods are "inline" for g++ and clang
#               instead of "__forceinline").
#   VIEW        also write the product's collaboration page with vexa-view:
#               <current binary folder>/<target>.collaboration.html (the
#               target's property VEXA_VIEW_PAGE), by the target
#               <target>_view, part of the default build, again whenever
#               the composition's inputs, vexa-view or its page template
#               change.
#   NO_RELATIVE_PATHS  write the absolute paths of the feature files into
#               the composed files' #line directives. By default the
#               source folder (and VEXA_HOME when it lies in the project's
#               source or build tree) is written relative to the folder the
#               compiler runs in (the build's top folder with Ninja, the
#               folder of this call's binaries with Makefiles), through
#               VEXA_PATH_PREFIX_MAP: the composed files are then the same
#               in every checkout built the same way, and the compiler's
#               messages and the debugger still find the feature files.
#
# The target is a static library of the composed sources, or an interface
# library when the product has none; the composed headers are its header
# file set (BASE_DIRS the output folder), so that
#   install(TARGETS <target> EXPORT <export> FILE_SET HEADERS)
# installs the library with its headers and exports it. vexa runs with the
# GNU message form (file:line: kind: text); the build shows its output
# only when it warns or fails. VEXA_EXECUTABLE (a cache variable), when
# set, is the vexa that composes, instead of vexa::vexa: a vexa for the
# build machine in a cross build.
#
# How the build stays exact: when CMake configures, vexa composes the
# product once into a scratch folder, which tells the composed files (the
# library's sources, and the headers, which the build then knows as
# outputs of the composition, so that Ninja looks at their times again
# after it) and, through VEXA_DEPENDENCIES_OUTPUT, everything vexa read.
# The composition reruns when one of those files or the vexa binary
# changes; a file added to or removed from a feature folder, or an edited
# equation, makes CMake configure again by itself. vexa gives a composed
# file that came out unchanged its old time, so nothing that includes it is
# compiled again. A library with sources compiles one unit of the work
# folder more, which includes the sources that classes without one gain
# (code written after the class), so a source gained is compiled in the
# same build; CMake configures again on the next build. Should a rerun write
# another source the configuration did not know, or lose one, the build
# stops, says so, and CMake configures again on the next build.
#
# vexa::vexa is the vexa executable, vexa::vexa-view the program that
# writes the page: the imported targets of the installed package
# (find_package(vexa CONFIG)), or of a checkout added with add_subdirectory
# (built for the build machine, cmake/host_vexa.cmake). The global property
# VEXA_VIEW_TEMPLATE names the page template vexa-view reads.

include_guard(GLOBAL)

# A vexa for this machine given by hand, as protoc or flex are given in a
# cross build: it composes every product instead of vexa::vexa.
set(VEXA_EXECUTABLE "" CACHE FILEPATH "A vexa built for this machine to compose with; empty: vexa::vexa")

# The vexa binary CMake can run while it configures: VEXA_EXECUTABLE, the
# imported one, or that of vexa's own build (built once beside the build
# when it does not exist yet, since that build runs only later).
function(_vexa_configure_binary out)
  if(VEXA_EXECUTABLE)
    set(${out} "${VEXA_EXECUTABLE}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(imported vexa::vexa IMPORTED)
  if(imported)
    get_target_property(location vexa::vexa LOCATION)
    set(${out} "${location}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(aliased vexa::vexa ALIASED_TARGET)
  get_target_property(binary_dir ${aliased} BINARY_DIR)
  get_target_property(source_dir ${aliased} SOURCE_DIR)
  if(EXISTS "${binary_dir}/vexa")
    set(${out} "${binary_dir}/vexa" PARENT_SCOPE)
    return()
  endif()
  set(bootstrap "${CMAKE_BINARY_DIR}/vexa-bootstrap")
  if(NOT EXISTS "${bootstrap}/vexa")
    message(STATUS "vexa: building vexa once for configuring (${bootstrap})")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S "${source_dir}" -B "${bootstrap}" -G "${CMAKE_GENERATOR}"
              -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=OFF -DVEXA_BENCHMARKS=OFF
              -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(rc EQUAL 0)
      execute_process(COMMAND ${CMAKE_COMMAND} --build "${bootstrap}" --target vexa
                      RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    endif()
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "vexa: building vexa in ${bootstrap} failed:\n${log}")
    endif()
  endif()
  set(${out} "${bootstrap}/vexa" PARENT_SCOPE)
endfunction()

# The prerequisites of a make rule written by vexa (VEXA_DEPENDENCIES_OUTPUT).
function(_vexa_read_rule file out)
  file(READ "${file}" text)
  string(ASCII 1 blank)  # stands for an escaped blank while splitting
  # The first rule only: up to the first empty line.
  string(FIND "${text}" "\n\n" end)
  if(end GREATER -1)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(REPLACE "\\\n" " " text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "$$" "$" text "${text}")
  string(REPLACE "\\#" "#" text "${text}")
  string(REPLACE "\\ " "${blank}" text "${text}")
  string(REGEX REPLACE "^[^:]*: *" "" text "${text}")
  string(REGEX REPLACE "[ \n]+" ";" text "${text}")
  set(paths "")
  foreach(path IN LISTS text)
    if(NOT path STREQUAL "")
      string(REPLACE "${blank}" " " path "${path}")
      list(APPEND paths "${path}")
    endif()
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/vexa_source_unit.cmake")

function(vexa_add_product target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_GPP;VIEW;NO_RELATIVE_PATHS" "EQUATION;SOURCE_DIR;OUTPUT_DIR;VEXA_HOME" "OPTIONS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vexa_add_product(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_EQUATION)
    message(FATAL_ERROR "vexa_add_product(${target}): EQUATION <file> is required")
  endif()
  if(NOT TARGET vexa::vexa AND NOT VEXA_EXECUTABLE)
    message(FATAL_ERROR "vexa_add_product(${target}): no target vexa::vexa; use find_package(vexa CONFIG REQUIRED) "
                        "or add vexa's checkout with add_subdirectory first")
  endif()
  if(ARG_VIEW AND NOT TARGET vexa::vexa-view)
    message(FATAL_ERROR "vexa_add_product(${target}): VIEW needs the target vexa::vexa-view, which this vexa lacks")
  endif()

  get_filename_component(equation "${ARG_EQUATION}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${equation}" AND EXISTS "${equation}.equation")
    set(equation "${equation}.equation")
  endif()
  if(NOT EXISTS "${equation}")
    message(FATAL_ERROR "vexa_add_product(${target}): no equation file ${equation}")
  endif()
  if(ARG_SOURCE_DIR)
    get_filename_component(source_dir "${ARG_SOURCE_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    get_filename_component(source_dir "${equation}" DIRECTORY)
  endif()
  set(work "${CMAKE_CURRENT_BINARY_DIR}/vexa/${target}.work")
  file(MAKE_DIRECTORY "${work}")
  set(stamp "${work}/compose.stamp")
  if(ARG_OUTPUT_DIR)
    get_filename_component(output_dir "${ARG_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/vexa/${target}")
  endif()
  if(DEFINED ARG_VEXA_HOME)
    get_filename_component(vexa_home "${ARG_VEXA_HOME}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    get_property(vexa_home GLOBAL PROPERTY VEXA_LIBRARY_DIR)
  endif()

  set(options "")
  set(has_gpp FALSE)
  foreach(option IN LISTS ARG_OPTIONS)
    if(option MATCHES "^-(o|s)(=|$)")
      message(FATAL_ERROR "vexa_add_product(${target}): give ${option} as OUTPUT_DIR or SOURCE_DIR, not in OPTIONS")
    endif()
    if(option MATCHES "^-(gpp|GPP)(=|$)")
      set(has_gpp TRUE)
    endif()
    list(APPEND options "${option}")
  endforeach()
  if(NOT has_gpp AND NOT ARG_NO_GPP)
    list(PREPEND options "-gpp")
  endif()
  list(APPEND options "-s=${source_dir}")

  # The paths written into the composed files, relative to the folder the
  # compiler runs in, as pairs of VEXA_PATH_PREFIX_MAP.
  set(path_map "")
  if(NOT ARG_NO_RELATIVE_PATHS)
    if(CMAKE_GENERATOR MATCHES "Ninja")
      set(compile_dir "${CMAKE_BINARY_DIR}")
    else()
      set(compile_dir "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    set(mapped "${source_dir}")
    if(vexa_home)
      file(RELATIVE_PATH in_source "${CMAKE_SOURCE_DIR}" "${vexa_home}")
      file(RELATIVE_PATH in_build "${CMAKE_BINARY_DIR}" "${vexa_home}")
      if(NOT in_source MATCHES "^\\.\\./" OR NOT in_build MATCHES "^\\.\\./")
        list(APPEND mapped "${vexa_home}")
      endif()
    endif()
    set(pairs "")
    foreach(folder IN LISTS mapped)
      file(RELATIVE_PATH relative "${compile_dir}" "${folder}")
      if(relative STREQUAL "")
        set(relative ".")
      endif()
      set(pair "")
      # "%" as "%#", "=" as "%+", ":" as "%.", the trailing slash keeping
      # the pair to whole folder names.
      foreach(side IN ITEMS "${relative}/" "${folder}/")
        string(REPLACE "%" "%#" side "${side}")
        string(REPLACE "=" "%+" side "${side}")
        string(REPLACE ":" "%." side "${side}")
        if(pair STREQUAL "")
          set(pair "${side}")
        else()
          string(APPEND pair "=${side}")
        endif()
      endforeach()
      list(APPEND pairs "${pair}")
    endforeach()
    list(JOIN pairs ":" path_map)
  endif()

  # The scratch composition: which files the product has, what vexa reads.
  _vexa_configure_binary(probe_vexa)
  set(probe "${work}/probe")
  file(REMOVE_RECURSE "${probe}")
  file(MAKE_DIRECTORY "${probe}")
  # The probe's environment is its own (cmake -E env): the configuring
  # process's stays as it was.
  set(probe_unset "")
  set(probe_env "VEXA_DEPENDENCIES_OUTPUT=${probe}/inputs.d" VEXA_DIAGNOSTICS=gnu)
  if(vexa_home)
    list(APPEND probe_env "VEXA_HOME=${vexa_home}")
  else()
    list(APPEND probe_unset --unset=VEXA_HOME)
  endif()
  if(path_map)
    list(APPEND probe_env "VEXA_PATH_PREFIX_MAP=${path_map}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${probe_unset} ${probe_env}
                          "${probe_vexa}" ${options} "-o=${probe}/out" "${equation}"
                  WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(outputs_file "${work}/outputs.txt")
  set(previous_outputs "")
  if(EXISTS "${outputs_file}")
    file(READ "${outputs_file}" previous_outputs)
  endif()
  if(rc EQUAL 0)
    file(GLOB_RECURSE outputs RELATIVE "${probe}/out" "${probe}/out/*")
    list(SORT outputs)
    file(WRITE "${outputs_file}" "${outputs}")
  elseif(EXISTS "${outputs_file}")
    # The features do not compose right now (the build will show why);
    # the files of the last configuration that composed stand meanwhile.
    message(WARNING "vexa_add_product(${target}): the product does not compose now; keeping the files "
                    "known before:\n${log}")
    file(READ "${outputs_file}" outputs)
  else()
    message(FATAL_ERROR "vexa_add_product(${target}): composing ${equation} failed:\n${log}")
  endif()
  set(inputs "")
  if(EXISTS "${probe}/inputs.d")
    _vexa_read_rule("${probe}/inputs.d" inputs)
  endif()

  # Reconfigure when an equation changes or a feature folder gains or loses
  # a file; rerun the composition when any file read changes.
  set(reconfigure "${work}/reconfigure.stamp")
  if(NOT EXISTS "${reconfigure}")
    file(TOUCH "${reconfigure}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${equation}" "${reconfigure}")
  set(depends "${equation}")
  foreach(path IN LISTS inputs)
    if(IS_DIRECTORY "${path}")
      file(GLOB _listing CONFIGURE_DEPENDS "${path}/*")
    else()
      list(APPEND depends "${path}")
      if(path MATCHES "\\.equation$")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
      endif()
    endif()
  endforeach()
  # The source folder's top level too: a feature folder that did not
  # exist yet may be made.
  file(GLOB _listing CONFIGURE_DEPENDS "${source_dir}/*")

  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(byproducts "")
  set(sources "")
  set(headers "")
  foreach(name IN LISTS outputs)
    set(path "${output_dir}/${name}")
    list(APPEND byproducts "${path}")
    get_filename_component(extension "${name}" LAST_EXT)
    string(SUBSTRING "${extension}" 1 -1 extension)
    set(compiled FALSE)
    foreach(language IN LISTS languages)
      if(NOT language STREQUAL "NONE" AND extension IN_LIST CMAKE_${language}_SOURCE_FILE_EXTENSIONS)
        set(compiled TRUE)
      endif()
    endforeach()
    if(compiled)
      list(APPEND sources "${path}")
    elseif(extension MATCHES "^(h|hh|hpp|hxx|H)$")
      list(APPEND headers "${path}")
    endif()
  endforeach()
  file(WRITE "${work}/sources.txt" "${sources}")
  # A class whose header has no source beside it may gain one in a later
  # composition (code written after the class), without a file added to a
  # feature folder. A library with sources compiles, when it has such
  # classes, one unit more, in the work folder, that includes the sources
  # they have gained; the composition writes it anew (only when its text
  # changes) after each run. So a source gained is compiled in the same
  # build, and the next build, configured again, compiles it as it does
  # every other source. A product without any source is an interface
  # library and compiles nothing: a source gained there stops the build,
  # which configures again on the next one.
  set(candidates "")
  foreach(header IN LISTS headers)
    get_filename_component(stem "${header}" NAME_WLE)
    get_filename_component(folder "${header}" DIRECTORY)
    set(candidate "${folder}/${stem}.cpp")
    if(NOT candidate IN_LIST sources)
      list(APPEND candidates "${candidate}")
    endif()
  endforeach()
  set(units "")
  if(sources AND candidates)
    set(unit "${work}/${target}_gained_sources.cpp")
    _vexa_write_unit("${unit}" ${candidates})
    list(APPEND units "${unit}" ${candidates})
    list(APPEND byproducts "${unit}")
    list(APPEND sources "${unit}")
  endif()
  file(WRITE "${work}/units.txt" "${units}")
  # Changed options change the composed text, which vexa's own rebuild
  # decision (by the times of the equation, the binary and the sources)
  # does not see: the files of the last composition go, so the next one
  # writes everything anew. Only files vexa wrote are removed.
  set(options_text "${options}\nVEXA_HOME=${vexa_home}\nVEXA_PATH_PREFIX_MAP=${path_map}\n")
  if(EXISTS "${work}/options.txt")
    file(READ "${work}/options.txt" previous_options)
    if(NOT previous_options STREQUAL options_text)
      foreach(name IN LISTS previous_outputs)
        file(REMOVE "${output_dir}/${name}")
      endforeach()
      file(REMOVE "${stamp}")
    endif()
  endif()
  if(NOT EXISTS "${work}/options.txt" OR NOT previous_options STREQUAL options_text)
    file(WRITE "${work}/options.txt" "${options_text}")
  endif()

  if(VEXA_EXECUTABLE)
    set(vexa_binary "${VEXA_EXECUTABLE}")
    set(imported TRUE)
  else()
    set(vexa_binary "$<TARGET_FILE:vexa::vexa>")
    get_target_property(imported vexa::vexa IMPORTED)
  endif()
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS ${byproducts}
    COMMAND ${CMAKE_COMMAND} "-DVEXA=${vexa_binary}" "-DEQUATION=${equation}"
            "-DOUTPUT_DIR=${output_dir}" "-DVEXA_HOME=${vexa_home}" "-DSTAMP=${stamp}"
            "-DSOURCES_FILE=${work}/sources.txt" "-DOUTPUTS_FILE=${outputs_file}"
            "-DRECONFIGURE=${reconfigure}" "-DTARGET=${target}" "-DOPTIONS_FILE=${work}/options.txt"
            "-DUNITS_FILE=${work}/units.txt" "-DPATH_PREFIX_MAP=${path_map}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vexa_compose.cmake"
    DEPENDS ${depends} "${vexa_binary}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vexa_compose.cmake"
            "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vexa_source_unit.cmake"
            "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vexa_quiet_run.cmake" "${work}/options.txt"
    WORKING_DIRECTORY "${work}"
    COMMENT "Composing ${target} with vexa"
    VERBATIM)
  add_custom_target(${target}_compose DEPENDS "${stamp}")
  if(NOT imported)
    get_target_property(aliased vexa::vexa ALIASED_TARGET)
    add_dependencies(${target}_compose ${aliased})
  endif()

  # The composed headers are the target's header file set, based at the
  # output folder: its include path in the build, and what
  # install(TARGETS <target> EXPORT ... FILE_SET HEADERS) installs (the
  # installed target's include path then is the destination).
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(headers)
    target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS "${output_dir}" FILES ${headers})
  else()
    target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${output_dir}>")
  endif()
  add_dependencies(${target} ${target}_compose)
  set_target_properties(${target} PROPERTIES VEXA_OUTPUT_DIR "${output_dir}")

  # The collaboration page, from the same inputs as the composition; vexa-view
  # writes nothing but the page.
  if(ARG_VIEW)
    set(page "${CMAKE_CURRENT_BINARY_DIR}/${target}.collaboration.html")
    if(vexa_home)
      set(home "VEXA_HOME=${vexa_home}")
    else()
      set(home "--unset=VEXA_HOME")
    endif()
    get_property(page_template GLOBAL PROPERTY VEXA_VIEW_TEMPLATE)
    add_custom_command(
      OUTPUT "${page}"
      COMMAND ${CMAKE_COMMAND} -E env --unset=VEXA_DEPENDENCIES_OUTPUT "${home}" VEXA_DIAGNOSTICS=gnu
              ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:vexa::vexa-view>$<SEMICOLON>-s=${source_dir}$<SEMICOLON>-o=${page}$<SEMICOLON>${equation}"
              -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vexa_quiet_run.cmake"
      DEPENDS ${depends} "$<TARGET_FILE:vexa::vexa-view>" ${page_template}
              "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vexa_quiet_run.cmake"
      WORKING_DIRECTORY "${work}"
      COMMENT "Writing the collaboration page of ${target}"
      VERBATIM)
    add_custom_target(${target}_view ALL DEPENDS "${page}")
    get_target_property(view_imported vexa::vexa-view IMPORTED)
    if(NOT view_imported)
      get_target_property(aliased vexa::vexa-view ALIASED_TARGET)
      add_dependencies(${target}_view ${aliased})
    endif()
    set_target_properties(${target} PROPERTIES VEXA_VIEW_PAGE "${page}")
  endif()
endfunction()
