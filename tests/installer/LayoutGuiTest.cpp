// Every window of the installer as a user sees it (Xvfb): the main dialog on
// the shipped distribution, the folder chooser, the new-folder dialog and the
// shortcut dialog. Each is checked from the toolkit (tests/support/UiLayout.h)
// and saved as a picture under build/screens.
#include "installer/FolderDialogs.h"
#include "installer/InstallerDlg.h"
#include "platform/Cp932.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

using namespace uidriver;

namespace {

std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

struct Window {
    const char* shot;
    const char* title; // code page 932
    // Runs the window; the dialog to inspect once it shows.
    std::function<void(std::function<CDialog*()>&)> run;
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.shot; }

const Window kWindows[] = {
    {"installer-main", "Installer",
     [](std::function<CDialog*()>& shown) {
         shown = [] { return dynamic_cast<CDialog*>(AfxGetApp()->m_pMainWnd); };
         CInstallerApp app(std::filesystem::path(MZ_RUN_DIR).parent_path() / "dist");
         app.InitInstance();
     }},
    {"installer-folder", "ディレクトリ選択",
     [](std::function<CDialog*()>& shown) {
         CDirSelectDlg dlg(std::filesystem::current_path().string());
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
    {"installer-new-folder", "ディレクトリ名入力",
     [](std::function<CDialog*()>& shown) {
         CNewDirDlg dlg;
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
    {"installer-shortcuts", "ｼｮｰﾄｶｯﾄ登録",
     [](std::function<CDialog*()>& shown) {
         CShortcutDlg dlg;
         shown = [&dlg] { return &dlg; };
         dlg.DoModal();
     }},
};

class InstallerLayout : public testing::TestWithParam<Window> {};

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
        faults = uilayout::Inspect(*shown(), w.shot);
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
