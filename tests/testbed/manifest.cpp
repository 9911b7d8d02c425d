// The loader's manifest as the loader reads it: one "Key=Value" a line.
#include "tests/testbed/manifest.h"

#include "base/files/read.h"

namespace testbed {

// Keys are added to what the map already holds, and those read before a bad line stay there when
// this returns false.
bool ReadManifest(const std::filesystem::path& file, std::map<std::string, std::string>& keys, std::string& error)
{
    base::TextLines text;
    if (!base::ReadLines(file, text)) {
        error = "cannot read " + file.string();
        return false;
    }
    const std::vector<std::string>& lines = text.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first '=' splits the line: "a=b=c" gives "a" the value "b=c", "a=" an empty value,
        // and "=x" is refused.
        const size_t equals = lines[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            error = file.string() + ":" + std::to_string(i + 1) + ": not a Key=Value line";
            return false;
        }
        // A repeated key keeps its last value.
        keys[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
    }
    return true;
}

}  // namespace testbed
