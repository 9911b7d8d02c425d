// Where a start-up error goes: the debugger output on Windows, stderr elsewhere.
#pragma once

void ReportStartupError(const char* message);
