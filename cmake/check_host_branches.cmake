# Checks that no direct (PC-relative) call or jump in a built module aims at
# the host's address range. The module calls the host only through addresses
# in registers: a relative branch to a fixed address is right only where the
# module was linked, and misses once it is loaded anywhere else.
#   cmake -DTOOL=<objdump> -DMODULE=<module> -P check_host_branches.cmake
cmake_minimum_required(VERSION 3.25)
set(host_low 0x00400000)
set(host_high 0x03E00000)

execute_process(COMMAND ${TOOL} -d --no-show-raw-insn ${MODULE}
  OUTPUT_FILE ${MODULE}.disassembly RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${TOOL} failed on ${MODULE}: ${failed}")
endif()
file(STRINGS ${MODULE}.disassembly branches REGEX "\t(call|jmp)[a-z]* +[0-9a-f]+( |$)")
file(REMOVE ${MODULE}.disassembly)

set(wrong)
foreach(line IN LISTS branches)
  if(line MATCHES "\t(call|jmp)[a-z]* +([0-9a-f]+)")
    math(EXPR target "0x${CMAKE_MATCH_2}")
    if(target GREATER_EQUAL ${host_low} AND target LESS ${host_high})
      list(APPEND wrong "${line}")
    endif()
  endif()
endforeach()
list(LENGTH branches count)
if(wrong)
  list(JOIN wrong "\n" text)
  message(FATAL_ERROR "relative branches to host addresses in ${MODULE}:\n${text}")
endif()
message(STATUS "${count} direct branches, none to a host address")
