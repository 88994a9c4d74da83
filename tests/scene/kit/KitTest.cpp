// The kit components against a recording layer: what each asks the graphics
// layer to draw, their counters and states frame by frame, and bad input.
#include "media/graphics/ScreenMode.h"
#include "media/map/ChipMap.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/kit/CmpBackBall.h"
#include "scene/kit/CmpEvent.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/kit/CmpSpriteText.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include <gtest/gtest.h>

using namespace mztest;
using Lines = std::vector<std::string>;

namespace {

// ---- sprite text, line and frame ----

TEST(SpriteLine, CapsAndStretchedMiddleForEachLengthPair)
{
    // The line is drawn at the truncated position 100,50 with alpha 0.5, which shows as 7F in the
    // top byte of the colour. Example {10, 20}: the left cap sits at 100-10=90 and the left middle
    // stretches 10 from 90. The right cap sits at 100+20=120 and the right middle stretches 20
    // from 100. A negative length, as in {-1, 40}, skips that side. A zero length, as in {0, 0},
    // draws both caps at 100 and no middles.
    RecordingScope rec;
    struct Case {
        int left, right;
        Lines want;
    } cases[] = {
        {-1, 40, {"sprite 2 @140,50 c7FFFFFFF z3", "sprite 3 @100,50 r0 s40x1 c7FFFFFFF z3"}},
        {0, 0, {"sprite 1 @100,50 c7FFFFFFF z3", "sprite 2 @100,50 c7FFFFFFF z3"}},
        {10, 20,
         {"sprite 1 @90,50 c7FFFFFFF z3", "sprite 3 @90,50 r0 s10x1 c7FFFFFFF z3", "sprite 2 @120,50 c7FFFFFFF z3",
          "sprite 3 @100,50 r0 s20x1 c7FFFFFFF z3"}},
    };
    for (const Case& c : cases) {
        CGCmpSpriteLine line;
        line.Initialize();
        line.SetPos(100.7f, 50.2f, 3.0f);
        line.SetAlpha(0.5f);
        line.SetLeftSprite(1);
        line.SetRightSprite(2);
        line.SetMiddleSprite(3);
        line.SetLeftLength(c.left);
        line.SetRightLength(c.right);
        EXPECT_EQ(line.Draw(0, 1, 20), 1);
        EXPECT_EQ(rec.dg.Take(), c.want) << c.left << " " << c.right;
    }
}

// Without Initialize, the one recorded call is the left cap. It fails, the error names
// CGCmpSpriteLine::Draw, and nothing else is asked.
TEST(SpriteLine, AMissingCapIsReportedAndEndsTheDraw)
{
    LogCapture logs("line");
    RecordingScope rec;
    CGCmpSpriteLine line;
    line.SetLeftLength(5);
    EXPECT_EQ(line.Draw(0, 1, 20), 0);
    EXPECT_EQ(rec.dg.Take().size(), 1u);
    EXPECT_NE(logs.Errors().find("CGCmpSpriteLine::Draw : 左側エッジを描けませんでした。"), std::string::npos);
}

// The frame is centred at 200,100 with size 100x40, so its edges are at x 150 and 250 and y 80 and
// 120. The fill comes first, one z lower (1), with fill alpha 64 (0x40) on white. SetColor
// 0x102030 gains full alpha for the corners and edges. Horizontal edges stretch to the width and
// vertical edges to the height.
TEST(SpriteRect, NineSpritesLandWhereTheirNamesSay)
{
    RecordingScope rec;
    CGCmpSpriteRect frame;
    frame.Initialize();
    frame.SetPos(200, 100, 2);
    // Arguments: TL, TR, BL, BR, top, bottom, left, right, fill.
    frame.SetSprites(11, 12, 13, 14, 21, 22, 23, 24, 0);
    frame.SetWidth(100);
    frame.SetHeight(40);
    frame.SetFillAlpha(64);
    frame.SetColor(0x102030);
    EXPECT_EQ(frame.Draw(0, 1, 20), 1);
    const Lines want = {
        "sprite 0 @150,80 r0 s100x40 c40FFFFFF z1",  // fill sprite 0 is a real sprite
        "sprite 11 @150,80 r0 s1x1 cFF102030 z2",   "sprite 12 @250,80 r0 s1x1 cFF102030 z2",
        "sprite 13 @150,120 r0 s1x1 cFF102030 z2",  "sprite 14 @250,120 r0 s1x1 cFF102030 z2",
        "sprite 21 @150,80 r0 s100x1 cFF102030 z2", "sprite 22 @150,120 r0 s100x1 cFF102030 z2",
        "sprite 23 @150,80 r0 s1x40 cFF102030 z2",  "sprite 24 @250,80 r0 s1x40 cFF102030 z2",
    };
    EXPECT_EQ(rec.dg.Take(), want);

    // A flat frame: corners and the long edges only, no fill.
    frame.SetHeight(0);
    // With height 0, top and bottom both fall on y 100. The side edges and the fill are skipped.
    frame.Draw(0, 1, 20);
    const Lines flat = {
        "sprite 11 @150,100 r0 s1x1 cFF102030 z2",  "sprite 12 @250,100 r0 s1x1 cFF102030 z2",
        "sprite 13 @150,100 r0 s1x1 cFF102030 z2",  "sprite 14 @250,100 r0 s1x1 cFF102030 z2",
        "sprite 21 @150,100 r0 s100x1 cFF102030 z2", "sprite 22 @150,100 r0 s100x1 cFF102030 z2",
    };
    EXPECT_EQ(rec.dg.Take(), flat);
    // A negative width draws nothing at all, yet Draw still returns 1.
    frame.SetWidth(-1);
    EXPECT_EQ(frame.Draw(0, 1, 20), 1);
    EXPECT_TRUE(rec.dg.Take().empty());
}

// The position truncates 10.9,20.1 to 10,20. The master placed at 1000,1000 does not shift it, and
// colour 0xFF8080 gains full alpha.
TEST(SpriteText, DrawsAtItsOwnPositionWithAlphaAndScale)
{
    RecordingScope rec;
    int32_t font[256];
    for (int32_t& f : font) f = -1;
    CGCmpSpriteText text;
    text.Initialize();
    EXPECT_EQ(text.Draw(0, 1, 20), 1);  // no font yet: nothing asked
    text.SetFont(font);
    text.SetText("AB");
    text.SetAdvance(12);
    text.SetScale(0.5f, 2.0f);
    text.SetColor(0xFF8080);
    text.SetPos(10.9f, 20.1f, 1.0f);
    CGCmpSpriteText master;
    text.SetMaster(&master);
    master.SetPos(1000, 1000, 0);
    text.Draw(0, 1, 20);
    EXPECT_EQ(rec.dg.Take(), Lines{"text 'AB' @10,20 s0.5x2 adv12 cFFFF8080 z1"});
}

// ---- sprite effect and motion blur ----

TEST(SimpleESP, PatternsCycleByStepAndStepZeroIgnoresTheCount)
{
    // One pattern lasts 3 moves and there are 4 patterns counted from sprite 5, so 5..8 show for
    // three moves each and sprite 5 returns on move 12. With step 0, five moves still leave sprite
    // 5 shown.
    CGCmpSimpleESP esp;
    esp.SetSprite(5);
    esp.SetAnimation(3, 4);
    std::vector<int> shown;
    for (int f = 0; f < 14; ++f) {
        shown.push_back(esp.GetDrawnSprite());
        EXPECT_EQ(esp.Move(0, 1), 1);
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 5, 5}));
    esp.SetAnimation(0, 4);
    for (int f = 0; f < 5; ++f) esp.Move(0, 1);
    EXPECT_EQ(esp.GetDrawnSprite(), 5);
}

