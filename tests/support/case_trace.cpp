/*
 * Keeps a stack of formatted trace lines, pushed and popped as CaseTrace objects come and go, and
 * prints it from a test listener on failure.
 */
#include "tests/support/case_trace.h"

#include <cstdio>
#include <vector>

namespace test_support {
namespace {

std::vector<std::string> OpenTraces;

class TracePrinter : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.failed() || OpenTraces.empty())
            return;
        std::printf("Trace:\n");
        for (auto trace = OpenTraces.rbegin(); trace != OpenTraces.rend(); ++trace)
            std::printf("  %s\n", trace->c_str());
        std::fflush(stdout);
    }
};

}  // namespace

void CaseTrace::Push(const char* file, int line, std::string message)
{
    OpenTraces.push_back(std::string(file) + ":" + std::to_string(line) + ": " + message);
}

void CaseTrace::Pop()
{
    // Needs a line on the stack; each destructor pairs with its constructor's Push.
    OpenTraces.pop_back();
}

// The listener list takes ownership of the printer.
void InstallCaseTracePrinter()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TracePrinter);
}

}  // namespace test_support
