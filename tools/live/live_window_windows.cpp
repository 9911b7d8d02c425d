// The live window on Windows: the window and its messages, the clock, the
// working set and standard input, turned into what the live run takes
// (live_seam.h); the run does the rest.
#include "live/live_window.h"

#include "base/files/narrow_path.h"
#include "live/change_notification.h"
#include "live/live_device.h"
#include "live/live_run.h"
#include "live/window_messages.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace live {

namespace {

namespace fs = std::filesystem;

constexpr char WindowClass[] = "fliprings-live";

// The window's events since the last pump; the window procedure adds to them.
std::vector<InputEvent>* windowEvents = nullptr;

// Windows calls this from DispatchMessageA, and also directly during CreateWindowExA and
// DestroyWindow, with no object of ours at hand, so the events go through windowEvents. What
// EventOfMessage declines falls to the switch.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    InputEvent event;
    if (EventOfMessage(window, message, w, l, event)) {
        // Null once the window is being torn down: the message still counts as handled and its
        // event is dropped.
        if (windowEvents)
            windowEvents->push_back(std::move(event));
        return 0;
    }
    // These count as handled even when they made no event. WM_CLOSE must not reach DefWindowProcA,
    // which would destroy the window under the device; only ~Window does that.
    switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_DROPFILES:
    case WM_CLOSE: return 0;
    default: return DefWindowProcA(window, message, w, l);
    }
}

// One at a time: windowEvents points at this object's own list. A copy would have a list that
// WindowProc does not fill, and would destroy the same handle again.
class Window {
public:
    Window(const std::string& title, bool show)
    {
        // Set before CreateWindowExA, which sends WindowProc its first messages before it returns.
        windowEvents = &events;
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = WindowClass;
        RegisterClassA(&windowClass);
        const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        // AdjustWindowRect widens the client area by borders and caption, moving left and top
        // below zero, hence the differences below. With borders of 3, a client width of 640
        // becomes -3 to 643, a window 646 wide.
        RECT frame{0, 0, WindowWidth, WindowHeight};
        AdjustWindowRect(&frame, style, FALSE);
        handle = CreateWindowExA(0, WindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        // A constructor that throws gets no destructor call, so the pointer to the dying member is
        // cleared here.
        if (!handle) {
            windowEvents = nullptr;
            throw std::runtime_error("the window could not be made");
        }
        DragAcceptFiles(handle, TRUE);
        if (show) {
            ShowWindow(handle, SW_SHOW);
            UpdateWindow(handle);
        }
    }
    ~Window()
    {
        // Cleared first, as DestroyWindow sends WindowProc further messages.
        windowEvents = nullptr;
        DestroyWindow(handle);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return handle; }

    // The messages handled; the events they made handed over.
    void Pump(std::vector<InputEvent>& taken)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Posts a key press's WM_CHAR to the queue, where this same loop finds it.
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        taken.insert(taken.end(), events.begin(), events.end());
        events.clear();
    }

private:
    HWND handle = nullptr;
    std::vector<InputEvent> events;
};

// Standard input's lines, read on a thread of their own. Made once and never
// freed: the thread may still wait for input when the program ends.
struct InputLines {
    std::mutex guard;
    std::vector<InputEvent> events;
};
InputLines* inputLines = nullptr;

DWORD WINAPI ReadInputLines(void* handle)
{
    DWORD mode = 0;
    const bool console = GetConsoleMode(static_cast<HANDLE>(handle), &mode) != 0;
    std::string line;
    char c = 0;
    DWORD read = 0;
    bool ended = false;
    while (!ended) {
        // A read that succeeds without a byte is the end of the input; one that fails, as on a
        // broken pipe, ends it too.
        ended = !ReadFile(static_cast<HANDLE>(handle), &c, 1, &read, nullptr) || read != 1;
        if (!ended && c != '\n') {
            line += c;
            continue;
        }
        // A script's last line may have no line end: it is a command too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Taken only once a line is whole, never across ReadFile, so TakeInputLines does not wait
        // for someone typing.
        const std::lock_guard<std::mutex> lock(inputLines->guard);
        // "undo", a line end and "quit" give two lines, then Closed. Input that stops right after
        // a line end adds no empty line.
        if (!ended || !line.empty())
            inputLines->events.push_back(InputEvent::LineRead(line));
        line.clear();
    }
    const std::lock_guard<std::mutex> lock(inputLines->guard);
    inputLines->events.push_back(InputEvent::Closed(console));
    return 0;
}

void WatchStandardInput()
{
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    // A second call finds inputLines set and starts no second reader.
    if (in == nullptr || in == INVALID_HANDLE_VALUE || inputLines)
        return;
    // Made before the thread starts, which uses it unchecked.
    inputLines = new InputLines;
    if (HANDLE thread = CreateThread(nullptr, 64 * 1024, ReadInputLines, in, 0, nullptr))
        CloseHandle(thread);
}

void TakeInputLines(std::vector<InputEvent>& taken)
{
    if (!inputLines)
        return;
    const std::lock_guard<std::mutex> lock(inputLines->guard);
    taken.insert(taken.end(), inputLines->events.begin(), inputLines->events.end());
    inputLines->events.clear();
}

// Counts from an arbitrary start, so only differences mean anything. Multiplying before dividing
// keeps the fractions of a second: at 10,000,000 ticks a second, 25,000 ticks give 2 ms.
int64_t NowMs()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<int64_t>(now.QuadPart * 1000 / frequency.QuadPart);
}

// The process's working set, in MiB.
double MemoryInUseMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

// The calls keep references to both arguments, which must outlive the run that uses them.
PlatformCalls PlatformOf(Window& window, ChangeNotification& notification)
{
    PlatformCalls platform;
    platform.nowMs = NowMs;
    platform.memoryInUseMiB = MemoryInUseMiB;
    platform.say = [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        // On a pipe the line would otherwise stay in the buffer, and a script waiting for its
        // answer would not see it.
        std::fflush(stdout);
    };
    platform.pump = [&window](std::vector<InputEvent>& events) {
        window.Pump(events);
        TakeInputLines(events);
    };
    platform.watchInput = WatchStandardInput;
    platform.folderChanged = [&notification] { return notification.Signalled(); };
    platform.sleep = [](int ms) { Sleep(static_cast<DWORD>(ms)); };
    return platform;
}

}  // namespace

int RunLive(const Options& options, const base::ShownPath& modFolder)
{
    const fs::path folder = FolderToFollow(modFolder, options);
    // These locals are destroyed in reverse: the run first, then what its calls refer to, and the
    // window last, after the device made on its handle. In capture mode the window stays hidden
    // but still gives the device that handle.
    Window window("fliprings live: " + base::NarrowName(folder), options.captureFolder.empty());
    LiveDevice device(window.Handle(), WindowWidth, WindowHeight, SceneHeight);
    ChangeNotification notification(folder);
    LiveRun run(options, modFolder, folder, device.Calls(), PlatformOf(window, notification));
    return run.Run();
}

}  // namespace live
