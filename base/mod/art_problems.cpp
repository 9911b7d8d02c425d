#include "base/mod/art_problems.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/windows_names.h"
#include "base/image/png.h"
#include "base/image/sniff.h"
#include "base/mod/art_rules.h"
#include "base/mod/cut_short.h"
#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"
#include "base/mod/texture_pack.h"
#include "base/text/show.h"
#include "base/text/trim.h"
#include "entry/options.h"
#include "ini/ini_file.h"
#include "sprites/sprite_set.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

namespace base {
namespace {

// Where a modder's numbered names start, as most of them say: names
// counted from 1 (coin_01.png on the first line, coin_02.png on the
// second...) mean the frames in the order listed, just as names counted
// from 0 do, so neither draws a word. A name carrying 0 counts from 0, and
// so do names that agree on neither.
long long NumbersCountFrom(const TexturePack& pack)
{
    int fromZero = 0, fromOne = 0;
    for (std::size_t frame = 0; frame < pack.frames.size(); ++frame) {
        const long long named = NumberInName(pack.frames[frame].file);
        if (named == 0)
            return 0;
        fromZero += named == static_cast<long long>(frame);
        fromOne += named == static_cast<long long>(frame) + 1;
    }
    return fromOne > fromZero ? 1 : 0;
}

struct ArchiveCheck {
    const std::filesystem::path& folder;
    const ArchiveInfo& info;
    std::vector<Problem>& diagnostics;
    std::map<uint32_t, std::string>& ids;  // id: where it was first listed
    bool linear;                           // config.ini turns linear filtering on

    // An empty name gives the folder itself with no slash at its end, as in textures/OBJ_RING. The
    // result keeps "/" separators, and whoever shows it passes it through NativePath.
    std::string Relative(const std::string& name) const
    {
        return std::string("textures/") + info.name + (name.empty() ? "" : "/" + name);
    }
    void Add(const std::string& relative, int line, Severity severity, std::string message) const
    {
        diagnostics.push_back({NativePath(relative), line, severity, std::move(message)});
    }
    // A clause without a capital or full stop, since callers put it after "so" in a longer
    // sentence. Frames are counted from 0, as in the index order.
    std::string Frame(int frame) const
    {
        return "frame " + std::to_string(frame) + " of the " + info.sprite + " sprite has no texture";
    }

    // What the pictures are like, for what the archive as a whole is.
    struct Seen {
        // The key's order is width first, then height, and Sizes relies on it to pick the two ends
        // it names.
        std::map<std::pair<int, int>, std::string> sizes;  // width and height: the first file of that size
        bool wantsImport = false;
        std::string importSource;  // the first picture that wants importing
    };

    void Texture(const std::string& index, int line, int frame, const PackLine& listed,
                 const std::filesystem::path& found, Seen& seen) const
    {
        const std::string& file = listed.file;
        std::string bytes;
        if (listed.fault == PackLineFault::NotPlainName) {
            Add(index, line, Severity::Error,
                "\"" + ShowShort(file) + "\" is a path, and the loader takes only the name of a file in " +
                    NativePath(Relative("")) + ", so " + Frame(frame) + "; put the file into " +
                    NativePath(Relative("")) + " and write its name alone");
            return;
        }
        if (listed.fault == PackLineFault::WindowsName) {
            Add(index, line, Severity::Error,
                "\"" + ShowShort(file) + "\" " + WindowsNameFault(file) + ", so the loader cannot open it and " +
                    Frame(frame) +
                    "; rename the file and this line");
            return;
        }
        const FileRead read =
            found.empty() ? FileRead{ReadFault::CannotRead} : ReadBytes(found, FileKind::Picture, bytes);
        if (const std::string size = SizeWords(read, FileKind::Picture); !size.empty()) {
            Add(Relative(NarrowName(found.filename())), 0, Severity::Error, size + ", so " + Frame(frame));
            return;
        }
        if (!read && !found.empty()) {
            Add(Relative(NarrowName(found.filename())), 0, Severity::Error,
                "could not be read (" + read.reason + "), so " + Frame(frame));
            return;
        }
        if (!read) {
            const std::string cause = NameCause(file);
            Add(index, line, Severity::Error,
                "\"" + ShowShort(file) + "\": no such file in " + NativePath(Relative("")) + ", so " + Frame(frame) +
                    (cause.empty() ? "" : "; " + cause));
            return;
        }
        const std::string name = NarrowName(found.filename());
        const std::string relative = Relative(name);
        const std::string import = ImportCommand(relative, info.name);
        const auto wants = [&] {
            if (!seen.wantsImport)
                seen.importSource = relative;
            seen.wantsImport = true;
        };
        if (bytes.empty()) {
            Add(relative, 0, Severity::Error,
                "is an empty file (0 bytes), so " + Frame(frame) +
                    "; save the picture again as PNG with transparency (RGBA)");
            return;
        }
        const FileFormat format = SniffFormat(bytes);
        if (format != FileFormat::Png) {
            const ArtFinding finding = NotPng(format, Frame(frame), import);
            if (finding.wantsImport)
                wants();
            Add(relative, 0, finding.severity, finding.message);
            return;
        }
        Image image;
        int channels = 0;
        std::string error;
        if (!DecodePng(bytes, image, error, &channels)) {
            Add(relative, 0, Severity::Error, "does not decode as PNG (" + error + "), so " + Frame(frame));
            return;
        }
        seen.sizes.emplace(std::pair{image.width, image.height}, name);
        for (const ArtFinding& finding : PictureFindings(image, channels, linear, info.sprite, frame, import)) {
            if (finding.wantsImport)
                wants();
            Add(relative, 0, finding.severity, finding.message);
        }
    }

