// What the live window's edits are made of, apart from the files: a
// script's lines read into commands, a step of each kind of setting, the
// panel's keys, and each setting's meaning in the package's own words.
#include "check/settings_schema.h"
#include "live/commands.h"
#include "live/panel.h"
#include "live/setting_meanings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using live::Command;
using check::SettingsFileId;

// Reading is strict about the form but leaves the value alone: a trailing space, a comma or a
// semicolon with text after it stays in the value. File names match in any letter case and with
// either slash, and a section may stand in brackets or bare, even with a space in its name.
TEST(LiveEdit, AScriptsLinesReadAsCommands)
{
    // A refusal repeats this text word for word, with the reason in front and the file names
    // behind it when the file is the trouble.
    const std::string usage = "set takes FILE SECTION KEY VALUE (set system\\sprite.ini Object SpriteScale 0.6)";
    // A space after the key decides between an empty value and no value: "SpriteScale " sets the
    // empty string, while "SpriteScale" alone is refused.
    const struct {
        const char* line;
        Command::Kind kind;
        SettingsFileId file;
        std::string section, key, value, refused;
    } cases[] = {
        {"set system\\sprite.ini Object SpriteScale 0.6", Command::Kind::Set, SettingsFileId::Sprite, "Object",
         "SpriteScale", "0.6", ""},
        {"  set System/Sprite.INI [Effect] ColorR 0,5", Command::Kind::Set, SettingsFileId::Sprite, "Effect", "ColorR",
         "0,5", ""},
        {"set config.ini Sprite Options filter 1", Command::Kind::Set, SettingsFileId::Config, "Sprite Options",
         "filter", "1", ""},
        {"set config.ini [Sprite Options] rendershadow true ", Command::Kind::Set, SettingsFileId::Config,
         "Sprite Options", "rendershadow", "true ", ""},
        {"set system\\sprite.ini Object SpriteScale 0.5 ; a comment", Command::Kind::Set, SettingsFileId::Sprite,
         "Object", "SpriteScale", "0.5 ; a comment", ""},
        {"set system\\sprite.ini Object SpriteScale ", Command::Kind::Set, SettingsFileId::Sprite, "Object",
         "SpriteScale", "", ""},
        {"set system\\sprite.ini Object SpriteScale", Command::Kind::Unreadable, SettingsFileId::Config, "", "", "",
         usage},
        {"set mod.ini Object Size 3", Command::Kind::Unreadable, SettingsFileId::Config, "", "", "",
         "no settings file mod.ini: " + usage + "; FILE is config.ini or system\\sprite.ini"},
        {"set", Command::Kind::Unreadable, SettingsFileId::Config, "", "", "",
         "no file given: " + usage + "; FILE is config.ini or system\\sprite.ini"},
        {"undo", Command::Kind::Undo, SettingsFileId::Config, "", "", "", ""},
        {" redo\t", Command::Kind::Redo, SettingsFileId::Config, "", "", "", ""},
        {"quit", Command::Kind::Quit, SettingsFileId::Config, "", "", "", ""},
        {"undo 2", Command::Kind::Unknown, SettingsFileId::Config, "", "", "", ""},
        {"hello", Command::Kind::Unknown, SettingsFileId::Config, "", "", "", ""},
        {"", Command::Kind::Unknown, SettingsFileId::Config, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Command command = live::ReadCommand(c.line);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.refused, c.refused);
        // For the other kinds the file and the empty strings in the table only fill the row, so
        // they are not compared.
        if (c.kind != Command::Kind::Set)
            continue;
        EXPECT_EQ(command.file, c.file);
        EXPECT_EQ(command.section, c.section);
        EXPECT_EQ(command.key, c.key);
        EXPECT_EQ(command.value, c.value);
    }
}

