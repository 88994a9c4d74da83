// The installer's main dialog and its application object.
#pragma once
#include "installer/DIBitmap.h"
#include "installer/InstallConfig.h"
#include "installer/InstallSequence.h"
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"

#include <string>

class CInstallerDlg : public CDialog, private CInstallHost {
public:
    // Reads "installer.cfg" from programFolder. When that fails the messages
    // have been shown and the program asked to quit with 1.
    explicit CInstallerDlg(const std::string& programFolder, CWnd* parent = nullptr);
    ~CInstallerDlg() override;

    // 1 when the configuration was read and accepted, else 0 (*unreadable as
    // ReadInstallConfig sets it).
    int ReadConfig(const std::string& programFolder, bool* unreadable = nullptr);

    enum {
        IDC_INSTALL = 1000,
        IDC_CHANGE_TARGET = 1003,
        IDC_DESCRIPTION = 1004,
        IDC_TARGET = 1005,
        IDC_LABEL = 1016,
        IDC_PROGRESS = 1018,
        IDC_PERCENT = 1019,
    };
    // The About entry of the system menu: string 101 and its command.
    enum { IDM_ABOUTBOX = 16 };
    static constexpr const char* kAboutMenu = "Installer のﾊﾞｰｼﾞｮﾝ情報(&A)...";

    const CInstallConfig& GetConfig() const { return m_config; }
    const std::string& GetTargetFolder() const { return m_targetFolder; }
    const CDIBitmap& GetPicture() const { return m_picture; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    void OnPaint(CDC& dc) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    const CUiImage* OnQueryDragIcon() override { return &m_icon; }

    void OnChangeTarget();
    void OnInstall();

private:
    // CInstallHost
    int Message(const std::string& text, const std::string& caption, UINT type) override;
    void Notify(const std::string& text) override;
    void EnableButtons(BOOL enable) override;
    void ShowLabel(const std::string& text) override;
    void ShowFile(const std::string& path) override;
    void ShowProgress(int percent) override;
    void RestoreControls() override;
    void UpdateNow() override;
    bool AskShortcuts(int& programs, int& desktop, int& startup) override;
    void Quit(int exitCode) override;

    CUiImage m_icon;
    CInstallConfig m_config;
    CDIBitmap m_picture;
    CWnd m_percentCtrl;
    CProgressCtrl m_progress;
    CWnd m_installButton;
    CWnd m_changeButton;
    std::string m_targetFolder;
    std::string m_description;
    std::string m_label;
    std::string m_percent;
};

class CInstallerApp : public CWinApp {
public:
    // Without a folder the installer reads the folder of its own program file.
    explicit CInstallerApp(const std::string& programFolder = std::string());
    // Runs the main dialog; returns FALSE, so the program ends with it.
    BOOL InitInstance() override;

private:
    std::string m_programFolder;
};
