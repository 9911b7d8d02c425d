/*
 * Holds one Windows change notification for a folder and its subfolders and polls it without
 * waiting.
 */
#include "live/change_notification.h"

#include <windows.h>

namespace live {

ChangeNotification::ChangeNotification(const std::filesystem::path& folder)
{
    const HANDLE found = FindFirstChangeNotificationW(
        folder.c_str(), TRUE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
            FILE_NOTIFY_CHANGE_LAST_WRITE);
    // Failure is INVALID_HANDLE_VALUE, not null; stored as null it passes the checks below.
    handle = found == INVALID_HANDLE_VALUE ? nullptr : found;
}

ChangeNotification::~ChangeNotification()
{
    if (handle)
        FindCloseChangeNotification(handle);
}

bool ChangeNotification::Signalled()
{
    if (!handle || WaitForSingleObject(handle, 0) != WAIT_OBJECT_0)
        return false;
    // Rearms the notification, which would otherwise not report the next change.
    FindNextChangeNotification(handle);
    return true;
}

}  // namespace live
