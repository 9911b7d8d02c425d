// What is wrong in a mod folder, one line each, as every tool says it: the
// checker reports all of them, the preview those about the art.
#pragma once

#include "base/text/encoding.h"

#include <string>
#include <vector>

namespace base {

enum class Severity { Warning, Error };

struct Problem {
    std::string file;  // path inside the mod folder, native separators ("system\\sprite.ini")
    int line;          // 1-based; 0 for the file as a whole
    Severity severity;
    std::string message;
};

// "FOLDER\FILE:LINE: error: MESSAGE", the folder as given ("" for the
// current one).
std::string FormatProblem(const std::string& folder, const Problem& problem);

// A warning that names a text file's encoding and what to do about it, when
// it is not plain bytes. `remedy` ends the message.
void ReportEncoding(const DetectedEncoding& detected, const std::string& file, const std::string& effect,
                    const std::string& remedy, std::vector<Problem>& problems);

}  // namespace base
