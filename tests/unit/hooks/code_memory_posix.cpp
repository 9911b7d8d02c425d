/*
 * Makes the hook tests' special pages with mmap and mprotect. Failed calls are recorded by EXPECT
 * and do not end the function, so an address comes back even then. Pages handed out stay mapped,
 * and a test may ask for the same host page again.
 */
#include "code_memory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace code_memory {

void MakeReadOnly(void* address, std::size_t size)
{
    // mprotect needs a start on a page boundary and covers every page the range touches. For 5
    // bytes at 0x1234 the start becomes 0x1000 and the length 0x239, so the whole page changes.
    const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(Page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(address) + size;
    EXPECT_EQ(mprotect(reinterpret_cast<void*>(first), end - first, PROT_READ | PROT_EXEC), 0);
}

uint8_t* HostPage(uintptr_t pageAddress, std::size_t size)
{
    void* wanted = reinterpret_cast<void*>(pageAddress);
    void* page = mmap(wanted, size, PROT_READ | PROT_WRITE | PROT_EXEC,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    // MAP_FIXED_NOREPLACE fails with EEXIST where something is already mapped instead of replacing
    // it. Such a page is reused with its bytes as they are, and made writable again in case
    // MakeReadOnly was used on it.
    if (page == MAP_FAILED && errno == EEXIST) {
        EXPECT_EQ(mprotect(wanted, size, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
        return static_cast<uint8_t*>(wanted);
    }
    EXPECT_EQ(page, wanted) << "the host range is not free";
    return static_cast<uint8_t*>(wanted);
}

uint8_t* PageBeforeUnreadable()
{
    void* pages = mmap(nullptr, 2 * Page, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(pages, MAP_FAILED);
    EXPECT_EQ(mprotect(static_cast<uint8_t*>(pages) + Page, Page, PROT_NONE), 0);
    return static_cast<uint8_t*>(pages);
}

uintptr_t GameImageEnd()
{
    return 0x03E03000;
}

std::vector<UnwritableTarget> UnwritableTargets()
{
    std::vector<UnwritableTarget> targets;

    // A page that was there and is gone: unmapped last, so that the view
    // below cannot take its place.
    void* gone = mmap(nullptr, Page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(gone, MAP_FAILED);
    targets.push_back({"unmapped page", reinterpret_cast<uintptr_t>(gone) + 0x10, false});

    targets.push_back({"null page", 0, false});

    // A shared view of a file opened read-only: readable, and mprotect refuses
    // to make it writable.
    char path[] = "/tmp/fliprings-readonly-XXXXXX";
    const int writer = mkstemp(path);
    EXPECT_GE(writer, 0);
    std::vector<uint8_t> content(Page, 0xCC);
    // The byte the target's address points to, 0x20 into the view.
    content[0x20] = 0xB8;
    EXPECT_EQ(write(writer, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(writer);
    const int reader = open(path, O_RDONLY);
    EXPECT_GE(reader, 0);
    // The open descriptor, and later the view, keep the file alive without its name, so nothing is
    // left in /tmp.
    unlink(path);
    // Has to be MAP_SHARED: a private view could be made writable, since its writes would go to a
    // copy.
    void* view = mmap(nullptr, Page, PROT_READ, MAP_SHARED, reader, 0);
    close(reader);
    EXPECT_NE(view, MAP_FAILED);
    targets.push_back({"read-only file view", reinterpret_cast<uintptr_t>(view) + 0x20, true});
    EXPECT_EQ(munmap(gone, Page), 0);
    return targets;
}

}  // namespace code_memory
