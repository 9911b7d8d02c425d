// fliprings-art: brings a modder's art into a mod folder as a texture
// archive (import; also what a file dropped on the program does), lists and
// restores the art it replaced, finishes or undoes a change cut short, and
// draws the mod's own textures (draw, which the package command runs).
#include "art/archives.h"
#include "art/backups.h"
#include "art/folder_change.h"
#include "art/import.h"
#include "art/pack.h"
#include "art/prepare.h"
#include "art/restore.h"
#include "art/usage.h"
#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "base/mod/mod_folder.h"
#include "desktop/command_line.h"
#include "desktop/desktop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// "import SOURCE MODFOLDER" is the most a command holds; Explorer passes
// every file dropped at once, so the count is told apart below.
constexpr int MostCommandOperands = 3;
const desktop::Tool Tool{
    "fliprings-art", art::Usage().c_str(), {{"--archive", "ARCHIVE"}, {"--frame", "WxH"}, {"--size", "N"}}, 1 << 20};

int Wrong(const std::string& why)
{
    return desktop::RefuseCommandLine(Tool, why);
}

// A change that was refused: "nothing imported: WHY", or, when what stood
// before could not be put back, that the change did not finish.
int Refused(const art::ImportResult& result, const char* nothing)
{
    std::fflush(stdout);
    desktop::ReportFailure(Tool, (result.unfinished ? std::string("it did not finish: ") : std::string(nothing)) +
                                     result.refused);
    return 1;
}

int Draw(const std::filesystem::path& given)
{
    base::ShownPath folder;
    if (!desktop::TakeModFolder(Tool, given, folder))
        return desktop::CannotStart;
    for (const art::DrawnArchive& archive : art::DrawnArchives) {
        const art::ImportResult result = art::DrawArchive(folder, archive, base::SystemFileServices());
        if (!result.recovered.empty())
            std::printf("First: %s.\n", result.recovered.c_str());
        if (!result.refused.empty()) {
            std::fputs(result.settingsWritten.c_str(), stdout);
            return Refused(result, "nothing drawn: ");
        }
        std::printf("textures/%s: %d frames of %d x %d, ids %u to %u\n", archive.info.name.c_str(), archive.frames,
                    art::TextureSide, art::TextureSide, archive.info.firstId,
                    archive.info.firstId + static_cast<unsigned>(archive.frames) - 1);
        if (!result.keptIn.empty())
            std::printf("What stood there before is kept in %s (fliprings-art restore %d brings it back)\n",
                        result.keptIn.c_str(), result.backupNumber);
        std::fputs(result.settingsWritten.c_str(), stdout);
    }
    return 0;
}

// The import, said on standard output, or refused on standard error: 0
// when the art is in and the checker finds no error in the mod folder, 1
// otherwise.
int RunImport(const art::ImportOptions& options)
{
    const art::ImportResult result = art::Import(options, base::SystemFileServices());
    art::PrintImport(stdout, result);
    if (!result.refused.empty())
        return Refused(result, "nothing imported: ");
    return check::ExitCode(result.report) != 2 ? 0 : 1;
}

// "list", "restore N", "finish" and "undo", each with its MODFOLDER or none.
int BackupCommand(const std::string& command, const desktop::CommandLine& line)
{
    const std::size_t operands = command == "restore" ? 2 : 1;
    if (line.operands.size() < operands)
        return Wrong("restore wants the number of a backup (fliprings-art list shows them)");
    if (line.operands.size() > operands + 1)
        return Wrong("too many arguments");
    base::ShownPath folder;
    if (!desktop::TakeModFolder(Tool, line.operands.size() > operands ? line.operands[operands] : "", folder))
        return desktop::CannotStart;
    if (command == "list") {
        art::PrintBackups(stdout, art::ListBackups(folder));
        return 0;
    }
    if (command == "restore") {
        const art::ImportResult result =
            art::Restore(folder, base::NarrowName(line.operands[1]), base::SystemFileServices());
        art::PrintRestore(stdout, result);
        if (!result.refused.empty())
            return Refused(result, "nothing restored: ");
        return check::ExitCode(result.report) != 2 ? 0 : 1;
    }
    const art::CutShortEnd end = art::FinishCutShort(folder, command == "undo", base::SystemFileServices());
    if (!end.found) {
        std::printf("Nothing to %s: no change of the art in %s was cut short.\n", command.c_str(),
                    folder.shown.empty() ? "the current folder" : folder.shown.c_str());
        return 0;
    }
    if (!end.done) {
        desktop::ReportFailure(Tool, end.words);
        return 1;
    }
    std::printf("%s.\n", end.words.c_str());
    return 0;
}

