// The module's start-up reports elsewhere: what it writes to stderr.
#include "sim/loader/startup_reports.h"

#include "base/files/scratch_stream.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace sim {

// stderr is sent to a temporary file while the collector lives.
struct StartupReports::State {
    int savedStderr = -1;
    std::FILE* capture = nullptr;
};

StartupReports::StartupReports() : state(new State)
{
    std::fflush(stderr);
    state->capture = base::OpenScratchStream();
    if (!state->capture)
        throw std::runtime_error("cannot capture stderr");
    state->savedStderr = dup(2);
    dup2(fileno(state->capture), 2);
}

StartupReports::~StartupReports()
{
    std::fflush(stderr);
    dup2(state->savedStderr, 2);
    close(state->savedStderr);
    std::fclose(state->capture);
    delete state;
}

std::string StartupReports::Text()
{
    std::fflush(stderr);
    std::string text;
    std::rewind(state->capture);
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, state->capture)) > 0)
        text.append(buffer, got);
    return text;
}

}  // namespace sim
