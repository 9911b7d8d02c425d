// Settings files for the reader's tests: exact bytes on disk, read back the
// way start-up reads them (opened by path, in text mode).
#pragma once

#include "base/files/narrow_path.h"
#include "base/files/scratch_stream.h"
#include "ini/ini_file.h"
#include "tests/testbed/process_id.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace initest {

inline std::filesystem::path ScratchPath()
{
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("fliprings-ini-" + std::to_string(testbed::ProcessId()) + "-" + std::to_string(counter++) + ".ini");
}

// A file holding exactly `bytes`, removed again with the object.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view bytes) : path(ScratchPath())
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string Path() const { return base::NarrowName(path); }

private:
    std::filesystem::path path;
};

// The bytes, read through IniFile(path).
inline IniFile ReadIni(std::string_view bytes)
{
    ScratchFile file(bytes);
    return IniFile(file.Path().c_str());
}

// An open stream (binary on every platform) holding `bytes`; the caller closes it.
inline std::FILE* StreamOf(std::string_view bytes)
{
    std::FILE* stream = base::OpenScratchStream();
    if (!stream)
        throw std::runtime_error("no temporary file");
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
    return stream;
}

// The value stored for `key` in `section`, or "<none>" when there is none;
// a missing section reads "<no section>".
inline std::string Stored(const IniFile& file, const std::string& section, const std::string& key)
{
    const IniSection* found = file.GetSection(section);
    if (!found)
        return "<no section>";
    const std::string* value = found->Find(key);
    return value ? *value : "<none>";
}

inline std::size_t EntriesIn(const IniFile& file, const std::string& section)
{
    const IniSection* found = file.GetSection(section);
    return found ? found->EntryCount() : 0;
}

// Writes `value` so that the reader gives it back unchanged as the value of
// an entry.
inline std::string Escaped(std::string_view value)
{
    std::string out;
    for (const char c : value) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\' || c == ';')
            out += {'\\', c};
        else
            out += c;
    }
    return out;
}

}  // namespace initest
