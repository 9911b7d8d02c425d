#include "live/live_window.h"

#include "base/files/narrow_path.h"
#include "live/change_notification.h"
#include "live/folder_watch.h"
#include "live/live_device.h"
#include "live/overlay.h"
#include "live/session.h"
#include "preview/picture.h"
#include "preview/render.h"
#include "preview/scene.h"
#include "base/image/png.h"
#include "sim/loader/module.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <system_error>

namespace live {

namespace {

namespace fs = std::filesystem;

constexpr int Width = preview::SceneWidth;
constexpr int SceneHeight = preview::SceneHeight;
constexpr int StatusHeight = 20;
constexpr int Height = SceneHeight + StatusHeight;
// The folder is looked at this often even without the system's word.
constexpr int64_t LookRoundMs = 500;
constexpr double HostFrameMs = 1000.0 / 60.0;

constexpr char WindowClass[] = "fliprings-live";

struct WindowInput {
    std::deque<WPARAM> keys;
    bool closed = false;
};
WindowInput* input = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_KEYDOWN:
        if (input)
            input->keys.push_back(w);
        return 0;
    case WM_CLOSE:
        if (input)
            input->closed = true;
        return 0;
    default: return DefWindowProcA(window, message, w, l);
    }
}

HWND MakeWindow(const std::string& title, bool show)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WindowClass;
    RegisterClassA(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, Width, Height};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExA(0, WindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window)
        throw std::runtime_error("the window could not be made");
    if (show) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    return window;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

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

// Capture mode stops when a line arrives on standard input or it closes.
std::atomic<bool> inputSaysStop{false};

DWORD WINAPI WatchInput(void* handle)
{
    char c = 0;
    DWORD read = 0;
    while (ReadFile(static_cast<HANDLE>(handle), &c, 1, &read, nullptr) && read == 1)
        if (c == '\n')
            break;
    inputSaysStop = true;
    return 0;
}

void WatchStandardInput()
{
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE)
        return;
    if (HANDLE thread = CreateThread(nullptr, 64 * 1024, WatchInput, in, 0, nullptr))
        CloseHandle(thread);
}

// The host's shadow object: a soft dark disc, as the preview draws it.
base::Image ShadowDisc()
{
    constexpr int Size = 64;
    base::Image disc(Size, Size, {0, 0, 0, 0});
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const float dx = (x + 0.5f) / Size * 2 - 1, dy = (y + 0.5f) / Size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            float t = (r - 0.35f) / (1.0f - 0.35f);
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const float a = r >= 1 ? 0 : preview::ShadowOpacity * (1 - t * t * (3 - 2 * t));
            disc.At(x, y).a = static_cast<uint8_t>(std::lround(a * 255));
        }
    return disc;
}

uint32_t Argb(const preview::Tint& tint)
{
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); };
    return byte(tint.a) << 24 | byte(tint.r) << 16 | byte(tint.g) << 8 | byte(tint.b);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    return text;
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

std::string FrameFile(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "%05d.png", frame);
    return name;
}

class LiveRun {
public:
    explicit LiveRun(const Options& given);
    ~LiveRun();
    int Loop();

private:
    void DrawFrame(bool advance);
    void DrawShadow(const preview::DrawItem& shadow);
    void DrawSprite(const preview::DrawItem& sprite);
    void Key(WPARAM key);
    void StartScene(std::vector<std::string> changed);
    void Reload(const ChangeCoalescer::Batch& batch);
    void Report(int frame, int64_t nowMs);
    void Screenshot();

    Options options;
    bool capture;
    fs::path folder;
    WindowInput windowInput;
    HWND window = nullptr;
    std::unique_ptr<LiveDevice> device;
    std::unique_ptr<Session> session;
    preview::Camera camera;
    base::Image backdrop, shadowDisc;

    // Keys.
    bool paused = false;
    int stepBy = 0;
    bool otherFilter = false;
    int zoom = 1;
    bool screenshot = false;
    bool captureFailed = false;

    // This frame's findings, for the status line.
    std::string ringTexture, effectTexture;
    uint32_t filterUsed = 0;
    int shownFrame = 0;
    EffectState shownEffect;

