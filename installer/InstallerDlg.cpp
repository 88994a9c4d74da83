/*
 * Runs the installer's main dialog. The constructor reads the configuration, OnInitDialog fills
 * the controls from the member texts, and the install button hands the config and target folder to
 * RunInstallSequence with the dialog itself as host. While the sequence runs, the host methods
 * write straight to the controls and leave the member texts alone, so RestoreControls can put the
 * label and target path back through UpdateData(FALSE) after a stop. The target starts as the
 * working folder and changes only through the folder dialog.
 */
#include "installer/InstallerDlg.h"

#include "installer/FolderDialogs.h"
#include "installer/Text.h"
#include "platform/Path.h"
#include "platform/ui/AboutDlg.h"
#include "platform/ui/ProgramIcon.h"

namespace {

// The description text is only a placeholder; UpdateData(FALSE) in OnInitDialog replaces it with
// the Explain lines. Items with id -1 are never addressed.
const DlgTemplate kInstallerTemplate = {
    "Installer", 195, 151,
    {
        {CInstallerDlg::IDC_DESCRIPTION, DLG_STATIC, 100, 7, 88, 59,
         "タイトル及び簡単な説明\n２行目\n３行目\n４行目\n５行目\n６行目\n７行目", DLG_SUNKEN},
        {-1, DLG_STATIC, 100, 70, 88, 17, "インストール先を設定して\n「Install開始」を押してください", 0},
        {CInstallerDlg::IDC_LABEL, DLG_STATIC, 7, 91, 181, 8, "インストール先", 0},
        {CInstallerDlg::IDC_TARGET, DLG_STATIC, 7, 102, 181, 8, "", 0},
        {CInstallerDlg::IDC_PROGRESS, DLG_PROGRESS, 13, 113, 143, 10, nullptr, 0},
        {CInstallerDlg::IDC_PERCENT, DLG_STATIC, 157, 114, 19, 8, "0", DLG_RIGHT},
        {-1, DLG_STATIC, 180, 114, 8, 8, "%", 0},
        {CInstallerDlg::IDC_CHANGE_TARGET, DLG_BUTTON, 7, 130, 88, 14, "Install先変更", 0},
        {CInstallerDlg::IDC_INSTALL, DLG_DEFBUTTON, 100, 130, 88, 14, "Install開始", 0},
    },
    kInstallerFace};

// Caption of every configuration refusal, from both the constructor and ReadConfig's refuse.
const char kMakerMistake[] = "制作者サイドのミス";

} // namespace

CInstallerDlg::CInstallerDlg(const std::string& programFolder, CWnd* parent)
    : CDialog(kInstallerTemplate, parent)
{
    m_icon.LoadPng(g_programIcon, g_programIconSize);
    // Stays false unless ReadInstallConfig met a file it could not read as lines, whose message
    // has then been shown already.
    bool unreadable = false;
    if (!ReadConfig(programFolder, &unreadable)) {
        // A file that is there but cannot be read has had its own box; this
        // one says the file is missing or lacks what it needs.
        if (!unreadable)
            MessageBox(U8("installer.cfgの読み込みに失敗しました。\nファイルが存在しないか、記述が足りません。"),
                       U8(kMakerMistake), MB_OK);
        // The quit is only posted; construction still completes normally.
        AfxPostQuitMessage(1);
    }
}

CInstallerDlg::~CInstallerDlg() = default;

int CInstallerDlg::ReadConfig(const std::string& programFolder, bool* unreadable)
{
    // ReadInstallConfig calls this with the message of the first failing check.
    auto refuse = [this](const std::string& text) { MessageBox(text, U8(kMakerMistake), MB_OK); };
    if (!ReadInstallConfig(programFolder, m_config, refuse, unreadable)) return 0;
    m_description = m_config.description;
    // Ends in '/', as RunInstallSequence needs for appending the listed file names.
    m_targetFolder = GetWorkingFolder();
    m_label = U8("インストール先");
    return 1;
}

