// The kit components drawing through the real graphics layer on the offscreen
// driver: what reaches the pixels.
#include "media/map/ChipMap.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/kit/CmpBackBall.h"
#include "scene/kit/CmpEvent.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/kit/CmpSpriteText.h"
#include "tests/support/LayerTest.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cmath>

using namespace mztest;

namespace {

// Opaque ARGB colours; pixel reads compare only the RGB part, as 0xFF0000u for kRed.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A 128 by 96 layer test. ColourSprites makes one sheet of colour bands and a sprite per band:
// three colours at size 8 give a 24 by 8 sheet, the second sprite spanning x 8 to 15.
class Kit : public LayerTest<128, 96> {
protected:
    // One sprite per colour, each `size` square, centre at its top-left corner.
    std::vector<int> ColourSprites(const std::vector<uint32_t>& colours, int size)
    {
        const int w = size * static_cast<int>(colours.size());
        std::vector<uint32_t> px(static_cast<size_t>(w) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = colours[static_cast<size_t>(x / size)];
        // The counter gives each sheet its own name from sheet0; the face test reuses sheet0 as
        // the first sheet it made.
        int t = AddPng(("sheet" + std::to_string(sheet++)).c_str(), w, size, px);
        EXPECT_GE(t, 0);
        std::vector<int> out;
        for (size_t i = 0; i < colours.size(); ++i) {
            int s = layer->AddSprite("s", t, nullptr);
            const int l = static_cast<int>(i) * size;
            // Right and bottom are the last pixel of the band, l + size - 1 and size - 1.
            layer->SetSpriteRect(s, l, 0, l + size - 1, size - 1);
            // With centre 0,0 a sprite drawn at x,y covers x to x + size - 1, so the tests read a
            // few pixels in from the position.
            layer->SetSpriteCenter(s, 0, 0);
            out.push_back(s);
        }
        return out;
    }
    int sheet = 0;
};

// Alpha drops 0.25 a move; each frame is read at 43,33, inside the sprite at 40,30, before the
// next Move: full at first, lower each frame, near 127 at half alpha after two moves, while 30,30
// outside stays black.
TEST_F(Kit, SpriteEffectFadesWithItsAlpha)
{
    auto s = ColourSprites({kWhite}, 8);
    CGCmpSimpleESP esp;
    esp.Initialize();
    esp.SetSprite(s[0]);
    esp.SetPos(40, 30, 0);
    esp.SetAlphaVel(-0.25f);
    std::vector<int> levels;
    for (int f = 0; f < 4; ++f) {
        auto px = Frame([&] { EXPECT_EQ(esp.Draw(0, 1, 18), 1); });
        levels.push_back(Channel(At(px, 43, 33), 0));
        EXPECT_EQ(At(px, 30, 30), 0u);
        esp.Move(0, 1);
    }
    EXPECT_EQ(levels[0], 255);
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i], levels[i - 1]) << i;
    EXPECT_NEAR(levels[2], 127, 3);
}

TEST_F(Kit, TwoDAnimationStepsThroughItsSprites)
{
    auto s = ColourSprites({kRed, kGreen, kBlue}, 8);
    CGCmp2DAnim anim;
    anim.Initialize();
    anim.Configure(s[0], 1, 1, 18, 0, 3, 2, 0);
    anim.SetPos(60, 40, 0);
    std::vector<uint32_t> seen;
    for (int f = 0; f < 8; ++f) {
        anim.Move(0, 1);
        auto px = Frame([&] { anim.Draw(0, 1, 18); });
        seen.push_back(At(px, 63, 43));
    }
    // Each of the three sprites shows for two moves, red, green, blue, then red again; Move runs
    // before each draw.
    const std::vector<uint32_t> want = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000};
    EXPECT_EQ(seen, want);
}

