// Entry of every test binary. On Windows the tests are a DLL that the host
// launcher image imports and calls; elsewhere an ordinary main.
#include "tests/support/case_trace.h"

#include <gtest/gtest.h>

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>

extern "C" __declspec(dllexport) int FlipringsRunTests(void)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    testing::InitGoogleTest(&argc, argv);
    test_support::InstallCaseTracePrinter();
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    // Ending the process here, rather than through ExitProcess in the
    // launcher, keeps the test framework's watcher threads from racing the
    // process teardown (which crashes now and then under Wine).
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
#else
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    test_support::InstallCaseTracePrinter();
    return RUN_ALL_TESTS();
}
#endif
