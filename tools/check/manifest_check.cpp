// The loader's manifest. The loader reads it with a reader of its own, not
// ours, so only the plainest form is trusted: Key=Value lines and nothing else.
#include "check/folder_checks.h"

#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "check/paths.h"
#include "check/text.h"

#include <map>

namespace check {
namespace {

const char* const ManifestName = base::ManifestFile;
// A key must match one of these exactly, since the map below compares bytes: "name=" does not
// count as Name.
const char* const ManifestKeys[] = {"Name", "Author", "Description", "Version", "DLLFile"};

// Why a manifest line is not plain Key=Value; empty when it is.
std::string NotPlain(const std::string& line)
{
    const std::string trimmed = Trim(line);
    // front() needs at least one character; CheckManifest skips all-space lines before it calls
    // here.
    if (trimmed.front() == ';' || trimmed.front() == '#')
        return "a comment";
    if (trimmed.front() == '[')
        return "a section header";
    // Searched in the untrimmed line, so that stray blanks are still there for the test below. The
    // first "=" splits, so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return "no \"=\"";
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    // "Name = Foo" fails here with the key "Name ", while "Author=" with nothing after it passes
    // as plain.
    if (key != Trim(key) || (!value.empty() && value != Trim(value)))
        return "blanks around \"=\" or at the ends";
    if (IsQuoted(value))
        return "quotes around the value";
    return {};
}

}  // namespace

// Appends to diagnostics and clears nothing. A manifest that can't be read, or is UTF-16, ends the
// check early; otherwise the lines are collected first, then the required keys and the DLL are
// looked up in what was collected.
void CheckManifest(const std::string& folder, std::vector<Diagnostic>& diagnostics)
{
    const auto add = [&](int line, Severity severity, std::string message) {
        diagnostics.push_back({ManifestName, line, severity, std::move(message)});
    };
    std::string bytes;
    const std::optional<std::string> found = FindIgnoringCase(folder, ManifestName);
    if (!found || !ReadBytes(JoinShown(folder, *found), bytes)) {
        add(0, Severity::Error,
            "not found: the mod loader lists a mod only when its folder holds this manifest "
            "(Name, Author, Description, Version and DLLFile, one Key=Value line each)");
        return;
    }
    const DetectedEncoding encoding = DetectEncoding(bytes);
    ReportEncoding(encoding, ManifestName, "the mod loader may not read it",
                   "save it as ANSI or UTF-8 without BOM", diagnostics);
    // UTF-16 puts a zero byte beside each ASCII letter, so no key would match and all five would
    // be called missing on top of the encoding message.
    if (encoding.encoding == Encoding::Utf16Le || encoding.encoding == Encoding::Utf16Be)
        return;
    // Left in place, the three bytes of the mark would become part of the first line's key.
    if (encoding.encoding == Encoding::Utf8Bom)
        bytes.erase(0, 3);

    // A key given twice keeps its last line and value.
    std::map<std::string, std::pair<int, std::string>> values;  // key: line and value
    const std::vector<std::string> lines = base::SplitLines(bytes).lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (IsAllSpace(lines[i]))
            continue;
        // A line that is not plain is still collected below, so "Name = Foo" brings one warning
        // and no false "no Name= line" error.
        if (const std::string why = NotPlain(lines[i]); !why.empty()) {
            add(number, Severity::Warning,
                "\"" + ShowShort(lines[i]) + "\" is not a plain Key=Value line (" + why +
                    "): the mod loader reads this file with a reader of its own, so keep it plain");
        }
        const std::size_t equals = lines[i].find('=');
        if (equals != std::string::npos)
            values[Trim(lines[i].substr(0, equals))] = {number, Trim(lines[i].substr(equals + 1))};
    }
    for (const char* key : ManifestKeys)
        if (!values.count(key))
            add(0, Severity::Error, std::string("no ") + key + "= line: the manifest needs Name, Author, Description, "
                                                             "Version and DLLFile");

    if (const auto dll = values.find("DLLFile"); dll != values.end()) {
        // Only this copy gets forward slashes for the lookup; the message quotes the value as
        // written.
        std::string relative = dll->second.second;
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        // An empty value is not looked up and counts as not found. Quotes are not taken off, so a
        // quoted name is looked up with them.
        const std::optional<std::string> module = relative.empty() ? std::nullopt : FindShownBelow(folder, relative);
        if (!module || !IsFile(*module))
            add(dll->second.first, Severity::Error,
                "DLLFile: \"" + ShowShort(dll->second.second) +
                    "\" names no file in the mod folder, so the mod loader has no module to load");
    }
}

}  // namespace check
