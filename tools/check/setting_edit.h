// Settings that another tool sets on the user's behalf (the art import sets
// TextureCount), written as --fix writes: through ApplyFixes, so with a .bak,
// an atomic replace and every other line left as it was.
#pragma once

#include "check/fix_plan.h"

#include <string>
#include <utility>
#include <vector>

namespace check {

using SettingValue = std::pair<std::string, std::string>;  // key, value as written

// The plan that gives each key of `section` in `file` of `folder` its value:
// the line the module takes it from changed, the key added at the end of the
// section when no line sets it, the section added at the end of the file
// when there is none, the file made when there is none. A file in another
// encoding is brought to plain bytes as --fix brings it, or refused as --fix
// refuses it.
FilePlan PlanSettings(const std::string& folder, SettingsFileId file, const std::string& section,
                      const std::vector<SettingValue>& values);

}  // namespace check