// Alpha 128 reaches 0 in 16 moves of 8 for both signs of step. The fade therefore heads toward the
// target 0 whatever the sign. Only the stop flag decides whether the blur stops when the target is
// reached.
TEST(MotionBlur, FadesStopAtZeroOrKeepRunning)
{
    RecordingScope rec;
    struct Case {
        int step, stop;
        int movesToZero;
        int runningAfter;
    } cases[] = {{8, 1, 16, 0}, {-8, 0, 16, 1}};
    for (const Case& c : cases) {
        CGCmpMotionBlur blur;
        blur.SetRenderTargets(3, 4);
        blur.Start(128);
        blur.FadeAlpha(0, c.step, c.stop);
        for (int i = 1; i < c.movesToZero; ++i) blur.Move(0, 1);
        EXPECT_EQ(blur.GetAlpha(), 8);
        EXPECT_EQ(blur.IsRunning(), 1);
        blur.Move(0, 1);
        EXPECT_EQ(blur.GetAlpha(), 0);
        EXPECT_EQ(blur.IsRunning(), c.runningAfter) << c.step;
    }
}

// Start clears both targets and returns to the back buffer. In each frame, layer 1 renders into
// one target and clears it. Layer 24 overlays the other target, which holds the previous frame, at
// alpha 100. Layer 29 goes back to the back buffer and copies the current target into the 320x240
// destination rectangle. The two targets swap roles each frame.
TEST(MotionBlur, RoutesTheFrameThroughItsTargetsAndUnconfiguredOnlyRestores)
{
    RecordingScope rec;
    CGCmpMotionBlur blur;
    blur.SetRenderTargets(3, 4);
    GetScreenMode()->SetDestRect(10, 10, 320, 240);
    blur.Start(100);
    EXPECT_EQ(rec.dg.Take(), (Lines{"target 3", "clear", "target 4", "clear", "backbuffer"}));
    for (int frame = 0; frame < 2; ++frame)
        for (int layer : {1, 24, 29}) blur.Draw(0, 1, layer);
    // The overlay covers the surface, the final copy the destination rectangle.
    const Lines want = {"target 4", "clear", "overlay 3 640x480 a100", "backbuffer", "overlay 4 320x240 a255",
                        "target 3", "clear", "overlay 4 640x480 a100", "backbuffer", "overlay 3 320x240 a255"};
    EXPECT_EQ(rec.dg.Take(), want);

    // After Stop, layer 1 still routes into a target but layer 24 adds no overlay.
    blur.Stop();
    blur.Draw(0, 1, 1);
    blur.Draw(0, 1, 24);
    EXPECT_EQ(rec.dg.Take(), (Lines{"target 4", "clear"})) << "idle: still routed, no overlay";

    CGCmpMotionBlur half;
    // With a negative second target, every layer only returns to the back buffer.
    half.SetRenderTargets(3, -1);
    for (int layer : {1, 24, 29}) half.Draw(0, 1, layer);
    EXPECT_EQ(rec.dg.Take(), (Lines{"backbuffer", "backbuffer", "backbuffer"}));
    // The screen mode set above is global, so it is released here.
    ReleaseScreenMode();
}

