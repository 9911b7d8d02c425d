#include "tests/fuzz/fuzz_targets.h"

namespace {

const FuzzTarget Targets[] = {
    {"settings", "the settings reader (src/ini), against the line scanner", CheckIniInput},
    {"index", "a texture archive's index.txt, as the preview and the checker read it", CheckIndexInput},
    {"folder", "the checker over a whole mod folder, against the module's own reading", CheckFolderInput},
    {"fix", "fliprings-check --fix: the fixed files read as meant, and a second run changes nothing", CheckFixInput},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets()
{
    return Targets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name)
{
    for (const FuzzTarget& target : Targets)
        if (name == target.name)
            return &target;
    return nullptr;
}
