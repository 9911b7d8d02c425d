/*
 * Builds the table of sections and settings once and gives each settings file its path, plain or
 * as shown. Both sprite sections share one list of settings and take their name, sprite and
 * archive from the mod-folder model. In each row only the default that matches the setting's kind
 * counts, and the other default fields are fillers.
 */
#include "check/settings_schema.h"

#include "base/mod/mod_folder.h"
#include "base/mod/shown_path.h"
#include "entry/options.h"
#include "sprites/sprite_set.h"

namespace check {
namespace {

// The defaults are the module's own constants.
std::vector<KnownSetting> SpriteSettings(SpriteKind kind)
{
    using namespace SpriteDefault;
    return {
        {"Size", SettingKind::Int, Size, 0.0f, false, IntLimit::Low16},
        {"TextureCount", SettingKind::Int, TextureCount, 0.0f, false, IntLimit::AtLeastOne},
        {"FrameIncrement", SettingKind::Int, FrameIncrement(kind), 0.0f, false, IntLimit::AtLeastOne},
        {"SpriteScale", SettingKind::Float, 0, SpriteScale, false, IntLimit::None},
        {"ColorA", SettingKind::Float, 0, Color, false, IntLimit::None},
        {"ColorR", SettingKind::Float, 0, Color, false, IntLimit::None},
        {"ColorG", SettingKind::Float, 0, Color, false, IntLimit::None},
        {"ColorB", SettingKind::Float, 0, Color, false, IntLimit::None},
        {"ShadowScale", SettingKind::Float, 0, ShadowScale, false, IntLimit::None},
    };
}

// A sprite set's section: its name, what it draws and its archive as the
// mod-folder model describes the archive.
KnownSection SpriteSection(const base::ArchiveInfo& archive, SpriteKind kind)
{
    // The pointers borrow the strings of the archive, so the archive must live as long as the
    // table that keeps this section.
    return {SettingsFileId::Sprite, archive.section.c_str(), archive.sprite.c_str(), archive.name.c_str(),
            SpriteSettings(kind)};
}

}  // namespace

const std::vector<KnownSection>& KnownSections()
{
    // The order matters: CheckSetting treats what comes after a start-up stop as not read. The
    // archives are paired with their kinds by position, so 0 must stay the ring and 1 the effect.
    static const std::vector<KnownSection> sections = {
        {SettingsFileId::Config, "Sprite Options", nullptr, nullptr,
         {
             {"filter", SettingKind::Filter, DefaultFilterSetting, 0.0f, false, IntLimit::None},
             {"rendershadow", SettingKind::Bool, 0, 0.0f, DefaultRenderShadow, IntLimit::None},
         }},
        SpriteSection(base::Archives()[0], SpriteKind::Ring),
        SpriteSection(base::Archives()[1], SpriteKind::Effect),
    };
    return sections;
}

std::string SettingsFileRelative(SettingsFileId file)
{
    return file == SettingsFileId::Config ? base::ConfigFile : base::SpriteFile();
}

std::string SettingsFileName(SettingsFileId file)
{
    return base::NativePath(SettingsFileRelative(file));
}

}  // namespace check
