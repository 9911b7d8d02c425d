// A texture archive's index.txt, read by the one texture-pack rule: every
// line that is not blank is one frame in order, either an ID,FILE line with
// a plain file name of the folder or a fault in words. Then in a mod folder
// whose other files are sound, with a picture for each name that can be a
// file: the checker says a frame has no texture exactly where the preview
// draws a placeholder for it.
#include "tests/fuzz/folder_input.h"
#include "tests/fuzz/fuzz_targets.h"

#include "base/files/windows_names.h"
#include "base/image/png.h"
#include "base/mod/texture_pack.h"
#include "base/text/encoding.h"
#include "check/checker.h"
#include "base/text/show.h"
#include "preview/textures.h"

#include <cstdint>
#include <set>

namespace {

// The lines of `text` that are not blank, without their line ends, as the
// loader lists them.
std::vector<std::string> ListedLines(std::string text)
{
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

bool PlainId(const std::string& id, uint32_t& value)
{
    if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(id) > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(std::stoull(id));
    return true;
}

std::string PackProblem(const std::string& text, const base::TexturePack& pack)
{
    const std::vector<std::string> lines = ListedLines(text);
    if (pack.frames.size() != lines.size())
        return std::to_string(lines.size()) + " lines that are not blank, " + std::to_string(pack.frames.size()) +
               " frames";
    int previous = 0;
    for (std::size_t i = 0; i < pack.frames.size(); ++i) {
        const base::PackLine& frame = pack.frames[i];
        const std::string where = "frame " + std::to_string(i) + " (line " + std::to_string(frame.line) + "): ";
        if (frame.line <= previous)
            return where + "out of order";
        previous = frame.line;
        if (frame.text != lines[i])
            return where + "read as \"" + base::Show(frame.text) + "\"";
        if (frame.Listed() == !frame.problem.empty())
            return where + (frame.Listed() ? "listed, with a fault" : "a fault without words");
        const std::size_t comma = lines[i].find(',');
        uint32_t id = 0;
        const bool idLine = comma != std::string::npos && PlainId(lines[i].substr(0, comma), id) &&
                            comma + 1 < lines[i].size();
        const std::string file = idLine ? lines[i].substr(comma + 1) : "";
        // A name Windows will not open is a fault of its own, but for a
        // blank at its end, which is said where the file is sought.
        const bool plain = idLine && file.find_first_of("/\\:") == std::string::npos && file != "." && file != ".." &&
                           (base::WindowsNameFault(file).empty() || file.back() == ' ');
        if (frame.Listed() != plain)
            return where + "\"" + base::Show(lines[i]) + "\" " + (plain ? "not listed" : "listed");
        if (plain && (frame.file != file || frame.id != id))
            return where + "\"" + base::Show(lines[i]) + "\" listed as " + std::to_string(frame.id) + ", \"" +
                   base::Show(frame.file) + "\"";
    }
    return {};
}

// The frames of the ring that the checker says have no texture: one line
// about each (a line of the index or a file it names), or about a run of
// them (TextureCount above what the index lists).
std::set<int> CheckerFramesWithout(const check::Report& report, int frames)
{
    std::set<int> without;
    for (const base::Problem& diagnostic : report.diagnostics) {
        const std::string& message = diagnostic.message;
        for (int frame = 0; frame < frames; ++frame) {
            const std::string says = "frame " + std::to_string(frame) + " of the ring sprite has no texture";
            // Ends the message or the part before the remedy.
            const std::size_t at = message.find(says);
            if (at != std::string::npos &&
                (at + says.size() == message.size() || message[at + says.size()] == ';'))
                without.insert(frame);
            if (message.find("so frame " + std::to_string(frame) + " of the ring animation has no texture") !=
                std::string::npos)
                without.insert(frame);
            for (int last = frame + 1; last < frames; ++last)
                if (message.find("so frames " + std::to_string(frame) + " to " + std::to_string(last) +
                                 " of the ring animation have no texture") != std::string::npos)
                    for (int i = frame; i <= last; ++i)
                        without.insert(i);
        }
    }
    return without;
}

}  // namespace

std::string CheckIndexInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const base::TexturePack pack = base::ParseTexturePack(text);
    if (const std::string problem = PackProblem(text, pack); !problem.empty())
        return problem;
    // Thousands of frames say nothing more than a few dozen. A file that
    // starts as UTF-16 does is one the checker speaks of as a whole (the
    // loader reads nothing from such a file), not frame by frame.
    const int frames = static_cast<int>(pack.frames.size());
    const base::Encoding encoding = base::DetectEncoding(text).encoding;
    if (frames == 0 || frames > 32 || encoding == base::Encoding::Utf16Le || encoding == base::Encoding::Utf16Be)
        return {};

    const base::Image picture(16, 16, {200, 150, 40, 255});
    const std::string png = base::EncodePng(picture);
    const std::string effect = "7,e.png\n";
    fuzz::FolderFiles files = {
        {"mod.ini", "Name=x\nAuthor=a\nDescription=d\nVersion=1\nDLLFile=mod.ini\n"},
        {"config.ini", ""},
        {"system/sprite.ini", "[Object]\nTextureCount=" + std::to_string(frames) + "\n[Effect]\nTextureCount=1\n"},
        {"textures/OBJ_RING/index.txt", text},
        {"textures/EFF_RING/index.txt", effect},
        {"textures/EFF_RING/e.png", png},
    };
    for (const base::PackLine& frame : pack.frames)
        if (frame.Listed())
            files.push_back({"textures/OBJ_RING/" + frame.file, png});
    testbed::ModFolder folder;
    fuzz::WriteFolderFiles(folder, files);

    const std::set<int> checker = CheckerFramesWithout(check::CheckModFolder(folder.ToolPath()), frames);
    const uint32_t list = 0x1000;
    preview::TextureBank bank(folder.ToolPath(), {{list, "OBJ_RING"}});
    std::set<int> preview;
    for (int frame = 0; frame < frames; ++frame)
        if (bank.Texture(list, "ring" + std::to_string(frame), frame).pixels != picture.pixels)
            preview.insert(frame);
    if (checker != preview) {
        std::string says = "frames without a texture: the checker names";
        for (const int frame : checker)
            says += " " + std::to_string(frame);
        says += "; the preview draws placeholders for";
        for (const int frame : preview)
            says += " " + std::to_string(frame);
        return says;
    }
    return {};
}
