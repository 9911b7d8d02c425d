// The loader's manifest. The loader reads it with a reader of its own, not
// ours, so only the plainest form is trusted: Key=Value lines and nothing else.
#include "check/folder_checks.h"

#include "base/files/find.h"
#include "base/files/read.h"
#include "base/mod/mod_folder.h"
#include "base/text/encoding.h"
#include "base/text/show.h"
#include "base/text/trim.h"
#include "check/text.h"

#include <map>

namespace check {
namespace {

const char* const ManifestName = base::ManifestFile;
const char* const ManifestKeys[] = {"Name", "Author", "Description", "Version", "DLLFile"};

// Why a manifest line is not plain Key=Value; empty when it is.
std::string NotPlain(const std::string& line)
{
    // The caller must have skipped blank lines: front() below needs at least one character left
    // after trimming.
    const std::string trimmed = base::Trim(line);
    if (trimmed.front() == ';' || trimmed.front() == '#')
        return "a comment";
    if (trimmed.front() == '[')
        return "a section header";
    // The first "=" divides the line, so a later one belongs to the value: "Name=a=b" gives "Name"
    // and "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return "no \"=\"";
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    // "Name = x" leaves the key as "Name ", which differs from its trimmed form. An empty value
    // passes, so "Author=" counts as plain.
    if (key != base::Trim(key) || (!value.empty() && value != base::Trim(value)))
        return "blanks around \"=\" or at the ends";
    if (IsQuoted(value))
        return "quotes around the value";
    return {};
}

}  // namespace

void CheckManifest(const std::filesystem::path& folder, std::vector<base::Problem>& diagnostics)
{
    const auto add = [&](int line, base::Severity severity, std::string message) {
        diagnostics.push_back({ManifestName, line, severity, std::move(message)});
    };
    std::string bytes;
    const std::filesystem::path found = base::FindEntry(folder, ManifestName);
    // A missing file is turned into a read fault, so the checks below handle it together with a
    // failed read; found.empty() later tells the two apart in the message.
    const base::FileRead read = found.empty() ? base::FileRead{base::ReadFault::CannotRead}
                                              : base::ReadBytes(found, base::FileKind::Text, bytes);
    // Asked before the general fault, so that a file with a size problem gets this message alone
    // and is not called unreadable as well.
    if (const std::string size = base::SizeWords(read, base::FileKind::Text); !size.empty()) {
        add(0, base::Severity::Error,
            size + ", so it is not read here; the mod loader's manifest holds five Key=Value lines (Name, Author, "
                   "Description, Version and DLLFile)");
        return;
    }
    if (!read) {
        add(0, base::Severity::Error,
            (found.empty() ? std::string("not found: the mod loader lists a mod only when its folder holds this manifest")
                           : "could not be read (" + read.reason + "): the mod loader lists a mod only when it can read "
                             "this manifest") +
                " (Name, Author, Description, Version and DLLFile, one Key=Value line each)");
        return;
    }
    const base::DetectedEncoding encoding = base::DetectEncoding(bytes);
    base::ReportEncoding(encoding, ManifestName, "the mod loader may not read it",
                         "save it as ANSI or UTF-8 without BOM", diagnostics);
    // Lines and keys are matched byte by byte below, which cannot work on two-byte characters.
    if (encoding.encoding == base::Encoding::Utf16Le || encoding.encoding == base::Encoding::Utf16Be)
        return;
    if (encoding.encoding == base::Encoding::Utf8Bom)
        bytes.erase(0, 3);

    // A key set twice keeps its last line. Keys are compared exactly, so "name" does not stand in
    // for "Name".
    std::map<std::string, std::pair<int, std::string>> values;  // key: line and value
    const std::vector<std::string> lines = base::SplitLines(bytes).lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (base::IsAllSpace(lines[i]))
            continue;
        // The warning does not drop the line: "Name = x" is still stored as Name below, so it is
        // not reported missing too. A commented ";Name=x" is stored under ";Name" and does not
        // count.
        if (const std::string why = NotPlain(lines[i]); !why.empty()) {
            add(number, base::Severity::Warning,
                "\"" + base::ShowShort(lines[i]) + "\" is not a plain Key=Value line (" + why +
                    "): the mod loader reads this file with a reader of its own, so keep it plain");
        }
        const std::size_t equals = lines[i].find('=');
        if (equals != std::string::npos)
            values[base::Trim(lines[i].substr(0, equals))] = {number, base::Trim(lines[i].substr(equals + 1))};
    }
    for (const char* key : ManifestKeys)
        if (!values.count(key))
            add(0, base::Severity::Error,
                std::string("no ") + key + "= line: the manifest needs Name, Author, Description, Version and DLLFile");

    if (const auto dll = values.find("DLLFile"); dll != values.end()) {
        std::string relative = dll->second.second;
        // "bin\mod.dll" is looked up as "bin/mod.dll", while the message shows the value as
        // written.
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        if (relative.empty() || base::FindBelow(folder, relative, base::EntryKind::File).empty())
            add(dll->second.first, base::Severity::Error,
                "DLLFile: \"" + base::ShowShort(dll->second.second) +
                    "\" names no file in the mod folder, so the mod loader has no module to load");
    }
}

}  // namespace check
