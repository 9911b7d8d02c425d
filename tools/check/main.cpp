// fliprings-check [--fix] [MODFOLDER]: reads the mod folder's settings files
// as the module will, and its manifest and art as the loader will, and says
// what takes effect and what is wrong; --fix mends what has a plain meaning.
#include "base/files/file_services.h"
#include "base/files/narrow_path.h"
#include "check/checker.h"
#include "check/fix_apply.h"
#include "desktop/command_line.h"
#include "desktop/desktop.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Settles which folder to work on, then either mends it and reports on the result, or reports
// first and afterwards tells or asks the user about possible fixes. The folder is taken before
// anything is checked or planned, and the exit code comes from the report unless a write failed.
const char Usage[] =
    "usage: fliprings-check [--fix] [MODFOLDER]\n"
    "       fliprings-check --version\n"
    "Checks MODFOLDER (default: the current folder): config.ini and system/sprite.ini as\n"
    "fliprings reads them, mod.ini and the textures as the mod loader reads them, and prints\n"
    "every setting in effect.\n"
    "--fix  mends the settings files where the meaning is plain (encoding, blanks, letter\n"
    "       case) and the archives' index.txt (encoding, blanks around the comma, names in\n"
    "       UTF-8), keeping each original as FILE.bak, and reports the rest.\n"
    "Exit status: 0 no problems, 1 warnings, 2 errors (or a file that --fix could not write).\n";

// Keeps a double-clicked window open until the user has read it; the exit code passes through
// unchanged.
int Finish(bool doubleClicked, int exitCode)
{
    if (doubleClicked)
        desktop::WaitForEnter();
    return exitCode;
}

// Mends what it can, then reports on the folder as it is afterwards.
int Fix(const base::ShownPath& folder)
{
    const check::FixPlan plan = check::PlanFixes(folder);
    const bool fixed = check::ApplyFixes(plan, base::SystemFileServices(), stdout);
    bool refused = false;
    // A refused file has no mended form but is still a problem, so "Nothing to fix." would
    // mislead.
    for (const check::FilePlan& file : plan.files)
        refused = refused || !file.refused.empty();
    if (!plan.HasChanges() && !refused)
        std::printf("Nothing to fix.\n");
    std::printf("\n");
    const check::Report report = check::CheckModFolder(folder);
    check::PrintReport(stdout, folder, report);
    // A failed write gives 2 even when the report itself finds less.
    return fixed ? check::ExitCode(report) : 2;
}

// How many changes --fix would make.
int FixableLines(const base::ShownPath& folder)
{
    // Counts changes rather than files, a noted change of encoding among them.
    int changes = 0;
    for (const check::FilePlan& file : check::PlanFixes(folder).files)
        changes += static_cast<int>(file.changes.size());
    return changes;
}

// A double click gets the offer that --fix makes from a console.
int OfferFix(const base::ShownPath& folder, int exitCode)
{
    // This plan serves only to decide whether to ask. Fix makes its own, so it works from the
    // files as they are after the answer.
    if (!check::PlanFixes(folder).HasChanges())
        return exitCode;
    std::printf("\nfix what it can? (y/N) ");
    // The prompt ends without a line break, so it could stay in the buffer while the program
    // waits.
    std::fflush(stdout);
    char answer[16] = {};
    // End of input or any first letter but y counts as no, and the first report's exit code
    // stands.
    if (!std::fgets(answer, sizeof answer, stdin) || (answer[0] != 'y' && answer[0] != 'Y'))
        return exitCode;
    std::printf("\n");
    return Fix(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    const desktop::Tool tool{"fliprings-check", Usage, {{"--fix", nullptr}}, 1};
    desktop::CommandLine line;
    if (int status = 0; !desktop::ReadCommandLine(tool, desktop::ProgramArguments(argc, argv), line, status))
        return status;
    const bool fix = line.Has("--fix");
    const bool doubleClicked = desktop::DoubleClicked();
    // Must happen before the folder is taken, since without an operand the path stays empty.
    if (doubleClicked && line.operands.empty())
        desktop::GoToOwnFolder();
    const std::filesystem::path given = line.operands.empty() ? std::filesystem::path() : line.operands[0];
    std::error_code error;
    // With the error_code form, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (!given.empty() && !std::filesystem::is_directory(given, error)) {
        desktop::ReportFailure(tool, base::NarrowName(given) + ": no such folder");
        return Finish(doubleClicked, desktop::CannotStart);
    }
    base::ShownPath folder;
    if (!desktop::TakeModFolder(tool, given, folder))
        return Finish(doubleClicked, desktop::CannotStart);
    if (fix)
        return Finish(doubleClicked, Fix(folder));
    const check::Report report = check::CheckModFolder(folder);
    check::PrintReport(stdout, folder, report);
    const int exitCode = check::ExitCode(report);
    if (doubleClicked)
        return Finish(doubleClicked, OfferFix(folder, exitCode));
    // Only a hint: fixable lines do not alter the exit code.
    if (const int lines = FixableLines(folder))
        std::printf("fliprings-check --fix makes %d %s where the meaning is plain, keeping each original as a .bak "
                    "file.\n",
                    lines, lines == 1 ? "change" : "changes");
    return exitCode;
}
