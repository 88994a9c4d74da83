// The stage viewer through the application's real frame loop on the shipped
// content, reached as a player would, with STARTING_STAGE STAGEOPERATABLE in
// the rules: stage 4's scenery steered from the keyboard, the ship parked
// while Shift is held, never an enemy, and the pause panel as the way out.
#include "tests/game/scenes/StageRunKit.h"

#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpJiki.h"
#include "game/actors/CmpStOpBackBall.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageViewer.h"
#include "scene/kit/CmpCamera.h"

#include <initializer_list>

using namespace stagerun;

namespace {

class ViewerTest : public StageRunTest {
protected:
    void SetUp() override
    {
        StageRunTest::SetUp();
        menu::MusicSettleMs = 0;
    }
    void TearDown() override
    {
        StageRunTest::TearDown();
        menu::MusicSettleMs = 300;
    }
    // The shipped content with the viewer's rules and these added.
    void LayOutViewer(const std::string& extra = "")
    {
        LayOut("STARTING_STAGE STAGEOPERATABLE\r\nSELECTED_CHARACTER SAYUKI\r\n" + extra);
    }
    // The viewer on what is laid out.
    CGStageOperatable* StartLaidOut()
    {
        if (!Start()) return nullptr;
        ClearForcedKeys();
        return Viewer();
    }
    CGStageOperatable* StartViewer(const std::string& extra = "")
    {
        LayOutViewer(extra);
        return StartLaidOut();
    }
    CGStageOperatable* Viewer() { return dynamic_cast<CGStageOperatable*>(game->GetStage()); }
    // One frame with these keys held.
    int Frame(std::initializer_list<int> held = {})
    {
        ClearForcedKeys();
        for (int vk : held) SetForcedKeyState(vk, true);
        GetDShowControl()->CloseThreadHandles();
        return game->OnOneFrame();
    }
    int Frames(int n, std::initializer_list<int> held = {})
    {
        for (int i = 0; i < n; ++i) {
            if (Frame(held) != 1) return 0;
        }
        return 1;
    }
};

TEST_F(ViewerTest, ShowsStageFoursSceneryAndTheShipAndNeverAnEnemy)
{
    CGStageOperatable* viewer = StartViewer();
    ASSERT_NE(viewer, nullptr) << Errors();
    EXPECT_EQ(game->codes, std::vector<int32_t>{STAGE_OPERATABLE});
    CGCmpStOpBackBall* ball = viewer->GetBackBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetGroundMap(0), viewer->GetChipMap());
    EXPECT_GT(viewer->GetChipMap()->GetDispLineCount(), 0);
    CGCmpCamera* common = viewer->GetCommonCamera();
    ASSERT_NE(common, nullptr);
    EXPECT_FLOAT_EQ(common->GetPos(AXIS_Z), -64.0f);
    EXPECT_FLOAT_EQ(common->GetTarget(2), -200.0f);
    ASSERT_NE(viewer->GetStageCamera(), nullptr);

    // Step 0 plays the paused music, step 1 brings the ship, step 2 stays.
    ASSERT_EQ(Frames(3), 1) << Errors();
    ASSERT_NE(viewer->GetMusic(), -1);
    EXPECT_EQ(GetDShowControl()->IsPlay(viewer->GetMusic()), 1);
    ASSERT_NE(viewer->GetJikiShip(), nullptr);
    EXPECT_EQ(viewer->GetEventStep(), 2);

    // Stage 4's own map places enemies from its first frame on; the viewer
    // reads none, whatever the count, with the ship firing all along.
    viewer->SetFrameCounting(1);
    for (int32_t start : {0, 2000, 100000}) {
        viewer->SetFrameCount(start);
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(Frame({'Z'}), 1) << Errors();
            ASSERT_EQ(viewer->IsMoveCategoryEmpty(MOVE_ENEMY), 1) << start << " + " << i;
            ASSERT_EQ(viewer->IsMoveCategoryEmpty(MOVE_ENESHOT), 1) << start << " + " << i;
        }
    }
    EXPECT_EQ(viewer->GetEventStep(), 2);
    EXPECT_EQ(viewer->IsNextStageSet(), 0);
    EXPECT_EQ(game->codes, std::vector<int32_t>{STAGE_OPERATABLE});
    EXPECT_EQ(Errors(), "");
}

