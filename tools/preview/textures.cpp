/*
 * Supplies the picture for a texture list, name and number, from the mod folder or else as a drawn
 * placeholder. Texture turns the list into an archive name, FileFor picks the file through the
 * archive's remembered Source, and the result, placeholder or not, goes into a cache. Each lookup
 * is done once per key, so later changes on disk are not seen by the same bank. The art problems
 * are gathered separately, on first request.
 */
#include "preview/textures.h"

#include "base/files/find.h"
#include "base/files/read.h"
#include "base/image/png.h"
#include "base/mod/art_problems.h"
#include "base/mod/mod_folder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace preview {

namespace {

namespace fs = std::filesystem;

// Digits three pixels wide and five tall, rows top to bottom, the high bit
// of three on the left.
constexpr uint8_t Digits[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0},  // the last: '-'
};

// Drops pixels outside the picture, so outlines and long numbers may run over the edge.
void Put(base::Image& image, int x, int y, base::Rgba colour)
{
    if (image.Contains(x, y))
        image.At(x, y) = colour;
}

// The number centred in the picture, with a one-pixel outline so it reads on
// any background.
void DrawNumber(base::Image& image, int number, base::Rgba ink, base::Rgba outline)
{
    std::string text = std::to_string(number);
    // Each character takes three columns and a gap, less the last gap: "12" is 7 wide and starts
    // at (16 - 7) / 2 = 4.
    const int width = static_cast<int>(text.size()) * 4 - 1;
    const int left = (image.width - width) / 2;
    const int top = (image.height - 5) / 2;
    // All outlines go down before any ink. Characters are one column apart, so in a single pass
    // the next one's outline would cover the ink of the one before.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* rows = Digits[text[i] == '-' ? 10 : text[i] - '0'];
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column) {
                    if (!(rows[row] & (4 >> column)))
                        continue;
                    const int x = left + static_cast<int>(i) * 4 + column, y = top + row;
                    if (pass == 1) {
                        Put(image, x, y, ink);
                        continue;
                    }
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            Put(image, x + dx, y + dy, outline);
                }
        }
}

constexpr float Pi = 3.14159265f;

float AngleDistance(float a, float b)
{
    float d = std::fabs(a - b);
    d = std::fmod(d, 2 * Pi);
    return std::min(d, 2 * Pi - d);
}

base::Image RingPlaceholder(int number)
{
    base::Image image(16, 16);
    // The second modulo keeps negative numbers in 0..7: -1 becomes 7, a notch at 315 degrees.
    // Numbers eight apart share a notch and differ only in the digits.
    const float notch = static_cast<float>(((number % 8) + 8) % 8) * (Pi / 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 7.6f || d < 4.4f)
                continue;
            base::Rgba colour{250, 196, 36, 255};
            if (d > 6.7f || d < 5.2f)
                colour = {196, 120, 16, 255};
            // Screen y runs down; the notch turns counter-clockwise.
            if (AngleDistance(std::atan2(-dy, dx), notch) < 0.42f)
                colour = {255, 252, 220, 255};
            image.At(x, y) = colour;
        }
    DrawNumber(image, number, {255, 255, 255, 255}, {70, 40, 0, 255});
    return image;
}

base::Image EffectPlaceholder(int number)
{
    base::Image image(16, 16);
    // Four sizes, 4.5 to 7.5 pixels, repeating: number 5 gives 5.5.
    const float reach = 4.5f + static_cast<float>(((number % 4) + 4) % 4) * 1.0f;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = std::fabs(x + 0.5f - 8), dy = std::fabs(y + 0.5f - 8);
            const float r = std::sqrt(dx * dx + dy * dy);
            // The first test makes the upright cross, the second the diagonals, which stop at 0.8
            // of the reach. Using absolute distances covers all four quadrants at once.
            const bool arm = (std::min(dx, dy) < 1.1f && std::max(dx, dy) < reach) ||
                             (std::fabs(dx - dy) < 0.9f && r < reach * 0.8f);
            if (r < 3.2f)
                image.At(x, y) = {255, 255, 255, 255};
            else if (arm)
                image.At(x, y) = {150, 230, 255, 255};
        }
    DrawNumber(image, number, {10, 40, 120, 255}, {200, 245, 255, 255});
    return image;
}

base::Image OtherPlaceholder(int number)
{
    base::Image image(16, 16, {150, 150, 150, 255});
    for (int i = 0; i < 16; ++i) {
        image.At(i, 0) = image.At(i, 15) = image.At(0, i) = image.At(15, i) = {90, 90, 90, 255};
    }
    DrawNumber(image, number, {255, 255, 255, 255}, {40, 40, 40, 255});
    return image;
}

}  // namespace

PlaceholderKind PlaceholderFor(const std::string& archive)
{
    if (archive == "OBJ_RING")
        return PlaceholderKind::Ring;
    if (archive == "EFF_RING")
        return PlaceholderKind::Effect;
    return PlaceholderKind::Other;
}

