// The system's file services under the safe writer, as they are: a new
// file is made only where none is, whoever else is making it at the same
// moment, and a close reports success only once the bytes are synced to
// the disk.
#include "tests/unit/base/unsyncable_stream.h"

#include "base/files/file_services.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BaseFileServices, OnlyOneOfTheWritersRacingForANewNameGetsIt)
{
    const base::FileServices& system = base::SystemFileServices();
    testbed::ModFolder folder;
    const fs::path path = folder.Path() / "config.ini.bak";
    constexpr int Writers = 8;
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<std::FILE*> got(Writers, nullptr);
    std::vector<std::thread> writers;
    for (int i = 0; i < Writers; ++i) {
        writers.emplace_back([&, i] {
            ++ready;
            while (!go)
                std::this_thread::yield();
            got[static_cast<std::size_t>(i)] = system.create(path);
        });
    }
    while (ready < Writers)
        std::this_thread::yield();
    go = true;
    for (std::thread& writer : writers)
        writer.join();

    int winners = 0;
    for (int i = 0; i < Writers; ++i) {
        if (std::FILE* file = got[static_cast<std::size_t>(i)]) {
            ++winners;
            const std::string mine = "writer " + std::to_string(i);
            EXPECT_EQ(system.write(mine.data(), mine.size(), file), mine.size());
            EXPECT_EQ(system.close(file), 0);
            EXPECT_EQ(Read(folder.Path() / "config.ini.bak"), mine);
        }
    }
    EXPECT_EQ(winners, 1);

    // One that comes later finds the name taken too, and leaves the bytes.
    const std::string before = Read(folder.Path() / "config.ini.bak");
    std::FILE* late = system.create(path);
    EXPECT_EQ(late, nullptr);
    if (late)
        system.close(late);
    EXPECT_EQ(Read(folder.Path() / "config.ini.bak"), before);
}

TEST(BaseFileServices, ACloseSucceedsOnlyOnceTheBytesAreSyncedToTheDisk)
{
    const base::FileServices& system = base::SystemFileServices();
    testbed::ModFolder folder;

    std::FILE* unsyncable = filestest::UnsyncableStream(folder.Path() / "read-only");
    ASSERT_NE(unsyncable, nullptr);
    EXPECT_NE(system.close(unsyncable), 0) << "a stream that cannot be synced closed as if its bytes were safe";

    const fs::path path = folder.Path() / "config.ini.fliprings-check.tmp";
    std::FILE* file = system.create(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(system.write("[Sprite Options]\n", 17, file), 17u);
    EXPECT_EQ(system.close(file), 0);
    EXPECT_EQ(Read(folder.Path() / "config.ini.fliprings-check.tmp"), "[Sprite Options]\n");
}

}  // namespace
