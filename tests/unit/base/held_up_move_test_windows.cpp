// Windows refuses to move a folder while a program holds it open (a window
// that looks at the art's folder, a file manager showing it): the move is
// tried again for a while, and said in words when it is not let go.
#include "base/files/file_services.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <thread>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// The folder held open as a reader that shares neither writing nor deleting.
HANDLE Hold(const fs::path& file)
{
    return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

TEST(HeldUpMove, TriedAgainUntilTheOtherProgramLetsGo)
{
    testbed::ModFolder folder;
    folder.Write("textures/OBJ_RING/ring0.png", "ring");
    const fs::path from = folder.Path() / "textures" / "OBJ_RING", to = folder.Path() / "backup.1";
    const HANDLE held = Hold(from);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        Sleep(500);
        CloseHandle(held);
    });
    const bool moved = base::SystemFileServices().moveFolder(from, to);
    letGo.join();
    EXPECT_TRUE(moved) << base::FailureReason(errno);
    EXPECT_TRUE(fs::exists(to / "ring0.png"));
}

TEST(HeldUpMove, NotLetGoItFailsWithTheReason)
{
    testbed::ModFolder folder;
    folder.Write("textures/OBJ_RING/ring0.png", "ring");
    const fs::path from = folder.Path() / "textures" / "OBJ_RING";
    const HANDLE held = Hold(from);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    errno = 0;
    const bool moved = base::SystemFileServices().moveFolder(from, folder.Path() / "backup.1");
    const int error = errno;
    CloseHandle(held);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(error == EBUSY || error == EACCES) << error;
    EXPECT_TRUE(fs::exists(from / "ring0.png"));
}

}  // namespace
