/*
 * Builds the table of known settings on first use and hands out that same table on later calls.
 * The two sprite sections share one list of settings, so a change there reaches both, and only the
 * default of FrameIncrement differs: 6 for Object, 3 for Effect. File ids become paths relative to
 * the mod folder.
 */
#include "check/settings_schema.h"

namespace check {
namespace {

std::vector<KnownSetting> SpriteSettings(int32_t frameIncrement)
{
    // Only the default column that fits the kind counts; the others hold fillers.
    return {
        {"Size", SettingKind::Int, 16, 0.0f, false, IntLimit::Low16},
        {"TextureCount", SettingKind::Int, 4, 0.0f, false, IntLimit::AtLeastOne},
        {"FrameIncrement", SettingKind::Int, frameIncrement, 0.0f, false, IntLimit::AtLeastOne},
        {"SpriteScale", SettingKind::Float, 0, 0.3f, false, IntLimit::None},
        {"ColorA", SettingKind::Float, 0, 1.0f, false, IntLimit::None},
        {"ColorR", SettingKind::Float, 0, 1.0f, false, IntLimit::None},
        {"ColorG", SettingKind::Float, 0, 1.0f, false, IntLimit::None},
        {"ColorB", SettingKind::Float, 0, 1.0f, false, IntLimit::None},
        {"ShadowScale", SettingKind::Float, 0, 0.5f, false, IntLimit::None},
    };
}

}  // namespace

const std::vector<KnownSection>& KnownSections()
{
    // Static, so the returned reference and the pointers into the table stay valid for later
    // callers.
    static const std::vector<KnownSection> sections = {
        {SettingsFileId::Config, "Sprite Options", nullptr, nullptr,
         {
             {"filter", SettingKind::Filter, 0, 0.0f, false, IntLimit::None},
             {"rendershadow", SettingKind::Bool, 0, 0.0f, true, IntLimit::None},
         }},
        {SettingsFileId::Sprite, "Object", "ring", "OBJ_RING", SpriteSettings(6)},
        {SettingsFileId::Sprite, "Effect", "collect-effect", "EFF_RING", SpriteSettings(3)},
    };
    return sections;
}

std::string SettingsFileName(SettingsFileId file)
{
    if (file == SettingsFileId::Config)
        return "config.ini";
#if defined(_WIN32)
    return "system\\sprite.ini";
#else
    return "system/sprite.ini";
#endif
}

}  // namespace check
