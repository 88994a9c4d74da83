// Text windows: line scrolling and appending within the line buffers,
// Japanese text drawn as glyphs inside the window, strings with shadows, GDI
// text mode, and the font after a device reset.
#include "tests/support/LayerTest.h"

#include <cstring>

#include "media/graphics/TextWindow.h"

using namespace mztest;

namespace {

class TextWindows : public LayerTest<192, 128> {
protected:
    int Window(const char* name, RECT rect, int lineSize, int height = 16, const char* face = "ＭＳ ゴシック")
    {
        int w = layer->AddTW(name);
        EXPECT_GE(w, 0);
        EXPECT_EQ(layer->InitializeTW(w, &rect, lineSize, 0, height, FALSE, FALSE, face), 1);
        return w;
    }
    std::string Line(int w, int n)
    {
        const char* l = layer->GetTW(w)->GetLine(n);
        return l ? l : "<none>";
    }
};

TEST_F(TextWindows, LinesScrollUpAndAppendStaysInTheBuffer)
{
    int w = Window("console", RECT{0, 0, 180, 100}, 16);
    EXPECT_EQ(layer->GetCharHeight(w), 16);
    ASSERT_EQ(layer->GetTW(w)->GetLineCount(), 6);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(layer->AddTWString(w, "line%d", i), 1);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(Line(w, n), "line" + std::to_string(n + 2));

    layer->AddTWString(w, "score");
    layer->CatTWString(w, "%d", 5);
    EXPECT_EQ(Line(w, 5), "score5");

    // Appends and lines longer than the buffer are cut on whole characters.
    layer->AddTWString(w, "ABCDEFGHIJ");
    layer->CatTWString(w, "%s", "漢字漢字");
    EXPECT_EQ(Line(w, 5), "ABCDEFGHIJ漢字"); // 15 bytes and the terminator
    layer->CatTWString(w, "%s", "0123456789012345678901234567890");
    EXPECT_EQ(Line(w, 5), "ABCDEFGHIJ漢字0");
    layer->CatTWString(w, "%s", "漢");
    EXPECT_EQ(Line(w, 5), "ABCDEFGHIJ漢字0");
    layer->AddTWString(w, "%s", "ABCDEFGHIJKLMN漢字");
    EXPECT_EQ(Line(w, 5), "ABCDEFGHIJKLMN"); // half of 漢 would not fit
    layer->AddTWString(w, "%s", "漢字漢字漢字漢字漢字");
    EXPECT_EQ(Line(w, 5), "漢字漢字漢字漢");
    EXPECT_EQ(log.Take(), "");
}

TEST_F(TextWindows, InitialisationFailuresLeaveTheWindowEmpty)
{
    int w = layer->AddTW("small");
    RECT low{0, 0, 100, 10};
    EXPECT_EQ(layer->InitializeTW(w, &low, 32, 0, 16, FALSE, FALSE, "ＭＳ ゴシック"), 0);
    std::string errors = log.Take();
    EXPECT_NE(errors.find("CTextWindow::Initialize : 描画矩形が小さすぎます。"), std::string::npos);
    EXPECT_NE(errors.find("CTextWindow::InitializeTW : テキストウィンドウの初期化に失敗しました。"), std::string::npos);
    EXPECT_EQ(layer->GetCharHeight(w), 0);
    EXPECT_EQ(layer->AddTWString(w, "x"), 0);
    EXPECT_NE(log.Take().find("CTextWindow::AddString : サイズ初期化前です。"), std::string::npos);
    EXPECT_EQ(layer->GetCharHeight(42), -1);
    EXPECT_EQ(layer->DrawString(42, "x", 0, 0, 0xFFFFFFFF), 0);
    EXPECT_NE(log.Take().find("CDGControlBody::DrawString : テキストウィンドウを取得できませんでした。"), std::string::npos);
    // A face that is not installed falls back to one that is.
    int other = Window("other", RECT{0, 0, 100, 40}, 32, 16, "No Such Face");
    EXPECT_EQ(layer->GetCharHeight(other), 16);
}

TEST_F(TextWindows, JapaneseLinesDrawAsGlyphsInsideTheWindow)
{
    RECT r{10, 20, 110, 52}; // two lines of 16, narrower than the text
    int w = Window("jp", r, 64);
    layer->AddTWString(w, "日本語のテキスト表示");
    layer->AddTWString(w, "ソボ表示");
    auto px = Frame([&] { EXPECT_EQ(layer->DrawTW(w), 1); });
    Box ink = Ink(px);
    EXPECT_GT(ink.count, 150);
    EXPECT_GE(ink.x1, r.left);
    EXPECT_LT(ink.x2, r.right);
    EXPECT_GE(ink.y1, r.top);
    EXPECT_LT(ink.y2, r.bottom);
    EXPECT_GT(ink.x2, r.right - 10); // the long first line reaches the edge
    int secondLine = 0;
    for (int y = 36; y < 52; ++y)
        for (int x = r.left; x < r.right; ++x) secondLine += At(px, x, y) != 0;
    EXPECT_GT(secondLine, 40);
}

TEST_F(TextWindows, TrailByteOfAsciiCodeShowsItsOwnGlyph)
{
    int w = Window("so", RECT{0, 0, 100, 32}, 16);
    auto so = Frame([&] { layer->DrawString(w, "ソ", 20, 20, 0xFFFFFFFF); });
    auto backslash = Frame([&] { layer->DrawString(w, "\\", 20, 20, 0xFFFFFFFF); });
    Box a = Ink(so), b = Ink(backslash);
    EXPECT_NE(so, backslash);
    EXPECT_GT(a.x2 - a.x1, b.x2 - b.x1); // a full-width katakana against a half-width sign
    // A lead byte at the end of the text is one broken character, not a crash.
    Frame([&] { EXPECT_EQ(layer->DrawString(w, "AB\x83", 20, 20, 0xFFFFFFFF), 1); });
}

TEST_F(TextWindows, StringsMoveWithTheViewAndShadowsSurroundThem)
{
    int w = Window("s", RECT{0, 0, 100, 32}, 16);
    auto plain = Frame([&] { layer->DrawString(w, "漢", 40, 40, 0xFFFFFFFF); });
    Box p = Ink(plain);
    ASSERT_FALSE(p.Empty());
    EXPECT_GE(p.y1, 40);

    GetScreenMode()->SetDestRect(30, 10, 150, 100);
    layer->SetRenderTargetAsBackBuffer();
    Box moved = Ink(Frame([&] { layer->DrawString(w, "漢", 40, 40, 0xFFFFFFFF); }));
    EXPECT_EQ(moved.x1, p.x1 + 30);
    EXPECT_EQ(moved.y1, p.y1 + 10);
    GetScreenMode()->SetDestRect(0, 0, kW, kH);
    layer->SetRenderTargetAsBackBuffer();

    // Four shadows one pixel off, then the text on top.
    auto px = Frame([&] { EXPECT_EQ(layer->DrawStringShadow(w, "漢", 40, 40, 0xFFFFFFFF, 0xFFFF0000), 1); });
    Box all = Ink(px);
    EXPECT_EQ(all.x1, p.x1 - 1);
    EXPECT_EQ(all.x2, p.x2 + 1);
    EXPECT_EQ(all.y1, p.y1 - 1);
    EXPECT_EQ(all.y2, p.y2 + 1);
    int white = 0, red = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t c = At(px, x, y);
            if (At(plain, x, y) == 0xFFFFFF) {
                EXPECT_EQ(c, 0xFFFFFFu) << x << "," << y; // the text is drawn last
            }
            white += c == 0xFFFFFF;
            red += c == 0xFF0000;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(white, 10);
}

TEST_F(TextWindows, FontComesBackAfterAReset)
{
    int w = Window("r", RECT{0, 0, 100, 32}, 16, 16);
    layer->AddTWString(w, "日本");
    auto before = Frame([&] {
        layer->DrawString(w, "漢字 text", 10, 10, 0xFF00FF00);
        layer->DrawTW(w);
    });
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->Reset(), 1);
    EXPECT_EQ(layer->GetCharHeight(w), 16);
    EXPECT_EQ(Line(w, 1), "日本");
    auto after = Frame([&] {
        layer->DrawString(w, "漢字 text", 10, 10, 0xFF00FF00);
        layer->DrawTW(w);
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(log.Take(), "");
}

class GdiText : public LayerTest<160, 96, true> {};

TEST_F(GdiText, StringsGoThroughTheDeviceContextWithoutAlpha)
{
    int w = layer->AddTW("gdi");
    RECT r{0, 0, 150, 40};
    ASSERT_EQ(layer->InitializeTW(w, &r, 32, 0, 16, FALSE, FALSE, "FixedSys"), 1);
    // Alpha 0 still shows: GDI has no alpha.
    auto px = Frame([&] { EXPECT_EQ(layer->DrawString(w, "漢字ABC", 10, 10, 0x0000FF00), 1); });
    Box ink = Ink(px);
    EXPECT_GT(ink.count, 40);
    EXPECT_GE(ink.y1, 10);
    bool green = false;
    for (uint32_t c : px) green |= (c & 0xFFFFFF) == 0x00FF00;
    EXPECT_TRUE(green);
    EXPECT_EQ(log.Take(), "");
    // No D3DX font in this mode: the window's own drawing fails.
    EXPECT_EQ(layer->DrawTW(w), 0);
    std::string errors = log.Take();
    EXPECT_NE(errors.find("CTextWindow : 初期化前です。"), std::string::npos);
    EXPECT_NE(errors.find("CDGControl::DrawTW : テキストウィンドウの描画に失敗しました。"), std::string::npos);
    // The same after a reset.
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->Reset(), 1);
    EXPECT_EQ(Frame([&] { layer->DrawString(w, "漢字ABC", 10, 10, 0x0000FF00); }), px);
    HDC dc = layer->GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(layer->ReleaseDC(dc), 1);
}

} // namespace
