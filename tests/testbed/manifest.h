// The loader's manifest, mod.ini, as the loader reads it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testbed {

// Reads mod.ini's "Key=Value" lines into `keys`. False, with a reason, when
// it cannot be read or a line is not of that form.
bool ReadManifest(const std::filesystem::path& file, std::map<std::string, std::string>& keys, std::string& error);

}  // namespace testbed
