// Small files written on the spot and the error log captured per test.
#pragma once
#include "base/LogFile.h"

#include <cstdio>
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
    ErrorLog()
    {
        std::remove("error.log");
        Arm();
        SetErrorLog(&m_log);
    }
    ~ErrorLog() { SetErrorLog(nullptr); }
    std::string Take()
    {
        m_log.Close();
        std::ifstream in("error.log", std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove("error.log");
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
        m_log.SetFilename("error.log");
        m_log.SetLevel(1);
    }
    CLogFile m_log;
};

} // namespace maptest
