/*
 * Builds three modal dialogs from in-code templates: the folder chooser, the new-folder prompt it
 * opens, and the shortcut checkboxes. The chooser keeps its answer in m_chosenPath. ShowChosen
 * refreshes that from the folder tree after each event that can move the selection: start,
 * selection change, root jump, new folder and OK. GetPath therefore returns what was last shown.
 * DoDataExchange ties the name field and the three check states to public members.
 */
#include "installer/FolderDialogs.h"

#include "installer/InstallConfig.h"
#include "installer/Text.h"

#include <sys/stat.h>

namespace {

// Controls with id -1 are labels that the code never looks up.
const DlgTemplate kNewDirTemplate = {
    "ディレクトリ名入力", 241, 45,
    {
        {-1, DLG_STATIC, 7, 7, 46, 8, "新規フォルダ名", 0},
        {CNewDirDlg::IDC_NAME, DLG_EDIT, 10, 17, 166, 14, "", 0},
        {IDOK, DLG_DEFBUTTON, 184, 7, 50, 14, "OK", 0},
        {IDCANCEL, DLG_BUTTON, 184, 24, 50, 14, "ｷｬﾝｾﾙ", 0},
    },
    kInstallerFace};

// The drive and folder lists become one folder tree; the root button goes to "/".
const DlgTemplate kDirSelectTemplate = {
    "ディレクトリ選択", 191, 143,
    {
        {-1, DLG_STATIC, 7, 7, 60, 8, "ディレクトリ", 0},
        {CDirSelectDlg::IDC_JUMP_ROOT, DLG_BUTTON, 93, 5, 35, 14, "Jump to /", 0},
        {CDirSelectDlg::IDC_FOLDERS, DLG_FOLDERTREE, 7, 22, 121, 83, nullptr, 0},
        {IDOK, DLG_DEFBUTTON, 134, 17, 50, 14, "選択", 0},
        {IDCANCEL, DLG_BUTTON, 134, 34, 50, 14, "ｷｬﾝｾﾙ", 0},
        {CDirSelectDlg::IDC_NEW_FOLDER, DLG_BUTTON, 134, 91, 50, 14, "新規DIR作成", 0},
        {-1, DLG_STATIC, 7, 112, 80, 8, "現在選択中のパス", 0},
        {CDirSelectDlg::IDC_CHOSEN, DLG_STATIC, 8, 123, 176, 13, nullptr, DLG_SUNKEN},
    },
    kInstallerFace};

const DlgTemplate kShortcutTemplate = {
    "ｼｮｰﾄｶｯﾄ登録", 139, 89,
    {
        {-1, DLG_STATIC, 5, 5, 130, 10, "ｼｮｰﾄｶｯﾄを登録する場所を指定してください", 0},
        {CShortcutDlg::IDC_PROGRAMS, DLG_CHECKBOX, 10, 20, 70, 10, "ﾌﾟﾛｸﾞﾗﾑﾒﾆｭｰ", 0},
        {CShortcutDlg::IDC_DESKTOP, DLG_CHECKBOX, 10, 35, 70, 10, "ﾃﾞｽｸﾄｯﾌﾟ", 0},
        {CShortcutDlg::IDC_STARTUP, DLG_CHECKBOX, 10, 52, 70, 10, "ｽﾀｰﾄｱｯﾌﾟ", DLG_DISABLED},
        {IDOK, DLG_DEFBUTTON, 30, 70, 50, 14, "OK", 0},
        {IDCANCEL, DLG_BUTTON, 85, 70, 50, 14, "ｷｬﾝｾﾙ", 0},
    },
    kInstallerFace};

bool isFolder(const std::string& path)
{
    struct stat st;
    // Only an existing folder counts: an empty path is refused before stat, and a file or a path
    // stat cannot reach gives false.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string noTrailingSlash(const std::string& folder)
{
    std::string f = WithTrailingSlash(folder);
    // WithTrailingSlash folds repeated trailing slashes into one, and an empty path into "/". So
    // "/home/a//" becomes "/home/a", while "" and "///" both stay "/".
    return f == "/" ? f : f.substr(0, f.size() - 1);
}

} // namespace

CNewDirDlg::CNewDirDlg(CWnd* parent) : CDialog(kNewDirTemplate, parent) {}

BOOL CNewDirDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FocusItem(IDC_NAME);
    return FALSE;  // the focus is given
}

void CNewDirDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_NAME, m_name); }

CDirSelectDlg::CDirSelectDlg(const std::string& initialPath, CWnd* parent)
    : CDialog(kDirSelectTemplate, parent), m_initialPath(initialPath)
{
}

void CDirSelectDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_FOLDERS, m_folders); }

BOOL CDirSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A start path that is missing or is not a folder falls back to the working folder, which is
    // itself "/" when it cannot be read.
    std::string start = isFolder(m_initialPath) ? m_initialPath : GetWorkingFolder();
    // When neither the start folder nor the root can be shown, the dialog ends with IDCANCEL
    // before any path is chosen.
    if (!m_folders.SetPath(noTrailingSlash(start)) && !m_folders.SetPath("/")) {
        MessageBox(U8("ディレクトリ情報は正常に読み込めませんでした"), U8("エラー"), MB_OK);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowChosen();
    return TRUE;
}

void CDirSelectDlg::ShowChosen()
{
    std::string path = m_folders.GetPath();
    // An empty tree path keeps the previous choice instead of blanking the shown path.
    if (!path.empty()) m_chosenPath = noTrailingSlash(path);
    SetDlgItemText(IDC_CHOSEN, m_chosenPath);
}

void CDirSelectDlg::OnNewFolder()
{
    CNewDirDlg dlg(this);
    if (dlg.DoModal() == IDOK && !dlg.m_name.empty()) {
        // A folder that cannot be made is simply not there after the refresh.
        std::string folder = (m_chosenPath == "/" ? std::string() : m_chosenPath) + "/" + dlg.m_name;
        mkdir(folder.c_str(), 0777);
    }
    // The tree is refreshed and the path shown again even when the prompt was cancelled or left
    // empty.
    m_folders.Refresh();
    ShowChosen();
    m_folders.SetFocus();
}

void CDirSelectDlg::OnCommand(int id, int code)
{
    // Only these three notifications are handled here; every other id and code goes to the base
    // class.
    if (id == IDC_FOLDERS && code == LBN_SELCHANGE) {
        ShowChosen();
    } else if (id == IDC_JUMP_ROOT && code == BN_CLICKED) {
        m_folders.SetPath("/");
        ShowChosen();
    } else if (id == IDC_NEW_FOLDER && code == BN_CLICKED) {
        OnNewFolder();
    } else {
        CDialog::OnCommand(id, code);
    }
}

void CDirSelectDlg::OnOK()
{
    // Reads the selection again before closing, so GetPath matches what the tree showed when OK
    // was pressed.
    ShowChosen();
    CDialog::OnOK();
}

CShortcutDlg::CShortcutDlg(CWnd* parent) : CDialog(kShortcutTemplate, parent) {}

void CShortcutDlg::DoDataExchange(CDataExchange* pDX)
{
    // The Startup box is exchanged like the others, although the template disables it.
    DDX_Check(pDX, IDC_DESKTOP, m_desktop);
    DDX_Check(pDX, IDC_PROGRAMS, m_programs);
    DDX_Check(pDX, IDC_STARTUP, m_startup);
}
