# Collects the C++ and assembler sources of a tree, keeping of each
# _windows/_posix pair the file of the platform being built for.
function(fliprings_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.S)
  if(WIN32)
    list(FILTER found EXCLUDE REGEX "_posix\\.(cpp|S)$")
  else()
    list(FILTER found EXCLUDE REGEX "_windows\\.(cpp|S)$")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
