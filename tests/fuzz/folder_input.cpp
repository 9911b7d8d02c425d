/*
 * Turns one flat run of bytes into a small folder of files, and a list of files back into such
 * bytes. Each file is a marker line with its name, followed by its contents up to the next marker
 * line. Splitting drops files whose names are not plain, and writing does not check names again,
 * so a list from elsewhere must already hold plain relative names.
 */
#include "tests/fuzz/folder_input.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fuzz {
namespace {

constexpr std::string_view Marker = "@@ ";

// Windows's device names, which name no file in any folder.
bool DeviceName(std::string_view part)
{
    // Only what stands before the first dot decides, in either letter case: "NUL.txt" gives "nul"
    // and "Com1.ini" gives "com1", both devices, while "com10" has five characters and is none.
    std::string stem;
    for (const char c : part.substr(0, part.find('.')))
        stem += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul")
        return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' && stem[3] <= '9';
}

// A name that means the same file on every platform: Windows drops a last
// "." and knows its devices in every folder.
bool PlainPart(std::string_view part)
{
    // The last-dot rule also refuses "." and "..", so a name cannot climb out of the folder; the
    // empty-part rule refuses a leading, trailing or doubled slash.
    if (part.empty() || part.back() == '.' || DeviceName(part))
        return false;
    for (const char c : part) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

bool PlainName(std::string_view name)
{
    if (name.size() > 80)
        return false;
    int parts = 0;
    for (std::size_t begin = 0;; ++parts) {
        const std::size_t slash = name.find('/', begin);
        if (!PlainPart(name.substr(begin, slash == std::string_view::npos ? std::string_view::npos : slash - begin)))
            return false;
        // `parts` counts the slashes passed so far, so "a/b/c/d" ends with 3 and is accepted, and
        // a fifth part makes it 4 and is refused.
        if (slash == std::string_view::npos)
            return parts < 4;
        begin = slash + 1;
    }
}

// Where the marker line after `from` starts (at the input's start or right
// after a line end), or npos.
std::size_t NextMarker(std::string_view input, std::size_t from)
{
    if (from == 0 && input.substr(0, Marker.size()) == Marker)
        return 0;
    // Starts one byte early so that the line end just before `from` can open a marker.
    const std::size_t found = input.find(std::string("\n") + std::string(Marker), from == 0 ? 0 : from - 1);
    return found == std::string_view::npos ? found : found + 1;
}

}  // namespace

FolderFiles SplitFolderInput(std::string_view input)
{
    FolderFiles files;
    for (std::size_t marker = NextMarker(input, 0); marker != std::string_view::npos;) {
        const std::size_t nameStart = marker + Marker.size();
        const std::size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        const std::size_t next = NextMarker(input, nameEnd + 1);
        // The line end before the next marker belongs to the marker.
        const std::size_t end = next == std::string_view::npos ? input.size() : next - 1;
        const std::string_view name = input.substr(nameStart, nameEnd - nameStart);
        const std::size_t start = nameEnd + 1;
        // When a marker follows the name line at once, `end` falls before `start`: in "@@ a\n@@
        // b\nx", file a has start 5 and end 4, and the guard makes it empty instead of letting the
        // length wrap.
        if (PlainName(name))
            files.emplace_back(std::string(name), std::string(input.substr(start, end > start ? end - start : 0)));
        marker = next;
    }
    return files;
}

std::string JoinFolderInput(const FolderFiles& files)
{
    std::string input;
    for (const auto& [name, bytes] : files) {
        if (!input.empty())
            input += '\n';
        input += std::string(Marker) + name + "\n" + bytes;
    }
    return input;
}

void WriteFolderFiles(const testbed::ModFolder& folder, const FolderFiles& files)
{
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path file = folder.Path() / std::filesystem::path(name).make_preferred();
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        // Names can clash: after "a/b", a file "a" is skipped because a folder has that name, and
        // after "a", "a/b" is skipped because its folder cannot be made. A repeated name is
        // written over, so the last one wins.
        if (error || std::filesystem::is_directory(file, error))
            continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace fuzz
