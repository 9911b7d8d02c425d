# Collects the C++ sources of a tree, keeping only the memory layer of the
# platform being built for (files ending in _windows or _posix).
function(fliprings_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.S)
  if(WIN32)
    list(FILTER found EXCLUDE REGEX "_posix\\.(cpp|S)$")
  else()
    list(FILTER found EXCLUDE REGEX "_windows\\.(cpp|S)$")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