// ---- 2D animation ----

TEST(Anim2D, StepsThroughPatternsEndsWithItsLifeAndIgnoresTheFrameStep)
{
    // Example: first pattern 10, three patterns, two moves each, which gives
    // 10,10,11,11,12,12,10,10. Eight moves at velocity 2 put x at 16 whether the frame step is
    // 0.25 or 5, so Move ignores its step argument for both pattern and position.
    CGCmp2DAnim anim;
    anim.Initialize();
    anim.Configure(10, 1, 1, 18, 0, 3, 2, 0);
    anim.SetVel(AXIS_X, 2.0f);
    std::vector<int> shown;
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(anim.Move(0, f % 2 ? 5.0f : 0.25f), 1);
        shown.push_back(anim.GetCurrentPattern());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 10, 11, 11, 12, 12, 10, 10}));
    EXPECT_FLOAT_EQ(anim.GetPos(AXIS_X), 16.0f);

    // A life of 5: the animation exists through move 4 and is gone after move 5.
    CGCmp2DAnim brief;
    brief.Initialize();
    brief.Configure(0, 1, 1, 18, 5, 1, 1, 0);
    for (int f = 1; f <= 5; ++f) {
        brief.Move(0, 1);
        EXPECT_EQ(brief.GetExist(), f < 5 ? 1 : 0) << f;
    }
}

// a has a zero step, so each of its Moves fails and logs once, two messages in all. b has a zero
// pattern count and logs once.
TEST(Anim2D, StepOrCountZeroIsLoggedAndFails)
{
    LogCapture logs("anim");
    CGCmp2DAnim a, b;
    a.Initialize();
    a.Configure(0, 1, 1, 18, 0, 3, 0, 0);
    EXPECT_EQ(a.Move(0, 1), 0);
    EXPECT_EQ(a.Move(0, 1), 0);
    b.Initialize();
    b.Configure(0, 1, 1, 18, 0, 0, 2, 0);
    EXPECT_EQ(b.Move(0, 1), 0);
    std::string errors = logs.Errors();
    EXPECT_EQ(Count(errors, "アニメーション切り替えステップ数が０になっています。"), 2u);
    EXPECT_EQ(Count(errors, "描画できるスプライトのパターン数が０になっています。"), 1u);
}

