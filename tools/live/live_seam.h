// Where the live run meets the system: what it asks of the Direct3D 8
// device and of the platform (the window's messages, the clock, standard
// input), and the input events it takes. The Windows files fill these with
// the real window and device; the tests with fakes, in every build.
#pragma once

#include "base/image/image.h"
#include "live/screen_quad.h"
#include "preview/picture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace live {

// The window's picture: the scene, the status line under it, and under
// that the notes (the last change's answer, the checker's warnings), which
// hide nothing of the scene.
inline constexpr int WindowWidth = preview::SceneWidth;
inline constexpr int SceneHeight = preview::SceneHeight;
inline constexpr int StatusHeight = 20;
inline constexpr int NotesHeight = 64;
inline constexpr int WindowHeight = SceneHeight + StatusHeight + NotesHeight;

// Keys as the run knows them: a letter or a digit is its upper-case ASCII
// code ('F', '1'); the others are named here. The Windows file maps the
// system's key codes to these.
namespace key {
constexpr int Space = ' ';
constexpr int Escape = 0x100;
constexpr int Left = 0x101;
constexpr int Right = 0x102;
constexpr int Up = 0x103;
constexpr int Down = 0x104;
constexpr int Tab = 0x105;
constexpr int Enter = 0x106;
constexpr int Backspace = 0x107;
// Held with another key: Ctrl | 'Z'.
constexpr int Ctrl = 0x1000;
}  // namespace key

// One thing that happened outside the run, in the order it happened: a key
// pressed in the window, a character typed, a click or a turn of the wheel
// over it, files dropped on it, a line read from standard input, standard
// input closed, the window closed.
struct InputEvent {
    enum class Kind { Key, Character, Click, Wheel, Dropped, Line, InputClosed, WindowClosed };
    Kind kind = Kind::Key;
    int key = 0;           // Key: see `key`
    std::string text;      // Line: without its line end; Character: the one typed
    bool console = false;  // InputClosed: the input was a console, whose end is the user's own (Ctrl+Z)
    int x = 0, y = 0;      // Click, Wheel: in the window's pixels
    int steps = 0;         // Wheel: notches, away from the user positive
    std::vector<std::filesystem::path> paths;  // Dropped: the files and folders

    static InputEvent Of(Kind kind)
    {
        InputEvent event;
        event.kind = kind;
        return event;
    }
    static InputEvent KeyPressed(int code)
    {
        InputEvent event = Of(Kind::Key);
        event.key = code;
        return event;
    }
    static InputEvent Typed(char c)
    {
        InputEvent event = Of(Kind::Character);
        event.text = std::string(1, c);
        return event;
    }
    static InputEvent Clicked(int x, int y)
    {
        InputEvent event = Of(Kind::Click);
        event.x = x;
        event.y = y;
        return event;
    }
    static InputEvent Wheeled(int x, int y, int steps)
    {
        InputEvent event = Clicked(x, y);
        event.kind = Kind::Wheel;
        event.steps = steps;
        return event;
    }
    static InputEvent DroppedOn(std::vector<std::filesystem::path> paths)
    {
        InputEvent event = Of(Kind::Dropped);
        event.paths = std::move(paths);
        return event;
    }
    static InputEvent LineRead(std::string line)
    {
        InputEvent event = Of(Kind::Line);
        event.text = std::move(line);
        return event;
    }
    static InputEvent Closed(bool console)
    {
        InputEvent event = Of(Kind::InputClosed);
        event.console = console;
        return event;
    }
};

// What the back buffer shows: the scene's picture (or the one kept at the
// last change), zoomed `zoom` times about a point of it, then each layer
// over it.
struct Composition {
    int zoom = 1;
    float centreX = 0, centreY = 0;  // in the scene's pixels
    bool kept = false;                      // the picture kept by keepShown, in place of the scene's
    const base::Image* problems = nullptr;  // over the scene's top; null: none
    const base::Image* panel = nullptr;     // over the scene, `panelTop` down from its top; null: none
    int panelTop = 0;
    const base::Image* status = nullptr;  // the status line, under the scene
    const base::Image* notes = nullptr;   // under the status line
};

// The device, as the run draws with it. Each scene is drawn into a picture
// of the device's own between beginScene and endScene; `show` composes the
// back buffer from it.
struct DeviceCalls {
    // The IDirect3DDevice8 that the host hands the module (its draw pass sets
    // its filter there); 0: the simulator's own.
    uint32_t hostDevice = 0;
    // A texture of `image`, kept by the image's address until
    // forgetTextures; null when the device cannot make one, its reason then
    // in `error` (which may be null). Never throws: it is asked for from
    // inside the module's draw pass.
    std::function<void*(const base::Image& image, std::string* error)> textureOf;
    std::function<void()> forgetTextures;
    std::function<void()> beginScene;  // into a picture other than the one shown
    std::function<void(const base::Image& picture)> drawBackdrop;  // pixel for pixel from the top left
    // `filter` (Direct3D 8's value) for this quad only; 0: the filter the
    // stage holds, as whoever drew last set it.
    std::function<void(void* texture, const ScreenQuad& quad, uint32_t filter)> drawQuad;
    // `keep`: the picture drawn is the one shown from now on; otherwise the
    // one shown stays (a frame the module broke off in).
    std::function<void(bool keep)> endScene;
    // The picture shown now kept, apart from the two drawn into, until the
    // next call: the scene as it was before a change, for comparing.
    std::function<void()> keepShown;
    std::function<void(const Composition& composition)> show;
    std::function<base::Image()> readBack;  // the back buffer as last composed
    std::function<void()> present;
    std::function<uint32_t()> stageFilter;  // stage 0's magnification filter, as the device holds it
};

// The platform under the run.
struct PlatformCalls {
    std::function<int64_t()> nowMs;  // any steady clock
    std::function<double()> memoryInUseMiB;
    std::function<void(const std::string& line)> say;  // one line of output, written at once
    // The window's messages handled, and what happened since the last call
    // (keys, the window closed, standard input's lines) added to `events`.
    std::function<void(std::vector<InputEvent>& events)> pump;
    // From now on, standard input's lines (and its end) come as events.
    std::function<void()> watchInput;
    // True when the system says something in the folder followed changed
    // since the last call, so it is looked at at once; null or false
    // without the system's word: it is looked at every 500 ms all the same.
    std::function<bool()> folderChanged;
    std::function<void(int ms)> sleep;
};

}  // namespace live
