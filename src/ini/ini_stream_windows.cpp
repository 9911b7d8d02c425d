// Settings files on Windows: opened and read in the C runtime's text mode,
// as the module has always read them.
#include "ini/ini_line.h"

#include <cstring>

std::FILE* OpenIniForReading(const char* path)
{
    return std::fopen(path, "r");
}

int ReadIniPiece(std::FILE* file, char (&buffer)[IniPieceBytes + 1])
{
    if (std::feof(file))
        return -1;
    if (!std::fgets(buffer, sizeof buffer, file))
        return -1;
    return static_cast<int>(std::strlen(buffer));
}
