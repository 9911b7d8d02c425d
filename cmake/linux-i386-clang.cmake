# Linux i386 with clang: the same build as linux-i386, from a second compiler.
# clang -m32 links against the gcc multilib's libstdc++.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/linux-i386.cmake)