// Each row gets the same file and section, even the filter and shadow rows, so the cases differ
// only in key, kind, value and frame count.
live::PanelRow Row(const std::string& key, check::SettingKind kind, const std::string& value, int frames = 0)
{
    // These values go in by position, so a change to the order of PanelRow's fields must be
    // followed here.
    live::PanelRow row{SettingsFileId::Sprite, "Object", key, value, "line 3", ""};
    row.kind = kind;
    row.framesPresent = frames;
    return row;
}

// Floats move by 0.05 and stop at a bound: 0.02 down gives 0, and 0.98 up gives 1 for a colour.
// SpriteScale has no stop at 1 and goes on to 1.05. A value beyond its bound comes back to it in
// one step, as 255 to 1 for ColorA or 20 to 16 for a TextureCount with 16 frames. A Bool flips in
// either direction.
TEST(LiveEdit, EachKindOfSettingStepsAsItsValuesGo)
{
    using check::SettingKind;
    const struct {
        live::PanelRow row;
        int direction;
        // Empty when there is nowhere to step, as at a bound. Otherwise it is the text for the
        // settings file, so "point (0)" steps to "1" and "on" to "false".
        std::optional<std::string> stepped;
    } cases[] = {
        {Row("SpriteScale", SettingKind::Float, "0.3"), 1, "0.35"},
        {Row("SpriteScale", SettingKind::Float, "0.3"), -1, "0.25"},
        {Row("SpriteScale", SettingKind::Float, "0.02"), -1, "0"},
        {Row("SpriteScale", SettingKind::Float, "0"), -1, std::nullopt},
        {Row("SpriteScale", SettingKind::Float, "1"), 1, "1.05"},
        {Row("ColorR", SettingKind::Float, "1"), 1, std::nullopt},
        {Row("ColorR", SettingKind::Float, "0.98"), 1, "1"},
        {Row("ColorA", SettingKind::Float, "255"), -1, "1"},
        {Row("Size", SettingKind::Int, "16"), 1, "17"},
        {Row("FrameIncrement", SettingKind::Int, "1"), -1, std::nullopt},
        {Row("TextureCount", SettingKind::Int, "15", 16), 1, "16"},
        {Row("TextureCount", SettingKind::Int, "16", 16), 1, std::nullopt},
        {Row("TextureCount", SettingKind::Int, "20", 16), -1, "16"},
        {Row("filter", SettingKind::Filter, "point (0)"), 1, "1"},
        {Row("filter", SettingKind::Filter, "linear (1)"), -1, "0"},
        {Row("rendershadow", SettingKind::Bool, "on"), 1, "false"},
        {Row("rendershadow", SettingKind::Bool, "off"), -1, "true"},
        // Not read (start-up stopped before it): no value to step from.
        {Row("ColorR", SettingKind::Float, "-"), -1, std::nullopt},
        {Row("Size", SettingKind::Int, "-"), 1, std::nullopt},
        {Row("rendershadow", SettingKind::Bool, "-"), 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.key + " " + c.row.value + (c.direction > 0 ? " up" : " down"));
        EXPECT_EQ(live::SteppedValue(c.row, c.direction), c.stepped);
    }
}

