// Typed lookups: integers, floats and booleans as both builds must give them,
// and the defaults for what isn't there.
#include "ini_test_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using initest::Escaped;
using initest::ReadIni;

// A file with the section "S" holding `values` under the keys v0, v1, ...
template <typename Case>
IniFile FileOf(const std::vector<Case>& cases)
{
    // Values go through Escaped because some hold an LF or CR, which written raw would end the
    // line early.
    std::string text = "[S]\n";
    for (std::size_t i = 0; i < cases.size(); ++i)
        text += "v" + std::to_string(i) + "=" + Escaped(cases[i].value) + "\n";
    return ReadIni(text);
}

// Must build the same names as FileOf, since the index is what ties a case to its entry.
std::string Key(std::size_t i)
{
    return "v" + std::to_string(i);
}

struct IntCase {
    std::string value;
    int32_t expected;
};

// The text is read in base 10 as a 64-bit number, so "0x10" stops at the x and gives 0. No digits,
// or a number outside 64 bits, gives the default; anything else is cut to its low 32 bits.
// 4294967297 is 2^32 + 1 and gives 1, and 9223372036854775807 has all its low bits set and gives
// -1.
TEST(IniGetInt, ConvertsAsStrtollThenKeepsTheLow32Bits)
{
    // No case converts to 77, so a fallback can't be mistaken for a converted value.
    constexpr int32_t Default = 77;
    const std::vector<IntCase> cases = {
        {"12abc", 12},
        {" 7", 7},
        {"\t\n\v\f\r 7", 7},
        {"+5", 5},
        {"-3", -3},
        {"16.9", 16},
        {"0x10", 0},
        {"1e3", 1},
        {"00000000000000000000000001", 1},
        {"abc", Default},
        {"", Default},
        {"+-5", Default},
        {"- 5", Default},
        {"\xA0" "7", Default},  // no byte of 0x80 and above is a blank
        {"99999999999999999999", Default},
        {"-99999999999999999999", Default},
        {"9223372036854775808", Default},
        {"-9223372036854775809", Default},
        {"9223372036854775807", -1},
        {"-9223372036854775808", 0},
        {"4294967297", 1},
        {"2147483648", -2147483647 - 1},
        {"-2147483649", 2147483647},
        {"4294967295", -1},
    };
    const IniFile file = FileOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string where = "value «" + cases[i].value + "»";
        EXPECT_EQ(file.GetInt("S", Key(i), Default), cases[i].expected) << where;
        // The section's own lookup must agree with the one made through the file.
        EXPECT_EQ(file.GetSection("S")->GetInt(Key(i), Default), cases[i].expected) << where;
    }
}

TEST(IniGetInt, MissingSectionOrKeyGivesTheDefault)
{
    const IniFile file = ReadIni("[S]\nk=5\n");
    EXPECT_EQ(file.GetInt("S", "k", 1), 5);
    // Keys match by exact case, so "K" is missing although "k" is there.
    EXPECT_EQ(file.GetInt("S", "K", -9), -9);
    EXPECT_EQ(file.GetInt("T", "k", 3), 3);
    EXPECT_EQ(file.GetSection("S")->GetInt("j", 4), 4);
}

struct FloatCase {
    std::string value;
    // Comparing bits also tells -0 from 0, which compare equal as floats, and lets a NaN match,
    // which never equals itself.
    uint32_t bits;  // the float expected, by its bits (NaNs included)
};

uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

TEST(IniGetFloat, ConvertsAsGlibcStrtof)
{
    // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one; the smallest
    // digit beyond it tips the result up. The text in "nan(...)" sets the low bits, read as
    // decimal, hex or octal: 017 is 15, hence 0x7FC0000F. "08" is no octal number, so it adds
    // nothing. In 0x400001 the top bit is the quiet bit, already set, so only the 1 shows.
    const std::vector<FloatCase> cases = {
        {"0.5", Bits(0.5f)},
        {"2.5x", Bits(2.5f)},
        {" 7", Bits(7.0f)},
        {"\t-3", Bits(-3.0f)},
        {"+.5", Bits(0.5f)},
        {"1.", Bits(1.0f)},
        {"1e", Bits(1.0f)},
        {"1e+", Bits(1.0f)},
        {"1E3", Bits(1000.0f)},
        {"16.9", Bits(16.9f)},
        {"0.1", 0x3DCCCCCDu},
        {"-0", 0x80000000u},
        {"0e5000", 0x00000000u},
        {"16777217", 0x4B800000u},  // halfway: to even
        {"16777217.000000001", 0x4B800001u},
        {"1.000000059604644775390625", 0x3F800000u},
        {"1.00000005960464477539062500000000001", 0x3F800001u},
        {"3.4028235e38", 0x7F7FFFFFu},
        {"1.17549435e-38", 0x00800000u},
        // Hexadecimal notation.
        {"0x1p3", Bits(8.0f)},
        {"0X1.8P1", Bits(3.0f)},
        {"0x10", Bits(16.0f)},
        {"0x", 0x00000000u},
        {"0x1p-149", 0x00000001u},  // exact, so no range error
        {"0x0.fffffep-126", 0x007FFFFFu},
        // Infinities and NaNs are numbers to strtof.
        {"inf", 0x7F800000u},
        {"-Infinity", 0xFF800000u},
        {"infinit", 0x7F800000u},
        {"nan", 0x7FC00000u},
        {"-NaN", 0xFFC00000u},
        {"nan(", 0x7FC00000u},
        {"nan(123)", 0x7FC0007Bu},
        {"nan(0x7b)", 0x7FC0007Bu},
        {"nan(017)", 0x7FC0000Fu},
        {"nan(abc)", 0x7FC00000u},
        {"nan(08)", 0x7FC00000u},
        {"nan(1 )", 0x7FC00000u},
        {"nan(-1)", 0x7FC00000u},
        {"nan(0x400001)", 0x7FC00001u},
        {"-nan(5)", 0xFFC00005u},
    };
    const IniFile file = FileOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string where = "value «" + cases[i].value + "»";
        // No case expects 99, so a default returned by mistake would fail the comparison.
        EXPECT_EQ(Bits(file.GetFloat("S", Key(i), 99.0f)), cases[i].bits) << where;
    }
}

