// Settings files no one would write by hand, through a whole start-up in the
// simulated host: each case is written as config.ini and, where it matters,
// as system/sprite.ini, and ends in defaults, in the values it holds, or in
// the orderly stop (reported, nothing registered, no host routine patched).
// No case may crash, and none may take much memory: the process's peak is
// read before and after Init and printed.
#include "sim/loader/startup_reports.h"
#include "tests/e2e/redirection_checks.h"
#include "tests/e2e/sprite_reading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#endif

namespace {

using redirection_checks::Code;
using redirection_checks::ExpectRedirected;
using redirection_checks::TargetBytes;
using sprite_reading::ExpectBuiltSet;
using sprite_reading::ExpectNoRecords;
using sprite_reading::SetExpectation;

// The process's memory in use now and its peak so far, in bytes.
struct MemoryUse {
    uint64_t now = 0;
    uint64_t peak = 0;
};

MemoryUse ProcessMemory()
{
    MemoryUse use;
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        use.now = counters.WorkingSetSize;
        use.peak = counters.PeakWorkingSetSize;
    }
#else
    // The kernel's own figures, in KiB. Its peak is brought up to date
    // lazily and can read a little below the present use, so take the larger.
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned long kib = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmRSS: %lu kB", &kib) == 1)
                use.now = static_cast<uint64_t>(kib) * 1024;
            else if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1)
                use.peak = static_cast<uint64_t>(kib) * 1024;
        }
        std::fclose(status);
    }
#endif
    if (use.peak < use.now)
        use.peak = use.now;
    return use;
}

constexpr uint64_t MiB = 1024 * 1024;
// Generous: the reader keeps every entry of a file, and a 10 MB file of
// distinct keys is a million of them.
constexpr uint64_t PeakGrowthBound = 256 * MiB;

// The one entry a case hides in its bytes. Read, it shows: the settings
// file's gives FilterMode 2, the sprite file's seven ring textures.
struct Entry {
    std::string section;
    std::string key;
    std::string value;

    std::string Header() const { return "[" + section + "]\n"; }
    std::string Line() const { return key + "=" + value + "\n"; }
};

const Entry SettingsEntry{"Sprite Options", "filter", "1"};
const Entry SpriteEntry{"Object", "TextureCount", "7"};

std::string Empty(const Entry&)
{
    return "";
}

std::string OnlyByteOrderMark(const Entry&)
{
    return "\xEF\xBB\xBF";
}

// 64 KiB of noise, then the entry on lines of its own. Ctrl-Z would end the
// file in text mode; the noise holds none, so the entry is read.
std::string RandomBinaryThenEntry(const Entry& entry)
{
    std::mt19937 noise(20240611u);
    std::string bytes;
    while (bytes.size() < 64 * 1024) {
        const uint32_t word = noise();
        for (int shift = 0; shift < 32; shift += 8) {
            const char c = static_cast<char>((word >> shift) & 0xFF);
            bytes += c == '\x1A' ? 'Z' : c;
        }
    }
    return bytes + "\n" + entry.Header() + entry.Line();
}

// 10 MB of distinct keys in the entry's section, the entry last.
std::string TenMegabytesThenEntry(const Entry& entry)
{
    std::string bytes = entry.Header();
    bytes.reserve(10 * MiB + 64);
    char line[32];
    for (unsigned i = 0; bytes.size() < 10 * MiB; ++i) {
        std::snprintf(line, sizeof line, "k%07u=%u\n", i, i);
        bytes += line;
    }
    return bytes + entry.Line();
}

std::string HundredThousandSectionsThenEntry(const Entry& entry)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "[s" + std::to_string(i) + "]\n";
    return bytes + entry.Header() + entry.Line();
}

// A NUL ends what counts of its line, and a line that starts with one is
// skipped: the entry's value stands, the other two are never seen.
std::string NulBytes(const Entry& entry)
{
    using namespace std::string_literals;
    return entry.Header() + entry.key + "=" + entry.value + "\0"s + "9\n" + "\0"s + entry.key + "=8\n";
}

