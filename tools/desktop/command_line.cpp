/*
 * Turns a tool's arguments into options and operands, checked against its Tool, and gives its
 * failures one form on stderr. ReadCommandLine walks the arguments once and stops at the first
 * that settles the outcome: a help or version request, or one it must refuse through
 * RefuseCommandLine. TakeModFolder is a separate step for a folder path and reports without the
 * usage.
 */
#include "desktop/command_line.h"

#include "base/files/narrow_path.h"
#include "base/mod/mod_folder.h"

#include <cstdio>

namespace desktop {

namespace {

// Matches the whole argument, so "--fix=x" does not find "--fix".
const ToolOption* FindOption(const Tool& tool, const std::string& option)
{
    for (const ToolOption& known : tool.options)
        if (option == known.name)
            return &known;
    return nullptr;
}

}  // namespace

bool CommandLine::Has(const std::string& option) const
{
    for (const Given& given : options)
        if (given.option == option)
            return true;
    return false;
}

std::filesystem::path CommandLine::Value(const std::string& option) const
{
    std::filesystem::path value;
    // No early return: with "-o a -o b" the loop runs on and b replaces a.
    for (const Given& given : options)
        if (given.option == option)
            value = given.value;
    return value;
}

bool ReadCommandLine(const Tool& tool, const std::vector<std::filesystem::path>& arguments, CommandLine& line,
                     int& status)
{
    bool operandsOnly = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = base::NarrowName(arguments[i]);
        if (operandsOnly || argument.empty() || argument[0] != '-') {
            line.operands.push_back(arguments[i]);
            if (static_cast<int>(line.operands.size()) > tool.mostOperands) {
                status = RefuseCommandLine(tool, tool.mostOperands == 1 ? "one mod folder only" : "too many arguments");
                return false;
            }
            continue;
        }
        if (argument == "--") {
            operandsOnly = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(tool.usage, stdout);
            status = 0;
            return false;
        } else if (argument == "--version") {
            std::printf("%s %s\n", tool.name, FLIPRINGS_VERSION);
            status = 0;
            return false;
        } else if (const ToolOption* known = FindOption(tool, argument)) {
            CommandLine::Given given{argument, {}};
            if (known->valueName) {
                if (i + 1 >= arguments.size()) {
                    status = RefuseCommandLine(tool, argument + " needs " + known->valueName);
                    return false;
                }
                // Takes the next argument whatever it looks like, so a value may begin with "-".
                // Moving i past it keeps it from being read again as an option or operand.
                given.value = arguments[++i];
            }
            line.options.push_back(given);
        } else {
            status = RefuseCommandLine(tool, "unknown option " + argument);
            return false;
        }
    }
    return true;
}

void ReportFailure(const Tool& tool, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", tool.name, message.c_str());
}

int RefuseCommandLine(const Tool& tool, const std::string& message)
{
    ReportFailure(tool, message);
    std::fputs(tool.usage, stderr);
    return CannotStart;
}

bool TakeModFolder(const Tool& tool, const std::filesystem::path& given, base::ShownPath& folder)
{
    folder = base::ModFolderPath(given);
    // Both words are worked out before the loop, but only the first that is not empty is reported.
    // By then folder is already set, even when the result is false.
    for (const std::string& word : {base::UnplainFolderWord(folder.path), base::LongFolderWord(folder.path)})
        if (!word.empty()) {
            ReportFailure(tool, word);
            return false;
        }
    return true;
}

}  // namespace desktop
