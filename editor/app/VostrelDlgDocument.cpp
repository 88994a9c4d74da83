// The main window as the document's host: its messages, the save and open
// dialogs, the graphics load, and the file menu with the code view.
#include "editor/app/VostrelDlg.h"

#include <filesystem>

#include "base/EZConfig.h"
#include "editor/core/DataFile.h"
#include "editor/dialogs/CodeViewDlg.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "editor/preview/StageVLX.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControl.h"
#include "platform/Cp932.h"
#include "platform/Path.h"
#include "platform/ui/FileDialog.h"
#include "scene/script/SystemConfig.h"

int CVostrelDlg::Message(const char* cp932, const char* caption, UINT type)
{
    // A null caption shows the application name.
    return ShowMessage(cp932, caption ? caption : CVostrelDocument::kAppName, type);
}

int CVostrelDlg::ShowMessage(const std::string& text, const std::string& caption, unsigned type)
{
    std::string shown = Cp932ToUtf8(text);
    // Each pass removes the carriage return of the first \r\n still present, so "a\r\nb" is shown
    // as "a\nb".
    for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
    return ShowMessageBox(shown, Cp932ToUtf8(caption), type);
}

bool CVostrelDlg::AskSavePath(std::string& path)
{
    // The dialog uses the cfg extension and asks before overwriting. The chosen UTF-8 path is
    // converted back to CP932, and a path with characters outside CP932 is refused.
    CFileDialog dlg(FALSE, "cfg", "*.cfg", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                    "ConfigFile (*.cfg)|*.cfg;*.CFG|All Files (*.*)|*", this);
    if (RunFileDialog(dlg) != IDOK) return false;
    if (!Utf8ToCp932(dlg.GetPathName(), path)) {
        Message("このパスには使えない文字が含まれています。");
        return false;
    }
    return true;
}

void CVostrelDlg::SetTitle(const std::string& title)
{
    SetWindowTitle(Cp932ToUtf8(title));
}

bool CVostrelDlg::AskOpenPaths(std::string& resourcePath, std::string& dataPath)
{
    CGEZConfig* settings = GetSettingsInstance();
    // Without a settings instance, no dialog is shown and false is returned.
    if (!settings) return false;
    COpenFilesDlg dlg(*settings, this);
    if (RunChildDialog(dlg) != IDOK) return false;
    resourcePath = dlg.m_resourcePath;
    dataPath = dlg.m_dataPath;
    return true;
}

bool CVostrelDlg::LoadGraphics(const std::string& resourcePath)
{
    // Only a return of 1 from the load counts as success.
    return LoadDGControlData(resourcePath) == 1;
}

// The game loads the common stage resources before a stage's own script, and
// a stage's property script may name them (the common effects): the editor
// loads them first too, unless the chosen script is that file. Only the
// sounds of the scripts' media blocks are read: the editor plays no music.
int CVostrelDlg::LoadDGControlData(const std::string& path)
{
    if (!m_stage) return 0;
    // All resources are dropped before the stage is set up again, so any failure below leaves none
    // loaded.
    GetDGControl()->RemoveAllResources();
    if (!m_stage->Initialize()) {
        Message("ステージ初期化に失敗しました。");
        return 0;
    }
    SetStageClientSize();
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    // The scripts' base directory comes from the system config, or is empty when there is none.
    CGStr base = config ? config->GetPath() : CGStr("");
    auto load = [&](const std::string& script) {
        CGDGConfig graphics;
        // Each script gets its own graphics and media configs. A graphics failure returns 0, while
        // a media failure is ignored and the script still counts as loaded.
        if (!graphics.Initialize() || !graphics.SetBaseDirectory(base.GetText() ? base.GetText() : "")) return 0;
        if (!graphics.LoadFile(script.c_str()) || !graphics.Exec()) return 0;
        CGAVConfig media;
        media.SetSoundsOnly(true);
        if (media.Initialize() && media.LoadFile(script.c_str())) media.Exec();
        return 1;
    };
    std::error_code ec;
    const std::filesystem::path common = ResolvePath(kCommonScript), chosen = ResolvePath(path.c_str());
    // The common script is loaded first only when it exists and is not the same file as the chosen
    // one; any filesystem error is absorbed by ec.
    if (std::filesystem::exists(common, ec) && !std::filesystem::equivalent(common, chosen, ec) && !load(kCommonScript))
        return 0;
    return load(path);
}

int CVostrelDlg::OnFileOpen()
{
    if (m_play.playing) return 0;
    // m_busy is set only around the open. Nothing is opened while playback runs, and the lists are
    // refreshed after the open whatever its result.
    m_busy = 1;
    const int opened = m_doc.Open();
    m_busy = 0;
    RefreshLists();
    return opened;
}

int CVostrelDlg::OnLoadDGControlData()
{
    if (m_play.playing) return 0;
    m_busy = 1;
    // The user is asked only when the document has unsaved changes, and every early return clears
    // m_busy.
    if (m_doc.IsModified() &&
        ShowMessage("現在使用中のDGControlリソースは解放されます。\n続行しますか？", "確認",
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_busy = 0;
        return 0;
    }
    CFileDialog dlg(TRUE, "cfg", "", OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                    "DGControl設定ファイル(*.cfg)|*.cfg;*.CFG|全てのファイル(*.*)|*", this);
    // The filter's text is shown: it goes to the widget as UTF-8.
    dlg = CFileDialog(TRUE, "cfg", "", OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                      Cp932ToUtf8("DGControl設定ファイル(*.cfg)|*.cfg;*.CFG|全てのファイル(*.*)|*"), this);
    std::string path;
    // A cancelled dialog, or a path with characters outside CP932, returns 0 without loading.
    if (RunFileDialog(dlg) != IDOK || !Utf8ToCp932(dlg.GetPathName(), path)) {
        m_busy = 0;
        return 0;
    }
    const int loaded = LoadDGControlData(path);
    if (!loaded) Message("読み込みに失敗しました。");
    m_busy = 0;
    // The selection is refreshed whether or not the load worked; the property fields are refreshed
    // only after a successful load.
    RefreshSelection();
    if (loaded) OnPropSelChange();
    return loaded;
}

int CVostrelDlg::OnFileSave()
{
    return m_doc.SaveAs();
}

int CVostrelDlg::OnFileOverwrite()
{
    return m_doc.Overwrite();
}

void CVostrelDlg::OnCodeView()
{
    // The generated data file's lines are joined into the view's text, and null or empty-text
    // lines are skipped.
    vlxfile::Lines lines = vlxfile::GenerateDataFile(m_doc.Settings());
    CCodeViewDlg dlg(this);
    for (int32_t i = 0; i < lines.GetCount(); ++i)
        if (const CGStr* line = lines.GetAt(i); line && line->GetText()) dlg.m_text += line->GetText();
    RunChildDialog(dlg);
}
