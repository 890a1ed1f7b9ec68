# Runs one of vexa's programs inside a build and shows its output only
# when it warns or fails (then all of it), as a build tool shows a
# command's output:
#   cmake -DCOMMAND=<program;arguments...> -P vexa_quiet_run.cmake
# The program's exit code is this script's.
cmake_minimum_required(VERSION 3.17)
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
string(REGEX REPLACE "\n$" "" log "${log}")
if(NOT rc EQUAL 0)
  message("${log}")
  message(FATAL_ERROR "${COMMAND} failed")
endif()
if(log MATCHES "(^|\n)([^\n]*: )?(warning|error|fatal error|fatal): ")
  message("${log}")
endif()
