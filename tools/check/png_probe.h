// Whether a file's bytes decode as a PNG picture, and its size.
#pragma once

#include <string>

namespace check {

// False, with the decoder's reason in `error`, when `bytes` are no PNG that
// decodes in full.
bool ProbePng(const std::string& bytes, int& width, int& height, std::string& error);

}  // namespace check
