/*
 * Checks a mod folder and writes the files a player needs into one zip beside it. Pack runs in a
 * fixed order: the checker, the zip's name, the choice of files, their newest time, then WriteZip
 * into a temporary file that replaces the real zip only once it is complete. Each step that fails
 * puts its reason in PackResult and ends the run, so an earlier zip stays until the final replace.
 * PrintPack then tells the result from that same structure.
 */
#include "art/pack.h"

#include "base/files/narrow_path.h"
#include "base/files/read.h"
#include "base/files/safe_write.h"
#include "base/files/zip_writer.h"
#include "base/mod/problem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace art {
namespace {

namespace fs = std::filesystem;

bool Refuse(PackResult& result, const std::string& why)
{
    result.refused = why;
    return false;
}

// Some failures leave errno at 0, for which strerror would describe no error at all; EIO stands in
// for them.
std::string Reason()
{
    return std::strerror(errno ? errno : EIO);
}

// The zip's path as the folder is shown: the folder's own with ".zip",
// beside the current folder when that is the mod folder, or the whole path.
std::string ShownZip(const base::ShownPath& folder, const fs::path& zip)
{
    // "mods/coin/" loses its slash and becomes "mods/coin.zip". For "." the zip lies one folder
    // up, so ".." is joined with its file name. A path ending in ".." does not tell the folder's
    // name, so the whole path is shown.
    std::string shown = folder.shown;
    while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\'))
        shown.pop_back();
    const std::size_t last = shown.find_last_of("/\\");
    const std::string name = shown.substr(last == std::string::npos ? 0 : last + 1);
    if (shown.empty() || shown == ".")
        return base::JoinShown("..", base::NarrowName(zip.filename()));
    if (name == "." || name == "..")
        return base::NarrowName(zip);
    return shown + ".zip";
}

// A time that cannot be read gives 0, which never wins against the newest time Pack is looking
// for.
std::int64_t WriteSeconds(const fs::path& file)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(file, error);
    if (error)
        return 0;
    // The file clock's epoch differs between platforms, so the time is brought to the system clock
    // before seconds are counted.
    const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since1970).count();
}

// Every file into the zip at `temporary`, through the safe writer's seam.
bool WriteZip(PackResult& result, const PackFiles& files, const fs::path& temporary,
              const base::FileServices& services)
{
    errno = 0;
    std::FILE* stream = services.create(temporary);
    if (!stream)
        return Refuse(result, base::NarrowName(temporary) + " could not be created (" + Reason() + ")");
    base::ZipWriter zip([&](std::string_view bytes) {
        return services.write(bytes.data(), bytes.size(), stream) == bytes.size();
    });
    const base::DosTime time = base::DosTimeOf(result.time);
    // Doubles as the failure flag: while it is empty, all has gone well so far.
    std::string why;
    const auto failed = [&] {
        why = zip.Error() == base::ZipWriter::WriteFailed
                  ? result.zip + " could not be written in full (" + Reason() + "; is the disk full?)"
                  : result.zip + ": " + zip.Error();
    };
    for (const PackedFile& file : files.files) {
        std::string bytes;
        if (const base::FileRead read = base::ReadBytes(file.path, base::FileKind::Shipped, bytes); !read) {
            const std::string size = base::SizeWords(read, base::FileKind::Shipped);
            why = base::NativePath(file.name) + (size.empty() ? " cannot be read" : " " + size);
            break;
        }
        // Each name starts with the mod's folder, "coin/system/sprite.ini" for instance, so that
        // unpacking makes that one folder.
        if (!zip.Add(result.name + "/" + file.name, bytes, time)) {
            failed();
            break;
        }
        result.entries.push_back(result.name + "/" + file.name);
    }
    if (why.empty() && !zip.Finish())
        failed();
    // Saved because the close may overwrite errno. The stream is closed after a failure too, since
    // Windows will not remove an open file; and a close can itself fail when it flushes the last
    // bytes to a full disk.
    const int savedErrno = errno;
    const bool closed = services.close(stream) == 0;
    if (why.empty() && !closed) {
        errno = savedErrno ? savedErrno : errno;
        why = result.zip + " could not be written in full (" + Reason() + "; is the disk full?)";
    }
    if (why.empty())
        return true;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    // A refused pack must not list entries of a zip that is gone.
    result.entries.clear();
    return Refuse(result, why);
}

