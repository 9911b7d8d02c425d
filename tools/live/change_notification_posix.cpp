/*
 * Keeps no system handle and reports no change, leaving detection to the caller's own looks.
 */
#include "live/change_notification.h"

namespace live {

ChangeNotification::ChangeNotification(const std::filesystem::path&) {}

ChangeNotification::~ChangeNotification() = default;

bool ChangeNotification::Signalled()
{
    return false;
}

}  // namespace live
