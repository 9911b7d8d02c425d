// fliprings-art MODFOLDER: draws the mod's own textures into
// MODFOLDER/textures/, one folder per archive with its index.txt.
#include "art/archives.h"
#include "desktop/command_line.h"

#include <cstdio>
#include <string>

namespace {

const char Usage[] =
    "usage: fliprings-art MODFOLDER\n"
    "       fliprings-art --version\n"
    "Draws the ring and collect-effect textures into MODFOLDER/textures/OBJ_RING/ and\n"
    "MODFOLDER/textures/EFF_RING/ (PNG frames and index.txt), replacing those folders.\n"
    "Exit status: 0 written, 1 a file could not be written, 2 wrong arguments.\n";

}  // namespace

int main(int argc, char** argv)
{
    const desktop::Tool tool{"fliprings-art", Usage, {}, 1};
    desktop::CommandLine line;
    if (int status = 0; !desktop::ReadCommandLine(tool, desktop::ProgramArguments(argc, argv), line, status))
        return status;
    if (line.operands.empty()) {
        desktop::ReportFailure(tool, "no mod folder given");
        std::fputs(Usage, stderr);
        return 2;
    }
    for (const art::ArtArchive& archive : art::Archives) {
        std::string error;
        if (!art::WriteArchive(line.operands[0], archive, error)) {
            desktop::ReportFailure(tool, error);
            return 1;
        }
        std::printf("textures/%s: %d frames of %d x %d, ids %u to %u\n", archive.name, archive.frames,
                    art::TextureSide, art::TextureSide, archive.firstId,
                    archive.firstId + static_cast<unsigned>(archive.frames) - 1);
    }
    return 0;
}
