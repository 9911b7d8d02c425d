// Writing a file whole.
#pragma once

#include <filesystem>
#include <string>

namespace base {

// Creates or replaces `file` with `bytes`. False, with a reason in `error`
// ("cannot create the file", with "there is no folder F" when that is why;
// "cannot write the file"), when it cannot.
bool WriteWholeFile(const std::filesystem::path& file, const std::string& bytes, std::string& error);

}  // namespace base
