# The project's version, given once in project(): every place that shows it
# takes it from here.

# FLIPRINGS_VERSION, a string literal such as "1.0.0", in every C and C++
# source (the assembler and the resource compiler have no use for it).
add_compile_definitions($<$<COMPILE_LANGUAGE:C,CXX>:FLIPRINGS_VERSION="${PROJECT_VERSION}">)

# Windows: the version record of a shipped binary, so its properties show
# what it is and which release. It adds a resource section only: exports and
# imports stay as they were.
function(fliprings_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(resource_file_type 2)  # VFT_DLL
    set(resource_file_name ${target}.dll)
  else()
    set(resource_file_type 1)  # VFT_APP
    set(resource_file_name ${target}.exe)
  endif()
  set(resource_description "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# The loader's manifest, read by the loader's own reader: plain Key=Value
# lines with CR LF ends. scripts/package.sh copies it into the mod folder.
configure_file(${PROJECT_SOURCE_DIR}/package/mod.ini.in ${PROJECT_BINARY_DIR}/package/mod.ini
  @ONLY NEWLINE_STYLE CRLF)
