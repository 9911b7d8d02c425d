/*
 * Gives a test a mod folder of its own under the system's temporary directory: the constructor
 * creates it empty, Write puts files in it by relative path, and the destructor removes it. The
 * path getters hand out the places a module is told about.
 */
#include "sim/loader/loader.h"

#include "desktop/narrow_path.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sim {
namespace {

long ProcessId()
{
#if defined(_WIN32)
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

}  // namespace

ModFolder::ModFolder()
{
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter keeps folders within one run
    // apart: "fliprings-test-1234-0", then "fliprings-test-1234-1".
    const std::string name = "fliprings-test-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    root = std::filesystem::temp_directory_path() / name / "mods" / "fliprings";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
}

ModFolder::~ModFolder()
{
    std::error_code ignored;
    // Two levels up from root is the folder named for this object, so "mods" goes too. The error
    // code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root.parent_path().parent_path(), ignored);
}

std::string ModFolder::InitPath() const
{
    return desktop::NarrowName(root);
}

std::string ModFolder::SpriteIniPath() const
{
    // Built the way the loader builds paths, with backslashes.
    return desktop::NarrowName(root) + "\\system\\sprite.ini";
}

void ModFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path file = root / std::filesystem::path(relativePath).make_preferred();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + desktop::NarrowName(file));
}

}  // namespace sim
