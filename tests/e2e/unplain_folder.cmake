# The shipped checker and preview in a mod folder whose path the ANSI code
# page cannot hold (Japanese letters, while Wine's code page is Windows-1252),
# run from inside it as a double click runs them and with the folder given:
# each stops with exit status 2 and the same words, naming the folder and
# the two ways out, rather than reading nothing and showing the defaults.
#   CHECKER, PREVIEW, EMULATOR, PACKAGE (the package's folder), WORK
set(folder "${WORK}/ソニック/mods/fliprings")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY "${WORK}/ソニック/mods")
file(COPY ${PACKAGE}/ DESTINATION "${folder}")

set(said_before "")
foreach(program ${CHECKER} ${PREVIEW})
  foreach(how "from inside" "given")
    if(how STREQUAL "given")
      set(directory ${WORK})
      set(arguments "${folder}")
    else()
      set(directory "${folder}")
      set(arguments "")
    endif()
    execute_process(COMMAND ${EMULATOR} ${program} ${arguments} INPUT_FILE /dev/null
      WORKING_DIRECTORY "${directory}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    get_filename_component(name ${program} NAME_WE)
    if(NOT status EQUAL 2)
      message(FATAL_ERROR "${name} ${how}: exit status ${status}, not 2\n${out}${err}")
    endif()
    if(NOT err MATCHES "^${name}: the mod folder .*mods.fliprings has a character in its path that the system's ANSI code page cannot hold"
       OR NOT err MATCHES "the game is an ANSI program"
       OR NOT err MATCHES "Move the mod to a path of plain letters"
       OR NOT err MATCHES "change the system's code page")
      message(FATAL_ERROR "${name} ${how} does not say why it stops:\n${out}${err}")
    endif()
    string(REGEX REPLACE "^${name}: " "" said "${err}")
    if(said_before AND NOT said STREQUAL said_before)
      message(FATAL_ERROR "${name} ${how} says it in other words:\n${said}\nthan before:\n${said_before}")
    endif()
    set(said_before "${said}")
  endforeach()
endforeach()
