// What a setting's value turns into once the module converts it, and where
// that differs from what the user most likely meant.
#include "check/file_check.h"
#include "check/text.h"

#include "base/text/fold.h"
#include "base/text/show.h"
#include "base/text/trim.h"
#include "ini/ini_file.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace check {
namespace {

const char QuotesNote[] = " (quotes are part of the value)";

// The value between double quotes, unless the user already quoted it.
std::string Quoted(const std::string& value)
{
    // A value with blanks outside its own quotes still gets a second pair, so that the blanks can
    // be seen.
    if (IsQuoted(value) && base::Trim(value) == value)
        return base::Show(value);
    return "\"" + base::Show(value) + "\"";
}

// What the checks of one line need, held by reference: it is built inside CheckSetting for a
// setting that a line sets and must not outlive that call.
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

    // The text is parsed again in 64 bits, because the effective value alone does not tell why it
    // differs from what was written.
    const char* start = v.value.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for this one.
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start) {
        v.Warn(Quoted(v.value) + " holds no number" + (IsQuoted(v.value) ? QuotesNote : "") +
               ", so the default " + defaultText + " is used" + filterNote);
        return true;
    }
    // Only numbers beyond 64 bits end here. One beyond 32 bits still parses and is reported as
    // wrapping below: 4294967297 wraps to 1.
    if (errno == ERANGE) {
        v.Warn(Quoted(v.value) + " is out of range, so the default " + defaultText + " is used" + filterNote);
        return true;
    }

    const std::string numberText = std::to_string(number);
    // Size=70000 is used as 4464, which is 70000 - 65536. The else keeps such a setting from
    // getting the 32-bit message as well.
    if (v.setting.limit == IntLimit::Low16 && number != static_cast<int16_t>(effective))
        v.Warn(numberText + " is used as " + std::to_string(static_cast<int16_t>(effective)) +
               " (only its low 16 bits count)");
    else if (number != effective)
        v.Warn(numberText + " wraps to " + std::to_string(effective) + " (only its low 32 bits count)");
    // For "12px" the rest is "px" and is reported; trailing blanks alone are not.
    if (!base::IsAllSpace(end))
        v.Warn(Quoted(v.value) + " is read as " + numberText + " (" + Quoted(end) + " is ignored)");

    if (filter && effective != 0 && effective != 1)
        v.Warn(std::to_string(effective) + " gives point filtering; only 1 gives linear");
    // A warning about wrapping or ignored text still means that the line's number is used, so this
    // is not a fall back.
    return false;
}

void CheckFrameCount(const ValueCheck& v, int32_t effective)
{
    // Looks at the converted value, so a number that wraps below 1 is caught too: 4294967295
    // becomes -1.
    if (v.setting.limit != IntLimit::AtLeastOne || effective >= 1)
        return;
    if (v.Key() == "TextureCount")
        v.Warn(std::to_string(effective) + " is below 1, so there are no frames and no " + v.section.sprite +
               " sprite is drawn");
    else
        v.Warn(std::to_string(effective) + " is below 1; use 1 or more");
}

void CheckBool(const ValueCheck& v, bool effective)
{
    if (effective)
        return;
    // These spellings of "off" get the result the user wants, though the module merely sees
    // something other than "true".
    const std::string lower = base::FoldCase(v.value);
    if (lower == "false" || lower == "0" || lower == "no" || lower == "off")
        return;  // meant off, and off it is
    // Quotes are tested before blanks, so "true" in quotes is explained by its quotes. A value
    // such as yes matches neither case and gets the general message.
    if (IsQuoted(v.value))
        v.Warn(Quoted(v.value) + " is not \"true\"" + QuotesNote + ", so shadows are off");
    else if (const std::string why = SpaceAtEnds(v.value);
             !why.empty() && base::EqualFolded(base::Trim(v.value), "true"))
        v.Warn(Quoted(v.value) + " is not \"true\" (" + why + "), so shadows are off");
    else
        v.Warn(Quoted(v.value) + " turns shadows off; only \"true\" turns them on");
}

