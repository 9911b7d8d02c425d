/*
 * Builds the text of one problem for the console, and the warning for a text file that is not
 * plain bytes.
 */
#include "base/mod/problem.h"

#include "base/mod/shown_path.h"

namespace base {

std::string FormatProblem(const std::string& folder, const Problem& problem)
{
    std::string text = JoinShown(folder, problem.file);
    if (problem.line > 0)
        text += ":" + std::to_string(problem.line);
    text += problem.severity == Severity::Error ? ": error: " : ": warning: ";
    return text + problem.message;
}

void ReportEncoding(const DetectedEncoding& detected, const std::string& file, const std::string& effect,
                    const std::string& remedy, std::vector<Problem>& problems)
{
    if (detected.encoding == Encoding::Plain)
        return;
    problems.push_back(
        {file, 0, Severity::Warning, "the file is " + EncodingName(detected) + ", so " + effect + ": " + remedy});
}

}  // namespace base