struct RejectedFloat {
    std::string value;
    // Chooses which of the two exception types, and which message, the case must give.
    bool outOfRange;  // else: holds no number
};

TEST(IniGetFloat, RejectsAValueWithoutANumberOrOutOfRange)
{
    // 3.4028236e38 lies beyond the point where rounding still gives the largest float, while
    // 3.4028235e38 in the test above rounds down to it. 1e-45 is near the smallest subnormal but
    // not exact, so it is rejected; 0x1p-149 is that subnormal exactly and is accepted.
    const std::vector<RejectedFloat> cases = {
        {"", false},
        {"big", false},
        {" ", false},
        {".", false},
        {"-", false},
        {"e5", false},
        {"+-1", false},
        {"- 1", false},
        {"-.e1", false},
        {"\xEF\xBB\xBF" "1", false},
        {"1e99", true},
        {"-1e99", true},
        {"3.4028236e38", true},
        {"0x1p128", true},
        {"1e99999999999999999999", true},
        // Too small for a float, subnormal results that lost bits included.
        {"1e-50", true},
        {"-1e-50", true},
        {"1e-40", true},
        {"1e-45", true},
        {"0x1p-150", true},
        // The text inside "nan(...)" may be a number out of range too.
        {"nan(99999999999999999999)", true},
    };
    const IniFile file = FileOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string where = "value «" + cases[i].value + "»";
        try {
            const float got = file.GetFloat("S", Key(i), 1.0f);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << where << " gave " << got;
        } catch (const std::exception& error) {
            // typeid on the reference gives the thrown object's own type, so a class derived from
            // the expected one would fail here.
            if (cases[i].outOfRange) {
                EXPECT_EQ(typeid(error), typeid(std::out_of_range)) << where;
                EXPECT_STREQ(error.what(), "stof argument out of range") << where;
            } else {
                EXPECT_EQ(typeid(error), typeid(std::invalid_argument)) << where;
                EXPECT_STREQ(error.what(), "invalid stof argument") << where;
            }
        }
    }
    // Nothing of the file is lost by a rejection.
    EXPECT_EQ(file.GetSection("S")->EntryCount(), cases.size());
}

TEST(IniGetFloat, OnlyAMissingSectionOrKeyGivesTheDefault)
{
    const IniFile file = ReadIni("[S]\nk=\n");
    EXPECT_EQ(file.GetFloat("S", "j", 1.5f), 1.5f);
    EXPECT_EQ(file.GetFloat("T", "k", -2.0f), -2.0f);
    // The key is there but empty, which throws; GetInt returns the default for the same empty
    // value.
    EXPECT_THROW(file.GetFloat("S", "k", 1.5f), std::invalid_argument);
}

struct BoolCase {
    std::string value;
    bool expected;
};

TEST(IniGetBool, TrueInAnyLetterCaseAndNothingElse)
{
    // The whole value must match, with no blanks trimmed: "true " and "true\n" are false. 0xD2 is
    // 'R' (0x52) with its top bit set, so a comparison that dropped that bit would accept
    // "t\xD2ue".
    const std::vector<BoolCase> cases = {
        {"true", true},   {"TRUE", true},    {"True", true},  {"tRuE", true},
        {"1", false},     {"yes", false},    {"on", false},   {"", false},
        {"true ", false}, {" true", false},  {"truex", false}, {"tru", false},
        {"false", false}, {"t\xD2ue", false}, {"true\n", false},
    };
    const IniFile file = FileOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string where = "value «" + cases[i].value + "»";
        // The fallback is the opposite of the expected answer, so returning it for a key that
        // exists fails. Text that isn't "true" therefore means false, not the default.
        EXPECT_EQ(file.GetBool("S", Key(i), !cases[i].expected), cases[i].expected) << where;
    }
}

TEST(IniGetBool, MissingSectionOrKeyGivesTheDefault)
{
    const IniFile file = ReadIni("[S]\nk=false\n");
    // With both fallbacks tried, a lookup that returned a fixed answer for a missing key would
    // fail once. The stored "false" must win even when the fallback is true.
    for (const bool fallback : {true, false}) {
        EXPECT_EQ(file.GetBool("S", "K", fallback), fallback);
        EXPECT_EQ(file.GetBool("s", "k", fallback), fallback);
        EXPECT_FALSE(file.GetBool("S", "k", fallback));
    }
}

}  // namespace
