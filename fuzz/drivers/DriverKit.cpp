/*
 * Builds two logs at level 3 pointed at /dev/null once, on first call, and installs them as the
 * error and message logs on every call.
 */
#include "fuzz/drivers/DriverKit.h"

#include "base/LogFile.h"

void fuzzkit::QuietLogs()
{
    static CLogFile* errors = [] {
        auto* log = new CLogFile;
        log->SetFilename("/dev/null");
        log->SetLevel(3);
        return log;
    }();
    static CLogFile* messages = [] {
        auto* log = new CLogFile;
        log->SetFilename("/dev/null");
        log->SetLevel(3);
        return log;
    }();
    SetErrorLog(errors);
    SetMessageLog(messages);
}
