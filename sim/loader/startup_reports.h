// What the module reports at start-up, collected as it reports it.
#pragma once

#include <string>

namespace sim {

// Collects what the module reports at start-up (OutputDebugStringA on
// Windows, stderr elsewhere) while it lives.
class StartupReports {
public:
    StartupReports();
    ~StartupReports();
    StartupReports(const StartupReports&) = delete;
    StartupReports& operator=(const StartupReports&) = delete;

    // Everything reported so far, in order.
    std::string Text();

    // What each platform keeps while it collects (startup_reports_*.cpp).
    struct State;

private:
    State* state;
};

}  // namespace sim
