// The backdrops on a stage, frame by frame: the stage balls' phases against
// hand-worked values, the stage-2 opening repeated in a second run, the
// stage-4 ground scrolling backwards, the stage-6 movie planes and their
// random draws, the space backdrop and the character camera.
#include "game/actors/CmpBackGRP.h"
#include "game/actors/CmpCharacterCamera.h"
#include "game/actors/CmpMovie.h"
#include "game/actors/CmpSt1BackBall.h"
#include "game/actors/CmpSt2BackBall.h"
#include "game/actors/CmpSt3BackBall.h"
#include "game/actors/CmpSt4BackBall.h"
#include "game/actors/CmpSt6BackBall.h"
#include "game/actors/StageResources.h"
#include "media/map/ChipMap.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "tests/game/actors/ActorTestKit.h"

#include <cmath>
#include <vector>

namespace {

using namespace actortest;

// `lines` lines of `columns` chips holding `chip`, and `marker` in the middle
// column of line `markerLine`; pre-scrolled as a stage does.
void FillMap(CGChipMap& map, int lines, int columns, int visible, float w, int chip, int marker = -1,
             int markerLine = -1)
{
    map.Initialize();
    map.SetDispSize(visible, columns);
    map.SetChipSize(w, 100);
    for (int l = 0; l < lines; ++l) {
        map.AddLine(0);
        for (int c = 0; c < columns; ++c) map.SetData(l, c, l == markerLine && c == columns / 2 ? marker : chip);
    }
    map.SetCursor(0);
    for (int i = 0; i < map.GetDispLineCount(); ++i) map.MoveCursor();
}

// A ball of class B requested into the stage's background, `map` its ground.
template <typename B>
B* AddBall(CGStage& stage, CGChipMap* map)
{
    auto* ball = new B();
    EXPECT_EQ(ball->Initialize(), 1);
    EXPECT_EQ(stage.Request(MOVE_BACKGROUND, ball), 1);
    if (map) ball->AddGround(map, 3);
    return ball;
}

class Backdrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(stage.Initialize(), 1);
        MzSrand(123456);
    }
    void TearDown() override { StageResources::Reset(); }
    // Moves the stage `n` frames with the given keys held.
    void Run(int n, const Keys& keys = Keys{})
    {
        for (int i = 0; i < n; ++i) {
            input.Poll(keys);
            ASSERT_EQ(stage.Move(16), 1);
            stage.RemoveDeadComponents();
        }
    }
    int CountMovies()
    {
        int n = 0;
        for (CGComponent* c = stage.GetMoveCategory(MOVE_BACKGROUND)->GetHead(); c; c = c->GetNext())
            if (dynamic_cast<CGCmpMovie*>(c)) ++n;
        return n;
    }

    ActorDGScope rec;
    ScriptedInput input;
    CGStage stage;
};

TEST_F(Backdrop, StageTwoOpensWithSixtySlowingMovesInEveryRun)
{
    // Each run is a new stage and a new ball, as a new game, the demo or a
    // replay builds them.
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        CGStage s;
        ASSERT_EQ(s.Initialize(), 1);
        CGChipMap map;
        FillMap(map, 40, 3, 5, 256, 1);
        auto* ball = AddBall<CGCmpSt2BackBall>(s, &map);
        std::vector<float> trace;
        for (int move = 1; move <= 62; ++move) {
            ASSERT_EQ(s.Move(16), 1);
            trace.push_back(ball->GetGround()->GetVel(AXIS_X));
            // -24 slowed by 0.05 a move for 60 moves, then the turn begins.
            const float expected = -24.0f + 0.05f * static_cast<float>(move < 60 ? move : 60);
            EXPECT_NEAR(ball->GetGround()->GetVel(AXIS_X), expected, 1e-4) << "run " << run << " move " << move;
            EXPECT_EQ(ball->GetPhase(), move < 60 ? 0 : 1) << "run " << run << " move " << move;
        }
        if (run == 0) first = trace;
        EXPECT_EQ(trace, first) << "the second run opens as the first";
    }
}