    // One warning for the archive's frames being of several sizes: pieces
    // of an animation cut apart without composing them, most likely.
    void Sizes(const std::string& index, const Seen& seen) const
    {
        // No decoded picture, or all of one size, leaves nothing to compare.
        if (seen.sizes.size() < 2)
            return;
        // The ends of the map are the narrowest and the widest picture, with height only breaking
        // ties: 32 x 128 comes before 64 x 16, although it has more pixels.
        const auto& [small, smallName] = *seen.sizes.begin();
        const auto& [large, largeName] = *seen.sizes.rbegin();
        Add(index, 0, Severity::Warning,
            "its textures come in " + std::to_string(seen.sizes.size()) + " sizes, " + smallName + " " +
                std::to_string(small.first) + " x " + std::to_string(small.second) + " to " + largeName + " " +
                std::to_string(large.first) + " x " + std::to_string(large.second) +
                ", and the " + info.sprite + " draws each at one size, so they jump about: frames of an "
                "animation cut apart without composing them (a GIF's frames hold only what changed); bring the "
                "animation in whole with fliprings-art import");
    }

    // One warning for the ids that lie outside this mod's block.
    void Ids(const std::string& index, const std::vector<std::pair<int, uint32_t>>& outside) const
    {
        if (outside.empty())
            return;
        // The last id that still belongs to the mod, counting both archives' blocks. With a first
        // id of 100 and 10 per archive, for instance, it would be 119. Run tests against the value
        // one above it with >=, so the two must change together.
        const uint32_t last = FirstTextureId + 2 * IdsPerArchive - 1;
        // The warning sits on the first offending line and only counts the others: three ids
        // outside give "(and 2 more in this file)".
        Add(index, outside.front().first, Severity::Warning,
            "id " + std::to_string(outside.front().second) + (outside.size() > 1 ? " (and " +
                std::to_string(outside.size() - 1) + " more in this file)" : "") +
                " is outside this mod's ids, " + std::to_string(FirstTextureId) + " to " +
                std::to_string(last) + ": the game or another mod may use it too, and then one texture is lost; "
                "number the " + info.sprite + "'s textures from " + std::to_string(info.firstId));
    }

