// The built fliprings-live.exe in capture mode on copies of the package's
// folder, for the capture tests: the folder, the captured frames, the
// lines the program says, and measures of the rings in a frame.
#pragma once

#include "base/files/narrow_path.h"
#include "base/image/png.h"
#include "live/session.h"
#include "preview/picture.h"
#include "preview/render.h"
#include "sim/loader/module.h"
#include "tests/d3d8/live_program.h"
#include "tests/testbed/mod_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace live_capture {

namespace fs = std::filesystem;
using base::Image;
using live_program::LiveProgram;

inline const fs::path BuiltPackageFolder = FLIPRINGS_PACKAGE_FOLDER;

inline bool NoDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return !std::getenv("FLIPRINGS_REQUIRE_D3D8") && (!display || !*display);
}

inline std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A captured frame's file name.
inline std::string FrameFile(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "%05d.png", number);
    return name;
}

// A copy of the package's folder (module, settings, art), and a folder
// for the captured frames beside it.
struct LiveFolder {
    testbed::ModFolder folder;
    fs::path capture = folder.GameFolder() / "capture";
    fs::path output = folder.GameFolder() / "live-output.txt";

    explicit LiveFolder(const std::string& config = "")
    {
        if (!fs::is_directory(BuiltPackageFolder / "textures"))
            throw std::runtime_error("no package folder at " + BuiltPackageFolder.string() +
                                     ": run bash scripts/package.sh first");
        for (const char* file : {"config.ini", "mod.ini", "system/sprite.ini", "fliprings.dll"})
            WriteFile(Path() / fs::path(file).make_preferred(), Read(BuiltPackageFolder / file));
        fs::copy(BuiltPackageFolder / "textures", Path() / "textures", fs::copy_options::recursive);
        if (!config.empty())
            WriteFile(Path() / "config.ini", config);
    }
    const fs::path& Path() const { return folder.Path(); }

    void SetSprite(const std::string& from, const std::string& to) const
    {
        const fs::path file = Path() / "system" / "sprite.ini";
        std::string text = Read(file);
        const size_t at = text.find(from);
        if (at == std::string::npos)
            throw std::runtime_error("no " + from + " in sprite.ini");
        text.replace(at, from.size(), to);
        WriteFile(file, text);
    }

    std::unique_ptr<LiveProgram> Start(std::vector<std::string> arguments,
                                       live_program::Input input = live_program::Input::Pipe) const
    {
        // A narrow argument, as a script would give it.
        arguments.insert(arguments.begin(), {folder.InitPath(), "--capture", base::NarrowName(capture)});
        return std::make_unique<LiveProgram>(sim::Module::BinaryFolder() / "fliprings-live.exe", arguments, output,
                                             input);
    }

    Image Frame(int number) const
    {
        Image image;
        std::string error;
        if (!base::LoadPng(capture / FrameFile(number), image, error))
            throw std::runtime_error(FrameFile(number) + ": " + error);
        return image;
    }
};

// The captured frame that a line "... (host frame N in NNNNN.png, ...)"
// following `line` in the output names; -1 when there is none.
inline int FrameOfLine(const std::string& output, const std::string& line)
{
    const std::regex pattern(line + R"([^\n]* \d+ ms after [^\n]*\(host frame \d+ in (\d{5})\.png,)");
    std::smatch match;
    if (!std::regex_search(output, match, pattern))
        return -1;
    return std::stoi(match[1]);
}

// The software preview's picture of host frame `frame` of the folder's
// scene, and where each ring's sprite lies in it.
struct SoftwareFrame {
    Image picture;
    std::vector<preview::ScreenRect> rings;
};

inline SoftwareFrame SoftwarePicture(const LiveFolder& folder, int frame)
{
    live::SessionSettings settings;
    settings.folder = folder.folder.ToolPath();
    settings.moduleFile = sim::Module::ShippedName();
    live::Session session(settings);
    session.Start({});
    if (!session.Running())
        throw std::runtime_error("the software scene does not start");
    session.Scene()->SeekTo(frame);
    const preview::DrawList list = session.Scene()->Step(true, nullptr).draws;

    const preview::Camera camera = preview::SceneCamera(preview::SceneWidth, preview::SceneHeight);
    SoftwareFrame result{preview::SceneBackdrop(camera), {}};
    preview::Rasterise(result.picture, camera, list, *session.Textures());
    for (const preview::DrawItem& item : list) {
        preview::ScreenRect rect;
        if (item.kind == preview::DrawItem::Kind::Sprite &&
            session.Textures()->ArchiveOf(item.textureList) == "OBJ_RING" && preview::SpriteRect(camera, item, rect))
            result.rings.push_back(rect);
    }
    return result;
}

struct Box {
    int left, top, right, bottom;  // pixels [left, right) x [top, bottom)
};

inline Box BoxOf(const preview::ScreenRect& rect, int grow = 0)
{
    return {static_cast<int>(std::floor(std::min(rect.left, rect.right))) - grow,
            static_cast<int>(std::floor(std::min(rect.top, rect.bottom))) - grow,
            static_cast<int>(std::ceil(std::max(rect.left, rect.right))) + grow,
            static_cast<int>(std::ceil(std::max(rect.top, rect.bottom))) + grow};
}

// Mean difference per channel (0-255) of two pictures over a box.
inline double MeanDifference(const Image& a, const Image& b, Box box)
{
    double sum = 0;
    int count = 0;
    for (int y = std::max(box.top, 0); y < std::min({box.bottom, a.height, b.height}); ++y)
        for (int x = std::max(box.left, 0); x < std::min({box.right, a.width, b.width}); ++x) {
            const base::Rgba p = a.At(x, y), q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            count += 3;
        }
    return count ? sum / count : 0;
}

// Pixels of the box where `a` is darker or brighter than `b` (by more than
// a rounding's worth).
struct Shift {
    int darker = 0, brighter = 0;
};
inline Shift Compare(const Image& a, const Image& b, Box box)
{
    Shift shift;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, a.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, a.width); ++x) {
            const base::Rgba p = a.At(x, y), q = b.At(x, y);
            const int difference = (p.r + p.g + p.b) - (q.r + q.g + q.b);
            shift.darker += difference < -3;
            shift.brighter += difference > 3;
        }
    return shift;
}

// Pixels of the box that differ clearly from the backdrop: the ring's area.
inline int CoveredPixels(const Image& image, const Image& backdrop, Box box)
{
    int covered = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width); ++x) {
            const base::Rgba p = image.At(x, y), q = backdrop.At(x, y);
            covered += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return covered;
}

// The rings high above the floor, whose boxes hold no shadow, as the
// camera sees their positions.
inline std::vector<Box> HighRingBoxes(int halfSize)
{
    const preview::Camera camera = preview::SceneCamera(preview::SceneWidth, preview::SceneHeight);
    std::vector<Box> boxes;
    for (const preview::RingSlot& slot : preview::SceneSlots()) {
        float x, y, depth;
        if (slot.kind == preview::RingSlot::Kind::Ring && slot.position.y >= 12 &&
            camera.Project(slot.position, x, y, depth))
            boxes.push_back({static_cast<int>(x) - halfSize, static_cast<int>(y) - halfSize,
                             static_cast<int>(x) + halfSize, static_cast<int>(y) + halfSize});
    }
    return boxes;
}

#define SKIP_WITHOUT_DISPLAY()                 \
    if (live_capture::NoDisplay())             \
    GTEST_SKIP() << "no X display"

}  // namespace live_capture
