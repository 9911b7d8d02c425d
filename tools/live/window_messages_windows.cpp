#include "live/window_messages.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace live {

namespace {

namespace fs = std::filesystem;

// The system's key code as the run knows it; 0 for a key it does not use.
int KeyOf(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_SPACE: return key::Space;
    case VK_ESCAPE: return key::Escape;
    case VK_LEFT: return key::Left;
    case VK_RIGHT: return key::Right;
    case VK_UP: return key::Up;
    case VK_DOWN: return key::Down;
    case VK_TAB: return key::Tab;
    case VK_RETURN: return key::Enter;
    case VK_BACK: return key::Backspace;
    default:
        // Letters and digits are their upper-case ASCII codes in both; a
        // letter with Ctrl held carries it.
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            return static_cast<int>(virtualKey) | ((GetKeyState(VK_CONTROL) & 0x8000) ? key::Ctrl : 0);
        if (virtualKey >= '0' && virtualKey <= '9')
            return static_cast<int>(virtualKey);
        return 0;
    }
}

}  // namespace

bool EventOfMessage(void* handle, unsigned message, uintptr_t w, intptr_t l, InputEvent& event)
{
    const HWND window = static_cast<HWND>(handle);
    switch (message) {
    case WM_KEYDOWN:
        event = InputEvent::KeyPressed(KeyOf(static_cast<WPARAM>(w)));
        return event.key != 0;
    case WM_CHAR:
        event = InputEvent::Typed(static_cast<char>(w));
        return w >= ' ' && w <= '~';
    case WM_LBUTTONDOWN:
        event = InputEvent::Clicked(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return true;
    case WM_MOUSEWHEEL: {
        // The wheel's point is on the screen.
        POINT point{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        if (window)
            ScreenToClient(window, &point);
        event = InputEvent::Wheeled(point.x, point.y, static_cast<short>(HIWORD(w)) / WHEEL_DELTA);
        return event.steps != 0;
    }
    case WM_DROPFILES: {
        // Files and folders dropped from a file manager, wide as they are named.
        const HDROP dropped = reinterpret_cast<HDROP>(w);
        std::vector<fs::path> paths;
        const UINT count = DragQueryFileW(dropped, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring name(DragQueryFileW(dropped, i, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(dropped, i, name.data(), static_cast<UINT>(name.size())));
            paths.emplace_back(name);
        }
        DragFinish(dropped);
        event = InputEvent::DroppedOn(std::move(paths));
        return true;
    }
    case WM_CLOSE: event = InputEvent::Of(InputEvent::Kind::WindowClosed); return true;
    default: return false;
    }
}

}  // namespace live
