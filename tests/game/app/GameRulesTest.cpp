// Game rules from "Resource/system.dat" and the boss table of "BossData.cfg",
// read from real files in the test's folder.
#include "game/app/GameRules.h"
#include "game/app/TarvoConfig.h"
#include "tests/support/Logs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class GameRulesTest : public mztest::ErrorLogFixture {
protected:
    // Starts each test from built-in rules and a fresh, initialized config singleton, on top of
    // the error-log fixture.
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        ResetGameRules();
        CGTarvoConfig::ReleaseInstance();
        config = CGTarvoConfig::GetInstance();
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(config->Initialize());
    }
    // Undoes SetUp in reverse order, so later suites also see the built-in rules.
    void TearDown() override
    {
        CGTarvoConfig::ReleaseInstance();
        ResetGameRules();
        ErrorLogFixture::TearDown();
    }
    // Writes the text to a file in the test folder and returns what the reader returns: 1 on
    // success, 0 on failure.
    int Read(const std::string& text) { return config->ReadFile(File("system.dat", text).c_str()); }
    int ReadBoss(const std::string& text) { return config->ReadBossData(File("BossData.cfg", text).c_str()); }

    CGTarvoConfig* config = nullptr;
};

TEST_F(GameRulesTest, AFileOfCommentsOnlyLeavesEveryRuleAtItsDefault)
{
    GameRules.SCREEN_WIDTH = 1;  // proves the read does not reset: only the keys it finds
    ResetGameRules();
    ASSERT_EQ(Read("# nothing but a comment\r\n\r\n"), 1);
    // A default-constructed _GameRules holds the built-in values. Each key with an integer member
    // pointer is compared through it, and keys without one are skipped.
    const _GameRules defaults;
    int32_t n = 0;
    const GameRuleKey* keys = GetGameRuleKeys(&n);
    ASSERT_EQ(n, 80);
    for (int32_t i = 0; i < n; ++i) {
        if (keys[i].value) {
            EXPECT_EQ(GameRules.*keys[i].value, defaults.*keys[i].value) << keys[i].key;
        }
    }
    EXPECT_EQ(GameRules.SCREEN_WIDTH, 800);
    EXPECT_EQ(GameRules.STARTING_STAGE, STAGE_TITLE);
    EXPECT_EQ(GameRules.SELECTED_CHARACTER, CHARACTER_SAYUKI);
    EXPECT_FLOAT_EQ(GameRules.ZOUNDS_DAMAGE_RATIO, 2.0f);
    EXPECT_EQ(GameRules.FLOW_BREAK_MOTION_BLUR, 1);
    EXPECT_EQ(GameRules.STAGE6_BOSS, 4500);
}

TEST_F(GameRulesTest, EveryKeyIsReadFromItsLine)
{
    std::string text;
    int32_t n = 0;
    const GameRuleKey* keys = GetGameRuleKeys(&n);
    // A value of each key's own, within its range.
    auto value = [&](int32_t i) { return static_cast<int32_t>(std::min(keys[i].highest, keys[i].lowest + 1000 + i)); };
    for (int32_t i = 0; i < n; ++i) {
        if (keys[i].kind == RULE_INT) text += std::string(keys[i].key) + " " + std::to_string(value(i)) + "\r\n";
    }
    ASSERT_EQ(Read(text), 1);
    for (int32_t i = 0; i < n; ++i) {
        if (keys[i].kind == RULE_INT) {
            EXPECT_EQ(GameRules.*keys[i].value, value(i)) << keys[i].key;
        }
    }
    // A file holding every integer key, each in range, logs nothing.
    EXPECT_EQ(Errors(), "");
}

struct WordCase {
    const char* line;
    int32_t _GameRules::* field;
    int32_t before;
    int32_t expected;
};

