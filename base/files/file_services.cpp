#include "base/files/file_services.h"

namespace base {
namespace {

std::size_t Write(const void* bytes, std::size_t size, std::FILE* file)
{
    return std::fwrite(bytes, 1, size, file);
}

}  // namespace

const FileServices& SystemFileServices()
{
    static const FileServices services{CreateNewFile, Write, CloseSynced, RenameOver};
    return services;
}

}  // namespace base
