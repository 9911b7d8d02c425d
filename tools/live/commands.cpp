/*
 * Splits one line of script input into a Command for the caller to carry out; nothing is run here.
 * ReadCommand takes the first word and hands the rest to ReadSet or ReadDrop, or deals with it
 * itself. Word and Section consume what they return from the front of their string, so ReadSet
 * must call them in the order of the fields. A set, drop or restore whose arguments do not read
 * comes back as Unreadable; other lines that match nothing stay Unknown.
 */
#include "live/commands.h"

#include "base/mod/mod_folder.h"
#include "base/text/trim.h"
#include "live/editor.h"

#include <algorithm>

namespace live {

namespace {

constexpr char SetUsage[] = "set takes FILE SECTION KEY VALUE (set system\\sprite.ini Object SpriteScale 0.6)";

// The next word of `rest`, taken off its front with the blanks after it.
std::string Word(std::string& rest)
{
    // The min turns npos into the length, so a last word with no blank after it is taken whole.
    // Text that begins with a blank would give an empty word.
    const size_t end = std::min(rest.find_first_of(" \t"), rest.size());
    std::string word = rest.substr(0, end);
    const size_t next = rest.find_first_not_of(" \t", end);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
    return word;
}

// The section at the front of `rest`: in brackets, or one of the file's
// sections by its name (which may hold a blank), or one word.
std::string Section(check::SettingsFileId file, std::string& rest)
{
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        // An unclosed bracket yields an empty section, which ReadSet refuses with the usage.
        if (close == std::string::npos)
            return {};
        std::string name = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        rest.erase(0, std::min(rest.find_first_not_of(" \t"), rest.size()));
        return name;
    }
    for (const check::KnownSection& section : check::KnownSections()) {
        const std::string name = section.name;
        // A blank must follow the name, so a longer word that merely begins with it does not
        // match.
        if (section.file == file && rest.compare(0, name.size(), name) == 0 && rest.size() > name.size() &&
            (rest[name.size()] == ' ' || rest[name.size()] == '\t')) {
            rest = rest.substr(name.size());
            rest.erase(0, rest.find_first_not_of(" \t"));
            return name;
        }
    }
    return Word(rest);
}

Command ReadSet(std::string rest)
{
    Command command;
    command.kind = Command::Kind::Unreadable;
    const std::string fileName = Word(rest);
    const std::optional<check::SettingsFileId> file = SettingsFileNamed(fileName);
    if (!file) {
        command.refused = (fileName.empty() ? std::string("no file given") : "no settings file " + fileName) +
                          ": " + SetUsage + "; FILE is config.ini or system\\sprite.ini";
        return command;
    }
    command.file = *file;
    command.section = Section(*file, rest);
    // The value is the rest of the line after the key and one blank, as
    // written after the "=": it may hold blanks, even at its end.
    const size_t end = rest.find_first_of(" \t");
    // By now rest is the key, a blank and the value. A key with no blank after it is refused,
    // while one followed by a single blank is accepted with an empty value.
    if (command.section.empty() || rest.empty() || end == std::string::npos) {
        command.refused = SetUsage;
        return command;
    }
    command.key = rest.substr(0, end);
    command.value = rest.substr(end + 1);
    command.kind = Command::Kind::Set;
    return command;
}

// Read from its end: the frame size, the archive, then the path, which may
// hold blanks.
Command ReadDrop(const std::string& rest)
{
    Command command;
    command.kind = Command::Kind::Unreadable;
    std::string text = base::Trim(rest);
    // The last word of `text`, and `text` without it.
    const auto last = [&text]() {
        // A single word yields an empty string, so the last one left stays the path: "drop
        // EFF_RING" names a source, not an archive.
        const size_t blank = text.find_last_of(" \t");
        return blank == std::string::npos ? std::string() : text.substr(blank + 1);
    };
    const auto without = [&text](const std::string& word) { text = base::Trim(text.substr(0, text.size() - word.size())); };
    if (const std::string size = last(); !size.empty()) {
        const std::string before = base::Trim(text.substr(0, text.size() - size.size()));
        // The eight characters include the blank before --frame, so something must stand ahead of
        // it. For "coin.gif EFF_RING --frame 96x96", size is 96x96 and before ends in " --frame";
        // once both are cut off, EFF_RING is the last word.
        if (before.size() > 8 && before.compare(before.size() - 8, 8, " --frame") == 0) {
            command.frame = size;
            without(size);
            without("--frame");
        }
    }
    for (const base::ArchiveInfo& archive : base::Archives())
        if (last() == archive.name) {
            command.archive = archive.name;
            without(archive.name);
        }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.empty()) {
        command.refused = "drop takes PATH [OBJ_RING|EFF_RING] [--frame WxH] (drop coin.gif EFF_RING)";
        return command;
    }
    command.path = text;
    command.kind = Command::Kind::Drop;
    return command;
}

}  // namespace

Command ReadCommand(const std::string& line)
{
    std::string rest = line;
    rest.erase(0, std::min(rest.find_first_not_of(" \t"), rest.size()));
    const std::string word = Word(rest);
    Command command;
    if (word == "set")
        return ReadSet(rest);
    if (word == "drop")
        return ReadDrop(rest);
    if (word == "restore") {
        // The argument must be one word. refused is filled in either way, so kind alone tells
        // whether the line was read.
        command.backup = base::Trim(rest);
        command.kind = command.backup.empty() || command.backup.find_first_of(" \t") != std::string::npos
                           ? Command::Kind::Unreadable
                           : Command::Kind::Restore;
        command.refused = "restore takes the number of one backup (restore 3), as list gives them";
        return command;
    }
    // These commands take no arguments: "undo 2" stays Unknown and undoes nothing.
    const bool alone = base::Trim(rest).empty();
    if (word == "undo" && alone)
        command.kind = Command::Kind::Undo;
    else if (word == "redo" && alone)
        command.kind = Command::Kind::Redo;
    else if (word == "list" && alone)
        command.kind = Command::Kind::List;
    else if (word == "pack" && alone)
        command.kind = Command::Kind::Pack;
    else if (word == "quit" && alone)
        command.kind = Command::Kind::Quit;
    return command;
}

}  // namespace live
