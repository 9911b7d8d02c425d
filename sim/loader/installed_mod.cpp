// What the loader reads of an installed mod besides its module: the
// manifest, and the texture folders of the archives the module registers.
#include "sim/loader/loader.h"

#include "desktop/narrow_path.h"
#include "sim/host/host_map.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace sim {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Lines without their CR LF or LF ends.
std::vector<std::string> Lines(const std::filesystem::path& file, bool& readable)
{
    // Binary, so both platforms see the same bytes and the CR is cut by hand below. readable tells
    // a file that cannot be opened from an empty one, since both give no lines.
    std::ifstream in(file, std::ios::binary);
    readable = static_cast<bool>(in);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A folder entry by name in any letter case, as Windows finds it.
std::filesystem::path Find(const std::filesystem::path& folder, const std::string& name)
{
    // With the error code, a missing folder or an empty path gives no entries instead of a throw,
    // and the result is an empty path. BringInTextures relies on this when it nests two lookups.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (Lower(desktop::NarrowName(entry.path().filename())) == Lower(name))
            return entry.path();
    return {};
}

}  // namespace

bool ReadManifest(const std::filesystem::path& file, std::map<std::string, std::string>& keys, std::string& error)
{
    bool readable = false;
    const std::vector<std::string> lines = Lines(file, readable);
    if (!readable) {
        error = "cannot read " + file.string();
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t equals = lines[i].find('=');
        // The first bad line ends the reading, blank lines included; keys from the lines before it
        // stay in the map.
        if (equals == std::string::npos || equals == 0) {
            error = file.string() + ":" + std::to_string(i + 1) + ": not a Key=Value line";
            return false;
        }
        // Split at the first equals sign: "A=b=c" gives A the value "b=c", "A=" gives an empty
        // value, and a repeated key keeps the last one.
        keys[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
    }
    return true;
}

void Loader::BringInTextures(const std::string& archive, const void* textureList)
{
    const std::filesystem::path folder = Find(Find(modFolder, "textures"), archive);
    bool readable = false;
    const std::vector<std::string> lines = folder.empty() ? std::vector<std::string>{}
                                                           : Lines(folder / "index.txt", readable);
    if (!readable) {
        textureProblems.push_back(archive + ": no textures/" + archive + "/index.txt");
        return;
    }
    const auto* list = static_cast<const TextureListView*>(textureList);
    auto* entries = const_cast<TextureNameView*>(list->textures);
    for (const std::string& line : lines) {
        const size_t comma = line.find(',');
        const std::string file = comma == std::string::npos ? "" : line.substr(comma + 1);
        // "5,Ring.PNG" gives the stem "ring". A line without a comma, or with a file name of four
        // characters or fewer, gives an empty stem, which the test below turns away before it cuts
        // out the last four characters.
        const std::string stem = file.size() > 4 ? Lower(file.substr(0, file.size() - 4)) : "";
        const std::filesystem::path found = Find(folder, file);
        if (comma == 0 || stem.empty() || Lower(file.substr(file.size() - 4)) != ".png" || found.empty()) {
            textureProblems.push_back(archive + ": index line \"" + line + "\" names no PNG file in the folder");
            continue;
        }
        textures.push_back({archive, static_cast<uint32_t>(std::strtoul(line.substr(0, comma).c_str(), nullptr, 10)), desktop::NarrowName(found)});
        // No early exit: every list entry whose name matches the stem, in any letter case, gets
        // this texture.
        for (uint32_t i = 0; i < list->count; ++i)
            if (entries[i].name && Lower(entries[i].name) == stem)
                entries[i].texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&textures.back()));
    }
}

}  // namespace sim