TEST_F(GameRulesTest, SwitchesAndWordsAcceptOnlyTheirExactWords)
{
    const WordCase cases[] = {
        {"BGM_SWITCH OFF", &_GameRules::BGM_SWITCH, 1, 0},
        {"BGM_SWITCH ON", &_GameRules::BGM_SWITCH, 0, 1},
        {"BGM_SWITCH on", &_GameRules::BGM_SWITCH, 1, 1},
        {"BGM_SWITCH off", &_GameRules::BGM_SWITCH, 1, 1},
        {"BGM_SWITCH TRUE", &_GameRules::BGM_SWITCH, 0, 0},
        {"MOVIE_TEXTURE ON", &_GameRules::MOVIE_TEXTURE, 0, 1},
        {"STAGE_MOTION_BLUR ON", &_GameRules::STAGE_MOTION_BLUR, 0, 1},
        {"FLOW_BREAK_MOTION_BLUR OFF", &_GameRules::FLOW_BREAK_MOTION_BLUR, 1, 0},
        {"BOMB_MOTION_BLUR ON", &_GameRules::BOMB_MOTION_BLUR, 0, 1},
        {"INFINITE_JIKI_LEFT TRUE", &_GameRules::INFINITE_JIKI_LEFT, 0, 1},
        {"INFINITE_JIKI_LEFT FALSE", &_GameRules::INFINITE_JIKI_LEFT, 1, 0},
        {"INFINITE_JIKI_LEFT ON", &_GameRules::INFINITE_JIKI_LEFT, 0, 0},
        {"STARTING_STAGE STAGEOPERATABLE", &_GameRules::STARTING_STAGE, 2, 1},
        {"STARTING_STAGE STAGE1", &_GameRules::STARTING_STAGE, 2, 5},
        {"STARTING_STAGE STAGE3", &_GameRules::STARTING_STAGE, 2, 7},
        {"STARTING_STAGE STAGE6", &_GameRules::STARTING_STAGE, 2, 10},
        {"STARTING_STAGE ENDING", &_GameRules::STARTING_STAGE, 2, 11},
        {"STARTING_STAGE NAMEENTRY", &_GameRules::STARTING_STAGE, 2, 12},
        {"STARTING_STAGE RANKING", &_GameRules::STARTING_STAGE, 2, 13},
        {"STARTING_STAGE stage2", &_GameRules::STARTING_STAGE, 9, 2},
        {"# no STARTING_STAGE line", &_GameRules::STARTING_STAGE, 9, 2},
        {"SELECTED_CHARACTER ZOUNDS", &_GameRules::SELECTED_CHARACTER, 1, 0},
        {"SELECTED_CHARACTER MISAKI", &_GameRules::SELECTED_CHARACTER, 1, 2},
        {"SELECTED_CHARACTER HITOMI", &_GameRules::SELECTED_CHARACTER, 1, 3},
        {"SELECTED_CHARACTER Hitomi", &_GameRules::SELECTED_CHARACTER, 2, 2},
    };
    // The field is set to the before value first, so each case shows what the read left there.
    // Initialize clears the previous case's values.
    for (const WordCase& c : cases) {
        GameRules.*c.field = c.before;
        ASSERT_TRUE(config->Initialize());
        ASSERT_EQ(Read(std::string(c.line) + "\r\n"), 1) << c.line;
        EXPECT_EQ(GameRules.*c.field, c.expected) << c.line;
    }
}

