// The two text logs ("debug.log" and "error.log") and the printf-style functions
// that route to them. Safe to call from any thread. Callers write code page 932;
// the files hold UTF-8.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

class CLogFile {
public:
    CLogFile();
    virtual ~CLogFile();

    int SetFilename(const char* filename);
    // Holds what is written in memory, as a file would hold it (UTF-8), instead
    // of a file: for a program that reads back what its parts log, with no file
    // it could fail to make or leave behind. Close or SetFilename ends it.
    void KeepInMemory();
    // What was written in memory since the last take.
    std::string TakeText();
    void SetLevel(int32_t level);
    int Open();
    void Message(const char* format, va_list args);
    void Debug(const char* format, va_list args);
    int Error(const char* format, va_list args);
    void Close();

    static void PrintDebug(CLogFile* log, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void PrintError(CLogFile* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    int OpenLocked();
    void CloseLocked();
    int WriteLocked(const char* text, size_t len);

    FILE* m_file;
    char* m_path;
    int32_t m_level;
    bool m_inMemory = false;
    std::string m_memory;
};

int SetMessageLog(CLogFile* log);
int SetErrorLog(CLogFile* log);
void PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));
