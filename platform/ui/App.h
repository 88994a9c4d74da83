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

// Asks the program to end with exitCode: every running dialog ends with
// IDCANCEL and no further dialog shows.
void AfxPostQuitMessage(int exitCode);
bool AfxIsQuitPosted(int* exitCode = nullptr);
