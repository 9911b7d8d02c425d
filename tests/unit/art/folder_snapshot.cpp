/*
 * Turns folders into maps from path to bytes, so that a test can take one before a step and one
 * after and get the difference as text, empty when nothing changed.
 */
#include "tests/unit/art/folder_snapshot.h"

#include <fstream>
#include <iterator>

namespace arttest {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string bytes = entry.is_regular_file() ? ReadFile(entry.path()) : "(folder)";
        const std::size_t made = bytes.find("\nMade=");
        // The count runs from the line's M through its newline, so the line goes whole and the
        // newline before it stays: "a\nMade=1\nb" becomes "a\nb". With no newline after it, the
        // rest of the text is erased.
        if (entry.path().filename() == "about.txt" && made != std::string::npos)
            bytes.erase(made + 1, bytes.find('\n', made + 1) - made);
        files[fs::relative(entry.path(), folder).generic_string()] = bytes;
    }
    return files;
}

std::string Differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
{
    std::string differences;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            differences += (b.count(name) ? "changed " : "only before ") + name + "\n";
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            differences += "only after " + name + "\n";
    return differences;
}

}  // namespace arttest