BOOL CInstallerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The About entry is added only when there is a system menu and the entry text is not empty.
    if (CMenu* menu = GetSystemMenu(FALSE); menu && *kAboutMenu) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, kAboutMenu);
    }
    SetIcon(&m_icon, TRUE);
    SetIcon(&m_icon, FALSE);
    m_picture.Load(ResolvePath(m_config.picturePath.c_str())); // without a picture the dialog simply has none
    m_progress.SetRange(0, 100);
    m_percent = std::to_string(0);
    UpdateData(FALSE);
    return TRUE;
}

// With FALSE these push m_targetFolder, m_description, m_label and m_percent into their controls.
void CInstallerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PERCENT, m_percentCtrl);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_INSTALL, m_installButton);
    DDX_Control(pDX, IDC_CHANGE_TARGET, m_changeButton);
    DDX_Text(pDX, IDC_TARGET, m_targetFolder);
    DDX_Text(pDX, IDC_DESCRIPTION, m_description);
    DDX_Text(pDX, IDC_LABEL, m_label);
    DDX_Text(pDX, IDC_PERCENT, m_percent);
}

void CInstallerDlg::OnCommand(int id, int code)
{
    // Any other command is dropped, so only Cancel reaches CDialog's default handling.
    if (code == BN_CLICKED && id == IDC_CHANGE_TARGET)
        OnChangeTarget();
    else if (code == BN_CLICKED && id == IDC_INSTALL)
        OnInstall();
    else if (id == IDCANCEL)
        CDialog::OnCommand(id, code);
}

void CInstallerDlg::OnPaint(CDC& dc) { m_picture.Draw(10, 10, dc); }

void CInstallerDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // System command ids carry flags in their low four bits, so they are masked before comparing
    // with IDM_ABOUTBOX.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about("Installer", kInstallerFace, this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CInstallerDlg::OnChangeTarget()
{
    CDirSelectDlg dlg(m_targetFolder, this);
    // Cancel or an empty choice keeps the current target.
    if (dlg.DoModal() == IDCANCEL || dlg.GetPath().empty()) return;
    m_targetFolder = WithTrailingSlash(dlg.GetPath());
    UpdateData(FALSE);
}

// The result is not needed: on a stop the sequence has already re-enabled the buttons and restored
// the controls.
void CInstallerDlg::OnInstall() { RunInstallSequence(m_config, m_targetFolder, *this); }

int CInstallerDlg::Message(const std::string& text, const std::string& caption, UINT type)
{
    return MessageBox(text, caption, type);
}

void CInstallerDlg::Notify(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION); }

void CInstallerDlg::EnableButtons(BOOL enable)
{
    m_changeButton.EnableWindow(enable);
    m_installButton.EnableWindow(enable);
}

void CInstallerDlg::ShowLabel(const std::string& text) { SetDlgItemText(IDC_LABEL, text); }

void CInstallerDlg::ShowFile(const std::string& path) { SetDlgItemText(IDC_TARGET, path); }

// m_percent follows the bar, so a later RestoreControls keeps the last percent instead of going
// back to 0.
void CInstallerDlg::ShowProgress(int percent)
{
    m_progress.SetPos(percent);
    m_percent = std::to_string(percent);
    m_percentCtrl.SetWindowText(m_percent);
}

void CInstallerDlg::RestoreControls() { UpdateData(FALSE); }

// The sequence runs inside the button handler, so pending repaints are forced here.
void CInstallerDlg::UpdateNow() { UpdateWindow(); }

bool CInstallerDlg::AskShortcuts(int& programs, int& desktop, int& startup)
{
    CShortcutDlg dlg(this);
    // On Cancel the three flags keep their values and the sequence makes no links.
    if (dlg.DoModal() != IDOK) return false;
    programs = dlg.m_programs;
    desktop = dlg.m_desktop;
    startup = dlg.m_startup;
    return true;
}

void CInstallerDlg::Quit(int exitCode) { AfxPostQuitMessage(exitCode); }

CInstallerApp::CInstallerApp(const std::string& programFolder)
    : CWinApp("installer"), m_programFolder(programFolder)
{
}

BOOL CInstallerApp::InitInstance()
{
    // An empty folder means the folder of the program file, not the working folder.
    CInstallerDlg dlg(m_programFolder.empty() ? GetProgramFolder() : m_programFolder);
    // m_pMainWnd points at this stack dialog only while it runs, and is cleared before the dialog
    // goes away.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
