// Every window of the installer as a user sees it (Xvfb): the main dialog on
// the shipped distribution, the folder chooser, the new-folder dialog, the
// shortcut dialog and the About box. Each is checked from the toolkit
// (tests/support/UiLayout.h), saved as a picture under build/screens and
// compared with its reviewed picture in tests/installer/screens.
#include "installer/FolderDialogs.h"
#include "installer/InstallerDlg.h"
#include "platform/Cp932.h"
#include "platform/ui/AboutDlg.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sys/stat.h>

using namespace uidriver;

namespace {

std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

struct Window {
    const char* shot;
    const char* title; // code page 932
    // Controls showing this machine's folders, left out of the picture's comparison.
    std::vector<int> paths;
    // Runs the window; the dialog to inspect once it shows.
    std::function<void(std::function<CDialog*()>&)> run;
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.shot; }

const Window kWindows[] = {
    {"installer-main", "Installer", {CInstallerDlg::IDC_TARGET},
     [](std::function<CDialog*()>& shown) {
         shown = [] { return dynamic_cast<CDialog*>(AfxGetApp()->m_pMainWnd); };
         CInstallerApp app(std::filesystem::path(MZ_RUN_DIR).parent_path() / "dist");
         app.InitInstance();
     }},
    {"installer-folder", "ディレクトリ選択", {CDirSelectDlg::IDC_FOLDERS, CDirSelectDlg::IDC_CHOSEN},
     [](std::function<CDialog*()>& shown) {
         CDirSelectDlg dlg(std::filesystem::current_path().string());
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
    {"installer-new-folder", "ディレクトリ名入力", {},
     [](std::function<CDialog*()>& shown) {
         CNewDirDlg dlg;
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
    {"installer-shortcuts", "ｼｮｰﾄｶｯﾄ登録", {},
     [](std::function<CDialog*()>& shown) {
         CShortcutDlg dlg;
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
    {"installer-about", "Installer のﾊﾞｰｼﾞｮﾝ情報", {},
     [](std::function<CDialog*()>& shown) {
         CAboutDlg dlg("Installer", kInstallerFace);
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
};

class InstallerLayout : public testing::TestWithParam<Window> {
protected:
    InstallerLayout() { uilayout::SetReferenceFolder(MZ_SOURCE_DIR "/tests/installer/screens"); }
};

}  // namespace

TEST_P(InstallerLayout, EveryControlFitsItsWindowAndItsText)
{
    ASSERT_TRUE(ensureUi());
    const Window& w = GetParam();
    DialogDriver driver;
    std::function<CDialog*()> shown;
    std::vector<std::string> faults;
    bool inspected = false;
    driver.actions[J(w.title)] = [&](wxDialog* d) {
        faults = uilayout::Inspect(*shown(), w.shot, w.paths);
        inspected = true;
        d->Close();
    };
    w.run(shown);
    EXPECT_TRUE(inspected);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Windows, InstallerLayout, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Window>& info) {
                             std::string name = info.param.shot;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// This desktop gives the dialog no system menu: its About entry is the
// dialog's context menu, opened by the right button or, as here, by the keys
// that open a context menu (Shift+F10, the Menu key); A picks the entry and
// the About box opens. The dialog shows the game's icon, big and small.
TEST(InstallerAbout, TheContextMenuHoldsTheAboutEntryAndTheDialogTheGamesIcon)
{
    ASSERT_TRUE(ensureUi());
    DialogDriver driver;
    std::string version;
    int shown = 0;
    std::vector<std::string> iconFaults = {"the dialog never showed"};
    driver.actions[J("Installer のﾊﾞｰｼﾞｮﾝ情報")] = [&](wxDialog* d) {
        ++shown;
        version = label(d, CAboutDlg::IDC_VERSION);
        EXPECT_TRUE(click(d, wxID_OK));
    };
    driver.actions["Installer"] = [&](wxDialog* d) {
        iconFaults = uilayout::IconFaults(d, MZ_RUN_DIR "/Marzolet.png");
        EXPECT_TRUE(uilayout::WaitShown(d));
        for (const char* opens : {"shift+F10", "Menu"}) {
            const int before = shown;
            EXPECT_TRUE(uilayout::PressKeys(d, {opens, "a"}));
            EXPECT_TRUE(uilayout::WaitFor([&] { return shown > before; })) << opens << " opened no About box";
        }
        d->Close();
    };
    CInstallerApp app(std::filesystem::path(MZ_RUN_DIR).parent_path() / "dist");
    app.InitInstance();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(version, J("Installer Version 1.0"));
    for (const std::string& f : iconFaults) ADD_FAILURE() << f;
}

namespace {

// Lets the box of one caption show on the display, where `shown` looks at it;
// every other box is answered at once as the driver does.
class ShowingDriver : public DialogDriver {
public:
    std::string caption;
    std::function<void(wxMessageDialog*)> shown;

protected:
    int Enter(wxDialog* d) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        if (!box || U(box->GetCaption()) != caption) return DialogDriver::Enter(d);
        boxes.push_back({U(box->GetMessage()), U(box->GetCaption()), box->GetMessageDialogStyle()});
        wxTheApp->CallAfter([this, box] { shown(box); });
        return wxID_NONE;
    }
};

}  // namespace

// The box that stops an install, its reason on the line below its words and,
// after a blank line, what the target now holds: here a FIFO stands in the
// distribution where the second file is listed. The reason names the file's
// full path, long on a real disk and different on every machine: the box must
// stay on the screen; its picture is saved, not compared. Return closes it,
// as a person would.
TEST(InstallerBoxes, ACopyFailureShowsItsReasonOnTheScreen)
{
    ASSERT_TRUE(ensureUi());
    namespace fs = std::filesystem;
    const fs::path dist = fs::absolute("a distribution folder as a user unpacked it/dist");
    fs::create_directories(dist / "Orbisel");
    fs::copy_file(fs::path(MZ_RUN_DIR).parent_path() / "dist/installer.bmp", dist / "installer.bmp");
    std::ofstream(dist / "installer.cfg") << "%Bitmap installer.bmp\n%Explain Orbisel\n%Base Orbisel\n"
                                             "%File Marzolet\n%File Tarvo.cfg\n";
    std::ofstream(dist / "Orbisel/Marzolet") << "#!/bin/sh\n";
    ASSERT_EQ(mkfifo((dist / "Orbisel/Tarvo.cfg").c_str(), 0644), 0);

    ShowingDriver driver;
    driver.caption = "error";
    std::vector<std::string> faults = {"the box never showed"};
    driver.shown = [&](wxMessageDialog* box) {
        faults = uilayout::InspectNative(box, "installer-copy-error");
        auto* widget = static_cast<GtkWidget*>(box->GetHandle());
        bool answered = false;
        const gulong handler = g_signal_connect_swapped(widget, "response", G_CALLBACK(+[](bool* flag) { *flag = true; }),
                                                        &answered);
        EXPECT_TRUE(uilayout::PressKeys(box, {"Return"}));
        // A box left open would hold the test for ever.
        if (!uilayout::WaitFor([&answered] { return answered; })) {
            ADD_FAILURE() << "Return did not close the box";
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
        }
        g_signal_handler_disconnect(widget, handler);
    };
    driver.actions["Installer"] = [&](wxDialog* d) {
        EXPECT_TRUE(click(d, CInstallerDlg::IDC_INSTALL));
        d->Close();
    };
    CInstallerApp app(dist.string());
    app.InitInstance();
    ASSERT_EQ(driver.boxes.size(), 2u) << "the confirmation and the error";
    EXPECT_EQ(driver.boxes[1].text, J("[Tarvo.cfg]\nのコピーに失敗しました。\n処理を中断します。\n") +
                                        (dist / "Orbisel/Tarvo.cfg").string() + ": not a plain file\n\n" +
                                        J("インストールは完了していません。\nそれまでにコピーした 1 個のファイル（全 2 個中）は、\n"
                                          "インストール先にそのまま残っています。"));
    for (const std::string& f : faults) ADD_FAILURE() << f;
}
