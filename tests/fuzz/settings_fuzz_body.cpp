// The settings reader: loads the input as a settings file (after another
// file, of which nothing may remain), runs every lookup the module makes and
// lookups of the keys the input itself names, and compares what the reader
// holds with what the line scanner says the file holds. Errors other than
// the two that GetFloat may raise are not caught.
#include "tests/fuzz/fuzz_targets.h"

#include "ini/ini_file.h"
#include "ini/ini_line.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using Entries = std::map<std::string, std::string>;
using Contents = std::map<std::string, Entries>;

// A readable stream over `bytes`, as the module gets one: in text mode on
// Windows. Elsewhere the reader itself reads as that text mode does.
class ByteStream {
public:
    explicit ByteStream(const std::string& bytes)
    {
#if defined(_WIN32)
        // No memory streams here: a temporary file, written as it is and
        // opened as the module opens its files.
        char directory[MAX_PATH];
        if (GetTempPathA(MAX_PATH, directory) == 0 || GetTempFileNameA(directory, "fzi", 0, path) == 0) {
            path[0] = '\0';
            return;
        }
        std::FILE* out = std::fopen(path, "wb");
        if (!out)
            return;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (std::fclose(out) == 0 && written)
            file = std::fopen(path, "r");
#else
        // fmemopen may not be given a null buffer of its own to read.
        storage.assign(bytes.begin(), bytes.end());
        storage.push_back('\0');
        file = fmemopen(storage.data(), bytes.size(), "r");
#endif
    }
    ~ByteStream()
    {
        if (file)
            std::fclose(file);
#if defined(_WIN32)
        if (path[0])
            DeleteFileA(path);
#endif
    }
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    std::FILE* file = nullptr;

private:
#if defined(_WIN32)
    char path[MAX_PATH] = {};
#else
    std::vector<char> storage;
#endif
};

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out + "\"";
}

std::string Where(const std::string& section, const std::string& key)
{
    return "[" + Quoted(section) + "] " + Quoted(key);
}

// What a scanned line may hold, whatever its bytes: escapes and the markers
// only ever shorten the text.
std::string CheckScannedLine(const IniLine& line, std::size_t length)
{
    const std::size_t kept = line.name.size() + line.value.size() + (line.hasEquals ? 1 : 0);
    switch (line.kind) {
    case IniLineKind::Nothing:
        if (!line.name.empty() || !line.value.empty() || line.hasEquals)
            return "a line of nothing holds text";
        break;
    case IniLineKind::Section:
        if (!line.value.empty() || line.hasEquals || line.name.size() + 2 > length)
            return "a section header holds more than its name " + Quoted(line.name);
        break;
    case IniLineKind::Entry:
        if ((!line.hasEquals && !line.value.empty()) || kept > length || (line.name.empty() && !line.hasEquals))
            return "an entry " + Quoted(line.name) + " = " + Quoted(line.value) + " is malformed";
        break;
    }
    return {};
}

// The bytes a Windows text-mode stream delivers: CR LF as LF, any other CR
// as it is, nothing from the first Ctrl-Z on.
std::string AsTextModeReadsIt(const std::string& bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        text += bytes[i];
    }
    return text;
}

// The contents of a file as the dialect defines them, from the line scanner
// alone: pieces of at most IniPieceBytes bytes of what the stream delivers,
// that end after an LF, each cut at its first NUL; headers open or reopen a
// section, the last entry wins.
std::string ExpectedContents(const std::string& fileBytes, Contents& contents)
{
    const std::string bytes = AsTextModeReadsIt(fileBytes);
    Entries* current = &contents[""];
    std::size_t position = 0;
    while (position < bytes.size()) {
        std::size_t end = position;
        while (end < bytes.size() && end - position < static_cast<std::size_t>(IniPieceBytes))
            if (bytes[end++] == '\n')
                break;
        const std::size_t length = std::strlen(std::string(bytes, position, end - position).c_str());
        const char* piece = bytes.data() + position;
        position = end;
        if (length == 0)
            continue;
        IniLine line = ScanIniLine(piece, length);
        if (std::string problem = CheckScannedLine(line, length); !problem.empty())
            return problem;
        if (line.kind == IniLineKind::Section)
            current = &contents[line.name];
        else if (line.kind == IniLineKind::Entry)
            (*current)[line.name] = line.value;
    }
    return {};
}