    // The start whose first frame is yet to be reported.
    bool reportDue = false;
    int64_t changeSeenMs = 0;
    std::vector<std::string> shownProblems;
    bool problemsOverGoodScene = false;
    base::Image problemPicture;
};

LiveRun::LiveRun(const Options& given)
    : options(given), capture(!given.captureFolder.empty()),
      camera(preview::SceneCamera(Width, SceneHeight))
{
    std::error_code error;
    folder = fs::absolute(base::PathFromNarrow(options.folder), error);
    if (!fs::is_directory(folder, error))
        throw std::runtime_error(options.folder + " is not a folder");
    if (capture)
        fs::create_directories(base::PathFromNarrow(options.captureFolder));

    input = &windowInput;
    window = MakeWindow("fliprings live: " + base::NarrowName(folder), !capture);
    device = std::make_unique<LiveDevice>(window, Width, Height, SceneHeight);
    backdrop = preview::SceneBackdrop(camera);
    shadowDisc = ShadowDisc();

    SessionSettings settings;
    settings.folder = options.folder;
    settings.moduleFile = preview::ModuleFor(options.folder);
    settings.scene.rings = options.rings;
    // Without the module's pass on the device (a benchmark), the module's
    // filter calls go to the simulator's own device instead.
    settings.scene.device = options.noModulePass ? 0 : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(device->Device()));
    settings.scene.whileInitRuns = [this] {
        PumpMessages();
        if (device)
            device->Present();
    };
    session = std::make_unique<Session>(settings);
}

LiveRun::~LiveRun()
{
    // The scene and its module copy first, then the device, then its window.
    session.reset();
    device.reset();
    input = nullptr;
    if (window)
        DestroyWindow(window);
}