base::Image Placeholder(PlaceholderKind kind, int number)
{
    switch (kind) {
    case PlaceholderKind::Ring: return RingPlaceholder(number);
    case PlaceholderKind::Effect: return EffectPlaceholder(number);
    case PlaceholderKind::Other: break;
    }
    return OtherPlaceholder(number);
}

TextureBank::TextureBank(base::ShownPath modFolder, std::vector<Archive> registered)
    : folder(std::move(modFolder)), archives(std::move(registered))
{
}

// What is wrong with the art, as the checker says it: the preview reads the
// same files by the same rule, so a texture it cannot use is one the checker
// names, in the same words (the mod-folder model's art problems, which the
// checker reports among its own).
void TextureBank::LookAtArt() const
{
    // Reads the art once and keeps the result in mutable fields, so the const getters can share
    // it.
    if (artLookedAt)
        return;
    artLookedAt = true;
    // The current folder as the checker names it: its files alone.
    const std::string shown = folder.shown == "." ? "" : folder.shown;
    for (const base::Problem& problem : base::ArtProblems(folder)) {
        problems.push_back(base::FormatProblem(shown, problem));
        // Stays set once any problem is an error; lesser ones are only listed.
        unusable = unusable || problem.severity == base::Severity::Error;
    }
}

const std::vector<std::string>& TextureBank::Problems() const
{
    LookAtArt();
    return problems;
}

bool TextureBank::Unusable() const
{
    LookAtArt();
    return unusable;
}

std::string TextureBank::ArchiveOf(uint32_t textureList) const
{
    // List 0 means no list, even if an archive is registered with it. When several share a list,
    // the first registered wins.
    for (const Archive& archive : archives)
        if (archive.textureList == textureList && textureList != 0)
            return archive.name;
    return "";
}

// Finds an archive's folder and index once and remembers them, a missing folder included. The
// reference stays good as more archives are added, since std::map does not move its elements.
const TextureBank::Source& TextureBank::SourceOf(const std::string& archive)
{
    if (auto found = sources.find(archive); found != sources.end())
        return found->second;
    Source source;
    const fs::path directory = base::FindBelow(folder.path, base::ArchiveFolder(archive), base::EntryKind::Folder);
    source.directory = directory;
    if (!directory.empty()) {
        const fs::path index = base::FindEntry(directory, base::TextureIndexFile, base::EntryKind::File);
        std::string text;
        // A missing index is given the fault CannotRead, so `indexed` stays false and FileFor
        // looks for NAME.png instead.
        const base::FileRead read = index.empty() ? base::FileRead{base::ReadFault::CannotRead}
                                                  : base::ReadBytes(index, base::FileKind::Text, text);
        // One too large to read lists nothing: placeholders, as the checker
        // says why.
        if (read || read.fault == base::ReadFault::TooLarge) {
            source.indexed = true;
            source.index = base::ParseTexturePack(text);
            source.files = base::BindTexturePack(directory, source.index);
        }
    }
    return sources.emplace(archive, std::move(source)).first->second;
}

// The file that holds texture `number` called `name`; empty for none.
fs::path TextureBank::FileFor(const std::string& archive, const std::string& name, int number)
{
    if (archive.empty())
        return {};
    const Source& source = SourceOf(archive);
    if (source.directory.empty())
        return {};
    // Without an index the name alone picks the file, so every number under one name gets the same
    // picture. With one, the name is ignored and the number picks the frame.
    if (!source.indexed)
        return name.empty() ? fs::path() : base::FindEntry(source.directory, name + ".png", base::EntryKind::File);
    // With five frames, numbers 0 to 4 pass; others get a placeholder.
    if (number < 0 || static_cast<size_t>(number) >= source.index.frames.size())
        return {};
    const base::PackLine& line = source.index.frames[static_cast<size_t>(number)];
    if (!line.Listed())
        return {};  // already reported
    return source.files[static_cast<size_t>(number)];
}

// The reference stays valid while the bank lives, as nothing is removed from the cache.
const base::Image& TextureBank::Texture(uint32_t textureList, const std::string& name, int number)
{
    const std::string archive = ArchiveOf(textureList);
    // Name and number are both in the key because either may decide the file, and the number is
    // drawn on placeholders.
    const std::string key = archive + "/" + name + "/" + std::to_string(number);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;

    // Reached only on a cache miss, so the counts are of distinct textures, not of calls.
    Use& use = uses[archive.empty() ? "(no archive)" : archive];
    const fs::path file = FileFor(archive, name, number);
    base::Image image;
    std::string error;
    if (!file.empty()) {
        // A file that fails to load or has no pixels falls through to the placeholder and is
        // counted as one.
        if (base::LoadPng(file, image, error) && image.width > 0 && image.height > 0) {
            ++use.fromFolder;
            return cache.emplace(key, std::move(image)).first->second;
        }
    }
    ++use.placeholders;
    return cache.emplace(key, Placeholder(PlaceholderFor(archive), number)).first->second;
}

}  // namespace preview