struct FloatLookup {
    bool present = false;    // no error was raised
    uint32_t bits = 0;
    std::string error;       // "invalid_argument: ..." or "out_of_range: ..."
};

uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Only the two errors a present value may raise are caught; anything else
// is a fault and goes to the caller.
FloatLookup LookUpFloat(const IniFile& file, const std::string& section, const std::string& key, float defaultValue)
{
    FloatLookup result;
    try {
        result.bits = BitsOf(file.GetFloat(section, key, defaultValue));
        result.present = true;
    } catch (const std::invalid_argument& error) {
        result.error = std::string("invalid_argument: ") + error.what();
    } catch (const std::out_of_range& error) {
        result.error = std::string("out_of_range: ") + error.what();
    }
    return result;
}

// A key the file doesn't hold: every lookup gives exactly its default.
std::string CheckAbsent(const IniFile& file, const std::string& section, const std::string& key)
{
    const IniSection* found = file.GetSection(section);
    if (found && found->Find(key))
        return Where(section, key) + " is held but was never written";
    if (file.GetInt(section, key, -77) != -77 || file.GetInt(section, key, 2147483647) != 2147483647)
        return Where(section, key) + ": GetInt of an absent key ignores the default";
    if (file.GetBool(section, key, true) != true || file.GetBool(section, key, false) != false)
        return Where(section, key) + ": GetBool of an absent key ignores the default";
    const FloatLookup f = LookUpFloat(file, section, key, -0.375f);
    if (!f.present || f.bits != BitsOf(-0.375f))
        return Where(section, key) + ": GetFloat of an absent key ignores the default";
    return {};
}

// A key the file holds: the stored value is the written one, and no lookup
// lets the default through where a value decides.
std::string CheckPresent(const IniFile& file, const std::string& section, const std::string& key,
    const std::string& value)
{
    const IniSection* found = file.GetSection(section);
    if (!found)
        return "section " + Quoted(section) + " is missing";
    const std::string* stored = found->Find(key);
    if (!stored)
        return Where(section, key) + " is missing";
    if (*stored != value)
        return Where(section, key) + " holds " + Quoted(*stored) + ", written " + Quoted(value);

    const int32_t low = file.GetInt(section, key, -77);
    const int32_t high = file.GetInt(section, key, 2147483647);
    if (low != found->GetInt(key, -77))
        return Where(section, key) + ": the file's and the section's GetInt differ";
    if (low != high && (low != -77 || high != 2147483647))
        return Where(section, key) + ": GetInt depends on the default yet gives neither";
    if (file.GetBool(section, key, true) != file.GetBool(section, key, false))
        return Where(section, key) + ": GetBool of a present key gives the default";

    const FloatLookup a = LookUpFloat(file, section, key, -0.375f);
    const FloatLookup b = LookUpFloat(file, section, key, 1024.0f);
    if (a.present != b.present || a.bits != b.bits || a.error != b.error)
        return Where(section, key) + ": GetFloat of a present key depends on the default";
    if (!a.present && a.error != "invalid_argument: invalid stof argument"
        && a.error != "out_of_range: stof argument out of range")
        return Where(section, key) + ": GetFloat raised " + Quoted(a.error);
    return {};
}

constexpr const char* SpriteIntKeys[] = {"Size", "TextureCount", "FrameIncrement"};
constexpr const char* SpriteFloatKeys[] = {"SpriteScale", "ColorA", "ColorR", "ColorG", "ColorB", "ShadowScale"};

