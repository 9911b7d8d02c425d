/*
 * Carries out a finished plan one file at a time and prints the outcome as it goes. For a file
 * with changes the order of steps matters: compare it with the bytes the plan was made from, write
 * the copy, write the temporary file, then rename that over the original. The original is not
 * touched before the rename, so an earlier failure only has its own leftovers to remove. The copy
 * and the temporary file go through the same writer, which hands its error back as text.
 */
#include "check/fix_apply.h"

#include "base/files/narrow_path.h"
#include "check/encoding.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace check {
namespace {

// A step can fail without setting errno; EIO then stands in, so that a failure is not explained
// with the text for "no error".
std::string Reason()
{
    return std::strerror(errno ? errno : EIO);
}

// A failed lookup counts as present: the caller then neither makes a file there nor takes the name
// for a copy.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error) || error;
}

bool ApplyFile(const FilePlan& plan, const FileServices& services, std::FILE* out)
{
    const auto fail = [&](const std::string& what) {
        std::fprintf(out, "%s: not fixed: %s; %s is left as it was\n", plan.path.c_str(), what.c_str(),
                     plan.path.c_str());
        return false;
    };
    // Someone may have saved the file since it was read: their bytes win.
    std::string current;
    if (plan.absent ? Exists(plan.path) : !ReadBytes(plan.path, current) || current != plan.original)
        return fail("it changed since it was read (run fliprings-check --fix again)");
    std::error_code made;
    // The result in `made` is not looked at: without its folder the temporary file cannot be
    // created, and that failure is reported.
    if (plan.absent)
        std::filesystem::create_directories(base::PathFromNarrow(plan.path).parent_path(), made);
    // An earlier copy is never overwritten.
    std::string backup = plan.path + ".bak";
    for (int n = 1; !plan.absent && Exists(backup); ++n) {
        // A name that cannot even be looked up counts as taken; give up
        // rather than look for ever.
        if (n > 999)
            return fail("no free name for the copy " + plan.path + ".bak... could be found");
        backup = plan.path + ".bak" + std::to_string(n);
    }
    std::string error;
    if (!plan.absent && !WriteNewFile(services, backup, plan.original, error))
        return fail("the copy " + backup + " " + error);
    // The search for a free name was skipped for an absent file, so `backup` still names FILE.bak,
    // perhaps an older copy that the clean-up below would delete.
    if (plan.absent)
        backup.clear();

    const std::string temporary = plan.path + ".fliprings-check.tmp";
    std::remove(temporary.c_str());  // left by a run that was cut short
    if (!WriteNewFile(services, temporary, plan.fixed, error)) {
        std::remove(backup.c_str());
        return fail("the temporary file " + temporary + " " + error);
    }
    errno = 0;
    if (!services.replace(temporary.c_str(), plan.path.c_str())) {
        // Taken before the two removals, which may change errno.
        const std::string reason = Reason();
        std::remove(temporary.c_str());
        std::remove(backup.c_str());
        return fail("the temporary file " + temporary + " could not replace it (" + reason + ")");
    }
    for (const FixChange& change : plan.changes) {
        if (change.line > 0)
            std::fprintf(out, "%s:%d: fixed: %s -> %s\n", plan.path.c_str(), change.line, change.before.c_str(),
                         change.after.c_str());
        else
            std::fprintf(out, "%s: fixed: %s -> %s\n", plan.path.c_str(), change.before.c_str(), change.after.c_str());
    }
    if (plan.absent)
        std::fprintf(out, "%s: made\n", plan.path.c_str());
    else
        std::fprintf(out, "%s: the original is kept as %s\n", plan.path.c_str(), backup.c_str());
    return true;
}

}  // namespace

bool WriteNewFile(const FileServices& services, const std::string& path, const std::string& bytes, std::string& error)
{
    errno = 0;
    std::FILE* file = services.create(path.c_str());
    if (!file) {
        error = "could not be created (" + Reason() + ")";
        return false;
    }
    const bool written = services.write(bytes.data(), bytes.size(), file) == bytes.size();
    // Closing may overwrite the errno of a failed write, so it is kept; the close still has to
    // happen either way.
    const int savedErrno = errno;
    const bool closed = services.close(file) == 0;
    if (written && closed)
        return true;
    errno = written ? errno : savedErrno;
    error = "could not be written in full (" + Reason() + "; is the disk full?)";
    std::remove(path.c_str());
    return false;
}

// Lines left alone and refused files are only printed; the result turns false when an attempted
// write fails, and the files after it are still tried.
bool ApplyFixes(const FixPlan& plan, const FileServices& services, std::FILE* out)
{
    bool fixedAll = true;
    for (const FilePlan& file : plan.files) {
        for (const FixLeft& left : file.left)
            std::fprintf(out, "%s:%d: not fixed: %s: %s\n", file.path.c_str(), left.line, left.text.c_str(),
                         left.why.c_str());
        if (!file.refused.empty()) {
            std::fprintf(out, "%s: not fixed: %s\n", file.path.c_str(), file.refused.c_str());
        } else if (!file.changes.empty() && !ApplyFile(file, services, out)) {
            fixedAll = false;
        }
    }
    return fixedAll;
}

}  // namespace check
