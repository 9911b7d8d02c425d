// Every setting the module reads: which file, section and key, how the value
// is converted and what it defaults to. The checker knows the module's files
// only through this table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace check {

enum class SettingsFileId { Config, Sprite };

enum class SettingKind {
    Filter,  // integer: exactly 1 means linear filtering, anything else point
    Bool,    // true only for "true" in any letter case
    Int,
    Float,
};

enum class IntLimit {
    None,
    Low16,       // only the low 16 bits reach the sprite frames
    AtLeastOne,  // the display needs 1 or more
};

struct KnownSetting {
    const char* key;
    SettingKind kind;
    int32_t intDefault;   // Filter, Int
    float floatDefault;   // Float
    bool boolDefault;     // Bool
    IntLimit limit;
};

struct KnownSection {
    SettingsFileId file;
    const char* name;
    const char* sprite;   // what the section draws ("ring"), or null
    const char* archive;  // the texture archive of its frames ("OBJ_RING"), or null
    std::vector<KnownSetting> settings;  // in the order the module reads them
};

// The sections in the order the module reads them.
const std::vector<KnownSection>& KnownSections();

// The file's path inside the mod folder, with "/" ("system/sprite.ini"),
// and as shown, with the platform's separators.
std::string SettingsFileRelative(SettingsFileId file);
std::string SettingsFileName(SettingsFileId file);

}  // namespace check
