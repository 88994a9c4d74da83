/*
 * Points the process's error log, and for LogCapture the message log too, at files removed
 * beforehand, so reads show only this object's output; the destructors detach the logs again.
 */
#include "tests/support/Logs.h"

namespace mztest {

ErrorLog::ErrorLog(const std::string& name) : m_path(fs::absolute(name))
{
    fs::remove(m_path);
    Arm();
    SetErrorLog(&m_log);
}

ErrorLog::~ErrorLog()
{
    SetErrorLog(nullptr);
}

std::string ErrorLog::Take()
{
    // The file is closed before it is read and removed; Arm then points the log at the same path
    // anew, so later lines start an empty file.
    m_log.Close();
    std::string text = ReadLog(m_path);
    fs::remove(m_path);
    Arm();
    return text;
}

void ErrorLog::Arm()
{
    m_log.SetFilename(m_path.c_str());
    m_log.SetLevel(1);
}

LogCapture::LogCapture(const std::string& tag) : m_msgPath(tag + ".debug.log"), m_errPath(tag + ".error.log")
{
    fs::remove(m_msgPath);
    fs::remove(m_errPath);
    m_messages.SetFilename(m_msgPath.c_str());
    m_messages.SetLevel(1);
    m_errors.SetFilename(m_errPath.c_str());
    m_errors.SetLevel(1);
    SetMessageLog(&m_messages);
    SetErrorLog(&m_errors);
}

LogCapture::~LogCapture()
{
    SetMessageLog(nullptr);
    SetErrorLog(nullptr);
}

}  // namespace mztest
