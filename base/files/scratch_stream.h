// A stream on a scratch file: what std::tmpfile promises, on every platform.
#pragma once

#include <cstdio>

namespace base {

// A binary read-write stream on a new file of its own, removed when the
// stream is closed; null when none can be made. Under Windows the C
// runtime's tmpfile picks names that collide between processes started
// together (about one call in fifteen gave no stream with a dozen running),
// so there the name carries the process id and a count, and the file is
// made only when it is new.
std::FILE* OpenScratchStream();

}  // namespace base
