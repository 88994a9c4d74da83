// Small files written on the spot and the error log captured per test.
#pragma once
#include "base/LogFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace maptest {

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class ErrorLog {
public:
    // The log stays in the folder the test started in, even if it moves.
    ErrorLog() : m_path(std::filesystem::absolute("error.log").string())
    {
        std::remove(m_path.c_str());
        Arm();
        SetErrorLog(&m_log);
    }
    ~ErrorLog() { SetErrorLog(nullptr); }
    std::string Take()
    {
        m_log.Close();
        std::ifstream in(m_path, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::remove(m_path.c_str());
        Arm();
        return s;
    }
    static int Lines(const std::string& s)
    {
        int n = 0;
        for (char c : s) n += c == '\n';
        return n;
    }

private:
    void Arm()
    {
        m_log.SetFilename(m_path.c_str());
        m_log.SetLevel(1);
    }
    std::string m_path;
    CLogFile m_log;
};

} // namespace maptest
