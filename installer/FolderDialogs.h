// The folder chooser with its new-folder dialog, and the shortcut dialog.
#pragma once
#include "platform/ui/Dialog.h"

#include <string>

// The face every template of the installer names (its texts are measured for
// a proportional Gothic).
constexpr const char* kInstallerFace = "ＭＳ Ｐゴシック";

// Asks for the name of a new folder; the keyboard is in its name field from
// the start.
class CNewDirDlg : public CDialog {
public:
    explicit CNewDirDlg(CWnd* parent = nullptr);
    std::string m_name;

    enum { IDC_NAME = 1015 };

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// Chooses the target folder in a folder tree, starting at the given folder
// (the working folder when that does not exist). The process's working folder
// is never changed.
class CDirSelectDlg : public CDialog {
public:
    CDirSelectDlg(const std::string& initialPath, CWnd* parent = nullptr);
    // The chosen folder, without a trailing '/' (the root is "/").
    const std::string& GetPath() const { return m_chosenPath; }

    enum { IDC_JUMP_ROOT = 1025, IDC_FOLDERS = 1022, IDC_NEW_FOLDER = 1014, IDC_CHOSEN = 1024 };

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void ShowChosen();
    void OnNewFolder();

    std::string m_initialPath;
    std::string m_chosenPath;
    CFolderTree m_folders;
};

// Where links go: Programs menu, desktop, Startup (its box is disabled).
class CShortcutDlg : public CDialog {
public:
    explicit CShortcutDlg(CWnd* parent = nullptr);
    int m_desktop = 0;
    int m_programs = 0;
    int m_startup = 0;

    enum { IDC_PROGRAMS = 1017, IDC_DESKTOP = 1018, IDC_STARTUP = 1019 };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
