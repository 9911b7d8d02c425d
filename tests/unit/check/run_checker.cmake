# Runs the built checker as a user runs it, on a copy of one mod folder made
# complete, and compares its whole output and its exit status with what is
# expected. With --fix it runs twice: the second run must find nothing left.
#   CHECKER, MAKER, EMULATOR (empty on Linux), WORK (a scratch folder), SOURCE
#   (the folder to copy; empty for none), FOLDER (its name in WORK), OPTION,
#   EXPECTED, EXIT
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(arguments ${OPTION})
if(SOURCE)
  file(COPY ${SOURCE}/ DESTINATION ${WORK}/${FOLDER})
  execute_process(COMMAND ${EMULATOR} ${MAKER} ${FOLDER}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE made ERROR_VARIABLE errors)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "make_sample_mod failed: ${errors}")
  endif()
  list(APPEND arguments ${FOLDER})
endif()

function(run_checker output_variable status_variable)
  execute_process(COMMAND ${EMULATOR} ${CHECKER} ${arguments}
    WORKING_DIRECTORY ${WORK}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  # The Windows build writes CR LF and backslashes; the expectation is written once.
  string(REPLACE "\r" "" output "${output}")
  string(REPLACE "\\" "/" output "${output}")
  set(${output_variable} "${output}" PARENT_SCOPE)
  set(${status_variable} "${status}" PARENT_SCOPE)
endfunction()

run_checker(output status)
if(OPTION STREQUAL "--fix")
  run_checker(again again_status)
  string(APPEND output "---- the same again ----\n${again}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
endif()
if(NOT status STREQUAL EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}")
endif()
