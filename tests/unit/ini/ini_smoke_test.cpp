/*
 * Scans one entry line and checks its kind, name and value.
 */
#include "ini/ini_line.h"

#include <gtest/gtest.h>

TEST(IniSmoke, Entry)
{
    const IniLine line = ScanIniLine("filter=1\n", 9);
    EXPECT_EQ(line.kind, IniLineKind::Entry);
    EXPECT_EQ(line.name, "filter");
    EXPECT_EQ(line.value, "1");
}
