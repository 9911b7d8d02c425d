#include "platform/modules.h"

#include "platform/memory.h"

#include <dlfcn.h>
#include <elf.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

// The signature record: an ELF note named "fliprings", which the program
// headers lead to (PT_NOTE). Written in assembly so that the section is a
// note whatever the compiler makes of a named section.
__asm__(".pushsection .note.fliprings,\"a\",@note\n"
        ".balign 4\n"
        ".long 10\n"  // name size, "fliprings" and its NUL
        ".long 32\n"  // record size
        ".long 1\n"   // type
        ".asciz \"fliprings\"\n"
        ".balign 4\n"
        ".ascii \"" FLIPRINGS_SIGNATURE_TEXT "\"\n"
        ".balign 4\n"
        ".popsection\n");

namespace {

constexpr char NoteName[] = "fliprings";

// The Linux build runs only in the simulated game, which maps the game's
// image at the game's own fixed range; the test program's image lies
// elsewhere (0x08048000). That range is the host's code here.
constexpr uintptr_t HostImageStart = 0x00400000;
constexpr uintptr_t HostImageEnd = 0x03E03000;

template <typename T>
bool Read(uintptr_t address, T& into)
{
    return ModuleMemory.readMemory(reinterpret_cast<const void*>(address), &into, sizeof into);
}

bool NoteIsSignature(uintptr_t at, uintptr_t end)
{
    while (at + sizeof(Elf32_Nhdr) <= end) {
        Elf32_Nhdr note;
        if (!Read(at, note))
            return false;
        const uintptr_t name = at + sizeof note;
        const uintptr_t record = name + ((note.n_namesz + 3) & ~3u);
        const uintptr_t next = record + ((note.n_descsz + 3) & ~3u);
        if (next <= at || next > end)
            return false;
        // The name and the record at once: the name's 10 bytes padded to 12.
        char bytes[12 + ModuleSignatureSize];
        if (note.n_namesz == sizeof NoteName && note.n_descsz == ModuleSignatureSize && record == name + 12 &&
            Read(name, bytes) && std::memcmp(bytes, NoteName, sizeof NoteName) == 0 &&
            std::memcmp(bytes + 12, FLIPRINGS_SIGNATURE_TEXT, ModuleSignatureSize) == 0)
            return true;
        at = next;
    }
    return false;
}

}  // namespace

uintptr_t ModuleHolding(uintptr_t address)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(address), &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

uintptr_t OwnModule()
{
    return ModuleHolding(reinterpret_cast<uintptr_t>(&OwnModule));
}

bool InHostImage(uintptr_t address)
{
    return address >= HostImageStart && address < HostImageEnd;
}

bool CarriesFlipringsSignature(uintptr_t base)
{
    Elf32_Ehdr header;
    if (!Read(base, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_phentsize != sizeof(Elf32_Phdr))
        return false;
    // A shared object's addresses count from where it was loaded.
    const uintptr_t bias = header.e_type == ET_DYN ? base : 0;
    // One read for the program headers: a module has a dozen or so.
    Elf32_Phdr segments[32];
    if (header.e_phnum == 0 || header.e_phnum > sizeof segments / sizeof segments[0] ||
        !ModuleMemory.readMemory(reinterpret_cast<const void*>(base + header.e_phoff), segments,
                                 header.e_phnum * sizeof segments[0]))
        return false;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        const Elf32_Phdr& segment = segments[i];
        if (segment.p_type == PT_NOTE &&
            NoteIsSignature(bias + segment.p_vaddr, bias + segment.p_vaddr + segment.p_memsz))
            return true;
    }
    return false;
}

bool ModuleShownPath(uintptr_t base, char* path, std::size_t size)
{
    if (size == 0)
        return false;
    path[0] = '\0';
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(base), &info) == 0 || info.dli_fname == nullptr)
        return false;
    // A module loaded by a relative name is named as loaded, from wherever
    // the program stood then; its full name says where it is now.
    char file[PATH_MAX];
    if (realpath(info.dli_fname, file) == nullptr) {
        std::strncpy(file, info.dli_fname, sizeof file - 1);
        file[sizeof file - 1] = '\0';
    }
    char folder[PATH_MAX];
    std::size_t skip = 0;
    if (getcwd(folder, sizeof folder) != nullptr) {
        const std::size_t folderLength = std::strlen(folder);
        if (folderLength > 1 && std::strncmp(file, folder, folderLength) == 0 && file[folderLength] == '/')
            skip = folderLength + 1;
    }
    const std::size_t length = std::strlen(file + skip);
    const std::size_t kept = length < size ? length : size - 1;
    std::memcpy(path, file + skip, kept);
    path[kept] = '\0';
    return true;
}
