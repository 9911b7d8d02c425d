// A settings file in memory: sections by exact name, typed lookups with
// defaults. Nothing is trimmed and case matters, in names, keys and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

class IniSection {
public:
    // The stored value of `key`, or null when the section has no such key.
    const std::string* Find(const std::string& key) const;
    // The file line `key` was last set on (counted from 1), so that a
    // report can say where a setting stands; 0 when there is no such key.
    int32_t LineOf(const std::string& key) const;
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    void Set(std::string key, std::string value, int32_t line);
    std::size_t EntryCount() const { return entries.size(); }

private:
    struct Value {
        std::string text;
        int32_t line;
    };
    std::unordered_map<std::string, Value> entries;
};

class IniFile {
public:
    IniFile() = default;
    // Opens `path` in text mode and loads it. A file that can't be opened
    // (or a null path) leaves the IniFile with no sections at all.
    explicit IniFile(const char* path);

    // Replaces the whole contents with what `file` holds from its start.
    void Load(std::FILE* file);

    const IniSection* GetSection(const std::string& name) const;
    // 0 before a load or when the file couldn't be opened; at least 1 (the
    // initial, unnamed section) after a load.
    std::size_t SectionCount() const { return sections.size(); }
    int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) const;
    // Raises std::invalid_argument or std::out_of_range for a value that is
    // present but holds no float, or one out of the float range.
    float GetFloat(const std::string& section, const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& section, const std::string& key, bool defaultValue) const;

private:
    const std::string* Find(const std::string& section, const std::string& key) const;

    std::unordered_map<std::string, std::unique_ptr<IniSection>> sections;
};

// Conversions of a stored value, as the typed lookups apply them.
int32_t ConvertIniInt(const std::string& value, int32_t defaultValue);
float ConvertIniFloat(const std::string& value);
bool ConvertIniBool(const std::string& value);
