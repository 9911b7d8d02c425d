// The checker on whole mod folders: files in an encoding the readers take
// byte for byte, settings files in the wrong folder, values that read but
// mean something else, the loader's manifest and the texture archives.
#include "tests/unit/check/check_support.h"

#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "tests/testbed/any_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using Folder = checktest::TempModFolder;

// One folder, one change to it and the complete answer. A case lists each diagnostic it causes,
// since the lists are compared whole and not searched.
struct FolderCase {
    const char* name;
    // Changes a complete sample folder whose two settings files are empty.
    std::function<void(const Folder&)> setup;
    // In the order the report gives them; with the same lines in another order a case fails.
    // RunCases turns the paths into the platform's form before comparing.
    std::vector<std::string> expected;  // paths written with "/"
    // 0 when nothing is reported, 1 when there are warnings alone, 2 as soon as there is an error.
    int exitCode;
};

// Builds the same complete folder for each case, applies the case's change and compares the
// report. A case that changes nothing would expect an empty list and 0, so what is listed comes
// from the change.
void RunCases(const std::vector<FolderCase>& cases)
{
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        checktest::WriteSampleMod(folder.Path());
        // The sample's own settings are emptied before `setup` runs, so defaults apply unless the
        // case writes a value. `setup` has to come last, as it may remove or replace these same
        // files.
        folder.Write("config.ini", "");
        folder.Write("system/sprite.ini", "");
        c.setup(folder);
        const check::Report report = check::CheckModFolder(folder.ToolPath());
        std::vector<std::string> expected;
        for (const std::string& line : c.expected)
            expected.push_back(checktest::Native(line));
        // Two separate checks: a diagnostic with the right words but the wrong severity for the
        // exit code would be caught by either.
        EXPECT_EQ(checktest::DiagnosticLines(report), expected);
        EXPECT_EQ(check::ExitCode(report), c.exitCode);
    }
}

// Widens each byte with a zero byte: "[" becomes 5B 00 with `little` and 00 5B without. The mark,
// FF FE or FE FF, is added on request, so the cases can ask for text that gives its encoding away
// only by its zero bytes.
std::string Utf16(const std::string& text, bool little, bool bom)
{
    std::string bytes = bom ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (const char c : text)
        bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
}

// Takes a file or a whole folder with its contents. A path that does not exist is no error, so a
// misspelt name would leave the folder complete and show up as a wrong report.
void Remove(const Folder& folder, const std::string& relative)
{
    fs::remove_all(folder.Path() / fs::path(relative).make_preferred());
}

// One opaque colour over the whole picture, so no clear pixels come into play and the sides are
// what the checker can object to. The ASSERT leaves this helper alone on failure; the case that
// called it goes on.
void WritePicture(const Folder& folder, const std::string& relative, int width, int height)
{
    std::string error;
    const fs::path path = folder.Path() / fs::path(relative).make_preferred();
    ASSERT_TRUE(base::SavePng(path, base::Image(width, height, {255, 200, 0, 255}), error)) << error;
}

// A 16 x 16 PNG of RGB colour alone: no alpha channel, no transparency.
const char RgbPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08\x02"
    "\x00\x00\x00\x90\x91\x68\x36\x00\x00\x00\x16\x49\x44\x41\x54\x78\xda\x63\xf8\x7f\x82\x81\x24\xc4\x30\xaa"
    "\x61\x54\xc3\xf0\xd5\x00\x00\xe2\xe7\xc7\x10\x4f\x44\xf0\xdc\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// A 16 x 16 PNG of grey and alpha: an alpha channel of its own.
const char GreyAlphaPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08\x04"
    "\x00\x00\x00\xb5\xfa\x37\xea\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\x38\xd1\x80\x1f\x32\x8c\x2a\x18"
    "\x49\x0a\x00\x79\xde\x48\x10\xd5\x90\xc4\x89\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// The end shared by the messages on config.ini and sprite.ini. The manifest and index.txt are read
// by the loader, so theirs differ and are written out in the cases.
const char Utf16Settings[] =
    "the game reads none of its settings and all take their defaults: save it as ANSI or UTF-8 (not \"UTF-8 with "
    "BOM\"), or run fliprings-check --fix";

// The same mistake has a different cost in each file: settings fall back to their defaults, the
// manifest may not be read, and an index in UTF-16 lists no texture at all.
TEST(CheckerFolders, EncodingsAreNamedWithTheRemedy)
{
    RunCases({
        {"settings saved as Notepad's Unicode",
         [](const Folder& f) { f.Write("config.ini", Utf16("[Sprite Options]\r\nfilter=1\r\n", true, true)); },
         {"config.ini: warning: the file is UTF-16 LE with a byte-order mark (Notepad's \"Unicode\"), so "s +
          Utf16Settings},
         1},
        {"settings in UTF-16 BE and LE without a mark",
         [](const Folder& f) {
             // Big-endian in one file and little-endian in the other, both without a mark, so one
             // case covers the two byte orders that have to be guessed.
             f.Write("config.ini", Utf16("[Sprite Options]\nfilter=1\n", false, false));
             f.Write("system/sprite.ini", Utf16("[Object]\nSize=8\n", true, false));
         },
         {"config.ini: warning: the file is UTF-16 BE without a byte-order mark, so "s + Utf16Settings,
          "system/sprite.ini: warning: the file is UTF-16 LE without a byte-order mark, so "s + Utf16Settings},
         1},
        {"a manifest with a UTF-8 mark",
         [](const Folder& f) {
             // The mark stands right before Name, yet no missing Name= line is reported: the
             // checker looks past the mark and warns about the encoding alone.
             f.Write("mod.ini", "\xEF\xBB\xBFName=x\nAuthor=a\nDescription=d\nVersion=1\nDLLFile=fliprings.dll\n");
         },
         {"mod.ini: warning: the file is UTF-8 with a byte-order mark, so the mod loader may not read it: save it as "
          "ANSI or UTF-8 without BOM"},
         1},
        {"an index in UTF-16: no texture for any frame",
         [](const Folder& f) { f.Write("textures/OBJ_RING/index.txt", Utf16("2622600,ring0.png\r\n", true, true)); },
         {"system/sprite.ini: error: TextureCount: the default 4 is above the 0 textures that "
          "textures/OBJ_RING/index.txt lists, so frames 0 to 3 of the ring animation have no texture; add textures or "
          "lower TextureCount to 0",
          "textures/OBJ_RING/index.txt: warning: the file is UTF-16 LE with a byte-order mark (Notepad's \"Unicode\"), "
          "so the loader reads no texture from it: save it as ANSI or UTF-8 without BOM"},
         2},
        {"plain text with a NUL is no UTF-16", [](const Folder& f) { f.Write("config.ini", "[Sprite Options]\nfilter=1\0\n"s); },
         {"config.ini:2: warning: a NUL byte: the rest of the line is ignored"}, 1},
    });
}

