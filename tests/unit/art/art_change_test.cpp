// A change of the art (an import, a restore, a drawing) is one change of the
// mod folder: stopped at any step, with the way back failing too, the folder
// holds the old state, the new one, or a record that the checker names and
// that finish and undo take to the new state or back to the old; the next
// import finishes it first; what an import leaves before its record is
// named and cleared away; every rename is followed by a sync of its
// folder; and a failure after the moves says only what is true.
#include "art/folder_change.h"
#include "art/import.h"
#include "base/files/file_services.h"
#include "base/image/png.h"
#include "base/mod/folder_change.h"
#include "check/checker.h"
#include "tests/unit/art/folder_snapshot.h"
#include "tests/unit/check/check_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using arttest::Differences;
using arttest::Snapshot;

// A mod folder with art in place, and a strip of three frames to import.
struct Mod {
    checktest::TempModFolder folder;
    fs::path strip;

    Mod()
    {
        checktest::WriteSampleMod(folder.Path());
        folder.Write("config.ini", "[Sprite Options]\r\nfilter=0\r\n");
        folder.Write("system/sprite.ini", "[Object]\r\nTextureCount=4\r\nFrameIncrement=2\r\n");
        strip = folder.GameFolder() / "strip.png";
        base::Image picture(48, 16);
        for (int x = 0; x < picture.width; ++x)
            for (int y = 0; y < picture.height; ++y)
                picture.At(x, y) = {static_cast<uint8_t>(x * 5), 200, 90, 255};
        std::string error;
        EXPECT_TRUE(base::SavePng(strip, picture, error)) << error;
    }

    art::ImportResult Import(const base::FileServices& services) const
    {
        art::ImportOptions options;
        options.source = strip;
        options.modFolder = folder.ToolPath();
        return art::Import(options, services);
    }

    std::map<std::string, std::string> Now() const { return Snapshot(folder.Path()); }
};

// Services that fail every step from the `failFrom`-th on (0: none) and
// count the steps; `record`, when set, notes each rename and sync.
int failFrom = 0;
int steps = 0;
std::vector<std::string>* record = nullptr;
std::vector<int>* recordSteps = nullptr;  // the step of each noted

bool Fails()
{
    if (failFrom == 0 || ++steps < failFrom)
        return false;
    errno = EIO;
    return true;
}
void Note(const std::string& what, const fs::path& path)
{
    if (record)
        record->push_back(what + " " + path.filename().string());
    if (recordSteps)
        recordSteps->push_back(steps + 1);
}
std::FILE* FailingCreate(const fs::path& path)
{
    return Fails() ? nullptr : base::SystemFileServices().create(path);
}
std::size_t FailingWrite(const void* bytes, std::size_t size, std::FILE* file)
{
    return Fails() ? 0 : base::SystemFileServices().write(bytes, size, file);
}
int FailingClose(std::FILE* file)
{
    const int closed = base::SystemFileServices().close(file);
    return Fails() ? EOF : closed;
}
bool FailingReplace(const fs::path& from, const fs::path& to)
{
    Note("rename", to);
    return !Fails() && base::SystemFileServices().replace(from, to);
}
bool FailingMove(const fs::path& from, const fs::path& to)
{
    Note("move", to);
    return !Fails() && base::SystemFileServices().moveFolder(from, to);
}
bool FailingSync(const fs::path& folder)
{
    Note("sync", folder);
    return !Fails() && base::SystemFileServices().syncFolder(folder);
}
const base::FileServices Failing{FailingCreate, FailingWrite, FailingClose, FailingReplace, FailingMove, FailingSync};

// The renames and syncs of an import that fails nothing, and the step of each.
std::vector<std::string> Recorded(const Mod& mod, std::vector<int>* at = nullptr)
{
    std::vector<std::string> seen;
    record = &seen;
    recordSteps = at;
    failFrom = 1 << 30;
    steps = 0;
    EXPECT_EQ(mod.Import(Failing).refused, "");
    record = nullptr;
    recordSteps = nullptr;
    failFrom = 0;
    return seen;
}

std::string CheckerLines(const Mod& mod)
{
    std::string lines;
    for (const std::string& line : checktest::DiagnosticLines(check::CheckModFolder(mod.folder.ToolPath())))
        lines += line + "\n";
    return lines;
}

