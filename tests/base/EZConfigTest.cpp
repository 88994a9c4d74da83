/*
 * Tests of CGEZConfig's keyword files, each run in the fixture's folder with an error log read
 * back as text. They cover parsing lines into keyword and value, saving sorted with CRLF endings
 * and quoting that makes values read back exactly. They also cover refusals that leave the old
 * file untouched, failed writes, the stored file name and the messages logged for bad arguments.
 * TestConfig writes keywords that carry no condition, so a partial save and a full save can be
 * told apart.
 */
#include "base/EZConfig.h"

#include "tests/support/Logs.h"

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives tests the program's own way of setting a keyword without a condition.
struct TestConfig : CGEZConfig {
    // Writes straight into m_values, skipping the condition that reading a file records.
    void Put(const char* keyword, const char* value) { m_values.SetAt(keyword, CGStr(value)); }
};

class EZConfigTest : public mztest::ErrorLogFixture {
protected:
    // Sorted names, so a folder's contents can be compared whole, for instance to see that no
    // temporary file was left.
    std::vector<std::string> FilesIn(const fs::path& d)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(EZConfigTest, ReadsKeywordsAndWritesThemBackSorted)
{
    TestConfig c;
    ASSERT_EQ(c.Initialize(), 1);
    // The input mixes LF and CRLF endings, a comment, a keyword with no value, a quoted value, a
    // spaced "=" and a line with an extra token.
    fs::path p = File("a.cfg", "B 2\nA 1\n# comment\nC\nNAME 'two words'\nX = 3\r\nB 5 extra\n");
    ASSERT_EQ(c.ReadFile(p.c_str()), 1);
    EXPECT_STREQ(c.GetValue("A"), "1");
    EXPECT_STREQ(c.GetValue("B"), "5");  // the last line wins, extra tokens ignored
    EXPECT_STREQ(c.GetValue("C"), "");
    EXPECT_STREQ(c.GetValue("NAME"), "two words");
    // "=" is not a separator: it becomes X's value, and "3" is dropped as an extra token.
    EXPECT_STREQ(c.GetValue("X"), "=");
    EXPECT_STREQ(c.GetValue("absent"), "");
    EXPECT_STREQ(c.GetValue(nullptr), "");
    EXPECT_STREQ(c.GetValue("a"), "");  // case-sensitive

    // A second file adds to the first.
    ASSERT_EQ(c.ReadFile(File("b.cfg", "D 4\nA 9\n").c_str()), 1);
    EXPECT_STREQ(c.GetValue("A"), "9");
    EXPECT_STREQ(c.GetValue("D"), "4");

    // A keyword the program set itself has no condition: only a full save writes it.
    c.Put("E", "program");
    fs::path out = dir / "out.cfg";
    // With 0 only the keywords read from a file are written, sorted and CRLF-ended; C, whose value
    // is empty, is left out, and NAME is quoted for its blank.
    ASSERT_EQ(c.SaveFile(out.c_str(), 0), 1);
    EXPECT_EQ(mztest::ReadText(out), "A 9\r\nB 5\r\nD 4\r\nNAME 'two words'\r\nX =\r\n");
    ASSERT_EQ(c.SaveFile(out.c_str(), 1), 1);
    EXPECT_EQ(mztest::ReadText(out), "A 9\r\nB 5\r\nD 4\r\nE program\r\nNAME 'two words'\r\nX =\r\n");
    EXPECT_EQ(Errors(), "");
}

TEST_F(EZConfigTest, ValuesSurviveSaveAndRead)
{
    // Each value must read back exactly: blanks, "#", "=", empty, a leading digit,
    // and code page 932 text (ソ ends in 0x5C, ボ in "{").
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SPACE", "two words"},   {"EMPTY", ""},        {"HASH", "a#b"},         {"DIGIT", "3D"},
        {"EQUALS", "a=b"},        {"ONLYEQ", "="},      {"NUMBER", "800"},       {"FLOAT", "1.5e3"},
        {"KANJI", "\x83\x5C\x83\x7B\x8E\x9A"},  {"PATH", "Resource/Stage1/a b.cfg"}, {"TAB", "a\tb"},
        {"LEADHASH", "#x"},       {"CR", "a\rb"},       {"QUOTEIN", "a\"b"},
    };
    TestConfig c;
    c.Initialize();
    for (const auto& [k, v] : cases) c.Put(k.c_str(), v.c_str());
    fs::path p = dir / "round.cfg";
    ASSERT_EQ(c.SaveFile(p.c_str(), 1), 1);
    std::string written = mztest::ReadText(p);
    EXPECT_NE(written.find("NUMBER 800\r\n"), std::string::npos) << written;
    // A plain number is written bare, while text that merely starts with a digit is quoted.
    EXPECT_NE(written.find("DIGIT '3D'\r\n"), std::string::npos) << written;