// Lone CRs end no line: the whole file is one line, read up to its first CR,
// which leaves the header alone.
std::string LoneCarriageReturns(const Entry& entry)
{
    return "[" + entry.section + "]\r" + entry.key + "=" + entry.value + "\r";
}

// A line of 1500 bytes arrives as 1023 bytes and then 477: the entry at the
// start of the second piece is an entry of its own.
std::string LineOf1500BytesHidingTheEntry(const Entry& entry)
{
    std::string line = "x=" + std::string(1021, 'a') + entry.key + "=" + entry.value + ";";
    line.resize(1500, 'b');
    return entry.Header() + line + "\n";
}

std::string TenThousandDigits(const Entry& entry)
{
    return entry.Header() + entry.key + "=" + std::string(10000, '9') + "\n";
}

std::string HugeTextureCount(const Entry&)
{
    return "[Object]\nTextureCount=2147483647\n";
}

// One beyond the most textures a frame can number.
std::string TextureCount32769(const Entry&)
{
    return "[Object]\nTextureCount=32769\n";
}

// The ring's "SpriteScale" holds `value`.
template <const char* Value>
std::string SpriteScaleOf(const Entry&)
{
    return std::string("[Object]\nSpriteScale=") + Value + "\n";
}

std::string SpriteScaleOfTenThousandDigits(const Entry&)
{
    return "[Object]\nSpriteScale=" + std::string(10000, '9') + "\n";
}

constexpr char Nan[] = "nan";
constexpr char Inf[] = "inf";
constexpr char MinusZero[] = "-0";
constexpr char Tiny[] = "1e-50";
constexpr char HexFloat[] = "0x1p3";

enum class Files { Both, SpriteOnly };

struct HostileCase {
    const char* name;
    Files files;
    std::string (*bytes)(const Entry&);
    bool entryRead;                       // the hidden entry took effect
    std::optional<uint32_t> spriteScale;  // the ring's "SpriteScale" bits, when not the default
    std::string stop;                     // the orderly stop's report after "stopped: "; empty when Init completes
};

// The report of a stop at line 2 of the sprite file.
std::string StopAt(const std::string& setting, const char* message)
{
    return "system\\sprite.ini [Object] " + setting + " (line 2): " + message;
}

const char* const Beyond32768 = "more than 32768 textures, the most a sprite's frames can number";

const HostileCase HostileCases[] = {
    {"Empty", Files::Both, &Empty, false, {}, {}},
    {"OnlyByteOrderMark", Files::Both, &OnlyByteOrderMark, false, {}, {}},
    {"RandomBinary", Files::Both, &RandomBinaryThenEntry, true, {}, {}},
    {"TenMegabytes", Files::Both, &TenMegabytesThenEntry, true, {}, {}},
    {"HundredThousandSections", Files::Both, &HundredThousandSectionsThenEntry, true, {}, {}},
    {"NulBytes", Files::Both, &NulBytes, true, {}, {}},
    {"LoneCarriageReturns", Files::Both, &LoneCarriageReturns, false, {}, {}},
    {"LineOf1500Bytes", Files::Both, &LineOf1500BytesHidingTheEntry, true, {}, {}},
    // Out of the 64-bit range: the default.
    {"IntOfTenThousandDigits", Files::Both, &TenThousandDigits, false, {}, {}},
    // The value is cut in the report.
    {"FloatOfTenThousandDigits", Files::SpriteOnly, &SpriteScaleOfTenThousandDigits, false, {},
     StopAt("SpriteScale=" + std::string(60, '9') + "...", "stof argument out of range")},
    // Floats as glibc's strtof reads them, on both builds.
    {"FloatNan", Files::SpriteOnly, &SpriteScaleOf<Nan>, false, 0x7FC00000u, {}},
    {"FloatInf", Files::SpriteOnly, &SpriteScaleOf<Inf>, false, 0x7F800000u, {}},
    {"FloatMinusZero", Files::SpriteOnly, &SpriteScaleOf<MinusZero>, false, 0x80000000u, {}},
    {"FloatUnderflow", Files::SpriteOnly, &SpriteScaleOf<Tiny>, false, {},
     StopAt("SpriteScale=1e-50", "stof argument out of range")},
    {"FloatHexadecimal", Files::SpriteOnly, &SpriteScaleOf<HexFloat>, false, 0x41000000u, {}},
    // Refused before anything is reserved, so it takes no memory either.
    {"TextureCountHuge", Files::SpriteOnly, &HugeTextureCount, false, {},
     StopAt("TextureCount=2147483647", Beyond32768)},
    {"TextureCount32769", Files::SpriteOnly, &TextureCount32769, false, {}, StopAt("TextureCount=32769", Beyond32768)},
};