TEST(Anim2D, ProjectedAndRotatedByTheCoordinateMode)
{
    RecordingScope rec;
    CGCmp2DAnim anim;
    anim.Initialize();
    // Sprite 7, scale 2x2, layer 18; Draw on layer 17 asks nothing. Position 10,20 lands at
    // 330,220, that is 320+10 and 240-20. The rotation 0.5 is recorded as -0.5 in mode 0 and as
    // 0.5 in mode 1.
    anim.Configure(7, 2, 2, 18, 0, 1, 1, 1);
    anim.SetPos(10, 20, 0, 0, 0, 0.5f);
    anim.Draw(0, 1, 18);
    rec.dg.coordMode = 1;
    anim.Draw(0, 1, 18);
    anim.Draw(0, 1, 17);
    EXPECT_EQ(rec.dg.Take(), (Lines{"sprite 7 @330,220 r-0.5 s2x2 cFFFFFFFF z0", "sprite 7 @330,220 r0.5 s2x2 cFFFFFFFF z0"}));
}

// ---- conversation kit ----

class Talk : public CGCmpEvent {
public:
    // Talk gives Draw and DrawQueue fixed results of 1, so only the event's frame and wait logic
    // are exercised.
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
};

// With the second argument 1, WaitAtFrame holds at frame 4 and returns 0. With 0 it passes only
// when the frame matches, and then advances the frame to 5. A null face or balloon returns 0 and
// leaves the frame alone.
TEST(Event, WaitsHoldAndNullObjects)
{
    Talk talk;
    talk.Initialize();
    talk.SetFrame(4);
    EXPECT_EQ(talk.WaitAtFrame(4, 1), 0);
    EXPECT_EQ(talk.GetFrame(), 4);
    EXPECT_EQ(talk.WaitAtFrame(3, 0), 0);
    EXPECT_EQ(talk.WaitAtFrame(4, 0), 1);
    EXPECT_EQ(talk.GetFrame(), 5);
    EXPECT_EQ(talk.WaitAtFrameUntil(5, static_cast<CGCmpFace*>(nullptr)), 0);
    EXPECT_EQ(talk.WaitForBaloon(5, nullptr), 0);
    EXPECT_EQ(talk.GetFrame(), 5);
}

// For 30 moves the face is in state 0 and WaitForFace returns 0. By then alpha is about 0.5 and x
// is near 200. The 31st move sets state 1, and the next move brings alpha to 1. The exit then
// takes 60 moves and ends right of 200.
TEST(Face, EntersInThirtyFramesShowsAndFadesOutWhileLeaving)
{
    Talk talk;
    talk.Initialize();
    CGCmpFace face;
    face.Initialize();
    ASSERT_EQ(face.EnterFromLeft(200, 300), 1);
    EXPECT_EQ(face.GetState(), 0);
    for (int f = 0; f < 30; ++f) {
        EXPECT_EQ(talk.WaitForFace(0, &face), 0) << f;
        face.Move(0, 1);
    }
    EXPECT_NEAR(face.GetAlpha(), 0.5f, 1e-4);
    EXPECT_NEAR(face.GetPos(AXIS_X), 200.0f, 1e-2);
    face.Move(0, 1);  // frame 30: arrives and stops
    EXPECT_EQ(face.GetState(), 1);
    EXPECT_EQ(talk.WaitForFace(0, &face), 1);
    face.Move(0, 1);
    EXPECT_EQ(face.GetAlpha(), 1.0f);
    EXPECT_NEAR(face.GetPos(AXIS_X), 200.0f, 1e-2);

    face.ExitToRight();
    int frames = 0;
    while (face.GetExist() && frames < 100) {
        face.Move(0, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_GT(face.GetPos(AXIS_X), 200.0f);
}

// The balloon opens over 10 moves and reaches state 1 and opening 1.0 on the 11th. A draw records
// the picture and then one shadowed line per AddLine in window 2. The lines start at 172,73 and
// are spaced 19 apart, with charHeight 16. After FlipVertical and one Leave move, the picture's
// vertical scale is -0.9 and no text is drawn. The balloon is gone within 11 moves.
TEST(Balloon, OpensShowsCentredLinesAndClosesWithoutText)
{
    RecordingScope rec;
    CGCmpBaloon b;
    b.Initialize();
    b.SetTextWindow(2);
    b.AddLine("一行目");
    b.AddLine("two");
    b.AddLine("three");
    b.Appear(300, 100);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(b.GetState(), 0);
        b.Move(0, 1);
    }
    b.Move(0, 1);
    EXPECT_EQ(b.GetState(), 1);
    EXPECT_EQ(b.GetOpening(), 1.0f);
    rec.dg.Take();
    b.Draw(0, 1, 26);
    Lines open = rec.dg.Take();
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[1], "string 2 '一行目' @172,73 FFD07070/FF000000");
    EXPECT_EQ(open[2], "string 2 'two' @172,92 FFD07070/FF000000");
    EXPECT_EQ(open[3], "string 2 'three' @172,111 FFD07070/FF000000");

    b.FlipVertical();
    b.Leave();
    b.Move(0, 1);
    b.Draw(0, 1, 26);
    Lines closing = rec.dg.Take();
    ASSERT_EQ(closing.size(), 1u) << "closing: the picture only";
    EXPECT_NE(closing[0].find("s1x-0.9"), std::string::npos) << closing[0];
    int frames = 1;
    while (b.GetExist() && frames < 20) {
        b.Move(0, 1);
        ++frames;
    }
    EXPECT_LE(frames, 11);
    EXPECT_EQ(b.GetExist(), 0);
}

