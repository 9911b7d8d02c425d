// Values that the module takes as they stand but that mean something else
// than the user most likely meant: one row per rule, each with the effect a
// player sees.
#include "base/mod/art_problems.h"
#include "check/file_check.h"
#include "check/text.h"

#include <cstdio>

namespace check {

namespace {

// RowApplies picks the rows for a setting by key and section, and CheckMeaning turns each message
// that is not empty into a problem of the row's severity. A check sees the value after conversion,
// not the text of the line.
struct MeaningRule {
    const char* keys;     // the keys it applies to, separated by blanks
    const char* section;  // the one section it applies to, or null for every one
    base::Severity severity;
    std::string (*check)(const Meaning&);  // the message, or empty when the value means what it says
};

// "0.502": a few decimals, no trailing zeros.
std::string Decimals(double value)
{
    // The callers pass at most 1.0 or a 32-bit count divided by 60, so the text fits with room to
    // spare.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string shown = text;
    // The point ends the loop, so zeros before it survive: "10.000" becomes "10." and then "10".
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

std::string ColourOutside(const Meaning& m)
{
    if (m.value >= 0.0 && m.value <= 1.0)
        return {};
    const std::string key = m.setting.key;
    const std::string sprite = m.section.sprite;
    const bool alpha = key == "ColorA";
    // ColorA also ends up as "blue" here, which does no harm because the alpha wordings below do
    // not use the channel.
    const std::string channel = key == "ColorR" ? "red" : key == "ColorG" ? "green" : "blue";
    std::string effect;
    if (m.value > 1.0)
        effect = alpha ? "the " + sprite + " is drawn fully opaque"
                       : "the " + sprite + "'s " + channel + " is driven past full, a glaring white-out of its tint";
    else
        effect = alpha ? "the " + sprite + " is drawn fully transparent, so players see none"
                       : "the " + sprite + " loses all its " + channel;
    std::string message = m.text + " is outside 0.0 to 1.0, where colours run: " + effect;
    // A whole number from 2 to 255 may be a colour written on the 0 to 255 scale: 128 / 255 is
    // 0.50196, so the hint says 0.502. Values such as 1.5 or 300 get no hint.
    if (m.value >= 2.0 && m.value <= 255.0 && m.value == static_cast<int>(m.value))
        message += "; if it is meant as " + m.text + " of 255, write " + key + "=" + Decimals(m.value / 255.0);
    return message;
}

std::string ScaleNotPositive(const Meaning& m)
{
    if (m.value > 0.0)
        return {};
    const std::string sprite = m.section.sprite;
    return m.text + " is 0 or below: the " + sprite + " sprite has no size, or a negative one, and players " +
           "see no " + sprite + " or a mirrored one; use a number above 0 (the default is " +
           FloatText(m.setting.floatDefault) + ")";
}

std::string SizeNotPositive(const Meaning& m)
{
    // The caller has already cut the value to its low 16 bits with a sign, so Size=40000 arrives
    // as -25536 and is caught here, and 65536 arrives as 0.
    if (m.value > 0.0)
        return {};
    const std::string sprite = m.section.sprite;
    return m.text + " is 0 or below: the " + sprite + "'s frames have no area, or a negative one, and " +
           "players see no " + sprite + " or a mirrored one; use a size above 0 (the default is " +
           std::to_string(m.setting.intDefault) + ")";
}

std::string ShadowNegative(const Meaning& m)
{
    // 0 passes, unlike in the two size rules above.
    if (m.value >= 0.0)
        return {};
    return m.text + " is negative: the " + m.section.sprite + "'s shadow is drawn mirrored or not at all; " +
           "use 0 or more (to turn shadows off, set rendershadow=false in config.ini)";
}

std::string FrameHeldTooLong(const Meaning& m)
{
    // More than two seconds at the host's 60 frames a second.
    if (m.value <= 120.0)
        return {};
    // With a value of 150 the message speaks of 2.5 seconds; 120 itself is still accepted.
    return m.text + " holds each frame for " + m.text + " game frames, " +
           Decimals(m.value / 60.0) + " seconds at 60 frames a second: the " + m.section.sprite +
           " animation seems to stand still; use a smaller number (the default is " +
           std::to_string(m.setting.intDefault) + ")";
}

std::string TooManyForMostTextures(const Meaning& m)
{
    // The limit itself passes: 32768 frames are numbered 0 to 32767, and 32767 is the highest
    // number a signed 16-bit field holds.
    if (m.value <= MostTextures)
        return {};
    return m.text + " is above 32768, so start-up stops: a frame names its texture by a 16-bit number, " +
           "and frame 32768 and later would hand the game negative texture numbers; use 32768 or fewer";
}

std::string MoreFramesThanArt(const Meaning& m)
{
    // Without scanned art there is nothing to compare with. Counts below 1 or above the limit are
    // left to other checks, which also keeps the cast to int below within range.
    if (!m.art || m.value < 1.0 || m.value > MostTextures)
        return {};
    // The archive name is null for the config section, but that section has no TextureCount, so
    // the rule is not reached with it.
    const auto archive = m.art->archives.find(m.section.archive);
    if (archive == m.art->archives.end())
        return {};
    return base::FramesWithoutTexture(static_cast<int>(m.value), m.fromDefault, archive->second, m.section.sprite);
}

// Only a count that a line sets (see FramesNeverShown).
std::string FewerFramesThanArt(const Meaning& m)
{
    // The same guards as in MoreFramesThanArt, plus one that keeps quiet about a count the user
    // never wrote.
    if (!m.art || m.fromDefault || m.value < 1.0 || m.value > MostTextures)
        return {};
    const auto archive = m.art->archives.find(m.section.archive);
    if (archive == m.art->archives.end())
        return {};
    return base::FramesNeverShown(static_cast<int>(m.value), archive->second, m.section.sprite);
}

// Problems come out in the order of the rows, and several rows may share a key. The three for
// TextureCount divide the range: above MostTextures only the first can speak.
const MeaningRule MeaningRules[] = {
    {"ColorA ColorR ColorG ColorB", nullptr, base::Severity::Warning, ColourOutside},
    {"SpriteScale", nullptr, base::Severity::Warning, ScaleNotPositive},
    {"Size", nullptr, base::Severity::Warning, SizeNotPositive},
    {"ShadowScale", "Object", base::Severity::Warning, ShadowNegative},  // the effect draws no shadow
    {"FrameIncrement", nullptr, base::Severity::Warning, FrameHeldTooLong},
    {"TextureCount", nullptr, base::Severity::Error, TooManyForMostTextures},
    // An error: the game draws such frames with no texture at all.
    {"TextureCount", nullptr, base::Severity::Error, MoreFramesThanArt},
    {"TextureCount", nullptr, base::Severity::Warning, FewerFramesThanArt},
};

bool RowApplies(const MeaningRule& rule, const Meaning& m)
{
    if (rule.section && std::string(rule.section) != m.section.name)
        return false;
    // The blanks on both sides make only whole keys match: " Scale " is not found in " SpriteScale
    // ", though "Scale" would be. Letter case counts.
    const std::string keys = std::string(" ") + rule.keys + " ";
    return keys.find(std::string(" ") + m.setting.key + " ") != std::string::npos;
}

}  // namespace

void CheckMeaning(FileCheck& check, const Meaning& m, const ScannedLine* line)
{
    for (const MeaningRule& rule : MeaningRules) {
        if (!RowApplies(rule, m))
            continue;
        if (std::string message = rule.check(m); !message.empty())
            check.Add(line ? line->number : 0, rule.severity, std::string(m.setting.key) + ": " + message);
    }
}

}  // namespace check
