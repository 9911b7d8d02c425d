# Every shipped program refuses alike, run as a user runs it: a command line
# it cannot read, a mod folder whose paths would be too long for the game,
# and (only Windows has a code page) a mod folder whose path the ANSI code
# page cannot hold (Japanese letters, while Wine's code page is
# Windows-1252), given or as the current folder, as a double click runs it.
# Each case ends with exit status 2, prints nothing on stdout, and says why
# on stderr in one line "TOOL: ..." (after a command line it cannot read,
# the usage follows). The folder is said in the same words by every program
# and every way it is given, naming the folder and the two ways out.
#   CHECKER, PREVIEW, ART, LIVE (empty on Linux), EMULATOR (empty on Linux),
#   PACKAGE (the package's folder), WORK
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# refused(PROGRAM DIRECTORY SAYS ARGUMENTS...): the program run in
# DIRECTORY refuses, its stderr's first line "NAME: " then SAYS (a regular
# expression); what follows that prefix is left in `said`.
function(refused program directory says)
  get_filename_component(name ${program} NAME_WE)
  execute_process(COMMAND ${EMULATOR} ${program} ${ARGN} INPUT_FILE /dev/null
    WORKING_DIRECTORY "${directory}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  string(JOIN " " command ${name} ${ARGN})
  if(NOT status EQUAL 2 OR out OR NOT err MATCHES "^${name}: ${says}")
    message(FATAL_ERROR "${command} (in ${directory}): exit status ${status}, not 2 with \"${name}: ${says}\" "
      "on stderr alone\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  string(REGEX REPLACE "^${name}: " "" said "${err}")
  set(said "${said}" PARENT_SCOPE)
  set(command "${command}" PARENT_SCOPE)
endfunction()

# A command line the program cannot read: the reason, then the usage.
function(wrong program says)
  get_filename_component(name ${program} NAME_WE)
  refused(${program} ${WORK} "${says}" ${ARGN})
  if(NOT said MATCHES "\nusage: ${name} ")
    message(FATAL_ERROR "${command}: no usage after the reason:\n${said}")
  endif()
endfunction()

wrong(${CHECKER} "unknown option --fixx" --fixx)
wrong(${CHECKER} "one mod folder only" a b)
wrong(${PREVIEW} "-o needs FILE" -o)
wrong(${PREVIEW} "-o names the still picture, a PNG file" -o picture.gif)
wrong(${ART} "import wants a SOURCE" import)
wrong(${ART} "--size 3: a power of two from 8 to 1024" import coin.png --size 3)
wrong(${ART} "--frame goes with import only" --frame 8x8 coin.png)
wrong(${ART} "draw wants a MODFOLDER" draw)
if(LIVE)
  wrong(${LIVE} "--frames takes a whole number, not many" --capture frames --frames many)
  wrong(${LIVE} "--frames and --every go with --capture" --frames 3)
endif()

# A mod folder in which the longest file the game opens or a tool writes
# would pass what the narrow interfaces open (MAX_PATH under Windows, as the
# game has it; PATH_MAX here) is refused alike by every program, before
# anything is read or written; a folder of the longest path the refusal
# names is taken. The programs see a Windows path two longer ("Z:").
# long_folder(LENGTH VARIABLE): a folder whose path the programs see as
# LENGTH characters, made, in VARIABLE.
function(long_folder length variable)
  set(folder "${WORK}/long")
  set(shown_offset 0)
  if(EMULATOR)
    set(shown_offset 2)
  endif()
  string(LENGTH "${folder}" have)
  math(EXPR have "${have} + ${shown_offset}")
  # Each part costs its name and a "/": a part of up to 200, but never one
  # that leaves a single character, which no part can take.
  while(have LESS length)
    math(EXPR left "${length} - ${have}")
    if(left LESS 2)
      message(FATAL_ERROR "the work folder ${WORK} is too long for a path of ${length}")
    endif()
    math(EXPR part "${left} - 1")
    if(part GREATER 200)
      set(part 200)
      if(left EQUAL 202)
        set(part 199)
      endif()
    endif()
    string(REPEAT "d" ${part} name)
    set(folder "${folder}/${name}")
    math(EXPR have "${have} + ${part} + 1")
  endwhile()
  file(MAKE_DIRECTORY "${folder}")
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

if(EMULATOR)
  set(most 259)
else()
  set(most 4095)
endif()
math(EXPR probe "${most} - 20")
long_folder(${probe} folder)
refused(${CHECKER} ${WORK} "the mod folder .* has a path of ${probe} characters" "${folder}")
if(NOT said MATCHES "at most ([0-9]+) characters long")
  message(FATAL_ERROR "the refusal names no longest path:\n${said}")
endif()
set(longest ${CMAKE_MATCH_1})
file(REMOVE_RECURSE "${WORK}/long")
math(EXPR over "${longest} + 1")
long_folder(${over} folder)
file(COPY ${PACKAGE}/ DESTINATION "${folder}")
file(GLOB_RECURSE before RELATIVE "${folder}" "${folder}/*")
set(words "the mod folder .* has a path of ${over} characters, and the longest file in it that the game opens")
foreach(run "${CHECKER}|${WORK}|${folder}" "${CHECKER}|${WORK}|--fix|${folder}"
    "${PREVIEW}|${WORK}|${folder}|-o|${WORK}/preview.png|--no-open" "${ART}|${WORK}|import|coin.png|${folder}"
    "${ART}|${folder}|import|${WORK}/coin.png" "${ART}|${WORK}|draw|${folder}" "${ART}|${WORK}|restore|1|${folder}")
  string(REPLACE "|" ";" run "${run}")
  list(POP_FRONT run program directory)
  refused(${program} "${directory}" "${words}" ${run})
  if(NOT said MATCHES "Move the mod to a shorter path")
    message(FATAL_ERROR "${command} does not say why it stops:\n${said}")
  endif()
endforeach()
file(GLOB_RECURSE after RELATIVE "${folder}" "${folder}/*")
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a refusal changed the long mod folder: ${before}\nbecame\n${after}")
endif()
file(REMOVE_RECURSE "${WORK}/long")
long_folder(${longest} folder)
file(COPY ${PACKAGE}/ DESTINATION "${folder}")
execute_process(COMMAND ${EMULATOR} ${CHECKER} "${folder}" INPUT_FILE /dev/null RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 2 OR err)
  message(FATAL_ERROR "a mod folder of ${longest} characters, which the refusal names as the most, was refused:\n"
    "${err}")
endif()
file(REMOVE_RECURSE "${WORK}/long")

if(NOT EMULATOR)
  return()
endif()
set(folder "${WORK}/ソニック/mods/fliprings")
file(MAKE_DIRECTORY "${WORK}/ソニック/mods")
file(COPY ${PACKAGE}/ DESTINATION "${folder}")
file(GLOB_RECURSE before RELATIVE "${folder}" "${folder}/*")

set(words "the mod folder .*mods.fliprings has a character in its path that the system's ANSI code page cannot hold")
set(said_before "")
# unplain(PROGRAM DIRECTORY ARGUMENTS...)
function(unplain program directory)
  refused(${program} "${directory}" "${words}" ${ARGN})
  if(NOT said MATCHES "the game is an ANSI program" OR NOT said MATCHES "Move the mod to a path of plain letters"
     OR NOT said MATCHES "change the system's code page")
    message(FATAL_ERROR "${command} does not say why it stops:\n${said}")
  endif()
  if(said_before AND NOT said STREQUAL said_before)
    message(FATAL_ERROR "${command} says it in other words:\n${said}\nthan before:\n${said_before}")
  endif()
  set(said_before "${said}" PARENT_SCOPE)
endfunction()

unplain(${CHECKER} ${WORK} "${folder}")
unplain(${CHECKER} "${folder}")
unplain(${PREVIEW} ${WORK} "${folder}" -o ${WORK}/preview.png --no-open)
unplain(${PREVIEW} "${folder}" -o ${WORK}/preview.png --no-open)
unplain(${ART} ${WORK} import coin.png "${folder}")
unplain(${ART} "${folder}" import coin.png)
unplain(${ART} ${WORK} draw "${folder}")
if(LIVE)
  unplain(${LIVE} ${WORK} "${folder}" --capture ${WORK}/capture --frames 1)
  unplain(${LIVE} "${folder}" --capture ${WORK}/capture --frames 1)
endif()

file(GLOB_RECURSE after RELATIVE "${folder}" "${folder}/*")
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a refusal changed the mod folder: ${before}\nbecame\n${after}")
endif()
