// The import's words: what it read and wrote and the settings it set; then
// the checker's report.
#include "art/import.h"

namespace art {

void PrintImport(std::FILE* out, const ImportResult& result)
{
    if (!result.recovered.empty())
        std::fprintf(out, "First: %s.\n", result.recovered.c_str());
    if (result.swapped) {
        std::fprintf(out, "Read %s.\n", result.described.c_str());
        // The note appears only when a frame is not exactly the texture's square: a 48x64 frame in
        // a side of 64 gives " (each frame 48x64, centred)", a 64x64 frame gives nothing.
        const std::string framed = result.frameWidth == result.side && result.frameHeight == result.side
                                       ? ""
                                       : " (each frame " + std::to_string(result.frameWidth) + "x" +
                                             std::to_string(result.frameHeight) + ", centred)";
        // The last id is counted from the first: first id 100 with 24 textures prints "ids 100 to
        // 123".
        std::fprintf(out, "%s: %d textures of %dx%d%s, %s to %s, ids %u to %u in index.txt\n",
                     result.archiveFolder.c_str(), result.textures, result.side, result.side, framed.c_str(),
                     result.firstFile.c_str(), result.lastFile.c_str(), result.firstId,
                     result.firstId + static_cast<unsigned>(result.textures) - 1);
    }
    PrintChangeEnd(out, result);
}

void PrintChangeEnd(std::FILE* out, const ImportResult& result)
{
    if (result.swapped && !result.keptIn.empty())
        std::fprintf(out, "What stood there before is kept in %s (fliprings-art restore %d brings it back)\n",
                     result.keptIn.c_str(), result.backupNumber);
    // PutNewArt sets no backup for the same art, so this line and the one above do not both appear
    // for its results.
    if (result.swapped && result.sameArt)
        std::fprintf(out, "%s held these very frames already: nothing is moved, and no backup is made\n",
                     result.archiveFolder.c_str());
    // Printed before the refusal ends the output, since a change that failed may still have words
    // on the settings file. The text brings its own line ends.
    std::fputs(result.settingsWritten.c_str(), out);
    // The refusal itself is left to the caller, which says it on standard error.
    if (!result.refused.empty())
        return;
    if (result.settingsAlready)
        std::fprintf(out, "%s: [%s] TextureCount is %d already\n", result.settingsFile.c_str(), result.section.c_str(),
                     result.textures);
    if (!result.timing.empty())
        std::fprintf(out, "%s\n", result.timing.c_str());
    for (const std::string& warning : result.warnings)
        std::fprintf(out, "warning: %s\n", warning.c_str());
    std::fprintf(out, "\nThe checker on the mod folder now:\n");
    check::PrintReport(out, result.modFolder, result.report);
}

}  // namespace art
