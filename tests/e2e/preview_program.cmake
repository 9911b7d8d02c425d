# Runs the built preview as a user runs it, on the package's own settings
# folder and with mistakes in its command line: the exit status, what it
# says and, when it draws, that the still picture is a PNG file and the
# animation beside it a GIF file.
# The package's settings without its art (BARE) are drawn with placeholders,
# and that is exit status 1.
#   PREVIEW, EMULATOR (empty on Linux), FOLDER (the package as built), BARE,
#   OUT (a .png file)
function(run expected_status)
  execute_process(COMMAND ${EMULATOR} ${PREVIEW} ${ARGN} INPUT_FILE /dev/null
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "fliprings-preview ${ARGN}: exit status ${status}, not ${expected_status}\n${out}${err}")
  endif()
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_signature file hex)
  file(READ ${file} signature LIMIT 6 HEX)
  if(NOT signature STREQUAL hex)
    message(FATAL_ERROR "${file} does not start as it should (${signature}, not ${hex})")
  endif()
endfunction()

string(REGEX REPLACE "\\.png$" ".gif" GIF ${OUT})
file(REMOVE ${OUT} ${GIF})
run(0 ${FOLDER} -o ${OUT} --no-open)
if(NOT said MATCHES "Preview of .*: .*\\.png \\(960 x [0-9]+\\)")
  message(FATAL_ERROR "the preview does not say where the picture is:\n${said}")
endif()
if(NOT said MATCHES "Animation: .*\\.gif \\(960 x 430, [0-9]+ frames over [0-9]+ host frames, [0-9]+\\.[0-9][0-9] s, looping\\)")
  message(FATAL_ERROR "the preview does not say where the animation is:\n${said}")
endif()
if(said MATCHES "Opened")
  message(FATAL_ERROR "--no-open opened the animation:\n${said}")
endif()
expect_signature(${OUT} "89504e470d0a")
expect_signature(${GIF} "474946383961")

run(1 ${BARE} -o ${OUT}.bare.png --no-open)
if(NOT said MATCHES "OBJ_RING: 0 textures from the folder, [0-9]+ placeholders"
   OR NOT said MATCHES "OBJ_RING: error: not found, so the ring sprite has no textures")
  message(FATAL_ERROR "placeholders drawn for art that is not there are not said so:\n${said}")
endif()

run(2 ${FOLDER}/no-such-folder -o ${OUT}.unused.png --no-open)
if(NOT said MATCHES "is not a folder")
  message(FATAL_ERROR "a missing folder is not named:\n${said}")
endif()
run(2 ${FOLDER} -o)
run(2 ${FOLDER} -o ${OUT}.gif)
if(NOT said MATCHES "the animation is written beside it")
  message(FATAL_ERROR "-o with a .gif name is not explained:\n${said}")
endif()
run(2 ${FOLDER} --frames 3)
if(NOT said MATCHES "usage: fliprings-preview")
  message(FATAL_ERROR "an unknown option does not show the usage:\n${said}")
endif()
run(0 --help)
