// fliprings-art MODFOLDER: draws the mod's own textures into
// MODFOLDER/textures/, one folder per archive with its index.txt.
#include "art/archives.h"

#include <cstdio>
#include <string>

namespace {

const char Usage[] =
    "usage: fliprings-art MODFOLDER\n"
    "Draws the ring and collect-effect textures into MODFOLDER/textures/OBJ_RING/ and\n"
    "MODFOLDER/textures/EFF_RING/ (PNG frames and index.txt), replacing those folders.\n"
    "Exit status: 0 written, 1 a file could not be written, 2 wrong arguments.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(Usage, stderr);
        return 2;
    }
    for (const art::ArtArchive& archive : art::Archives) {
        std::string error;
        if (!art::WriteArchive(argv[1], archive, error)) {
            std::fprintf(stderr, "fliprings-art: %s\n", error.c_str());
            return 1;
        }
        std::printf("textures/%s: %d frames of %d x %d, ids %u to %u\n", archive.name, archive.frames,
                    art::TextureSide, art::TextureSide, archive.firstId,
                    archive.firstId + static_cast<unsigned>(archive.frames) - 1);
    }
    return 0;
}
