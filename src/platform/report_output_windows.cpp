// A report line on Windows goes to the debugger output, where DebugView
// shows it: the game has no console.
#include "platform/report.h"

#include <windows.h>

void SendReportText(const char* text) noexcept
{
    OutputDebugStringA(text);
}
