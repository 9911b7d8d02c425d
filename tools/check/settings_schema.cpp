#include "check/settings_schema.h"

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

}  // namespace

const std::vector<KnownSection>& KnownSections()
{
    static const std::vector<KnownSection> sections = {
        {SettingsFileId::Config, "Sprite Options", nullptr, nullptr,
         {
             {"filter", SettingKind::Filter, DefaultFilterSetting, 0.0f, false, IntLimit::None},
             {"rendershadow", SettingKind::Bool, 0, 0.0f, DefaultRenderShadow, IntLimit::None},
         }},
        {SettingsFileId::Sprite, "Object", "ring", "OBJ_RING", SpriteSettings(SpriteKind::Ring)},
        {SettingsFileId::Sprite, "Effect", "collect-effect", "EFF_RING", SpriteSettings(SpriteKind::Effect)},
    };
    return sections;
}

std::string SettingsFileName(SettingsFileId file)
{
    return file == SettingsFileId::Config ? "config.ini" : base::NativePath("system/sprite.ini");
}

}  // namespace check