void LiveRun::DrawShadow(const preview::DrawItem& shadow)
{
    const float r = preview::ShadowRadius;
    const sim::Vec3 corners[4] = {{-r, 0, -r}, {r, 0, -r}, {-r, 0, r}, {r, 0, r}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    ScreenVertex strip[4];
    for (int i = 0; i < 4; ++i) {
        float x, y, depth;
        if (!camera.Project(shadow.transform.Apply(corners[i]), x, y, depth))
            return;
        // 1/depth: the disc lies flat on the floor, so its texture is
        // interpolated with perspective.
        strip[i] = {x - 0.5f, y - 0.5f, 0.5f, 1 / depth, 0xFFFFFFFF, uv[i][0], uv[i][1]};
    }
    if (void* disc = device->TextureOf(shadowDisc))
        device->DrawQuad(disc, strip, sim::FilterLinear);
}

void LiveRun::DrawSprite(const preview::DrawItem& sprite)
{
    // A frame outside the record's table would be garbage to the host too.
    if (!sprite.frameInTable || !session->Textures())
        return;
    preview::ScreenRect rect;
    if (!preview::SpriteRect(camera, sprite, rect))
        return;
    preview::TextureBank& bank = *session->Textures();
    const base::Image& texture = bank.Texture(sprite.textureList, sprite.textureName, sprite.textureIndex);
    const sim::SpriteFrameView& frame = sprite.frame;
    const float u0 = frame.u0 / 255.0f, u1 = frame.u1 / 255.0f, v0 = frame.v0 / 255.0f, v1 = frame.v1 / 255.0f;
    const uint32_t colour = Argb(sprite.colour);
    const float left = rect.left - 0.5f, right = rect.right - 0.5f, top = rect.top - 0.5f, bottom = rect.bottom - 0.5f;
    const ScreenVertex strip[4] = {{left, top, 0.5f, 1, colour, u0, v0},
                                   {right, top, 0.5f, 1, colour, u1, v0},
                                   {left, bottom, 0.5f, 1, colour, u0, v1},
                                   {right, bottom, 0.5f, 1, colour, u1, v1}};
    void* handle = device->TextureOf(texture);
    if (!handle)
        return;  // the device could not make it: the start said so
    // The filter the module's draw pass set on this very device (without
    // the pass on the device, the simulator's record of it).
    const uint32_t file = options.noModulePass ? sprite.filter[0] : device->Filter();
    if (otherFilter) {
        filterUsed = file == sim::FilterLinear ? sim::FilterPoint : sim::FilterLinear;
        device->DrawQuad(handle, strip, filterUsed);
    } else {
        filterUsed = file;
        device->DrawQuad(handle, strip);
    }
    const std::string archive = bank.ArchiveOf(sprite.textureList);
    if (archive == "OBJ_RING" && ringTexture.empty())
        ringTexture = sprite.textureName;
    else if (archive == "EFF_RING" && effectTexture.empty())
        effectTexture = sprite.textureName;
}

void LiveRun::DrawFrame(bool advance)
{
    LiveScene* scene = session->Scene();
    const bool playing = scene && (session->Running() || !session->HadGoodStart());
    if (playing) {
        ringTexture.clear();
        effectTexture.clear();
        device->BeginScene();
        device->DrawBackdrop(backdrop);
        scene->Step(advance, [this](const preview::DrawItem& item) {
            if (item.kind == preview::DrawItem::Kind::Shadow)
                DrawShadow(item);
            else
                DrawSprite(item);
        });
        device->EndScene();
    }
    if (session->Problems() != shownProblems || session->HadGoodStart() != problemsOverGoodScene) {
        shownProblems = session->Problems();
        problemsOverGoodScene = session->HadGoodStart();
        problemPicture =
            shownProblems.empty() ? base::Image() : ProblemPicture(shownProblems, Width, problemsOverGoodScene);
    }
    // A start that failed shows the last good frame's state with its picture.
    if (playing) {
        shownFrame = scene->HostFrame();
        shownEffect = scene->Effect();
    }
    StatusInfo status;
    status.hostFrame = shownFrame;
    status.effect = shownEffect;
    status.paused = paused && !capture;
    status.ringTexture = ringTexture;
    status.effectTexture = effectTexture;
    status.filter = filterUsed;
    status.windowFilter = otherFilter;
    status.zoom = zoom;
    status.reloaded = session->Reloaded();
    status.broken = session->HadGoodStart() && !session->Running();
    // Zoomed about the rings' row.
    float cx = Width / 2.0f, cy = SceneHeight / 2.0f, depth;
    camera.Project({0, 16, 0}, cx, cy, depth);
    device->Show(zoom, cx, cy, shownProblems.empty() ? nullptr : &problemPicture,
                 StatusPicture(StatusText(status), Width, StatusHeight));
}

void LiveRun::Key(WPARAM key)
{
    LiveScene* scene = session->Scene();
    switch (key) {
    case VK_SPACE: paused = !paused; break;
    case VK_RIGHT:
        if (paused)
            stepBy = 1;
        break;
    case VK_LEFT:
        if (paused && scene && scene->HostFrame() > 0)
            scene->SeekTo(scene->HostFrame() - 1);
        break;
    case 'F': otherFilter = !otherFilter; break;
    case '1': zoom = 1; break;
    case '2': zoom = 2; break;
    case '4': zoom = 4; break;
    case 'S': screenshot = true; break;
    case 'R':
        if (scene)
            scene->Restart();
        break;
    case VK_ESCAPE: windowInput.closed = true; break;
    default: break;
    }
}

void LiveRun::StartScene(std::vector<std::string> changed)
{
    device->ForgetTextures();
    // The folder's own module when it has one, as at the first start: one
    // copied in later is the modder's build, and the one to show.
    session->UseModule(preview::ModuleFor(options.folder));
    session->Start(std::move(changed));
    // Every texture made now: one the device cannot make (large art, out
    // of memory) is a problem of this start, and the last good picture
    // stays, rather than a scene with sprites missing.
    session->ForEachTexture([this](const std::string& archive, const std::string& name, const base::Image& image) {
        std::string error;
        if (!device->TextureOf(image, &error))
            session->FailStart(archive + " " + name + " (" + std::to_string(image.width) + " x " +
                               std::to_string(image.height) + "): Direct3D could not make a texture of it (" + error +
                               "); the art takes less memory at 256 a side, which is plenty");
    });
    reportDue = true;
}

void LiveRun::Reload(const ChangeCoalescer::Batch& batch)
{
    StartScene(batch.files);
    changeSeenMs = batch.firstSeenMs;
}

void LiveRun::Report(int frame, int64_t nowMs)
{
    if (!reportDue)
        return;
    reportDue = false;
    const long long ms = static_cast<long long>(nowMs - changeSeenMs);
    if (session->Starts() == 1)
        std::printf("start: %s with %s: first frame drawn %lld ms after the start (frame %d, %.1f MiB in use)\n",
                    base::NarrowName(folder).c_str(), base::NarrowName(session->Settings().moduleFile).c_str(),
                    ms, frame, MemoryInUseMiB());
    else
        std::printf("reload %d: %s changed: first frame drawn %lld ms after the change (frame %d, %.1f MiB in use)\n",
                    session->Starts() - 1, Joined(session->Reloaded()).c_str(), ms, frame, MemoryInUseMiB());
    for (const std::string& problem : session->Problems())
        std::printf("  problem: %s\n", problem.c_str());
    if (!session->Running())
        std::printf(session->HadGoodStart() ? "  the last good scene stays on show\n"
                                            : "  no good scene yet: the scene as it starts is shown\n");
    std::fflush(stdout);
}

void LiveRun::Screenshot()
{
    screenshot = false;
    const int frame = session->Scene() ? session->Scene()->HostFrame() : 0;
    const fs::path file = folder / ("live-screenshot-" + std::to_string(frame) + ".png");
    std::string error;
    if (base::SavePng(file, device->ReadBack(), error))
        std::printf("screenshot: %s\n", base::NarrowName(file).c_str());
    else
        std::printf("screenshot: %s: %s\n", base::NarrowName(file).c_str(), error.c_str());
    std::fflush(stdout);
}

int LiveRun::Loop()
{
    const std::string moduleName = sim::Module::ShippedName();
    ChangeNotification notification(folder);
    ChangeCoalescer changes(StampFolder(folder, moduleName));
    changeSeenMs = NowMs();
    StartScene({});
    if (capture)
        WatchStandardInput();

    int frame = 0;
    const int64_t loopStart = NowMs();
    int64_t lastLook = loopStart;
    double nextDue = static_cast<double>(NowMs());
    std::string error;
    while (!windowInput.closed && !(capture && inputSaysStop)) {
        PumpMessages();
        while (!windowInput.keys.empty()) {
            Key(windowInput.keys.front());
            windowInput.keys.pop_front();
        }
        const int64_t now = NowMs();
        if (notification.Signalled() || now - lastLook >= LookRoundMs || changes.Pending()) {
            changes.Look(StampFolder(folder, moduleName), now);
            lastLook = now;
        }
        const bool restarted = changes.Due(now);
        if (restarted)
            Reload(changes.Take());

        const bool advance = capture || !paused || stepBy > 0;
        stepBy = 0;
        const bool firstOfStart = reportDue;
        DrawFrame(advance);
        // The back buffer is read before it is shown, and its file written
        // after: a start's figure counts until its frame is on screen, not
        // the capture's PNG encoding.
        const bool captured = capture && (firstOfStart || (options.every > 0 && frame % options.every == 0));
        base::Image picture;
        if (captured)
            picture = device->ReadBack();
        if (screenshot)
            Screenshot();
        device->Present();
        Report(frame, NowMs());
        if (captured) {
            const fs::path file = base::PathFromNarrow(options.captureFolder) / FrameFile(frame);
            if (!base::SavePng(file, picture, error)) {
                std::printf("capture: %s: %s\n", base::NarrowName(file).c_str(), error.c_str());
                captureFailed = true;
            }
        }
        ++frame;
        if (capture && options.frames > 0 && frame >= options.frames)
            break;
        if (!capture) {
            // 60 host frames a second: wait for the next frame's time; far
            // behind it (a reload, a slow machine), carry on from now.
            nextDue += HostFrameMs;
            const double wait = nextDue - static_cast<double>(NowMs());
            if (wait > 1)
                Sleep(static_cast<DWORD>(wait));
            else if (wait < -250)
                nextDue = static_cast<double>(NowMs());
        }
    }
    const long long elapsed = static_cast<long long>(NowMs() - loopStart);
    std::printf("stopped after %d frames in %lld ms: %.2f ms a frame\n", frame, elapsed,
                frame ? static_cast<double>(elapsed) / frame : 0.0);
    std::fflush(stdout);
    // A script reads the frames: one that is not there is a failed run.
    return captureFailed ? 1 : 0;
}

}  // namespace

int RunLive(const Options& options)
{
    LiveRun run(options);
    return run.Loop();
}

}  // namespace live