// A missing settings file is a warning, since defaults apply, and the message is only as specific
// as what is found elsewhere. The last case has no misplaced file and so ends after the plain
// statement.
TEST(CheckerFolders, SettingsFilesInTheWrongFolder)
{
    RunCases({
        {"the sprite file beside config.ini",
         [](const Folder& f) {
             // Removes the folder and the sprite.ini inside it, so the file beside config.ini is
             // the only one left to find.
             Remove(f, "system");
             f.Write("sprite.ini", "[Object]\n");
         },
         {"system/sprite.ini: warning: not found, so all its settings take their defaults; it is at sprite.ini, beside "
          "config.ini, but the module reads it only from the system/ folder: move it there"},
         1},
        {"config.ini in system",
         [](const Folder& f) {
             // The right file has to go first: the misplaced one is looked for when config.ini is
             // not in its own place.
             Remove(f, "config.ini");
             f.Write("system/config.ini", "[Sprite Options]\n");
         },
         {"config.ini: warning: not found, so all its settings take their defaults; it is at system/config.ini, but "
          "the module reads config.ini only from the mod folder itself: move it up one folder"},
         1},
        {"a mod one folder too deep",
         [](const Folder& f) {
             // Both files are moved down together, as when a zip brings its own folder. Each
             // missing file gets its own warning, and both name the same folder to move up.
             Remove(f, "config.ini");
             Remove(f, "system");
             // Empty files are enough, because their place is judged here and not their contents.
             f.Write("fliprings/config.ini", "");
             f.Write("fliprings/system/sprite.ini", "");
         },
         {"config.ini: warning: not found, so all its settings take their defaults; it is at fliprings/config.ini, one "
          "folder too deep (a zip unpacked into a folder of its own?): move everything in fliprings up into the mod folder",
          "system/sprite.ini: warning: not found, so all its settings take their defaults; it is at "
          "fliprings/system/sprite.ini, one folder too deep (a zip unpacked into a folder of its own?): move everything "
          "in fliprings up into the mod folder"},
         1},
        {"nowhere near", [](const Folder& f) { Remove(f, "config.ini"); },
         {"config.ini: warning: not found, so all its settings take their defaults"}, 1},
    });
}

