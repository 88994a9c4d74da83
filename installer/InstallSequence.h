// The install sequence that the main dialog's install button runs: confirm,
// copy every listed file with progress, make the chosen links, end with the
// final message. What it shows goes through CInstallHost, so the sequence runs
// the same against the dialog and against a test's recorder.
#pragma once
#include "installer/InstallConfig.h"
#include "platform/win/WinTypes.h"

#include <string>

class CInstallHost {
public:
    virtual ~CInstallHost() = default;
    // A message box owned by the main dialog; IDOK, IDCANCEL...
    virtual int Message(const std::string& text, const std::string& caption, UINT type) = 0;
    // The application's own message box (its name as caption, information icon).
    virtual void Notify(const std::string& text) = 0;
    virtual void EnableButtons(BOOL enable) = 0;
    virtual void ShowLabel(const std::string& text) = 0; // the label above the path
    virtual void ShowFile(const std::string& path) = 0;  // the path line
    virtual void ShowProgress(int percent) = 0;          // the bar and the percent text
    virtual void RestoreControls() = 0;                  // member texts back to the controls
    virtual void UpdateNow() = 0;                        // repaint while the sequence works
    // The shortcut dialog; false when it ended with Cancel.
    virtual bool AskShortcuts(int& programs, int& desktop, int& startup) = 0;
    virtual void Quit(int exitCode) = 0;
};

// Creates every missing folder on the way to the folder part of path (the
// name itself is not created). 1, or 0 when a folder cannot be created.
int MakeDirectoryChain(const std::string& path);

// Copies src over dst: the bytes go to a temporary file beside dst that then
// replaces it, so a failure (a full disk) leaves dst as it was and a running
// program is not overwritten in place. Refuses a source that is no regular
// file and a destination that is the source itself.
bool CopyInstallFile(const std::string& src, const std::string& dst, std::string& error);
// Gives dst the permission bits of src plus owner read and write.
bool SetInstalledMode(const std::string& src, const std::string& dst);

// The final message; manualPlace says where the manual is, madeLinks lists the
// entry files written and failedLinks the links that could not be made.
std::string ComposeFinalText(const std::string& manualPlace, const std::vector<std::string>& madeLinks,
                             const std::vector<std::string>& failedLinks);

// Installs cfg's files into targetFolder (ending in '/'). Returns 1 when it
// finished (final message shown, quit requested with 0), 0 when it stopped
// with a message; the buttons are enabled again then.
int RunInstallSequence(const CInstallConfig& cfg, const std::string& targetFolder, CInstallHost& host);
