// SCOPED_TRACE without threads. The framework's own version keeps its trace
// in thread-local storage, which on Windows starts a watcher thread; under
// Wine that thread now and then crashes the process as it ends, after the
// test has passed. The tests are single-threaded, so a plain stack will do.
// This header is included ahead of every test source.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class CaseTrace {
public:
    template <typename T>
    CaseTrace(const char* file, int line, const T& message)
    {
        Push(file, line, (::testing::Message() << message).GetString());
    }
    ~CaseTrace() { Pop(); }
    CaseTrace(const CaseTrace&) = delete;
    CaseTrace& operator=(const CaseTrace&) = delete;

private:
    static void Push(const char* file, int line, std::string message);
    static void Pop();
};

// Prints the open traces under each failure, innermost first.
void InstallCaseTracePrinter();

}  // namespace test_support

#undef SCOPED_TRACE
#define SCOPED_TRACE(message) \
    ::test_support::CaseTrace GTEST_CONCAT_TOKEN_(case_trace_, __LINE__)(__FILE__, __LINE__, (message))