// Values that parse without trouble but draw something the user will not expect. Most are
// warnings; asking for more frames than there are textures is an error. Cases that sit exactly on
// a limit expect nothing, which pins where each limit lies.
TEST(CheckerFolders, ValuesThatReadButMeanSomethingElse)
{
    // Makes a `setup` from the text of sprite.ini. The text is captured by value because the
    // function is stored in the case and runs long after this call has returned.
    const auto sprite = [](std::string text) { return [text](const Folder& f) { f.Write("system/sprite.ini", text); }; };
    // The colour advice is worked out: 255 of 255 is 1 and 2 of 255 is 0.008, rounded. For 1.5,
    // -0.5 and 256 no such reading is offered. A FrameIncrement of 121 is 121 / 60 = 2.017 seconds
    // and is reported, while 120, exactly 2 seconds, passes. With 4 textures a TextureCount of 6
    // leaves frames 4 to 5 bare and 5 leaves frame 4; 3 hides frame 3, which is only a warning.
    // The effect's negative ShadowScale passes because only the ring has a shadow.
    RunCases({
        {"colours of 0 to 255", sprite("[Object]\nColorR=255\nColorA=2\n"),
         {"system/sprite.ini:2: warning: ColorR: 255 is outside 0.0 to 1.0, where colours run: the ring's red is "
          "driven past full, a glaring white-out of its tint; if it is meant as 255 of 255, write ColorR=1",
          "system/sprite.ini:3: warning: ColorA: 2 is outside 0.0 to 1.0, where colours run: the ring is drawn fully "
          "opaque; if it is meant as 2 of 255, write ColorA=0.008"},
         1},
        {"colours beyond, no guess", sprite("[Effect]\nColorG=1.5\nColorB=-0.5\nColorA=-1\nColorR=256\n"),
         {"system/sprite.ini:2: warning: ColorG: 1.5 is outside 0.0 to 1.0, where colours run: the collect-effect's "
          "green is driven past full, a glaring white-out of its tint",
          "system/sprite.ini:3: warning: ColorB: -0.5 is outside 0.0 to 1.0, where colours run: the collect-effect "
          "loses all its blue",
          "system/sprite.ini:4: warning: ColorA: -1 is outside 0.0 to 1.0, where colours run: the collect-effect is "
          "drawn fully transparent, so players see none",
          "system/sprite.ini:5: warning: ColorR: 256 is outside 0.0 to 1.0, where colours run: the collect-effect's "
          "red is driven past full, a glaring white-out of its tint"},
         1},
        {"colours at the ends of the range", sprite("[Object]\nColorR=0\nColorG=1\nColorB=1.0\nColorA=0.5\n"), {}, 0},
        {"no size", sprite("[Object]\nSpriteScale=0\nSize=0\n[Effect]\nSpriteScale=-0.3\n"),
         {"system/sprite.ini:2: warning: SpriteScale: 0 is 0 or below: the ring sprite has no size, or a negative one, "
          "and players see no ring or a mirrored one; use a number above 0 (the default is 0.3)",
          "system/sprite.ini:3: warning: Size: 0 is 0 or below: the ring's frames have no area, or a negative one, and "
          "players see no ring or a mirrored one; use a size above 0 (the default is 16)",
          "system/sprite.ini:5: warning: SpriteScale: -0.3 is 0 or below: the collect-effect sprite has no size, or a "
          "negative one, and players see no collect-effect or a mirrored one; use a number above 0 (the default is "
          "0.3)"},
         1},
        {"a negative shadow, drawn only for the ring", sprite("[Object]\nShadowScale=-0.5\n[Effect]\nShadowScale=-1\n"),
         {"system/sprite.ini:2: warning: ShadowScale: -0.5 is negative: the ring's shadow is drawn mirrored or not at "
          "all; use 0 or more (to turn shadows off, set rendershadow=false in config.ini)"},
         1},
        {"no shadow at all is no mistake", sprite("[Object]\nShadowScale=0\n"), {}, 0},
        {"one frame held for seconds", sprite("[Object]\nFrameIncrement=121\n[Effect]\nFrameIncrement=120\n"),
         {"system/sprite.ini:2: warning: FrameIncrement: 121 holds each frame for 121 game frames, 2.017 seconds at 60 "
          "frames a second: the ring animation seems to stand still; use a smaller number (the default is 6)"},
         1},
        {"more frames than the art holds", sprite("[Object]\nTextureCount=6\n[Effect]\nTextureCount=5\n"),
         {"system/sprite.ini:2: error: TextureCount: 6 is above the 4 textures that textures/OBJ_RING/index.txt lists, "
          "so frames 4 to 5 of the ring animation have no texture; add textures or lower TextureCount to 4",
          "system/sprite.ini:4: error: TextureCount: 5 is above the 4 textures that textures/EFF_RING/index.txt lists, "
          "so frame 4 of the collect-effect animation has no texture; add textures or lower TextureCount to 4"},
         2},
        {"fewer frames than the art holds: lines beyond TextureCount are never shown",
         sprite("[Object]\nTextureCount=3\n"),
         {"system/sprite.ini:2: warning: TextureCount: 3 is below the 4 textures that textures/OBJ_RING/index.txt "
          "lists, so its frame 3 is never shown in the ring animation; set TextureCount=4 to show them all"},
         1},
        {"fewer frames than the art holds, by default", sprite("[Object]\nSize=16\n"), {}, 0},
    });
}

// The five keys the checker asks for, one plain line each. DLLFile is the fifth line, the number
// the case with the missing module expects.
const char FullManifest[] = "Name=fliprings\r\nAuthor=a\r\nDescription=d\r\nVersion=1.0.0\r\nDLLFile=fliprings.dll\r\n";

// Two kinds of report: errors for what the loader cannot do without, such as a key or the module,
// and warnings for lines that it may read differently from other ini readers.
TEST(CheckerFolders, TheLoadersManifest)
{
    // A missing key is reported once per key, in the order the manifest's keys are named, and
    // without a line number since there is no line to point at.
    RunCases({
        {"none", [](const Folder& f) { Remove(f, "mod.ini"); },
         {"mod.ini: error: not found: the mod loader lists a mod only when its folder holds this manifest (Name, "
          "Author, Description, Version and DLLFile, one Key=Value line each)"},
         2},
        {"keys missing", [](const Folder& f) { f.Write("mod.ini", "Name=fliprings\nDLLFile=fliprings.dll\n"); },
         {"mod.ini: error: no Author= line: the manifest needs Name, Author, Description, Version and DLLFile",
          "mod.ini: error: no Description= line: the manifest needs Name, Author, Description, Version and DLLFile",
          "mod.ini: error: no Version= line: the manifest needs Name, Author, Description, Version and DLLFile"},
         2},
        {"a module that is not there",
         [](const Folder& f) { Remove(f, "fliprings.dll"); f.Write("mod.ini", FullManifest); },
         {"mod.ini:5: error: DLLFile: \"fliprings.dll\" names no file in the mod folder, so the mod loader has no "
          "module to load"},
         2},
        {"a module in another letter case, in a subfolder",
         [](const Folder& f) {
             // The file's letter case differs from the DLLFile line, and that line uses a
             // backslash. Both have to match as they would on Windows, also where the file system
             // itself tells the cases apart. One byte of content will do: the module is looked
             // for, not opened as a library.
             f.Write("bin/FlipRings.DLL", "x");
             f.Write("mod.ini", "Name=x\nAuthor=a\nDescription=d\nVersion=1\nDLLFile=bin\\fliprings.dll\n");
         },
         {}, 0},
        {"lines that are not plain",
         [](const Folder& f) {
             // A line can be untidy and still count. "Name = fliprings" and the quoted author get
             // a warning, but neither key is reported missing. "Description" has no =, so it gets
             // the warning for its line and the error for the missing key as well, and that error
             // makes the exit code 2.
             f.Write("mod.ini", "[Mod]\r\n; mine\r\nName = fliprings\r\nAuthor=\"me\"\r\nDescription\r\n"
                                "Version=1\r\nDLLFile=fliprings.dll\r\n");
         },
         {"mod.ini:1: warning: \"[Mod]\" is not a plain Key=Value line (a section header): the mod loader reads this "
          "file with a reader of its own, so keep it plain",
          "mod.ini:2: warning: \"; mine\" is not a plain Key=Value line (a comment): the mod loader reads this file "
          "with a reader of its own, so keep it plain",
          "mod.ini:3: warning: \"Name = fliprings\" is not a plain Key=Value line (blanks around \"=\" or at the "
          "ends): the mod loader reads this file with a reader of its own, so keep it plain",
          "mod.ini:4: warning: \"Author=\"me\"\" is not a plain Key=Value line (quotes around the value): the mod "
          "loader reads this file with a reader of its own, so keep it plain",
          "mod.ini:5: warning: \"Description\" is not a plain Key=Value line (no \"=\"): the mod loader reads this "
          "file with a reader of its own, so keep it plain",
          "mod.ini: error: no Description= line: the manifest needs Name, Author, Description, Version and DLLFile"},
         2},
    });
}

