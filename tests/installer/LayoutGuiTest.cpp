// Every window of the installer as a user sees it (Xvfb): the main dialog on
// the shipped distribution, the folder chooser, the new-folder dialog, the
// shortcut dialog and the About box. Each is checked from the toolkit
// (tests/support/UiLayout.h), saved as a picture under build/screens and
// compared with its reviewed picture in tests/installer/screens.
#include "installer/FolderDialogs.h"
#include "installer/InstallerDlg.h"
#include "platform/Cp932.h"
#include "platform/ui/AboutDlg.h"
#include "tests/support/Files.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <gtest/gtest.h>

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

namespace fs = std::filesystem;

// A distribution folder as a user unpacked it, with its picture and this
// installer.cfg, and its Orbisel folder; a fresh one each time.
fs::path Distribution(const std::string& config)
{
    const fs::path dist = fs::absolute("a distribution folder as a user unpacked it/dist");
    fs::remove_all(dist);
    fs::create_directories(dist / "Orbisel");
    fs::copy_file(fs::path(MZ_RUN_DIR).parent_path() / "dist/installer.bmp", dist / "installer.bmp");
    std::ofstream(dist / "installer.cfg") << config;
    return dist;
}

// What the installer on a distribution showed, once Install is clicked: every
// box, the first box of `caption` and its faults as it stood on the display
// (saved as `shot`, answered with Return as a person would), and what
// standard error got.
struct Shown {
    std::vector<Box> boxes;
    Box box;
    std::vector<std::string> faults = {"the box never showed"};
    std::string printed;
};

Shown RunToBox(const fs::path& dist, const std::string& caption, const std::string& shot)
{
    Shown out;
    DialogDriver driver;
    driver.show = [&](const Box& box) {
        if (box.caption != caption || !out.box.caption.empty()) return false;
        out.box = box;
        return true;
    };
    driver.shown = [&](wxMessageDialogBase* box) {
        out.faults = uilayout::InspectNative(box, shot);
        for (std::string& f : uilayout::BoxFaults(box, U(box->GetMessage()))) out.faults.push_back(std::move(f));
        if (!uilayout::AnswerBox(box, {"Return"})) out.faults.push_back("Return did not close the box");
    };
    driver.actions["Installer"] = [&](wxDialog* d) {
        EXPECT_TRUE(click(d, CInstallerDlg::IDC_INSTALL));
        d->Close();
    };
    {
        mztest::StderrToFile err("box-stderr.txt");
        CInstallerApp app(dist.string());
        app.InitInstance();
    }
    out.printed = mztest::ReadText("box-stderr.txt");
    out.boxes = driver.boxes;
    return out;
}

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
    const fs::path dist =
        Distribution("%Bitmap installer.bmp\n%Explain Orbisel\n%Base Orbisel\n%File Marzolet\n%File Tarvo.cfg\n");
    std::ofstream(dist / "Orbisel/Marzolet") << "#!/bin/sh\n";
    ASSERT_EQ(mkfifo((dist / "Orbisel/Tarvo.cfg").c_str(), 0644), 0);

    const Shown shown = RunToBox(dist, "error", "installer-copy-error");
    ASSERT_EQ(shown.boxes.size(), 2u) << "the confirmation and the error";
    EXPECT_EQ(shown.box.text, J("[Tarvo.cfg]\nのコピーに失敗しました。\n処理を中断します。\n") +
                                       (dist / "Orbisel/Tarvo.cfg").string() + ": not a plain file\n\n" +
                                       J("インストールは完了していません。\nそれまでにコピーした 1 個のファイル（全 2 個中）は、\n"
                                         "インストール先にそのまま残っています。"));
    EXPECT_EQ(shown.printed, "") << "a box that shows its whole text printed it";
    for (const std::string& f : shown.faults) ADD_FAILURE() << f;
}

// Boxes whose text holds a path of 4,000 bytes without a space: the stop of
// an install at a listed file of that name (the name and, below it, its path
// and why), and the refusal of installer.cfg that lists "../" and the name.
// Each stands within three quarters of the screen with its first line at its
// top and OK on the screen, the path wrapped and the text cut to fit; the
// whole text goes to standard error, once.
TEST(InstallerBoxes, ABoxOfALongPathIsWrappedAndCutToTheScreen)
{
    ASSERT_TRUE(ensureUi());
    const std::string name(4000, 'x');
    const struct {
        const char* shot;
        std::string config, caption, first;
    } cases[] = {
        {"installer-copy-error-long", "%Bitmap installer.bmp\n%Explain Orbisel\n%Base Orbisel\n%File " + name + "\n",
         "error", "[" + name + "]\n"},
        {"installer-refusal-long", "%Bitmap installer.bmp\n%Explain Orbisel\n%Base Orbisel\n%File ../" + name + "\n",
         J("制作者サイドのミス"), "%File [../" + name + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        const Shown shown = RunToBox(Distribution(c.config), c.caption, c.shot);
        const Box& box = shown.box;
        ASSERT_EQ(box.caption, c.caption) << "no box of its caption";
        EXPECT_EQ(box.text.substr(0, c.first.size()), c.first);
        EXPECT_EQ(mztest::Count(shown.printed, box.text), 1u) << "standard error: " << shown.printed.substr(0, 200);
        for (const std::string& f : shown.faults) ADD_FAILURE() << f;
    }
}