TEST_F(Kit, SpriteTextLineAndFrame)
{
    auto s = ColourSprites({kRed, kGreen, kWhite}, 4);
    int32_t font[256];
    // -1 marks no sprite, so 'x' draws nothing but still takes an advance.
    for (int32_t& f : font) f = -1;
    font['A'] = s[0];
    font['C'] = s[1];
    font[0xE9] = s[1];  // a byte above 0x7F reads its own entry
    CGCmpSpriteText text;
    text.Initialize();
    text.SetFont(font);
    text.SetText("AxC\xE9");
    // From x 10 with advance 10 the characters land at 10, 20, 30 and 40, each read one pixel in.
    text.SetAdvance(10);
    text.SetPos(10, 10, 0);
    auto px = Frame([&] { text.Draw(0, 1, 20); });
    EXPECT_EQ(At(px, 11, 11), 0xFF0000u);
    EXPECT_EQ(At(px, 21, 11), 0u) << "no sprite: a gap of one advance";
    EXPECT_EQ(At(px, 31, 11), 0x00FF00u);
    EXPECT_EQ(At(px, 41, 11), 0x00FF00u);

    // One-pixel middle stretched from x - 20 to x + 30, caps at both ends.
    // One texture each: a stretched one-texel sprite would filter in its neighbour.
    std::vector<int> dot = {ColourSprites({kBlue}, 1)[0], ColourSprites({kWhite}, 1)[0]};
    // Left cap at x - 20 = 40, right cap at x + 30 = 90; the middle is one pixel high on row 50,
    // so row 51 shows only the caps and nothing at 60.
    CGCmpSpriteLine line;
    line.Initialize();
    line.SetLeftSprite(s[0]);
    line.SetRightSprite(s[1]);
    line.SetMiddleSprite(dot[0]);
    line.SetLeftLength(20);
    line.SetRightLength(30);
    line.SetPos(60, 50, 0);
    px = Frame([&] { EXPECT_EQ(line.Draw(0, 1, 20), 1); });
    EXPECT_EQ(At(px, 41, 51), 0xFF0000u) << "left cap under the middle";
    EXPECT_EQ(At(px, 45, 50), 0x0000FFu);
    EXPECT_EQ(At(px, 85, 50), 0x0000FFu);
    EXPECT_EQ(At(px, 91, 51), 0x00FF00u);
    EXPECT_EQ(At(px, 60, 51), 0u);

    // A 40 x 20 frame of blue edges around a white fill at half alpha.
    CGCmpSpriteRect frame;
    frame.Initialize();
    frame.SetSprites(dot[0], dot[0], dot[0], dot[0], dot[0], dot[0], dot[0], dot[0], dot[1]);
    frame.SetWidth(40);
    frame.SetHeight(20);
    frame.SetFillAlpha(128);
    frame.SetPos(64, 48, 0);
    px = Frame([&] { frame.Draw(0, 1, 20); });
    // Centred at 64,48, the frame's ink spans 64 ± 20 across and 48 ± 10 down; the top edge is
    // blue, the fill white at alpha 128 over black.
    Box ink = Ink(px);
    EXPECT_EQ(ink.x1, 44);
    EXPECT_EQ(ink.y1, 38);
    EXPECT_EQ(ink.x2, 84);
    EXPECT_EQ(ink.y2, 58);
    EXPECT_EQ(At(px, 60, 38), 0x0000FFu);
    EXPECT_NEAR(Channel(At(px, 60, 48), 8), 128, 3) << "the fill, half opaque";
}

// Each frame draws the blur at 1, then the sprite, then the blur at 24 and 29, the order the next
// test also uses.
TEST_F(Kit, MotionBlurLaysLastFrameOverThisOneUpright)
{
    int a = layer->AddRenderTargetTexture("blurA", kW, kH);
    int b = layer->AddRenderTargetTexture("blurB", kW, kH);
    ASSERT_GE(b, 0);
    auto s = ColourSprites({kRed}, 8);
    CGCmpMotionBlur blur;
    blur.Initialize();
    blur.SetRenderTargets(a, b);
    blur.Start(128);
    // The sprite moves right each frame; it stays near the top.
    std::vector<uint32_t> px;
    // The sprite sits at x 10, 40, 70 in the three frames; reads at 13, 43 and 73 find this frame
    // at about half, the last at a quarter, the one before at an eighth.
    for (int f = 0; f < 3; ++f) {
        px = Frame([&] {
            blur.Draw(0, 1, 1);
            layer->DrawSprite(s[0], 10 + 30 * f, 4, kWhite, 0.0f);
            blur.Draw(0, 1, 24);
            blur.Draw(0, 1, 29);
        });
        blur.Move(0, 1);
    }
    // The overlay lies over the whole picture: each older frame at half again.
    EXPECT_NEAR(Channel(At(px, 73, 7), 16), 127, 3) << "this frame";
    EXPECT_NEAR(Channel(At(px, 43, 7), 16), 64, 3) << "the last frame";
    EXPECT_NEAR(Channel(At(px, 13, 7), 16), 32, 3) << "the frame before";
    EXPECT_EQ(At(px, 43, kH - 8), 0u) << "upright: nothing mirrored to the bottom";

    // After Stop the old position stays black and the new sprite shows full red.
    blur.Stop();
    px = Frame([&] {
        blur.Draw(0, 1, 1);
        layer->DrawSprite(s[0], 100, 4, kWhite, 0.0f);
        blur.Draw(0, 1, 24);
        blur.Draw(0, 1, 29);
    });
    EXPECT_EQ(At(px, 73, 7), 0u) << "stopped: no trail";
    EXPECT_EQ(At(px, 103, 7), 0xFF0000u);
}

