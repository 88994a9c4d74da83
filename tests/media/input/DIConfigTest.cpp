// The input blocks of a script: triggers, assignments, key names, and every way
// a hand-written script can go wrong.
#include "tests/support/InputKit.h"
#include "tests/support/Logs.h"
#include "media/input/DIConfig.h"

using namespace mztest;

namespace {

class InputScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder takes the case's name alone, and remove_all comes before create_directories,
        // so a script left by an earlier run of the same case is gone before this one writes its
        // own.
        dir = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Writes the script and runs a fresh reader over it; the result of Exec.
    int Read(CGDIConfig& reader, const std::string& script)
    {
        // Every call writes the same input.cfg, so a second Read in one case replaces the first
        // script. The reader must be Initialized before LoadFile and Exec, and only Exec's result
        // is handed back: 1 when the whole script was read, 0 when any entry failed.
        const fs::path path = dir / "input.cfg";
        WriteBytes(path, std::vector<uint8_t>(script.begin(), script.end()));
        EXPECT_EQ(reader.Initialize(), 1);
        EXPECT_EQ(reader.LoadFile(path.c_str()), 1);
        return reader.Exec();
    }
    // Builds the expected table with Assign from the (joystick button, key) pairs and compares
    // each of the DI_BUTTON_MAX entries. Slots past the listed pairs must match Assign's own
    // entries there too, so the shorter lists also check that nothing was written beyond them.
    static void ExpectEntries(const _DISemantics& s, std::initializer_list<std::pair<int32_t, uint8_t>> want,
                              const char* what)
    {
        const _DISemantics w = Assign(want);
        for (int i = 0; i < DI_BUTTON_MAX; ++i) {
            EXPECT_EQ(s.Trriger[i].lButton, w.Trriger[i].lButton) << what << " entry " << i;
            EXPECT_EQ(s.Trriger[i].byKey, w.Trriger[i].byKey) << what << " entry " << i;
        }
    }
    fs::path dir;
};

