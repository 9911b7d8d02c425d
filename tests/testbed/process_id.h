// The running process's id, which keeps the folders of tests that run at the
// same time apart.
#pragma once

namespace testbed {

long ProcessId();

}  // namespace testbed
