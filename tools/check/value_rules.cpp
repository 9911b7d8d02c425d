// What a setting's value turns into once the module converts it, and where
// that differs from what the user most likely meant.
#include "check/file_check.h"
#include "check/folder_checks.h"
#include "check/text.h"

#include "ini/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace check {
namespace {

const char QuotesNote[] = " (quotes are part of the value)";

// The value between double quotes, unless the user already quoted it.
std::string Quoted(const std::string& value)
{
    if (IsQuoted(value) && Trim(value) == value)
        return Show(value);
    return "\"" + Show(value) + "\"";
}

struct ValueCheck {
    FileCheck& check;
    const KnownSection& section;
    const KnownSetting& setting;
    const ScannedLine& line;
    const std::string& value;

    std::string Key() const { return setting.key; }
    void Warn(const std::string& message) const { check.Warn(line.number, Key() + ": " + message); }
    void Fail(const std::string& message) const { check.Fail(line.number, Key() + ": " + message); }
};

// Converts as the module does; true when the value fell back to the default.
bool CheckInt(const ValueCheck& v, int32_t effective)
{
    const std::string defaultText = std::to_string(v.setting.intDefault);
    const bool filter = v.setting.kind == SettingKind::Filter;
    const std::string filterNote = filter ? ", which gives point filtering" : "";

    const char* start = v.value.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start) {
        v.Warn(Quoted(v.value) + " holds no number" + (IsQuoted(v.value) ? QuotesNote : "") +
               ", so the default " + defaultText + " is used" + filterNote);
        return true;
    }
    if (errno == ERANGE) {
        v.Warn(Quoted(v.value) + " is out of range, so the default " + defaultText + " is used" + filterNote);
        return true;
    }

    const std::string numberText = std::to_string(number);
    if (v.setting.limit == IntLimit::Low16 && number != static_cast<int16_t>(effective))
        v.Warn(numberText + " is used as " + std::to_string(static_cast<int16_t>(effective)) +
               " (only its low 16 bits count)");
    else if (number != effective)
        v.Warn(numberText + " wraps to " + std::to_string(effective) + " (only its low 32 bits count)");
    if (!IsAllSpace(end))
        v.Warn(Quoted(v.value) + " is read as " + numberText + " (" + Quoted(end) + " is ignored)");

    if (filter && effective != 0 && effective != 1)
        v.Warn(std::to_string(effective) + " gives point filtering; only 1 gives linear");
    return false;
}

void CheckFrameCount(const ValueCheck& v, int32_t effective)
{
    if (v.setting.limit != IntLimit::AtLeastOne || effective >= 1)
        return;
    if (v.Key() == "TextureCount")
        v.Warn(std::to_string(effective) + " is below 1, so there are no frames and no " + v.section.sprite +
               " sprite is drawn");
    else
        v.Warn(std::to_string(effective) + " is below 1; use 1 or more");
}

// Values that the module takes as they stand but that mean something else
// than the user most likely meant: one row per rule.
struct Meaning {
    const KnownSection& section;
    const KnownSetting& setting;
    double value;      // as the module takes it: Size as its low 16 bits
    std::string text;  // the same as the user reads it
    const ArtSummary* art;
    bool fromDefault;  // no line sets it
};

struct MeaningRule {
    const char* keys;     // the keys it applies to, separated by blanks
    const char* section;  // the one section it applies to, or null for every one
    Severity severity;
    std::string (*check)(const Meaning&);  // the message, or empty when the value means what it says
};

// "0.502": a few decimals, no trailing zeros.
std::string Decimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string shown = text;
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
    const std::string channel = key == "ColorR" ? "red" : key == "ColorG" ? "green" : "blue";
    std::string effect;
    if (m.value > 1.0)
        effect = alpha ? "the " + sprite + " is drawn fully opaque"
                       : "the " + sprite + "'s " + channel + " is driven past full, a glaring white-out of its tint";
    else
        effect = alpha ? "the " + sprite + " is drawn fully transparent, so players see none"
                       : "the " + sprite + " loses all its " + channel;
    std::string message = m.text + " is outside 0.0 to 1.0, where colours run: " + effect;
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
    if (m.value > 0.0)
        return {};
    const std::string sprite = m.section.sprite;
    return m.text + " is 0 or below: the " + sprite + "'s frames have no area, or a negative one, and " +
           "players see no " + sprite + " or a mirrored one; use a size above 0 (the default is " +
           std::to_string(m.setting.intDefault) + ")";
}