TEST(KeyCode, NamesAndCharacters)
{
    struct Case {
        const char* text;
        int code;
    };
    // Single characters give their upper-case code, so "z" and "Z" both give 0x5A. Named keys
    // match only in upper case and without a VK_ prefix, so "Return" and "VK_RETURN" give 0.
    // Unknown names such as F25, OEM_1 and "zz", the empty string and punctuation also give 0, the
    // value the script reader rejects.
    const Case cases[] = {
        {"z", 0x5A},       {"Z", 0x5A},         {"x", 0x58},       {"5", 0x35},       {"0", 0x30},
        {"RETURN", 0x0D},  {"Return", 0},       {";", 0},          {"", 0},           {"VK_RETURN", 0},
        {"KANA", 0x15},    {"HANGEUL", 0x15},   {"HANGUL", 0x15},  {"HANJA", 0x19},   {"KANJI", 0x19},
        {"LBUTTON", 0x01}, {"BACK", 0x08},      {"ESCAPE", 0x1B},  {"SPACE", 0x20},   {"LEFT", 0x25},
        {"UP", 0x26},      {"RIGHT", 0x27},     {"DOWN", 0x28},    {"LWIN", 0x5B},    {"NUMPAD0", 0x60},
        {"NUMPAD9", 0x69}, {"F1", 0x70},        {"F24", 0x87},     {"F25", 0},        {"NUMLOCK", 0x90},
        {"LSHIFT", 0xA0},  {"ATTN", 0xF6},      {"OEM_CLEAR", 0xFE}, {"OEM_1", 0},    {"zz", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CGDIConfig::GetKeyCode(c.text), c.code) << "[" << c.text << "]";
    // A null name gives 0 like any other unknown text.
    EXPECT_EQ(CGDIConfig::GetKeyCode(nullptr), 0);
}

TEST_F(InputScript, TriggersAndAssignments)
{
    // A list of exactly DI_BUTTON_MAX names, D first and A in every other slot, checks that a full
    // list is taken and that both its first slot and its last slot are filled.
    std::string full = "  Semantics ( Full ) = ( D";
    for (int i = 1; i < DI_BUTTON_MAX; ++i) full += " , A";
    full += " )\n";
    CGDIConfig reader;
    // The script covers a trailing # comment, joystick button -1, the highest button 31 with F24,
    // a name listed twice, and an empty list. All of these must be accepted.
    ASSERT_EQ(Read(reader, "TrrigerSettings\n{\n"
                           "  Trriger ( A ) = ( 0 , z )\n"
                           "  Trriger ( B ) = ( 1 , x )\n"
                           "  Trriger ( C ) = ( -1 , RETURN )\n"
                           "  Trriger ( D ) = ( 31 , F24 ) # last joystick button\n"
                           "}\n"
                           "InputSemantics\n{\n"
                           "  Semantics ( Player1 ) = ( A , B , C )\n"
                           "  Semantics ( P ) = ( A , A )\n"
                           "  Semantics ( Empty ) = ( )\n"
                           "  Semantics ( Last ) = ( D )\n" +
                               full + "}\n"),
              1);
    CGHash<_DISemantics>& table = reader.GetSemanticsHash();
    ASSERT_EQ(table.Contains("Player1"), 1);
    ExpectEntries(table.Find("Player1"), {{0, 0x5A}, {1, 0x58}, {-1, 0x0D}}, "Player1");
    ExpectEntries(table.Find("P"), {{0, 0x5A}, {0, 0x5A}}, "P");
    ASSERT_EQ(table.Contains("Empty"), 1);
    ExpectEntries(table.Find("Empty"), {}, "Empty");
    // Trigger D is joystick button 31 with F24 (0x87).
    ExpectEntries(table.Find("Last"), {{31, 0x87}}, "Last");
    // In Full, slot 0 holds D, so its button is 31, and slot 31 holds A, so its key is z (0x5A).
    EXPECT_EQ(table.Find("Full").Trriger[0].lButton, 31);
    EXPECT_EQ(table.Find("Full").Trriger[31].byKey, 0x5A);

    // An absent name: all zero, told apart only by Contains.
    EXPECT_EQ(table.Contains("Player2"), 0);
    const _DISemantics& none = table.Find("Player2");
    for (const auto& t : none.Trriger) {
        EXPECT_EQ(t.lButton, 0);
        EXPECT_EQ(t.byKey, 0);
    }
}

// InputSemantics comes first in the file but still resolves triggers defined later. A block with
// an unknown name is skipped without failing Exec and without defining X.
TEST_F(InputScript, AssignmentsBeforeTriggersInTheFileStillResolve)
{
    CGDIConfig reader;
    ASSERT_EQ(Read(reader, "InputSemantics { Semantics ( Player1 ) = ( Shot , Skip ) }\n"
                           "Other { Semantics ( X ) = ( Nope ) }\n"
                           "TrrigerSettings { Trriger ( Shot ) = ( 0 , Z ) Trriger ( Skip ) = ( -1 , SPACE )\n"
                           "  Trriger ( Shot ) = ( 2 , C ) }\n"),
              1);
    // A later trigger of the same name replaces the earlier one.
    ExpectEntries(reader.GetSemanticsHash().Find("Player1"), {{2, 'C'}, {-1, VK_SPACE}}, "Player1");
    EXPECT_EQ(reader.GetSemanticsHash().Contains("X"), 0);
}

TEST_F(InputScript, BrokenScriptsFailWithTheirLine)
{
    const std::string triggers = "TrrigerSettings\n{\n  Trriger ( A ) = ( 0 , Z )\n";
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> messages; // each must appear in the error log
    };
    // Thirty-three names, one more than an assignment holds.
    std::string many = "  Semantics ( Many ) = ( A";
    for (int i = 1; i < 33; ++i) many += " , A";
    many += " )\n";
    // Messages are matched as substrings. Trigger errors print the line as "[ 4 ]" with spaces,
    // assignment errors as "[7]" without them, and unknown commands name the script's full path.
    const Case cases[] = {
        {"key name in the wrong case", triggers + "  Trriger ( D ) = ( 2 , Return )\n}\n",
         {"[ 4 ]行目。指定されたキー指定文字列[ Return ]が不正です。", "TrrigerSettings ブロックの処理中にエラー"}},
        {"key that is no key", triggers + "  Trriger ( E ) = ( 2 , ; )\n}\n", {"[ 4 ]行目", "[ ; ]が不正です"}},
        {"joystick button above 31", triggers + "  Trriger ( F ) = ( 40 , X )\n}\n",
         {"[ 4 ]行目。ジョイスティックのボタン番号[ 40 ]が不正です"}},
        {"joystick button below -1", triggers + "  Trriger ( G ) = ( -2 , X )\n}\n", {"[ 4 ]行目", "[ -2 ]"}},
        {"unknown command", triggers + "  Trigger ( H ) = ( 1 , X )\n}\n",
         {"ExecTrrigerSettings : " + (dir / "input.cfg").string() + " 4行目 不正なコマンド [Trigger]"}},
        {"no opening brace", "TrrigerSettings\n  Trriger ( A ) = ( 0 , Z )\n", {"ブロックの構造が不正です"}},
        {"block never closed", triggers, {"ブロックの構造が不正です"}},
        {"undefined trigger", triggers + "}\nInputSemantics\n{\n  Semantics ( P ) = ( A , Nope )\n}\n",
         {"不正なトリガ名 [Nope] が指定されています。", "InputSemantics ブロックの処理中にエラー"}},
        {"33 trigger names", triggers + "}\nInputSemantics\n{\n" + many + "}\n", {"[7]行目。トリガ名が多すぎます"}},
        {"missing comma", triggers + "}\nInputSemantics\n{\n  Semantics ( P ) = ( A A )\n}\n",
         {"[7]行目。不正な文字列[ A ]が指定されています。"}},
        {"list cut off", triggers + "}\nInputSemantics\n{\n  Semantics ( P ) = ( A ,\n}\n",
         {"[7]行目。予期せぬEOFが検出されました。"}},
        {"block cut off", triggers + "}\nInputSemantics\n{\n  Semantics ( P ) = ( A ,", {"ブロックの構造が不正です"}},
        {"unknown command in the assignments", triggers + "}\nInputSemantics\n{\n  Semantic ( P ) = ( A )\n}\n",
         {"ExecInputSemantics : " + (dir / "input.cfg").string() + " 7行目 不正なコマンド [Semantic]"}},
    };
    for (const Case& k : cases) {
        // Each case gets its own log and its own reader, so a message found here cannot come from
        // an earlier case.
        ErrorLog errors;
        CGDIConfig reader;
        EXPECT_EQ(Read(reader, k.script), 0) << k.name;
        const std::string text = errors.Text();
        EXPECT_FALSE(text.empty()) << k.name;
        for (const std::string& m : k.messages) EXPECT_NE(text.find(m), std::string::npos) << k.name << ": " << text;
    }
}