TEST_F(Backdrop, StageOneCountsDistanceFromTheMarkerAndReleasesTheScriptOnce)
{
    constexpr int kMarker = 9;
    StageResources::SetFieldSchool(kMarker);
    CGChipMap map;
    // Lines 1 to 5 visible; the marker comes into view with the third wrap.
    FillMap(map, 40, 3, 5, 256, 1, kMarker, 8);
    auto* ball = AddBall<CGCmpSt1BackBall>(stage, &map);
    ball->SetFrame(4);
    const int32_t step = stage.GetEventStep();

    // In phase 4 the ground slows from -4 by 0.003 a move: the travel after n
    // moves is 4n - 0.0015 n (n + 1), past 768 (three wraps) in move 209;
    // counted from there it passes 1152 in move 628, so move 629 ends it.
    for (int move = 1; move <= 628; ++move) {
        Run(1);
        if (move < 209) {
            EXPECT_EQ(ball->GetDistance(), 0.0f) << move;
        }
        if (move == 209) {
            EXPECT_GT(ball->GetDistance(), 3.0f);
        }
        ASSERT_EQ(ball->GetPhase(), 4) << move;
    }
    EXPECT_EQ(map.GetCursor(), 5 + 7) << "1919.5 units by move 628: seven wraps";
    EXPECT_GT(ball->GetDistance(), 1152.0f);
    EXPECT_NEAR(ball->GetGround()->GetVel(AXIS_X), -4.0f + 0.003f * 628, 1e-3);
    Run(1);
    EXPECT_EQ(ball->GetPhase(), 5);
    EXPECT_EQ(stage.GetEventStep(), step + 1);
    EXPECT_EQ(ball->GetGround()->GetVel(AXIS_X), 0.0f);
    EXPECT_EQ(ball->GetGround()->GetAcc(AXIS_X), 0.0f);
    Run(50);
    EXPECT_EQ(stage.GetEventStep(), step + 1) << "released once";
    EXPECT_EQ(ball->GetPhase(), 5) << "phase 5 waits for the stage script";
}

TEST_F(Backdrop, StageOneWithoutItsMarkerNeverCountsDistance)
{
    CGChipMap map;
    FillMap(map, 40, 3, 5, 256, -1);
    auto* ball = AddBall<CGCmpSt1BackBall>(stage, &map);
    ball->SetFrame(4);
    Run(400);
    EXPECT_EQ(ball->GetDistance(), 0.0f) << "an unknown marker must not match the empty cells";
}

TEST_F(Backdrop, StageOneClosingRollStopsUpright)
{
    auto* camera = new CGCmpCamera();
    ASSERT_EQ(camera->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_CAMERA, camera), 1);
    CGChipMap map;
    FillMap(map, 400, 3, 5, 256, 1);
    auto* ball = AddBall<CGCmpSt1BackBall>(stage, &map);
    ball->SetFrame(12);
    Run(100);
    // 0.015 a move: after 100 moves the camera has rolled 1.5 radians.
    EXPECT_NEAR(ball->GetRollAngle(), 1.5f, 1e-4);
    EXPECT_NEAR(camera->GetUp(0), std::sin(1.5f), 1e-4);
    EXPECT_NEAR(camera->GetUp(1), std::cos(1.5f), 1e-4);
    Run(400);
    EXPECT_EQ(ball->GetRollAngle(), static_cast<float>(2.0 * 3.141592653589793));
    EXPECT_NEAR(camera->GetUp(0), 0.0f, 1e-6);
    EXPECT_EQ(camera->GetUp(1), 1.0f);
    EXPECT_EQ(ball->GetTiltOn(), 0);
}

TEST_F(Backdrop, StageThreeBringsTheCameraDownByAccelerationAndStopsIt)
{
    auto* camera = new CGCmpCamera();
    ASSERT_EQ(camera->Initialize(), 1);
    camera->SetEye(0, 100, -64);
    camera->SetTarget(0, 50, -200);
    ASSERT_EQ(stage.Request(MOVE_CAMERA, camera), 1);
    CGChipMap map;
    FillMap(map, 400, 3, 5, 100, 1);
    auto* ball = AddBall<CGCmpSt3BackBall>(stage, &map);
    // Speeds growing by 0.001 a move cover 100 in 447 moves, the target's 120
    // in 489; the ground reaches -5 from -16 in 367.
    Run(40);
    EXPECT_NEAR(camera->GetPos(AXIS_Y), 100.0f + 0.001f * 40 * 41 / 2, 1e-3) << "moving within the call";
    Run(440);
    EXPECT_EQ(ball->GetPhase(), 0);
    Run(20);
    EXPECT_EQ(ball->GetPhase(), 1);
    EXPECT_EQ(camera->GetPos(AXIS_Y), 200.0f);
    EXPECT_EQ(camera->GetPos(AXIS_Z), 0.0f);
    EXPECT_EQ(camera->GetVel(AXIS_Y), 0.0f);
    EXPECT_EQ(camera->GetTarget(1), 170.0f);
    EXPECT_EQ(camera->GetTarget(2), -200.0f);
    EXPECT_FLOAT_EQ(ball->GetGround()->GetVel(AXIS_X), -5.0f);
}