std::string ShadowNegative(const Meaning& m)
{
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
    return m.text + " holds each frame for " + m.text + " game frames, " +
           Decimals(m.value / 60.0) + " seconds at 60 frames a second: the " + m.section.sprite +
           " animation seems to stand still; use a smaller number (the default is " +
           std::to_string(m.setting.intDefault) + ")";
}

// A frame names its texture by a 16-bit number.
constexpr double TextureNumbers = 32768;

// The module's own words when it stops for such a count.
const char TooManyTexturesStop[] = "more than 32768 textures, the most a sprite's frames can number";

std::string TooManyForTextureNumbers(const Meaning& m)
{
    if (m.value <= TextureNumbers)
        return {};
    return m.text + " is above 32768, so start-up stops: a frame names its texture by a 16-bit number, " +
           "and frame 32768 and later would hand the game negative texture numbers; use 32768 or fewer";
}

std::string MoreFramesThanArt(const Meaning& m)
{
    if (!m.art || m.value < 1.0 || m.value > TextureNumbers)
        return {};
    const auto archive = m.art->archives.find(m.section.archive);
    if (archive == m.art->archives.end() || m.value <= archive->second.textures)
        return {};
    const int count = static_cast<int>(m.value);
    const int textures = archive->second.textures;
    const std::string frames = count - textures == 1
                                   ? "frame " + std::to_string(textures)
                                   : "frames " + std::to_string(textures) + " to " + std::to_string(count - 1);
    return std::string(m.fromDefault ? "the default " : "") + std::to_string(count) + " is above the " +
           std::to_string(textures) + (textures == 1 ? " texture that " : " textures that ") +
           archive->second.index + " lists, so " + frames + " of the " + m.section.sprite + " animation" +
           (count - textures == 1 ? " has" : " have") + " no texture; add textures or lower TextureCount to " +
           std::to_string(textures);
}

const MeaningRule MeaningRules[] = {
    {"ColorA ColorR ColorG ColorB", nullptr, Severity::Warning, ColourOutside},
    {"SpriteScale", nullptr, Severity::Warning, ScaleNotPositive},
    {"Size", nullptr, Severity::Warning, SizeNotPositive},
    {"ShadowScale", "Object", Severity::Warning, ShadowNegative},  // the effect draws no shadow
    {"FrameIncrement", nullptr, Severity::Warning, FrameHeldTooLong},
    {"TextureCount", nullptr, Severity::Error, TooManyForTextureNumbers},
    // An error: the game draws such frames with no texture at all.
    {"TextureCount", nullptr, Severity::Error, MoreFramesThanArt},
};

bool RowApplies(const MeaningRule& rule, const Meaning& m)
{
    if (rule.section && std::string(rule.section) != m.section.name)
        return false;
    const std::string keys = std::string(" ") + rule.keys + " ";
    return keys.find(std::string(" ") + m.setting.key + " ") != std::string::npos;
}

void CheckMeaning(FileCheck& check, const Meaning& m, const ScannedLine* line)
{
    for (const MeaningRule& rule : MeaningRules) {
        if (!RowApplies(rule, m))
            continue;
        if (std::string message = rule.check(m); !message.empty())
            check.Add(line ? line->number : 0, rule.severity, std::string(m.setting.key) + ": " + message);
    }
}

void CheckBool(const ValueCheck& v, bool effective)
{
    if (effective)
        return;
    const std::string lower = Lower(v.value);
    if (lower == "false" || lower == "0" || lower == "no" || lower == "off")
        return;  // meant off, and off it is
    if (IsQuoted(v.value))
        v.Warn(Quoted(v.value) + " is not \"true\"" + QuotesNote + ", so shadows are off");
    else if (const std::string why = SpaceAtEnds(v.value); !why.empty() && EqualIgnoringCase(Trim(v.value), "true"))
        v.Warn(Quoted(v.value) + " is not \"true\" (" + why + "), so shadows are off");
    else
        v.Warn(Quoted(v.value) + " turns shadows off; only \"true\" turns them on");
}

