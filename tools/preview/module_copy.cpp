/*
 * Ties a loaded module to a temporary folder of its own: the constructor makes the folder and
 * loads the module through it, and the destructor undoes both in reverse unless the copy was
 * marked to stay.
 */
#include "preview/module_copy.h"

#include <stdexcept>
#include <system_error>

namespace preview {

namespace {

namespace fs = std::filesystem;

// A folder nobody else uses: created here, so another preview running at
// the same time takes the next name.
fs::path NewFolder()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        throw std::runtime_error("no temporary folder for the module's copy: " + error.message());
    for (int n = 0; n < 1000; ++n) {
        const fs::path folder = temporary / ("fliprings-preview-" + std::to_string(n));
        if (fs::create_directory(folder, error))
            return folder;
    }
    throw std::runtime_error("no free folder for the module's copy in the temporary folder");
}

}  // namespace

ModuleCopy::ModuleCopy(const fs::path& moduleFile, const sim::Module::LoadCall& loadCall) : folder(NewFolder())
{
    try {
        module = std::make_unique<sim::Module>(moduleFile, folder, loadCall);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the folder is removed here;
        // the error code keeps a failed removal from replacing the first exception.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        throw;
    }
}

ModuleCopy::~ModuleCopy()
{
    if (kept) {
        (void)module.release();
        return;
    }
    // Unload first: Windows does not delete the file of a loaded DLL.
    module.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace preview
