#include "platform/report.h"

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdio>
#endif

void ReportStartupError(const char* message)
{
    const std::string line = std::string("fliprings: start-up stopped: ") + message + "\n";
#if defined(_WIN32)
    OutputDebugStringA(line.c_str());
#else
    std::fputs(line.c_str(), stderr);
#endif
}
