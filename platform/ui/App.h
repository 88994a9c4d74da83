// The application object of a dialog program, its message boxes and its end.
#pragma once
#include "platform/ui/Wnd.h"

#include <string>

class CWinApp {
public:
    // appName (UTF-8) is the caption of AfxMessageBox. A new application
    // starts with no quit request.
    explicit CWinApp(const std::string& appName);
    virtual ~CWinApp();

    // The program's work; the dialog programs run their main dialog here.
    virtual BOOL InitInstance() = 0;
    // The exit code: the code of the quit request, 0 without one.
    virtual int ExitInstance();

    // Starts the toolkit, runs InitInstance and ExitInstance, shuts the
    // toolkit down. Without a display it writes why to stderr and returns 1.
    int Run(int argc, char** argv);

    const std::string& GetAppName() const { return m_appName; }

    CWnd* m_pMainWnd = nullptr; // owner of AfxMessageBox

private:
    std::string m_appName;
};

CWinApp* AfxGetApp();

// Starts the toolkit once per process (false without a display), with the "C"
// numeric locale and a UTF-8 character type for file names.
bool UiInitialize(int argc, char** argv);
void UiShutdown();

// A message box owned by the application's main window, captioned with the
// application's name.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

// Runs the toolkit's events that are waiting, inside a handler (the editor's
// play loop): Stop and the other controls keep working meanwhile.
void UiPumpMessages();
// Key presses and releases of the program's windows go to hook as
// virtual-key codes, before the windows see them (the arrow keys only).
void UiSetKeyStateHook(void (*hook)(int vk, bool down));

// Asks the program to end with exitCode: every running dialog ends with
// IDCANCEL and no further dialog shows.
void AfxPostQuitMessage(int exitCode);
bool AfxIsQuitPosted(int* exitCode = nullptr);

// SIGINT and SIGTERM (once EndOnQuitSignals has taken them) reach the program
// from whatever loop runs, a dialog's or a handler's own pump: onQuit(data)
// runs once on the main thread, then AfxPostQuitMessage(0), so the program
// ends without the questions a close would ask. A null onQuit stops watching.
void UiQuitOnSignals(void (*onQuit)(void* data), void* data);
