/*
 * Carries out edits of a mod's settings files and steps them back and forth. Set reads the file,
 * has the edit and the checker's verdict worked out in memory, and calls Write only when both
 * pass; the change then joins `done` and `undone` is emptied. Undo and Redo share Step, which
 * moves a change between the two lists, and Replay, which chooses between whole earlier bytes and
 * a single line. Write takes the bytes its caller has just read, and `backedUp` tells it whether
 * the file's original still needs keeping.
 */
#include "live/editor.h"

#include "base/files/read.h"
#include "base/files/safe_write.h"
#include "base/settings/settings_edit.h"
#include "base/settings/text_edit.h"
#include "base/text/fold.h"

#include <algorithm>
#include <system_error>

namespace live {

namespace {

namespace fs = std::filesystem;

// The file's bytes; nothing when there is no such file. False, with why,
// when it cannot be read or a folder stands in its place.
bool BytesOf(const fs::path& file, const std::string& shown, std::optional<std::string>& bytes, std::string& why)
{
    // The error_code overloads answer false for a failed lookup instead of throwing.
    std::error_code error;
    bytes.reset();
    if (fs::is_directory(file, error)) {
        why = shown + " is a folder, where the settings file is to be: rename or move that folder";
        return false;
    }
    // Success, with `bytes` left empty: a settings file that does not exist yet is a valid start
    // for an edit, which then creates it.
    if (!fs::is_regular_file(file, error))
        return true;
    std::string read;
    if (const base::FileRead done = base::ReadBytes(file, base::FileKind::Text, read); !done) {
        const std::string size = base::SizeWords(done, base::FileKind::Text);
        why = shown + (size.empty() ? " cannot be read" : " " + size) + "; " + shown + " is left as it was";
        return false;
    }
    bytes = std::move(read);
    return true;
}

// Gathers the section's keys into `keys` while it searches, for the words of Set's refusal. `keys`
// still empty after a false answer is how Set tells an unknown section from an unknown key.
bool Known(check::SettingsFileId file, const std::string& section, const std::string& key, std::string& keys)
{
    for (const check::KnownSection& known : check::KnownSections()) {
        if (known.file != file || known.name != section)
            continue;
        for (const check::KnownSetting& setting : known.settings) {
            if (setting.key == key)
                return true;
            keys += (keys.empty() ? "" : ", ") + std::string(setting.key);
        }
    }
    return false;
}

// The problems of `severity` in `after` that `before` does not have, a
// problem told by its file and words (a line added moves the others).
std::vector<base::Problem> NewProblems(const check::Report& before, const check::Report& after,
                                       base::Severity severity)
{
    // Pointers into `before`, so that a matched problem can be struck off without copying or
    // changing the report.
    std::vector<const base::Problem*> old;
    for (const base::Problem& problem : before.diagnostics)
        if (problem.severity == severity)
            old.push_back(&problem);
    std::vector<base::Problem> found;
    for (const base::Problem& problem : after.diagnostics) {
        if (problem.severity != severity)
            continue;
        const auto same = std::find_if(old.begin(), old.end(), [&](const base::Problem* p) {
            return p->file == problem.file && p->message == problem.message;
        });
        // An old problem answers for one new problem only, and is struck off once matched: two
        // equal problems before and three after give one found.
        if (same == old.end())
            found.push_back(problem);
        else
            old.erase(same);
    }
    return found;
}

// The changes, the file's encoding (line 0) among them: a file brought to
// plain bytes changes as a whole.
std::string ChangeWords(const std::vector<base::LineChange>& changes)
{
    std::string words;
    for (const base::LineChange& change : changes)
        words += (change.line > 0 ? (words.empty() ? ":" : "; line ") + std::to_string(change.line) + ": "
                                  : std::string(words.empty() ? ": " : "; ")) +
                 change.before + " -> " + change.after;
    return words;
}

bool ChangedLine(const std::vector<base::LineChange>& changes, int line)
{
    return line > 0 && std::any_of(changes.begin(), changes.end(),
                                   [line](const base::LineChange& change) { return change.line == line; });
}

// The lines of the text once brought to plain bytes; 0 when there is no file or PlainText refuses
// it. Set compares two such counts to learn whether a header was added.
size_t LineCount(const std::optional<std::string>& bytes)
{
    std::string text;
    std::vector<base::LineChange> changes;
    std::string refused;
    return bytes && base::PlainText(*bytes, text, changes, refused) ? base::SplitEndedLines(text).size() : 0;
}

}  // namespace

EditAnswer Refused(const std::string& why)
{
    return {false, "refused: " + why, {}, std::nullopt};
}

std::optional<check::SettingsFileId> SettingsFileNamed(const std::string& name)
{
    // Only the given name has its backslashes turned, so SettingsFileRelative has to spell its
    // names with "/": "System\Sprite.INI" is compared as "system/sprite.ini".
    std::string slashed = base::FoldCase(name);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    for (const check::SettingsFileId file : {check::SettingsFileId::Config, check::SettingsFileId::Sprite})
        if (slashed == base::FoldCase(check::SettingsFileRelative(file)))
            return file;
    return std::nullopt;
}

Editor::Editor(base::ShownPath givenFolder, const base::FileServices& givenServices)
    : folder(std::move(givenFolder)), services(givenServices)
{
}

std::string Editor::Shown(check::SettingsFileId file) const
{
    return base::JoinShown(folder.shown, check::SettingsFileName(file));
}

// Each return ahead of the call of Write leaves the file, both lists and `backedUp` as they were,
// so a refused value costs the user neither an undo nor a redo.
EditAnswer Editor::Set(check::SettingsFileId file, const std::string& section, const std::string& key,
                       const std::string& value, const check::Report* now)
{
    const std::string shown = Shown(file);
    if (std::string keys; !Known(file, section, key, keys))
        return Refused(keys.empty() ? "the module reads no section [" + section + "] of " + shown
                                    : "the module reads no " + key + " in [" + section + "] of " + shown +
                                          " (it reads " + keys + ")");
    const fs::path path = base::Inside(folder, check::SettingsFileRelative(file)).path;
    std::optional<std::string> bytes;
    if (std::string why; !BytesOf(path, shown, bytes, why))
        return Refused(why);
    const base::SettingsEdit edit = base::EditSettings(bytes, section, {{key, value}});
    if (!edit.refused.empty())
        return Refused(shown + ": " + edit.refused + "; " + shown + " is left as it was");
    // A missing file holds no value and so equals no text: creating one is not mistaken for an
    // unchanged file. Returning here also keeps the redo list, as nothing was written.
    if (edit.edited == bytes)
        return {true, "ok " + shown + ": [" + section + "] " + key + " is " + value + " already; nothing written", {},
                std::nullopt};

    // The checker's own rules on the file as it would be, before a byte is
    // written: an error it brings is refused in the checker's words. What
    // it says of the folder as it is now matters only when it finds
    // something.
    check::Report after = check::CheckModFolderWith(folder, file, edit.edited, now);
    // Checks the folder at most once, and only when the caller gave no report. When `after` has
    // problems, the first call comes ahead of Write, so the later call for the warnings gets the
    // stored report of the folder as it was; a first call after the write would already see the
    // new value and find nothing new.
    std::optional<check::Report> made;
    const auto before = [&]() -> const check::Report& {
        if (!now && !made)
            made = check::CheckModFolder(folder);
        return now ? *now : *made;
    };
    const bool spoken = !after.diagnostics.empty();
    if (const std::vector<base::Problem> errors =
            spoken ? NewProblems(before(), after, base::Severity::Error) : std::vector<base::Problem>{};
        !errors.empty())
        return Refused(base::FormatProblem(folder.shown, errors.front()) + "; " + shown + " is left as it was");

    // Two lines more than before mean that the section's header came with the key's line: 10 lines
    // grown to 12 set the flag, 10 grown to 11 do not. A missing file counts as 0, so a new file
    // of header and key sets it too.
    Change change{file, section, key, base::SettingLine(bytes, section, key), base::SettingLine(edit.edited, section, key),
                  LineCount(edit.edited) == LineCount(bytes) + 2, bytes, edit.edited};
    std::string failure, kept;
    if (!Write(file, bytes, edit.edited, failure, &kept))
        return Refused(failure);
    // Listed only once the write has succeeded. The undone changes belong to a course of edits
    // this one replaces, and they are dropped before KeepWithinLimit counts, so that their bytes
    // do not push older changes out.
    done.push_back(std::move(change));
    undone.clear();
    KeepWithinLimit();
    std::string line = "ok " + shown + ChangeWords(edit.changes);
    if (!kept.empty())
        line += "; the original is kept as " + kept;
    // The warnings of the changed line, and those the change brings elsewhere.
    const std::vector<base::Problem> brought =
        spoken ? NewProblems(before(), after, base::Severity::Warning) : std::vector<base::Problem>{};
    // Going through the report itself, not `brought`, keeps its order and names a warning once,
    // even one that is both new and on the changed line. A warning of that line is told although
    // it was there before.
    for (const base::Problem& warning : after.diagnostics) {
        const bool ofTheLine = warning.file == check::SettingsFileName(file) && ChangedLine(edit.changes, warning.line);
        if (warning.severity == base::Severity::Warning &&
            (ofTheLine || std::any_of(brought.begin(), brought.end(), [&](const base::Problem& p) {
                 return p.file == warning.file && p.line == warning.line && p.message == warning.message;
             })))
            line += "; " + base::FormatProblem(folder.shown, warning);
    }
    return {true, line, {check::SettingsFileName(file)}, std::move(after)};
}

EditAnswer Editor::Undo()
{
    return Step(done, undone, true);
}

EditAnswer Editor::Redo()
{
    return Step(undone, done, false);
}

// Undo and redo are one move with the lists swapped. The change is replayed while still in `from`,
// because ReplayArt may store a new backup number in it, and the copy put in `to` must carry that
// number.
EditAnswer Editor::Step(std::vector<Change>& from, std::vector<Change>& to, bool back)
{
    if (from.empty())
        return Refused(back ? "nothing to undo" : "nothing to redo");
    bool theirs = false;
    EditAnswer answer = Replay(from.back(), back, theirs);
    if (answer.ok)
        to.push_back(from.back());
    // A line another program changed since is theirs now: the change goes
    // from the list, and the next step takes the one before it. One that
    // could not be written stays, for another try.
    if (answer.ok || theirs)
        from.pop_back();
    return answer;
}

EditAnswer Editor::Replay(Change& change, bool back, bool& theirs)
{
    if (change.artBackup > 0)
        return ReplayArt(change, back);
    const std::string shown = Shown(change.file);
    const std::string verb = back ? "undone" : "redone";
    const fs::path path = base::Inside(folder, check::SettingsFileRelative(change.file)).path;
    std::optional<std::string> now;
    if (std::string why; !BytesOf(path, shown, now, why))
        return Refused(why);
    // Undoing "key = 3" turned into "key = 5" gives the 5 line as the expected one and the 3 line
    // as its replacement; redo swaps them. The header is to go only when undoing a change that
    // brought it. The edit is made even when whole bytes will be written, since its `changes` word
    // the answer.
    const base::SettingsEdit edit =
        base::ReplaceSettingLine(now, change.section, change.key, back ? change.lineAfter : change.lineBefore,
                                 back ? change.lineBefore : change.lineAfter, back && change.headerAdded);
    // Nobody wrote to the file since: the earlier bytes, byte for byte;
    // otherwise only the change's own line, in the file as it is now.
    const std::optional<std::string> untouched = back ? std::optional(change.bytesAfter) : change.bytesBefore;
    // Nothing here, when undoing a change that created the file, tells Write to remove it.
    std::optional<std::string> bytes = back ? change.bytesBefore : std::optional(change.bytesAfter);
    // `bytesKept` has to be tested as well: KeepWithinLimit leaves empty strings in place of the
    // bytes, and those must be neither compared with the file nor written to it.
    if (!change.bytesKept || now != untouched) {
        if (!edit.refused.empty()) {
            theirs = true;
            return Refused(shown + ": another program " + (now ? "saved" : "removed") + " it since, and " +
                           edit.refused + ": the change of " +
                           change.key + " is not " + verb + ", and leaves the list; " + shown +
                           " is left as it was");
        }
        bytes = edit.edited;
    }
    std::string failure;
    // No backup name is asked for: a setting on either list was written by Set, so its file is in
    // `backedUp` already.
    if (!Write(change.file, now, bytes, failure, nullptr))
        return Refused(failure);
    return {true,
            "ok " + verb + ": " + shown + ChangeWords(edit.changes) + (bytes ? "" : "; " + shown + " is gone, as it was"),
            {check::SettingsFileName(change.file)},
            std::nullopt};
}

// An undone change holds its bytes for a redo, so both lists count. A file that did not exist
// before adds only its new bytes.
size_t Editor::KeptBytes() const
{
    size_t kept = 0;
    for (const std::vector<Change>* list : {&done, &undone})
        for (const Change& change : *list)
            if (change.bytesKept)
                kept += change.bytesAfter.size() + (change.bytesBefore ? change.bytesBefore->size() : 0);
    return kept;
}

// Goes from the oldest change on and stops as soon as the rest fits. Two changes of a 10 MB file
// hold 40 MB against a limit of 32: the older gives up its 20, and the newer stays whole. Set has
// just emptied `undone`, so `done` holds all there is to free.
void Editor::KeepWithinLimit()
{
    size_t kept = KeptBytes();
    // A file the window made keeps its bytes: its undo removes it.
    for (Change& change : done) {
        if (kept <= KeptBytesLimit)
            break;
        // An art change is passed over too: it has no `bytesBefore` and holds no bytes to free.
        if (!change.bytesKept || !change.bytesBefore)
            continue;
        kept -= change.bytesAfter.size() + change.bytesBefore->size();
        change.bytesKept = false;
        // The swap with a temporary gives the memory back, which clear() need not do.
        // `bytesBefore` goes on holding a value, now an empty one, so the change still differs
        // from one that created its file.
        std::string().swap(change.bytesAfter);
        std::string().swap(*change.bytesBefore);
    }
}

bool Editor::Write(check::SettingsFileId file, const std::optional<std::string>& now,
                   const std::optional<std::string>& bytes, std::string& failure, std::string* kept)
{
    const std::string shown = Shown(file);
    const fs::path path = base::Inside(folder, check::SettingsFileRelative(file)).path;
    if (!bytes) {
        // The window made the file, and nobody wrote to it since.
        std::error_code error;
        if (!fs::remove(path, error)) {
            failure = shown + " could not be removed (" + error.message() + ")";
            return false;
        }
        return true;
    }
    // A copy is asked for only at the file's first write, and only when there is a file to copy.
    const base::Replaced replaced = base::ReplaceSafely(
        services, path, now, *bytes, backedUp.count(file) || !now ? base::KeepCopy::None : base::KeepCopy::Backup);
    // A folder that could not be synced still holds the new bytes.
    if (!replaced.Done() && replaced.failed != base::ReplaceStep::Sync) {
        failure = shown + ": not written: " + base::ReplaceFailureWords(shown, replaced) + "; " + shown +
                  " is left as it was";
        return false;
    }
    // A file created here is entered too, though nothing was copied: what later writes replace is
    // then the window's own text, not an original.
    backedUp.insert(file);
    if (kept && !replaced.backup.empty())
        *kept = base::ShownBeside(shown, replaced.backup);
    return true;
}

}  // namespace live
