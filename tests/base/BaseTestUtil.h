// Helpers shared by the base library's tests: files in the test's own folder and
// an error log whose text a test can read back.
#pragma once
#include "base/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace basetest {

inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Installs a fresh error log for the test's lifetime.
class ErrorLogFixture : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::current_path() / (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        errorPath = dir / "error.log";
        ResetLog();
    }
    void TearDown() override { SetErrorLog(nullptr); }
    // Starts the error log afresh.
    void ResetLog()
    {
        SetErrorLog(nullptr);
        errors.Close();
        std::filesystem::remove(errorPath);
        errors.SetFilename(errorPath.c_str());
        errors.SetLevel(1);
        SetErrorLog(&errors);
    }
    std::string Errors() const { return ReadAll(errorPath); }
    std::filesystem::path File(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path p = dir / name;
        WriteAll(p, bytes);
        return p;
    }

    std::filesystem::path dir;
    std::filesystem::path errorPath;
    CLogFile errors;
};

}  // namespace basetest