// Without SetTextWindow, only the picture is drawn, and Draw still reports success.
TEST(Balloon, WithoutATextWindowDrawsThePictureOnly)
{
    RecordingScope rec;
    CGCmpBaloon b;
    b.Initialize();
    b.AddLine("x");
    b.Appear(0, 0);
    for (int f = 0; f < 11; ++f) b.Move(0, 1);
    rec.dg.Take();
    EXPECT_EQ(b.Draw(0, 1, 26), 1);
    EXPECT_EQ(rec.dg.Take().size(), 1u);
}

// ---- back ball ----

// A map of `lines` lines of `columns` chips, chip (l, c) = 100 * l + c.
void FillMap(CGChipMap& map, int lines, int columns, int visible, float w, float d)
{
    map.Initialize();
    map.SetDispSize(visible, columns);
    map.SetChipSize(w, d);
    for (int l = 0; l < lines; ++l) {
        map.AddLine(0);
        for (int c = 0; c < columns; ++c) map.SetData(l, c, 100 * l + c);
    }
    map.SetCursor(0);
}

TEST(BackBall, GroundWrapsByTheFirstChipWidthAndEveryMapAdvances)
{
    // Ground x wraps by map a's chip width 100 once it passes below -100, and each wrap moves
    // every map's cursor on by one. Example -250 twice: -250 becomes -150, then -50 (two wraps).
    // -300 becomes -200, then -100, which is not below -100, so there are four wraps in all. Map
    // b's width 40 plays no part.
    struct Case {
        float velocity;
        int moves;
        int wraps;
        float x;
    } cases[] = {{-5, 20, 0, -100}, {-5, 21, 1, -5}, {-5, 41, 2, -5}, {-250, 1, 2, -50}, {-250, 2, 4, -100}};
    for (const Case& c : cases) {
        CGChipMap a, b;
        FillMap(a, 50, 3, 5, 100, 50);
        FillMap(b, 50, 3, 5, 40, 50);
        CGCmpBackBall ball;
        ball.Initialize();
        ball.AddGround(&a, 3);
        ball.AddGround(&b, 3);
        ball.GetGround()->SetVel(AXIS_X, c.velocity);
        for (int i = 0; i < c.moves; ++i) ball.Move(0, 1);
        EXPECT_NEAR(ball.GetGround()->GetPos(AXIS_X), c.x, 1e-3) << c.velocity << " x" << c.moves;
        EXPECT_EQ(a.GetCursor(), c.wraps) << c.velocity << " x" << c.moves;
        EXPECT_EQ(b.GetCursor(), c.wraps) << "the second map keeps pace";
    }
}