    // The archive's index.txt, in `bytes`; false, said, when it is not
    // there or too large to read.
    bool ReadIndex(std::filesystem::path& indexFile, std::string& bytes) const
    {
        const std::filesystem::path directory = FindBelow(folder, Relative(""), EntryKind::Folder);
        if (directory.empty()) {
            Add(Relative(""), 0, Severity::Error,
                std::string("not found, so the ") + info.sprite + " sprite has no textures: the folder holds its PNG "
                "files and an index.txt that lists them");
            return false;
        }
        indexFile = FindEntry(directory, TextureIndexFile);
        const FileRead read =
            indexFile.empty() ? FileRead{ReadFault::CannotRead} : ReadBytes(indexFile, FileKind::Text, bytes);
        if (const std::string size = SizeWords(read, FileKind::Text); !size.empty()) {
            Add(Relative(NarrowName(indexFile.filename())), 0, Severity::Error,
                size + ", so it is not read: an index.txt lists one ID,FILE line per texture, in frame order");
            return false;
        }
        if (!read && !indexFile.empty()) {
            Add(Relative(NarrowName(indexFile.filename())), 0, Severity::Error,
                "could not be read (" + read.reason + "), so the loader brings in no " + info.sprite + " texture");
            return false;
        }
        if (!read) {
            Add(Relative("index.txt"), 0, Severity::Error,
                std::string("not found, so the loader brings in no ") + info.sprite +
                    " texture: list one ID,FILE line per texture, in frame order");
            return false;
        }
        return true;
    }

