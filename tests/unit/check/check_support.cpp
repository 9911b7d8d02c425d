#include "tests/unit/check/check_support.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace checktest {

TempModFolder::TempModFolder()
{
    static std::atomic<int> counter{0};
#if defined(_WIN32)
    const long id = static_cast<long>(GetCurrentProcessId());
#else
    const long id = static_cast<long>(getpid());
#endif
    root = std::filesystem::temp_directory_path() /
           ("fliprings-check-" + std::to_string(id) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
}

TempModFolder::~TempModFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void TempModFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path file = root / std::filesystem::path(relativePath).make_preferred();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string Native(std::string text)
{
    const std::string portable = "system/sprite.ini";
    const std::string native = check::SettingsFileName(check::SettingsFileId::Sprite);
    for (std::size_t at = text.find(portable); at != std::string::npos; at = text.find(portable, at + native.size()))
        text.replace(at, portable.size(), native);
    return text;
}

std::vector<std::string> DiagnosticLines(const check::Report& report)
{
    std::vector<std::string> lines;
    for (const check::Diagnostic& diagnostic : report.diagnostics)
        lines.push_back(check::FormatDiagnostic("", diagnostic));
    return lines;
}

check::Report CheckFiles(const std::optional<std::string>& config, const std::optional<std::string>& sprite)
{
    TempModFolder folder;
    if (config)
        folder.Write("config.ini", *config);
    if (sprite)
        folder.Write("system/sprite.ini", *sprite);
    return check::CheckModFolder(folder.Path());
}

}  // namespace checktest
