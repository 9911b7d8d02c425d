# The tests' own programs answer --help and refuse an option rather than
# write a folder named after it.
#   cmake -DPROGRAMS="a;b" -DEMULATOR=... -DWORK=<empty folder> -P folder_argument.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${EMULATOR} ${program} --help WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^usage: ")
    message(FATAL_ERROR "${program} --help: exit ${status}, printed \"${out}\" \"${err}\"")
  endif()
  execute_process(COMMAND ${EMULATOR} ${program} --output WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "--output is an option")
    message(FATAL_ERROR "${program} --output: exit ${status}, printed \"${out}\" \"${err}\"")
  endif()
endforeach()
file(GLOB left RELATIVE ${WORK} ${WORK}/*)
if(left)
  message(FATAL_ERROR "the programs wrote into the folder they were started in: ${left}")
endif()
