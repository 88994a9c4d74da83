// Enemy maps read from real files: groups, item lists, Wait and ClipFrame
// arithmetic, session blocks, and the errors reported at load.
#include "scene/script/EneMap.h"
#include "scene/script/PropManager.h"
#include "tests/support/Logs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mztest;

namespace {

// Each test gets a fresh property manager holding two properties, A and B. Their indices are kept
// because units store the manager's index, and TearDown releases the instance so the next test
// starts empty.
class EneMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGPropManager* m = CGPropManager::GetInstance();
        m->Initialize();
        propA = m->AddProp("A");
        propB = m->AddProp("B");
    }
    void TearDown() override { CGPropManager::ReleaseInstance(); }
    int Read(const std::string& sessions, const std::string& map = "SessionBlock ( 1000 , S )")
    {
        WriteText("EneMap.cfg", "EneMap {\n" + map + "\n}\nEneMapSession {\n" + sessions + "\n}\n");
        reader = std::make_unique<CGEneMapReader>();
        EXPECT_EQ(reader->Initialize(), 1);
        EXPECT_EQ(reader->LoadFile("EneMap.cfg"), 1);
        return reader->Exec();
    }
    // The session of a block, block 0 unless told otherwise.
    CGEneMapSession& Session(int block = 0) { return *reader->GetSessionBlocks().GetAt(block)->GetSession(); }
    // Frame offsets of every unit of a block's session, in stored order.
    std::vector<int> Frames(int block = 0)
    {
        std::vector<int> f;
        for (int i = 0; i < Session(block).GetCount(); ++i) f.push_back(Session(block).GetUnit(i)->frameOffset);
        return f;
    }
    ErrorLog log;
    std::unique_ptr<CGEneMapReader> reader;
    int propA = -1, propB = -1;
};

} // namespace

// "100 inc 10 for 5" gives 100 to 140. "Following" for 3 puts all three at 140 + 1 = 141, while x
// steps 10, 15, 20 and rz 0.5, 0.25, 0. "for 0" adds nothing, so its unknown property raises no
// error. Members 0 and 2 of the item group carry the name "none" and member 1 an empty name, all
// with item code -1. Only the last member has lastOfGroup set.
TEST_F(EneMapTest, GroupsStepsAndItems)
{
    ASSERT_EQ(Read("Session ( S ) {\n"
                   " Appear( 100 inc 10 , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) for 5\n"
                   " Appear( Following , B , none ( 0 , 2 ) , TRUE , 10 inc 5 , -1 , 0 , 0 , 0 , 0.5 inc -0.25 ) for 3\n"
                   " Appear( 7 , Unknown , A , TRUE , 0 , 0 , 0 , 0 , 0 , 0 ) for 0\n"
                   "}"),
              1)
        << log.Take();
    EXPECT_EQ(Frames(), (std::vector<int>{100, 110, 120, 130, 140, 141, 141, 141}));
    // The first unit of the plain group: both names resolved to manager indices, and not last of
    // its group of five.
    const _ReqSheetEneMapUnit* u = Session().GetUnit(0);
    EXPECT_EQ(u->propCode, propA);
    EXPECT_STREQ(u->propName, "A");
    EXPECT_EQ(u->itemCode, propB);
    EXPECT_EQ(u->lastOfGroup, 0);
    struct {
        float x, rz;
        int itemCode;
        const char* itemName;
        int last;
    } group[] = {{10, 0.5f, -1, "none", 0}, {15, 0.25f, -1, "", 0}, {20, 0.0f, -1, "none", 1}};
    for (int n = 0; n < 3; ++n) {
        const _ReqSheetEneMapUnit* g = Session().GetUnit(5 + n);
        EXPECT_FLOAT_EQ(g->x, group[n].x) << n;
        EXPECT_FLOAT_EQ(g->y, -1.0f) << n;
        EXPECT_FLOAT_EQ(g->rz, group[n].rz) << n;
        EXPECT_EQ(g->itemCode, group[n].itemCode) << n;
        EXPECT_STREQ(g->itemName, group[n].itemName) << n;
        EXPECT_EQ(g->lastOfGroup, group[n].last) << n;
        EXPECT_EQ(g->propCode, propB);
    }
    // The largest frame among all units, 141.
    EXPECT_EQ(Session().GetMaxFrame(), 141);
}

