/*
 * Builds a mod folder of its own for each object under the system's temporary folder, and removes
 * it with the object. The process id keeps parallel processes apart, and the counter keeps apart
 * several folders within one process. All the paths handed out derive from `root`.
 */
#include "tests/testbed/mod_folder.h"

#include "base/files/narrow_path.h"
#include "base/files/write.h"
#include "tests/testbed/any_name.h"
#include "tests/testbed/process_id.h"

#include <atomic>
#include <stdexcept>
#include <system_error>

namespace testbed {

ModFolder::ModFolder()
{
    static std::atomic<int> counter{0};
    const std::string name = "fliprings-test-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    root = std::filesystem::temp_directory_path() / name / "mods" / "fliprings";
    // An earlier process with the same id may have left this folder behind.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
}

ModFolder::~ModFolder()
{
    // Two levels above TEMP/NAME/mods/fliprings is NAME, the part made for this object; one more
    // would be the shared temporary folder.
    RemoveAllOfAnyName(root.parent_path().parent_path());
}

std::string ModFolder::InitPath() const
{
    return base::NarrowName(root);
}

base::ShownPath ModFolder::ToolPath() const
{
    return base::ModFolderPath(root);
}

std::string ModFolder::SpriteIniPath() const
{
    // Built the way the loader builds paths, with backslashes.
    return base::NarrowName(root) + "\\system\\sprite.ini";
}

void ModFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path file = root / std::filesystem::path(relativePath).make_preferred();
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!base::WriteWholeFile(file, bytes, error))
        throw std::runtime_error("cannot write " + base::NarrowName(file));
}

}  // namespace testbed
