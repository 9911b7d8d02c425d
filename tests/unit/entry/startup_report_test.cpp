// The start-up report as the player reads it: one line, with the place of
// the setting that stopped start-up when one did.
#include "platform/report.h"
#include "sim/loader/startup_reports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Notes a setting's place the way the reading of a file would. A null `value` stands for a key the
// file lacks.
SettingPlace Place(const char* file, const std::string& section, const std::string& key, const char* value,
                   int32_t line)
{
    SettingPlace place;
    place.file = file;
    // Names and value go in with their lengths, and strlen must not be given null, so an absent
    // value gets length 0. The strings may be temporaries of the table below, gone before the
    // report is written, so the place has to be usable without them.
    NoteSettingPlace(place, section.data(), section.size(), key.data(), key.size(), value,
                     value ? std::strlen(value) : 0, line);
    return place;
}

std::string Reported(const char* message, const SettingPlace& place)
{
    // Made before the report is written, so that it is there to collect it.
    sim::StartupReports reports;
    ReportStartupError(message, place);
    return reports.Text();
}

TEST(StartupReport, NamesThePlaceOfTheSettingInOneLine)
{
    const std::string stopped = "fliprings: start-up stopped: ";
    const std::string longValue(100, 'v');
    struct Case {
        const char* name;
        SettingPlace place;
        std::string message;
        std::string line;
    };
    // Each tab or line break turns into one "?". A name or value of up to 63 bytes is shown whole;
    // one of 64 is cut to 60 plus "...", which is 63 again. A key the file lacks shows no line
    // number, though 7 was noted. The long message is cut so that the line has 1022 bytes before
    // its line break: the opening words take 29, which leaves 993 of the 5000 m's.
    const Case cases[] = {
        {"no place noted", SettingPlace{}, "Cannot make the code at 0x0044F6B0 writable",
         stopped + "Cannot make the code at 0x0044F6B0 writable\n"},
        {"a value on its line", Place("system\\sprite.ini", "Object", "SpriteScale", "big", 12),
         "invalid stof argument",
         stopped + "system\\sprite.ini [Object] SpriteScale=big (line 12): invalid stof argument\n"},
        {"a key the file lacks", Place("system\\sprite.ini", "Object", "TextureCount", nullptr, 7),
         "more textures than there is memory for",
         stopped + "system\\sprite.ini [Object] TextureCount (not in the file): more textures than there is "
                   "memory for\n"},
        {"line breaks and tabs shown as ?", Place("system\\sprite.ini", "A\tB", "k", "x\ny\rz", 3), "m",
         stopped + "system\\sprite.ini [A?B] k=x?y?z (line 3): m\n"},
        {"long names and values cut", Place("f", std::string(100, 's'), std::string(100, 'k'), longValue.c_str(), 1),
         "m",
         stopped + "f [" + std::string(60, 's') + "...] " + std::string(60, 'k') + "...=" + std::string(60, 'v') +
             "... (line 1): m\n"},
        {"names and values that just fit, and one byte more",
         Place("f", std::string(63, 's'), std::string(64, 'k'), std::string(64, 'v').c_str(), 1), "m",
         stopped + "f [" + std::string(63, 's') + "] " + std::string(60, 'k') + "...=" + std::string(60, 'v') +
             "... (line 1): m\n"},
        {"a long message cut, still one line", SettingPlace{}, std::string(5000, 'm'),
         stopped + std::string(1022 - stopped.size(), 'm') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reported(c.message.c_str(), c.place), c.line);
    }
}

}  // namespace
