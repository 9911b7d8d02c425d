/*
 * Carries out a fix plan file by file, in the plan's order, printing what was left, refused or
 * written as it goes.
 */
#include "check/fix_apply.h"

#include "base/files/safe_write.h"
#include "base/settings/text_edit.h"

namespace check {

bool ApplyFixes(const FixPlan& plan, const base::FileServices& services, std::FILE* out)
{
    bool fixedAll = true;
    for (const FilePlan& file : plan.files) {
        // These come before both early exits below, so they are printed even for a file that is
        // not written.
        for (const FixLeft& left : file.left)
            std::fprintf(out, "%s:%d: not fixed: %s: %s\n", file.name.shown.c_str(), left.line, left.text.c_str(),
                         left.why.c_str());
        if (!file.refused.empty()) {
            std::fprintf(out, "%s: not fixed: %s\n", file.name.shown.c_str(), file.refused.c_str());
            continue;
        }
        if (file.changes.empty())
            continue;
        const base::Replaced replaced =
            base::ReplaceSafely(services, file.name.path, file.original, file.fixed, base::KeepCopy::Backup);
        std::fputs(base::WriteWords(file.name.shown, file.changes, replaced).c_str(), out);
        // One failed write keeps the result false, yet the files after it are still tried.
        fixedAll = fixedAll && replaced.Done();
    }
    return fixedAll;
}

}  // namespace check
