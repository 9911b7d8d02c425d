// The simulated mod loader: its service table, laid out as the loader's,
// noting every call the module makes of it.
#pragma once

#include "sim/loader/loader_call.h"

#include <functional>
#include <string>
#include <vector>

namespace sim {

// A service table laid out as the loader's. Only one exists at a time: the
// services are plain routines and find their loader through a static.
class Loader {
public:
    static constexpr int TableSlots = 32;
    static constexpr int RegisterArchiveSlot = 0x24 / 4;
    static constexpr int ResolvePathSlot = 0x44 / 4;

    Loader();
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    const void* Services() const { return table; }

    // What ResolvePath answers; a null answer when resolveToNull is set.
    std::string resolvedPath;
    bool resolveToNull = false;
    // Run by ResolvePath once it has noted the call, before it answers.
    std::function<void()> onResolvePath;

    // Where a mod is installed (the test bed's installed mod serves these):
    // when set, ResolvePath answers what `answerPath` gives for the path
    // asked (never null), and RegisterArchive, once it has noted the call,
    // hands `onRegisterArchive` the entry's name and texture list (neither
    // null).
    std::function<std::string(const char* relativePath)> answerPath;
    std::function<void(const char* archive, const void* textureList)> onRegisterArchive;

    std::vector<LoaderCall> calls;

private:
    void* table[TableSlots];
};

}  // namespace sim