// What was read before a failing entry stays.
TEST_F(InputScript, EntriesBeforeAFaultRemain)
{
    // Good is stored before Bad fails on the undefined trigger B. Exec then returns 0, but Good
    // stays in the table while Bad is never added.
    ErrorLog errors;
    CGDIConfig reader;
    EXPECT_EQ(Read(reader, "TrrigerSettings { Trriger ( A ) = ( 0 , Z ) }\n"
                           "InputSemantics { Semantics ( Good ) = ( A ) Semantics ( Bad ) = ( B ) }\n"),
              0);
    EXPECT_EQ(reader.GetSemanticsHash().Contains("Good"), 1);
    EXPECT_EQ(reader.GetSemanticsHash().Contains("Bad"), 0);
}

// The demo content's own file gives the five buttons a player expects.
TEST_F(InputScript, DemoContentPlayer1)
{
    CGDIConfig reader;
    ASSERT_EQ(reader.Initialize(), 1);
    // This reads the file kept in the source tree, not one the test writes.
    ASSERT_EQ(reader.LoadFile(MZ_SOURCE_DIR "/content/Tarvo.cfg"), 1);
    ASSERT_EQ(reader.Exec(), 1);
    ASSERT_EQ(reader.GetSemanticsHash().Contains("Player1"), 1);
    const _DISemantics& player1 = reader.GetSemanticsHash().Find("Player1");
    ExpectEntries(player1, {{0, 'Z'}, {1, 'X'}, {2, 'C'}, {3, 'P'}, {4, 'V'}}, "Player1");

    // The joystick subsystem must be up before InitJoystick, and it is shut down again at the end
    // so the state does not carry over.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    DICONTROL c(8);
    c.InitJoystick(NoJoystick());
    c.SetJoyAssign(player1);
    // The controller counts the five logical buttons that the file assigns.
    EXPECT_EQ(c.GetButtonCount(), 5u);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
