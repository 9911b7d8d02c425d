/*
 * Turns what became of a module's Init into one line of words for the window to show.
 */
#include "live/init_guard.h"

#include <cstdio>

namespace live {

std::string DescribeOutcome(const InitOutcome& outcome, int timeoutMs)
{
    char text[128];
    switch (outcome.kind) {
    case InitOutcome::Kind::Returned: return "returned from Init";
    case InitOutcome::Kind::Faulted:
        std::snprintf(text, sizeof text, "faulted in Init (exception 0x%08X at 0x%08X)", outcome.exceptionCode,
                      outcome.faultAddress);
        return text;
    case InitOutcome::Kind::TimedOut:
        // Rounds up to whole seconds: 4000 ms gives 4, 4001 ms gives 5, never 0 for a positive
        // limit.
        std::snprintf(text, sizeof text, "did not return from Init within %d s", (timeoutMs + 999) / 1000);
        return text;
    }
    return "";
}

}  // namespace live