TEST_F(EneMapTest, WaitClipFrameAndOrder)
{
    // Wait( 30 ) counts from the last frame 140, so the Following unit after it lands at 140 + 30
    // + 1 = 171 with x 1.
    ASSERT_EQ(Read("Session ( S ) {\n"
                   " Appear( 100 inc 10 , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) for 5\n"
                   " Wait( 30 ) Appear( Following , A , B , FALSE , 1 , 0 , 0 , 0 , 0 , 0 )\n"
                   " ClipFrame( 30 ) Appear( ClipFrame , A , B , FALSE , 2 , 0 , 0 , 0 , 0 , 0 )\n"
                   " Appear( ClipOffset ( 9 ) , A , B , FALSE , 3 , 0 , 0 , 0 , 0 , 0 )\n"
                   " Appear( ClipOffset ( -100 ) , A , B , FALSE , 4 , 0 , 0 , 0 , 0 , 0 )\n"
                   " Appear( 171 , A , B , FALSE , 5 , 0 , 0 , 0 , 0 , 0 )\n"
                   "}"),
              1)
        << log.Take();
    // 171 from Wait, 202 = 171 + 30 + 1, 211 = 202 + 9, 102 = 202 - 100; equal frames keep file order.
    EXPECT_EQ(Frames(), (std::vector<int>{100, 102, 110, 120, 130, 140, 171, 171, 202, 211}));
    // Two units share frame 171: the Following one (x 1) was written before the explicit 171 (x 5)
    // and stays ahead of it after sorting.
    EXPECT_FLOAT_EQ(Session().GetUnit(6)->x, 1.0f);
    EXPECT_FLOAT_EQ(Session().GetUnit(7)->x, 5.0f);
    // ClipOffset( -100 ) from 202 gives 102, which sorts second, right after 100.
    EXPECT_FLOAT_EQ(Session().GetUnit(1)->x, 4.0f);
}

// S holds 15 units at frames 0 to 140, and the second T, whose only unit is at 9, replaces the
// first. Block starts: 1000; then Following adds S's last frame and 1, giving 1000 + 140 + 1 =
// 1141; then 1141 + 9 + 1 = 1151.
TEST_F(EneMapTest, SessionBlocks)
{
    ASSERT_EQ(Read("Session ( S ) { Appear( 0 inc 10 , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) for 15 }\n"
                   "Session ( T ) { Appear( 5 , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) }\n"
                   "Session ( T ) { Appear( 9 , B , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) }",
                   "SessionBlock ( 1000 , S ) SessionBlock ( Following , T )\n"
                   "SessionBlock ( Following , S )"),
              1)
        << log.Take();
    auto& blocks = reader->GetSessionBlocks();
    ASSERT_EQ(blocks.GetCount(), 3);
    struct {
        int start, units;
    } expect[] = {{1000, 15}, {1141, 1}, {1151, 15}};
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(blocks.GetAt(b)->GetStartFrame(), expect[b].start) << b;
        EXPECT_EQ(blocks.GetAt(b)->GetSession()->GetCount(), expect[b].units) << b;
    }
    EXPECT_EQ(Frames(1), (std::vector<int>{9}));  // the later T replaced the earlier
    // Blocks hold copies with cursors of their own.
    blocks.GetAt(0)->GetSession()->NextUnit();
    // Advancing block 0's cursor leaves block 2, which also plays S, on its first unit at frame 0.
    EXPECT_EQ(blocks.GetAt(2)->GetSession()->GetCurrentUnit()->frameOffset, 0);
}

