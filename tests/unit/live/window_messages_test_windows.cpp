// The live window's messages as the run takes them, through the system's
// own calls: files dropped from a file manager (a drop handle of wide
// names, one of them outside the ANSI code page), the keys the panel uses,
// a character typed and the wheel.
#include "live/window_messages.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A drop handle as a file manager hands it over: DROPFILES, then the wide
// names one after the other, and an empty one.
HDROP DropOf(const std::vector<std::wstring>& names)
{
    size_t chars = 1;
    for (const std::wstring& name : names)
        chars += name.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* at = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES));
    for (const std::wstring& name : names) {
        std::memcpy(at, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        at += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST(LiveWindowMessages, FilesDroppedComeWithTheirWideNames)
{
    const std::vector<std::wstring> names = {L"C:\\art\\coin.gif", L"C:\\art\\\u0437\u0432\u0435\u0437\u0434\u0430"};
    live::InputEvent event;
    ASSERT_TRUE(live::EventOfMessage(nullptr, WM_DROPFILES, reinterpret_cast<uintptr_t>(DropOf(names)), 0, event));
    EXPECT_EQ(event.kind, live::InputEvent::Kind::Dropped);
    ASSERT_EQ(event.paths.size(), 2u);
    EXPECT_EQ(event.paths[0].wstring(), names[0]);
    EXPECT_EQ(event.paths[1].wstring(), names[1]);
}

TEST(LiveWindowMessages, KeysCharactersAndTheWheel)
{
    struct Case {
        unsigned message;
        uintptr_t w;
        intptr_t l;
        live::InputEvent::Kind kind;
        int key, steps;
        std::string text;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_TAB, 0, live::InputEvent::Kind::Key, live::key::Tab, 0, ""},
        {WM_KEYDOWN, VK_UP, 0, live::InputEvent::Kind::Key, live::key::Up, 0, ""},
        {WM_KEYDOWN, VK_RETURN, 0, live::InputEvent::Kind::Key, live::key::Enter, 0, ""},
        {WM_KEYDOWN, VK_BACK, 0, live::InputEvent::Kind::Key, live::key::Backspace, 0, ""},
        {WM_KEYDOWN, 'B', 0, live::InputEvent::Kind::Key, 'B', 0, ""},
        {WM_CHAR, ',', 0, live::InputEvent::Kind::Character, 0, 0, ","},
        {WM_MOUSEWHEEL, static_cast<uintptr_t>(MAKEWPARAM(0, static_cast<WORD>(-240))), MAKELPARAM(40, 50),
         live::InputEvent::Kind::Wheel, 0, -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        live::InputEvent event;
        ASSERT_TRUE(live::EventOfMessage(nullptr, c.message, c.w, c.l, event));
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.key, c.key);
        EXPECT_EQ(event.steps, c.steps);
        EXPECT_EQ(event.text, c.text);
    }
    live::InputEvent none;
    EXPECT_FALSE(live::EventOfMessage(nullptr, WM_KEYDOWN, VK_F1, 0, none)) << "a key the window does not use";
    EXPECT_FALSE(live::EventOfMessage(nullptr, WM_CHAR, '\t', 0, none)) << "Tab types nothing";
}

}  // namespace
