# Every tool answers its command line alike, run as a user runs it: --help
# (and -h) prints its usage, --version its name and the project's version,
# both with exit status 0; an unknown option and a second folder are refused
# with "TOOL: ..." and the usage on stderr, exit status 2.
#   PROGRAM, NAME (its name, "fliprings-check"), EMULATOR (empty on Linux), VERSION
function(run expected_status)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN} INPUT_FILE /dev/null
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${NAME} ${ARGN}: exit status ${status}, not ${expected_status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

foreach(help --help -h)
  run(0 ${help})
  if(NOT out MATCHES "^usage: ${NAME} " OR NOT out MATCHES "\n       ${NAME} --version\n" OR err)
    message(FATAL_ERROR "${NAME} ${help} does not print its usage alone on stdout:\n${out}${err}")
  endif()
endforeach()
run(0 --version)
if(NOT out STREQUAL "${NAME} ${VERSION}\n" OR err)
  message(FATAL_ERROR "${NAME} --version says:\n${out}${err}")
endif()
run(2 --no-such-option)
if(NOT err MATCHES "^${NAME}: unknown option --no-such-option\nusage: ${NAME} " OR out)
  message(FATAL_ERROR "${NAME} does not refuse an unknown option alike:\n${out}${err}")
endif()
# The art program takes no folder first: two names are files dropped at once.
set(second "one mod folder only")
if(NAME STREQUAL "fliprings-art")
  set(second "2 files or folders at once: put the frames into one folder and drop that folder on the program")
endif()
run(2 first-folder second-folder)
if(NOT err MATCHES "^${NAME}: ${second}" OR NOT err MATCHES "\nusage: ${NAME} " OR out)
  message(FATAL_ERROR "${NAME} does not refuse a second folder alike:\n${out}${err}")
endif()
