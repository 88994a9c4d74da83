// The installer program on the display: its application object runs the main
// dialog, and a scripted user picks a target (making a new folder on the way),
// installs, answers the shortcut dialog and reads the final message; the
// boxes of an installer.cfg refused; a new folder's name typed as a person
// types it.
#include "installer/CfgLineReader.h"
#include "installer/FolderDialogs.h"
#include "installer/InstallerDlg.h"
#include "platform/Cp932.h"
#include "tests/support/TestTree.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <wx/dirctrl.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>

using namespace testtree;
using namespace uidriver;

namespace {

std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

// A distribution folder: installer.cfg (code page 932), the picture, and the
// base folder with a read-only program, nested files and a Japanese name.
struct Distribution {
    TempDir t;
    std::string dir() const { return t / "dist"; }
    std::string base() const { return t / "dist/Orbisel/"; }
    std::vector<std::string> files = {"Marzolet", "Tarvo.cfg", "Resource/Stage1/Stage1.cfg",
                                      u8s(u8"Resource/表示.txt"), "readme/index.html"};

    explicit Distribution(const std::string& cfg = "")
    {
        writeFile(dir() + "/installer.cfg",
                  cfg.empty() ? "%Bitmap installer.bmp\n"
                                "%Explain Orbisel\n"
                                "%Explain 操作表つき\n"
                                "%Base Orbisel\n"
                                "%File Marzolet\n"
                                "%File Tarvo.cfg\n"
                                "%File Resource\\Stage1\\Stage1.cfg\n"
                                "%File Resource\\表示.txt\n"
                                "%File readme\\index.html\n"
                              : cfg);
        fs::copy_file(std::string(MZ_RUN_DIR) + "/../dist/installer.bmp", dir() + "/installer.bmp");
        writeFile(base() + "Marzolet", "#!/bin/sh\necho game\n", 0555);
        writeFile(base() + "Tarvo.cfg", "ScreenSettings\n{\n}\n", 0644);
        writeFile(base() + "Resource/Stage1/Stage1.cfg", std::string(300000, 's'), 0644);
        writeFile(base() + u8s(u8"Resource/表示.txt"), "hyouji", 0600);
        writeFile(base() + "readme/index.html", "<html></html>", 0644);
    }
};

CInstallerDlg* mainDialog() { return dynamic_cast<CInstallerDlg*>(AfxGetApp()->m_pMainWnd); }

} // namespace

