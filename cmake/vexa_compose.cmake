# The composition step of vexa_add_product, run by the build:
#   cmake -DVEXA=<binary> -DEQUATION=<file> -DOUTPUT_DIR=<dir> -DVEXA_HOME=<dir>
#         -DOPTIONS_FILE=<file> -DSOURCES_FILE=<file> -DOUTPUTS_FILE=<file>
#         -DRECONFIGURE=<file> -DSTAMP=<file> -DTARGET=<name> [-DUNITS_FILE=<file>]
#         [-DPATH_PREFIX_MAP=<pairs>]
#         -P vexa_compose.cmake
# Runs vexa with its messages in the GNU form; on failure prints what vexa
# said and fails. Otherwise it prints nothing, or the whole output when
# vexa warned, brings the unit of gained sources up to date (it includes
# the source of each class that had none when CMake configured and has one
# now), checks that the composed files are the ones the configuration knows (a
# new one makes CMake configure again on the next build, and a vanished
# source, or a new one that no unit compiles, also stops this build, whose
# library would lack it) and touches the stamp.
cmake_minimum_required(VERSION 3.17)
# The options are the file's first line, a CMake list.
file(READ "${OPTIONS_FILE}" options)
string(REGEX REPLACE "\n.*" "" options "${options}")
if(VEXA_HOME)
  set(ENV{VEXA_HOME} "${VEXA_HOME}")
else()
  unset(ENV{VEXA_HOME})
endif()
unset(ENV{VEXA_DEPENDENCIES_OUTPUT})
# The paths of the feature files as the compiler is to see them; pairs the
# build's own environment gives come after ours and so win.
if(PATH_PREFIX_MAP)
  if("$ENV{VEXA_PATH_PREFIX_MAP}" STREQUAL "")
    set(ENV{VEXA_PATH_PREFIX_MAP} "${PATH_PREFIX_MAP}")
  else()
    set(ENV{VEXA_PATH_PREFIX_MAP} "${PATH_PREFIX_MAP}:$ENV{VEXA_PATH_PREFIX_MAP}")
  endif()
endif()
# Messages in the form editors and IDEs open ("file:line: kind: text").
set(ENV{VEXA_DIAGNOSTICS} gnu)
# A quiet build: vexa's progress is shown only when it warns or fails.
set(COMMAND "${VEXA}" ${options} "-o=${OUTPUT_DIR}" "${EQUATION}")
set(FAILURE "vexa_add_product(${TARGET}): composing ${EQUATION} failed")
include("${CMAKE_CURRENT_LIST_DIR}/vexa_quiet_run.cmake")

# The unit of the sources gained since CMake configured: the file's first
# entry is the unit, the others are the sources the classes without one
# would gain.
include("${CMAKE_CURRENT_LIST_DIR}/vexa_source_unit.cmake")
set(through_units "")
if(UNITS_FILE AND EXISTS "${UNITS_FILE}")
  file(READ "${UNITS_FILE}" units)
  if(units)
    list(POP_FRONT units unit)
    _vexa_write_unit("${unit}" ${units})
    foreach(source IN LISTS units)
      file(RELATIVE_PATH name "${OUTPUT_DIR}" "${source}")
      list(APPEND through_units "${name}")
    endforeach()
  endif()
endif()

file(READ "${OUTPUTS_FILE}" known)
file(READ "${SOURCES_FILE}" sources)
file(GLOB_RECURSE present RELATIVE "${OUTPUT_DIR}" "${OUTPUT_DIR}/*")
set(added "")
foreach(name IN LISTS present)
  # A file of an earlier composition that vexa no longer writes is older
  # than the last stamp; only files written now count.
  if(NOT name IN_LIST known AND (NOT EXISTS "${STAMP}" OR "${OUTPUT_DIR}/${name}" IS_NEWER_THAN "${STAMP}"))
    list(APPEND added "${name}")
  endif()
endforeach()
set(missing "")
foreach(path IN LISTS sources)
  if(NOT EXISTS "${path}")
    list(APPEND missing "${path}")
  endif()
endforeach()
if(added OR missing)
  file(TOUCH "${RECONFIGURE}")
  set(new_sources "")
  foreach(name IN LISTS added)
    # A class's source that its unit compiles is built in this build.
    if(name MATCHES "\\.(c|cc|cpp|cxx|c\\+\\+|C)$" AND NOT name IN_LIST through_units)
      list(APPEND new_sources "${name}")
    endif()
  endforeach()
  if(new_sources OR missing)
    message(FATAL_ERROR "vexa_add_product(${TARGET}): the composed product's sources changed "
                        "(new: ${new_sources}; gone: ${missing}); CMake configures again on the next build: build again")
  endif()
endif()
file(TOUCH "${STAMP}")
