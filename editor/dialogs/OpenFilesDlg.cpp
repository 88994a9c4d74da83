/*
 * Asks for the resource script and the data file to open, starting from the paths saved in the
 * editor's settings. Both edits exchange through DDX_Cp932Path, and Browse picks a .cfg file into
 * one path and redisplays it. OnOK refuses an empty path, or one whose status cannot be read,
 * naming the path and the reason. Only then does it write both paths to the settings, set them to
 * be saved and save the file.
 */
#include "editor/dialogs/OpenFilesDlg.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/EZConfig.h"
#include "editor/core/Document.h"
#include "platform/Cp932.h"
#include "platform/Path.h"
#include "platform/ui/FileDialog.h"

namespace {
const DlgTemplate kTemplate = {"ファイルオープン", 260, 86, {
    {-1, DLG_STATIC, 7, 7, 100, 10, "DGControlデータ", 0},
    {COpenFilesDlg::IDC_RESOURCE, DLG_EDIT, 7, 18, 200, 12, "", 0},
    {COpenFilesDlg::IDC_BROWSE_RESOURCE, DLG_BUTTON, 212, 17, 40, 14, "参照", 0},
    {-1, DLG_STATIC, 7, 35, 100, 10, "特性データ", 0},
    {COpenFilesDlg::IDC_DATA, DLG_EDIT, 7, 46, 200, 12, "", 0},
    {COpenFilesDlg::IDC_BROWSE_DATA, DLG_BUTTON, 212, 45, 40, 14, "参照", 0},
    {IDOK, DLG_DEFBUTTON, 148, 66, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 202, 66, 50, 14, "キャンセル", 0},
}};

// Why the file's status cannot be read (it is not there, a part of its path
// is a file, a folder on it may not be searched), or "" when it can.
std::string whyNoStatus(const std::string& cp932)
{
    struct stat st;
    // Only the status is read: anything whose stat succeeds passes, with no check that it is a
    // readable file.
    if (stat(ResolvePath(cp932.c_str()).c_str(), &st) == 0) return std::string();
    // errno is read right after the failed stat, before any other call can change it.
    return FileErrorReason(errno);
}
}  // namespace

void DDX_Cp932Path(CDataExchange* pDX, int id, std::string& cp932)
{
    std::string utf8 = Cp932ToUtf8(cp932);
    DDX_Text(pDX, id, utf8);
    if (!pDX->m_bSaveAndValidate) return;
    std::string out;
    // The conversion is checked only on save; towards the widget the member is simply shown as
    // UTF-8.
    if (!Utf8ToCp932(utf8, out)) {
        pDX->PrepareEditCtrl(id);
        pDX->m_pDlgWnd->ShowExchangeMessage(Cp932ToUtf8("このパスには使えない文字が含まれています。"));
        pDX->Fail();
    }
    // This line is reached only when the conversion succeeded, because Fail throws.
    cp932 = out;
}

COpenFilesDlg::COpenFilesDlg(CGEZConfig& settings, CWnd* parent)
    : CExchangeDialog(kTemplate, parent), m_settings(settings)
{
}

BOOL COpenFilesDlg::OnInitDialog()
{
    // Each time the dialog opens, both paths are filled from the settings, replacing any values
    // set on the members beforehand.
    m_resourcePath = m_settings.GetValue("RESOURCE_PATH");
    m_dataPath = m_settings.GetValue("PRAV_PATH");
    UpdateData(FALSE);
    return TRUE;
}

void COpenFilesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Cp932Path(pDX, IDC_RESOURCE, m_resourcePath);
    DDX_Cp932Path(pDX, IDC_DATA, m_dataPath);
}

void COpenFilesDlg::Browse(std::string& path)
{
    // The typed paths are read first, so the redisplay at the end keeps the other edit's text. A
    // path that cannot be converted stops the browse.
    if (!UpdateData(TRUE)) return;
    CFileDialog dlg(TRUE, "", "*.cfg", OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                    "ConfigFile (*.cfg)|*.cfg;*.CFG|All Files (*.*)|*", this);
    if (RunFileDialog(dlg) != IDOK) return;
    std::string chosen;
    // The chosen path arrives as UTF-8 and is kept only if it has a code page 932 form.
    if (!Utf8ToCp932(dlg.GetPathName(), chosen)) {
        ShowMessageBox(Cp932ToUtf8("このパスには使えない文字が含まれています。"), CVostrelDocument::kAppName, MB_OK);
        return;
    }
    path = chosen;
    UpdateData(FALSE);
}

void COpenFilesDlg::OnCommand(int id, int code)
{
    if (code == BN_CLICKED && id == IDC_BROWSE_RESOURCE)
        Browse(m_resourcePath);
    else if (code == BN_CLICKED && id == IDC_BROWSE_DATA)
        Browse(m_dataPath);
    else
        CExchangeDialog::OnCommand(id, code);
}

void COpenFilesDlg::OnOK()
{
    // A path that cannot be converted stops here with the exchange's own message.
    if (!UpdateData(TRUE)) return;
    // A file that is not there is named below the words with why, as the
    // boxes of a file that cannot be read name it.
    std::string refusal;
    // The checks run in order and only the first refusal is shown, with both emptiness checks
    // before either status check. For example, an empty data path is reported even when the
    // resource path does not exist.
    if (m_resourcePath.empty())
        refusal = "DGControlリソースが指定されていません。\n";
    else if (m_dataPath.empty())
        refusal = "特性定義ファイルが指定されていません。\n";
    else if (const std::string resourceWhy = whyNoStatus(m_resourcePath); !resourceWhy.empty())
        refusal = "DGControlリソースの指定が不正です。\n" + m_resourcePath + "\n" + resourceWhy;
    else if (const std::string dataWhy = whyNoStatus(m_dataPath); !dataWhy.empty())
        refusal = "特性定義ファイルの指定が不正です。\n" + m_dataPath + "\n" + dataWhy;
    if (!refusal.empty()) {
        ShowMessageBox(Cp932ToUtf8(refusal), CVostrelDocument::kAppName, MB_OK);
        return;
    }
    // The settings change only after both paths have passed. Each is stored, its keyword condition
    // is set to "Save", and then the file is written.
    m_settings.AddData("RESOURCE_PATH", m_resourcePath.c_str());
    m_settings.AddData("PRAV_PATH", m_dataPath.c_str());
    m_settings.SetKeywordCondition("RESOURCE_PATH", "Save");
    m_settings.SetKeywordCondition("PRAV_PATH", "Save");
    m_settings.SaveFile();
    EndDialog(IDOK);
}
