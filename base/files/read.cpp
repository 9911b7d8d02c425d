/*
 * Loads whole files under a size cap chosen by kind, words what went wrong, and cuts text into
 * lines. ReadBytes looks at the size on disk first, then ReadStream checks the cap again as the
 * chunks come in. A fault travels as a FileRead, which SizeWords and ReadFaultWords turn into the
 * rest of a sentence begun by the file's name. ReadLines takes the text path: ReadBytes with the
 * text cap, then SplitLines on top of SplitEndedLines.
 */
#include "base/files/read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

namespace base {
namespace {

constexpr std::uintmax_t MB = 1 << 20;

const char* KindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Text: return "any settings or index file";
    case FileKind::Picture: return "any picture";
    case FileKind::Shipped: return "any file of a mod";
    }
    return "any file";
}

// Read through the stream, which turns a failed read (a folder opens on
// Linux, and then cannot be read) into its bad bit; the stream buffer read
// directly throws. A file that grows past `most` while it is read is
// stopped there.
FileRead ReadStream(std::ifstream& in, std::uintmax_t most, std::string& bytes)
{
    constexpr std::size_t Chunk = 1 << 16;
    while (in) {
        const std::size_t at = bytes.size();
        // Strictly greater, so a file of exactly `most` bytes goes on to the read that meets its
        // end.
        if (at > most)
            return {ReadFault::TooLarge, at};
        bytes.resize(at + Chunk);
        in.read(bytes.data() + at, static_cast<std::streamsize>(Chunk));
        // Trims the chunk to what arrived: 70000 bytes come as 65536 and then 4464, and that short
        // read ends the loop.
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
    }
    // A read that failed part-way must not pass for the whole file: --fix
    // would copy and rewrite what it got.
    if (in.bad())
        return {ReadFault::CannotRead, bytes.size(), std::strerror(errno ? errno : EIO)};
    return {ReadFault::None, bytes.size()};
}

std::string ExactSize(std::uintmax_t bytes)
{
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// In KB, MB, GB (of 1024), one decimal below 10: "1.5 GB", "256 MB".
std::string RoundedSize(std::uintmax_t bytes)
{
    if (bytes < 1024)
        return ExactSize(bytes);
    static const char* const Units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // Stopping at the last unit keeps the index inside Units; larger sizes stay in TB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char shown[32];
    // From 9.95 one decimal would round up to "10.0", so 9.94 shows as 9.9 and 9.96 as 10.
    std::snprintf(shown, sizeof shown, value < 9.95 ? "%.1f %s" : "%.0f %s", value, Units[unit]);
    std::string text = shown;
    if (const std::size_t zero = text.find(".0 "); zero != std::string::npos)
        text.erase(zero, 2);  // "1 MB", not "1.0 MB"
    return text;
}

}  // namespace

std::uintmax_t MostFileBytes(FileKind kind)
{
    return kind == FileKind::Text ? MB : 256 * MB;
}

FileRead SizeOfFile(const std::filesystem::path& file, FileKind kind)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return {};
    return {size > MostFileBytes(kind) ? ReadFault::TooLarge : ReadFault::None, size};
}

FileRead ReadBytes(const std::filesystem::path& file, FileKind kind, std::string& bytes)
{
    bytes.clear();
    const std::uintmax_t most = MostFileBytes(kind);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A size that cannot be had is no fault yet; opening the file decides.
    if (!error && size > most)
        return {ReadFault::TooLarge, size};
    // An errno left by earlier work would otherwise be reported as this file's reason.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {ReadFault::CannotRead, 0, std::strerror(errno ? errno : ENOENT)};
    FileRead read;
    try {
        // One allocation of the size it has, not a doubling that needs
        // half as much again beside it.
        if (!error)
            bytes.reserve(static_cast<std::size_t>(size) + 1);
        read = ReadStream(in, most, bytes);
    } catch (const std::bad_alloc&) {
        read = {ReadFault::OutOfMemory, error ? bytes.size() : size};
    }
    // The swap gives the buffer's memory back, which clear() need not do.
    if (!read)
        std::string().swap(bytes);
    return read;
}

std::string ShowFileSize(std::uintmax_t bytes)
{
    const std::string exact = ExactSize(bytes);
    return bytes < 1024 ? exact : RoundedSize(bytes) + " (" + exact + ")";
}

std::string SizeWords(const FileRead& read, FileKind kind)
{
    if (read.fault == ReadFault::TooLarge)
        return "is " + ShowFileSize(read.size) + ", more than " + KindName(kind) + " can need (" +
               RoundedSize(MostFileBytes(kind)) + " at most)";
    if (read.fault == ReadFault::OutOfMemory)
        return "is " + ShowFileSize(read.size) + ", more than this program can hold in memory";
    return {};
}

std::string ReadFaultWords(const FileRead& read, FileKind kind)
{
    if (read.fault == ReadFault::CannotRead)
        return "could not be read (" + read.reason + ")";
    return SizeWords(read, kind);
}

std::vector<EndedLine> SplitEndedLines(const std::string& text)
{
    std::vector<EndedLine> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        std::size_t contentEnd = end;
        // Both checks stop at `begin`, so an empty line never reaches into the one before.
        // "a\r\nb" gives "a" with the end "\r\n", then "b" with none.
        if (contentEnd > begin && text[contentEnd - 1] == '\n')
            --contentEnd;
        if (contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back({text.substr(begin, contentEnd - begin), text.substr(contentEnd, end - contentEnd)});
        begin = end;
    }
    return lines;
}

TextLines SplitLines(const std::string& text)
{
    TextLines split;
    // Searching backwards from position 0 tests the start alone, not the whole text.
    split.utf8Mark = text.rfind("\xEF\xBB\xBF", 0) == 0;
    // The lines are this loop's own temporaries, so their content can be moved out.
    for (EndedLine& line : SplitEndedLines(split.utf8Mark ? text.substr(3) : text))
        split.lines.push_back(std::move(line.content));
    return split;
}

bool ReadLines(const std::filesystem::path& file, TextLines& text)
{
    std::string bytes;
    // On failure `text` keeps what the caller had in it.
    if (!ReadBytes(file, FileKind::Text, bytes))
        return false;
    text = SplitLines(bytes);
    return true;
}

}  // namespace base
