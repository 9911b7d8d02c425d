/*
 * Gets the hook tests an executable page; a failed allocation is recorded and null returned.
 */
#include "code_memory.h"

#include "platform/memory.h"

#include <gtest/gtest.h>

namespace code_memory {

uint8_t* NewCodePage()
{
    void* page = AllocateExecutablePages(Page);
    EXPECT_NE(page, nullptr);
    return static_cast<uint8_t*>(page);
}

}  // namespace code_memory