// Every value that is no number of its kind, or lies outside what a run can
// be played with, keeps the built-in value with one line saying so, at the
// file and line the value comes from.
TEST_F(GameRulesTest, NonsenseValuesKeepTheDefaultWithOneErrorLineEach)
{
    // A value of a million digits is out of range. Its error line shows the first 40 characters
    // followed by "...".
    const std::string digits(1000000, '7');
    struct Case {
        std::string line;
        const char* key;
        double expected;
        std::string error;  // empty: taken without a word
    } cases[] = {
        {"SCREEN_WIDTH 640   # a comment", "SCREEN_WIDTH", 640, ""},
        {"SCREEN_WIDTH = 640", "SCREEN_WIDTH", 800, "SCREEN_WIDTH の値[= 640]は整数ではありません。800 を使います。"},
        {"SCREEN_WIDTH abc", "SCREEN_WIDTH", 800, "SCREEN_WIDTH の値[abc]は整数ではありません。800 を使います。"},
        {"SHOT_POWER 5\n# the value\nSHOT_POWER abc", "SHOT_POWER", 100,
         "SHOT_POWER の値[abc]は整数ではありません。100 を使います。"},
        {"SCREEN_HEIGHT 4x", "SCREEN_HEIGHT", 600, "SCREEN_HEIGHT の値[4x]は整数ではありません。600 を使います。"},
        {"SCREEN_HEIGHT 1e30", "SCREEN_HEIGHT", 600, "[1e30]は整数ではありません。"},
        {"SURFACE_WIDTH 0", "SURFACE_WIDTH", 800, "SURFACE_WIDTH の値[0]は範囲外です(1～16384)。800 を使います。"},
        {"VIEW_WIDTH 16385", "VIEW_WIDTH", 800, "[16385]は範囲外です(1～16384)。"},
        {"VIEW_HEIGHT " + digits, "VIEW_HEIGHT", 480,
         "VIEW_HEIGHT の値[" + digits.substr(0, 40) + "...]は範囲外です(1～16384)。480 を使います。"},
        {"VIEW_HEIGHT \x01\x02\xff\x81\x40", "VIEW_HEIGHT", 480, "[\\x01\\x02\\xFF\x81\x40]は整数ではありません。"},
        {"DEFAULT_JIKI_LEFT -1", "DEFAULT_JIKI_LEFT", 4, "DEFAULT_JIKI_LEFT の値[-1]は範囲外です(0～1000000000)。4 を使います。"},
        {"DEFAULT_JIKI_LEFT +2", "DEFAULT_JIKI_LEFT", 2, ""},
        {"DEFAULT_CREDIT_LAST -3", "DEFAULT_CREDIT_LAST", 3, "DEFAULT_CREDIT_LAST の値[-3]は範囲外です(0～9)。3 を使います。"},
        {"DEFAULT_CREDIT_LAST 9", "DEFAULT_CREDIT_LAST", 9, ""},
        {"DEFAULT_CREDIT_LAST 10", "DEFAULT_CREDIT_LAST", 3, "[10]は範囲外です(0～9)。"},
        {"DEFAULT_SHOT_LEVEL 4", "DEFAULT_SHOT_LEVEL", 4, ""},
        {"DEFAULT_SHOT_LEVEL 5", "DEFAULT_SHOT_LEVEL", 0, "[5]は範囲外です(0～4)。"},
        {"INITIAL_SCORE 2147483647", "INITIAL_SCORE", 2147483647, ""},
        {"INITIAL_SCORE 2147483648", "INITIAL_SCORE", 0, "[2147483648]は範囲外です(0～2147483647)。"},
        {"SHOT_POWER 1000000000", "SHOT_POWER", 1000000000, ""},
        {"SHOT_POWER 1000000001", "SHOT_POWER", 100, "[1000000001]は範囲外です(0～1000000000)。"},
        {"ZOUNDS_DAMAGE_RATIO 0.005", "ZOUNDS_DAMAGE_RATIO", 0.005, ""},
        {"ZOUNDS_DAMAGE_RATIO 1.5e1", "ZOUNDS_DAMAGE_RATIO", 2, "[1.5e1]は実数ではありません。2 を使います。"},
        {"ZOUNDS_DAMAGE_RATIO nan", "ZOUNDS_DAMAGE_RATIO", 2, "ZOUNDS_DAMAGE_RATIO の値[nan]は実数ではありません。2 を使います。"},
        {"ZOUNDS_DAMAGE_RATIO 1000.5", "ZOUNDS_DAMAGE_RATIO", 2, "[1000.5]は範囲外です(0～1000)。"},
        {"ZOUNDS_DAMAGE_RATIO -0.5", "ZOUNDS_DAMAGE_RATIO", 2, "[-0.5]は範囲外です(0～1000)。"},
        {"BGM_SWITCH on", "BGM_SWITCH", 1, "BGM_SWITCH の値[on]はON か OFF ではありません。ON を使います。"},
        {"BGM_SWITCH OFF ON", "BGM_SWITCH", 1, "[OFF ON]はON か OFF ではありません。"},
        {"INFINITE_JIKI_LEFT ON", "INFINITE_JIKI_LEFT", 0, "[ON]はTRUE か FALSE ではありません。FALSE を使います。"},
        {"STARTING_STAGE stage2", "STARTING_STAGE", STAGE_TITLE, "[stage2]は認識できない名前です。TITLE を使います。"},
        {"SELECTED_CHARACTER Hitomi", "SELECTED_CHARACTER", CHARACTER_SAYUKI,
         "[Hitomi]は認識できない名前です。SAYUKI を使います。"},
        // A key without a value keeps its default, and says so.
        {"DEMO_COUNT", "DEMO_COUNT", 7000, "(1):キー[DEMO_COUNT]に値がありません。この行は使われません。"},
        {"CLEAR_BONUS 5\nCLEAR_BONUS 7", "CLEAR_BONUS", 7, ""},  // the last line counts
        {"CLEAR_BONUS 5x\nCLEAR_BONUS 7", "CLEAR_BONUS", 7, ""},
    };
    int32_t n = 0;
    const GameRuleKey* keys = GetGameRuleKeys(&n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        // Rules, log and config are reset for each case, so each error count covers that case
        // alone.
        ResetGameRules();
        ResetLog();
        ASSERT_TRUE(config->Initialize());
        ASSERT_EQ(Read(c.line + "\n"), 1);
        // Finds the key's entry by name. Integer keys are read through value and real keys through
        // real, then compared as floats.
        const GameRuleKey* k = std::find_if(keys, keys + n, [&](const GameRuleKey& x) { return !std::strcmp(x.key, c.key); });
        ASSERT_NE(k, keys + n);
        const double got = k->value ? GameRules.*k->value : GameRules.*k->real;
        EXPECT_FLOAT_EQ(static_cast<float>(got), static_cast<float>(c.expected));
        if (c.error.empty()) {
            EXPECT_EQ(Errors(), "");
        } else {
            EXPECT_NE(Errors().find(c.error), std::string::npos) << Errors();
            // A rejected value logs exactly one line.
            EXPECT_EQ(mztest::LineCount(Errors()), 1) << Errors();
            const std::string at = "[error] CGTarvoConfig::ReadFile : " + (dir / "system.dat").string() + "(" +
                                   std::to_string(std::count(c.line.begin(), c.line.end(), '\n') + 1) + "):";
            EXPECT_EQ(Errors().rfind(at, 0), 0u) << Errors();
        }
    }
}

