// The two texture archives, laid out as the loader's texture packs:
// textures/NAME/ with the images and an index.txt of ID,FILE lines in frame
// order.
#include "check/folder_checks.h"

#include "check/paths.h"
#include "check/png_probe.h"
#include "check/settings_schema.h"
#include "check/text.h"

#include <cstdint>
#include <map>

namespace check {
namespace {

bool PowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

bool ParseId(const std::string& text, uint32_t& id)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX)
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

struct ArchiveCheck {
    const std::string& folder;
    const KnownSection& section;
    std::vector<Diagnostic>& diagnostics;
    std::map<uint32_t, std::string>& ids;  // id: where it was first listed

    std::string Relative(const std::string& name) const
    {
        return std::string("textures/") + section.archive + (name.empty() ? "" : "/" + name);
    }
    void Add(const std::string& relative, int line, Severity severity, std::string message) const
    {
        diagnostics.push_back({NativePath(relative), line, severity, std::move(message)});
    }
    std::string Frame(int frame) const
    {
        return "frame " + std::to_string(frame) + " of the " + section.sprite + " sprite has no texture";
    }

    void Texture(const std::string& directory, const std::string& index, int line, int frame,
                 const std::string& file) const
    {
        const std::optional<std::string> name = FindIgnoringCase(directory, file);
        std::string bytes;
        if (!name || !IsFile(JoinShown(directory, *name)) || !ReadBytes(JoinShown(directory, *name), bytes)) {
            Add(index, line, Severity::Error,
                "\"" + ShowShort(file) + "\": no such file in " + NativePath(Relative("")) + ", so " + Frame(frame));
            return;
        }
        int width = 0;
        int height = 0;
        bool alpha = false;
        std::string error;
        const std::string relative = Relative(*name);
        if (!ProbePng(bytes, width, height, alpha, error)) {
            Add(relative, 0, Severity::Error, "does not decode as PNG (" + error + "), so " + Frame(frame));
            return;
        }
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        if (!PowerOfTwo(width) || !PowerOfTwo(height))
            Add(relative, 0, Severity::Warning,
                size + ": a side that is not a power of two (16, 32, 64, 128, 256...), which older graphics cards "
                       "draw badly");
        // Every frame the mod draws is square (Size by Size).
        if (width != height)
            Add(relative, 0, Severity::Warning, size + ": not square, so the picture is drawn squeezed into the "
                                                       "square frame of the sprite");
        if (!alpha)
            Add(relative, 0, Severity::Warning,
                "no alpha channel (transparency), so the whole square is drawn solid, background and all: save it "
                "as RGBA");
    }

    // The number of ID,FILE lines listed, or nothing without an index.
    std::optional<ArtSummary::Archive> Run() const
    {
        const std::optional<std::string> directory = FindBelow(folder, Relative(""));
        if (!directory || !IsDirectory(*directory)) {
            Add(Relative(""), 0, Severity::Error,
                std::string("not found, so the ") + section.sprite + " sprite has no textures: the folder holds its PNG "
                "files and an index.txt that lists them");
            return std::nullopt;
        }
        const std::optional<std::string> indexName = FindIgnoringCase(*directory, "index.txt");
        std::string bytes;
        if (!indexName || !ReadBytes(JoinShown(*directory, *indexName), bytes)) {
            Add(Relative("index.txt"), 0, Severity::Error,
                std::string("not found, so the loader brings in no ") + section.sprite +
                    " texture: list one ID,FILE line per texture, in frame order");
            return std::nullopt;
        }
        const std::string index = Relative(*indexName);
        ArtSummary::Archive archive{NativePath(index), 0, {}};
        const DetectedEncoding encoding = DetectEncoding(bytes);
        const bool utf16 = encoding.encoding == Encoding::Utf16Le || encoding.encoding == Encoding::Utf16Be;
        ReportEncoding(encoding, NativePath(index),
                       utf16 ? "the loader reads no texture from it" : "the loader may misread its first line",
                       "save it as ANSI or UTF-8 without BOM", diagnostics);
        if (utf16)
            return archive;
        if (encoding.encoding == Encoding::Utf8Bom)
            bytes.erase(0, 3);

        int number = 0;
        for (std::size_t begin = 0; begin < bytes.size();) {
            std::size_t end = bytes.find('\n', begin);
            if (end == std::string::npos)
                end = bytes.size();
            std::string line = bytes.substr(begin, end - begin);
            begin = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            const int frame = archive.textures++;
            const std::size_t comma = line.find(',');
            uint32_t id = 0;
            if (comma == std::string::npos || !ParseId(line.substr(0, comma), id) || comma + 1 == line.size()) {
                Add(index, number, Severity::Error,
                    "\"" + ShowShort(line) + "\" is not ID,FILE (a decimal texture id, a comma, the PNG's file "
                    "name), so " + Frame(frame));
                continue;
            }
            const std::string where = NativePath(index) + ":" + std::to_string(number);
            if (const auto [first, added] = ids.emplace(id, where); !added)
                Add(index, number, Severity::Error,
                    "id " + std::to_string(id) + " is listed before, on " + first->second +
                        ": two textures under one id, so one of them is lost");
            Texture(*directory, index, number, frame, line.substr(comma + 1));
        }
        return archive;
    }
};

}  // namespace

ArtSummary CheckArt(const std::string& folder, std::vector<Diagnostic>& diagnostics)
{
    ArtSummary summary;
    std::map<uint32_t, std::string> ids;  // unique across both archives
    for (const KnownSection& section : KnownSections()) {
        if (!section.archive)
            continue;
        if (const auto archive = ArchiveCheck{folder, section, diagnostics, ids}.Run())
            summary.archives[section.archive] = *archive;
    }
    return summary;
}

}  // namespace check
