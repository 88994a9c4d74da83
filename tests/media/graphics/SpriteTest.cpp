// Sprites and graphics on the offscreen driver: every texel on its pixel, the
// view offset, stretching, graphic tiling with and without wrap, numbers and
// texts drawn from sprites, and the tables behind them.
#include "tests/support/LayerTest.h"

#include <cstdint>

using namespace mztest;

namespace {

class Sprites : public LayerTest<256, 192> {
protected:
    // Checks that the w x h texels of a coded image cover x..x+w-1, y..y+h-1
    // (times `scale`), texel (i, j) at pixel (x + i * scale, y + j * scale),
    // and that nothing is drawn around them.
    void ExpectCodedAt(const std::vector<uint32_t>& px, int x, int y, int w, int h, int scale = 1)
    {
        int wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (At(px, x + i * scale, y + j * scale) != (Coded(i, j) & 0xFFFFFF)) ++wrong;
        EXPECT_EQ(wrong, 0);
        Box ink = Ink(px);
        EXPECT_EQ(ink.x1, x);
        EXPECT_EQ(ink.y1, y);
        EXPECT_EQ(ink.x2, x + w * scale - 1);
        EXPECT_EQ(ink.y2, y + h * scale - 1);
    }
};

TEST_F(Sprites, RectangleCentreViewAndStretchLandOnTheirPixels)
{
    for (auto [w, h] : {std::pair{32, 32}, std::pair{100, 60}}) {
        SCOPED_TRACE(w);
        std::string name = "coded" + std::to_string(w);
        int t = AddPng(name.c_str(), w, h, CodedImage(w, h));
        ASSERT_GE(t, 0);
        int local = -1;
        int s = layer->AddSprite("s", t, &local);
        ASSERT_GE(s, 0);
        EXPECT_EQ(local, 0);
        ASSERT_EQ(layer->SetSpriteRect(s, 0, 0, 31, 31), 1);
        ASSERT_EQ(layer->SetSpriteCenter(s, 16, 16), 1);

        ExpectCodedAt(Frame([&] { layer->DrawSprite(s, 100, 50, 0xFFFFFFFF, 0.0f); }), 84, 34, 32, 32);
        // The same sprite by texture and local number.
        ExpectCodedAt(Frame([&] { layer->DrawSprite(t, local, 100, 50, 0xFFFFFFFF, 0.0f); }), 84, 34, 32, 32);

        GetScreenMode()->SetDestRect(80, 60, 160, 130);
        layer->SetRenderTargetAsBackBuffer();
        ExpectCodedAt(Frame([&] { layer->DrawSprite(s, 100, 50, 0xFFFFFFFF, 0.0f); }), 164, 94, 32, 32);
        layer->SetSpriteCenter(s, 0, 0);
        ExpectCodedAt(Frame([&] { layer->DrawStretchSprite(s, 0, 0, 63, 63, 0.0f, 0xFFFFFFFF, 0.0f); }), 80, 60, 32,
                      32, 2);
        // Rotated form at scale 1 and no turn is the plain draw.
        ExpectCodedAt(Frame([&] { layer->DrawSprite(s, 0, 0, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, 0.0f); }), 80, 60, 32, 32);
        // A part: 8 x 4 texels from the rectangle's corner.
        ExpectCodedAt(Frame([&] { layer->DrawSprite(s, 0, 0, 8, 4, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, 0.0f); }), 80, 60, 8,
                      4);
        GetScreenMode()->SetDestRect(0, 0, kW, kH);
        layer->SetRenderTargetAsBackBuffer();
        layer->RemoveSprite(s);
    }
    EXPECT_EQ(log.Take(), "");
}

TEST_F(Sprites, NothingToDrawDrawsNothing)
{
    int t = AddPng("coded", 32, 32, CodedImage(32, 32));
    int s = layer->AddSprite("s", t, nullptr);
    layer->SetSpriteRect(s, 10, 10, 9, 20); // width 0, as a script sprite of w = 0 gives
    auto px = Frame([&] {
        EXPECT_EQ(layer->DrawStretchSprite(s, 0, 0, 63, 63, 0.0f, 0xFFFFFFFF, 0.0f), 1);
        layer->SetSpriteRect(s, 0, 0, 31, 31);
        EXPECT_EQ(layer->DrawSprite(s, 50, 50, 0.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f), 1); // scale 0
        EXPECT_EQ(layer->DrawSprite(s, 50, 50, 0.0f, 1.0f, 0.0f, 0xFFFFFFFF, 0.0f), 1);
    });
    EXPECT_TRUE(Ink(px).Empty());
}

TEST_F(Sprites, TablesNumbersAndRemoval)
{
    int t = AddPng("coded", 32, 32, CodedImage(32, 32));
    int a = layer->AddSprite("a", t, nullptr);
    int b = layer->AddSprite("b", t, nullptr);
    int c = layer->AddSprite("c", t, nullptr);
    EXPECT_EQ(layer->GetSpriteCount(t), 3);
    EXPECT_EQ(layer->GetSpriteCount(-1), 3);
    EXPECT_EQ(layer->RemoveSprite(t, 1), 1); // by local number
    EXPECT_EQ(layer->GetSpriteIndex("b"), -1);
    int local = -1;
    int d = layer->AddSprite("d", t, &local);
    EXPECT_EQ(d, b); // first free slot
    EXPECT_EQ(local, 1); // freed number reused
    EXPECT_EQ(layer->GetSpriteName(c).GetText(), std::string("c"));
    CDObjArray<CGStr>* names = layer->GetSpriteNames();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetCount(), 3);
    delete names;
    log.Take();