TEST_F(GameRulesTest, OtherKeysStayReadableByName)
{
    // Keys outside the rules table keep their raw text, readable with GetValue. A key never
    // written reads as an empty string.
    ASSERT_EQ(Read("CONVERSATION_EVENT OFF\nBACKBALL_SHIFTMODE TRUE\n"), 1);
    EXPECT_STREQ(config->GetValue("CONVERSATION_EVENT"), "OFF");
    EXPECT_STREQ(config->GetValue("BACKBALL_SHIFTMODE"), "TRUE");
    EXPECT_STREQ(config->GetValue("ABSENT"), "");
    EXPECT_EQ(Errors(), "");
}

// A line the game does not use is named: a misspelt key with the key it
// meant, a key of its own, a key without a value; a file of bytes that is no
// rules file at all by its first lines and a count of the rest.
TEST_F(GameRulesTest, LinesTheGameDoesNotUseAreNamed)
{
    // The file's lines are numbered from 1, counting the comment line. The misspelt key leaves
    // SCREEN_WIDTH at 800 while VIEW_WIDTH is read.
    ASSERT_EQ(Read("# rules\nSCREEN_WIDHT 640\nSCREEN_HEIGHT\nMY_OWN_KEY 3\nVIEW_WIDTH 640\n"), 1);
    EXPECT_EQ(GameRules.SCREEN_WIDTH, 800);
    EXPECT_EQ(GameRules.VIEW_WIDTH, 640);
    const std::string at = "[error] CGTarvoConfig::ReadFile : " + (dir / "system.dat").string();
    EXPECT_EQ(Errors(), at + "(2):キー[SCREEN_WIDHT]はゲームの読まないキーです。SCREEN_WIDTH の誤りではありませんか。"
                             "この行は使われません。\n" +
                            at + "(3):キー[SCREEN_HEIGHT]に値がありません。この行は使われません。\n" + at +
                            "(4):キー[MY_OWN_KEY]はゲームの読まないキーです。この行は使われません。\n");

    ResetLog();
    std::string noise;
    // A fixed seed makes the noise the same on every run. Each of the 30 lines starts with byte
    // 0x01 and carries 20 bytes with the high bit set.
    uint32_t x = 7;
    for (int line = 0; line < 30; ++line) {
        noise += '\x01';
        for (int i = 0; i < 20; ++i) {
            x = x * 1103515245u + 12345u;
            noise += static_cast<char>(0x80 | (x >> 16));
        }
        noise += '\n';
    }
    ASSERT_EQ(Read(noise), 1);
    const std::string errors = Errors();
    // Only the first ten bad lines are named. One more line counts the other 20, making 11.
    EXPECT_EQ(mztest::LineCount(errors), 11) << errors;
    EXPECT_NE(errors.find(at + "(1):キー[\\x01"), std::string::npos) << errors;
    EXPECT_NE(errors.find(at + "(10):キー["), std::string::npos) << errors;
    EXPECT_NE(errors.find(at + " にはほかにも使われない行が 20 行あります。\n"), std::string::npos) << errors;
}

