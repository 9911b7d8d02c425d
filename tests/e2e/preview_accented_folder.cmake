# The built preview on a copy of the package's folder below a folder named
# with accents, as under a player called Jérôme, with a ring texture whose
# name has one too, listed in index.txt in the ANSI code page (as Notepad
# saves it): with the folder's own module, with the one beside the program,
# and from inside the folder, as a double click runs it. Each run reads the
# folder's own settings and art, not the built-in defaults.
#   PREVIEW, EMULATOR (empty on Linux), PACKAGE (the package's folder), WORK
set(folder "${WORK}/Jérôme/fliprings")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY "${WORK}/Jérôme")
file(COPY ${PACKAGE}/ DESTINATION "${folder}")

# index.txt names the file in bytes of the ANSI code page ("é" is 0xE9); the
# file system holds it as Windows names it (through Wine, in UTF-8), or, on
# Linux, as those same bytes.
string(ASCII 233 e_ansi)
if(EMULATOR)
  set(file_name "réng0.png")
else()
  set(file_name "r${e_ansi}ng0.png")
endif()
file(RENAME "${folder}/textures/OBJ_RING/ring0.png" "${folder}/textures/OBJ_RING/${file_name}")
file(READ "${folder}/textures/OBJ_RING/index.txt" index)
string(REPLACE ",ring0.png" ",r${e_ansi}ng0.png" index "${index}")
file(WRITE "${folder}/textures/OBJ_RING/index.txt" "${index}")

function(preview_in directory what)
  execute_process(COMMAND ${EMULATOR} ${PREVIEW} ${ARGN} -o ${WORK}/preview.png --no-open INPUT_FILE /dev/null
    WORKING_DIRECTORY "${directory}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}, not 0\n${out}${err}")
  endif()
  if(NOT out MATCHES "OBJ_RING: 16 textures from the folder, 0 placeholders"
     OR NOT out MATCHES "effect: 24 calls")
    message(FATAL_ERROR "${what}: the folder's own settings and art are not what the preview shows\n${out}${err}")
  endif()
endfunction()

preview_in(${WORK} "the folder with its own module" "${folder}")
preview_in("${folder}" "run from inside the folder" .)
file(REMOVE "${folder}/fliprings.dll")
preview_in(${WORK} "the folder without a module of its own" "${folder}")

# Output names keep every character given: a folder with an accent and
# blanks, and a file name with an accent; the animation lands beside the
# picture under the same name.
file(MAKE_DIRECTORY "${WORK}/Jeux de Sónic")
foreach(picture "${WORK}/Jeux de Sónic/p.png" "${WORK}/prévue.png")
  string(REGEX REPLACE "\\.png$" ".gif" animation "${picture}")
  execute_process(COMMAND ${EMULATOR} ${PREVIEW} "${folder}" -o "${picture}" --no-open INPUT_FILE /dev/null
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT EXISTS "${picture}" OR NOT EXISTS "${animation}")
    message(FATAL_ERROR "-o ${picture}: exit status ${status}, or the picture or its animation is not there\n${out}${err}")
  endif()
endforeach()
