// Elsewhere the tools run from a shell: no double clicks, no own console.
#include "desktop/desktop.h"

#include <climits>
#include <unistd.h>

#include <string>

namespace desktop {

bool DoubleClicked() { return false; }

// A path handed to the program alone (as a dropped file is on Windows) works
// on the program's own folder here too.
void GoToOwnFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return;
    std::string folder(path, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') == 0 ? 1 : folder.rfind('/'));
    if (chdir(folder.c_str()) != 0)
        return;
}

void WaitForEnter() {}

}  // namespace desktop