// Every case must make Exec return 0 and log its text. The cases are a Following with nothing
// before it, an Appear at ClipFrame before any ClipFrame, a session holding only a Wait or only a
// ClipFrame, and a semicolon in an item list. They also cover an unknown command, a first block at
// Following, a start written as the two tokens "-" and "5", an unknown map entry, and a block
// naming an undefined session.
TEST_F(EneMapTest, ProblemsAreReportedAtLoad)
{
    const std::string ok = "Appear( 0 , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 )";
    struct Case {
        std::string sessions, map;
        const char* message;
    } cases[] = {
        {"Session ( S ) { Appear( Following , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) }", "SessionBlock ( 0 , S )",
         "Following"},
        {"Session ( S ) { " + ok + " Appear( ClipFrame , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) }",
         "SessionBlock ( 0 , S )", "ClipFrame"},
        {"Session ( S ) { Wait( 3 ) }", "SessionBlock ( 0 , S )", "OnEneMapSessionSessionWait"},
        {"Session ( S ) { ClipFrame( 3 ) }", "SessionBlock ( 0 , S )", "OnEneMapSessionSessionClipFrame"},
        {"Session ( S ) { Appear( 0 , A , B ( 0 ; 2 ) , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) }", "SessionBlock ( 0 , S )",
         "[;]"},
        {"Session ( S ) { Vanish( 3 ) }", "SessionBlock ( 0 , S )", "[Vanish]"},
        {"Session ( S ) { " + ok + " }", "SessionBlock ( Following , S )", "Following"},
        {"Session ( S ) { " + ok + " }", "SessionBlock ( - 5 , S )", "JudgeToken"},
        {"Session ( S ) { " + ok + " }", "Block ( 0 , S )", "[Block]"},
        // A typo in a session's name would drop its wave without a word.
        {"Session ( S ) { " + ok + " }", "SessionBlock ( 0 , S )\nSessionBlock ( 150 , Swopos )",
         "CGEneMapReader::OnEneMapSessionBlock : EneMap.cfg(3):セッション[Swopos]は定義されていません。"},
    };
    for (const Case& c : cases) {
        // Messages are matched by substring; the session and map texts go into the failure output
        // so the row can be found.
        EXPECT_EQ(Read(c.sessions, c.map), 0) << c.sessions << " | " << c.map;
        EXPECT_NE(log.Take().find(c.message), std::string::npos) << c.sessions << " | " << c.map;
    }
    // A file with sessions but no EneMap block loads, yet Exec returns 0 and reports the problem
    // from Exec itself.
    WriteText("Half.cfg", "EneMapSession { Session ( S ) { } }\n");
    CGEneMapReader half;
    half.Initialize();
    ASSERT_EQ(half.LoadFile("Half.cfg"), 1);
    EXPECT_EQ(half.Exec(), 0);
    EXPECT_NE(log.Take().find("CGEneMapReader::Exec"), std::string::npos);
}

TEST_F(EneMapTest, LongNamesAreCutOnACharacterBoundary)
{
    // 62 ASCII bytes and then a two-byte character: it would end at byte 64.
    std::string name(62, 'n');
    name += "\x83\x5C";  // CP932 katakana "so": its trail byte is a backslash
    // The name is quoted so all its bytes reach the reader as one token.
    ASSERT_EQ(Read("Session ( S ) { Appear( 0 , '" + name + "' , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 ) }"), 1);
    // The name keeps its 62 ASCII bytes and drops the two-byte character whole, not just its trail
    // byte. The cut name is not registered, so the property code is -1, and the log mentions 63.
    EXPECT_EQ(std::string(Session().GetUnit(0)->propName), std::string(62, 'n'));
    EXPECT_EQ(Session().GetUnit(0)->propCode, -1);
    EXPECT_NE(log.Take().find("63"), std::string::npos);
}