// The module's own conversion decides; its message is the user's message.
void CheckFloat(const ValueCheck& v, float converted, const std::string& failure)
{
    if (!failure.empty()) {
        v.Fail(Quoted(v.value) + ": " + failure + (IsQuoted(v.value) ? QuotesNote : "") +
               "; start-up stops, and the game keeps its own rings");
        return;
    }
    char* end = nullptr;
    std::strtof(v.value.c_str(), &end);
    if (!IsAllSpace(end))
        v.Warn(Quoted(v.value) + " is read as " + FloatText(converted) + " (" + Quoted(end) + " is ignored)");
}

std::string IntText(const KnownSetting& setting, int32_t value)
{
    if (setting.kind == SettingKind::Filter)
        return std::string(value == 1 ? "linear" : "point") + " (" + std::to_string(value) + ")";
    if (setting.limit == IntLimit::Low16)
        return std::to_string(static_cast<int16_t>(value));
    return std::to_string(value);
}

}  // namespace

EffectiveSetting CheckSetting(FileCheck& check, const KnownSection& section, const KnownSetting& setting,
                              const IniFile& file, std::optional<StartupStop>& stop)
{
    EffectiveSetting result{check.id, section.name, setting.key, "", "default"};
    const ScannedLine* line = nullptr;
    if (const auto found = check.entries.find({section.name, setting.key}); found != check.entries.end()) {
        const auto& lines = found->second;
        line = lines.back();
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            check.Warn(lines[i]->number, std::string(setting.key) + " is set again on line " +
                                             std::to_string(line->number) + ", which wins: this line has no effect");
    }
    const bool readByModule = !stop;
    bool fellBack = false;

    switch (setting.kind) {
    case SettingKind::Filter:
    case SettingKind::Int: {
        const int32_t value = file.GetInt(section.name, setting.key, setting.intDefault);
        if (line) {
            const ValueCheck v{check, section, setting, *line, line->parsed.value};
            fellBack = CheckInt(v, value);
            CheckFrameCount(v, value);
        }
        if (readByModule) {
            const double taken = setting.limit == IntLimit::Low16 ? static_cast<int16_t>(value) : value;
            CheckMeaning(check, {section, setting, taken, std::to_string(static_cast<int32_t>(taken)), check.art, !line},
                         line);
        }
        result.value = IntText(setting, value);
        // The module stops right after reading such a count, before it
        // reserves or registers anything.
        if (readByModule && setting.key == std::string("TextureCount") && value > TextureNumbers) {
            const int number = line ? line->number : 0;
            stop = StartupStop{check.id, number, TooManyTexturesStop};
            result.source = "line " + std::to_string(number) + ": " + TooManyTexturesStop + ", start-up stops here";
            return result;
        }
        break;
    }
    case SettingKind::Bool: {
        const bool value = file.GetBool(section.name, setting.key, setting.boolDefault);
        if (line)
            CheckBool({check, section, setting, *line, line->parsed.value}, value);
        result.value = value ? "on" : "off";
        break;
    }
    case SettingKind::Float: {
        float value = setting.floatDefault;
        std::string failure;
        try {
            value = file.GetFloat(section.name, setting.key, setting.floatDefault);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (line)
            CheckFloat({check, section, setting, *line, line->parsed.value}, value, failure);
        if (failure.empty()) {
            if (readByModule)
                CheckMeaning(check, {section, setting, value, FloatText(value), check.art, !line}, line);
            result.value = FloatText(value);
        } else if (readByModule) {
            const int number = line ? line->number : 0;
            stop = StartupStop{check.id, number, failure};
            result.value = "-";
            result.source = "line " + std::to_string(number) + ": " + failure + ", start-up stops here";
            return result;
        }
        break;
    }
    }

    if (!readByModule) {
        result.value = "-";
        result.source = "not read: start-up stopped";
    } else if (line) {
        result.source = fellBack ? "default (line " + std::to_string(line->number) + " ignored)"
                                 : "line " + std::to_string(line->number);
    }
    return result;
}

}  // namespace check
