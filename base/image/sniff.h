// What kind of picture a file's bytes hold, whatever its name says.
#pragma once

#include <string_view>

namespace base {

enum class FileFormat { Png, Gif, Jpeg, Bmp, Dds, Other };

// By the bytes the format begins with.
FileFormat SniffFormat(std::string_view bytes);

// "PNG", "GIF", "JPEG", "BMP", "DDS", or "no picture format" for Other.
const char* FormatName(FileFormat format);

}  // namespace base
