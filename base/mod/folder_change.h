// One change of a mod folder's art, as the art program makes it (an import,
// a restore, the drawing of the mod's own art), written down before its
// first move so that a stop at any point can be finished or undone: the
// archive's new folder, where the old one goes, and the settings file's
// bytes before and after. The record lies in the mod folder as
// ChangeRecordFile while the change is under way; every tool that reads
// the folder names a change it finds there (base/mod/cut_short.h), and the
// art program replays it forwards or backwards (tools/art/folder_change.h).
#pragma once

#include <optional>
#include <string>

namespace base {

// The record's name in the mod folder; written whole (base::PutWholeFile).
inline constexpr const char* ChangeRecordFile = "fliprings-art.journal";
// An archive's new folder while it is written: textures/NAME.importing.
inline constexpr const char* IncomingSuffix = ".importing";
// Where the old art goes: backup/NAME.N, with its label.
inline constexpr const char* BackupsFolder = "backup";
inline constexpr const char* BackupLabelFile = "about.txt";
// The highest backup number given: give up rather than count for ever.
inline constexpr int MostBackups = 9999;

struct FolderChange {
    // Which way a replay goes: forwards until the change is made, or back
    // once an undo has begun (it may have removed part of the new folder,
    // so it is never taken forwards again).
    enum class Direction { Forward, Back };
    Direction direction = Direction::Forward;

    std::string what;     // "an import of coin.gif", in words
    std::string archive;  // "OBJ_RING"
    // Paths inside the mod folder, with "/", as the folder spells them.
    std::string target;    // the archive's folder: "textures/OBJ_RING"
    std::string incoming;  // its new folder, "textures/OBJ_RING.importing"; empty: the folder stays
    std::string backup;    // where the old one goes, "backup/OBJ_RING.3"; empty: nothing is kept
    bool madeBackups = false;  // backup/ itself is made by this change
    std::string label;         // the backup's about.txt
    std::string settingsFile;  // "system/sprite.ini"
    std::optional<std::string> settingsBefore;  // nothing: there was no such file
    std::optional<std::string> settingsAfter;   // nothing: the settings stay as they are
    std::string settingsCopy;  // "system/sprite.ini.bak", the copy of before; empty: none
    bool copyWritten = false;  // the copy is this change's own (no copy of the same bytes stood there)
};

// The record's bytes, and back; false when they are not a whole record, or
// name a path that is not inside the mod folder ("..", a root, a drive).
std::string FormatChange(const FolderChange& change);
bool ParseChange(const std::string& bytes, FolderChange& change);

}  // namespace base