TEST_F(Backdrop, StageFourScrollsBackwardsAndJumpsWithoutAdvancingItsMaps)
{
    CGChipMap a, b;
    FillMap(a, 40, 3, 5, 100, 1);
    FillMap(b, 40, 3, 5, 100, 1);
    auto* ball = AddBall<CGCmpSt4BackBall>(stage, nullptr);
    ball->AddGround(&a, 3);
    ball->AddGround(&b, 5);
    Run(11);
    EXPECT_FLOAT_EQ(ball->GetGround()->GetPos(AXIS_X), 99.0f);
    Run(1);
    EXPECT_FLOAT_EQ(ball->GetGround()->GetPos(AXIS_X), -100.0f) << "108 > w: to -w";
    EXPECT_EQ(a.GetCursor(), 5);
    EXPECT_EQ(b.GetCursor(), 5);
    Run(1);
    EXPECT_FLOAT_EQ(ball->GetGround()->GetPos(AXIS_X), -91.0f);

    // Forwards every map advances at the wrap.
    ball->GetGround()->SetPos(AXIS_X, -95.0f);
    ball->GetGround()->SetVel(AXIS_X, -9.0f);
    Run(1);
    EXPECT_FLOAT_EQ(ball->GetGround()->GetPos(AXIS_X), -4.0f);
    EXPECT_EQ(a.GetCursor(), 6);
    EXPECT_EQ(b.GetCursor(), 6);
}

TEST_F(Backdrop, StageFourVariantsFadeThePicturesAndTheFogColour)
{
    CGChipMap a, b, c;
    for (CGChipMap* m : {&a, &b, &c}) FillMap(*m, 40, 3, 5, 100, 1);
    auto* ball = AddBall<CGCmpSt4BackBall>(stage, nullptr);
    int layer = 3;
    for (CGChipMap* m : {&a, &b, &c}) {
        ball->AddBall(10 + layer, layer);
        ball->AddGround(m, layer);
        layer = layer == 3 ? 5 : 6;
    }
    ball->SetBallAlpha(2, 0);
    ball->SetGroundAlpha(2, 0);
    // Night: pictures 0 and 2 up, 1 down by 2 a move; the fog toward
    // (32, 32, 48) by 2 a move, there after 112 moves.
    ball->SetFrame(6);
    Run(10);
    EXPECT_EQ(ball->GetBallAlpha(0), 255);
    EXPECT_EQ(ball->GetBallAlpha(1), 235);
    EXPECT_EQ(ball->GetGroundAlpha(2), 20);
    EXPECT_EQ(CGCmpSt4BackBall::GetCurrentVariant(), 2);
    Run(102);
    rec.dg.Take();
    ball->Draw(0, 1, 3);
    EXPECT_EQ(rec.dg.TakeOnly("fog ").front(), "fog 0 1500 FF202030");
    // Phase 8 draws one number at the first frame of each event step: from
    // variant 2, a draw of 2 moves on to 0.
    ball->SetFrame(8);
    MzSrand(1);
    int drawn = MzRand() % 3;
    int expected = drawn == 2 ? 0 : drawn;
    MzSrand(1);
    stage.NextEventStep();
    Run(1);
    EXPECT_EQ(CGCmpSt4BackBall::GetCurrentVariant(), expected);
    Run(5);
    EXPECT_EQ(CGCmpSt4BackBall::GetCurrentVariant(), expected) << "no draw inside the step";
}

TEST_F(Backdrop, StageSixSendsAPlaneEveryThirtyTwoEventFramesDrawnInOrder)
{
    StageResources::SetMovie1(40);
    CGChipMap map;
    FillMap(map, 40, 3, 5, 100, 1);
    AddBall<CGCmpSt6BackBall>(stage, &map);

    // The first plane's nine draws: picture, three velocities, three spins,
    // then Y and X of its place.
    MzSrand(77);
    int r[9];
    for (int& v : r) v = MzRand();
    MzSrand(77);
    Run(1);
    ASSERT_EQ(CountMovies(), 1);
    CGCmpMovie* plane = nullptr;
    for (CGComponent* c = stage.GetMoveCategory(MOVE_BACKGROUND)->GetHead(); c; c = c->GetNext())
        if ((plane = dynamic_cast<CGCmpMovie*>(c))) break;
    auto u = [&](int i) { return static_cast<float>(r[i]) / 32767.0f; };
    EXPECT_EQ(plane->GetPicture(), r[0] % 5);
    // Placed, then moved once in the frame it was sent.
    const float vy = 8.0f * u(2) - 0.025f;
    EXPECT_NEAR(plane->GetVel(AXIS_X), -4.0f + 8.0f * u(1), 1e-4);
    EXPECT_NEAR(plane->GetVel(AXIS_Z), 2.0f + 4.0f * u(3), 1e-4);
    EXPECT_NEAR(plane->GetVel(AXIS_RY), 0.015f + 0.03f * u(5), 1e-6);
    EXPECT_NEAR(plane->GetPos(AXIS_Y), -192.0f + 384.0f * u(7) + vy, 1e-3);
    EXPECT_NEAR(plane->GetPos(AXIS_X), -192.0f + 384.0f * u(8) + plane->GetVel(AXIS_X), 1e-3);
    EXPECT_NEAR(plane->GetPos(AXIS_Z), -2000.0f + plane->GetVel(AXIS_Z), 1e-3);

    Run(31);
    EXPECT_EQ(CountMovies(), 1) << "event frames 1 to 31 send none";
    Run(1);
    EXPECT_EQ(CountMovies(), 2) << "event frame 32";
    Run(32);
    EXPECT_EQ(CountMovies(), 3) << "event frame 64";

    rec.dg.Take();
    plane->Draw(0, 1, 3);
    const Lines d = rec.dg.Take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].substr(0, 10), Format("object %d ", 40 + plane->GetPicture()));
}

