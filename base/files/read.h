// Reading a file whole: its bytes, or its lines, and a text cut into lines.
// No file is held in memory before its size is looked at: each kind of
// file has a most size, far above any real file of the kind, and a file
// past it is refused in words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace base {

// What a file is read as, for the most bytes it can need.
enum class FileKind {
    Text,     // a settings file, an index.txt, mod.ini
    Picture,  // a texture or a frame of art
    Shipped,  // any file a mod folder ships (the module, a program, a readme)
};

// The most bytes a file of `kind` is read with: 1 MB for text (the
// package's largest settings file holds 1.3 KB, an index.txt of 100 long
// names 30 KB); 256 MB for the rest (the decoders take at most 4096 x 4096
// pixels, 64 MB as RGBA, which no compressed picture of them comes near;
// the shipped programs are a few MB), a size a 32-bit program can still
// hold beside what it decodes.
std::uintmax_t MostFileBytes(FileKind kind);

enum class ReadFault {
    None,
    CannotRead,   // not there, not a file, or a read that failed part-way
    TooLarge,     // past MostFileBytes: not read at all
    OutOfMemory,  // within it, yet more than this program could hold
};

struct FileRead {
    FileRead() = default;
    FileRead(ReadFault fault, std::uintmax_t size = 0, std::string reason = {})
        : fault(fault), size(size), reason(std::move(reason))
    {
    }

    ReadFault fault = ReadFault::None;
    std::uintmax_t size = 0;  // the file's size, for the words of TooLarge and OutOfMemory
    std::string reason;       // CannotRead: the system's ("Permission denied", "Is a directory")

    explicit operator bool() const { return fault == ReadFault::None; }
};

// The file's size looked at, and nothing read: TooLarge past the most of
// `kind`, None otherwise (also when it is not there: its reader says so).
FileRead SizeOfFile(const std::filesystem::path& file, FileKind kind);

// The whole file in `bytes` (empty on any fault).
FileRead ReadBytes(const std::filesystem::path& file, FileKind kind, std::string& bytes);

// A size as a person reads it: "1.5 GB (1572864000 bytes)", "312 bytes".
std::string ShowFileSize(std::uintmax_t bytes);

// What a file too large, or one that did not fit in memory, is, after its
// name: "is 1.5 GB (1572864000 bytes), more than any picture can need
// (256 MB at most)"; empty for the other faults, which each reader words
// itself.
std::string SizeWords(const FileRead& read, FileKind kind);

// What any fault is, after the file's name: SizeWords, or "could not be
// read (Permission denied)".
std::string ReadFaultWords(const FileRead& read, FileKind kind);

// One line of a text with its end kept.
struct EndedLine {
    std::string content;  // without its end
    std::string end;      // "\r\n", "\n", or nothing for a last line without one
};

// The lines of `text`, ended by LF or CR LF. Joined again (content, then
// end, line after line) they are `text`.
std::vector<EndedLine> SplitEndedLines(const std::string& text);

// A text cut into lines, as Notepad and the module's reader see them.
struct TextLines {
    // Without their line ends: LF, or CR LF. After the last line end there
    // is no further, empty line.
    std::vector<std::string> lines;
    // The text began with a UTF-8 mark (EF BB BF), which is not in lines[0].
    bool utf8Mark = false;
};

TextLines SplitLines(const std::string& text);

// The text file's lines; false when it cannot be read.
bool ReadLines(const std::filesystem::path& file, TextLines& text);

}  // namespace base
