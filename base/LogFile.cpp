#include "base/LogFile.h"

#include "platform/Cp932.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
// One lock for both logs and both slots: the movie layer's threads log too, and
// an unlocked first write would open (and truncate) the file twice.
// Never destroyed: static log objects may still close after other statics are gone.
std::recursive_mutex& LogLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}
CLogFile* g_messageLog = nullptr;
CLogFile* g_errorLog = nullptr;

std::string Format(const char* format, va_list args)
{
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(n));
    return text;
}
}

CLogFile::CLogFile() : m_file(nullptr), m_path(nullptr), m_level(0) {}

CLogFile::~CLogFile()
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    CloseLocked();
    // A log that dies while installed must not be written through afterwards.
    if (g_messageLog == this) g_messageLog = nullptr;
    if (g_errorLog == this) g_errorLog = nullptr;
}

int CLogFile::SetFilename(const char* filename)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    std::free(m_path);
    m_path = nullptr;
    m_inMemory = false;
    m_memory.clear();
    if (!filename) return 0;
    m_path = strdup(filename);
    return m_path ? 1 : 0;
}

void CLogFile::KeepInMemory()
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    CloseLocked();
    m_inMemory = true;
}

std::string CLogFile::TakeText()
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    std::string text;
    text.swap(m_memory);
    return text;
}

void CLogFile::SetLevel(int32_t level)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    m_level = level;
}

int CLogFile::Open()
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    return OpenLocked();
}

int CLogFile::OpenLocked()
{
    if (m_inMemory) return 1;
    if (!m_path) return 0;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_file = std::fopen(m_path, "w");
    if (!m_file) {
        // The log switches itself off for good; there is nowhere to report this.
        CloseLocked();
        return 0;
    }
    return 1;
}

void CLogFile::CloseLocked()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    std::free(m_path);
    m_path = nullptr;
    m_level = 0;
    m_inMemory = false;
    m_memory.clear();
}

// The texts are code page 932 like every text of the system; the files are
// read by a person in a terminal, so they are written in UTF-8.
int CLogFile::WriteLocked(const char* text, size_t len)
{
    if (!m_file && !OpenLocked()) return 0;
    std::string utf8;
    for (size_t i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            utf8 = Cp932ToUtf8(std::string(text, len));
            text = utf8.data();
            len = utf8.size();
            break;
        }
    }
    if (m_inMemory) {
        m_memory.append(text, len);
        return 1;
    }
    std::fwrite(text, 1, len, m_file);
    std::fflush(m_file);
    return 1;
}

void CLogFile::Message(const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    if (m_level < 1 || m_level > 3) return;
    std::string text = Format(format, args);
    WriteLocked(text.data(), text.size());
}

void CLogFile::Debug(const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    if (m_level != 3) return;
    std::string text = Format(format, args);
    WriteLocked(text.data(), text.size());
}

int CLogFile::Error(const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    if (m_level == 0) return 0;
    // Prefix and text go out in one write, so lines of two threads cannot interleave.
    std::string text = "[error] " + Format(format, args);
    return WriteLocked(text.data(), text.size());
}

void CLogFile::Close()
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    CloseLocked();
}

void CLogFile::PrintDebug(CLogFile* log, const char* format, ...)
{
    if (!log) return;
    va_list args;
    va_start(args, format);
    log->Debug(format, args);
    va_end(args);
}

void CLogFile::PrintError(CLogFile* log, const char* format, ...)
{
    if (!log) return;
    va_list args;
    va_start(args, format);
    log->Error(format, args);
    va_end(args);
}

int SetMessageLog(CLogFile* log)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    g_messageLog = log;
    return 1;
}

int SetErrorLog(CLogFile* log)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    g_errorLog = log;
    return 1;
}

void PrintMessage(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    CLogFile* log = g_messageLog;
    if (!log) return;
    va_list args;
    va_start(args, format);
    log->Message(format, args);
    va_end(args);
}

void PrintDebug(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    CLogFile* log = g_messageLog;
    if (!log) return;
    va_list args;
    va_start(args, format);
    log->Debug(format, args);
    va_end(args);
}

void PrintError(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    CLogFile* log = g_errorLog;
    if (!log) return;
    va_list args;
    va_start(args, format);
    log->Error(format, args);
    va_end(args);
}
