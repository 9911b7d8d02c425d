// A file of the mod folder that is there but cannot be read (another user's,
// or held open by a program with no sharing) is said so with the system's
// reason by every tool that meets it: never "not found", never "changed
// since it was read", never passed over in silence.
#include "art/import.h"
#include "base/files/file_services.h"
#include "check/fix_apply.h"
#include "check/fix_plan.h"
#include "tests/unit/art/coin_art.h"
#include "tests/unit/base/unreadable_file.h"
#include "tests/unit/check/check_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using checktest::Native;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    return joined;
}

// What the checker, --fix or the import says of the folder.
std::string Checked(checktest::TempModFolder& folder)
{
    return Joined(checktest::DiagnosticLines(check::CheckModFolder(folder.ToolPath())));
}

std::string Fixed(checktest::TempModFolder& folder)
{
    return checktest::Printed([&](std::FILE* out) {
        check::ApplyFixes(check::PlanFixes(folder.ToolPath()), base::SystemFileServices(), out);
    });
}

std::string Imported(checktest::TempModFolder& folder)
{
    const std::vector<uint8_t> gif = arttest::CoinGif();
    folder.Write("coin.gif", std::string(gif.begin(), gif.end()));
    art::ImportOptions options;
    options.source = folder.Path() / "coin.gif";
    options.modFolder = folder.ToolPath();
    return art::Import(options, base::SystemFileServices()).refused;
}

TEST(UnreadableFiles, AreSaidSoWithTheSystemsReason)
{
    const struct {
        const char* file;
        std::function<std::string(checktest::TempModFolder&)> tool;
        const char* says;  // "FILE" for the file as the tool shows it
    } cases[] = {
        {"mod.ini", Checked,
         "mod.ini: error: could not be read (Permission denied): the mod loader lists a mod only when it can read "
         "this manifest"},
        {"config.ini", Checked,
         "config.ini: warning: could not be read (Permission denied), so all its settings take their defaults"},
        {"textures/OBJ_RING/index.txt", Checked,
         "textures/OBJ_RING/index.txt: error: could not be read (Permission denied), so the loader brings in no "
         "ring texture"},
        {"textures/OBJ_RING/ring1.png", Checked,
         "textures/OBJ_RING/ring1.png: error: could not be read (Permission denied), so frame 1 of the ring sprite "
         "has no texture"},
        {"config.ini", Fixed, "FILE: not fixed: it could not be read (Permission denied)"},
        {"textures/OBJ_RING/index.txt", Fixed, "FILE: not fixed: it could not be read (Permission denied)"},
        {"system/sprite.ini", Imported, "FILE: could not be read (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        checktest::TempModFolder folder;
        checktest::WriteSampleMod(folder.Path());
        // Mistakes for --fix to mend, were the files readable.
        folder.Write("config.ini", "[Sprite Options]\r\nFilter=1\r\n");
        folder.Write("system/sprite.ini", "[Object]\r\nTextureCount=4\r\n[Effect]\r\nTextureCount=4\r\n");
        folder.Write("textures/OBJ_RING/index.txt",
                     "2622600 , ring0.png\r\n2622601,ring1.png\r\n2622602,ring2.png\r\n2622603,ring3.png\r\n");
        const filestest::UnreadableFile unreadable(folder.Path() / c.file);
        if (!unreadable.StillReadable().empty())
            GTEST_SKIP() << unreadable.StillReadable();
        std::string says = Native(c.says);
        if (const std::size_t at = says.find("FILE"); at != std::string::npos)
            says.replace(at, 4, base::Inside(folder.ToolPath(), c.file).shown);
        const std::string said = c.tool(folder);
        EXPECT_NE(said.find(says), std::string::npos) << said;
        EXPECT_EQ(said.find("not found"), std::string::npos) << said;
        EXPECT_EQ(said.find("changed since it was read"), std::string::npos) << said;
    }
}

}  // namespace
