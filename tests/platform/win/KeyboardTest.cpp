// Keyboard state by virtual-key code: the "pressed since the last query" bit
// that lets a tap shorter than a frame count, and the virtual-key table.
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both subsystems are started because SDL_PushEvent needs the event queue and the key
        // lookups in push need the video subsystem.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Forced keys are cleared here and again in TearDown so that keys one test forces down are
        // not seen by the next test.
        ClearForcedKeys();
    }
    void TearDown() override
    {
        ClearForcedKeys();
        SDL_Quit();
    }
    // Fills in both the scancode and the matching keycode, so the event looks like one SDL itself
    // would deliver.
    static void push(SDL_Scancode sc, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Queues both the press and the release before one pump, so the key is already up when it is
    // queried. Only the "pressed since the last query" bit can then report the tap.
    static void tap(SDL_Scancode sc)
    {
        push(sc, true);
        push(sc, false);
        PumpWindowEvents();
    }
};

TEST_F(Keyboard, TapBetweenQueriesIsSeenOnce)
{
    tap(SDL_SCANCODE_Z);
    // 0x0001 means the key was pressed since the last query but is not down now.
    EXPECT_EQ(GetAsyncKeyState('Z'), 0x0001);
    // The first query cleared the bit, so a second query reads 0.
    EXPECT_EQ(GetAsyncKeyState('Z'), 0);
    EXPECT_EQ(GetAsyncKeyState('X'), 0);
}

TEST_F(Keyboard, EitherSideAndBothEntersAnswer)
{
    struct Case {
        SDL_Scancode sc;
        std::initializer_list<int> seen;
        std::initializer_list<int> unseen;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RSHIFT, {VK_SHIFT, VK_RSHIFT}, {VK_LSHIFT}},
        {SDL_SCANCODE_LCTRL, {VK_CONTROL, VK_LCONTROL}, {VK_RCONTROL}},
        {SDL_SCANCODE_RALT, {VK_MENU, VK_RMENU}, {VK_LMENU}},
        {SDL_SCANCODE_KP_ENTER, {VK_RETURN}, {VK_SPACE}},
        {SDL_SCANCODE_F24, {VK_F24}, {VK_F12}},
        {SDL_SCANCODE_KP_9, {VK_NUMPAD9}, {'9'}},
    };
    for (const Case& c : cases) {
        // Clears state before each case so that one case's keys do not show up in another case's
        // expectations.
        ClearForcedKeys();
        tap(c.sc);
        for (int vk : c.seen) EXPECT_EQ(GetAsyncKeyState(vk), 0x0001) << SDL_GetScancodeName(c.sc) << " vk " << vk;
        for (int vk : c.unseen) EXPECT_EQ(GetAsyncKeyState(vk), 0) << SDL_GetScancodeName(c.sc) << " vk " << vk;
    }
}

TEST_F(Keyboard, ForcedKeyIsDownUntilReleased)
{
    SetForcedKeyState(VK_SPACE, true);
    // Masks with 0x8000 because only the down bit is checked here, not the "pressed since the last
    // query" bit.
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE) & 0x8000, 0x8000);
    SetForcedKeyState(VK_SPACE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);
}

TEST_F(Keyboard, AKeyHeardByTheToolkitIsDownUntilReleasedAndATapBetweenQueriesIsSeenOnce)
{
    NoteHeardKey(VK_LEFT, true);
    // Reads 0x8001, the down bit plus the "pressed since the last query" bit. The cast is needed
    // because 0x8001 does not fit in a positive SHORT.
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), static_cast<SHORT>(0x8001));
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), static_cast<SHORT>(0x8000));
    NoteHeardKey(VK_LEFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    // Pressed and released within one frame, as on a machine that stalls.
    NoteHeardKey(VK_DOWN, true);
    NoteHeardKey(VK_DOWN, false);
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0x0001);
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
}

TEST_F(Keyboard, VirtualKeyTable)
{
    struct Case {
        int vk;
        int scancode;
    };
    // Keys that have no scancode, and the out-of-range codes 0 and 300, all map to
    // SDL_SCANCODE_UNKNOWN.
    const Case cases[] = {
        {'A', SDL_SCANCODE_A},          {'0', SDL_SCANCODE_0},
        {VK_RETURN, SDL_SCANCODE_RETURN}, {VK_F13, SDL_SCANCODE_F13},
        {VK_NUMPAD0, SDL_SCANCODE_KP_0}, {VK_CAPITAL, SDL_SCANCODE_CAPSLOCK},
        {VK_ATTN, SDL_SCANCODE_UNKNOWN}, {VK_PA1, SDL_SCANCODE_UNKNOWN},
        {VK_OEM_CLEAR, SDL_SCANCODE_UNKNOWN}, {0, SDL_SCANCODE_UNKNOWN},
        {300, SDL_SCANCODE_UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyToScancode(c.vk), c.scancode) << c.vk;
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_RSHIFT), VK_SHIFT);
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_KP_ENTER), VK_RETURN);
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_Z), 'Z');
    // A key that has no scancode always reads 0.
    EXPECT_EQ(GetAsyncKeyState(VK_ATTN), 0);
}

} // namespace
