// The probe build of the module (tests/probe): the shipped module's objects
// and one more export, loaded by the tests and the bench.
#pragma once

#include <string>

namespace testbed {

// Its file name, beside the shipped module's: fliprings_probe.dll /
// libfliprings_probe.so.
std::string ProbeModuleName();

}  // namespace testbed