TEST_F(GameRulesTest, AMissingOrBrokenSettingsFileFailsTheRead)
{
    // A missing file fails the read, and so does an unclosed quote anywhere in the file.
    EXPECT_EQ(config->ReadFile((dir / "absent.dat").c_str()), 0);
    EXPECT_EQ(Read("SCREEN_WIDTH 640\nTITLE 'unclosed\nSCREEN_HEIGHT 400\n"), 0);
}

TEST_F(GameRulesTest, TheDemoSetsSettingsAreTheDefaults)
{
    // Reading the shipped system.dat must leave every rule byte for byte equal to a
    // default-constructed _GameRules.
    ASSERT_EQ(config->ReadFile(MZ_SOURCE_DIR "/content/Resource/system.dat"), 1);
    const _GameRules defaults;
    EXPECT_EQ(std::memcmp(&GameRules, &defaults, sizeof defaults), 0);
    EXPECT_STREQ(config->GetValue("CONVERSATION_EVENT"), "ON");
}

// The boss fixture: CRLF lines with blank and comment lines, a malformed line,
// the RELATIVE form, a duplicate key and an unclosed quote.
TEST_F(GameRulesTest, BossLinesAreReadByShapeAndTheLastOfAKeyCounts)
{
    ASSERT_EQ(ReadBoss("# boss table\r\n"
                       "\r\n"
                       "ST1_Boss_Appear_Z = BossProp ( -10.5 , 20 , 300 )\r\n"
                       "ST1_MBoss_Appear_S = Short ( 1 , 2 )\r\n"
                       "ST2_Boss_Z = RELATIVE\r\n"
                       "ST3_Boss_H = First ( 1 , 1 , 1 )\r\n"
                       "ST3_Boss_H = Second ( 2 , 3 , 4 )   # comment after an entry\r\n"),
              1);
    EXPECT_NE(Errors().find("BossData.cfg(4)"), std::string::npos) << Errors();
    EXPECT_EQ(Errors().find("(1)"), std::string::npos);
    EXPECT_EQ(Errors().find("(2)"), std::string::npos);
    EXPECT_EQ(config->GetBossDataCount(), 3);

    // The key is built as "ST", the stage, "_", the entry name, "_" and a letter for the
    // character. Stage 1, Boss_Appear and ZOUNDS give ST1_Boss_Appear_Z.
    CGBossData boss = config->GetBossData(1, "Boss_Appear", CHARACTER_ZOUNDS);
    EXPECT_STREQ(boss.key.GetText(), "ST1_Boss_Appear_Z");
    EXPECT_STREQ(boss.property.GetText(), "BossProp");
    EXPECT_FLOAT_EQ(boss.x, -10.5f);
    EXPECT_FLOAT_EQ(boss.y, 20.0f);
    EXPECT_FLOAT_EQ(boss.z, 300.0f);

    CGBossData relative = config->GetBossData(2, "Boss", CHARACTER_ZOUNDS);
    EXPECT_STREQ(relative.property.GetText(), "RELATIVE");
    // RELATIVE carries no coordinates, so X stays 0.
    EXPECT_EQ(relative.x, 0.0f);

    CGBossData last = config->GetBossData(3, "Boss", CHARACTER_HITOMI);
    EXPECT_STREQ(last.property.GetText(), "Second");
    EXPECT_FLOAT_EQ(last.z, 4.0f);

    // The only MBoss_Appear entry was the malformed line, so the lookup finds nothing. It returns
    // a null property and zero coordinates.
    CGBossData none = config->GetBossData(1, "MBoss_Appear", CHARACTER_SAYUKI);
    EXPECT_EQ(none.property.GetText(), nullptr);
    EXPECT_EQ(none.x, 0.0f);
}

