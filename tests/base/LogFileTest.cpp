/*
 * Tests CLogFile and the free PrintMessage, PrintDebug and PrintError calls, which write to
 * whichever logs SetMessageLog and SetErrorLog installed. A CLogFile named with SetFilename opens
 * its file only on the first write that its level lets through, truncating it then, and writes
 * UTF-8 converted from code page 932; KeepInMemory instead collects the text for TakeText. Each
 * test gets its own folder, and TearDown uninstalls both logs so no installed pointer outlives the
 * local CLogFile objects.
 */
#include "base/LogFile.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using mztest::ReadText;

namespace {

// The UTF-8 bytes of a literal (narrow literals here are code page 932).
std::string Utf8(const char8_t* text)
{
    // Only the pointer type changes; the bytes are copied unchanged into the std::string.
    return reinterpret_cast<const char*>(text);
}

class LogFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the test and emptied first, so files from an earlier run
        // cannot satisfy an exists check.
        dir = fs::current_path() / ("logs_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Needed when an ASSERT leaves a test early, before its own uninstall lines run.
        SetMessageLog(nullptr);
        SetErrorLog(nullptr);
    }
    fs::path dir;
};

TEST_F(LogFileTest, LevelsDecideWhatIsWritten)
{
    struct Case {
        int level;
        bool message, debug, error;
    };
    // Level 0 writes nothing, 1 and 2 write messages and errors, 3 adds debug lines, and 4 and -1
    // write errors alone.
    const std::vector<Case> cases = {
        {0, false, false, false}, {1, true, false, true}, {2, true, false, true},
        {3, true, true, true},    {4, false, false, true}, {-1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fs::path debugPath = dir / ("debug" + std::to_string(c.level) + ".log");
        fs::path errorPath = dir / ("error" + std::to_string(c.level) + ".log");
        CLogFile messages, errors;
        ASSERT_EQ(messages.SetFilename(debugPath.c_str()), 1);
        ASSERT_EQ(errors.SetFilename(errorPath.c_str()), 1);
        messages.SetLevel(c.level);
        errors.SetLevel(c.level);
        SetMessageLog(&messages);
        SetErrorLog(&errors);
        PrintMessage("msg %d\n", 1);
        PrintDebug("dbg %s\n", "x");
        PrintError("CX::Op : %s\n", "失敗");
        std::string expectedDebug = std::string(c.message ? "msg 1\n" : "") + (c.debug ? "dbg x\n" : "");
        // The debug file exists only if some line passed, since naming a file does not create it.
        EXPECT_EQ(fs::exists(debugPath), c.message || c.debug);
        if (fs::exists(debugPath)) {
            EXPECT_EQ(ReadText(debugPath), expectedDebug);
        }
        EXPECT_EQ(fs::exists(errorPath), c.error);
        if (c.error) {
            EXPECT_EQ(ReadText(errorPath), Utf8(u8"[error] CX::Op : 失敗\n"));
        }
        // The two logs die at the end of each iteration, so they must be uninstalled before then.
        SetMessageLog(nullptr);
        SetErrorLog(nullptr);
    }
}

// The program's texts are code page 932; a person reads the files in a UTF-8
// terminal. A byte that is no code page 932 character becomes '?' and the
// rest of the line stays. A log kept in memory holds the same bytes, and
// hands each write over once.
TEST_F(LogFileTest, FilesHoldUtf8)
{
    const struct {
        const char* text;  // code page 932, as the program writes it
        std::string file;
        const char* back;  // what the tests read back (code page 932)
    } cases[] = {
        {"CLineRead::Open : ファイル[a.cfg]を開けませんでした。\n",
         Utf8(u8"CLineRead::Open : ファイル[a.cfg]を開けませんでした。\n"), "CLineRead::Open : ファイル[a.cfg]を開けませんでした。\n"},
        {"Vostrel のﾊﾞｰｼﾞｮﾝ情報 ～\n", Utf8(u8"Vostrel のﾊﾞｰｼﾞｮﾝ情報 ～\n"), "Vostrel のﾊﾞｰｼﾞｮﾝ情報 ～\n"},
        {"[\x80] cut\n", "[?] cut\n", "[?] cut\n"},
        {"plain\n", "plain\n", "plain\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path p = dir / "utf8.log";
        // Each case starts from no file, so the first write's truncation is not what makes the
        // check pass.
        fs::remove(p);
        CLogFile log;
        log.SetFilename(p.c_str());
        log.SetLevel(1);
        SetMessageLog(&log);
        SetErrorLog(&log);
        PrintMessage("%s", c.text);
        PrintError("%s", c.text);
        // The file is closed before ReadText reads it.
        log.Close();
        EXPECT_EQ(ReadText(p), c.file + "[error] " + c.file);
        EXPECT_EQ(mztest::ReadLog(p), std::string(c.back) + "[error] " + c.back) << "the tests read it back";

        CLogFile memory;
        memory.KeepInMemory();
        memory.SetLevel(1);
        SetMessageLog(&memory);
        SetErrorLog(&memory);
        PrintMessage("%s", c.text);
        PrintError("%s", c.text);
        // TakeText returns everything written since the last take, and the next take holds only
        // the later error.
        EXPECT_EQ(memory.TakeText(), c.file + "[error] " + c.file);
        PrintError("%s", c.text);
        EXPECT_EQ(memory.TakeText(), "[error] " + c.file);
        SetMessageLog(nullptr);
        SetErrorLog(nullptr);
    }
}

TEST_F(LogFileTest, FirstWriteTruncatesAndCloseSilences)
{
    fs::path p = dir / "debug.log";
    std::ofstream(p) << "stale text\n";
    CLogFile log;
    log.SetFilename(p.c_str());
    log.SetLevel(1);
    EXPECT_EQ(ReadText(p), "stale text\n");  // naming does not open
    SetMessageLog(&log);
    PrintMessage("a\n");
    PrintMessage("b\n");
    // The stale text is gone after the first write, and the second write appends to it.
    EXPECT_EQ(ReadText(p), "a\nb\n");
    log.Close();
    PrintMessage("after close\n");
    // After Close, a message is dropped and the file is not reopened.
    EXPECT_EQ(ReadText(p), "a\nb\n");
}

TEST_F(LogFileTest, UnopenableLogSwitchesOffAndDoesNotRetry)
{
    fs::path sub = dir / "missing";
    fs::path p = sub / "error.log";
    CLogFile log;
    log.SetFilename(p.c_str());
    log.SetLevel(1);
    SetErrorLog(&log);
    PrintError("first\n");
    // The failed first open switched the log off, so the second write does not try again once the
    // folder exists.
    fs::create_directories(sub);  // the folder appears later: still no retry
    PrintError("second\n");
    EXPECT_FALSE(fs::exists(p));
}

TEST_F(LogFileTest, NoInstalledLogAndStaticHelpers)
{
    // With no log installed, the free calls write nowhere and must not crash.
    PrintMessage("nowhere\n");
    PrintDebug("nowhere\n");
    PrintError("nowhere\n");
    // The static helpers take the log explicitly and accept a null one.
    CLogFile::PrintError(nullptr, "nothing\n");

    fs::path p = dir / "x.log";
    CLogFile log;
    log.SetFilename(p.c_str());
    log.SetLevel(3);
    // Level 3 lets debug text through the static helper.
    CLogFile::PrintDebug(&log, "trace %d\n", 7);
    CLogFile::PrintError(&log, "oops\n");
    EXPECT_EQ(ReadText(p), "trace 7\n[error] oops\n");

    CLogFile never;
    never.SetFilename((dir / "never.log").c_str());
    never.SetLevel(1);
    // SetFilename and SetLevel alone create no file.
    EXPECT_FALSE(fs::exists(dir / "never.log"));
}

TEST_F(LogFileTest, ThreadsWriteWholeLinesToOneFile)
{
    // Several threads make the first write at once: the file is opened once (no
    // truncation of lines already written) and no line is torn.
    fs::path p = dir / "error.log";
    CLogFile log;
    log.SetFilename(p.c_str());
    log.SetLevel(1);
    SetErrorLog(&log);
    const int threads = 8, lines = 200;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // Each line carries a long tail, so interleaved writes would show as a line missing the
        // prefix or the padding.
        pool.emplace_back([t] {
            for (int i = 0; i < lines; ++i) PrintError("thread %d line %d %s\n", t, i, "padding-padding-padding");
        });
    }
    for (auto& th : pool) th.join();
    std::istringstream in(ReadText(p));
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        EXPECT_EQ(line.rfind("[error] thread ", 0), 0u) << line;
        EXPECT_NE(line.find(" padding-padding-padding"), std::string::npos) << line;
    }
    // 8 threads × 200 lines = 1600 lines; a second truncating open would lose lines and lower the
    // count.
    EXPECT_EQ(count, threads * lines);
}

}  // namespace