TEST_F(ViewerTest, TheKeysSteerTheBackgroundShiftParksTheShipAndThePauseLeaves)
{
    CGStageOperatable* viewer = StartViewer();
    ASSERT_NE(viewer, nullptr) << Errors();
    ASSERT_EQ(Frames(2), 1) << Errors();
    CGCmpJiki* ship = viewer->GetJikiShip();
    ASSERT_NE(ship, nullptr);
    // Let her fly in; the test needs her under control only.
    for (int i = 0; i < 120 && ship->GetJikiState() != JIKI_NORMAL; ++i) ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(ship->GetJikiState(), JIKI_NORMAL);
    CGCmpStOpBackBall* ball = viewer->GetBackBall();

    // Shift with right turns the ball and its ground; the ship waits in 255.
    const float ry = ball->GetPos(AXIS_RY);
    const float shipX = ship->GetPos(AXIS_X);
    for (int f = 1; f <= 3; ++f) {
        ASSERT_EQ(Frame({VK_SHIFT, VK_RIGHT}), 1) << Errors();
        EXPECT_EQ(ship->GetJikiState(), 255) << f;
    }
    EXPECT_NEAR(ball->GetPos(AXIS_RY) - ry, 3 * ball->GetTurnStep(), 1e-4);
    EXPECT_NEAR(ball->GetGround()->GetPos(AXIS_RY), ball->GetPos(AXIS_RY), 1e-4);
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), shipX) << "a parked ship ignores the directions";
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL) << "released, the ship flies again";

    // Ctrl with left speeds the ground's scroll; the ship is parked again.
    const float vx = ball->GetGround()->GetVel(AXIS_X);
    ASSERT_EQ(Frame({VK_CONTROL, VK_LEFT}), 1);
    EXPECT_EQ(ship->GetJikiState(), 255);
    EXPECT_NEAR(ball->GetGround()->GetVel(AXIS_X) - vx, ball->GetScrollStep(), 1e-5);

    // Both with up lift the common camera.
    const float camY = viewer->GetCommonCamera()->GetPos(AXIS_Y);
    ASSERT_EQ(Frame({VK_SHIFT, VK_CONTROL, VK_UP}), 1);
    EXPECT_FLOAT_EQ(viewer->GetCommonCamera()->GetPos(AXIS_Y) - camY, 2.0f);
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);

    // Without either key the directions fly the ship and leave the ball.
    const float ballRy = ball->GetPos(AXIS_RY);
    ASSERT_EQ(Frames(5, {VK_RIGHT}), 1);
    EXPECT_FLOAT_EQ(ball->GetPos(AXIS_RY), ballRy);
    EXPECT_GT(ship->GetPos(AXIS_X), shipX);
    EXPECT_EQ(Errors(), "");

    // The viewer has no end of its own: the pause panel leaves for the title.
    // The rest of the scene's fade-in at once, as a pause waits for it.
    CGCmpBlackMask* mask = viewer->GetBlackMask();
    ASSERT_NE(mask, nullptr);
    mask->SetMaskAlpha(1);
    for (int i = 0; i < 5 && mask->GetMode() != MASK_NONE; ++i) ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(mask->GetMode(), MASK_NONE);
    ASSERT_EQ(Frame({'P'}), 1);
    ASSERT_EQ(viewer->GetPause(), 1);
    for (int i = 0; i < 60 && mask->GetMaskAlpha() != 255; ++i) ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(Frame({VK_DOWN}), 1);  // "back to the title"
    ASSERT_EQ(Frame({'Z'}), 1);
    for (int i = 0; i < 60 && game->codes.size() < 2; ++i) Frame();
    EXPECT_EQ(game->codes, (std::vector<int32_t>{STAGE_OPERATABLE, STAGE_TITLE}));
}

// BGM_SWITCH off: the music is pre-rolled but never started.
TEST_F(ViewerTest, WithTheMusicSwitchedOffTheMusicStaysPaused)
{
    CGStageOperatable* viewer = StartViewer("BGM_SWITCH OFF\r\n");
    ASSERT_NE(viewer, nullptr) << Errors();
    ASSERT_EQ(Frames(3), 1) << Errors();
    ASSERT_NE(viewer->GetMusic(), -1);
    EXPECT_EQ(GetDShowControl()->IsPause(viewer->GetMusic()), 1);
    EXPECT_EQ(viewer->GetEventStep(), 2);
}

TEST_F(ViewerTest, WithoutAMusicEntryTheViewerRunsSilently)
{
    LayOutViewer();
    OwnStageFolder(4);
    std::string script = Slurp("Resource/Stage4/Stage4.cfg");
    const size_t at = script.find("Audio( BGM )");
    ASSERT_NE(at, std::string::npos);
    script.erase(at, script.find('\n', at) + 1 - at);
    Spill("Resource/Stage4/Stage4.cfg", script);

    CGStageOperatable* viewer = StartLaidOut();
    ASSERT_NE(viewer, nullptr) << Errors();
    ASSERT_EQ(Frames(3), 1) << Errors();
    EXPECT_EQ(viewer->GetMusic(), -1);
    EXPECT_EQ(viewer->GetEventStep(), 2);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
