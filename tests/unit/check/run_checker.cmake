# Runs the built checker as a user runs it, on one mod folder, and compares
# its whole output and its exit status with what is expected.
#   CHECKER, EMULATOR (empty on Linux), DIR (working directory), FOLDER, EXPECTED, EXIT
execute_process(COMMAND ${EMULATOR} ${CHECKER} ${FOLDER}
  WORKING_DIRECTORY ${DIR}
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
# The Windows build writes CR LF and backslashes; the expectation is written once.
string(REPLACE "\r" "" output "${output}")
string(REPLACE "\\" "/" output "${output}")
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}${errors}")
endif()
if(NOT status STREQUAL EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}")
endif()
