// A report line elsewhere (the Linux build the tests load) goes to stderr.
#include "platform/report.h"

#include <cstdio>

void SendReportText(const char* text) noexcept
{
    std::fputs(text, stderr);
}
