// The editor's main window driven on the display (Xvfb) as a user would:
// the case's folder and fixture, the application object, a window that runs
// a test's script once its preview is ready and answers the save dialog, and
// clicks on its combos, lists, pages and menus.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/EZConfig.h"
#include "editor/app/VostrelDlg.h"
#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/PropManager.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>

namespace windowkit {

namespace fs = std::filesystem;

inline std::string J(const char* cp932)
{
    return Cp932ToUtf8(cp932);
}

inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A case's own folder made ready for the main window: the toolkit started
// with its canvas, the working folder's resources linked in, the editor's
// settings held by settings. The settings an earlier case of the process
// saved there go (a program run whole runs its cases in one folder): each
// case starts as a first start, as under CTest. False without a display.
inline bool PrepareWindowCase(CGEZConfig& settings)
{
    if (!uidriver::ensureUi()) return false;
    UiEnableGLCanvas();
    std::error_code ec;
    fs::remove("Vostrel.cfg", ec);
    fs::create_directory_symlink(fs::path(MZ_RUN_DIR) / "Resource", "Resource", ec);
    settings.Initialize();
    SetSettingsInstance(&settings);
    return true;
}

// The fixture of a case on the shipped stage 1 scripts: the folder prepared,
// and after the case the settings and the engine's singletons let go.
template <class Base = testing::Test>
class StageOneCase : public Base {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareWindowCase(settings));
        ASSERT_TRUE(fs::exists("Resource/Stage1/Stage1Prop.cfg"));
    }
    void TearDown() override
    {
        SetSettingsInstance(nullptr);
        SetSceneDGControl(nullptr);
        CGPropManager::ReleaseInstance();
    }

    CGEZConfig settings;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Vostrel") {}
    BOOL InitInstance() override { return FALSE; }
};

// The window with a script run once the preview is ready; the save dialog
// answers with savePath.
class ScriptedDlg : public CVostrelDlg {
public:
    std::function<void(ScriptedDlg&, wxFrame*)> script;
    std::string savePath;  // code page 932; "" cancels
    int saveAsked = 0;
    // Runs at every message pump of a play, before the pump itself.
    std::function<void()> onPlayPump;

    bool AskSavePath(std::string& path) override
    {
        ++saveAsked;
        path = savePath;
        return !path.empty();
    }
    wxFrame* Frame() { return dynamic_cast<wxFrame*>(GetSafeWnd()); }
    void PumpMessages() override
    {
        if (onPlayPump) onPlayPump();
        CVostrelDlg::PumpMessages();
    }

protected:
    void OnCanvasReady(int id) override
    {
        CVostrelDlg::OnCanvasReady(id);
        if (script) wxTheApp->CallAfter([this] { script(*this, Frame()); });
    }
};

inline bool Select(wxWindow* top, int id, const std::string& utf8)
{
    auto* c = dynamic_cast<wxChoice*>(top->FindWindow(id));
    if (!c || !c->IsEnabled()) return false;
    const int i = c->FindString(wxString::FromUTF8(utf8.c_str()), true);
    if (i < 0) return false;
    c->SetSelection(i);
    wxCommandEvent e(wxEVT_CHOICE, id);
    e.SetEventObject(c);
    e.SetInt(i);
    c->ProcessWindowEvent(e);
    return true;
}

inline void Menu(wxFrame* frame, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    frame->ProcessWindowEvent(e);
}

inline bool MenuEnabled(wxFrame* frame, int id)
{
    return frame->GetMenuBar()->IsEnabled(id);
}

inline bool Enabled(wxWindow* top, int id)
{
    wxWindow* w = top->FindWindow(id);
    return w && w->IsEnabled();
}

inline int ListCount(wxWindow* top, int id)
{
    auto* l = dynamic_cast<wxListBox*>(top->FindWindow(id));
    return l ? static_cast<int>(l->GetCount()) : -1;
}

// Double-clicks line i of a list box as a user would.
inline bool DoubleClick(wxWindow* top, int id, int i)
{
    auto* l = dynamic_cast<wxListBox*>(top->FindWindow(id));
    if (!l || !l->IsEnabled() || i < 0 || i >= static_cast<int>(l->GetCount())) return false;
    l->SetSelection(i);
    wxCommandEvent e(wxEVT_LISTBOX_DCLICK, id);
    e.SetEventObject(l);
    e.SetInt(i);
    l->ProcessWindowEvent(e);
    return true;
}

// The event page of tab, shown as a user's click on its tab would.
inline wxWindow* ShowPage(wxWindow* top, int tab)
{
    auto* book = dynamic_cast<wxNotebook*>(top->FindWindow(CVostrelDlg::IDC_TAB));
    if (!book) return nullptr;
    book->SetSelection(tab);
    return book->GetPage(tab);
}

inline void Close(wxFrame* frame)
{
    frame->Close();  // the close box: a close event that may be vetoed
}

// The selected entry's text of a drop-down (UTF-8), "" for none.
inline std::string Chosen(wxWindow* top, int id)
{
    auto* c = dynamic_cast<wxChoice*>(top->FindWindow(id));
    return c && c->GetSelection() >= 0 ? uidriver::U(c->GetStringSelection()) : std::string();
}

}  // namespace windowkit