// Follows a texture from its folder to index.txt, to the line, to the file and to the picture
// inside. A fault is reported at the first of these where it shows, and the message names the
// frame that goes without a texture.
TEST(CheckerFolders, TheTextureArchives)
{
    RunCases({
        {"no archive folder", [](const Folder& f) { Remove(f, "textures/EFF_RING"); },
         {"textures/EFF_RING: error: not found, so the collect-effect sprite has no textures: the folder holds its PNG "
          "files and an index.txt that lists them"},
         2},
        {"no index", [](const Folder& f) { Remove(f, "textures/OBJ_RING/index.txt"); },
         {"textures/OBJ_RING/index.txt: error: not found, so the loader brings in no ring texture: list one ID,FILE "
          "line per texture, in frame order"},
         2},
        {"folders and files in any letter case",
         [](const Folder& f) {
             // Renamed from the top down, each step using the new name of the folder above it.
             // With the old names the second and third rename would find nothing on a file system
             // that tells letter cases apart.
             fs::rename(f.Path() / "textures", f.Path() / "Textures");
             fs::rename(f.Path() / "Textures" / "OBJ_RING", f.Path() / "Textures" / "obj_ring");
             fs::rename(f.Path() / "Textures" / "obj_ring" / "index.txt", f.Path() / "Textures" / "obj_ring" / "Index.TXT");
             // Also changes the case of one entry: the line says RING0.PNG while the file is still
             // ring0.png. Nothing may be reported.
             f.Write("Textures/obj_ring/Index.TXT", "2622600,RING0.PNG\n2622601,ring1.png\n2622602,ring2.png\n2622603,ring3.png\n");
         },
         {}, 0},
        {"a file name with an accent, listed in the ANSI code page as Notepad saves it",
         [](const Folder& f) {
             const fs::path archive = f.Path() / "textures" / "OBJ_RING";
             // The name on the disk and the one in index.txt come from the same bytes, with E9 for
             // the accented letter, so they match without a conversion between encodings.
             fs::rename(archive / "ring0.png", archive / base::PathFromNarrow("r\xE9ng0.png"));
             f.Write("textures/OBJ_RING/index.txt", "2622600,r\xE9ng0.png\n2622601,ring1.png\n2622602,ring2.png\n2622603,ring3.png\n");
         },
         {}, 0},
        {"names Windows does not open",
         [](const Folder& f) {
             // Windows turns down or alters such names on the usual way of creating a file, so a
             // helper writes them. The pictures are good ones: the names are all there is to
             // complain about.
             for (const char* name : {"CON.png", "ring2.png."})
                 testbed::WriteFileOfAnyName(f.Path() / "textures" / "OBJ_RING" / name,
                                             base::EncodePng(base::Image(16, 16, {255, 200, 0, 255})));
             // The lines name the files exactly as they are on the disk, so neither entry can be
             // reported as missing instead.
             f.Write("textures/OBJ_RING/index.txt", "2622600,ring0.png\n2622601,CON.png\n2622602,ring2.png.\n"
                                                    "2622603,ring3.png\n");
         },
         {"textures/OBJ_RING/index.txt:2: error: \"CON.png\" is a name Windows keeps for a device, so the loader "
          "cannot open it and frame 1 of the ring sprite has no texture; rename the file and this line",
          "textures/OBJ_RING/index.txt:3: error: \"ring2.png.\" ends in a dot, which Windows takes off a name, so the "
          "loader cannot open it and frame 2 of the ring sprite has no texture; rename the file and this line"},
         2},
        {"ids of ten digits, up to the largest 32-bit one",
         [](const Folder& f) {
             // 4294967295 is the largest id that fits in 32 bits, and 0000910001 has ten digits
             // because of its zeros; both are taken as numbers. All four ids lie outside 2622600
             // to 2622799, but one warning is given, on the first of them, with the other 3
             // counted.
             f.Write("textures/OBJ_RING/index.txt",
                     "4294967295,ring0.png\n0000910001,ring1.png\n910002,ring2.png\n910003,ring3.png\n");
         },
         {"textures/OBJ_RING/index.txt:1: warning: id 4294967295 (and 3 more in this file) is outside this mod's ids, "
          "2622600 to 2622799: the game or another mod may use it too, and then one texture is lost; number the "
          "ring's textures from 2622600"},
         1},
        {"lines that are not ID,FILE",
         [](const Folder& f) {
             f.Write("textures/OBJ_RING/index.txt", "2622600,ring0.png\n\nring1.png\n-5,ring2.png\n2622603,\n2622604,ring3.png\n");
         },
         {"textures/OBJ_RING/index.txt:3: error: \"ring1.png\" is not ID,FILE (a decimal texture id, a comma, the PNG's "
          "file name), so frame 1 of the ring sprite has no texture",
          "textures/OBJ_RING/index.txt:4: error: \"-5,ring2.png\" is not ID,FILE (a decimal texture id, a comma, the "
          "PNG's file name), so frame 2 of the ring sprite has no texture",
          "textures/OBJ_RING/index.txt:5: error: \"2622603,\" is not ID,FILE (a decimal texture id, a comma, the PNG's "
          "file name), so frame 3 of the ring sprite has no texture",
          // The fifth line is frame 4, whatever its name says.
          "textures/OBJ_RING/index.txt:6: warning: \"ring3.png\" carries the number 3 but is listed as frame 4 of the "
          "ring sprite: the loader takes the frames in the order of the lines, whatever the names say"},
         2},
        {"an id used twice, across the archives",
         [](const Folder& f) {
             f.Write("textures/EFF_RING/index.txt", "2622700,eff_ring0.png\n2622601,eff_ring1.png\n2622702,eff_ring2.png\n"
                                                    "2622703,eff_ring3.png\n");
         },
         {"textures/EFF_RING/index.txt:2: error: id 2622601 is listed before, on textures/OBJ_RING/index.txt:2: two "
          "textures under one id, so one of them is lost"},
         2},
        {"a file that is missing, one that is no PNG",
         [](const Folder& f) {
             // The two faults are reported in different places: the missing file at its line in
             // index.txt, the wrong picture under its own path.
             Remove(f, "textures/OBJ_RING/ring2.png");
             // The six bytes of a GIF signature are enough to name the format. The checker goes by
             // the contents, not by the .png in the name.
             f.Write("textures/OBJ_RING/ring3.png", "GIF89a");
         },
         {"textures/OBJ_RING/index.txt:3: error: \"ring2.png\": no such file in textures/OBJ_RING, so frame 2 of the "
          "ring sprite has no texture",
          "textures/OBJ_RING/ring3.png: error: is a GIF picture, whatever its name says, and the loader reads PNG "
          "files only, so frame 3 of the ring sprite has no texture; bring its frames in with fliprings-art import "
          "textures/OBJ_RING/ring3.png"},
         2},
        {"an empty file", [](const Folder& f) { f.Write("textures/OBJ_RING/ring3.png", ""); },
         {"textures/OBJ_RING/ring3.png: error: is an empty file (0 bytes), so frame 3 of the ring sprite has no "
          "texture; save the picture again as PNG with transparency (RGBA)"},
         2},
        {"a file that does not decode", [](const Folder& f) { f.Write("textures/OBJ_RING/ring3.png", "\x89PNG\r\n\x1A\n"); },
         {"textures/OBJ_RING/ring3.png: error: does not decode as PNG (the file ends at byte 8, before its last "
          "chunk (IEND)), so frame 3 of the ring sprite has no texture"},
         2},
        {"a chunk that claims more bytes than the file holds, once a crash",
         [](const Folder& f) {
             // A valid signature and header, then an ancillary chunk of 2^31 - 1
             // bytes, the file padded to 200 KB.
             std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\0\0\0\0"
                             "\x7F\xFF\xFF\xFFtEXt",
                             41);
             // The string so far is 41 bytes: 8 of signature, 25 of header chunk, then 8 for the
             // length and type of the next chunk. That chunk starts at byte 33, and 204800 - 33
             // gives the 204767 bytes in the message, far fewer than the 2147483647 claimed.
             png.resize(204800, '\0');
             f.Write("textures/OBJ_RING/ring3.png", png);
         },
         {"textures/OBJ_RING/ring3.png: error: does not decode as PNG (a chunk at byte 33 claims 2147483647 bytes; the "
          "file has 204767 left), so frame 3 of the ring sprite has no texture"},
         2},
        {"sides that are not powers of two, pictures that are not square or have no alpha (grey and alpha has)",
         [](const Folder& f) {
             // Four pictures of four sizes. 32 x 32 is fine by itself, 48 x 64 fails on the power
             // of two and on being square, 48 x 48 on the power of two alone. 128 x 32 is four
             // squares of 32 in a row, so it is reported as a strip and not also as a picture that
             // is not square. The archive's own warning then names the smallest and the largest,
             // 1024 and 4096 pixels in area.
             WritePicture(f, "textures/EFF_RING/eff_ring0.png", 32, 32);
             WritePicture(f, "textures/EFF_RING/eff_ring1.png", 48, 64);
             WritePicture(f, "textures/EFF_RING/eff_ring2.png", 48, 48);
             WritePicture(f, "textures/EFF_RING/eff_ring3.png", 128, 32);
             // sizeof counts the NUL that ends the literal, hence the - 1. The length has to be
             // given because the bytes hold NULs of their own, where a plain conversion to a
             // string would stop.
             f.Write("textures/OBJ_RING/ring1.png", std::string(RgbPng, sizeof RgbPng - 1));
             // Grey with alpha has no colour but does have transparency, so this picture passes
             // while the RGB one before it is reported.
             f.Write("textures/OBJ_RING/ring2.png", std::string(GreyAlphaPng, sizeof GreyAlphaPng - 1));
         },
         {"textures/OBJ_RING/ring1.png: warning: no alpha channel (transparency), so the whole square is drawn solid, "
          "background and all: save it as RGBA",
          "textures/EFF_RING/eff_ring1.png: warning: 48 x 64: a side that is not a power of two (16, 32, 64, 128, "
          "256...), which older graphics cards draw badly",
          "textures/EFF_RING/eff_ring1.png: warning: 48 x 64: not square, so the picture is drawn squeezed into the "
          "square frame of the sprite",
          "textures/EFF_RING/eff_ring2.png: warning: 48 x 48: a side that is not a power of two (16, 32, 64, 128, "
          "256...), which older graphics cards draw badly",
          "textures/EFF_RING/eff_ring3.png: warning: 128 x 32 looks like 4 frames of 32 x 32 side by side: the "
          "loader takes it as one texture, so frame 3 of the collect-effect shows them all squeezed together; bring "
          "them in as frames with fliprings-art import textures/EFF_RING/eff_ring3.png --archive EFF_RING",
          "textures/EFF_RING/index.txt: warning: its textures come in 4 sizes, eff_ring0.png 32 x 32 to "
          "eff_ring3.png 128 x 32, and the collect-effect draws each at one size, so they jump about: frames of an "
          "animation cut apart without composing them (a GIF's frames hold only what changed); bring the animation "
          "in whole with fliprings-art import"},
         1},
    });
}

