// View settings: the record's written lines, the block reader's rules, and
// the clamps and defaults that keep a preview sane.
#include <gtest/gtest.h>

#include "editor/core/VLXSetting.h"
#include "editor/core/VLXSettingReader.h"
#include "tests/support/Logs.h"

namespace {

// Each generated line already ends in "\n", so the lines are joined with nothing between them.
std::string Join(const CDObjArray<CGStr>& lines)
{
    std::string text;
    for (int32_t i = 0; i < lines.GetCount(); ++i) text += lines.GetAt(i)->GetText();
    return text;
}

class ReaderTest : public mztest::ErrorLogFixture {
protected:
    // Writes v.cfg with an empty ComponentProperty block ahead of body. Returns 1 only if
    // Initialize, LoadFile and Exec all succeed, stopping at the first failure.
    int Read(const std::string& body)
    {
        auto path = File("v.cfg", "ComponentProperty{\n}\n" + body);
        return reader.Initialize() && reader.LoadFile(path.c_str()) && reader.Exec();
    }
    // Looks up the record that the reader's table holds for name.
    CVLXSetting& Record(const char* name) { return reader.GetSettingTable().Find(name); }
    CGVLXSettingReader reader;
};

}  // namespace

TEST(ViewSetting, ClassDefaultsAreWrittenAsNineLines)
{
    CVLXSetting s;
    // TransformMatrix is written across five lines: one line per row, then the closing
    // parenthesis.
    EXPECT_EQ(Join(s.GenerateScript()),
              "\t\tPixelRatio( 1.000000 )\n"
              "\t\tViewReferCube( TRUE )\n"
              "\t\tViewClipArea( TRUE )\n"
              "\t\tReferCube( -400.000000,-240.000000,-100.000000 , 400.000000,240.000000,100.000000 )\n"
              "\t\tMaxFrame( 100 )\n"
              "\t\tMinFrame( 100 )\n"
              "\t\tStartPosition( 0.000000,0.000000,0.000000 , 0.000000,0.000000,0.000000 )\n"
              "\t\tJikiPosition( 0.000000,0.000000,0.000000 , 0.000000,0.000000,0.000000 )\n"
              "\t\tTransformMatrix( 1.000000,0.000000,0.000000,0.000000\n"
              "\t\t\t\t\t\t,0.000000,1.000000,0.000000,0.000000\n"
              "\t\t\t\t\t\t,0.000000,0.000000,1.000000,0.000000\n"
              "\t\t\t\t\t\t,0.000000,0.000000,640.000000,1.000000\n"
              "\t\t\t\t\t\t)\n");
    // A new mover record differs from the class defaults: 600 frames each way, no reference cube
    // shown, and a cube of ±100.
    CVLXSetting fresh = CVLXSetting::NewMoverRecord();
    EXPECT_EQ(fresh.GetMaxFrame(), 600);
    EXPECT_EQ(fresh.GetMinFrame(), 600);
    EXPECT_EQ(fresh.GetViewReferCube(), 0);
    EXPECT_EQ(fresh.GetReferCube()[0], -100.0f);
    EXPECT_EQ(fresh.GetReferCube()[5], 100.0f);
}

TEST(ViewSetting, RotationReducesAnglesAndRefusesAnEyeOnTheTarget)
{
    CVLXSetting s;
    const float pi = 3.14159265f;
    s.SetViewRotation(pi / 2, 0, 0, 0.0f);
    D3DXMATRIX m = s.GetTransformMatrix();
    EXPECT_EQ(m._43, 640.0f) << "a distance of 0 becomes 640";
    EXPECT_EQ(m._41, 0.0f);
    EXPECT_NEAR(m._23, 1.0f, 1e-6f) << "pitch pi/2 about X";
    // Adding 4π means two extra full turns, so the matrix matches the first one within rounding.
    s.SetViewRotation(pi / 2 + 4 * pi, 0, 0, 100.0f);
    D3DXMATRIX again = s.GetTransformMatrix();
    EXPECT_NEAR(again._23, 1.0f, 1e-5f);
    EXPECT_EQ(again._43, 100.0f);
}