TEST(ArtChange, CutShortAtAnyStepItIsTheOldStateTheNewOrNamedAndFinishedOrUndone)
{
    std::map<std::string, std::string> before, after;
    int total = 0;
    {
        Mod mod;
        before = mod.Now();
        failFrom = 0;
        ASSERT_EQ(mod.Import(base::SystemFileServices()).refused, "");
        after = mod.Now();
        steps = 0;
        failFrom = 1 << 30;
        ASSERT_EQ(mod.Import(Failing).refused, "") << "the same art again";
        Mod counted;
        steps = 0;
        ASSERT_EQ(counted.Import(Failing).refused, "");
        total = steps;
    }
    int unfinished = 0;
    for (int from = 1; from <= total; ++from) {
        SCOPED_TRACE("every step from step " + std::to_string(from) + " of " + std::to_string(total) + " fails");
        for (const bool undo : {false, true}) {
            Mod mod;
            failFrom = from;
            steps = 0;
            const art::ImportResult result = mod.Import(Failing);
            failFrom = 0;
            if (!result.unfinished) {
                EXPECT_EQ(Differences(result.refused.empty() ? after : before, mod.Now()), "") << result.refused;
                break;
            }
            unfinished += undo ? 0 : 1;
            EXPECT_NE(result.refused.find("run fliprings-art finish"), std::string::npos) << result.refused;
            EXPECT_EQ(result.refused.find("taken back"), std::string::npos) << "not put back: " << result.refused;
            const std::string named = CheckerLines(mod);
            EXPECT_NE(named.find(checktest::Native("textures/OBJ_RING: error: an import of strip.png into it did "
                                                   "not finish")),
                      std::string::npos)
                << named;
            const art::CutShortEnd end =
                art::FinishCutShort(mod.folder.ToolPath(), undo, base::SystemFileServices());
            EXPECT_TRUE(end.found && end.done) << end.words;
            EXPECT_EQ(Differences(undo ? before : after, mod.Now()), "") << (undo ? "undone" : "finished");
        }
    }
    EXPECT_GT(unfinished, 5) << "steps after the record whose way back failed too";
}

TEST(ArtChange, TheNextImportFinishesOneCutShortAndSaysSo)
{
    // From the step that renames the new sprite.ini into place on, every
    // step fails: the settings are not written and nothing is put back.
    int settingsStep = 0;
    std::map<std::string, std::string> after;
    {
        Mod counted;
        std::vector<int> at;
        const std::vector<std::string> seen = Recorded(counted, &at);
        for (std::size_t i = 0; i < seen.size() && !settingsStep; ++i)
            if (seen[i] == "rename sprite.ini")
                settingsStep = at[i];
        after = counted.Now();
    }
    ASSERT_GT(settingsStep, 0);
    Mod mod;
    failFrom = settingsStep;
    steps = 0;
    ASSERT_TRUE(mod.Import(Failing).unfinished);
    failFrom = 0;

    const art::ImportResult next = mod.Import(base::SystemFileServices());
    EXPECT_EQ(next.refused, "");
    EXPECT_EQ(next.recovered, "an import of strip.png into " +
                                  base::Inside(mod.folder.ToolPath(), "textures/OBJ_RING").shown +
                                  " did not finish; it is finished now");
    EXPECT_TRUE(next.sameArt) << "the same strip, now in place";
    const std::string printed = checktest::Printed([&](std::FILE* out) { art::PrintImport(out, next); });
    EXPECT_EQ(printed.rfind("First: an import of strip.png into ", 0), 0u) << printed;
    EXPECT_EQ(Differences(after, mod.Now()), "");
}

TEST(ArtChange, WhatAnImportLeavesBeforeItsRecordIsNamedAndClearedAway)
{
    Mod mod;
    const std::map<std::string, std::string> before = mod.Now();
    mod.folder.Write("textures/OBJ_RING.importing/ring0.png", "half");
    mod.folder.Write(std::string(base::ChangeRecordFile) + ".fliprings-check.tmp", "fliprings-art: a ch");
    const std::string named = CheckerLines(mod);
    EXPECT_NE(named.find(checktest::Native("textures/OBJ_RING.importing: warning: left by an import into "
                                           "textures/OBJ_RING that was cut short before it changed anything (the "
                                           "art in use is whole): run fliprings-art finish")),
              std::string::npos)
        << named;
    EXPECT_NE(named.find("fliprings-art.journal.fliprings-check.tmp: warning: left by a change of the art that was "
                         "cut short before it changed anything"),
              std::string::npos)
        << named;
    const art::ImportResult result = mod.Import(base::SystemFileServices());
    ASSERT_EQ(result.refused, "");
    EXPECT_NE(result.recovered.find("a change of the art was cut short before it changed anything; what it left ("),
              std::string::npos)
        << result.recovered;
    EXPECT_NE(result.recovered.find(") is cleared away"), std::string::npos) << result.recovered;
    EXPECT_FALSE(fs::exists(mod.folder.Path() / "textures" / "OBJ_RING.importing"));
    EXPECT_EQ(CheckerLines(mod), "");
}