TEST_F(GameRulesTest, AnUnclosedQuoteOrAMissingFileFailsTheBossRead)
{
    EXPECT_EQ(ReadBoss("ST1_Boss_Z = A ( 1 , 2 , 3 )\r\nST1_Boss_S = B ( 1 , 2 , 3 )\r\nST1_Boss_M = 'C ( 1 , 2 , 3 )\r\n"
                       "ST1_Boss_H = D ( 1 , 2 , 3 )\r\n"),
              0);
    EXPECT_NE(Errors().find("(3)"), std::string::npos) << Errors();
    EXPECT_EQ(config->ReadBossData((dir / "absent.cfg").c_str()), 0);
}

TEST_F(GameRulesTest, TheDemoSetsBossTableHasEveryEntryTheStagesLookUp)
{
    ASSERT_EQ(config->ReadBossData(MZ_SOURCE_DIR "/content/Resource/BossData.cfg"), 1);
    EXPECT_EQ(Errors(), "");
    // Four characters each look up four entries on stages 1, 2, 3 and 6, eight on stage 4 and six
    // on stage 5: 4 × (16 + 8 + 6) = 120.
    EXPECT_EQ(config->GetBossDataCount(), 120);
    const char* four[] = {"MBoss_Appear", "MBoss", "Boss_Appear", "Boss"};
    const char* fourth[] = {"MBoss1_Appear", "MBoss1", "MBoss2_Appear", "MBoss2",
                            "MBoss3_Appear", "MBoss3", "Boss_Appear",   "Boss"};
    const char* fifth[] = {"MBoss1_Appear", "MBoss1", "MBoss2_Appear", "MBoss2", "Boss_Appear", "Boss"};
    for (int c = 0; c < 4; ++c) {
        for (int stage : {1, 2, 3, 6}) {
            for (const char* e : four) EXPECT_NE(config->GetBossData(stage, e, c).property.GetText(), nullptr);
        }
        for (const char* e : fourth) EXPECT_NE(config->GetBossData(4, e, c).property.GetText(), nullptr);
        for (const char* e : fifth) EXPECT_NE(config->GetBossData(5, e, c).property.GetText(), nullptr);
        // On stage 4 the property of MBoss1 is "Boss" and that of Boss is "Zounds", for every
        // character.
        EXPECT_STREQ(config->GetBossData(4, "MBoss1", c).property.GetText(), "Boss");
        EXPECT_STREQ(config->GetBossData(4, "Boss", c).property.GetText(), "Zounds");
    }
}

}  // namespace
