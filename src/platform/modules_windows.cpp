/*
 * Answers questions about modules loaded in this process: which one holds an address, whether one
 * bears the signature record, and what path to show for it. PE headers are read through
 * ModuleMemory rather than dereferenced, and a read that fails ends the query with false. A module
 * is passed around as its base address, which is also its HMODULE, so what ModuleHolding returns
 * can go straight into the other queries.
 */
#include "platform/modules.h"

#include "platform/memory.h"

#include <windows.h>

#include <cstring>

// The signature record: a section of its own, which the PE headers list by
// name. Kept although nothing refers to it.
extern "C" __attribute__((section(".fliprng"), used)) const char FlipringsSignatureRecord[ModuleSignatureSize + 1] =
    FLIPRINGS_SIGNATURE_TEXT;

namespace {

// Eight characters fill the PE name field with no NUL, so names are compared with memcmp.
constexpr char SignatureSection[IMAGE_SIZEOF_SHORT_NAME] = {'.', 'f', 'l', 'i', 'p', 'r', 'n', 'g'};

template <typename T>
bool Read(uintptr_t address, T& into)
{
    return ModuleMemory.readMemory(reinterpret_cast<const void*>(address), &into, sizeof into);
}

// The image's NT headers, read through its DOS header; false when either is
// not what a loaded image holds.
bool ReadImageHeaders(uintptr_t base, IMAGE_NT_HEADERS32& headers, uintptr_t& headersAt)
{
    IMAGE_DOS_HEADER dos;
    if (!Read(base, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0)
        return false;
    headersAt = base + static_cast<uintptr_t>(dos.e_lfanew);
    return Read(headersAt, headers) && headers.Signature == IMAGE_NT_SIGNATURE;
}

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

uintptr_t ModuleHolding(uintptr_t address)
{
    HMODULE module = nullptr;
    // The reference count stays as it was, so callers have nothing to free, but the result does
    // not keep the module loaded.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const char*>(address), &module))
        return 0;
    return reinterpret_cast<uintptr_t>(module);
}

uintptr_t OwnModule()
{
    return ModuleHolding(reinterpret_cast<uintptr_t>(&FlipringsSignatureRecord));
}

bool InHostImage(uintptr_t address)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
    IMAGE_NT_HEADERS32 headers;
    uintptr_t headersAt = 0;
    if (base == 0 || !ReadImageHeaders(base, headers, headersAt))
        return false;
    // The lower bound comes first because the unsigned subtraction would wrap for an address below
    // base.
    return address >= base && address - base < headers.OptionalHeader.SizeOfImage;
}

bool CarriesFlipringsSignature(uintptr_t base)
{
    IMAGE_NT_HEADERS32 headers;
    uintptr_t headersAt = 0;
    if (!ReadImageHeaders(base, headers, headersAt))
        return false;
    // The section table follows the optional header, whose length the image itself states: with
    // 224 bytes it starts 24 + 224 = 248 past headersAt.
    const uintptr_t sections =
        headersAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
    for (unsigned i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section;
        if (!Read(sections + i * sizeof section, section))
            return false;
        if (std::memcmp(section.Name, SignatureSection, sizeof SignatureSection) != 0)
            continue;
        char record[ModuleSignatureSize];
        // The first section of this name decides; the size test keeps the read inside it.
        return section.Misc.VirtualSize >= ModuleSignatureSize && Read(base + section.VirtualAddress, record) &&
               std::memcmp(record, FLIPRINGS_SIGNATURE_TEXT, ModuleSignatureSize) == 0;
    }
    return false;
}

bool ModuleShownPath(uintptr_t base, char* path, std::size_t size)
{
    if (size == 0)
        return false;
    path[0] = '\0';
    char file[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameA(reinterpret_cast<HMODULE>(base), file, sizeof file);
    // A length equal to the buffer size means the name was truncated.
    if (length == 0 || length >= sizeof file)
        return false;
    char folder[MAX_PATH * 2];
    const DWORD folderLength = GetCurrentDirectoryA(sizeof folder, folder);
    std::size_t skip = 0;
    if (folderLength > 0 && folderLength < sizeof folder && folderLength < length) {
        // Windows compares names without letter case; a folder that ends in
        // a backslash (a drive's root) keeps it.
        std::size_t same = 0;
        while (same < folderLength && FoldCase(file[same]) == FoldCase(folder[same]))
            ++same;
        // With folder "C:\Game", "C:\Game\mods\a.dll" skips 8 and shows "mods\a.dll";
        // "C:\Games\a.dll" also matches 7 characters, but an "s" follows, so it stays whole.
        if (same == folderLength && folder[folderLength - 1] == '\\')
            skip = folderLength;
        else if (same == folderLength && file[folderLength] == '\\')
            skip = folderLength + 1;
    }
    std::size_t out = 0;
    // One byte is held back for the NUL; a longer path is cut and still counts as success.
    for (std::size_t i = skip; i < length && out + 1 < size; ++i)
        path[out++] = file[i];
    path[out] = '\0';
    return true;
}