TEST(InstallerGui, ChooseANewFolderInstallAndMakeTheLinks)
{
    ASSERT_TRUE(ensureUi());
    Distribution d;
    PrivateHome home(d.t / "home");
    std::string desktop = home.useDesktop("Desk");
    const std::string parent = d.t / "my games";
    fs::create_directories(parent);
    const std::string target = parent + "/Orbisel";

    DialogDriver driver;
    std::vector<std::string> seen;
    bool pictureLoaded = false;
    driver.actions["Installer"] = [&](wxDialog* dlg) {
        pictureLoaded = mainDialog()->GetPicture().IsLoaded();
        seen.push_back(label(dlg, CInstallerDlg::IDC_DESCRIPTION));
        seen.push_back(label(dlg, CInstallerDlg::IDC_LABEL) + "|" + label(dlg, CInstallerDlg::IDC_TARGET));
        ASSERT_TRUE(click(dlg, CInstallerDlg::IDC_CHANGE_TARGET));
        seen.push_back(label(dlg, CInstallerDlg::IDC_TARGET));
        ASSERT_TRUE(click(dlg, CInstallerDlg::IDC_INSTALL));
    };
    driver.actions[J("ディレクトリ選択")] = [&](wxDialog* dlg) {
        auto* tree = dynamic_cast<wxGenericDirCtrl*>(dlg->FindWindow(1022));
        ASSERT_NE(tree, nullptr);
        tree->SetPath(wxString::FromUTF8(parent.c_str()));
        seen.push_back(label(dlg, 1024));
        ASSERT_TRUE(click(dlg, 1014)); // new folder
        EXPECT_TRUE(fs::is_directory(target));
        tree->SetPath(wxString::FromUTF8(target.c_str()));
        ASSERT_TRUE(click(dlg, wxID_OK));
    };
    driver.actions[J("ディレクトリ名入力")] = [](wxDialog* dlg) {
        type(dlg, 1015, "Orbisel");
        click(dlg, wxID_OK);
    };
    driver.actions[J("ｼｮｰﾄｶｯﾄ登録")] = [&](wxDialog* dlg) {
        EXPECT_FALSE(dlg->FindWindow(1019)->IsEnabled()) << "Startup is offered but disabled";
        check(dlg, 1017, true);
        check(dlg, 1018, true);
        click(dlg, wxID_OK);
    };

    CInstallerApp app(d.dir());
    app.InitInstance();
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(pictureLoaded);

    EXPECT_EQ(driver.entered, (std::vector<std::string>{"Installer", J("ディレクトリ選択"), J("ディレクトリ名入力"),
                                                        J("ｼｮｰﾄｶｯﾄ登録")}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], u8s(u8"Orbisel\n操作表つき\n"));
    EXPECT_EQ(seen[1], J("インストール先") + "|" + fs::current_path().string() + "/");
    EXPECT_EQ(seen[2], parent);
    EXPECT_EQ(seen[3], target + "/");

    for (const std::string& f : d.files) {
        SCOPED_TRACE(f);
        EXPECT_EQ(readFile(target + "/" + f), readFile(d.base() + f));
        EXPECT_EQ(modeOf(target + "/" + f), modeOf(d.base() + f) | 0600);
    }
    EXPECT_EQ(filesIn(home.applications()), (std::vector<std::string>{"orbisel-readme.desktop", "orbisel.desktop"}));
    EXPECT_EQ(filesIn(desktop), std::vector<std::string>{"orbisel.desktop"});
    EXPECT_FALSE(fs::exists(home.autostart()));
    EXPECT_NE(readFile(desktop + "/orbisel.desktop").find("Exec=\"" + target + "/Marzolet\"\n"), std::string::npos);

    ASSERT_EQ(driver.boxes.size(), 2u);
    EXPECT_EQ(driver.boxes[0].text, J("[ ") + target + J("/ ]\nにインストールします。\nよろしいですか？"));
    EXPECT_EQ(driver.boxes[0].caption, J("確認"));
    EXPECT_NE(driver.boxes[0].style & wxCANCEL, 0);
    EXPECT_EQ(driver.boxes[1].caption, J("終了"));
    const std::string apps = home.applications();
    EXPECT_EQ(driver.boxes[1].text, J("インストールは正常に終了しました。\n作成したショートカット：\n　") + desktop +
                                        J("/orbisel.desktop\n　") + apps + J("/orbisel.desktop\n　") + apps +
                                        J("/orbisel-readme.desktop\n\n"
                                          "このプログラムには、アンインストーラーがありません。\n"
                                          "プログラムを削除する方法については、添付のマニュアル\n"
                                          "　（［アプリケーションメニュー］→README：orbisel-readme.desktop）\n"
                                          "を参照してください。"));
}