// The module's own conversion decides; its message is the user's message.
void CheckFloat(const ValueCheck& v, float converted, const std::string& failure)
{
    // A failed conversion is an error and not a warning, because it ends start-up instead of
    // falling back to the default.
    if (!failure.empty()) {
        v.Fail(Quoted(v.value) + ": " + failure + (IsQuoted(v.value) ? QuotesNote : "") +
               "; start-up stops, and the game keeps its own rings");
        return;
    }
    // Parsed again only to find where the number ends; the value shown is the module's own. "1.5x"
    // is read as 1.5 and "x" is reported as ignored.
    char* end = nullptr;
    std::strtof(v.value.c_str(), &end);
    if (!base::IsAllSpace(end))
        v.Warn(Quoted(v.value) + " is read as " + FloatText(converted) + " (" + Quoted(end) + " is ignored)");
}

// Shows the value as it takes effect: a filter of 2 gives "point (2)", and a Size of 70000 gives
// "4464".
std::string IntText(const KnownSetting& setting, int32_t value)
{
    if (setting.kind == SettingKind::Filter)
        return std::string(value == 1 ? "linear" : "point") + " (" + std::to_string(value) + ")";
    if (setting.limit == IntLimit::Low16)
        return std::to_string(static_cast<int16_t>(value));
    return std::to_string(value);
}

// The line the setting takes its value from, the last that sets it (each
// one before it warned of); null when none does.
const ScannedLine* LineInEffect(FileCheck& check, const KnownSection& section, const KnownSetting& setting)
{
    // An entry must hold at least one line, in file order: back() needs one, and the last is the
    // one that wins.
    const auto found = check.entries.find({section.name, setting.key});
    if (found == check.entries.end())
        return nullptr;
    const auto& lines = found->second;
    const ScannedLine* line = lines.back();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        check.Warn(lines[i]->number, std::string(setting.key) + " is set again on line " +
                                         std::to_string(line->number) + ", which wins: this line has no effect");
    return line;
}

}  // namespace

// Call this for the settings in the order the module reads them, passing the same stop each time.
// The first setting that halts start-up fills it in, and later ones are then shown as not read,
// though their lines are still checked for slips.
EffectiveSetting CheckSetting(FileCheck& check, const KnownSection& section, const KnownSetting& setting,
                              const IniFile& file, std::optional<StartupStop>& stop)
{
    EffectiveSetting result{check.id, section.name, setting.key, "", "default"};
    const ScannedLine* line = LineInEffect(check, section, setting);
    // Taken before the switch, since the setting that causes the stop was itself still read.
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
            // The meaning rules judge what reaches the frames, so the value is cut to 16 bits
            // first and the message shows the cut number. A double holds any 32-bit integer
            // exactly.
            const double taken = setting.limit == IntLimit::Low16 ? static_cast<int16_t>(value) : value;
            CheckMeaning(check, {section, setting, taken, std::to_string(static_cast<int32_t>(taken)), check.art, !line},
                         line);
        }
        // Set before the test for a stop, so a count that is too high is still shown beside the
        // reason.
        result.value = IntText(setting, value);
        // The module stops right after reading such a count, before it
        // reserves or registers anything.
        if (readByModule && setting.key == std::string("TextureCount") && value > MostTextures) {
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
        // GetFloat reports a value it cannot convert by throwing. Caught here, its message becomes
        // the failure text, and the value stays at the default but is not shown.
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
            // Reached only when no earlier setting stopped start-up, so the first stop is not
            // overwritten.
            const int number = line ? line->number : 0;
            stop = StartupStop{check.id, number, failure};
            result.value = "-";
            result.source = "line " + std::to_string(number) + ": " + failure + ", start-up stops here";
            return result;
        }
        break;
    }
    }

    // Replaces the value worked out above, which served only for the warnings: the module never
    // gets as far as this setting.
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