TEST(BackBall, GroundTilesRowsColumnsAndEvenCountsAskNothingOutside)
{
    for (int columns : {3, 4}) {
        LogCapture logs("ground" + std::to_string(columns));
        RecordingScope rec;
        CGChipMap map;
        FillMap(map, 20, columns, 5, 100, 50);
        for (int i = 0; i < 5; ++i) map.MoveCursor();
        CGCmpBackBall ball;
        ball.Initialize();
        ball.AddGround(&map, 3);
        ball.SetGroundAlpha(0, 128);
        ball.Draw(0, 1, 3);
        Lines d = rec.dg.Take();
        ASSERT_GE(d.size(), 2u);
        EXPECT_EQ(d.front(), "fog 800 1300 FFD0D0FF");
        EXPECT_EQ(d.back(), "fog off");
        const size_t rows = columns == 3 ? 3 : 4;
        EXPECT_EQ(d.size() - 2, rows * 5) << columns;
        // The first row is the last chip of each line.
        EXPECT_EQ(d[1].substr(0, 12), Format("object 10%d a", columns - 1)) << d[1];
        EXPECT_EQ(logs.Errors(), "") << columns;
        // Layer 30 is not the ground's layer, so nothing is asked.
        ball.Draw(0, 1, 30);
        EXPECT_TRUE(rec.dg.Take().empty()) << "entries draw on their own layer only";
    }
}

TEST(BackBall, BallsSkipAlphaZeroAndTiltIsClamped)
{
    RecordingScope rec;
    CGCmpBackBall ball;
    ball.Initialize();
    // AddBall returns the new ball's index. A ball with alpha 0 is skipped when drawing.
    EXPECT_EQ(ball.AddBall(7, 3), 0);
    EXPECT_EQ(ball.AddBall(8, 3), 1);
    ball.SetBallAlpha(0, 0);
    ball.SetBallAlpha(1, 128);
    ball.Draw(0, 1, 3);
    EXPECT_EQ(rec.dg.Take(), Lines{"object 8 a128 at 0,0,0"});
    // From 128 with step -20: the first call reaches 108 and returns 0. The second would pass 100,
    // so it stops at 100 and returns 1.
    EXPECT_EQ(ball.FadeBallTo(1, 100, -20), 0);
    EXPECT_EQ(ball.FadeBallTo(1, 100, -20), 1);
    EXPECT_EQ(ball.GetBallAlpha(1), 100);
    // Index 5 is out of range, so SetBallAlpha returns 0.
    EXPECT_EQ(ball.SetBallAlpha(5, 1), 0);

    ball.SetPos(AXIS_RX, 1.3f);
    ball.SetVel(AXIS_RX, 0.2f);
    ball.SetPos(AXIS_RZ, -4.0f);
    ball.GetGround()->SetVel(AXIS_RX, 0.5f);
    // Tilt is clamped to [-1, 1]. RX 1.3 becomes 1 and -4 on RZ becomes -1, and a clamped axis
    // loses its velocity. The ground's RX ends at 1 with zero velocity.
    ball.ClampTilt();
    EXPECT_EQ(ball.GetPos(AXIS_RX), 1.0f);
    EXPECT_EQ(ball.GetVel(AXIS_RX), 0.0f);
    EXPECT_EQ(ball.GetPos(AXIS_RZ), -1.0f);
    EXPECT_EQ(ball.GetGround()->GetPos(AXIS_RX), 1.0f);
    EXPECT_EQ(ball.GetGround()->GetVel(AXIS_RX), 0.0f);

    int32_t done = -1;
    // The targets equal the clamped tilt, so done is set at once.
    ball.TiltTo(1.0f, 0.0f, -1.0f, 0.1f, 0.1f, 0.1f, 1, &done);
    EXPECT_EQ(done, 1) << "already there on every axis";
}

TEST(BackBall, TiltToTurnsGroundAndBallButNeverTheBallsY)
{
    CGCmpBackBall ball;
    ball.Initialize();
    ball.SetPos(AXIS_RY, 0.7f);
    int32_t done = 0;
    int calls = 0;
    // Each TurnTo call plus Move steps toward the targets by at most 0.01. The loop ends on done,
    // with the ground exactly on the targets and the ball's own RY left at 0.7.
    while (!done && calls < 200) {
        ball.TurnTo(0.3f, -0.2f, 0.1f, 0.01f, 0.01f, 0.01f, 1, &done);
        ball.Move(0, 1);
        ++calls;
    }
    EXPECT_EQ(done, 1);
    EXPECT_GT(calls, 2) << "an approach, not a jump";
    EXPECT_FLOAT_EQ(ball.GetGround()->GetPos(AXIS_RX), 0.3f);
    EXPECT_FLOAT_EQ(ball.GetGround()->GetPos(AXIS_RY), -0.2f);
    EXPECT_FLOAT_EQ(ball.GetGround()->GetPos(AXIS_RZ), 0.1f);
    EXPECT_EQ(ball.GetPos(AXIS_RY), 0.7f);
    int32_t again = 0;
    ball.TiltTo(0.3f, -0.2f, 0.1f, 0.01f, 0.01f, 0.01f, 1, &again);
    EXPECT_EQ(again, 1);
}

}  // namespace