// Through the targets, idle or blurring at alpha 0, the frame is the frame
// drawn straight, to the pixel, and it reaches the window in one copy: the
// present takes it from the target, the back buffer never gets it.
TEST_F(Kit, MotionBlurFrameEqualsTheFrameDrawnStraightAndIsCopiedOnce)
{
    int a = layer->AddRenderTargetTexture("blurA", kW, kH);
    int b = layer->AddRenderTargetTexture("blurB", kW, kH);
    ASSERT_GE(b, 0);
    auto s = ColourSprites({kRed, kGreen, kBlue}, 8);
    auto scene = [&] {
        layer->DrawSprite(s[0], 10, 4, kWhite, 0.0f);
        layer->DrawSprite(s[1], 50, 60, 0x80FFFFFF, 0.0f);
        layer->DrawSprite(s[2], 64, 40, 0.7f, 3.3f, 1.7f, 0xC0FFFFFF, 0.0f);
    };
    const std::vector<uint32_t> straight = Frame(scene);
    auto windowPixels = [&] {
        // glBindFramebuffer is loaded through SDL and binds framebuffer 0, the window's, so
        // glReadPixels reads what Flip presented.
        auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        bind(GL_FRAMEBUFFER, 0);
        std::vector<uint32_t> rows(static_cast<size_t>(kW) * kH), px(rows.size());
        // BGRA bytes read as 32-bit words give 0xAARRGGBB on a little-endian host, the layout of
        // the other pixel values here.
        glReadPixels(0, 0, kW, kH, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                px[static_cast<size_t>(y) * kW + x] = rows[static_cast<size_t>(kH - 1 - y) * kW + x] & 0xFFFFFF;
        return px;
    };
    std::vector<uint32_t> want(straight.size());
    for (size_t i = 0; i < straight.size(); ++i) want[i] = straight[i] & 0xFFFFFF;

    CGCmpMotionBlur blur;
    blur.Initialize();
    blur.SetRenderTargets(a, b);
    for (int running : {0, 1}) {
        if (running) {
            blur.Start(0);
            blur.FadeAlpha(0, 8, FALSE);
        }
        layer->Clear();
        ASSERT_EQ(layer->StartToDraw(), 1);
        blur.Draw(0, 1, 1);
        scene();
        blur.Draw(0, 1, 24);
        blur.Draw(0, 1, 29);
        ASSERT_EQ(layer->EndToDraw(), 1);
        const D3DFillCounts before = dev->GetFillCountsForTest();
        ASSERT_EQ(layer->Flip(), 1);
        const D3DFillCounts after = dev->GetFillCountsForTest();
        // Flip copies exactly kW × kH = 128 × 96 = 12288 pixels and clears no colour.
        EXPECT_EQ(after.copied - before.copied, uint64_t{kW} * kH) << running;
        EXPECT_EQ(after.colorCleared - before.colorCleared, 0u) << "the back buffer's clear had nothing to undo";
        EXPECT_EQ(windowPixels(), want) << running;
        EXPECT_EQ(log.Take(), "");
    }
}

TEST_F(Kit, FaceMirroredAndBalloonWithJapaneseLines)
{
    // The text window covers the whole 128 by 96 layer.
    int tw = layer->AddTW("talk");
    RECT r{0, 0, 128, 96};
    ASSERT_EQ(layer->InitializeTW(tw, &r, 32, 0, 16, FALSE, FALSE, "ＭＳ ゴシック"), 1);
    // sheet0 holds red at x 0 to 15, green 16 to 31, grey 32 to 47.
    auto s = ColourSprites({kRed, kGreen, 0xFF404040}, 16);
    // A face: red left half, green right half as one sprite.
    int face = layer->AddSprite("face", layer->GetTextureIndex("sheet0"), nullptr);
    // The face spans x 0 to 31, red then green, centred at 16,8; drawn at 40,20 it covers x 24 to
    // 55, so x 30 lies in the red half, and a scale of -1 puts green there.
    layer->SetSpriteRect(face, 0, 0, 31, 15);
    layer->SetSpriteCenter(face, 16, 8);

    CGCmpFace f;
    f.Initialize();
    f.SetSprite(face);
    f.SetPos(40, 20, 0);
    auto px = Frame([&] { f.Draw(0, 1, 26); });
    EXPECT_EQ(At(px, 30, 20), 0xFF0000u);
    f.SetScaleX(-1.0f);
    px = Frame([&] { f.Draw(0, 1, 26); });
    EXPECT_EQ(At(px, 30, 20), 0x00FF00u) << "mirrored";

    int picture = layer->AddSprite("balloon", layer->GetTextureIndex("sheet0"), nullptr);
    // The grey band centred at 8,8, so drawn at 64,60 that pixel is grey.
    layer->SetSpriteRect(picture, 32, 0, 47, 15);
    layer->SetSpriteCenter(picture, 8, 8);
    CGCmpBaloon b;
    b.Initialize();
    b.SetSprite(picture);
    b.SetTextWindow(tw);
    b.SetTextOffsetX(10);
    b.AddLine("吹き出し");
    b.Appear(64, 60);
    // Eleven moves bring the balloon to state 1, in which its line is drawn.
    for (int i = 0; i < 11; ++i) b.Move(0, 1);
    ASSERT_EQ(b.GetState(), 1);
    px = Frame([&] { b.Draw(0, 1, 26); });
    int textPixels = 0;
    // Counted right of x 74 = 64 + 10, the text offset, in rows 50 to 69, by the text colour
    // 0xD07070.
    for (int y = 50; y < 70; ++y)
        for (int x = 74; x < kW; ++x) textPixels += At(px, x, y) == 0xD07070u;
    EXPECT_GT(textPixels, 20) << "the line in the text colour";
    EXPECT_EQ(At(px, 64, 60), 0x404040u) << "the picture";
    // Far longer than the balloon, ending on a lone lead byte: clipped, no error.
    std::string longLine;
    for (int i = 0; i < 200; ++i) longLine += "長";
    longLine += "\x83";
    // Draw must still return 1 and the log stay empty.
    b.AddLine(longLine.c_str());
    Frame([&] { EXPECT_EQ(b.Draw(0, 1, 26), 1); });
    EXPECT_EQ(log.Take(), "");
}

TEST_F(Kit, BackBallTurnsAndTheGroundScrolls)
{
    layer->DisableLighting();
    layer->SetCullMode(0);
    // Looking down on the ball, which lies flat: its red half on +X.
    int o = layer->Add3DObject("ball");
    int p = layer->AddAPrimitive(o);
    struct V {
        float x, y, z, nx, ny, nz;
        D3DCOLOR c;
    };
    // Two triangles, (0,4),(0,-4),(4,4) and (0,-4),(4,-4),(4,4), cover x 0 to 4 and y -4 to 4 at z
    // 0: red only on the +X half.
    const float xs[6] = {0, 0, 4, 0, 4, 4}, ys[6] = {4, -4, 4, -4, -4, 4};
    for (int i = 0; i < 6; ++i) {
        V v{xs[i], ys[i], 0, 0, 0, -1, kRed};
        layer->AddVertex(o, p, sizeof v, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, &v);
    }
    layer->SetView(0, 10, 0, 0, 0, 0, 0, 0, 1);
    layer->SetPers(90, static_cast<float>(kW) / kH, 1, 100);
    CGCmpBackBall ball;
    ball.Initialize();
    ball.AddBall(o, 3);
    ball.SetShowGround(0);
    int xRed = 0, yRed = 0;
    // Screen points of (2,0,0), inside the red half, and its mirror (-2,0,0).
    layer->ProjectToScreen(2, 0, 0, &xRed, &yRed);
    int xOther = 0, yOther = 0;
    layer->ProjectToScreen(-2, 0, 0, &xOther, &yOther);
    auto px = Frame([&] { ball.Draw(0, 1, 3); });
    EXPECT_EQ(At(px, xRed, yRed), 0xFF0000u);
    EXPECT_EQ(At(px, xOther, yOther), 0u);
    // π/2 a move for two moves turns the ball by π, swapping the halves.
    ball.SetVel(AXIS_RY, static_cast<float>(M_PI / 2));
    ball.Move(0, 1);
    ball.Move(0, 1);
    px = Frame([&] { ball.Draw(0, 1, 3); });
    EXPECT_EQ(At(px, xRed, yRed), 0u) << "half a turn";
    EXPECT_EQ(At(px, xOther, yOther), 0xFF0000u);

    // The ground from the front: one chip per line, three lines visible, each
    // line its own colour. Scrolling one chip width moves the lines along.
    layer->SetView(0, 0, -10, 0, 0, 0, 0, 1, 0);
    // Line l of the six-line map takes objs[l % 4]: red, green, blue, white, red, green.
    const int objs[4] = {Square("g0", 2.0f, kRed), Square("g1", 2.0f, kGreen), Square("g2", 2.0f, kBlue),
                         Square("g3", 2.0f, kWhite)};
    CGChipMap map;
    map.Initialize();
    map.SetDispSize(3, 1);
    map.SetChipSize(4, 4);
    for (int l = 0; l < 6; ++l) {
        map.AddLine(0);
        map.SetData(l, 0, objs[l % 4]);
    }
    map.SetCursor(0);
    for (int i = 0; i < 3; ++i) map.MoveCursor();
    ball.SetShowBalls(0);
    ball.SetShowGround(1);
    ball.AddGround(&map, 3);
    int xc = 0, yc = 0;
    layer->ProjectToScreen(0, 0, 0, &xc, &yc);
    // One unit a move: the middle tile leaves at 2, the next one covers the
    // middle until the wrap at 5 hands it over to the next line seamlessly.
    ball.GetGround()->SetVel(AXIS_X, -1.0f);
    std::vector<uint32_t> c;
    // Each sample is the centre pixel before the next move: c[0] and c[1] show one tile, c[3] to
    // c[5] the next across the wrap, c[7] and c[8] a third.
    for (int k = 0; k < 9; ++k) {
        c.push_back(At(Frame([&] { ball.Draw(0, 1, 3); }), xc, yc));
        ball.Move(0, 1);
    }
    EXPECT_NE(c[0], 0u);
    EXPECT_EQ(c[1], c[0]);
    EXPECT_NE(c[3], c[0]);
    EXPECT_EQ(c[4], c[3]);
    EXPECT_EQ(c[5], c[3]) << "across the wrap";
    EXPECT_EQ(map.GetCursor(), 5);
    EXPECT_NE(c[7], c[3]);
    EXPECT_NE(c[7], c[0]);
    EXPECT_EQ(c[8], c[7]);
    EXPECT_EQ(log.Take(), "");
}

}  // namespace

