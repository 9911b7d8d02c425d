// A throw-away mod folder for the checker's tests, and the checker's output
// as lines.
#pragma once

#include "check/checker.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checktest {

class TempModFolder {
public:
    TempModFolder();
    ~TempModFolder();
    TempModFolder(const TempModFolder&) = delete;
    TempModFolder& operator=(const TempModFolder&) = delete;

    // Writes the bytes exactly as given; "system/sprite.ini" may use "/".
    void Write(const std::string& relativePath, const std::string& bytes) const;
    std::string Path() const { return root.string(); }

private:
    std::filesystem::path root;
};

// "system/sprite.ini" in `text` spelled as this platform's checker shows it.
std::string Native(std::string text);

// The checker's diagnostics, as it prints them for a folder given as "".
std::vector<std::string> DiagnosticLines(const check::Report& report);

// A mod folder with the two files (null: the file is absent), checked.
check::Report CheckFiles(const std::optional<std::string>& config, const std::optional<std::string>& sprite);

}  // namespace checktest
