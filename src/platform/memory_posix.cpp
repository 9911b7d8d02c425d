#include "platform/memory.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>


bool MakeCodeWritable(void* address, std::size_t size)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (size == 0 || pageSize <= 0 || start + size < start)
        return false;
    // mprotect works on whole pages: every page that holds one of the bytes.
    const uintptr_t mask = static_cast<uintptr_t>(pageSize) - 1;
    const uintptr_t first = start & ~mask;
    const uintptr_t last = (start + size - 1) & ~mask;
    const std::size_t length = last - first + static_cast<std::size_t>(pageSize);
    return mprotect(reinterpret_cast<void*>(first), length, PROT_READ | PROT_WRITE | PROT_EXEC) == 0;
}

int32_t QuerySystemPageSize()
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 && pageSize <= INT32_MAX ? static_cast<int32_t>(pageSize) : 0;
}

void* AllocateExecutablePages(std::size_t size)
{
    if (size == 0)
        return nullptr;
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

bool ReadMemory(const void* address, void* into, std::size_t size)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    if (size == 0 || start + size < start)
        return false;
    // The kernel reads the bytes on our behalf and answers EFAULT for any it
    // cannot: no probe that faults, and no window between a check and the
    // read.
    iovec local{into, size};
    iovec remote{const_cast<void*>(address), size};
    const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    // Where the call is not allowed, nothing counts as readable: a finding
    // that says too little is better than a fault in the game.
    return copied == static_cast<ssize_t>(size);
}
