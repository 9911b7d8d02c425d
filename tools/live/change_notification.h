// The system's word that something in a folder changed, so the folder is
// looked at right away rather than at the next look round (Windows only:
// the window hands it to the run as PlatformCalls::folderChanged). It holds
// the folder open (as a folder, never a file in it), so every editor can
// save.
#pragma once

#include <filesystem>

namespace live {

class ChangeNotification {
public:
    explicit ChangeNotification(const std::filesystem::path& folder);
    ~ChangeNotification();
    ChangeNotification(const ChangeNotification&) = delete;
    ChangeNotification& operator=(const ChangeNotification&) = delete;

    // True when something in the folder or below changed since the last
    // call. Without the system's help never: looking round now and then
    // finds the changes all the same.
    bool Signalled();

private:
    void* handle = nullptr;  // the system's notification; null when it gave none
};

}  // namespace live
