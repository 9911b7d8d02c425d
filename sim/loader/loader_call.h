// One call the module made of the simulated loader's services, as the
// loader notes it.
#pragma once

#include <string>

namespace sim {

struct LoaderCall {
    enum class Kind { ResolvePath, RegisterArchive, Trap };
    Kind kind = Kind::Trap;
    std::string path;                  // ResolvePath: the relative path asked for
    const void* entry = nullptr;       // RegisterArchive: the entry's address
    std::string archiveName;           // RegisterArchive: the name, read at the call
    const void* textureList = nullptr; // RegisterArchive: the list pointer at the call
    int slot = -1;                     // Trap: which table slot was called
};

}  // namespace sim
