// The changes a modder makes in the live window, as one set of operations
// that its keys, its mouse, a file dropped on it and the lines of a script
// all call: a setting given a value, art brought in, the last change undone
// or made again, the release zip packed. Each is answered in one line,
// "ok ..." or "refused: ..." with the reason, and works on the files as
// they are now (a save from a text editor meanwhile is kept): a setting is
// written through the floor's settings edit and safe writer, only its line
// changed, once the checker's own rules find no new error in the file as it
// would be; art comes in through the art program's import, and the zip
// through its pack, as their commands do it.
#pragma once

#include "art/frame_sources.h"
#include "art/import.h"
#include "base/files/file_services.h"
#include "base/mod/shown_path.h"
#include "check/checker.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace live {

struct EditAnswer {
    bool ok = false;
    std::string line;                  // "ok ..." or "refused: ..."
    std::vector<std::string> written;  // the files written, inside the folder ("system\\sprite.ini")
    std::optional<check::Report> report;  // the checker's on the folder as written, when it was checked
};

// An answer that refuses, with why.
EditAnswer Refused(const std::string& why);

// A settings file as a script names it: config.ini or system\sprite.ini
// (system/sprite.ini too), in any letter case.
std::optional<check::SettingsFileId> SettingsFileNamed(const std::string& name);

class Editor {
public:
    // `services` outlive the editor.
    Editor(base::ShownPath folder, const base::FileServices& services);

    // `key` of `section` in `file` given `value`, as written after its "=".
    // Refused when the module reads no such key, when the checker finds an
    // error in the file as it would be that it does not find now (in the
    // checker's words), or when the write fails; the checker's warnings
    // that the new value brings are said after the change. The first write
    // of each file since the editor was made keeps its original as a .bak.
    // `now`: the checker's report of the folder as it is, when the caller
    // has it; null: made here, when it is needed.
    EditAnswer Set(check::SettingsFileId file, const std::string& section, const std::string& key,
                   const std::string& value, const check::Report* now = nullptr);
    // The latest change still done put back, or the latest one undone made
    // again, in the file as it is now: the whole earlier bytes when nobody
    // else wrote to it since, else only the change's own line (refused
    // when another program changed that very line).
    EditAnswer Undo();
    EditAnswer Redo();
    // The release zip beside the folder (fliprings-art pack): refused while
    // the checker finds an error, in its words.
    EditAnswer Pack();
    // `source` (a picture, a GIF, a folder of frames) imported into
    // `archive` (fliprings-art import), the old art kept; `frame`: one
    // frame's size in a sheet, 0 by 0 for square frames.
    EditAnswer Drop(const std::filesystem::path& source, const std::string& archive, art::FrameSize frame);
    // Backup `which` (its number, as fliprings-art list gives it) brought
    // back with its TextureCount and FrameIncrement (fliprings-art restore).
    // Undone, like an import, by restoring the backup of the art it replaced.
    EditAnswer Restore(const std::string& which);
    // The backups of the folder's art, in one line; `listed`, when given,
    // gets how many there are.
    EditAnswer Backups(size_t* listed = nullptr) const;

    // The whole files the undo list keeps, so that undoing everything gives
    // each file back byte for byte, at most this many bytes: past it the
    // oldest changes keep their line alone, which an undo puts back into
    // the file as it is then (a thousand changes of a settings file of a
    // megabyte would otherwise keep two gigabytes).
    static constexpr size_t KeptBytesLimit = 32u << 20;
    size_t KeptBytes() const;

private:
    struct Change {
        check::SettingsFileId file;
        std::string section, key;
        std::optional<std::string> lineBefore, lineAfter;  // the key's line; nothing: no line set it
        bool headerAdded = false;                          // the section's header came with the line
        std::optional<std::string> bytesBefore;            // the whole file; nothing: there was none
        std::string bytesAfter;
        bool bytesKept = true;  // false: past KeptBytesLimit, only the lines are kept
        // An import or a restore: the backup that holds the art the next
        // step brings back (the art before it, or once undone, the art it
        // brought); 0 for a setting.
        int artBackup = 0;
    };
    // The latest change of `from` undone (`back`) or made again, and moved to `to`.
    EditAnswer Step(std::vector<Change>& from, std::vector<Change>& to, bool back);
    // `theirs`: refused, as another program changed the change's line since.
    EditAnswer Replay(Change& change, bool back, bool& theirs);
    EditAnswer ReplayArt(Change& change, bool back);
    // An import's or a restore's answer, its change listed for undo when it
    // kept the art it replaced.
    EditAnswer ArtChanged(const art::ImportResult& result, const std::string& verb);
    // `bytes` (nothing: the file removed) over the file that holds `now`;
    // the first write of a file keeps its original, named in `kept`.
    bool Write(check::SettingsFileId file, const std::optional<std::string>& now, const std::optional<std::string>& bytes,
               std::string& failure, std::string* kept);
    std::string Shown(check::SettingsFileId file) const;
    void KeepWithinLimit();

    base::ShownPath folder;
    const base::FileServices& services;
    std::vector<Change> done, undone;
    std::set<check::SettingsFileId> backedUp;
};

}  // namespace live
