// Fonts: face names resolve to installed Japanese faces of the right kind;
// CP932 text turns into glyphs (double-byte characters whose trail byte is an
// ASCII code included); LOGFONT sizes; glyphs land in the atlas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/d3dx/FontFace.h"

namespace {

TEST(FontResolve, FaceNamesMapToInstalledFacesOfTheirKind)
{
    struct Case {
        const char* face; // CP932 at run time
        const char* family;
        int monospace; // 1 yes, 0 no, -1 either
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic", 1},
        {"FixedSys", "IPAGothic", 1},
        {"ＭＳ 明朝", "IPAMincho", -1},
        {"ＭＳ Ｐゴシック", "IPA", -1},
        {"IPAPGothic", "IPAPGothic", 0},      // installed and Japanese: used as named
        {"DejaVu Sans Mono", "IPAGothic", 1}, // installed, no kana: a Japanese face of its kind
        {"No Such Face", "IPA", -1},
        {"", "IPA", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        FontMatch m;
        ASSERT_TRUE(ResolveFontFace(c.face, 400, false, m));
        EXPECT_NE(m.family.find(c.family), std::string::npos) << m.family;
        EXPECT_TRUE(m.japanese);
        EXPECT_EQ(access(m.file.c_str(), R_OK), 0) << m.file;
        if (c.monospace >= 0) {
            EXPECT_EQ(m.monospace, c.monospace == 1);
        }
    }
}

TEST(FontResolve, FaceNameFieldIsCutOnACharacterBoundary)
{
    struct Case {
        std::string in;
        size_t kept;
    } cases[] = {
        {"ＭＳ ゴシック", 13},
        {std::string(29, 'A') + "漢", 31},
        {std::string(30, 'A') + "漢", 30},
        {std::string(31, 'A'), 31},
        {std::string(40, 'A'), 31},
        {"", 0},
    };
    for (const Case& c : cases) {
        char field[32];
        std::memset(field, 'x', sizeof field);
        CopyFaceName(field, c.in.c_str());
        EXPECT_EQ(std::strlen(field), c.kept) << c.in;
        EXPECT_EQ(0, std::memcmp(field, c.in.data(), c.kept));
    }
}

class FontRaster : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.Create(16, 0, 400, false, "ＭＳ ゴシック")); }
    int Advance(const char* s)
    {
        size_t pos = 0;
        return font.NextGlyph(s, std::strlen(s), pos).advance;
    }
    CFontRaster font;
};

TEST_F(FontRaster, JapaneseTextBecomesGlyphs)
{
    EXPECT_EQ(font.GetCellHeight(), 16);
    const int half = Advance("A");
    const int full = Advance("漢");
    EXPECT_GT(half, 0);
    EXPECT_LE(std::abs(full - 2 * half), 1); // half and full width
    const std::string text = "日本語のテキスト表示ソボ";
    size_t pos = 0;
    int glyphs = 0;
    while (pos < text.size()) {
        size_t before = pos;
        const GlyphInfo& g = font.NextGlyph(text.data(), text.size(), pos);
        EXPECT_EQ(pos - before, 2u); // every character here is double-byte
        EXPECT_EQ(g.advance, full);
        ASSERT_GT(g.width, 0);
        ASSERT_GT(g.height, 0);
        EXPECT_GE(g.top, -1);
        EXPECT_LE(g.top + g.height, font.GetCellHeight() + 1);
        // The bitmap is in the atlas and has ink.
        const CGlyphAtlas::Page& page = font.GetAtlas().GetPage(g.page);
        int ink = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) ink += page.alpha[(g.y + y) * CGlyphAtlas::kPageSize + g.x + x] > 128;
        EXPECT_GT(ink, 4);
        ++glyphs;
    }
    EXPECT_EQ(glyphs, 12);
    EXPECT_EQ(font.MeasureWidth(text.data(), text.size()), 12 * full);
}

