// The lines a script gives the live window on its standard input in
// capture mode, one command a line: each is read here into what it asks,
// and the run answers it with one line, "ok ..." or "refused: ...".
//
//   set FILE SECTION KEY VALUE   FILE config.ini or system\sprite.ini;
//                                SECTION as named ([Sprite Options] or
//                                Sprite Options); VALUE the rest of the line
//   drop PATH [OBJ_RING|EFF_RING] [--frame WxH]
//                                art imported, as dropped on the window; PATH
//                                may hold blanks, or stand in double quotes
//   undo, redo                   the last change taken back or made again
//   list                         the backups of the folder's art
//   restore N                    backup N brought back, its settings with it
//   pack                         the release zip beside the folder
//   quit                         the run ends
#pragma once

#include "check/settings_schema.h"

#include <string>

namespace live {

struct Command {
    enum class Kind { Set, Drop, Undo, Redo, List, Restore, Pack, Quit, Unknown, Unreadable };
    Kind kind = Kind::Unknown;
    // Set:
    check::SettingsFileId file = check::SettingsFileId::Config;
    std::string section, key, value;
    // Drop: the source as given (a narrow name), its archive (empty: by its
    // name, else the ring's) and frame size ("" for none).
    std::string path, archive, frame;
    // Restore: the backup's number, or its folder's name ("OBJ_RING.3").
    std::string backup;
    // Unreadable: why the line does not read as its command.
    std::string refused;
};

Command ReadCommand(const std::string& line);

}  // namespace live
