// What each setting means, in one line: the comment above its line in the
// package's own settings files (package/config.ini, package/system/
// sprite.ini), taken from those files as the program is built, so that the
// words are written in one place and read the same in the window as in
// the files a player opens.
#pragma once

#include "check/settings_schema.h"

#include <string>

namespace live {

// The package's files as built in (package_settings.cpp.in).
extern const char PackageConfig[];
extern const char PackageSprite[];

// The comment line nearest above the line that sets `key` in `section` of
// the package's `file`, without its ";" and blanks, and without a closing
// remark in brackets on the package's own art, which is true of the art the
// package ships and not of art brought in; empty when none.
std::string MeaningOf(check::SettingsFileId file, const std::string& section, const std::string& key);

}  // namespace live
