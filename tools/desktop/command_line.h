// The command line of every tool, read one way: options that begin with
// "-" (some take the next argument as their value), operands (the mod
// folder), "--help" or "-h" and "--version" alike in each; and one rule for
// a failure: "TOOL: what went wrong" on stderr, nothing on stdout, and the
// same exit status for the same case in every tool.
#pragma once

#include "base/mod/shown_path.h"

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

struct ToolOption {
    const char* name;       // "--fix", "-o"
    const char* valueName;  // "FILE" when it takes the next argument; null when it takes none
};

struct Tool {
    const char* name;   // "fliprings-check"
    const char* usage;  // the text --help prints, "usage: ..." first
    std::vector<ToolOption> options;
    int mostOperands = 1;
};

struct CommandLine {
    struct Given {
        std::string option;           // as spelt
        std::filesystem::path value;  // for an option with a value
    };
    std::vector<Given> options;                   // in order
    std::vector<std::filesystem::path> operands;  // in order

    bool Has(const std::string& option) const;
    // The value last given to `option`; empty when none.
    std::filesystem::path Value(const std::string& option) const;
};

// The program's arguments after its own name, with every character the user
// gave (on Windows read as wide characters, not through the ANSI code page).
std::vector<std::filesystem::path> ProgramArguments(int argc, char** argv);

// Reads `arguments`. True when the tool goes on with `line`. False when it
// is done, with its exit status in `status`: 0 after --help (the usage on
// stdout) or --version ("TOOL VERSION"), 2 after a command line it cannot
// read (reported as a failure, with the usage).
bool ReadCommandLine(const Tool& tool, const std::vector<std::filesystem::path>& arguments, CommandLine& line,
                     int& status);

// The exit status of a tool that cannot start on what it was given: a
// command line it cannot read, a mod folder it cannot work on.
inline constexpr int CannotStart = 2;

// "TOOL: MESSAGE" on stderr, the one way a tool says that it failed.
void ReportFailure(const Tool& tool, const std::string& message);

// A command line the tool cannot read: "TOOL: MESSAGE", then the usage, on
// stderr. Returns CannotStart.
int RefuseCommandLine(const Tool& tool, const std::string& message);

// The mod folder `given` (empty: the current folder) made the one value the
// tool hands down, in `folder`. False, said as a failure, when the module
// could not take its path (a character outside the system's ANSI code page:
// base::UnplainFolderWord) or the game could not open the files in it (a
// path too long: base::LongFolderWord), before anything is read or
// written; the tool then ends with CannotStart.
bool TakeModFolder(const Tool& tool, const std::filesystem::path& given, base::ShownPath& folder);

}  // namespace desktop
