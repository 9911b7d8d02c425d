/*
 * Gathers the platform's file steps into one shared table of function pointers and turns errno
 * values into words for a user.
 */
#include "base/files/file_services.h"

#include <cerrno>
#include <cstring>

namespace base {
namespace {

std::size_t Write(const void* bytes, std::size_t size, std::FILE* file)
{
    return std::fwrite(bytes, 1, size, file);
}

int CloseSynced(std::FILE* file)
{
    const bool synced = std::fflush(file) == 0 && SyncToDisk(file);
    // Closed even when the flush or sync failed, since fclose also releases the stream; a failure
    // at any step gives EOF.
    const int closed = std::fclose(file);
    return synced && closed == 0 ? 0 : EOF;
}

}  // namespace

const FileServices& SystemFileServices()
{
    static const FileServices services{CreateNewFile, Write, CloseSynced, RenameOver, MoveFolder, SyncFolder};
    return services;
}

std::string FailureReason(int error)
{
    if (error == EBUSY)
        return "another program kept it open for " + std::to_string(HeldUpRetryMs / 1000) +
               " seconds: close what shows or reads the folder and try again";
    // Zero would be worded as success, so EIO stands in.
    return std::strerror(error ? error : EIO);
}

}  // namespace base
