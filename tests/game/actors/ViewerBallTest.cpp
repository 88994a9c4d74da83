// The stage viewer's ball on a test scene with Sayuki flying: the raw keys
// act once per press, Shift and Ctrl park the ship only while held and leave
// her blade alone otherwise, and the shift mode comes from the game rules.
#include "game/actors/CmpJikiSayuki.h"
#include "game/actors/CmpStOpBackBall.h"
#include "game/app/TarvoConfig.h"
#include "media/map/ChipMap.h"
#include "scene/kit/CmpCamera.h"
#include "tests/game/actors/ActorStageKit.h"

#include <fstream>

namespace {

using namespace actorstage;

class ViewerBall : public ActorTest {
protected:
    // Creates a ball and adds it to MOVE_BACKGROUND. This uses EXPECT, not ASSERT, because gtest's
    // ASSERT cannot return from a function that returns a value.
    CGCmpStOpBackBall* AddBall()
    {
        auto* ball = new CGCmpStOpBackBall();
        EXPECT_EQ(ball->Initialize(), 1);
        EXPECT_EQ(stage.Request(MOVE_BACKGROUND, ball), 1);
        return ball;
    }
    void Keyboard(int vk, bool down) { SetForcedKeyState(vk, down); }
    // A frame with raw keys held on top of the logical ones.
    void FrameWith(std::initializer_list<int> raw, const Keys& keys = {})
    {
        // The logical keys are polled first and the raw keys forced afterwards, so the raw ones
        // are still held when Move runs its single 16 ms step.
        PollKeys(keys);
        for (int vk : raw) SetForcedKeyState(vk, true);
        ASSERT_EQ(stage.Move(16), 1);
        stage.RemoveDeadComponents();
    }
};

TEST_F(ViewerBall, ShiftParksTheShipOnlyWhileHeldAndHerBladeStillSwings)
{
    auto* ship = BringIn<CGCmpJikiSayuki>();
    // The ship needs 61 frames of entry before it reaches JIKI_NORMAL.
    for (int f = 0; f < 61; ++f) Frame();
    ASSERT_EQ(ship->GetJikiState(), JIKI_NORMAL);
    auto* ball = AddBall();
    Keys right;
    right.right = true;
    for (int f = 1; f <= 3; ++f) {
        FrameWith({VK_SHIFT}, right);
        // While Shift is held the ship is parked in state 255. Right turns the ball and its ground
        // by 0.02 per frame, so frame 3 reaches 0.06.
        EXPECT_EQ(ship->GetJikiState(), 255) << f;
        EXPECT_NEAR(ball->GetPos(AXIS_RY), 0.02f * f, 1e-6) << "Shift turns the ball";
        EXPECT_NEAR(ball->GetGround()->GetPos(AXIS_RY), 0.02f * f, 1e-6);
    }
    // One frame with Shift released is enough to return the ship to JIKI_NORMAL.
    FrameWith({});
    EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);

    // Back in state 1 the blade's swing runs on frame after frame.
    Keys blade;
    blade.blade = true;
    // The swing starts in a plain frame. Each later frame, with the ball present and no Shift,
    // must advance the blade step by exactly one.
    Frame(blade);
    ASSERT_EQ(ship->IsBladeActive(), 1);
    const int32_t first = ship->GetBladeStep();
    for (int f = 1; f <= 5; ++f) {
        FrameWith({}, blade);
        EXPECT_EQ(ship->GetBladeStep(), first + f) << "not reset by the ball";
    }
}

