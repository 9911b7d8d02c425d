/*
 * Gives the process id through the Windows API, as long.
 */
#include "tests/testbed/process_id.h"

#include <windows.h>

namespace testbed {

long ProcessId()
{
    return static_cast<long>(GetCurrentProcessId());
}

}  // namespace testbed