TEST(InstallerGui, AStoppedInstallLeavesTheDialogUsableAndASecondRunFinishes)
{
    ASSERT_TRUE(ensureUi());
    Distribution d;
    PrivateHome home(d.t / "home");
    fs::rename(d.base() + "Resource/Stage1/Stage1.cfg", d.t / "held back");
    const std::string target = d.t / "target";
    fs::create_directories(target);

    DialogDriver driver;
    std::vector<std::string> afterStop;
    driver.actions["Installer"] = [&](wxDialog* dlg) {
        click(dlg, CInstallerDlg::IDC_CHANGE_TARGET);
        ASSERT_TRUE(click(dlg, CInstallerDlg::IDC_INSTALL));
        // Stopped at the third file: both buttons work again, texts are back.
        afterStop.push_back(label(dlg, CInstallerDlg::IDC_LABEL));
        afterStop.push_back(label(dlg, CInstallerDlg::IDC_TARGET));
        afterStop.push_back(label(dlg, CInstallerDlg::IDC_PERCENT));
        EXPECT_TRUE(dlg->FindWindow(CInstallerDlg::IDC_CHANGE_TARGET)->IsEnabled());
        fs::rename(d.t / "held back", d.base() + "Resource/Stage1/Stage1.cfg");
        ASSERT_TRUE(click(dlg, CInstallerDlg::IDC_INSTALL));
    };
    driver.actions[J("ディレクトリ選択")] = [&](wxDialog* dlg) {
        dynamic_cast<wxGenericDirCtrl*>(dlg->FindWindow(1022))->SetPath(wxString::FromUTF8(target.c_str()));
        click(dlg, wxID_OK);
    };
    // The menu folder cannot be made: a file stands in its place.
    writeFile(home.applications(), "not a folder");
    driver.actions[J("ｼｮｰﾄｶｯﾄ登録")] = [](wxDialog* dlg) {
        check(dlg, 1017, true);
        click(dlg, wxID_OK);
    };

    CInstallerApp app(d.dir());
    app.InitInstance();
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(afterStop, (std::vector<std::string>{J("インストール先"), target + "/", "40"})) << "five files: the third starts at 40";
    std::vector<std::string> captions;
    for (auto& b : driver.boxes) captions.push_back(b.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{J("確認"), "error", J("確認"), "installer", "installer", J("終了")}));
    EXPECT_EQ(driver.boxes[1].text, J("[Resource/Stage1/Stage1.cfg]\nのコピーに失敗しました。\n処理を中断します。\n") +
                                        d.base() + "Resource/Stage1/Stage1.cfg: " + strerror(ENOENT) + "\n\n" +
                                        J("インストールは完了していません。\nそれまでにコピーした 2 個のファイル（全 5 個中）は、\n"
                                          "インストール先にそのまま残っています。"));
    EXPECT_EQ(driver.boxes[3].text, J("ﾌﾟﾛｸﾞﾗﾑにｼｮｰﾄｶｯﾄを登録できませんでした"));
    EXPECT_NE(driver.boxes[3].style & wxICON_INFORMATION, 0);
    EXPECT_NE(driver.boxes[5].text.find(J("作成できなかったショートカット：プログラムメニュー（Orbisel）、プログラムメニュー（README）\n")),
              std::string::npos);
    EXPECT_NE(driver.boxes[5].text.find(J("（") + target + "/readme/index.html" + J("）")), std::string::npos);
    for (const std::string& f : d.files) EXPECT_EQ(readFile(target + "/" + f), readFile(d.base() + f)) << f;
}

