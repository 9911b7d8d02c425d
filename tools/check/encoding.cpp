/*
 * Reads a file named by a narrow path through the shared base reader.
 */
#include "check/encoding.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"

namespace check {

bool ReadBytes(const std::string& path, std::string& bytes)
{
    return base::ReadBytes(base::PathFromNarrow(path), bytes);
}

}  // namespace check
