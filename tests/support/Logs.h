// The process's logs captured into files of the test's folder, to read back:
// the error log alone, both logs by tag, or a fixture with a folder per case.
#pragma once
#include "base/LogFile.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <string>

namespace mztest {

// Installs an error log (level 1) for its lifetime. Its file stays in the
// folder the log was made in, even if the test moves.
class ErrorLog {
public:
    explicit ErrorLog(const std::string& name = "error.log");
    ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // What was logged since the last Take, and the log started afresh.
    std::string Take();
    // What was logged so far, leaving the log as it is.
    std::string Text() const { return ReadLog(m_path); }
    // Line feeds in a text.
    static int Lines(const std::string& text) { return LineCount(text); }

private:
    void Arm();
    fs::path m_path;
    CLogFile m_log;
};

// Installs a message log and an error log (level 1) as "<tag>.debug.log" and
// "<tag>.error.log" for its lifetime.
class LogCapture {
public:
    explicit LogCapture(const std::string& tag);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Messages() const { return ReadLog(m_msgPath); }
    std::string Errors() const { return ReadLog(m_errPath); }
    static size_t Count(const std::string& text, const std::string& what) { return mztest::Count(text, what); }

private:
    fs::path m_msgPath, m_errPath;
    CLogFile m_messages, m_errors;
};

// A fixture with a fresh folder per case (`dir`) and an error log in it.
class ErrorLogFixture : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::current_path() / (std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        errorPath = dir / "error.log";
        ResetLog();
    }
    void TearDown() override { SetErrorLog(nullptr); }
    // Starts the error log afresh.
    void ResetLog()
    {
        SetErrorLog(nullptr);
        errors.Close();
        fs::remove(errorPath);
        errors.SetFilename(errorPath.c_str());
        errors.SetLevel(1);
        SetErrorLog(&errors);
    }
    std::string Errors() const { return ReadLog(errorPath); }
    // A file of the case's folder holding exactly `bytes`.
    fs::path File(const std::string& name, const std::string& bytes) const
    {
        fs::path p = dir / name;
        WriteText(p, bytes);
        return p;
    }

    fs::path dir;
    fs::path errorPath;
    CLogFile errors;
};

}  // namespace mztest
