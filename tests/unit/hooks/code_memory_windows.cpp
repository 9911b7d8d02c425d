#include "code_memory.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace code_memory {

void MakeReadOnly(void* address, std::size_t size)
{
    DWORD previous = 0;
    EXPECT_TRUE(VirtualProtect(address, size, PAGE_EXECUTE_READ, &previous));
}

uint8_t* HostPage(uintptr_t pageAddress, std::size_t size)
{
    // The launcher image reserves the host's range; its pages only need to
    // become executable.
    void* page = reinterpret_cast<void*>(pageAddress);
    DWORD previous = 0;
    EXPECT_TRUE(VirtualProtect(page, size, PAGE_EXECUTE_READWRITE, &previous) ||
                VirtualProtect(page, size, PAGE_EXECUTE_WRITECOPY, &previous))
        << "the host range is not held by the launcher image";
    return static_cast<uint8_t*>(page);
}

uint8_t* PageBeforeUnreadable()
{
    void* pages = VirtualAlloc(nullptr, 2 * Page, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
    EXPECT_NE(pages, nullptr);
    DWORD previous = 0;
    EXPECT_TRUE(VirtualProtect(static_cast<uint8_t*>(pages) + Page, Page, PAGE_NOACCESS, &previous));
    return static_cast<uint8_t*>(pages);
}

uintptr_t GameImageEnd()
{
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    return base + headers->OptionalHeader.SizeOfImage;
}

std::vector<UnwritableTarget> UnwritableTargets()
{
    std::vector<UnwritableTarget> targets;

    void* freed = VirtualAlloc(nullptr, Page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    EXPECT_NE(freed, nullptr);
    EXPECT_TRUE(VirtualFree(freed, 0, MEM_RELEASE));
    targets.push_back({"freed memory", reinterpret_cast<uintptr_t>(freed) + 0x10, false});

    void* reserved = VirtualAlloc(nullptr, Page, MEM_RESERVE, PAGE_NOACCESS);
    EXPECT_NE(reserved, nullptr);
    targets.push_back({"reserved memory", reinterpret_cast<uintptr_t>(reserved) + 0x10, false});

    targets.push_back({"null page", 0, false});

    // Pages where the system refuses write-copy: the layer must then see for
    // itself that the bytes are not writable.
    const auto addIfRefused = [&](const char* name, void* page, uintptr_t offset, bool readable) {
        EXPECT_NE(page, nullptr) << name;
        if (!page)
            return;
        DWORD previous = 0;
        if (!VirtualProtect(page, 5, PAGE_EXECUTE_WRITECOPY, &previous))
            targets.push_back({name, reinterpret_cast<uintptr_t>(page) + offset, readable});
        else
            ADD_FAILURE() << name << " accepted write-copy";
    };
    // A guard page (a stack's end): committed and marked writable, yet the
    // first touch raises an exception.
    addIfRefused("guard page", VirtualAlloc(nullptr, Page, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE | PAGE_GUARD),
                 0x10, false);
    // A read-only view of a section: readable.
    HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, Page, nullptr);
    EXPECT_NE(section, nullptr);
    addIfRefused("read-only section view", section ? MapViewOfFile(section, FILE_MAP_READ, 0, 0, Page) : nullptr,
                 0x20, true);
    return targets;
}

}  // namespace code_memory
