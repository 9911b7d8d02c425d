// fliprings-art pack: the mod folder as a player gets it, in one zip beside
// the folder (NAME.zip, the folder inside named NAME as the mod's is),
// once the checker finds no error in it: what a player needs and none of
// the working files (pack_files.h). The same folder packs to the same
// bytes: the entries sorted by name, each dated with the newest packed
// file's time, no extra fields. A zip of that name is written over, since
// it is this command's output; a failure leaves it as it was.
#pragma once

#include "art/pack_files.h"
#include "base/files/file_services.h"
#include "base/mod/shown_path.h"
#include "check/checker.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace art {

struct PackResult {
    std::string refused;     // why no zip was written; empty when it was
    base::ShownPath modFolder;
    check::Report report;    // the checker's on the mod folder
    std::string name;        // the mod's folder, as the zip holds it
    std::string zip;         // the zip file, as shown
    std::vector<std::string> entries;  // the zip's names, in order
    std::vector<LeftOut> leftOut;      // the working files left out
    std::int64_t time = 0;             // every entry's: the newest packed file's, seconds since 1970 UTC
    std::uintmax_t zipBytes = 0;
};

PackResult Pack(const base::ShownPath& modFolder, const base::FileServices& services);

// The checker's problem lines, then what the zip holds and what was left
// out; of a refused pack, the problem lines alone (the refusal is the
// program's to say, as a failure).
void PrintPack(std::FILE* out, const PackResult& result);

}  // namespace art