// A refused installer.cfg ends the installer before its dialog shows, with
// the boxes that hold: an entry missing or leading out of its folder gets its
// box and then the general one (the file lacks what it needs); a file that is
// there but cannot be read as lines gets its own box alone (the general one
// would say it may be missing); no file at all, the general box alone.
TEST(InstallerGui, ABrokenConfigurationShowsTheBoxesThatHoldAndEndsWithoutTheDialog)
{
    ASSERT_TRUE(ensureUi());
    const std::string general = J("installer.cfgの読み込みに失敗しました。\nファイルが存在しないか、記述が足りません。");
    const size_t most = CCfgLineReader::kMaxLineBytes;
    // Puts something else in the file's place.
    const auto fifo = [](const std::string& cfg) {
        fs::remove(cfg);
        ASSERT_EQ(mkfifo(cfg.c_str(), 0644), 0);
    };
    const auto folder = [](const std::string& cfg) {
        fs::remove(cfg);
        fs::create_directory(cfg);
    };
    const struct {
        const char* name;
        std::string cfg;
        std::function<void(const std::string& cfg)> replace;
        std::vector<std::string> texts;
    } cases[] = {
        {"no base folder", "%Bitmap installer.bmp\n%File Marzolet\n", nullptr,
         {J("元ファイルのベースディレクトリ指定がありません。"), general}},
        {"a file outside the folders", "%Bitmap installer.bmp\n%Base Orbisel\n%File ..\\..\\x\n", nullptr,
         {J("%File [../../x] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。"), general}},
        {"a line too long",
         "%Bitmap installer.bmp\n%Explain " + std::string(most + 10, 'x') + "\n%Base Orbisel\n%File Marzolet\n", nullptr,
         {J("installer.cfg の 2 行目が長すぎます。(") + std::to_string(most) + J(" バイトを超えています)")}},
        {"a FIFO", "", fifo, {J("installer.cfg は通常のファイルではありません。(FIFO や装置は読み込めません)")}},
        {"a folder", "", folder, {J("installer.cfg はフォルダです。")}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Distribution d(c.cfg);
        if (c.replace) c.replace(d.dir() + "/installer.cfg");
        DialogDriver driver;
        CInstallerApp app(d.dir());
        app.InitInstance();
        EXPECT_EQ(app.ExitInstance(), 1);
        EXPECT_TRUE(driver.entered.empty()) << "the main dialog never shows";
        std::vector<std::string> texts;
        for (auto& b : driver.boxes) {
            texts.push_back(b.text);
            EXPECT_EQ(b.caption, J("制作者サイドのミス"));
        }
        EXPECT_EQ(texts, c.texts);
    }
    // And without any installer.cfg: the general box alone.
    TempDir empty;
    DialogDriver driver;
    CInstallerApp app(empty.path());
    app.InitInstance();
    EXPECT_EQ(app.ExitInstance(), 1);
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0].caption, J("制作者サイドのミス"));
    EXPECT_EQ(driver.boxes[0].text, general);
}

// The new-folder dialog, as a person uses it (インストール先変更, then
// 新規DIR作成): it opens with the keyboard in its name field, so the name
// typed (real keys through the X server) goes there and Return makes the
// folder of that name in the chosen one.
TEST(InstallerGui, TheNewFolderDialogTakesTheTypedNameAndReturnMakesTheFolder)
{
    ASSERT_TRUE(ensureUi());
    Distribution d;
    const std::string parent = d.t / "games";
    fs::create_directories(parent);
    DialogDriver driver;
    bool typed = false;
    std::vector<std::string> made;  // the chosen folder's entries once the dialog closed ("/" after a folder)
    driver.actions["Installer"] = [&](wxDialog* dlg) {
        EXPECT_TRUE(click(dlg, CInstallerDlg::IDC_CHANGE_TARGET));
        dlg->Close();
    };
    driver.actions[J("ディレクトリ選択")] = [&](wxDialog* dlg) {
        auto* tree = dynamic_cast<wxGenericDirCtrl*>(dlg->FindWindow(CDirSelectDlg::IDC_FOLDERS));
        ASSERT_NE(tree, nullptr);
        tree->SetPath(wxString::FromUTF8(parent.c_str()));
        EXPECT_TRUE(click(dlg, CDirSelectDlg::IDC_NEW_FOLDER));
        for (const auto& e : fs::directory_iterator(parent))
            made.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
        click(dlg, wxID_CANCEL);
    };
    driver.actions[J("ディレクトリ名入力")] = [&](wxDialog* dlg) {
        ASSERT_TRUE(uilayout::WaitShown(dlg));
        typed = uilayout::PressKeys(dlg, {"o", "r", "b", "i", "s", "e", "l", "2", "Return"});
        // Keys that went nowhere leave the dialog open: it is cancelled then.
        if (!uilayout::WaitFor([dlg] { return !dlg->IsShown(); })) dlg->EndModal(wxID_CANCEL);
    };
    CInstallerApp app(d.dir());
    app.InitInstance();
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(typed) << "xdotool is missing (package xdotool)";
    EXPECT_EQ(driver.entered, (std::vector<std::string>{"Installer", J("ディレクトリ選択"), J("ディレクトリ名入力")}));
    EXPECT_EQ(made, std::vector<std::string>{"orbisel2/"});
}