// A picture of `width` x `height`: opaque gold in a centred square of
// `visible` pixels a side, the rest clear in `clear`.
void WriteArt(const Folder& folder, const std::string& relative, int width, int height, int visible,
              base::Rgba clear = {0, 0, 0, 0})
{
    // Starts wholly clear. The colour under the clear pixels does not show by itself but counts
    // for the fringe check, so a case picks black, the default, or the colour of the art.
    base::Image image(width, height, clear);
    // Both bounds are rounded down together, so the square keeps its size when the margin is odd:
    // 59 with 40 visible runs from 9 to 48. With 0 visible the bounds are equal and no pixel is
    // set, which makes the fully clear frame. `visible` must not exceed either side, or the loop
    // would leave the picture.
    for (int y = (height - visible) / 2; y < (height + visible) / 2; ++y)
        for (int x = (width - visible) / 2; x < (width + visible) / 2; ++x)
            image.At(x, y) = {172, 172, 98, 255};
    std::string error;
    const fs::path path = folder.Path() / fs::path(relative).make_preferred();
    // Makes the folder when a case puts a picture into one the sample does not have, such as
    // frames.
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(base::SavePng(path, image, error)) << error;
}

// index.txt of the ring listing `files` from the mod's first id on.
std::string RingIndex(const std::vector<std::string>& files)
{
    // The place in the list decides the id: the first file gets 2622600, the third 2622602. These
    // are the mod's own ids, so a case using this index is not warned about them.
    std::string index;
    for (std::size_t i = 0; i < files.size(); ++i)
        index += std::to_string(2622600 + i) + "," + files[i] + "\r\n";
    return index;
}

