// fliprings-art: brings a modder's art into a mod folder as a texture
// archive (import; also what a file dropped on the program does), and draws
// the mod's own textures (draw, which the package command runs).
#include "art/archives.h"
#include "art/import.h"
#include "art/pack.h"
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

const char Usage[] =
    "usage: fliprings-art import SOURCE [--archive OBJ_RING|EFF_RING] [--frame WxH] [--size N]\n"
    "                            [MODFOLDER]\n"
    "       fliprings-art SOURCE           (a file or folder dropped on the program)\n"
    "       fliprings-art draw MODFOLDER\n"
    "       fliprings-art pack [MODFOLDER]\n"
    "       fliprings-art --version\n"
    "import  makes SOURCE the textures of an archive of MODFOLDER (default: the current\n"
    "        folder; for a dropped SOURCE, the program's own folder): textures/OBJ_RING/\n"
    "        (the ring) or textures/EFF_RING/ (the collect effect), and sets TextureCount\n"
    "        in system/sprite.ini (and FrameIncrement for a GIF, to keep its speed).\n"
    "        What stood there is kept in backup/, sprite.ini as sprite.ini.bak.\n"
    "        SOURCE: a strip or grid of frames in one PNG (square frames of its shorter\n"
    "        side, or --frame WxH), an animated GIF, or a folder of frames named in order\n"
    "        (coin_1.png, coin_2.png ... coin_10.png).\n"
    "--size N  every texture N x N (a power of two, 8 to 1024), frames scaled to fill it;\n"
    "        without it frames over 256 are scaled down to 256, smaller ones kept as they are.\n"
    "draw    draws the mod's own ring and effect textures into MODFOLDER/textures/.\n"
    "pack    writes MODFOLDER.zip beside MODFOLDER (default: the current folder) for players:\n"
    "        the folder as they need it, without backups, .bak and temporary files,\n"
    "        screenshots or preview pictures; refused when the checker finds an error.\n"
    "Exit status: 0 done, 1 nothing done (the reason is printed) or the checker finds an\n"
    "error in the result, 2 wrong arguments or a MODFOLDER the game could not take.\n";

// "import SOURCE MODFOLDER" is the most a command holds; Explorer passes
// every file dropped at once, so the count is told apart below.
constexpr int MostCommandOperands = 3;
const desktop::Tool Tool{
    "fliprings-art", Usage, {{"--archive", "ARCHIVE"}, {"--frame", "WxH"}, {"--size", "N"}}, 1 << 20};

int Wrong(const std::string& why)
{
    return desktop::RefuseCommandLine(Tool, why);
}

int Draw(const std::filesystem::path& given)
{
    base::ShownPath folder;
    if (!desktop::TakeModFolder(Tool, given, folder))
        return desktop::CannotStart;
    for (const art::DrawnArchive& archive : art::DrawnArchives) {
        std::string error;
        if (!art::WriteArchive(folder.path, archive, error)) {
            desktop::ReportFailure(Tool, error);
            return 1;
        }
        std::printf("textures/%s: %d frames of %d x %d, ids %u to %u\n", archive.info.name.c_str(), archive.frames,
                    art::TextureSide, art::TextureSide, archive.info.firstId,
                    archive.info.firstId + static_cast<unsigned>(archive.frames) - 1);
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
    if (!result.refused.empty()) {
        std::fflush(stdout);
        desktop::ReportFailure(Tool, "nothing imported: " + result.refused);
        return 1;
    }
    return check::ExitCode(result.report) != 2 ? 0 : 1;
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
        if (value.empty() || *end || !art::ValidTextureSide(static_cast<int>(side)) || side > 1024)
            return Wrong("--size " + value + ": a power of two from 8 to 1024");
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
                    "fliprings-art.exe to make it the ring's textures in this folder.\n\n%s", Usage);
        desktop::WaitForEnter();
        return 2;
    }
    return Wrong("nothing to do");
}