// One state runs through the whole test, so each key acts on what the keys before it left behind.
TEST(LiveEdit, ThePanelsKeysChooseStepAndTypeARowsValue)
{
    // The order matters: the selection ends on index 1, so the later step and typing act on
    // SpriteScale.
    const std::vector<live::PanelRow> rows = {Row("Size", check::SettingKind::Int, "16"),
                                              Row("SpriteScale", check::SettingKind::Float, "0.3")};
    live::PanelState state;
    // Hidden, the arrows are the window's own.
    EXPECT_FALSE(live::PanelKey(state, rows, live::key::Right).taken);
    EXPECT_TRUE(live::PanelKey(state, rows, live::key::Tab).taken);
    EXPECT_TRUE(state.shown);
    EXPECT_TRUE(live::PanelKey(state, rows, live::key::Down).taken);
    // At the last row the key is still taken, though the selection stays.
    EXPECT_TRUE(live::PanelKey(state, rows, live::key::Down).taken);
    EXPECT_EQ(state.selected, 1) << "no row after the last";
    // The rows are const, so the new value is only reported in set and 0.3 stays in the row.
    EXPECT_EQ(live::PanelKey(state, rows, live::key::Right).set, "0.35");
    EXPECT_FALSE(live::PanelKey(state, rows, 'F').taken) << "F stays the filter's";
    // Typed: every key the typing's until Enter or Esc.
    EXPECT_TRUE(live::PanelKey(state, rows, live::key::Enter).taken);
    // Typing starts from an empty text, not from the row's 0.3.
    for (const char c : std::string("0,5x"))
        live::PanelCharacter(state, c);
    // The tab character must not be added; otherwise Backspace below would remove it and leave the
    // x.
    live::PanelCharacter(state, '\t');
    // While typing, the key is taken but adds nothing to the text, since characters come in
    // through PanelCharacter.
    EXPECT_TRUE(live::PanelKey(state, rows, 'F').taken);
    EXPECT_TRUE(live::PanelKey(state, rows, live::key::Backspace).taken);
    EXPECT_EQ(state.typed, "0,5");
    // The text is handed over as typed, with its comma.
    EXPECT_EQ(live::PanelKey(state, rows, live::key::Enter).set, "0,5");
    EXPECT_FALSE(state.typing);
    // Typing starts again here so that Esc has something to cancel; the 9 must not come out as a
    // value.
    live::PanelKey(state, rows, live::key::Enter);
    live::PanelCharacter(state, '9');
    const live::PanelKeyResult cancelled = live::PanelKey(state, rows, live::key::Escape);
    EXPECT_TRUE(cancelled.taken) << "Esc cancels, and does not close the window";
    EXPECT_FALSE(cancelled.set);
    EXPECT_FALSE(state.typing);
    // With typing over, Tab works on the panel again and hides it.
    EXPECT_TRUE(live::PanelKey(state, rows, live::key::Tab).taken);
    EXPECT_FALSE(state.shown);
}

// The meaning of every setting the module reads is the comment above its
// line in the package's files, and none is missing.
TEST(LiveEdit, EverySettingHasItsMeaningInThePackagesWords)
{
    // A setting newly added to the known sections fails here until the package's files have a
    // comment for it.
    for (const check::KnownSection& section : check::KnownSections())
        for (const check::KnownSetting& setting : section.settings)
            EXPECT_NE(live::MeaningOf(section.file, section.name, setting.key), "")
                << section.name << " " << setting.key;
    EXPECT_EQ(live::MeaningOf(SettingsFileId::Config, "Sprite Options", "rendershadow"),
              "drop shadows under rings: true (any letter case) = on, anything else = off");
    // The section is part of the lookup: the effect's keys have words of their own, even where the
    // ring has a key of the same name.
    EXPECT_EQ(live::MeaningOf(SettingsFileId::Sprite, "Effect", "ShadowScale"),
              "read like the ring's, but the effect draws no shadow");
    EXPECT_EQ(live::MeaningOf(SettingsFileId::Config, "Sprite Options", "filter"),
              "texture filter of the sprites: 1 = linear (smooth), any other value = point (sharp)");
    // What the package says of its own art is not said of the art in the folder.
    EXPECT_EQ(live::MeaningOf(SettingsFileId::Sprite, "Object", "TextureCount"),
              "number of textures, which is the number of animation frames");
    EXPECT_EQ(live::MeaningOf(SettingsFileId::Sprite, "Effect", "FrameIncrement"), "calls of the effect per animation frame");
    // An unknown key gives the empty string, which is what the loop above takes for a missing
    // meaning.
    EXPECT_EQ(live::MeaningOf(SettingsFileId::Sprite, "Object", "Nothing"), "");
}

}  // namespace
