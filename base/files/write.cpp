#include "base/files/write.h"

#include <fstream>

namespace base {

bool WriteWholeFile(const std::filesystem::path& file, const std::string& bytes, std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create the file";
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace base
