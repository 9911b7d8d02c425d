#include "base/files/file_services.h"

namespace base {
namespace {

std::size_t Write(const void* bytes, std::size_t size, std::FILE* file)
{
    return std::fwrite(bytes, 1, size, file);
}

int CloseSynced(std::FILE* file)
{
    const bool synced = std::fflush(file) == 0 && SyncToDisk(file);
    const int closed = std::fclose(file);
    return synced && closed == 0 ? 0 : EOF;
}

}  // namespace

const FileServices& SystemFileServices()
{
    static const FileServices services{CreateNewFile, Write, CloseSynced, RenameOver};
    return services;
}

}  // namespace base
