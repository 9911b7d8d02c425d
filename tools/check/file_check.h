// The checker's work on one settings file, shared by its line rules and its
// value rules.
#pragma once

#include "check/checker.h"
#include "check/file_scan.h"
#include "sprites/sprite_set.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IniFile;

namespace base {
struct ArtSummary;
}

namespace check {

struct FileCheck {
    SettingsFileId id;
    const ScannedFile& scanned;
    std::vector<base::Problem>& diagnostics;
    // Every line that sets a known key of a known section, in file order:
    // the last one is the one in effect.
    std::map<std::pair<std::string, std::string>, std::vector<const ScannedLine*>> entries;
    const base::ArtSummary* art = nullptr;  // what the texture archives hold
    bool bomHidesHeader = false;      // a byte-order mark turned line 1's header into a key
    bool encodingHidesLines = false;  // UTF-16: the file's encoding is its one message

    void Warn(int line, std::string message) { Add(line, base::Severity::Warning, std::move(message)); }
    void Fail(int line, std::string message) { Add(line, base::Severity::Error, std::move(message)); }
    void Add(int line, base::Severity severity, std::string message)
    {
        diagnostics.push_back({SettingsFileName(id), line, severity, std::move(message)});
    }
};

// Looks at every line on its own: its bytes, its section header or its key.
void CheckLines(FileCheck& check);

// A setting's value as the module takes it, for the rules of what it means.
struct Meaning {
    const KnownSection& section;
    const KnownSetting& setting;
    double value;      // as the module takes it: Size as its low 16 bits
    std::string text;  // the same as the user reads it
    const base::ArtSummary* art;
    bool fromDefault;  // no line sets it
};

// Warns when the value reads but means something else than the user most
// likely meant (`line` null: it is the default).
void CheckMeaning(FileCheck& check, const Meaning& meaning, const ScannedLine* line);

// A frame names its texture by a 16-bit number: the module stops start-up for
// a TextureCount above this, in these words.
using ::MostTextures;
inline constexpr const char* TooManyTexturesStop = ::TooManyTexturesMessage;

// The value of one setting as the module takes it from `file`, with what is
// wrong with the line that gives it. `stop` is set by the first value that
// stops start-up; settings read after it are not read at all.
EffectiveSetting CheckSetting(FileCheck& check, const KnownSection& section, const KnownSetting& setting,
                              const IniFile& file, std::optional<StartupStop>& stop);

}  // namespace check