TEST_F(ReaderTest, CornersInAnyOrderAZeroTranslationAndHugeFrameCounts)
{
    ASSERT_EQ(Read("VostrelSetting{\n"
                   "\tMover( 'a b' ){\n"
                   "\t\tReferCube( 10 , 20 , 30 , -10 , -20 , -30 )\n"
                   "\t\tMaxFrame( 2000000000 )\n"
                   "\t\tMinFrame( -5 )\n"
                   "\t\tTransformMatrix( 1,0,0,0 , 0,1,0,0 , 0,0,1,0 , 0,0,0,1 )\n"
                   "\t\tViewModel{ ( 1,2,3,4,5,6 ) , ( 0,0,0,0,0,0 ) }\n"
                   "\t}\n"
                   "\tMover( Moved ){\n"
                   "\t\tTransformMatrix( 1,0,0,0 , 0,1,0,0 , 0,0,1,0 , 5,0,0,1 )\n"
                   "\t\tStartPosition( 1,2,3 , 4,5,6 )\n"
                   "\t\tJikiPosition( -1,-2,-3 , 0,0,0.5 )\n"
                   "\t\tViewClipArea( FALSE )\n"
                   "\t}\n"
                   "}\n"),
              1)
        << Errors();
    const CVLXSetting& s = Record("a b");
    // Corners given maximum first are stored minimum first: (10,20,30,-10,-20,-30) becomes
    // (-10,-20,-30,10,20,30).
    const float cube[6] = {-10, -20, -30, 10, 20, 30};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.GetReferCube()[i], cube[i]);
    // 2000000000 is clamped to kMaxFrameLimit, and MinFrame -5 is raised to 0.
    EXPECT_EQ(s.GetMaxFrame(), CVLXSetting::kMaxFrameLimit);
    EXPECT_EQ(s.GetMinFrame(), 0);
    // An all-zero translation gets a Z of 640, the same as a distance of 0.
    EXPECT_EQ(s.GetTransformMatrix()._43, 640.0f);
    const CVLXSetting& moved = Record("Moved");
    EXPECT_EQ(moved.GetTransformMatrix()._41, 5.0f);
    EXPECT_EQ(moved.GetTransformMatrix()._43, 0.0f) << "any other translation stays";
    EXPECT_EQ(moved.GetStartPosition()[5], 6.0f);
    EXPECT_EQ(moved.GetJikiPosition()[5], 0.5f);
    EXPECT_EQ(moved.GetViewClipArea(), 0);
    EXPECT_EQ(moved.GetMaxFrame(), 100) << "class defaults for what the entry leaves out";
}

TEST_F(ReaderTest, ARepeatedMoverStartsAgainFromTheDefaultsAndTheLastBlockWins)
{
    ASSERT_EQ(Read("VostrelSetting{ Mover( M ){ MaxFrame( 5 ) } }\n"
                   "VostrelSetting{ Mover( M ){ MaxFrame( 7 ) MinFrame( 3 ) } Mover( M ){ MinFrame( 9 ) } }\n"),
              1);
    // Each Mover entry restarts from the class defaults. The final M set only MinFrame 9, so
    // MaxFrame is back to 100 and the earlier 5 and 7 are lost.
    EXPECT_EQ(Record("M").GetMaxFrame(), 100);
    EXPECT_EQ(Record("M").GetMinFrame(), 9);
}

TEST_F(ReaderTest, BrokenBlocksFailWithTheirLines)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"", "v.cfg:ブロック[VostrelSetting]が存在しません。\n"},
        {"VostrelSetting{ Mover( M ){ ViewModel{ } } }", "ViewModel の設定に失敗しました。"},
        {"VostrelSetting{ Mover( M ){ Frames( 1 ) } }", "不正なコマンド [Frames]"},
        {"VostrelSetting{ Other( M ) }", "CGVLXSettingReader::ExecVostrelSetting : 3行目 不正なコマンド [Other]"},
        {"VostrelSetting{ Mover( M ){ ViewReferCube( true ) } }", "ViewReferCube の設定に失敗しました。"},
    };
    for (const auto& c : cases) {
        // The log is cleared per case, so each message must come from that case's own read.
        ResetLog();
        EXPECT_EQ(Read(c.body), 0) << c.body;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.body << "\n" << Errors();
    }
    ResetLog();
    // An empty VostrelSetting block still reads successfully.
    EXPECT_EQ(Read("VostrelSetting{\n}\n"), 1) << "a block without entries is fine";
}
