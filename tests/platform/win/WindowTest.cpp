/*
 * Tests the platform window layer over SDL. A created window reports the asked client size and
 * class name. A message posted from another thread comes back through GetMessageA and reaches the
 * window procedure via DispatchMessageA. A quit message makes GetMessageA return false, and SIGINT
 * arrives as WM_CLOSE for the window. The keyboard tests check that a forced key reads as down
 * until cleared, and that virtual keys and scancodes map back to each other. The fixture's Proc
 * records each dispatched message in g_seen, which SetUp empties last so every test starts with
 * nothing seen.
 */
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

namespace {
// Shared by every test in this file, which is why SetUp clears it twice.
std::vector<UINT> g_seen;
LRESULT Proc(HWND, UINT msg, WPARAM, LPARAM)
{
    g_seen.push_back(msg);
    return 0;
}
} // namespace

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        // Proc is the window procedure, so any message dispatched to this window lands in g_seen;
        // the 320 by 240 size is what ClientAreaHasTheAskedSize checks.
        WinWindowDesc d{"Marzolet", "Orbisel", 320, 240, false, false, Proc};
        hwnd = CreateGameWindow(d);
        ASSERT_NE(hwnd, nullptr) << SDL_GetError();
        // Drain whatever the window system queued at creation.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        // Cleared after the drain as well, so messages that reached Proc while the window was made
        // or drained do not count in a test's tally.
        g_seen.clear();
    }
    void TearDown() override
    {
        DestroyGameWindow(hwnd);
    }
    HWND hwnd = nullptr;
};

TEST_F(WindowTest, ClientAreaHasTheAskedSize)
{
    RECT r{};
    ASSERT_TRUE(GetClientRect(hwnd, &r));
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240);
    EXPECT_STREQ(GetWindowClassName(hwnd), "Marzolet");
}

TEST_F(WindowTest, PostedMessagesFromAnotherThreadReachTheProcedure)
{
    std::thread t([&] { PostMessageA(hwnd, WM_APP + 1, 0, 3); });
    t.join();
    MSG m{};
    // The non-removing peek fails the test at once if the message is not queued, instead of
    // letting GetMessageA block forever.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 1));
    EXPECT_EQ(m.lParam, 3);
    DispatchMessageA(&m);
    // Exactly one entry shows that dispatch called Proc once, with the posted message.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], static_cast<UINT>(WM_APP + 1));
}

TEST_F(WindowTest, QuitMessageEndsGetMessage)
{
    PostQuitMessage(0);
    MSG m{};
    // GetMessageA returns false only for WM_QUIT, which it still copies into m.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(WindowTest, SigintBecomesWmClose)
{
    // SDL turns SIGINT into SDL_QUIT; the queue hands it to the window as WM_CLOSE.
    raise(SIGINT);
    MSG m{};
    bool closed = false;
    // Polls up to 50 times with 5 ms waits, about a quarter second, because the signal is turned
    // into a message asynchronously.
    for (int i = 0; i < 50 && !closed; ++i) {
        SDL_Delay(5);
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_CLOSE && m.hwnd == hwnd) closed = true;
        }
    }
    EXPECT_TRUE(closed);
}

TEST(Keyboard, ForcedKeysReadAsDown)
{
    // The 0x8000 bit of GetAsyncKeyState is the key-down bit.
    EXPECT_EQ(GetAsyncKeyState(VK_END) & 0x8000, 0);
    SetForcedKeyState(VK_END, true);
    EXPECT_NE(GetAsyncKeyState(VK_END) & 0x8000, 0);
    ClearForcedKeys();
    EXPECT_EQ(GetAsyncKeyState(VK_END) & 0x8000, 0);
}

TEST(Keyboard, VirtualKeysMapBothWays)
{
    const int keys[] = {'A', 'Z', '0', '9', VK_END, VK_ESCAPE, VK_RETURN, VK_LEFT, VK_F1, VK_SPACE};
    for (int vk : keys) {
        int sc = VirtualKeyToScancode(vk);
        EXPECT_NE(sc, 0) << vk;
        EXPECT_EQ(ScancodeToVirtualKey(sc), vk) << vk;
    }
    // A virtual key with no scancode must map to 0, the same value the loop treats as failure.
    EXPECT_EQ(VirtualKeyToScancode(0xFF), 0);
}
