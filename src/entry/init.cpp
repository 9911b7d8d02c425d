// The module's one start-up routine, as the mod loader calls it.
#include "entry/loader.h"
#include "entry/options.h"
#include "ini/ini_file.h"
#include "platform/report.h"
#include "render/effect_display.h"
#include "render/other_mods.h"
#include "render/ring_display.h"
#include "sprites/sprite_set.h"

#include <exception>
#include <memory>
#include <string>

namespace {

bool InitCalled = false;

// The setting that stopped start-up, when one did; read by Init's handlers,
// after the settings files are gone.
constinit SettingPlace StoppedAt;

void RunStartup(const char* modFolder, const LoaderServices& services)
{
    // 0. A look at the five routines before anything is asked or written:
    //    where another copy of fliprings already redirected them, it keeps
    //    the game and this copy stays off, its settings unread.
    if (!LookAtTargetsBeforeInstalling())
        return;

    // 1. The sprite definition file, wherever the loader says it is. A null
    //    answer reads as a missing file: every sprite setting keeps its default.
    const char* spritePath = services.ResolvePath(SpriteDefinitionFile);
    auto spriteSettings = std::make_shared<IniFile>(spritePath);

    // 2. The module's own settings, beside the DLL. The folder is used as given.
    const std::string settingsPath = std::string(modFolder ? modFolder : "") + "\\config.ini";
    auto settings = std::make_shared<IniFile>(modFolder ? settingsPath.c_str() : nullptr);

    // 3-4. The options.
    LoadOptions(*settings);

    // 5-6. Sprite sets, then their archives. A rejected setting stops here,
    // before the loader is handed anything.
    LoadSpriteSets(*spriteSettings, &StoppedAt);
    RegisterSpriteArchives(services);

    // 7-8. Redirections, last, once everything they read is in place.
    InstallRingDisplayHooks();
    InstallEffectHook();
    // Only now is another mod's redirection replaced, so only now named.
    ReportReplacedRedirections();

    // 9. Release the settings file, then the sprite definition file.
    settings.reset();
    spriteSettings.reset();
}

}  // namespace

// No exception may reach the loader: it is built by another compiler. So
// the whole routine is one try block, and its handlers only report, which
// cannot throw.
extern "C" void HOST_CDECL Init(const char* modFolder, const LoaderServices* services)
try {
    // A second run would move arrays whose addresses the loader keeps.
    if (InitCalled) {
        ReportStartupError("Init was called a second time; the call is ignored");
        return;
    }
    InitCalled = true;
    if (!services) {
        ReportStartupError("the loader passed no service table");
        return;
    }
    // Checked before anything is done, so a broken table stops start-up
    // cleanly instead of halfway through.
    if (!services->ResolvePath || !services->RegisterArchive) {
        ReportStartupError("the loader's service table lacks ResolvePath or RegisterArchive");
        return;
    }
    RunStartup(modFolder, *services);
} catch (const std::exception& error) {
    ReportStartupError(error.what(), StoppedAt);
} catch (...) {
    ReportStartupError("unknown error");
}