TEST_F(Backdrop, AMoviePlaneFadesOutBeforeItsFiveHundredAndTwelfthFrame)
{
    auto* plane = new CGCmpMovie();
    ASSERT_EQ(plane->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_BACKGROUND, plane), 1);
    bool gone = false;
    int moves = 0;
    for (; moves < 600 && !gone; ++moves) {
        gone = plane->GetExist() == 0;
        if (!gone) {
            ASSERT_EQ(stage.Move(16), 1);
        }
    }
    // 0.5 falls by 0.0015 a move: still 0.0005 after 333 moves, 0 in the 334th.
    EXPECT_EQ(moves - 1, 334);
}

TEST_F(Backdrop, SpaceBackdropDriftsItsLayersAndPlanet)
{
    auto* space = new CGCmpBackGRP();
    ASSERT_EQ(space->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_BACKGROUND, space), 1);
    // Names the stage's script lacks are left out, without a failed draw.
    EXPECT_EQ(space->Draw(0, 1, 9), 1);
    EXPECT_EQ(space->Draw(0, 1, 10), 1);
    EXPECT_TRUE(rec.dg.Take().empty());
    StageResources::SetSpace(3, 4, 5, 6);
    Run(10);
    EXPECT_FLOAT_EQ(space->GetPos(AXIS_X), 15.0f);
    EXPECT_NEAR(space->GetPlanet().GetPos(AXIS_X), -453.0f, 1e-3);
    EXPECT_NEAR(space->GetPlanet().GetPos(AXIS_RY), -0.007f, 1e-6);
    EXPECT_EQ(space->GetPlanet().GetPos(AXIS_RZ), 0.5f);
    rec.dg.Take();
    space->Draw(0, 1, 9);
    space->Draw(0, 1, 10);
    EXPECT_EQ(rec.dg.Take(),
              (Lines{"graphic 3 @15,0 cFFFFFFFF z0", Format("object 5 @%g,360,-1050 r0,%g,0.5 a255 s1,1,1,1",
                                                         space->GetPlanet().GetPos(AXIS_X),
                                                         space->GetPlanet().GetPos(AXIS_RY)),
                     Format("object 6 @%g,360,-1050 r0,0,0 a170 s1,1,1,1", space->GetPlanet().GetPos(AXIS_X)),
                     "graphic 4 @30,0 cFFFFFFFF z0", "graphic 4 @60,0 cFFFFFFFF z0"}));
    Run(2000);
    EXPECT_LE(space->GetPlanet().GetPos(AXIS_X), -1000.0f);
    EXPECT_GT(space->GetPlanet().GetPos(AXIS_X), -1000.4f) << "the planet stops at -1000";
}

TEST_F(Backdrop, CharacterCameraSetsItsViewOnLayerEight)
{
    auto* camera = new CGCmpCharacterCamera();
    ASSERT_EQ(camera->Initialize(), 1);
    camera->SetEye(0, 15, 640);
    camera->SetUp(0, 1, 0);
    ASSERT_EQ(stage.Request(MOVE_CAMERA, camera), 1);
    ASSERT_EQ(stage.DrawQueue(), 1);
    for (int layer = 0; layer < stage.GetDrawLayerCount(); ++layer) {
        const auto* q = stage.GetDrawQueue(layer);
        const bool queued = q && std::find(q->begin(), q->end(), camera) != q->end();
        EXPECT_EQ(queued, layer == 8) << layer;
    }
    rec.dg.Take();
    camera->Draw(0, 1, 8);
    EXPECT_EQ(rec.dg.Take(), Lines{"view 0,15,640 -> 0,0,0 up 0,1,0"});
}

}  // namespace
