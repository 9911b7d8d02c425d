/*
 * Turns two settings into globals for later reading.
 */
#include "entry/options.h"

#include "ini/ini_file.h"

uint32_t FilterMode = 0;
bool ShadowEnabled = DefaultRenderShadow;

void LoadOptions(const IniFile& settings)
{
    // Only 1 gives linear; 0, 2 or -1 give point.
    FilterMode = settings.GetInt("Sprite Options", "filter", DefaultFilterSetting) == 1 ? FilterLinear : FilterPoint;
    ShadowEnabled = settings.GetBool("Sprite Options", "rendershadow", DefaultRenderShadow);
}
