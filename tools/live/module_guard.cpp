/*
 * Puts the outcome of a guarded call into words, choosing the sentence by its kind and adding the
 * code and address, or the time limit, where the kind has them.
 */
#include "live/module_guard.h"

#include <cstdio>

namespace live {

namespace {

// What the codes of an escaped exception that a modder may meet mean.
std::string EscapedKind(uint32_t code)
{
    switch (code) {
    case 0xE06D7363u: return ": a C++ exception of Microsoft's runtime that nothing caught";
    case 0x20474343u: return ": a C++ exception of GCC's runtime that nothing caught";
    default: return "";
    }
}

}  // namespace

std::string DescribeOutcome(const GuardOutcome& outcome, const std::string& where, int timeoutMs)
{
    // Holds just the formatted numbers; `where` is joined as a string, so a long one is not cut.
    char text[160];
    switch (outcome.kind) {
    case GuardOutcome::Kind::Returned: return "returned from " + where;
    case GuardOutcome::Kind::Faulted:
        std::snprintf(text, sizeof text, " (exception 0x%08X at 0x%08X)", outcome.exceptionCode, outcome.address);
        return "faulted in " + where + text;
    case GuardOutcome::Kind::Escaped:
        // The bracket stays open so that EscapedKind's words, if any, fall inside it.
        std::snprintf(text, sizeof text, " (exception 0x%08X at 0x%08X", outcome.exceptionCode, outcome.address);
        return "let an exception escape from " + where + text + EscapedKind(outcome.exceptionCode) + ")";
    case GuardOutcome::Kind::Aborted:
        return "called abort() in " + where + " (its C++ runtime does so with an exception nothing catches)";
    case GuardOutcome::Kind::TimedOut:
        // Rounded up to whole seconds: 4000 ms reads 4 s, 4001 ms reads 5 s.
        std::snprintf(text, sizeof text, " within %d s", (timeoutMs + 999) / 1000);
        return "did not return from " + where + text;
    }
    return "";
}

}  // namespace live