// The lookups the module makes at start-up, as it makes them.
std::string CheckModuleLookups(const IniFile& file, const Contents& contents)
{
    std::vector<std::pair<std::string, std::string>> keys = {
        {"Sprite Options", "filter"}, {"Sprite Options", "rendershadow"}};
    for (const char* section : {"Object", "Effect"}) {
        for (const char* key : SpriteIntKeys)
            keys.emplace_back(section, key);
        for (const char* key : SpriteFloatKeys)
            keys.emplace_back(section, key);
    }
    (void)file.GetInt("Sprite Options", "filter", 1);
    (void)file.GetBool("Sprite Options", "rendershadow", true);
    for (const char* section : {"Object", "Effect"}) {
        for (const char* key : SpriteIntKeys)
            (void)file.GetInt(section, key, 4);
        for (const char* key : SpriteFloatKeys)
            (void)LookUpFloat(file, section, key, 1.0f);
    }
    for (const auto& [section, key] : keys) {
        const auto found = contents.find(section);
        const bool held = found != contents.end() && found->second.count(key);
        std::string problem = held ? CheckPresent(file, section, key, found->second.at(key))
                                   : CheckAbsent(file, section, key);
        if (!problem.empty())
            return problem;
    }
    return {};
}

// Lookups of names the input itself brings, in sections where they may or
// may not have been written; bounded, so one input stays fast.
std::string CheckCrossLookups(const IniFile& file, const Contents& contents)
{
    constexpr std::size_t MaxSections = 16, MaxKeys = 48;
    std::vector<std::string> sections;
    std::set<std::string> keys;
    for (const auto& [section, entries] : contents) {
        if (sections.size() < MaxSections)
            sections.push_back(section);
        for (const auto& entry : entries)
            if (keys.size() < MaxKeys)
                keys.insert(entry.first);
    }
    for (const std::string& key : keys) {
        // A key used as a section name: held exactly when it was a header.
        if ((file.GetSection(key) != nullptr) != (contents.count(key) != 0))
            return "section " + Quoted(key) + (contents.count(key) ? " is missing" : " was never written");
        for (const std::string& section : sections) {
            const Entries& entries = contents.at(section);
            if (entries.count(key))
                continue;
            if (std::string problem = CheckAbsent(file, section, key); !problem.empty())
                return problem;
        }
    }
    return {};
}

}  // namespace

std::string CheckIniInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The scanner on raw bytes, NULs and line ends included.
    if (std::string problem = CheckScannedLine(ScanIniLine(bytes.data(), bytes.size()), bytes.size());
        !problem.empty())
        return "whole input: " + problem;

    Contents contents;
    if (std::string problem = ExpectedContents(bytes, contents); !problem.empty())
        return problem;

    // A file loaded before must leave nothing behind.
    const std::string staleSection = "\x01stale", staleKey = "\x01key";
    IniFile file;
    {
        ByteStream stale("[" + staleSection + "]\n" + staleKey + "=1\n=2\n");
        if (!stale.file)
            return "cannot make a stream";
        file.Load(stale.file);
    }
    {
        ByteStream input(bytes);
        if (!input.file)
            return "cannot make a stream";
        // Load starts from the stream's start wherever it stands.
        std::fseek(input.file, 0, SEEK_END);
        file.Load(input.file);
    }
    if (!file.GetSection(""))
        return "the initial section is missing";
    if (!contents.count(staleSection) && file.GetSection(staleSection))
        return "a section of the file loaded before is still there";
    if (!contents[""].count("") && file.GetSection("")->Find(""))
        return "an entry of the file loaded before is still there";

    if (file.SectionCount() != contents.size())
        return "the file holds " + std::to_string(file.SectionCount()) + " sections, written "
            + std::to_string(contents.size());
    for (const auto& [section, entries] : contents) {
        for (const auto& [key, value] : entries)
            if (std::string problem = CheckPresent(file, section, key, value); !problem.empty())
                return problem;
        if (const std::size_t held = file.GetSection(section)->EntryCount(); held != entries.size())
            return "section " + Quoted(section) + " holds " + std::to_string(held) + " entries, written "
                + std::to_string(entries.size());
    }
    if (std::string problem = CheckModuleLookups(file, contents); !problem.empty())
        return problem;
    return CheckCrossLookups(file, contents);
}
