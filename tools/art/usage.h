// fliprings-art's usage, as --help prints it, and the ranges it gives, each
// made from the constant the program checks against.
#pragma once

#include <string>

namespace art {

// "8 to 1024": the texture sides --size takes.
std::string SizeRange();

// The text --help prints, "usage: ..." first.
const std::string& Usage();

}  // namespace art
