# The built art program as a modder uses it: the three coin forms, each
# dropped on a copy of the program that stands in a mod folder named with an
# accent, as Explorer passes a dropped path (whole, absolute, with its
# spaces, as the only argument), from another folder; and each imported by
# command into a second mod folder. Every result must pass the checker.
#   ART, MAKER (make_sample_mod), COINS (make_coins), EMULATOR (empty on
#   Linux), WORK
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0054 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/plain)
execute_process(COMMAND ${EMULATOR} ${COINS} plain WORKING_DIRECTORY ${WORK} RESULT_VARIABLE made ERROR_VARIABLE err)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "make_coins failed: ${err}")
endif()
# The art where a modder keeps it: names with blanks and accents.
set(art "${WORK}/Mes dessins é")
file(MAKE_DIRECTORY "${art}")
file(RENAME "${WORK}/plain/coin strip.png" "${art}/pièce bande.png")
file(RENAME "${WORK}/plain/coin.gif" "${art}/pièce animée.gif")
file(RENAME "${WORK}/plain/coin frames" "${art}/pièce images")

get_filename_component(program_name ${ART} NAME)
# The path of the dropped file as the program's argument: Windows's own form
# under Wine, where Z: is the root.
function(dropped_form path out)
  if(EMULATOR)
    string(REPLACE "/" "\\" path "Z:${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(expect_imported mod what output status count increment)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${output}")
  endif()
  file(READ "${mod}/textures/OBJ_RING/index.txt" index)
  # One line a frame, each ".png" CR LF (a text read drops the CR: count the bytes).
  file(READ "${mod}/textures/OBJ_RING/index.txt" hex HEX)
  string(REGEX MATCHALL "2e706e670d0a" ends "${hex}")
  list(LENGTH ends lines)
  file(READ "${mod}/system/sprite.ini" sprite)
  if(NOT lines EQUAL ${count} OR NOT index MATCHES "^2622600,ring0.png\n" OR NOT sprite MATCHES "TextureCount=${count}")
    message(FATAL_ERROR "${what}: not ${count} frames imported (${lines})\n${index}\n${sprite}\n${output}")
  endif()
  if(increment AND NOT sprite MATCHES "\nFrameIncrement=${increment}\n")
    message(FATAL_ERROR "${what}: FrameIncrement is not ${increment}\n${sprite}\n${output}")
  endif()
  if(NOT output MATCHES "The checker on the mod folder now:" OR NOT output MATCHES "No problems found")
    message(FATAL_ERROR "${what}: the checker's verdict is not clean\n${output}")
  endif()
endfunction()

