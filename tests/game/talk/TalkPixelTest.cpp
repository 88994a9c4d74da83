// A balloon line with characters whose second byte is an ASCII code (ソ, 表,
// ボ) drawn whole: from the authoring file through the generated table, the
// balloon and the font, the line looks exactly like its characters drawn one
// by one.
#include "platform/Cp932.h"
#include "platform/d3dx/FontFace.h"
#include "tests/game/talk/TalkTestKit.h"

#include <cstring>

namespace {

using namespace talktest;

class TalkPixels : public TalkLayerTest {};

TEST_F(TalkPixels, AJapaneseLineWithTrailBytesOfAsciiCodesIsDrawnWhole)
{
    // The line as the table holds it, found by its characters.
    const TalkScript& script = *FindScript("CGCmpSt5Event1").script;
    // Narrow literals are code page 932.
    const std::string so = "ソ", hyo = "表", bo = "ボ";
    ASSERT_EQ(so[1], '\\');
    ASSERT_EQ(hyo[1], '\\');
    ASSERT_EQ(bo[1], '{');
    int found = -1;
    for (int32_t i = 0; i < script.lineCount; ++i) {
        const std::string line = script.lines[i];
        if (line.find(so) != std::string::npos && line.find(hyo) != std::string::npos &&
            line.find(bo) != std::string::npos)
            found = i;
    }
    ASSERT_GE(found, 1);
    const std::string first = script.lines[found - 1], second = script.lines[found];

    // Played until that text is up (step 12), then the balloon left to open.
    CTalkStage stage(FindScript("CGCmpSt5Event1").make);
    ASSERT_EQ(stage.Initialize(), 1);
    CTalkGame game(layer, &stage);
    for (int f = 0; f < 500 && (!stage.talk || stage.talk->GetFrame() < 13); ++f) Frame(game, {kSkip});
    ASSERT_EQ(stage.talk->GetFrame(), 13);
    for (int f = 0; f < 12; ++f) Frame(game, {});
    ASSERT_EQ(stage.talk->GetFrame(), 13) << "waiting for the input";
    const auto shown = Pixels();

    // The same two lines by hand: B1 at (350, 130), text offset -150, two
    // lines of a 16-pixel font: tops at 130 - 17 and 130 + 2.
    const int32_t font = StageCommonResources.fontBaloonFont;
    CFontRaster raster;
    ASSERT_TRUE(raster.Create(16, 8, 400, false, "IPAGothic"));
    auto expected = TalkLayerTest::LayerTest::Frame([&] {
        layer->DrawStringShadow(font, first.c_str(), 200, 113, 0xFFD07070, 0xFF000000);
        int x = 200;
        for (size_t p = 0; p < second.size();) {
            const size_t n = IsCp932LeadByte(static_cast<unsigned char>(second[p])) ? 2 : 1;
            const std::string ch = second.substr(p, n);
            layer->DrawStringShadow(font, ch.c_str(), x, 132, 0xFFD07070, 0xFF000000);
            x += raster.MeasureWidth(ch.data(), ch.size());
            p += n;
        }
    });
    int ink = 0, differ = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 190; x < 500; ++x) {
            ink += At(expected, x, y) != 0;
            differ += At(expected, x, y) != At(shown, x, y);
        }
    EXPECT_GT(ink, 300);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