enum class Written { AsSettings, AsSpriteFile };

struct HostileRun {
    const HostileCase* hostile;
    Written as;
};

std::vector<HostileRun> HostileRuns()
{
    std::vector<HostileRun> runs;
    for (const HostileCase& c : HostileCases) {
        if (c.files == Files::Both)
            runs.push_back({&c, Written::AsSettings});
        runs.push_back({&c, Written::AsSpriteFile});
    }
    return runs;
}

std::string RunName(const HostileRun& run)
{
    return std::string(run.hostile->name) + (run.as == Written::AsSettings ? "_AsConfigIni" : "_AsSpriteIni");
}

void PrintTo(const HostileRun& run, std::ostream* out)
{
    *out << RunName(run);
}

class HostileSettings : public ring_world::RingWorldTest, public testing::WithParamInterface<HostileRun> {};

TEST_P(HostileSettings, StartupEndsAsExpected)
{
    const HostileCase& c = *GetParam().hostile;
    const bool asSettings = GetParam().as == Written::AsSettings;
    Load();
    world->folder.Write(asSettings ? "config.ini" : "system/sprite.ini",
                        c.bytes(asSettings ? SettingsEntry : SpriteEntry));
    const std::array<Code, 5> hostCode = TargetBytes();

    const MemoryUse before = ProcessMemory();
    std::string reports;
    {
        sim::StartupReports collect;
        world->Init();
        reports = collect.Text();
    }
    const MemoryUse after = ProcessMemory();
    std::printf("%s: %.1f MiB in use before Init, peak %.1f MiB after\n", RunName(GetParam()).c_str(),
                static_cast<double>(before.now) / MiB, static_cast<double>(after.peak) / MiB);
    ASSERT_GT(before.now, 0u) << "memory use unknown";
    // In a process that ran other cases first, the peak may stand below what
    // was in use before (the kernel updates it lazily): no growth then.
    const uint64_t growth = after.peak > before.now ? after.peak - before.now : 0;
    EXPECT_LT(growth, PeakGrowthBound);

    const auto& calls = world->loader.calls;
    const SpriteSet& ring = *probe().ringSprites;
    const SpriteSet& effect = *probe().effectSprites;
    if (!c.stop.empty()) {
        EXPECT_EQ(reports, "fliprings: start-up stopped: " + c.stop + "\n");
        ASSERT_EQ(calls.size(), 1u) << "no archive registered";
        EXPECT_EQ(calls[0].kind, sim::LoaderCall::Kind::ResolvePath);
        ExpectNoRecords(ring);
        ExpectNoRecords(effect);
        ExpectRedirected(*world, 0, false, hostCode);
        return;
    }

    EXPECT_EQ(reports, "");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].archiveName, "OBJ_RING");
    EXPECT_EQ(calls[2].archiveName, "EFF_RING");
    EXPECT_EQ(*probe().filterMode, asSettings && c.entryRead ? 2u : 1u);
    EXPECT_TRUE(*probe().shadowEnabled);
    SetExpectation ringSet = sprite_reading::RingDefaults();
    if (!asSettings && c.entryRead)
        ringSet.textureCount = 7;
    if (c.spriteScale)
        std::memcpy(&ringSet.spriteScale, &*c.spriteScale, sizeof ringSet.spriteScale);
    ExpectBuiltSet(ring, calls[1].textureList, ringSet);
    ExpectBuiltSet(effect, calls[2].textureList, sprite_reading::EffectDefaults());
    ExpectRedirected(*world, 4, true, hostCode);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettings, testing::ValuesIn(HostileRuns()),
                         [](const testing::TestParamInfo<HostileRun>& info) { return RunName(info.param); });

}  // namespace
