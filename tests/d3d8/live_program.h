// The built fliprings-live.exe run in capture mode as a script runs it: its
// standard input a pipe that stays open until the test says stop (or one
// closed at once, or the NUL device), its output to a file read while it
// runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace live_program {

enum class Input { Pipe, ClosedPipe, Nul };

class LiveProgram {
public:
    LiveProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& output, Input given = Input::Pipe);
    ~LiveProgram();
    LiveProgram(const LiveProgram&) = delete;
    LiveProgram& operator=(const LiveProgram&) = delete;

    // Everything written so far.
    std::string Output() const;
    // Waits until the output holds `text`; false when the program ended or
    // `timeoutMs` passed first.
    bool WaitFor(const std::string& text, int timeoutMs = 60000) const;
    // `text` on its input (a pipe kept open).
    void Write(const std::string& text);
    // The input's end, as a script's file ends.
    void CloseInput();
    // quit on its input, then waits for the end; the exit status.
    int Stop();
    // Waits for the end without a word; the exit status (-1: still running
    // after `timeoutMs`).
    int Wait(int timeoutMs = 60000);

private:
    void* process = nullptr;
    void* input = nullptr;
    std::filesystem::path outputFile;
};

}  // namespace live_program