TEST_F(FontRaster, TrailBytesAndSingleBytesDecodeRight)
{
    const int half = Advance("A");
    const int full = Advance("漢");
    struct Case {
        std::string text;
        std::vector<int> consumed; // bytes per character
        std::vector<int> advance;
    } cases[] = {
        {"ソ\\", {2, 1}, {full, half}},             // 0x83 0x5C, then a real backslash
        {"ｱｲ", {1, 1}, {half, half}},               // half-width katakana are single bytes
        {std::string("A\x82"), {1, 1}, {half, -1}}, // lead byte at the end: one broken character
        {std::string("\x82 A"), {1, 1, 1}, {-1, -1, half}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t pos = 0;
        for (size_t i = 0; i < c.consumed.size(); ++i) {
            size_t before = pos;
            const GlyphInfo& g = font.NextGlyph(c.text.data(), c.text.size(), pos);
            EXPECT_EQ(static_cast<int>(pos - before), c.consumed[i]);
            if (c.advance[i] >= 0) {
                EXPECT_EQ(g.advance, c.advance[i]);
            }
        }
        EXPECT_EQ(pos, c.text.size());
    }
    // The glyph of ソ is not the backslash's.
    size_t p1 = 0, p2 = 0;
    const GlyphInfo so = font.NextGlyph("ソ", 2, p1);
    const GlyphInfo bs = font.NextGlyph("\\", 1, p2);
    EXPECT_NE(so.advance, bs.advance);
}

TEST(FontSize, HeightAndWidthFollowLogfontRules)
{
    CFontRaster cell, em, narrow;
    ASSERT_TRUE(cell.Create(20, 0, 400, false, "ＭＳ ゴシック"));
    ASSERT_TRUE(em.Create(-20, 0, 400, false, "ＭＳ ゴシック"));
    ASSERT_TRUE(narrow.Create(16, 8, 400, false, "ＭＳ ゴシック"));
    EXPECT_EQ(cell.GetCellHeight(), 20);
    EXPECT_GE(em.GetCellHeight(), 20); // the cell adds the face's leading
    size_t pos = 0;
    EXPECT_EQ(em.NextGlyph("漢", 2, pos).advance, 20); // a full-width character is one em
    pos = 0;
    EXPECT_NEAR(narrow.NextGlyph("0", 1, pos).advance, 8, 1);
    EXPECT_GT(cell.GetAscent(), cell.GetCellHeight() / 2);
    EXPECT_LT(cell.GetAscent(), cell.GetCellHeight());
}

TEST(FontSize, BoldIsSynthesisedWhenTheFaceHasNone)
{
    CFontRaster regular, bold;
    ASSERT_TRUE(regular.Create(24, 0, 400, false, "ＭＳ ゴシック"));
    ASSERT_TRUE(bold.Create(24, 0, 700, false, "ＭＳ ゴシック"));
    auto ink = [](CFontRaster& f) {
        size_t pos = 0;
        const GlyphInfo g = f.NextGlyph("漢", 2, pos);
        long sum = 0;
        const CGlyphAtlas::Page& page = f.GetAtlas().GetPage(g.page);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) sum += page.alpha[(g.y + y) * CGlyphAtlas::kPageSize + g.x + x];
        return sum;
    };
    EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
}

TEST(FontAtlas, PagesFillAndGrow)
{
    CGlyphAtlas atlas;
    int page, x, y;
    EXPECT_FALSE(atlas.Place(CGlyphAtlas::kPageSize, 4, page, x, y));
    // 40 x 40 cells: 12 per shelf, 12 shelves per page.
    for (int i = 0; i < 144; ++i) {
        ASSERT_TRUE(atlas.Place(40, 40, page, x, y));
        EXPECT_EQ(page, 0);
        EXPECT_LE(x + 40, CGlyphAtlas::kPageSize);
        EXPECT_LE(y + 40, CGlyphAtlas::kPageSize);
    }
    ASSERT_TRUE(atlas.Place(40, 40, page, x, y));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(atlas.PageCount(), 2);
}

} // namespace
