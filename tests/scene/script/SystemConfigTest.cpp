/*
 * Tests how the system configuration singleton loads a settings file. Each test writes the file,
 * loads it through the singleton, and then checks either the getters or the error log. The fixture
 * sends the error log to a fresh file at level 1. The cases cover CRLF line ends, unknown blocks,
 * path tokens, boolean and syntax errors, partial loads and a missing file.
 */
#include "base/LogFile.h"
#include "scene/script/SystemConfig.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class SystemConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Releasing the singleton first throws away values from an earlier test's load, so each
        // test starts from the defaults.
        CGSystemConfig::ReleaseInstance();
        // The old log file is deleted so that Errors() returns only this test's messages.
        remove("error.log");
        m_log.SetFilename("error.log");
        m_log.SetLevel(1);
        SetErrorLog(&m_log);
    }
    void TearDown() override
    {
        SetErrorLog(nullptr);
        m_log.Close();
        CGSystemConfig::ReleaseInstance();
    }
    int Load(const std::string& text)
    {
        // Binary mode writes the text byte for byte, so CRLF line ends and multibyte path bytes
        // reach the reader unchanged.
        std::ofstream("Tarvo.cfg", std::ios::binary) << text;
        return CGSystemConfig::GetInstance()->LoadConfig("Tarvo.cfg");
    }
    std::string Errors()
    {
        // The log is closed before reading so that everything written so far is in the file; call
        // this only after loading.
        m_log.Close();
        return mztest::ReadLog("error.log");
    }
    CLogFile m_log;
};

} // namespace

TEST_F(SystemConfigTest, FileWithNeitherBlockKeepsDefaults)
{
    // Comment lines and an unrelated block are read past without error, the load succeeds, and
    // every getter keeps its default.
    ASSERT_EQ(Load("# nothing here\nOther { a = b }\n"), 1);
    CGSystemConfig* c = CGSystemConfig::GetInstance();
    EXPECT_EQ(c->GetPath().GetLength(), 0);
    EXPECT_EQ(c->GetForce16bit(), 0);
    EXPECT_EQ(c->GetGDIText(), 0);
    EXPECT_EQ(c->GetFullScreen(), 0);
    EXPECT_EQ(c->GetStencilDepth16bit(), 0);
}

TEST_F(SystemConfigTest, ReadsBothBlocksWithCrlfAndPassesOverTheKeyTable)
{
    // The key and input blocks are skipped without effect, and a quoted path keeps its inner
    // spaces.
    ASSERT_EQ(Load("TrrigerSettings\r\n{\r\n Trriger( Shot ) = ( 0 , Z )\r\n}\r\n"
                   "InputSemantics { Semantics( Player1 ) = ( Shot ) }\r\n"
                   "ScreenSettings\r\n{\r\n Force16bit = TRUE\r\n GDIText = FALSE\r\n FullScreen = FALSE\r\n"
                   " StencilDepth16bit = TRUE\r\n FullScreen = TRUE\r\n}\r\n"
                   "DoGA_LSeries_Settings { Path = '/opt/DoGA data/L3' }\r\n"),
              1);
    CGSystemConfig* c = CGSystemConfig::GetInstance();
    EXPECT_STREQ(c->GetPath().GetText(), "/opt/DoGA data/L3");
    EXPECT_EQ(c->GetForce16bit(), 1);
    EXPECT_EQ(c->GetGDIText(), 0);
    EXPECT_EQ(c->GetFullScreen(), 1);  // the second value counts
    EXPECT_EQ(c->GetStencilDepth16bit(), 1);
    EXPECT_EQ(Errors(), "");
}

TEST_F(SystemConfigTest, BackslashPathIsOneTokenAndCp932PathSurvives)
{
    // "ボ" ends in 0x7B, the code of '{': it must not open a block.
    ASSERT_EQ(Load("DoGA_LSeries_Settings { Path = C:\\DoGA }\nScreenSettings { }\n"), 1);
    // An unquoted backslash path is read as a single token, and an empty ScreenSettings block
    // after it is accepted.
    EXPECT_STREQ(CGSystemConfig::GetInstance()->GetPath().GetText(), "C:\\DoGA");
    ASSERT_EQ(Load("DoGA_LSeries_Settings { Path = 'データ/ボ' }\n"), 1);
    EXPECT_EQ(std::string(CGSystemConfig::GetInstance()->GetPath().GetText()), std::string("データ/ボ"));
}

TEST_F(SystemConfigTest, BrokenFilesFailWithTheirMessages)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"ScreenSettings { FullScreen = True }\n",
         "CVELTRA2::GetBool : Tarvo.cfg [1]行目 TRUE/FALSE が予想される所に[True]が記述されています。\n"},
        {"ScreenSettings {\n FullScreen TRUE\n}\n",
         "CGConfigReader::OnScreenSettingsFullScreen : 2行目 '=' がありません。\n"},
        {"ScreenSettings {\n Windowed = TRUE\n}\n",
         "CGConfigReader::ExecScreenSettings : Tarvo.cfg 2行目 不正なコマンド [Windowed] が指定されています。\n"},
        {"ScreenSettings {\n GDIText = maybe\n}\n", "CGConfigReader::ExecScreenSettings : GDIText 設定に失敗しました。\n"},
        {"DoGA_LSeries_Settings {\n Path = C:/DoGA\n}\n",
         "CGConfigReader::ExecDoGA_LSeries_Settings : Tarvo.cfg 2行目 不正なコマンド [/] が指定されています。\n"},
        {"DoGA_LSeries_Settings {\n Path 'x'\n}\n",
         "CGConfigReader::OnDoGA_LSeries_SettingsPath : 2行目 '=' がありません。\n"},
        {"ScreenSettings { FullScreen = TRUE\n", "VELTRA2::GetCloseBraceIndex : Tarvo.cfg(1):トークン取得に失敗しました。\n"},
        {"DoGA_LSeries_Settings { Path = 'unclosed }\n", "CLineRead::TokenDivide : 文字列が１行内で閉じていません。\n"},
    };
    // SetUp is called again for each case, so every load starts from a fresh singleton and an
    // empty log file.
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(Load(c.text), 0) << c.text;
        std::string errors = Errors();
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.text << "\n" << errors;
        // Whatever the first error is, the loader adds its own failure line and returns 0.
        EXPECT_NE(errors.find("CGSystemConfig::LoadConfig : 読み込みに失敗しました。\n"), std::string::npos) << c.text;
    }
}

TEST_F(SystemConfigTest, ValuesStoredBeforeAFailureStay)
{
    // Force16bit is stored before "GDIText = yes" fails, and the failed load does not roll it
    // back.
    EXPECT_EQ(Load("ScreenSettings { Force16bit = TRUE GDIText = yes }\n"), 0);
    EXPECT_EQ(CGSystemConfig::GetInstance()->GetForce16bit(), 1);
}

TEST_F(SystemConfigTest, MissingFileFails)
{
    remove("Tarvo.cfg");
    // A missing file logs the open failure and then a separate load failure from the singleton,
    // and returns 0.
    EXPECT_EQ(CGSystemConfig::GetInstance()->LoadConfig("Tarvo.cfg"), 0);
    std::string errors = Errors();
    EXPECT_NE(errors.find("CLineRead::Open : ファイル[Tarvo.cfg]を開けませんでした。\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("CGSystemConfig::LoadConfig : ファイルの読み込みに失敗しました。\n"), std::string::npos);
}
