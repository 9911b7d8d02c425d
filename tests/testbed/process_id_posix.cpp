/*
 * Gives the process id through POSIX getpid, converted to long.
 */
#include "tests/testbed/process_id.h"

#include <unistd.h>

namespace testbed {

long ProcessId()
{
    return static_cast<long>(getpid());
}

}  // namespace testbed