// Each rename (of a file over another, of a folder) is followed by a sync of
// the folder it went into, before the next step builds on it.
TEST(ArtChange, EveryRenameIsFollowedByASyncOfItsFolder)
{
    Mod mod;
    const std::vector<std::string> seen = Recorded(mod);
    const std::string textures = "textures", backups = "backup", system = "system", folder = "fliprings";
    const std::vector<std::string> wanted = {
        "rename fliprings-art.journal", "sync " + folder,       // the record
        "move OBJ_RING.1",              "sync " + textures,     "sync " + backups,  // the old folder kept
        "move OBJ_RING",                "sync " + textures,                         // the new one in
        "rename about.txt",             "sync OBJ_RING.1",                          // the label
        "rename sprite.ini.bak",        "sync " + system,       "rename sprite.ini", "sync " + system,
    };
    std::size_t at = 0;
    for (const std::string& step : seen)
        if (at < wanted.size() && step == wanted[at])
            ++at;
    EXPECT_EQ(at, wanted.size()) << "missing from here: " << (at < wanted.size() ? wanted[at] : "") << "\n"
                                 << testing::PrintToString(seen);
    // No rename goes unsynced.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const bool renamed = seen[i].rfind("rename ", 0) == 0 || seen[i].rfind("move ", 0) == 0;
        const bool synced = i + 1 < seen.size() && seen[i + 1].rfind("sync ", 0) == 0;
        EXPECT_TRUE(!renamed || synced) << seen[i];
    }
}

// A record written by hand to reach outside the mod folder (a path that
// climbs out, an absolute one, a drive's or a server's) is one this program
// did not write: finish and undo move, write and delete nothing outside,
// and it is named as a record that cannot be read.
TEST(ArtChange, ARecordNamingAPlaceOutsideTheModFolderIsRefusedAndNothingOutsideIsTouched)
{
    using Change = base::FolderChange;
    struct Field {
        const char* name;
        const char* outside;  // what the record names, below GAME
        void (*set)(Change&, const std::string&);
    };
    const Field fields[] = {
        {"incoming", "outside/victim", [](Change& c, const std::string& at) { c.incoming = at; }},
        {"target", "outside/victim", [](Change& c, const std::string& at) { c.target = at; }},
        {"backup", "outside/moved", [](Change& c, const std::string& at) { c.backup = at; }},
        {"settings", "outside/new.txt",
         [](Change& c, const std::string& at) {
             c.settingsFile = at;
             c.settingsBefore.reset();
         }},
        {"copy", "outside/copy.txt",
         [](Change& c, const std::string& at) {
             c.settingsCopy = at;
             c.copyWritten = true;
         }},
    };
    for (const Field& field : fields) {
        const std::string below = field.outside;
        std::string backslashed = below;
        for (char& c : backslashed)
            if (c == '/')
                c = '\\';
        for (const bool undo : {false, true}) {
            Mod probe;
            const fs::path outside = probe.folder.GameFolder() / below;
            const std::vector<std::string> spellings = {
                "../../" + below,
                "textures/../../../" + below,
                "..\\..\\" + backslashed,
                outside.generic_string(),
                fs::path(outside).make_preferred().string(),
                "C:" + backslashed,
                "\\\\server\\share\\" + backslashed,
                "textures/./OBJ_RING",
                "textures//OBJ_RING",
                std::string("textures/OBJ_RING\0", 18) + "junk",
            };
            for (const std::string& spelling : spellings) {
                SCOPED_TRACE(std::string(field.name) + " " + spelling + (undo ? ", undone" : ", finished"));
                Mod mod;
                mod.folder.Write("../../outside/victim/keep.txt", "kept");
                mod.folder.Write("textures/OBJ_RING.importing/ring0.png", "new");
                const std::string settings = arttest::ReadFile(mod.folder.Path() / "system" / "sprite.ini");
                Change change;
                change.direction = undo ? Change::Direction::Back : Change::Direction::Forward;
                change.what = "an import of strip.png";
                change.archive = "OBJ_RING";
                change.target = "textures/OBJ_RING";
                change.incoming = "textures/OBJ_RING.importing";
                change.backup = "backup/OBJ_RING.1";
                change.madeBackups = true;
                change.label = "label";
                change.settingsFile = "system/sprite.ini";
                change.settingsBefore = settings;
                change.settingsAfter = "[Object]\r\nTextureCount=1\r\n";
                change.settingsCopy = "system/sprite.ini.bak";
                field.set(change, spelling);
                mod.folder.Write(base::ChangeRecordFile, base::FormatChange(change));
                const std::map<std::string, std::string> game = Snapshot(mod.folder.GameFolder());

                const art::CutShortEnd end = art::FinishCutShort(mod.folder.ToolPath(), undo, base::SystemFileServices());
                EXPECT_EQ(Differences(game, Snapshot(mod.folder.GameFolder())), "");
                EXPECT_FALSE(end.done) << end.words;
                EXPECT_NE(end.words.find("which this fliprings-art cannot read"), std::string::npos) << end.words;
                EXPECT_NE(CheckerLines(mod).find("fliprings-art.journal: error: a record of a change of the art "
                                                 "that did not finish, which this fliprings-art cannot read"),
                          std::string::npos);
            }
        }
    }
}