// Pictures as they come from other tools: strips, other formats under a .png name, GIF frames,
// huge textures. The messages have to lead to the remedy, often fliprings-art import, so the
// wording of the advice is compared along with the fault.
TEST(CheckerFolders, ArtAsModdersHaveIt)
{
    const std::string frameNone = "so frame 0 of the ring sprite has no texture";
    RunCases({
        {"a strip dropped in whole",
         [](const Folder& f) {
             // 768 / 64 gives 12 squares side by side. Only one square of colour is drawn, in the
             // middle of the whole strip, so it is the sides that make it look like a strip and
             // not what is painted on it.
             WriteArt(f, "textures/OBJ_RING/coin.png", 768, 64, 40);
             f.Write("textures/OBJ_RING/index.txt", RingIndex({"coin.png"}));
             // Asks for the 12 frames the strip seems to hold while the index lists one texture,
             // so frames 1 to 11 are bare. The advice in the error is then to import the strip,
             // not to add textures or lower the count.
             f.Write("system/sprite.ini", "[Object]\nTextureCount=12\n");
         },
         {"system/sprite.ini:2: error: TextureCount: 12 is above the 1 texture that textures/OBJ_RING/index.txt "
          "lists, so frames 1 to 11 of the ring animation have no texture; bring the art in as frames with "
          "fliprings-art import textures/OBJ_RING/coin.png",
          "textures/OBJ_RING/coin.png: warning: 768 x 64 looks like 12 frames of 64 x 64 side by side: the loader "
          "takes it as one texture, so frame 0 of the ring shows them all squeezed together; bring them in as "
          "frames with fliprings-art import textures/OBJ_RING/coin.png"},
         2},
        {"a strip of two frames, one above the other",
         [](const Folder& f) { WriteArt(f, "textures/OBJ_RING/ring0.png", 16, 32, 8, {172, 172, 98, 0}); },
         {"textures/OBJ_RING/ring0.png: warning: 16 x 32 looks like 2 frames of 16 x 16 one above the other: the "
          "loader takes it as one texture, so frame 0 of the ring shows them all squeezed together; bring them in as "
          "frames with fliprings-art import textures/OBJ_RING/ring0.png",
          "textures/OBJ_RING/index.txt: warning: its textures come in 2 sizes, ring1.png 16 x 16 to ring0.png 16 x "
          "32, and the ring draws each at one size, so they jump about: frames of an animation cut apart without "
          "composing them (a GIF's frames hold only what changed); bring the animation in whole with fliprings-art "
          "import"},
         1},
        {"a GIF, a JPEG, a BMP and a DDS, whatever their names",
         [](const Folder& f) {
             // A few opening bytes stand for each format, as none of the files is decoded. The GIF
             // is to have its frames brought in directly; the other three are to be saved as PNG
             // with transparency first.
             f.Write("textures/OBJ_RING/ring0.png", "GIF89a\x10\x00\x10\x00");
             f.Write("textures/OBJ_RING/ring1.png", "\xFF\xD8\xFF\xE0");
             f.Write("textures/OBJ_RING/ring2.png", "BM\x36\x00");
             f.Write("textures/OBJ_RING/ring3.png", "DDS \x7C");
         },
         {"textures/OBJ_RING/ring0.png: error: is a GIF picture, whatever its name says, and the loader reads PNG "
          "files only, so frame 0 of the ring sprite has no texture; bring its frames in with fliprings-art import "
          "textures/OBJ_RING/ring0.png",
          "textures/OBJ_RING/ring1.png: error: is a JPEG picture, whatever its name says, and the loader reads PNG "
          "files only, so frame 1 of the ring sprite has no texture; save it as PNG with transparency (RGBA), then "
          "bring it in with fliprings-art import textures/OBJ_RING/ring1.png",
          "textures/OBJ_RING/ring2.png: error: is a BMP picture, whatever its name says, and the loader reads PNG "
          "files only, so frame 2 of the ring sprite has no texture; save it as PNG with transparency (RGBA), then "
          "bring it in with fliprings-art import textures/OBJ_RING/ring2.png",
          "textures/OBJ_RING/ring3.png: error: is a DDS picture, whatever its name says, and the loader reads PNG "
          "files only, so frame 3 of the ring sprite has no texture; save it as PNG with transparency (RGBA), then "
          "bring it in with fliprings-art import textures/OBJ_RING/ring3.png"},
         2},
        {"black clear pixels with linear filtering",
         [](const Folder& f) {
             // The fringe comes from the filter mixing neighbouring pixels, so the warning depends
             // on this setting. The next case draws the same picture without it and expects
             // nothing.
             f.Write("config.ini", "[Sprite Options]\nfilter=1\n");
             // The clear pixels are left at the default, black, against a gold square: the
             // strongest difference the check can meet at an edge.
             WriteArt(f, "textures/OBJ_RING/ring2.png", 16, 16, 8);
         },
         {"textures/OBJ_RING/ring2.png: warning: its clear pixels are far darker than the picture's edge beside "
          "them (black, most likely) or of another colour, and with filter=1 the card mixes their colour in: a "
          "fringe around the ring; fliprings-art import textures/OBJ_RING/ring2.png gives clear pixels the colour "
          "beside them"},
         1},
        {"black clear pixels with point filtering",
         [](const Folder& f) { WriteArt(f, "textures/OBJ_RING/ring2.png", 16, 16, 8); }, {}, 0},
        {"clear pixels of the art's colour with linear filtering",
         [](const Folder& f) {
             // The same filter as in the fringe case, so the colour of the clear pixels is the one
             // thing that differs between the two.
             f.Write("config.ini", "[Sprite Options]\nfilter=1\n");
             // The clear pixels have alpha 0 but the colour of the square, so mixing them in
             // changes no hue at the edge.
             WriteArt(f, "textures/OBJ_RING/ring2.png", 16, 16, 8, {172, 172, 98, 0});
         },
         {}, 0},
        {"ids outside the mod's block",
         [](const Folder& f) {
             // The first id past the block, with one far below it.
             f.Write("textures/OBJ_RING/index.txt", "2622600,ring0.png\r\n2622601,ring1.png\r\n500,ring2.png\r\n"
                                                    "2622800,ring3.png\r\n");
         },
         {"textures/OBJ_RING/index.txt:3: warning: id 500 (and 1 more in this file) is outside this mod's ids, "
          "2622600 to 2622799: the game or another mod may use it too, and then one texture is lost; number the "
          "ring's textures from 2622600"},
         1},
        {"frames of a GIF taken apart without composing them",
         [](const Folder& f) {
             // The heights agree and the widths do not, as when each GIF frame was saved as the
             // part that changed. 59 x 59 is square and gets one warning; 31 x 59 and 5 x 59 get
             // two each. Two of the four are equal, so the archive is said to have 3 sizes. The
             // clear pixels take the art's colour to keep the fringe out of it.
             WriteArt(f, "textures/OBJ_RING/ring0.png", 59, 59, 40, {172, 172, 98, 0});
             WriteArt(f, "textures/OBJ_RING/ring1.png", 31, 59, 20, {172, 172, 98, 0});
             WriteArt(f, "textures/OBJ_RING/ring2.png", 5, 59, 4, {172, 172, 98, 0});
             WriteArt(f, "textures/OBJ_RING/ring3.png", 31, 59, 20, {172, 172, 98, 0});
         },
         {"textures/OBJ_RING/ring0.png: warning: 59 x 59: a side that is not a power of two (16, 32, 64, 128, "
          "256...), which older graphics cards draw badly",
          "textures/OBJ_RING/ring1.png: warning: 31 x 59: a side that is not a power of two (16, 32, 64, 128, "
          "256...), which older graphics cards draw badly",
          "textures/OBJ_RING/ring1.png: warning: 31 x 59: not square, so the picture is drawn squeezed into the "
          "square frame of the sprite",
          "textures/OBJ_RING/ring2.png: warning: 5 x 59: a side that is not a power of two (16, 32, 64, 128, "
          "256...), which older graphics cards draw badly",
          "textures/OBJ_RING/ring2.png: warning: 5 x 59: not square, so the picture is drawn squeezed into the "
          "square frame of the sprite",
          "textures/OBJ_RING/ring3.png: warning: 31 x 59: a side that is not a power of two (16, 32, 64, 128, "
          "256...), which older graphics cards draw badly",
          "textures/OBJ_RING/ring3.png: warning: 31 x 59: not square, so the picture is drawn squeezed into the "
          "square frame of the sprite",
          "textures/OBJ_RING/index.txt: warning: its textures come in 3 sizes, ring2.png 5 x 59 to ring0.png 59 x "
          "59, and the ring draws each at one size, so they jump about: frames of an animation cut apart without "
          "composing them (a GIF's frames hold only what changed); bring the animation in whole with fliprings-art "
          "import"},
         1},
        {"a texture over 1024, beside one of 1024",
         [](const Folder& f) {
             // 1024 is still allowed and gets no warning of its own; 2048 is over. Both are powers
             // of two and the pictures are square, so size is the one fault of the three larger
             // ones, besides the mix of sizes in the archive.
             WriteArt(f, "textures/OBJ_RING/ring0.png", 1024, 1024, 512, {172, 172, 98, 0});
             for (const char* name : {"ring1.png", "ring2.png", "ring3.png"})
                 WriteArt(f, std::string("textures/OBJ_RING/") + name, 2048, 2048, 1024, {172, 172, 98, 0});
         },
         {"textures/OBJ_RING/ring1.png: warning: 2048 x 2048: larger than 1024 on a side, which many graphics "
          "cards of the game's time cannot load; 256 is plenty (fliprings-art import textures/OBJ_RING/ring1.png "
          "makes it so)",
          "textures/OBJ_RING/ring2.png: warning: 2048 x 2048: larger than 1024 on a side, which many graphics "
          "cards of the game's time cannot load; 256 is plenty (fliprings-art import textures/OBJ_RING/ring2.png "
          "makes it so)",
          "textures/OBJ_RING/ring3.png: warning: 2048 x 2048: larger than 1024 on a side, which many graphics "
          "cards of the game's time cannot load; 256 is plenty (fliprings-art import textures/OBJ_RING/ring3.png "
          "makes it so)",
          "textures/OBJ_RING/index.txt: warning: its textures come in 2 sizes, ring0.png 1024 x 1024 to ring1.png "
          "2048 x 2048, and the ring draws each at one size, so they jump about: frames of an animation cut apart "
          "without composing them (a GIF's frames hold only what changed); bring the animation in whole with "
          "fliprings-art import"},
         1},
        {"a fully clear frame",
         [](const Folder& f) { WriteArt(f, "textures/OBJ_RING/ring1.png", 16, 16, 0); },
         {"textures/OBJ_RING/ring1.png: warning: fully clear: not one pixel shows, so the ring vanishes while "
          "frame 1 is shown"},
         1},
        {"a path with a folder in it, the file there",
         [](const Folder& f) {
             // The picture is really put where the line points. The error is therefore about the
             // path as such: the loader takes a bare file name, and a file in a subfolder does not
             // help.
             WriteArt(f, "textures/OBJ_RING/frames/ring0.png", 16, 16, 8, {172, 172, 98, 0});
             // The backslash is the separator a Windows user would write; it is escaped once for
             // C++ and shows as a single one in the message.
             f.Write("textures/OBJ_RING/index.txt",
                     RingIndex({"frames\\ring0.png", "ring1.png", "ring2.png", "ring3.png"}));
         },
         {"textures/OBJ_RING/index.txt:1: error: \"frames\\ring0.png\" is a path, and the loader takes only the "
          "name of a file in textures/OBJ_RING, so frame 0 of the ring sprite has no texture; put the file into "
          "textures/OBJ_RING and write its name alone"},
         2},
        {"an accented name saved as UTF-8",
         [](const Folder& f) {
             // The file has the accent as the byte E9. Because it exists under that name, the
             // checker can tell a wrong encoding from a file that is simply missing, and adds the
             // advice about ANSI.
             fs::rename(f.Path() / "textures/OBJ_RING/ring0.png",
                        f.Path() / "textures/OBJ_RING" / base::PathFromNarrow("r\xE9ng0.png"));
             // Spells the same letter as C3 A9. The message shows these bytes escaped, since they
             // do not form the intended letter in the ANSI code page.
             f.Write("textures/OBJ_RING/index.txt",
                     RingIndex({"r\xC3\xA9ng0.png", "ring1.png", "ring2.png", "ring3.png"}));
         },
         {"textures/OBJ_RING/index.txt:1: error: \"r\\xC3\\xA9ng0.png\": no such file in textures/OBJ_RING, " +
          frameNone + "; the name is written in UTF-8 (index.txt saved as UTF-8), which the loader reads as other "
          "letters: save index.txt as ANSI (fliprings-check --fix does)"},
         2},
        {"a blank before the comma",
         [](const Folder& f) {
             // The blank belongs to the id here, so the whole line is refused as not being
             // ID,FILE, and the name is never looked up.
             f.Write("textures/OBJ_RING/index.txt", "2622600 ,ring0.png\r\n2622601,ring1.png\r\n2622602,ring2.png\r\n"
                                                    "2622603,ring3.png\r\n");
         },
         {"textures/OBJ_RING/index.txt:1: error: \"2622600 ,ring0.png\" is not ID,FILE (a decimal texture id, a "
          "comma, the PNG's file name), " + frameNone + "; the blank beside the id makes it no number to the "
          "loader: write the id and the name with no blanks around the comma (fliprings-check --fix does)"},
         2},
        {"a blank after the comma",
         [](const Folder& f) {
             // Here the id is good and the blank belongs to the name. The line is accepted as
             // ID,FILE and fails one step later, as a file that does not exist; hence a different
             // message for what looks like the same slip.
             f.Write("textures/OBJ_RING/index.txt", RingIndex({" ring0.png", "ring1.png", "ring2.png", "ring3.png"}));
         },
         {"textures/OBJ_RING/index.txt:1: error: \" ring0.png\": no such file in textures/OBJ_RING, " + frameNone +
          "; the blank after the comma is part of the name to the loader: write the name right after the comma "
          "(fliprings-check --fix does)"},
         2},
    });
}

}  // namespace
