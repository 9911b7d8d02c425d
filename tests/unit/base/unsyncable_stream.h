// A stream that takes bytes but cannot be synced to a disk, to see whether
// the file service's close asks for the sync at all.
#pragma once

#include <cstdio>
#include <filesystem>

namespace filestest {

// Flushing it succeeds while nothing is written to it; syncing it fails.
// `scratch` names a file it may make. The caller closes it (through the
// file service under test).
std::FILE* UnsyncableStream(const std::filesystem::path& scratch);

}  // namespace filestest