    struct Case {
        const char* what;
        int result;
        int expected;
        const char* message;
    } cases[] = {
        {"no texture", layer->AddSprite("x", 9, nullptr), -1, "CDGControlBody::AddSprite : テクスチャを取得できませんでした。"},
        {"negative", layer->RemoveSprite(-1), 0, "CDGControlBody::RemoveSprite : 負のインデックス番号が指定されました。"},
        {"too large", layer->RemoveSprite(99), 0, "CDGControlBody::RemoveSprite : 指定されたインデックス番号が大きすぎます。"},
        {"unknown local", layer->RemoveSprite(t, 7), 0, "CDGControlBody::RemoveSprite : 指定されたスプライトが見つかりませんでした。"},
        {"draw missing", layer->DrawSprite(99, 0, 0, 0xFFFFFFFF, 0.0f), 0,
         "CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。"},
        {"rect of missing", layer->SetSpriteRect(99, 0, 0, 1, 1), 0,
         "CDGControlBody::SetSpriteRect : スプライトを取得できませんでした。"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.result, k.expected) << k.what;
    }
    std::string errors = log.Take();
    for (const Case& k : cases) EXPECT_NE(errors.find(k.message), std::string::npos) << k.what;

    // A texture's removal takes its sprites along: nothing draws from it again.
    EXPECT_EQ(layer->RemoveTexture(t), 1);
    EXPECT_EQ(layer->GetSpriteIndex("a"), -1);
    EXPECT_EQ(layer->DrawSprite(a, 0, 0, 0xFFFFFFFF, 0.0f), 0);
}

// Digit sprites 0-9 from one strip of 8 x 8 cells, digit d in red 20 (d + 1).
class SpriteFonts : public Sprites {
protected:
    void SetUp() override
    {
        Sprites::SetUp();
        std::vector<uint32_t> strip(80 * 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 80; ++x) strip[y * 80 + x] = 0xFF000000u | static_cast<uint32_t>(20 * (x / 8 + 1)) << 16;
        int t = AddPng("digits", 80, 8, strip);
        for (int d = 0; d < 10; ++d) {
            int s = layer->AddSprite(std::string("D").append(std::to_string(d)).c_str(), t, nullptr);
            ASSERT_EQ(s, first + d);
            layer->SetSpriteRect(s, d * 8, 0, d * 8 + 7, 7);
        }
    }
    // The digit drawn at position i (10 px apart), -1 for none.
    int DigitAt(const std::vector<uint32_t>& px, int i)
    {
        uint32_t c = At(px, i * 10 + 4, 4);
        return c == 0 ? -1 : static_cast<int>((c >> 16) / 20) - 1;
    }
    std::vector<int> Digits(int64_t value, int digits, BOOL zeroFill)
    {
        auto px = Frame([&] { EXPECT_EQ(layer->DrawSpriteNumber(first, 0, 0, 10, value, digits, zeroFill, 0xFFFFFFFF, 0), 1); });
        std::vector<int> out;
        for (int i = 0; i < digits; ++i) out.push_back(DigitAt(px, i));
        return out;
    }
    const int first = 0;
};

