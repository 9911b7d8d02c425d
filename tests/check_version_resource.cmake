# Checks the version record of a built Windows binary, as Explorer's
# properties show it:
#   cmake -DBINARY=fliprings.dll -DVERSION=1.0.0 -DFILE_NAME=fliprings.dll -P check_version_resource.cmake
# Each of the record's values is a UTF-16 string that follows its key's,
# after the key's terminating NUL and up to one more NUL of padding.
cmake_minimum_required(VERSION 3.25)
file(READ ${BINARY} bytes HEX)

function(utf16_hex text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${out} ${hex} PARENT_SCOPE)
endfunction()

set(problems)
foreach(pair "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "ProductName=fliprings"
             "OriginalFilename=${FILE_NAME}" "FileDescription=" "LegalCopyright=")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  utf16_hex("${key}" key_hex)
  utf16_hex("${value}" value_hex)
  if(value STREQUAL "")
    set(pattern "${key_hex}0000(0000)?[^0]")  # any value that is not empty
  else()
    set(pattern "${key_hex}0000(0000)?${value_hex}0000")
  endif()
  if(NOT bytes MATCHES "${pattern}")
    if(bytes MATCHES "${key_hex}0000")
      list(APPEND problems "${key} is not \"${value}\"")
    else()
      list(APPEND problems "no ${key} in the version record")
    endif()
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${BINARY}:\n  ${text}")
endif()
message(STATUS "${BINARY}: version ${VERSION}")
