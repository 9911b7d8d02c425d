// A module the system's loader refuses, in the words of sim::Module, which
// every program's load goes through: the number the system answers with
// said as what it means for a module.
#include "sim/loader/module.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

// Its static constructor faults: the loader catches the fault and answers
// with a number of its own.
TEST(ModuleLoad, AModuleWhoseStartUpCodeFaultsIsSaidSo)
{
    testbed::ModFolder folder;
    SetEnvironmentVariableA("FLIPRINGS_TEST_LOAD", "fault");
    std::string said;
    try {
        sim::Module module("fliprings_faulting_module.dll", folder.Path());
    } catch (const std::runtime_error& error) {
        said = error.what();
    }
    SetEnvironmentVariableA("FLIPRINGS_TEST_LOAD", nullptr);
    EXPECT_EQ(said.rfind("cannot load ", 0), 0u) << said;
    EXPECT_NE(said.find("fliprings_faulting_module.dll: its start-up code (DllMain or a static constructor) faulted,"
                        " most likely (system error 998: invalid access to memory location)"),
              std::string::npos)
        << said;
}

}  // namespace