// Counts and frame sums beyond what a map can hold are refused with the
// file and line, instead of eating memory or overflowing.
TEST_F(EneMapTest, CountsAndFramesBeyondTheirLimitsAreRefusedWithFileAndLine)
{
    // One Appear line with ten arguments; tail adds a clause such as " for 5" after the closing
    // parenthesis.
    auto appear = [](const std::string& frame, const std::string& tail = "") {
        return " Appear( " + frame + " , A , B , FALSE , 0 , 0 , 0 , 0 , 0 , 0 )" + tail + "\n";
    };
    // The session opens on line 5: line 6 is its first entry.
    auto session = [](const std::string& body) { return "Session ( S ) {\n" + body + "}"; };
    // A 10000-unit session and six blocks holding copies of it: 70000 units.
    std::string sixBlocks = "SessionBlock ( 0 , S )";
    // The first block starts at 0 and five more follow it.
    for (int i = 1; i < 6; ++i) sixBlocks += " SessionBlock ( Following , S )";
    // Sums behind the messages: 2147483000 + 4 × 1000 = 2147487000 at the fifth step, and
    // 2147483647 + 60 = 2147483707 for the Wait. Following after 2147483647 gives 2147483648, and
    // so does ClipFrame( 2147483647 ) after frame 0, as 0 + 2147483647 + 1. ClipFrame( -1 ) after
    // -2147483647 sets -2147483647, and ClipOffset( -2147483647 ) from there gives -4294967294. A
    // Following block after one at 2147483647 needs 2147483648. Each is outside int32, and a for
    // count of 10000 loads while 2147483647 is refused.
    struct Case {
        std::string sessions, map;
        const char* message; // empty: the map loads
    } cases[] = {
        {session(appear("0", " for 2147483647")), "SessionBlock ( 0 , S )",
         "EneMap.cfg(6):for の回数(2147483647)が上限(10000)を超えています。"},
        {session(appear("0", " for 10000")), "SessionBlock ( 0 , S )", ""},
        {session(appear("2147483000 inc 1000", " for 5")), "SessionBlock ( 0 , S )",
         "EneMap.cfg(6):フレーム値(2147487000)が扱える範囲を超えています。"},
        {session(appear("2147483647") + " Wait( 60 )\n"), "SessionBlock ( 0 , S )",
         "OnEneMapSessionSessionWait : EneMap.cfg(7):フレーム値(2147483707)"},
        {session(appear("2147483647") + appear("Following")), "SessionBlock ( 0 , S )",
         "GetAppearCount : EneMap.cfg(7):フレーム値(2147483648)"},
        {session(appear("0") + " ClipFrame( 2147483647 )\n"), "SessionBlock ( 0 , S )",
         "OnEneMapSessionSessionClipFrame : EneMap.cfg(7):フレーム値(2147483648)"},
        {session(appear("-2147483647") + " ClipFrame( -1 )\n" + appear("ClipOffset( -2147483647 )")),
         "SessionBlock ( 0 , S )", "GetAppearCount : EneMap.cfg(8):フレーム値(-4294967294)"},
        {session(appear("0")), "SessionBlock ( 2147483647 , S ) SessionBlock ( Following , S )",
         "OnEneMapSessionBlock : EneMap.cfg(2):フレーム値(2147483648)"},
        {session(appear("0", " for 10000")), sixBlocks,
         "OnEneMapSessionBlock : EneMap.cfg(2):敵の数が上限(50000)を超えています。"},
    };
    for (const Case& c : cases) {
        // Both texts are cut to 60 characters to keep failure output readable.
        const std::string what = c.sessions.substr(0, 60) + " | " + c.map.substr(0, 60);
        // An empty message marks a case that must load with nothing logged.
        const bool loads = *c.message == '\0';
        EXPECT_EQ(Read(c.sessions, c.map), loads ? 1 : 0) << what;
        const std::string errors = log.Take();
        if (loads) EXPECT_EQ(errors, "") << what;
        else EXPECT_NE(errors.find(c.message), std::string::npos) << what << "\n" << errors;
    }
}
