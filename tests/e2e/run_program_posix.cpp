#include "tests/e2e/run_program.h"

#include "sim/loader/module.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace run_program {

std::filesystem::path BuiltProgram(const std::string& name)
{
    return sim::Module::BinaryFolder() / (name + "");
}

Result Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
           const std::filesystem::path& folder, const std::filesystem::path& output)
{
    const std::string programPath = program.string();
    std::vector<char*> argv{const_cast<char*>(programPath.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only async-signal-safe calls here: the parent may have threads.
        const int in = open("/dev/null", O_RDONLY);
        // Opened before chdir, so a relative output path names the same file here as when the
        // parent reads it back.
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || chdir(folder.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(out, 2) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        throw std::runtime_error("waitpid failed");

    Result result;
    // A child ended by a signal has no exit code of its own; signal 6 gives 128 + 6 = 134.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream written(output, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(written), {});
    return result;
}

}  // namespace run_program
