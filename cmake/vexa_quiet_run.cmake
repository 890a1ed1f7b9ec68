# Runs one of vexa's programs inside a build and shows its output only
# when it warns or fails (then all of it), as a build tool shows a
# command's output:
#   cmake -DCOMMAND=<program;arguments...> -P vexa_quiet_run.cmake
# The program's exit code is this script's. vexa_compose.cmake includes it
# with COMMAND set and FAILURE, the line that names what failed.
cmake_minimum_required(VERSION 3.17)
if(NOT DEFINED FAILURE)
  set(FAILURE "${COMMAND} failed")
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
string(REGEX REPLACE "\n$" "" log "${log}")
if(NOT rc EQUAL 0)
  message("${log}")
  message(FATAL_ERROR "${FAILURE}")
endif()
# The whole output when a line of it warns or fails, so that the warning
# stands among the steps it belongs to.
if(log MATCHES "(^|\n)([^\n]*: )?(warning|error|fatal error|fatal): ")
  message("${log}")
endif()
