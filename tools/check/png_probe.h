// Whether a file's bytes decode as a PNG picture, its size, and whether it
// keeps an alpha channel of its own.
#pragma once

#include <string>

namespace check {

// False, with the decoder's reason in `error`, when `bytes` are no PNG that
// decodes in full.
bool ProbePng(const std::string& bytes, int& width, int& height, bool& alpha, std::string& error);

}  // namespace check