TEST_F(ViewerBall, CtrlScrollsAndRollsAndBothMoveTheCamera)
{
    // Uses the scene's camera when it is a CGCmpCamera and otherwise adds one, so the camera
    // checks below always have one to read.
    auto* camera = dynamic_cast<CGCmpCamera*>(stage.GetCamera(0));
    if (!camera) {
        camera = new CGCmpCamera();
        camera->Initialize();
        ASSERT_EQ(stage.Request(MOVE_CAMERA, camera), 1);
    }
    camera->SetEye(0, 30, -64);
    camera->SetTarget(0, 30, -200);
    auto* ball = AddBall();
    Keys rightUp;
    rightUp.right = rightUp.up = true;
    // With Ctrl held, right scrolls the ground at -0.05 in X and up rolls the ball by 0.02 in Z.
    FrameWith({VK_CONTROL}, rightUp);
    EXPECT_NEAR(ball->GetGround()->GetVel(AXIS_X), -0.05f, 1e-6);
    EXPECT_NEAR(ball->GetPos(AXIS_RZ), 0.02f, 1e-6);
    // With Ctrl and Shift both held, up raises the camera eye and target from Y 30 to 32 and
    // leaves the ball's roll at 0.02.
    FrameWith({VK_CONTROL, VK_SHIFT}, rightUp);
    EXPECT_FLOAT_EQ(camera->GetPos(AXIS_Y), 32.0f);
    EXPECT_FLOAT_EQ(camera->GetTarget(1), 32.0f);
    EXPECT_NEAR(ball->GetPos(AXIS_RZ), 0.02f, 1e-6) << "both held: only the camera";
}

TEST_F(ViewerBall, ReturnAndSpaceActOncePerPress)
{
    CGChipMap map;
    map.Initialize();
    map.SetDispSize(3, 3);
    map.SetChipSize(100, 100);
    for (int l = 0; l < 30; ++l) map.AddLine(0);
    map.SetLoop(10, 4);
    map.SetCursor(0);
    auto* ball = AddBall();
    // The map has 30 lines with a loop set on it, and its cursor starts at 0 so Return's effect
    // shows as a change of cursor.
    ball->AddGround(&map, 3);
    ball->GetGround()->SetVel(AXIS_X, -3.0f);
    ball->SetVel(AXIS_RY, 0.01f);
    // A fresh Space press stops both the ground's scroll and the ball's spin.
    FrameWith({VK_SPACE});
    EXPECT_EQ(ball->GetGround()->GetVel(AXIS_X), 0.0f);
    EXPECT_EQ(ball->GetVel(AXIS_RY), 0.0f);
    // The scroll is set again before Space is held through two more frames. The scroll must
    // survive, which shows the held key does not act again.
    ball->GetGround()->SetVel(AXIS_X, -3.0f);
    FrameWith({VK_SPACE});
    FrameWith({VK_SPACE, VK_RETURN});
    EXPECT_EQ(ball->GetGround()->GetVel(AXIS_X), -3.0f) << "still the same press";
    EXPECT_EQ(map.GetCursor(), 0) << "Return came within that press";
    // A frame with no raw keys ends the press, so the next Space counts as new.
    FrameWith({});
    FrameWith({VK_SPACE});
    EXPECT_EQ(ball->GetGround()->GetVel(AXIS_X), 0.0f) << "a new press";
    FrameWith({});
    FrameWith({VK_RETURN});
    EXPECT_EQ(map.GetCursor(), 10) << "the ground leaves its loop at the loop's end";
}

TEST_F(ViewerBall, ShiftModeIsOnOnlyForExactlyTrue)
{
    struct Case {
        const char* file;
        int32_t mode;
    } cases[] = {{"BACKBALL_SHIFTMODE TRUE\r\n", 1}, {"BACKBALL_SHIFTMODE TRUE\n", 1},
                 {"BACKBALL_SHIFTMODE true\n", 0}, {"BACKBALL_SHIFTMODE TRUEX\n", 0}, {"# nothing\n", 0}};
    for (const Case& c : cases) {
        // Written in binary so that "\r\n" reaches the reader unchanged. Releasing the singleton
        // makes the next GetInstance read this file alone.
        std::ofstream("viewer.dat", std::ios::binary) << c.file;
        CGTarvoConfig::ReleaseInstance();
        ASSERT_EQ(CGTarvoConfig::GetInstance()->ReadFile("viewer.dat"), 1);
        CGCmpStOpBackBall ball;
        ASSERT_EQ(ball.Initialize(), 1);
        // Shift mode is on only for the exact uppercase TRUE, with either line ending. Lowercase,
        // a longer word or no key gives 0.
        EXPECT_EQ(ball.GetStagger(), c.mode) << c.file;
        EXPECT_EQ(ball.GetShowBalls(), 1);
    }
    // Releases the config and restores the rules so later tests do not see viewer.dat's keys.
    CGTarvoConfig::ReleaseInstance();
    ResetGameRules();
}

}  // namespace