# A mod folder, made under a plain name (make_sample_mod takes plain names
# only) and then moved where it belongs.
function(make_mod mod)
  set(plain "${WORK}/plain-mod")
  file(REMOVE_RECURSE "${plain}")
  file(WRITE "${plain}/config.ini" "[Sprite Options]\r\nfilter=1\r\n")
  file(WRITE "${plain}/system/sprite.ini" "[Object]\r\nTextureCount=4\r\n")
  execute_process(COMMAND ${EMULATOR} ${MAKER} plain-mod WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE made ERROR_VARIABLE err)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "make_sample_mod failed: ${err}")
  endif()
  get_filename_component(parent "${mod}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(RENAME "${plain}" "${mod}")
endfunction()

foreach(source "pièce bande.png|12|" "pièce animée.gif|12|6" "pièce images|12|")
  string(REPLACE "|" ";" source "${source}")
  list(GET source 0 name)
  list(GET source 1 count)
  list(GET source 2 increment)

  # Dropped on the program in the mod folder; started elsewhere.
  set(mod "${WORK}/Jérôme/mods/${name} mod")
  make_mod("${mod}")
  file(COPY ${ART} DESTINATION "${mod}")
  dropped_form("${art}/${name}" dropped)
  execute_process(COMMAND ${EMULATOR} "${mod}/${program_name}" "${dropped}" INPUT_FILE /dev/null
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_imported("${mod}" "${name} dropped" "${out}${err}" ${status} ${count} "${increment}")

  # By command, into the mod folder given.
  set(mod "${WORK}/command/${name}")
  make_mod("${mod}")
  execute_process(COMMAND ${EMULATOR} ${ART} import "${art}/${name}" "${mod}" INPUT_FILE /dev/null
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_imported("${mod}" "${name} by command" "${out}${err}" ${status} ${count} "${increment}")
endforeach()

# Dropped on the program where it stands outside any mod folder: said so,
# with what to do, and nothing written.
set(loose "${WORK}/Downloads")
file(REMOVE_RECURSE "${loose}")
file(COPY ${ART} DESTINATION "${loose}")
dropped_form("${art}/pièce animée.gif" dropped)
execute_process(COMMAND ${EMULATOR} "${loose}/${program_name}" "${dropped}" INPUT_FILE /dev/null
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB left RELATIVE "${loose}" "${loose}/*")
if(NOT status EQUAL 1 OR out
   OR NOT err MATCHES "^fliprings-art: nothing imported: .* holds no mod.ini, so it is no mod folder: put fliprings-art.exe into the mod folder"
   OR NOT left STREQUAL "${program_name}")
  message(FATAL_ERROR "dropped outside a mod folder: exit status ${status}, left ${left}\n${out}${err}")
endif()

# Frames selected together and dropped at once: one argument each, and the
# program says to put them into a folder.
set(frames)
foreach(n 01 02 03 04 05)
  dropped_form("${art}/pièce images/coin_${n}.png" frame)
  list(APPEND frames "${frame}")
endforeach()
execute_process(COMMAND ${EMULATOR} "${loose}/${program_name}" ${frames} INPUT_FILE /dev/null
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "^fliprings-art: 5 files or folders at once: put the frames into one folder")
  message(FATAL_ERROR "five frames dropped at once: exit status ${status}\n${out}${err}")
endif()

# A picture under a name Windows keeps for a device, dropped: the name said
# with what to do, on Linux as under Windows (where the dropped path was
# made the console's, \\.\CON), and nothing written.
set(mod "${WORK}/device/mod")
make_mod("${mod}")
file(COPY ${ART} DESTINATION "${mod}")
file(COPY_FILE "${art}/pièce bande.png" "${WORK}/device/CON.png")
file(READ "${mod}/system/sprite.ini" sprite_before)
dropped_form("${WORK}/device/CON.png" dropped)
execute_process(COMMAND ${EMULATOR} "${mod}/${program_name}" "${dropped}" INPUT_FILE /dev/null
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${mod}/system/sprite.ini" sprite_after)
if(NOT status EQUAL 1 OR out OR EXISTS "${mod}/backup" OR NOT sprite_after STREQUAL sprite_before
   OR NOT err MATCHES "^fliprings-art: nothing imported: CON.png is a name Windows keeps for a device, so Windows programs cannot open it: rename it")
  message(FATAL_ERROR "CON.png dropped: exit status ${status}\n${out}${err}")
endif()

# A mod folder whose name the ANSI code page cannot hold (Wine's is 1252):
# the module would not find its settings there, so the import refuses in the
# checker's words, dropped or by command, and changes nothing.
if(EMULATOR)
  set(mod "${WORK}/Jérôme/mods/rysunki ł")
  make_mod("${mod}")
  file(COPY ${ART} DESTINATION "${mod}")
  file(READ "${mod}/system/sprite.ini" sprite_before)
  file(GLOB_RECURSE before RELATIVE "${mod}" "${mod}/*")
  dropped_form("${art}/pièce animée.gif" dropped)
  foreach(how dropping command)
    if(how STREQUAL "dropping")
      set(command "${mod}/${program_name}" "${dropped}")
    else()
      dropped_form("${mod}" folder)
      set(command ${ART} import "${dropped}" "${folder}")
    endif()
    execute_process(COMMAND ${EMULATOR} ${command} INPUT_FILE /dev/null
      WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(GLOB_RECURSE after RELATIVE "${mod}" "${mod}/*")
    file(READ "${mod}/system/sprite.ini" sprite_after)
    if(NOT status EQUAL 2 OR out
       OR NOT err MATCHES "^fliprings-art: the mod folder .* has a character in its path that the system's ANSI code page cannot hold"
       OR NOT after STREQUAL before OR NOT sprite_after STREQUAL sprite_before)
      message(FATAL_ERROR "${how} into a folder the code page cannot hold: exit status ${status}\n${out}${err}")
    endif()
  endforeach()
endif()
