#include "code_memory.h"

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace code_memory {

namespace {

constexpr std::size_t Page = 4096;

}  // namespace

uint8_t* NewCodePage()
{
    void* page = AllocateExecutablePages(Page);
    EXPECT_NE(page, nullptr);
    return static_cast<uint8_t*>(page);
}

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

    // A read-only view of a section: readable, and the change is refused.
    HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, Page, nullptr);
    EXPECT_NE(section, nullptr);
    void* view = section ? MapViewOfFile(section, FILE_MAP_READ, 0, 0, Page) : nullptr;
    EXPECT_NE(view, nullptr);
    if (view) {
        DWORD previous = 0;
        if (!VirtualProtect(view, 5, PAGE_EXECUTE_WRITECOPY, &previous))
            targets.push_back({"read-only section view", reinterpret_cast<uintptr_t>(view) + 0x20, true});
        else
            ADD_FAILURE() << "a read-only section view accepted write-copy";
    }
    return targets;
}

}  // namespace code_memory