// ---- camera ----

#include "scene/kit/CmpCamera.h"

namespace {

TEST(Camera, SetsViewFromItsOwnPositionAndPerspectiveOnlyOnceGiven)
{
    RecordingScope rec;
    // Without Initialize the camera has no drawer, so Draw returns 1 and asks nothing, even after
    // SetPers.
    CGCmpCamera bare;
    bare.SetPers(45, 1, 1, 10);
    EXPECT_EQ(bare.Draw(0, 1, 0), 1);
    EXPECT_TRUE(rec.dg.Take().empty()) << "without Initialize: no drawer, no view";

    CGCmpCamera cam;
    ASSERT_EQ(cam.Initialize(), 1);
    EXPECT_EQ(cam.GetDrawerCount(), 1);
    // SetEye changes the view eye but not the rotation, so RY stays 0.2. The master at 100,100,100
    // does not offset the view.
    cam.SetPos(0, 0, 0, 0.1f, 0.2f, 0.3f);
    cam.SetEye(1, 2, 3);
    EXPECT_EQ(cam.GetPos(AXIS_RY), 0.2f) << "the eye leaves the rotation";
    cam.SetTarget(4, 5, 6);
    cam.SetUp(0, 1, 0);
    CGCmpCamera master;
    master.SetPos(100, 100, 100);
    cam.SetMaster(&master);
    cam.Draw(0, 1, 0);
    EXPECT_EQ(rec.dg.Take(), Lines{"view 1,2,3 -> 4,5,6 up 0,1,0"}) << "no perspective yet: the projection stays";
    // The view is set on every Draw; a perspective is added only once SetPers has been given.
    cam.SetPers(45, 1.5f, 1, 10000);
    cam.Draw(0, 1, 0);
    EXPECT_EQ(rec.dg.Take(), (Lines{"view 1,2,3 -> 4,5,6 up 0,1,0", "pers 45 1.5 1 10000"}));
    // Index 2 of the target is z and index 1 of up is y. Index 3 is past the end and reads 0.
    EXPECT_EQ(cam.GetTarget(2), 6.0f);
    EXPECT_EQ(cam.GetUp(1), 1.0f);
    EXPECT_EQ(cam.GetTarget(3), 0.0f);
}

}  // namespace

// ---- the stage's sprite texts ----

namespace {

TEST(StageRequestText, BuildsASpriteTextInTheEffectCategoryAndDrawsIt)
{
    RecordingScope rec;
    LogCapture logs("reqtext");
    int32_t font[256];
    for (int32_t& f : font) f = 3;
    CGStage stage;
    // Without categories the request fails, is logged and nothing leaks.
    EXPECT_EQ(stage.RequestText(font, "X", 0, 0, 8, 1, 1, 20), nullptr);
    EXPECT_NE(logs.Errors().find("CGNameEntry::RequestText : Requestに失敗しました。"), std::string::npos);

    ASSERT_EQ(stage.Initialize(), 1);
    // The arguments are font, text, x, y, advance, scale x, scale y and layer. The text joins the
    // effect move category and is queued on layer 27 by DrawQueue. It draws white at z 1.
    CGCmpSpriteText* text = stage.RequestText(font, "NAME", 35, 20, 44, 0.8f, 0.5f, 27);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMoveCategory(), MOVE_EFFECT);
    EXPECT_EQ(stage.GetMoveCategory(MOVE_EFFECT)->GetCount(), 1);
    EXPECT_EQ(text->GetLayer(), 27);
    rec.dg.Take();
    ASSERT_EQ(stage.DrawQueue(), 1);
    ASSERT_EQ(stage.GetDrawQueue(27)->size(), 1u);
    text->Draw(0, 1, 27);
    EXPECT_EQ(rec.dg.Take(), Lines{"text 'NAME' @35,20 s0.8x0.5 adv44 cFFFFFFFF z1"});
    EXPECT_EQ(stage.Release(), 1);
}

}  // namespace
