// The editor's entry: its logs and settings, then the main window's loop.
#include <cstdio>

#include "base/EZConfig.h"
#include "base/LogFile.h"
#include "editor/app/VostrelDlg.h"
#include "platform/QuitSignals.h"
#include "platform/RendererThreads.h"
#include "platform/ui/App.h"
#include "platform/win/Keyboard.h"

namespace {

CLogFile g_messageLog;
CLogFile g_errorLog;

bool SetUpLog(CLogFile& log, const char* name)
{
    remove(name);  // a failure to delete is no matter
    if (!log.SetFilename(name)) return false;
    log.SetLevel(1);
    return true;
}

class CVostrelApp : public CWinApp {
public:
    CVostrelApp() : CWinApp(CVostrelDocument::kAppName) {}
    BOOL InitInstance() override
    {
        UiEnableGLCanvas();
        // The dummy ship's arrow keys reach the input controller as the game's keys do.
        UiSetKeyStateHook(NoteHeardKey);
        CVostrelDlg dlg;
        m_pMainWnd = &dlg;
        // A signal ends a play and the window without asking; nothing is saved.
        UiQuitOnSignals([](void* d) { static_cast<CVostrelDlg*>(d)->OnStop(); }, &dlg);
        dlg.DoModal();
        UiQuitOnSignals(nullptr, nullptr);
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

// SIGINT and SIGTERM end the editor through its window at once; should a
// message box or anything else hold it up, it is not waited for longer than this.
constexpr int kQuitGraceMs = 500;

void LogLateEnd(int signal, int graceMs)
{
    PrintMessage("main : シグナル %d から %d ms 経っても終了処理に戻らないため、ここで終了します。\n", signal, graceMs);
}

}  // namespace

int main(int argc, char** argv)
{
    KeepRendererOnCallingThread();
    EndOnQuitSignals(kQuitGraceMs, LogLateEnd);
    if (!SetUpLog(g_messageLog, "debug.log") || !SetUpLog(g_errorLog, "error.log")) return 1;
    SetMessageLog(&g_messageLog);
    SetErrorLog(&g_errorLog);
    PrintMessage("main : %s\n", RendererThreadsNote().c_str());
    CGEZConfig settings;
    settings.Initialize();
    SetSettingsInstance(&settings);
    int code = 0;
    {
        CVostrelApp app;
        code = app.Run(argc, argv);
        SetQuitStatus(code);  // the teardown may be cut by the quit watch
    }
    SetSettingsInstance(nullptr);
    SetMessageLog(nullptr);
    SetErrorLog(nullptr);
    g_messageLog.Close();
    g_errorLog.Close();
    return code;
}
