/*
 * Turns the settings file's values into two globals; any filter number other than 1 means
 * FilterPoint.
 */
#include "entry/options.h"

#include "ini/ini_file.h"

uint32_t FilterMode = 0;
bool ShadowEnabled = true;

void LoadOptions(const IniFile& settings)
{
    FilterMode = settings.GetInt("Sprite Options", "filter", 0) == 1 ? FilterLinear : FilterPoint;
    ShadowEnabled = settings.GetBool("Sprite Options", "rendershadow", true);
}
