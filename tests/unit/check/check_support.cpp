/*
 * Sets up a mod folder for one check and turns what comes out into strings the tests can compare.
 * CheckFiles writes the sample mod first, then the settings files, and runs the checker;
 * DiagnosticLines and Printed turn a report or a printing function into text.
 */
#include "tests/unit/check/check_support.h"

#include "base/files/scratch_stream.h"
#include "base/mod/shown_path.h"

#include <stdexcept>

namespace checktest {

std::string Native(std::string text)
{
    // The checker's messages hold no "/" but in paths.
    return base::NativePath(text);
}

std::vector<std::string> DiagnosticLines(const check::Report& report)
{
    std::vector<std::string> lines;
    for (const base::Problem& diagnostic : report.diagnostics)
        lines.push_back(base::FormatProblem("", diagnostic));
    return lines;
}

check::Report CheckFiles(const std::optional<std::string>& config, const std::optional<std::string>& sprite)
{
    TempModFolder folder;
    WriteSampleMod(folder.Path());
    // An empty string still writes a file; only null leaves it out.
    if (config)
        folder.Write("config.ini", *config);
    if (sprite)
        folder.Write("system/sprite.ini", *sprite);
    // The folder object ends with this call, so only the report outlives it.
    return check::CheckModFolder(folder.ToolPath());
}

std::string Printed(const std::function<void(std::FILE*)>& print)
{
    std::FILE* out = base::OpenScratchStream();
    // Throws because gtest's ASSERT macros cannot be used in a function that returns a value.
    if (!out)
        throw std::runtime_error("no scratch file for the printed text");
    print(out);
    std::rewind(out);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;)
        printed += static_cast<char>(c);
    std::fclose(out);
    return printed;
}

}  // namespace checktest
