/*
 * Keeps the comments above TextureCount and FrameIncrement in step with the values in an edited
 * settings text. RefreshPackageComments reads both values back from the text and replaces the line
 * right above each key, but only if PackageWords knows it as the package's own wording, so a
 * modder's comment stays. CountWords and IncrementWords write the sentences that the patterns in
 * PackageWords must match: change one side without the other and the comments written are no
 * longer recognised at the next edit.
 */
#include "art/sprite_comments.h"

#include "base/files/read.h"
#include "ini/ini_line.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace art {
namespace {

// Shared by CountWords and the pattern for it, so that this part cannot drift apart.
constexpr const char* CountComment = "; number of textures, which is the number of animation frames";

bool IsRing(const base::ArchiveInfo& archive)
{
    // The ring is whichever archive stands first in Archives(), so the order of that list matters
    // here.
    return archive.name == base::Archives().front().name;
}

std::string Seconds(int hostFrames)
{
    char text[32];
    // Reckons 60 host frames to a second: 32 gives 0.533, written as "0.5".
    std::snprintf(text, sizeof text, "%.1f", hostFrames / 60.0);
    return text;
}

std::string CountWords(const base::ArchiveInfo& archive, int frames, bool ownArt)
{
    return std::string(CountComment) + " (the mod's art has " + std::to_string(frames) +
           (ownArt && IsRing(archive) ? ": half a turn" : "") + ")";
}

std::string IncrementWords(const base::ArchiveInfo& archive, int frames, int increment, bool ownArt)
{
    const int hostFrames = frames * increment;
    // Other archives are timed in calls of their effect, and have one wording whether or not the
    // art is the mod's own.
    if (!IsRing(archive))
        return "; calls of the effect per animation frame (" + std::to_string(increment) +
               ": the effect plays for " + std::to_string(hostFrames) + " calls, " + Seconds(hostFrames) + " s)";
    const std::string turn = ownArt ? "half a turn" : "the " + std::to_string(frames) + " frames";
    // 16 frames at increment 2 make 32 host frames: "half a second" for the mod's own art, "0.5
    // seconds" for other art.
    const std::string time = ownArt && hostFrames == 32 ? "half a second" : Seconds(hostFrames) + " seconds";
    return "; host frames per animation frame (" + std::to_string(increment) + ": " + turn + " in " +
           std::to_string(hostFrames) + " host frames, about " + time + ")";
}

// Whether `line` reads as `pattern`, in which "#" stands for a whole number
// and "~" for one with a decimal ("1.2").
bool Reads(const std::string& line, const std::string& pattern)
{
    // Moves `at` past a run of digits and tells whether there was at least one. It takes the whole
    // run, so a pattern must not have a digit right after "#" or "~".
    const auto digits = [&](std::size_t& at) {
        const std::size_t start = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            ++at;
        return at > start;
    };
    std::size_t at = 0;
    for (const char want : pattern) {
        if (want == '#' || want == '~') {
            // For "~" the text "1.2" is taken as digits, a point, then digits again; "1" and "1."
            // both fail.
            if (!digits(at) || (want == '~' && (at >= line.size() || line[at++] != '.' || !digits(at))))
                return false;
        } else if (at >= line.size() || line[at++] != want) {
            return false;
        }
    }
    // Anything left over makes it a different line, so a comment the modder added words to is
    // kept.
    return at == line.size();
}

// The package's words, with any numbers.
bool PackageWords(const std::string& line, const std::string& key, const base::ArchiveInfo& archive)
{
    // Left open, because the patterns below close it in two ways.
    const std::string count = std::string(CountComment) + " (the mod's art has #";
    const std::string ring = "; host frames per animation frame (#: ";
    // The ring's list pairs both wordings of the turn with both of the time, which is wider than
    // what IncrementWords writes.
    const std::vector<std::string> patterns =
        key == "TextureCount" ? std::vector<std::string>{count + ")", count + ": half a turn)"}
        : IsRing(archive)
            ? std::vector<std::string>{ring + "half a turn in # host frames, about half a second)",
                                       ring + "half a turn in # host frames, about ~ seconds)",
                                       ring + "the # frames in # host frames, about half a second)",
                                       ring + "the # frames in # host frames, about ~ seconds)"}
            : std::vector<std::string>{"; calls of the effect per animation frame (#: the effect plays for # calls, ~ s)"};
    for (const std::string& pattern : patterns)
        if (Reads(line, pattern))
            return true;
    return false;
}

// The whole number a setting's line gives, or 0.
int ValueOf(const std::string& line)
{
    const IniLine scanned = ScanIniLine(line.c_str(), line.size());
    // atoi gives 0 for text that is no number, so the caller treats such a value like a missing
    // one.
    return scanned.kind == IniLineKind::Entry ? std::atoi(scanned.value.c_str()) : 0;
}

}  // namespace

void RefreshPackageComments(base::SettingsEdit& edit, const base::ArchiveInfo& archive, bool ownArt)
{
    // An edit that changes no setting leaves its comments alone too.
    if (edit.changes.empty())
        return;
    std::vector<base::EndedLine> lines = base::SplitEndedLines(edit.edited);
    // The index counts lines as SplitEndedLines does, and is negative when the key is not there.
    const int countLine = base::KeyLine(edit.edited, archive.section, "TextureCount");
    const int incrementLine = base::KeyLine(edit.edited, archive.section, "FrameIncrement");
    const int frames = countLine >= 0 ? ValueOf(lines[static_cast<std::size_t>(countLine)].content) : 0;
    const int increment = incrementLine >= 0 ? ValueOf(lines[static_cast<std::size_t>(incrementLine)].content) : 0;
    // Both sentences need the number of frames, so without it neither is touched.
    if (frames <= 0)
        return;
    const auto refresh = [&](int line, const std::string& key, const std::string& words) {
        if (line < 1)
            return;
        std::string& comment = lines[static_cast<std::size_t>(line - 1)].content;
        if (PackageWords(comment, key, archive))
            comment = words;
    };
    refresh(countLine, "TextureCount", CountWords(archive, frames, ownArt));
    if (increment > 0)
        refresh(incrementLine, "FrameIncrement", IncrementWords(archive, frames, increment, ownArt));
    // Each line gets its own ending back, so mixed line ends and a last line without one survive.
    edit.edited.clear();
    for (const base::EndedLine& line : lines)
        edit.edited += line.content + line.end;
}

}  // namespace art
