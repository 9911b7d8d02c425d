/* The process image of a Windows test run. It has no C runtime and sits at
 * the host's own base, and its one big uninitialised section spans the
 * host's address range, so that the range is reserved before Wine places
 * anything there. The tests (or the benchmark of the shipped module) live in
 * a DLL that this image imports; the simulated host makes the pages it needs
 * executable. */
#include <windows.h>

__asm__(".section .hostimg,\"bw\"\n"
        ".space 0x3A00000\n"
        ".text\n");

/* What the image runs, named by the build (fliprings_host_launcher). */

__declspec(dllimport) int LAUNCHED_ROUTINE(void);

void __stdcall entry(void)
{
    ExitProcess((UINT)LAUNCHED_ROUTINE());
}
