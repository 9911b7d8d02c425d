// The shipped DLL's export directory, read from the file itself: the loader
// finds the module by these names, so there must be exactly the two.
#include "sim/loader/module.h"
#include "tests/testbed/probe_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads a 32-bit PE file as plain bytes, without loading it, and checks which symbols it exports.
// The constructor verifies the headers and keeps the section table's place and size and the export
// directory's address. The export queries turn the addresses they find into file offsets through
// FileOffset, and each number is fetched by Read. An image that does not hold together throws,
// which fails the test that opened it.
class PeImage {
public:
    explicit PeImage(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // The size is tested first, so that the reads at 0 and 0x3C lie inside the file. A file
        // that could not be opened leaves no bytes and ends here too.
        if (bytes.size() < 0x40 || U16(0) != 0x5A4D)
            throw std::runtime_error("not an executable image");
        const uint32_t pe = U32(0x3C);
        if (U32(pe) != 0x00004550)
            throw std::runtime_error("no PE signature");
        sectionCount = U16(pe + 6);
        const uint32_t optional = pe + 24;
        if (U16(optional) != 0x10B)
            throw std::runtime_error("not a 32-bit image");
        // The export entry is at 96 only in the 32-bit layout, so the 0x10B check has to come
        // before this.
        exportRva = U32(optional + 96);
        sectionTable = optional + U16(pe + 20);
    }

    std::vector<std::string> ExportNames() const
    {
        std::vector<std::string> names;
        if (exportRva == 0)
            return names;
        const uint32_t directory = FileOffset(exportRva);
        const uint32_t count = U32(directory + 24);
        const uint32_t table = FileOffset(U32(directory + 32));
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = FileOffset(U32(table + 4 * i));
            const void* end = std::memchr(bytes.data() + at, 0, bytes.size() - at);
            if (!end)
                throw std::runtime_error("export name without its end");
            names.emplace_back(bytes.data() + at, static_cast<const char*>(end));
        }
        return names;
    }

    uint32_t ExportedAddressCount() const { return exportRva ? U32(FileOffset(exportRva) + 20) : 0; }

private:
    template <typename T>
    T Read(uint32_t at) const
    {
        // Comparing before subtracting keeps the unsigned difference from wrapping when the offset
        // is past the end.
        if (at > bytes.size() || bytes.size() - at < sizeof(T))
            throw std::runtime_error("image cut short");
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }
    uint16_t U16(uint32_t at) const { return Read<uint16_t>(at); }
    uint32_t U32(uint32_t at) const { return Read<uint32_t>(at); }
    uint32_t FileOffset(uint32_t rva) const
    {
        for (uint32_t i = 0; i < sectionCount; ++i) {
            const uint32_t header = sectionTable + 40 * i;
            // With start 0x1000, 0x200 bytes in the file and file position 0x400, address 0x1010
            // gives 0x410. The size is the one stored in the file, so a zero-filled tail that
            // exists only in memory matches nothing.
            const uint32_t start = U32(header + 12), size = U32(header + 16);
            if (rva >= start && rva < start + size)
                return rva - start + U32(header + 20);
        }
        throw std::runtime_error("address outside every section");
    }

    std::vector<char> bytes;
    uint32_t sectionCount = 0;
    uint32_t sectionTable = 0;
    uint32_t exportRva = 0;
};

TEST(ModuleExports, ShippedDllExportsExactlyInitAndModInfo)
{
    const PeImage image(sim::Module::BinaryFolder() / sim::Module::ShippedName());
    const std::vector<std::string> names = image.ExportNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"Init", "SADXModInfo"}));
    // The set above hides a name listed twice; the plain count does not.
    EXPECT_EQ(names.size(), 2u);
    // Nothing exported by ordinal alone either.
    EXPECT_EQ(image.ExportedAddressCount(), 2u);
}

TEST(ModuleExports, ProbeDllAddsOnlyTheProbe)
{
    const PeImage image(sim::Module::BinaryFolder() / testbed::ProbeModuleName());
    const std::vector<std::string> names = image.ExportNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"FlipringsProbe", "Init", "SADXModInfo"}));
}

}  // namespace
