/* The preview program plays its scene in a simulated host inside its own
 * process, so the host's address range (0x00401000 to 0x03E03000) must be
 * its own before Windows puts anything there. This section, uninitialised
 * (it takes no room in the file), is placed first in the image, right after
 * the headers at the host's base 0x00400000; the program's code and data
 * follow above it (see tools/CMakeLists.txt). The simulated host makes the
 * pages it needs executable. */
        .section .hostimg,"bw"
        .space 0x3A02000
