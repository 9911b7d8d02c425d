// On Windows a narrow path is in the ANSI code page (Windows-1252 in the
// test prefix): an accent it holds narrows exactly, a letter it lacks does
// not, whether Windows puts "?" or a look-alike in its place.
#include "base/files/narrow_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(NarrowPath, ALetterTheCodePageLacksIsNoticed)
{
    struct Case {
        const char* name;
        std::wstring path;
        bool exact;
    } cases[] = {
        {"plain letters", L"C:\\mods\\fliprings", true},
        {"an accent the code page holds", L"C:\\Jeux de S\u00F3nic\\mods", true},
        {"Japanese", L"C:\\\u30BD\u30CB\u30C3\u30AF\\mods", false},
        {"a letter Windows maps to a look-alike", L"C:\\\u0101\\mods", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string narrow;
        EXPECT_EQ(base::NarrowExactly(std::filesystem::path(c.path), narrow), c.exact) << narrow;
        EXPECT_EQ(base::NarrowsExactly(std::filesystem::path(c.path)), c.exact);
        EXPECT_EQ(base::NarrowName(std::filesystem::path(c.path)), narrow);
    }
}

}  // namespace
