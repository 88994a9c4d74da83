// Game rules from "Resource/system.dat" and the boss table of "BossData.cfg",
// read from real files in the test's folder.
#include "game/app/GameRules.h"
#include "game/app/TarvoConfig.h"
#include "tests/support/Logs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class GameRulesTest : public mztest::ErrorLogFixture {
protected:
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        ResetGameRules();
        CGTarvoConfig::ReleaseInstance();
        config = CGTarvoConfig::GetInstance();
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(config->Initialize());
    }
    void TearDown() override
    {
        CGTarvoConfig::ReleaseInstance();
        ResetGameRules();
        ErrorLogFixture::TearDown();
    }
    int Read(const std::string& text) { return config->ReadFile(File("system.dat", text).c_str()); }
    int ReadBoss(const std::string& text) { return config->ReadBossData(File("BossData.cfg", text).c_str()); }

    CGTarvoConfig* config = nullptr;
};

TEST_F(GameRulesTest, AFileOfCommentsOnlyLeavesEveryRuleAtItsDefault)
{
    GameRules.SCREEN_WIDTH = 1;  // proves the read does not reset: only the keys it finds
    ResetGameRules();
    ASSERT_EQ(Read("# nothing but a comment\r\n\r\n"), 1);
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
    for (int32_t i = 0; i < n; ++i) {
        if (keys[i].kind == RULE_INT) text += std::string(keys[i].key) + " " + std::to_string(1000 + i) + "\r\n";
    }
    ASSERT_EQ(Read(text), 1);
    for (int32_t i = 0; i < n; ++i) {
        if (keys[i].kind == RULE_INT) EXPECT_EQ(GameRules.*keys[i].value, 1000 + i) << keys[i].key;
    }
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
    for (const WordCase& c : cases) {
        GameRules.*c.field = c.before;
        ASSERT_TRUE(config->Initialize());
        ASSERT_EQ(Read(std::string(c.line) + "\r\n"), 1) << c.line;
        EXPECT_EQ(GameRules.*c.field, c.expected) << c.line;
    }
}

TEST_F(GameRulesTest, NumbersReadAsTheyAlwaysHaveWithoutOverflowing)
{
    ASSERT_EQ(Read("SCREEN_WIDTH abc\nSCREEN_HEIGHT 12abc\nSURFACE_WIDTH -40\nVIEW_WIDTH 99999999999\n"
                   "VIEW_HEIGHT -99999999999\nZOUNDS_DAMAGE_RATIO 0.5\nDEMO_COUNT\nCLEAR_BONUS 5\nCLEAR_BONUS 7\n"),
              1);
    EXPECT_EQ(GameRules.SCREEN_WIDTH, 0);
    EXPECT_EQ(GameRules.SCREEN_HEIGHT, 12);
    EXPECT_EQ(GameRules.SURFACE_WIDTH, -40);
    EXPECT_EQ(GameRules.VIEW_WIDTH, INT32_MAX);
    EXPECT_EQ(GameRules.VIEW_HEIGHT, INT32_MIN);
    EXPECT_FLOAT_EQ(GameRules.ZOUNDS_DAMAGE_RATIO, 0.5f);
    EXPECT_EQ(GameRules.DEMO_COUNT, 7000);  // a key without value keeps its default
    EXPECT_EQ(GameRules.CLEAR_BONUS, 7);    // the last line counts
}

TEST_F(GameRulesTest, OtherKeysStayReadableByName)
{
    ASSERT_EQ(Read("CONVERSATION_EVENT OFF\nBACKBALL_SHIFTMODE TRUE\n"), 1);
    EXPECT_STREQ(config->GetValue("CONVERSATION_EVENT"), "OFF");
    EXPECT_STREQ(config->GetValue("BACKBALL_SHIFTMODE"), "TRUE");
    EXPECT_STREQ(config->GetValue("ABSENT"), "");
}

TEST_F(GameRulesTest, AMissingOrBrokenSettingsFileFailsTheRead)
{
    EXPECT_EQ(config->ReadFile((dir / "absent.dat").c_str()), 0);
    EXPECT_EQ(Read("SCREEN_WIDTH 640\nTITLE 'unclosed\nSCREEN_HEIGHT 400\n"), 0);
}

TEST_F(GameRulesTest, TheDemoSetsSettingsAreTheDefaults)
{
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

    CGBossData boss = config->GetBossData(1, "Boss_Appear", CHARACTER_ZOUNDS);
    EXPECT_STREQ(boss.key.GetText(), "ST1_Boss_Appear_Z");
    EXPECT_STREQ(boss.property.GetText(), "BossProp");
    EXPECT_FLOAT_EQ(boss.x, -10.5f);
    EXPECT_FLOAT_EQ(boss.y, 20.0f);
    EXPECT_FLOAT_EQ(boss.z, 300.0f);

    CGBossData relative = config->GetBossData(2, "Boss", CHARACTER_ZOUNDS);
    EXPECT_STREQ(relative.property.GetText(), "RELATIVE");
    EXPECT_EQ(relative.x, 0.0f);

    CGBossData last = config->GetBossData(3, "Boss", CHARACTER_HITOMI);
    EXPECT_STREQ(last.property.GetText(), "Second");
    EXPECT_FLOAT_EQ(last.z, 4.0f);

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
        EXPECT_STREQ(config->GetBossData(4, "MBoss1", c).property.GetText(), "Boss");
        EXPECT_STREQ(config->GetBossData(4, "Boss", c).property.GetText(), "Zounds");
    }
}

}  // namespace