bool Checked(PackResult& result)
{
    result.report = check::CheckModFolder(result.modFolder);
    // Only errors are counted, each comparison adding 0 or 1; a folder with mere warnings is
    // packed.
    int errors = 0;
    for (const base::Problem& problem : result.report.diagnostics)
        errors += problem.severity == base::Severity::Error;
    if (errors == 0)
        return true;
    return Refuse(result, "the checker finds " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                              " in the mod folder (above), and a player would get the mod so: mend " +
                              (errors == 1 ? "it" : "them") + " first");
}

}  // namespace

PackResult Pack(const base::ShownPath& modFolder, const base::FileServices& services)
{
    PackResult result;
    result.modFolder = modFolder;
    if (!Checked(result))
        return result;
    std::error_code error;
    // Made absolute so that "." gets a real name. A path ending in a slash has an empty filename
    // after normalizing, and its parent is then the same folder without the slash.
    fs::path folder = fs::absolute(modFolder.path, error).lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();
    result.name = base::NarrowName(folder.filename());
    // A root such as "/" is its own parent: it has neither a name for the zip nor a place beside
    // it.
    if (error || result.name.empty() || !folder.has_parent_path() || folder.parent_path() == folder) {
        Refuse(result, "the mod folder has no name of its own to give the zip");
        return result;
    }
    if (result.name.find('\\') != std::string::npos) {
        Refuse(result, BackslashWords(result.name));
        return result;
    }
    const PackFiles files = ChoosePackFiles(modFolder.path);
    if (!files.refused.empty()) {
        Refuse(result, files.refused);
        return result;
    }
    result.leftOut = files.leftOut;
    for (const PackedFile& file : files.files)
        result.time = std::max(result.time, WriteSeconds(file.path));
    // The suffix is appended, not set as the extension: "coin.v2" gives "coin.v2.zip", where
    // replacing the extension would give "coin.zip".
    const fs::path zip = folder.parent_path() / (folder.filename().native() + fs::path(".zip").native());
    result.zip = ShownZip(modFolder, zip);
    // The temporary file lies in the zip's own folder, so the replace need not cross to another
    // disk.
    fs::path temporary = zip;
    temporary += base::TemporarySuffix;
    fs::remove(temporary, error);  // left by a run that was cut short
    if (!WriteZip(result, files, temporary, services))
        return result;
    errno = 0;
    if (!services.replace(temporary, zip)) {
        Refuse(result, result.zip + " could not be replaced (" + Reason() + ")");
        fs::remove(temporary, error);
        result.entries.clear();
        return result;
    }
    result.zipBytes = fs::file_size(zip, error);
    return result;
}

void PrintPack(std::FILE* out, const PackResult& result)
{
    for (const base::Problem& problem : result.report.diagnostics)
        std::fprintf(out, "%s\n", base::FormatProblem(result.modFolder.shown, problem).c_str());
    if (!result.refused.empty())
        return;
    // After problem lines, which here can only be less than errors, a blank line stands in for the
    // sentence.
    std::fprintf(out, "%s", result.report.diagnostics.empty() ? "The checker finds no problems.\n" : "\n");
    std::fprintf(out, "Packed %s, the folder %s inside it:\n", result.zip.c_str(), result.name.c_str());
    for (const std::string& entry : result.entries)
        std::fprintf(out, "  %s\n", base::NativePath(entry).c_str());
    const base::DosTime time = base::DosTimeOf(result.time);
    // Unpacks the DOS fields: a date of 23087 is 45 << 9 | 1 << 5 | 15, printed 2025-01-15.
    // Seconds are held in steps of two, hence the doubling.
    std::fprintf(out, "%zu files, %s in all, each dated %04d-%02d-%02d %02d:%02d:%02d UTC (the newest file's time)\n",
                 result.entries.size(), base::ShowFileSize(result.zipBytes).c_str(), (time.date >> 9) + 1980,
                 (time.date >> 5) & 15, time.date & 31, time.time >> 11, (time.time >> 5) & 63, (time.time & 31) * 2);
    if (result.leftOut.empty())
        return;
    std::fprintf(out, "Left out, as no player needs them:\n");
    for (const LeftOut& left : result.leftOut)
        std::fprintf(out, "  %s (%s)\n", left.shown.c_str(), left.why.c_str());
}

}  // namespace art
