// The joystick functions read a real SDL joystick: SDL's virtual device.
#include "platform/input/Joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Attaches a virtual game controller with 3 axes, 40 buttons and no hats, then opens it. Its SDL
// device index is the id passed to joyGetPosEx and joyGetDevCapsA.
class Joystick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Real pads on the machine come first; the virtual one goes after them.
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 40, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        // The pad is closed before it is detached. Detaching happens only if the index still
        // exists, since a test may already have detached it.
        if (pad) SDL_JoystickClose(pad);
        if (index >= 0 && SDL_NumJoysticks() > index) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // info is reset on every call, and dwSize is set because joyGetPosEx refuses a wrong size.
    MMRESULT read(JOYINFOEX& info, DWORD flags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS)
    {
        info = JOYINFOEX{};
        info.dwSize = sizeof(JOYINFOEX);
        info.dwFlags = flags;
        return joyGetPosEx(static_cast<UINT>(index), &info);
    }
    int index = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(Joystick, AxesRunFromZeroTo65535)
{
    struct Case {
        Sint16 x, y;
        DWORD wantX, wantY;
    };
    // A reading is the SDL value plus 32768, so -32768 gives 0, -1 gives 32767 and 1 gives 32769.
    const Case cases[] = {
        {-32768, 32767, 0, 65535},
        {0, 0, 32768, 32768},
        {32767, -32768, 65535, 0},
        {-1, 1, 32767, 32769},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(pad, 0, c.x);
        SDL_JoystickSetVirtualAxis(pad, 1, c.y);
        JOYINFOEX info;
        ASSERT_EQ(read(info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwXpos, c.wantX) << c.x;
        EXPECT_EQ(info.dwYpos, c.wantY) << c.y;
    }
}

TEST_F(Joystick, ButtonsAreTheFirst32Bits)
{
    // Buttons 32 and 39 exist on the 40-button pad but lie outside dwButtons, and dwButtonNumber's
    // count of 3 leaves them out as well.
    for (int b : {0, 5, 31, 32, 39}) SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
    JOYINFOEX info;
    ASSERT_EQ(read(info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, (1u << 0) | (1u << 5) | (1u << 31));
    EXPECT_EQ(info.dwButtonNumber, 3u);

    SDL_JoystickSetVirtualButton(pad, 5, SDL_RELEASED);
    ASSERT_EQ(read(info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, (1u << 0) | (1u << 31));
}

TEST_F(Joystick, OnlyTheAskedFieldsAreFilled)
{
    SDL_JoystickSetVirtualAxis(pad, 0, 100);
    SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
    JOYINFOEX info;
    info = JOYINFOEX{};
    info.dwSize = sizeof(JOYINFOEX);
    info.dwFlags = JOY_RETURNBUTTONS;
    // The preset 7 shows that dwXpos is left alone when JOY_RETURNX is not asked for.
    info.dwXpos = 7;
    ASSERT_EQ(joyGetPosEx(static_cast<UINT>(index), &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 7u);
    EXPECT_EQ(info.dwButtons, 1u << 2);
}

TEST_F(Joystick, Capabilities)
{
    JOYCAPSA caps;
    ASSERT_EQ(joyGetDevCapsA(static_cast<UINT>(index), &caps, sizeof(caps)), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wYmin, 0u);
    EXPECT_EQ(caps.wYmax, 65535u);
    // The pad has 40 buttons, yet 32 are reported: the capability is capped at the width of
    // dwButtons.
    EXPECT_EQ(caps.wNumButtons, 32u);
    EXPECT_EQ(caps.wNumAxes, 3u);
    EXPECT_EQ(caps.szPname[MAXPNAMELEN - 1], '\0');
}

TEST_F(Joystick, BadArgumentsAreRefused)
{
    JOYINFOEX info{};
    info.dwFlags = JOY_RETURNX;
    // Any dwSize other than sizeof(JOYINFOEX) is a parameter error.
    info.dwSize = 40;
    EXPECT_EQ(joyGetPosEx(static_cast<UINT>(index), &info), JOYERR_PARMS);
    info.dwSize = sizeof(info);
    // Id 16 is refused as a parameter error, unlike an id in range with no device behind it.
    EXPECT_EQ(joyGetPosEx(16, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPosEx(static_cast<UINT>(index), nullptr), JOYERR_PARMS);
    JOYCAPSA caps;
    // A caps size four bytes short is refused.
    EXPECT_EQ(joyGetDevCapsA(static_cast<UINT>(index), &caps, sizeof(caps) - 4), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(static_cast<UINT>(index), nullptr, sizeof(caps)), JOYERR_PARMS);
}

TEST_F(Joystick, AnIdWithoutDeviceIsUnplugged)
{
    JOYINFOEX info;
    info = JOYINFOEX{};
    info.dwSize = sizeof(info);
    info.dwFlags = JOY_RETURNX;
    // SDL_NumJoysticks is one past the last device index, so no device has this id.
    const UINT none = static_cast<UINT>(SDL_NumJoysticks());
    EXPECT_EQ(joyGetPosEx(none, &info), JOYERR_UNPLUGGED);
    JOYCAPSA caps;
    EXPECT_EQ(joyGetDevCapsA(none, &caps, sizeof(caps)), JOYERR_UNPLUGGED);
}

TEST_F(Joystick, RemovedPadIsUnpluggedAndComesBack)
{
    JOYINFOEX info;
    ASSERT_EQ(read(info), JOYERR_NOERROR);
    SDL_JoystickClose(pad);
    pad = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    EXPECT_EQ(read(info), JOYERR_UNPLUGGED);
    // A second read must stay unplugged rather than touch the closed handle.
    EXPECT_EQ(read(info), JOYERR_UNPLUGGED);

    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    // The freed slot is reused, so the new pad gets the same id.
    ASSERT_EQ(again, index);
    pad = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
    ASSERT_EQ(read(info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 1u << 3);
}

// SDL shut down and started again between two reads: the old device must not be touched.
TEST(JoystickRestart, SurvivesSdlRestart)
{
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
        ASSERT_GE(index, 0);
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        // The pressed button differs by round, so a reading kept from round 0 would show up as a
        // wrong bit in round 1.
        SDL_JoystickSetVirtualButton(pad, round, SDL_PRESSED);
        JOYINFOEX info{};
        info.dwSize = sizeof(info);
        info.dwFlags = JOY_RETURNBUTTONS;
        ASSERT_EQ(joyGetPosEx(static_cast<UINT>(index), &info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwButtons, 1u << round);
        SDL_Quit();
    }
}

} // namespace