TEST_F(SpriteFonts, NumbersDrawTheirDigits)
{
    EXPECT_EQ(Digits(42, 5, 0), (std::vector<int>{-1, -1, -1, 4, 2}));
    EXPECT_EQ(Digits(42, 5, 1), (std::vector<int>{0, 0, 0, 4, 2}));
    EXPECT_EQ(Digits(123456, 3, 0), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Digits(0, 4, 0), (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(Digits(103, 4, 0), (std::vector<int>{-1, 1, 0, 3})); // inner zeros stay
    // Twenty places hold every 64-bit value; the places beyond it are zeros.
    std::vector<int> big = Digits(INT64_MAX, 20, 1);
    EXPECT_EQ(big, (std::vector<int>{0, 9, 2, 2, 3, 3, 7, 2, 0, 3, 6, 8, 5, 4, 7, 7, 5, 8, 0, 7}));
}

TEST_F(SpriteFonts, TextUsesTheTableByUnsignedByteAndLeavesGaps)
{
    int32_t table[256];
    for (int32_t& e : table) e = -1;
    table['A'] = first + 1;
    table['B'] = first + 2;
    table[0xE0] = first + 3;
    table[0xFF] = first + 4;
    auto px = Frame([&] {
        EXPECT_EQ(layer->DrawSpriteText(table, 0, 0, 1.0f, 1.0f, 10, "A\xE0-B\xFF", 0xFFFFFFFF, 0.0f), 1);
    });
    EXPECT_EQ(DigitAt(px, 0), 1);
    EXPECT_EQ(DigitAt(px, 1), 3);
    EXPECT_EQ(DigitAt(px, 2), -1); // '-' has no sprite: a gap of one step
    EXPECT_EQ(DigitAt(px, 3), 2);
    EXPECT_EQ(DigitAt(px, 4), 4);
    // Scaled by 2: the first character covers 16 x 16.
    px = Frame([&] { layer->DrawSpriteText(table, 0, 0, 2.0f, 2.0f, 20, "A", 0xFFFFFFFF, 0.0f); });
    Box ink = Ink(px);
    EXPECT_EQ(ink.x2, 15);
    EXPECT_EQ(ink.y2, 15);
}

// A 16-row strip whose column x shows red x, its window 100 x 16 at the top left.
class Graphics : public Sprites {
protected:
    int Graphic(int textureWidth, int windowWidth, BOOL wrapX)
    {
        std::vector<uint32_t> px(static_cast<size_t>(textureWidth) * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < textureWidth; ++x) px[y * textureWidth + x] = 0xFF000000u | static_cast<uint32_t>(x) << 16 | 0x80;
        int t = AddPng(("strip" + std::to_string(textureWidth)).c_str(), textureWidth, 16, px);
        int g = layer->AddGraphic("g", t, nullptr);
        RECT window{0, 0, windowWidth - 1, 15};
        EXPECT_EQ(layer->SetGraphicRect(g, &window), 1);
        EXPECT_EQ(layer->SetGraphicView(g, wrapX, FALSE), 1);
        return g;
    }
    // Texture column seen at screen column x, -1 where nothing was drawn.
    int ColumnAt(const std::vector<uint32_t>& px, int x) { return At(px, x, 8) ? static_cast<int>(At(px, x, 8) >> 16) : -1; }
};

TEST_F(Graphics, WrappedScrollStartsInsideTheTexture)
{
    int g = Graphic(256, 100, TRUE);
    auto px = Frame([&] { EXPECT_EQ(layer->DrawGraphic(g, -10, 0, 0xFFFFFFFF, 0.0f), 1); });
    EXPECT_EQ(ColumnAt(px, 0), 246);
    EXPECT_EQ(ColumnAt(px, 9), 255);
    EXPECT_EQ(ColumnAt(px, 10), 0);
    EXPECT_EQ(ColumnAt(px, 99), 89);
    EXPECT_EQ(ColumnAt(px, 100), -1); // nothing outside the window
    EXPECT_EQ(Ink(px).y2, 15);
}

TEST_F(Graphics, UnwrappedScrollLeavesColumnsEmpty)
{
    int g = Graphic(256, 100, FALSE);
    auto px = Frame([&] { layer->DrawGraphic(g, -10, 0, 0xFFFFFFFF, 0.0f); });
    for (int x = 0; x < 10; ++x) EXPECT_EQ(ColumnAt(px, x), -1) << x;
    EXPECT_EQ(ColumnAt(px, 10), 0);
    EXPECT_EQ(ColumnAt(px, 99), 89);
    EXPECT_EQ(ColumnAt(px, 100), -1);
}

TEST_F(Graphics, WideWindowRepeatsAndScalesTile)
{
    int g = Graphic(16, 40, TRUE);
    auto px = Frame([&] { layer->DrawGraphic(g, 0, 0, 0xFFFFFFFF, 0.0f); });
    EXPECT_EQ(ColumnAt(px, 15), 15);
    EXPECT_EQ(ColumnAt(px, 16), 0);
    EXPECT_EQ(ColumnAt(px, 39), 7);
    EXPECT_EQ(ColumnAt(px, 40), -1);

    px = Frame([&] { EXPECT_EQ(layer->DrawGraphicStretch(g, 0, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0.0f), 1); });
    EXPECT_TRUE(Ink(px).Empty());

    // Texel k at pixel 2k: texel centres sit on every other pixel centre.
    px = Frame([&] { layer->DrawGraphicStretch(g, 0, 0, 2.0f, 2.0f, 0xFFFFFFFF, 0.0f); });
    EXPECT_EQ(ColumnAt(px, 0), 0);
    EXPECT_EQ(ColumnAt(px, 2), 1);
    EXPECT_EQ(ColumnAt(px, 30), 15);
    EXPECT_EQ(ColumnAt(px, 32), 0); // the plane is 32 wide: it repeats
    EXPECT_EQ(ColumnAt(px, 38), 3);
    EXPECT_EQ(ColumnAt(px, 40), -1);
    EXPECT_EQ(Ink(px).y2, 15);
}

} // namespace