    // The number of ID,FILE lines listed, or nothing without an index.
    std::optional<ArtSummary::Archive> Run() const
    {
        std::filesystem::path indexFile;
        std::string bytes;
        if (!ReadIndex(indexFile, bytes))
            return std::nullopt;
        const std::filesystem::path directory = indexFile.parent_path();
        const std::string index = Relative(NarrowName(indexFile.filename()));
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

        const TexturePack pack = ParseTexturePack(bytes);
        Seen seen;
        std::vector<std::pair<int, uint32_t>> outside;  // line, id
        const std::vector<std::filesystem::path> files = BindTexturePack(directory, pack);
        const long long nameBase = NumbersCountFrom(pack);
        for (std::size_t frame = 0; frame < pack.frames.size(); ++frame) {
            const PackLine& line = pack.frames[frame];
            archive.textures++;
            const int number = line.line;
            const int shownFrame = static_cast<int>(frame);
            // A path in place of a name is sought as a name, and is not
            // there; a name Windows does not open is sought in vain.
            if (!line.Listed() && line.fault != PackLineFault::NotPlainName &&
                line.fault != PackLineFault::WindowsName) {
                // A blank beside the id is part of it to the loader.
                const std::size_t comma = line.text.find(',');
                const std::string id = comma == std::string::npos ? "" : line.text.substr(0, comma);
                const bool blank = line.fault == PackLineFault::BadId && !Trim(id).empty() && Trim(id) != id &&
                                   Trim(id).find_first_not_of("0123456789") == std::string::npos;
                Add(index, number, Severity::Error,
                    "\"" + ShowShort(line.text) + "\" is not ID,FILE (a decimal texture id, a comma, the PNG's file "
                    "name), so " + Frame(shownFrame) +
                        (blank ? "; the blank beside the id makes it no number to the loader: write the id and the "
                                 "name with no blanks around the comma (fliprings-check --fix does)"
                               : ""));
                continue;
            }
            if (line.fault == PackLineFault::None &&
                (line.id < FirstTextureId || line.id >= FirstTextureId + 2 * IdsPerArchive))
                outside.push_back({number, line.id});
            const std::string where = NativePath(index) + ":" + std::to_string(number);
            if (const auto [first, added] = ids.emplace(line.id, where); !added)
                Add(index, number, Severity::Error,
                    "id " + std::to_string(line.id) + " is listed before, on " + first->second +
                        ": two textures under one id, so one of them is lost");
            if (const long long named = NumberInName(line.file); named >= 0 && named != shownFrame + nameBase)
                Add(index, number, Severity::Warning,
                    "\"" + ShowShort(line.file) + "\" carries the number " + std::to_string(named) +
                        " but is listed as frame " + std::to_string(shownFrame + nameBase) + " of the " +
                        info.sprite + " sprite" + (nameBase ? ", counting from 1 as the names do" : "") +
                        ": the loader takes the frames in the order of the lines, whatever the names say");
            Texture(index, number, shownFrame, line, files[frame], seen);
        }
        Sizes(index, seen);
        Ids(index, outside);
        if (seen.wantsImport)
            archive.remedy = "bring the art in as frames with " + ImportCommand(seen.importSource, info.name);
        return archive;
    }
};

}  // namespace

ArtSummary CheckArt(const ShownPath& folder, std::vector<Problem>& problems)
{
    return CheckArt(folder, problems, ReadModSettings(folder.path).filter == FilterLinear);
}

ArtSummary CheckArt(const ShownPath& folder, std::vector<Problem>& problems, bool linear)
{
    ArtSummary summary;
    std::map<uint32_t, std::string> ids;  // unique across both archives
    // A change the art program did not finish comes first; the archive it
    // changes is the change's to put right, and is not judged half made.
    std::string unfinished;
    const std::vector<Problem> cutShort = CutShortProblems(folder, unfinished);
    problems.insert(problems.end(), cutShort.begin(), cutShort.end());
    for (const ArchiveInfo& archive : Archives()) {
        if (archive.name == unfinished)
            continue;
        if (const auto found = ArchiveCheck{folder.path, archive, problems, ids, linear}.Run())
            summary.archives[archive.name] = *found;
    }
    return summary;
}

std::string FramesWithoutTexture(int count, bool fromDefault, const ArtSummary::Archive& archive,
                                 const std::string& sprite)
{
    const int textures = archive.textures;
    // Frames count from 0, so the missing ones start at the number of textures: a count of 12
    // against 10 textures names frames 10 to 11, and 11 against 10 names frame 10 alone.
    if (count <= textures)
        return {};
    const std::string frames = count - textures == 1
                                   ? "frame " + std::to_string(textures)
                                   : "frames " + std::to_string(textures) + " to " + std::to_string(count - 1);
    // Art that is one picture of many frames, or not a PNG at all, wants
    // bringing in rather than a smaller count.
    const std::string remedy =
        archive.remedy.empty() ? "add textures or lower TextureCount to " + std::to_string(textures) : archive.remedy;
    return std::string(fromDefault ? "the default " : "") + std::to_string(count) + " is above the " +
           std::to_string(textures) + (textures == 1 ? " texture that " : " textures that ") + archive.index +
           " lists, so " + frames + " of the " + sprite + " animation" + (count - textures == 1 ? " has" : " have") +
           " no texture; " + remedy;
}

std::string FramesNeverShown(int count, const ArtSummary::Archive& archive, const std::string& sprite)
{
    const int textures = archive.textures;
    // The mirror of the test above, so at most one of the two functions has something to say. A
    // count of 8 against 12 textures leaves frames 8 to 11 unseen.
    if (count >= textures)
        return {};
    const std::string frames = textures - count == 1 ? "its frame " + std::to_string(count) + " is"
                                                     : "its frames " + std::to_string(count) + " to " +
                                                           std::to_string(textures - 1) + " are";
    return std::to_string(count) + " is below the " + std::to_string(textures) + " textures that " + archive.index +
           " lists, so " + frames + " never shown in the " + sprite + " animation; set TextureCount=" +
           std::to_string(textures) + " to show them all";
}

std::vector<Problem> ArtProblems(const ShownPath& folder)
{
    std::vector<Problem> art;
    const ArtSummary summary = CheckArt(folder, art);
    std::vector<Problem> problems;
    const ModSettings settings = ReadModSettings(folder.path);
    if (settings.stop.empty()) {
        // The lines as the module's own reader takes them, the last of a key
        // winning; those of the counts as the checker words them.
        const ShownPath spriteFile = Inside(folder, SpriteFile());
        const IniFile sprites = SizeOfFile(spriteFile.path, FileKind::Text) ? IniFile(spriteFile.narrow.c_str())
                                                                             : IniFile();
        for (const ArchiveInfo& archive : Archives()) {
            const auto found = summary.archives.find(archive.name);
            if (found == summary.archives.end())
                continue;
            const IniSection* section = sprites.GetSection(archive.section);
            const int line = section ? section->LineOf("TextureCount") : 0;
            const SpriteSettings& sprite = archive.name == Archives().front().name ? settings.ring : settings.effect;
            const int count = sprite.TextureCount;
            if (count < 1 || count > MostTextures)
                continue;
            if (std::string without = FramesWithoutTexture(count, !line, found->second, archive.sprite);
                !without.empty())
                problems.push_back({NativePath(SpriteFile()), line, Severity::Error, "TextureCount: " + without});
            else if (std::string unseen = FramesNeverShown(count, found->second, archive.sprite);
                     line && !unseen.empty())
                problems.push_back({NativePath(SpriteFile()), line, Severity::Warning, "TextureCount: " + unseen});
        }
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
    }
    problems.insert(problems.end(), art.begin(), art.end());
    return problems;
}

}  // namespace base