#include "scene/kit/CmpCamera.h"

namespace {

// Camera at (0,0,-10) looking at the origin with a 45-degree view; its Draw sets the view that
// Draw3DObject and ProjectToScreen then use.
TEST_F(Kit, CameraViewOfAKnownObject)
{
    layer->DisableLighting();
    layer->SetCullMode(0);
    const int square = Square("known", 1.0f, kGreen);
    CGCmpCamera cam;
    ASSERT_EQ(cam.Initialize(), 1);
    cam.SetUp(0, 1, 0);
    cam.SetPers(45, static_cast<float>(kW) / kH, 1, 10000);
    cam.SetEye(0, 0, -10);
    cam.SetTarget(0, 0, 0);
    auto shot = [&] {
        return Frame([&] {
            EXPECT_EQ(cam.Draw(0, 1, 0), 1);
            layer->Draw3DObject(square);
        });
    };
    auto px = shot();
    Box centred = Ink(px);
    EXPECT_EQ(At(px, kW / 2, kH / 2), 0x00FF00u);
    EXPECT_NEAR((centred.x1 + centred.x2) / 2.0, kW / 2.0, 1.5);
    // 2 units at distance 10 under a 45-degree view of 96 pixels.
    const double want = 2.0 / (2.0 * 10.0 * std::tan(22.5 * M_PI / 180.0)) * kH;
    EXPECT_NEAR(centred.y2 - centred.y1 + 1, want, 2.0);
    // Turned towards +X, the object leaves the middle for where the view
    // now projects the origin.
    cam.SetTarget(3, 0, 0);
    // With the target at (3,0,0) the origin projects more than 20 pixels off centre, and the
    // square's ink centre must lie within 1.5 pixels of that point.
    Box turned = Ink(shot());
    int x = 0, y = 0;
    ASSERT_EQ(layer->ProjectToScreen(0, 0, 0, &x, &y), 1);
    EXPECT_GT(std::abs(x - kW / 2), 20);
    EXPECT_NEAR((turned.x1 + turned.x2) / 2.0, x, 1.5);
    EXPECT_NEAR((turned.y1 + turned.y2) / 2.0, y, 1.5);
    EXPECT_EQ(log.Take(), "");
}

}  // namespace