    // A plain CGEZConfig reads the file back, so the parsing is the program's own.
    CGEZConfig back;
    back.Initialize();
    ASSERT_EQ(back.ReadFile(p.c_str()), 1);
    for (const auto& [k, v] : cases) EXPECT_EQ(std::string(back.GetValue(k.c_str())), v) << k;
    EXPECT_EQ(Errors(), "");
}

TEST_F(EZConfigTest, UnsavableTextRefusesTheSaveAndKeepsTheOldFile)
{
    struct Case {
        const char* keyword;
        const char* value;
        const char* message;
    };
    // Each case is refused: a value holding a quote or a newline, or a keyword with a blank or no
    // text.
    const std::vector<Case> cases = {
        {"K", "it's", "CGEZConfig::SaveFile : キーワード[K]の値は保存できません。\n"},
        {"K", "two\nlines", "CGEZConfig::SaveFile : キーワード[K]の値は保存できません。\n"},
        {"two words", "v", "CGEZConfig::SaveFile : キーワード[two words]は保存できません。\n"},
        {"", "v", "CGEZConfig::SaveFile : キーワード[]は保存できません。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts with an empty log, so its single error line can be compared whole.
        ResetLog();
        fs::path p = File("keep.cfg", "OLD 1\r\n");
        TestConfig config;
        config.Initialize();
        config.Put(c.keyword, c.value);
        EXPECT_EQ(config.SaveFile(p.c_str(), 1), 0);
        EXPECT_EQ(mztest::ReadText(p), "OLD 1\r\n");
        EXPECT_EQ(Errors(), std::string("[error] ") + c.message);
    }
}

TEST_F(EZConfigTest, FullDiskKeepsTheOldSettings)
{
    // A file size limit makes the write fail as a full disk would.
    fs::path p = File("full.cfg", "OLD 1\r\n");
    TestConfig config;
    config.Initialize();
    config.Put("BIG", std::string(8192, 'x').c_str());
    int result = -1;
    {
        // The limit only covers the save inside this block.
        mztest::FileSizeLimit full(1024);
        ASSERT_TRUE(full.Set());
        result = config.SaveFile(p.c_str(), 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mztest::ReadText(p), "OLD 1\r\n");
    EXPECT_NE(Errors().find("CGEZConfig::SaveFile : ファイルに書き込めませんでした。"), std::string::npos);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"error.log", "full.cfg"}));  // no temporary left

    // A folder that does not exist.
    ResetLog();
    // A missing folder fails at open rather than at write.
    EXPECT_EQ(config.SaveFile((dir / "no" / "x.cfg").c_str(), 1), 0);
    EXPECT_EQ(Errors(), "[error] CGEZConfig::SaveFile : ファイルを開けませんでした。\n");
}

TEST_F(EZConfigTest, UnclosedQuoteFailsTheRead)
{
    CGEZConfig c;
    c.Initialize();
    fs::path p = File("q.cfg", "A 1\nB 'open\nC 3\n");
    EXPECT_EQ(c.ReadFile(p.c_str()), 0);
    EXPECT_STREQ(c.GetValue("A"), "1");
    EXPECT_NE(Errors().find("CGEZConfig::ReadFile : " + p.string() + "(2)行目を読み込めませんでした。"),
              std::string::npos)
        << Errors();
}

