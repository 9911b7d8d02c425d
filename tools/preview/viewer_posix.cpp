// On Linux the preview is a developer's and the package command's tool: it
// writes its pictures and opens nothing.
#include "preview/viewer.h"

namespace preview {

bool HasDefaultViewer() { return false; }

bool OpenInDefaultViewer(const std::filesystem::path&, std::string& error)
{
    error = "no default viewer here";
    return false;
}

}  // namespace preview
