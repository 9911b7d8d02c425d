// The two texture archives, laid out as the loader's texture packs:
// textures/NAME/ with the images and an index.txt of ID,FILE lines in frame
// order.
#include "check/folder_checks.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/image/png.h"
#include "base/mod/texture_pack.h"
#include "check/paths.h"
#include "check/settings_schema.h"
#include "check/text.h"

#include <cstdint>
#include <filesystem>
#include <map>

namespace check {
namespace {

// A power of two has a single bit set, and side & (side - 1) clears the lowest one: 64 & 63 is 0,
// but 48 & 47 leaves 32. Zero would pass that test too, so it is ruled out first.
bool PowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// One section's archive under check. It holds references only, so whatever it is built from must
// outlive it. The ids map is shared by the runs for the different archives, which is how an id
// used in both is found.
struct ArchiveCheck {
    const std::string& folder;
    const KnownSection& section;
    std::vector<Diagnostic>& diagnostics;
    std::map<uint32_t, std::string>& ids;  // id: where it was first listed

    // An empty name gives the archive's own folder, without a trailing slash. section.archive must
    // not be null here; CheckArt skips the sections that have none.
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

    // Checks one listed picture. A file that is missing or does not decode ends the check, since
    // there is nothing to measure. The warnings after that are independent: a 48 x 32 picture
    // without alpha gets all three.
    void Texture(const std::string& index, int line, int frame, const std::string& file,
                 const std::filesystem::path& found) const
    {
        std::string bytes;
        if (found.empty() || !base::ReadBytes(found, bytes)) {
            // Reported against the index line, as there is no picture file to point at; the later
            // messages name the picture itself.
            Add(index, line, Severity::Error,
                "\"" + ShowShort(file) + "\": no such file in " + NativePath(Relative("")) + ", so " + Frame(frame));
            return;
        }
        const std::string name = base::NarrowName(found.filename());
        base::Image image;
        int channels = 0;
        std::string error;
        const std::string relative = Relative(name);
        if (!base::DecodePng(bytes, image, error, &channels)) {
            Add(relative, 0, Severity::Error, "does not decode as PNG (" + error + "), so " + Frame(frame));
            return;
        }
        const int width = image.width, height = image.height;
        // Grey with alpha (2) or RGBA (4); a palette with transparency is read as 4.
        const bool alpha = channels == 2 || channels == 4;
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
            // No value, rather than a count of 0, so CheckArt leaves the archive out of the
            // summary.
            return std::nullopt;
        }
        // The name is matched in any case, and later messages show it as it was found.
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
        // The index exists but yields nothing, so its count stays 0, and its lines are not parsed:
        // each would only repeat the encoding problem.
        if (utf16)
            return archive;
        // The mark is three bytes long. Left in place it would stand before the first line's id,
        // and that line would be reported as malformed on top of the encoding message.
        if (encoding.encoding == Encoding::Utf8Bom)
            bytes.erase(0, 3);

        const base::TexturePack pack = base::ParseTexturePack(bytes);
        // Runs parallel to pack.frames: files[frame] belongs to pack.frames[frame].
        const std::vector<std::filesystem::path> files = base::BindTexturePack(base::PathFromNarrow(*directory), pack);
        for (std::size_t frame = 0; frame < pack.frames.size(); ++frame) {
            const base::PackLine& line = pack.frames[frame];
            // Counted before the line is judged, so a malformed line still takes up a frame. With
            // the second of five entries malformed, the count is 5 and the third entry is still
            // frame 2.
            archive.textures++;
            const int number = line.line;
            const int shownFrame = static_cast<int>(frame);
            // A path in place of a name is sought as a name, and is not there.
            if (!line.Listed() && line.fault != base::PackLineFault::NotPlainName) {
                Add(index, number, Severity::Error,
                    "\"" + ShowShort(line.text) + "\" is not ID,FILE (a decimal texture id, a comma, the PNG's file "
                    "name), so " + Frame(shownFrame));
                continue;
            }
            const std::string where = NativePath(index) + ":" + std::to_string(number);
            if (const auto [first, added] = ids.emplace(line.id, where); !added)
                Add(index, number, Severity::Error,
                    "id " + std::to_string(line.id) + " is listed before, on " + first->second +
                        ": two textures under one id, so one of them is lost");
            // A negative result means there is no number to compare. Frames count from 0, so a
            // name numbered 3 fits only the fourth entry.
            if (const long long named = base::NumberInName(line.file); named >= 0 && named != shownFrame)
                Add(index, number, Severity::Warning,
                    "\"" + ShowShort(line.file) + "\" carries the number " + std::to_string(named) +
                        " but is listed as frame " + std::to_string(shownFrame) + " of the " + section.sprite +
                        " sprite: the loader takes the frames in the order of the lines, whatever the names say");
            Texture(index, number, shownFrame, line.file, files[frame]);
        }
        return archive;
    }
};

}  // namespace

// Runs the check for each section that has an archive, with one id map for all of them. An archive
// without a readable index adds its problems but no summary entry.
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