TEST_F(EZConfigTest, StoredFileNameAndMessages)
{
    CGEZConfig c;
    c.Initialize();
    // With no name stored, ReadFile and SaveFile fail; SaveFile logs two lines.
    EXPECT_EQ(c.ReadFile(), 0);
    EXPECT_EQ(c.SaveFile(), 0);
    EXPECT_EQ(c.SetFilename(nullptr), 0);
    EXPECT_EQ(c.ReadFile(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(c.SaveFile(nullptr, 0), 0);
    EXPECT_EQ(c.SetKeywordCondition(nullptr, "Save"), 0);
    EXPECT_EQ(c.SetKeywordCondition("A", nullptr), 0);
    // A condition can only be set on a keyword already known, and none is known after Initialize.
    EXPECT_EQ(c.SetKeywordCondition("A", "Save"), 0);
    EXPECT_EQ(Errors(),
              "[error] CGEZConfig::ReadFile : ファイル名が指定されていません。\n"
              "[error] CGEZConfig::SaveFile : ファイル名が指定されていません。\n"
              "[error] CGEZConfig::SaveFile : ファイルの保存に失敗しました。\n"
              "[error] CGEZConfig::SetFilename : ファイル名に NULL が指定されました。\n"
              "[error] CGEZConfig::ReadFile : ファイル名に NULL が指定されました。\n"
              "[error] CGEZConfig::SaveFile : ファイル名に NULL が指定されました。\n"
              "[error] CGEZConfig::SetKeywordCondition : 名称に NULL が指定されました。\n"
              "[error] CGEZConfig::SetKeywordCondition : 状態文字列に NULL が指定されました。\n"
              "[error] CGEZConfig::SetKeywordCondition : 指定された名称が不正です。\n");

    ResetLog();
    fs::path p = File("Stored.cfg", "KEY value\n");
    // The stored name differs in letter case from the file on disk; the read and the save both use
    // the existing file, and no second file appears.
    ASSERT_EQ(c.SetFilename((dir / "stored.cfg").c_str()), 1);  // letter case differs on disk
    ASSERT_EQ(c.ReadFile(), 1);
    EXPECT_STREQ(c.GetValue("KEY"), "value");
    ASSERT_EQ(c.SaveFile(), 1);
    EXPECT_EQ(mztest::ReadText(p), "KEY value\r\n");
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"Stored.cfg"}));

    ASSERT_EQ(c.SetFilename((dir / "missing.cfg").c_str()), 1);
    // A missing file fails with two log lines: one for the open and one for the read.
    EXPECT_EQ(c.ReadFile(), 0);
    std::string log = Errors();
    EXPECT_NE(log.find("CGEZConfig::ReadFile : ファイルを開けませんでした。\n"), std::string::npos);
    EXPECT_NE(log.find("CGEZConfig::ReadFile : ファイルの読み込みに失敗しました。\n"), std::string::npos);

    // After Release the tables have no buckets until Initialize.
    c.Release();
    EXPECT_EQ(c.ReadFile(p.c_str()), 0);
    c.Initialize();
    EXPECT_EQ(c.ReadFile(p.c_str()), 1);
}

struct Counting : CGEZConfig {
    // Counts destructor calls, to show that ReleaseSettings deletes through the base pointer.
    ~Counting() override { ++destroyed; }
    static int destroyed;
};
int Counting::destroyed = 0;

TEST(ReleaseSettingsTest, DeletesThroughTheBaseAndClears)
{
    SetSettingsInstance(new Counting);
    EXPECT_EQ(ReleaseSettings(), 1);
    EXPECT_EQ(Counting::destroyed, 1);
    EXPECT_EQ(GetSettingsInstance(), nullptr);
    // A second release, with no instance set, still returns 1.
    EXPECT_EQ(ReleaseSettings(), 1);
}

}  // namespace