// "pack [MODFOLDER]": the zip said on standard output, or refused on
// standard error after the checker's lines.
int PackCommand(const desktop::CommandLine& line)
{
    if (line.operands.size() > 2)
        return Wrong("one mod folder only");
    base::ShownPath folder;
    if (!desktop::TakeModFolder(Tool, line.operands.size() == 2 ? line.operands[1] : "", folder))
        return desktop::CannotStart;
    const art::PackResult result = art::Pack(folder, base::SystemFileServices());
    art::PrintPack(stdout, result);
    if (result.refused.empty())
        return 0;
    std::fflush(stdout);
    desktop::ReportFailure(Tool, "nothing packed: " + result.refused);
    return 1;
}

// "import SOURCE [MODFOLDER]" with its options.
int ImportCommand(const desktop::CommandLine& line)
{
    art::ImportOptions options;
    if (line.operands.size() < 2)
        return Wrong("import wants a SOURCE");
    if (line.operands.size() > MostCommandOperands)
        return Wrong("too many arguments");
    options.source = line.operands[1];
    if (line.Has("--archive")) {
        options.archive = base::NarrowName(line.Value("--archive"));
        if (!base::ArchiveNamed(options.archive))
            return Wrong("--archive " + options.archive + ": OBJ_RING (the ring) or EFF_RING (the effect)");
    }
    if (line.Has("--frame")) {
        const std::string value = base::NarrowName(line.Value("--frame"));
        if (!art::ParseFrameSize(value, options.frame))
            return Wrong("--frame " + value + ": the size of one frame, such as 64x64");
    }
    if (line.Has("--size")) {
        const std::string value = base::NarrowName(line.Value("--size"));
        char* end = nullptr;
        const long side = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end || side > art::LargestSizeOption || !art::ValidTextureSide(static_cast<int>(side)))
            return Wrong("--size " + value + ": a power of two from " + art::SizeRange());
        options.preparation.size = static_cast<int>(side);
    }
    // The module takes its folder as a narrow path: a folder the code page
    // cannot hold gets no art that the game would never find.
    if (!desktop::TakeModFolder(Tool, line.operands.size() > 2 ? line.operands[2] : "", options.modFolder))
        return desktop::CannotStart;
    return RunImport(options);
}

// A file or folder dropped on the program in Explorer: imported with every
// option at its default into the folder the program stands in.
int Dropped(const std::filesystem::path& argument)
{
    const bool doubleClicked = desktop::DoubleClicked();
    art::ImportOptions options;
    std::error_code error;
    // The folder made absolute, the name kept: Windows makes "CON.png" of
    // any folder the console device \\.\CON, and the import says why.
    const std::filesystem::path folder = argument.parent_path();
    options.source = (folder.empty() ? std::filesystem::current_path(error) : std::filesystem::absolute(folder, error)) /
                     argument.filename();
    options.dropped = true;
    desktop::GoToOwnFolder();
    const int status = desktop::TakeModFolder(Tool, "", options.modFolder) ? RunImport(options) : desktop::CannotStart;
    if (doubleClicked)
        desktop::WaitForEnter();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    desktop::CommandLine line;
    if (int status = 0; !desktop::ReadCommandLine(Tool, desktop::ProgramArguments(argc, argv), line, status))
        return status;
    const std::string command = line.operands.empty() ? "" : base::NarrowName(line.operands[0]);
    if (command == "import")
        return ImportCommand(line);
    // The options belong to the import alone.
    if (!line.options.empty())
        return Wrong(line.options.front().option + " goes with import only");
    if (command == "list" || command == "restore" || command == "finish" || command == "undo")
        return BackupCommand(command, line);
    if (command == "draw") {
        if (line.operands.size() != 2)
            return Wrong(line.operands.size() < 2 ? "draw wants a MODFOLDER" : "one mod folder only");
        return Draw(line.operands[1]);
    }
    if (command == "pack")
        return PackCommand(line);
    if (line.operands.size() == 1)
        return Dropped(line.operands[0]);
    if (line.operands.size() > 1) {
        // Frames selected in Explorer and dropped together arrive one an
        // argument: said in a window that stays open to be read.
        const bool doubleClicked = desktop::DoubleClicked();
        const int status = Wrong(std::to_string(line.operands.size()) +
                                 " files or folders at once: put the frames into one folder and drop that folder "
                                 "on the program, or drop one strip or one GIF");
        if (doubleClicked)
            desktop::WaitForEnter();
        return status;
    }
    // Double-clicked with nothing dropped on it: say how it is used.
    if (desktop::DoubleClicked()) {
        std::printf("Drop a strip of frames (one PNG), an animated GIF or a folder of numbered frames on\n"
                    "fliprings-art.exe to make it the ring's textures in this folder.\n\n%s", art::Usage().c_str());
        desktop::WaitForEnter();
        return 2;
    }
    return Wrong("nothing to do");
}