// A record that names as its backup a link to a folder outside the mod
// folder writes no label there going forwards and removes none coming back.
TEST(ArtChange, ABackupThatIsALinkToAFolderOutsideGetsNoLabelWrittenOrRemovedThroughIt)
{
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undone" : "finished");
        Mod mod;
        const fs::path outside = mod.folder.GameFolder() / "outside";
        if (undo)
            mod.folder.Write("../../outside/about.txt", "label");
        fs::create_directories(outside);
        fs::create_directories(mod.folder.Path() / "backup");
        std::error_code failure;
        fs::create_directory_symlink(outside, mod.folder.Path() / "backup" / "OBJ_RING.9", failure);
        if (failure)
            GTEST_SKIP() << "no links here: " << failure.message();
        base::FolderChange change;
        change.direction = undo ? base::FolderChange::Direction::Back : base::FolderChange::Direction::Forward;
        change.what = "an import of strip.png";
        change.archive = "OBJ_RING";
        change.target = "textures/OBJ_RING";
        change.incoming = undo ? "textures/OBJ_RING.importing" : "";
        change.backup = "backup/OBJ_RING.9";
        change.label = "label";
        mod.folder.Write(base::ChangeRecordFile, base::FormatChange(change));
        const std::map<std::string, std::string> before = Snapshot(outside);
        const art::CutShortEnd end = art::FinishCutShort(mod.folder.ToolPath(), undo, base::SystemFileServices());
        EXPECT_EQ(Differences(before, Snapshot(outside)), "") << end.words;
    }
}

// A record whose words hold a NUL (no name this program writes one from
// can) would be said cut short at it, the way to finish it lost: it is a
// record this program cannot read.
TEST(ArtChange, ARecordWhoseWordsHoldANulIsOneThisProgramCannotRead)
{
    const std::string withNul("an import\0 of strip.png", 23);
    for (const std::string& what : {withNul, std::string("an import of strip.png")}) {
        const bool nul = what.find('\0') != std::string::npos;
        SCOPED_TRACE(nul ? "a NUL" : "none");
        Mod mod;
        base::FolderChange change;
        change.what = what;
        change.archive = "OBJ_RING";
        change.target = "textures/OBJ_RING";
        mod.folder.Write(base::ChangeRecordFile, base::FormatChange(change));
        EXPECT_EQ(CheckerLines(mod).find("fliprings-art.journal: error: a record of a change of the art that did "
                                         "not finish, which this fliprings-art cannot read") != std::string::npos,
                  nul);
        const art::CutShortEnd end = art::FinishCutShort(mod.folder.ToolPath(), false, base::SystemFileServices());
        EXPECT_EQ(end.done, !nul) << end.words;
    }
}

}  // namespace
