// One line of the settings dialect: how its bytes are scanned and what kind
// of line it is. Shared by the reader and by the settings checker, so both
// read a file exactly the same way.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Lines are read in pieces of at most this many bytes; a longer line
// arrives as several pieces, each read as a line of its own.
constexpr int IniPieceBytes = 1023;

enum class IniLineKind { Nothing, Section, Entry };

struct IniLine {
    IniLineKind kind = IniLineKind::Nothing;
    std::string name;   // the section name (Section) or the key (Entry)
    std::string value;  // the value (Entry)
    bool hasEquals = false;  // Entry: an unescaped "=" divided key and value
};

// Opens a settings file for ReadIniPiece: in text mode, at a path formed
// the Windows way (backslashes). Null when it cannot be opened.
std::FILE* OpenIniForReading(const char* path);

// Reads the next piece into `buffer` (at most IniPieceBytes bytes, up to and
// including the first LF, NUL-terminated). Returns the piece's length up to
// its first NUL, or -1 when nothing more could be read. Line ends arrive as
// the Windows C runtime delivers them in text mode: on Windows for a stream
// opened with "r", elsewhere for every stream.
int ReadIniPiece(std::FILE* file, char (&buffer)[IniPieceBytes + 1]);

// Whether the line of a piece of `length` bytes goes on in the next piece:
// only a full piece without its LF does. A shorter one ended its line, or
// stopped at a NUL byte, after which the reader went on to the line's end.
inline bool IniPieceGoesOn(const char (&buffer)[IniPieceBytes + 1], int length)
{
    return length == IniPieceBytes && buffer[length - 1] != '\n';
}

// Scans `length` bytes of one piece and classifies the result.
IniLine ScanIniLine(const char* line, std::size_t length);
