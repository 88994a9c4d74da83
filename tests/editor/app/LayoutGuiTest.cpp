// Every window of the editor as an author meets it (Xvfb): the main window on
// the shipped stage 1 property script with its three event pages, and each
// dialog opened the way an author opens it (a menu, a button, a double click
// on a command), the file chooser behind "参照" and the About box included.
// Each window is checked from the toolkit (tests/support/UiLayout.h), saved as
// a picture under build/screens, named by its dialog class, and compared with
// its reviewed picture in tests/editor/app/screens. The open dialog's refusal
// boxes are checked and saved too.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <typeinfo>

#include "base/EZConfig.h"
#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/MoverDescDlg.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "editor/dialogs/PropDlg.h"
#include "editor/dialogs/TimeChartNameDlg.h"
#include "platform/Cp932.h"
#include "platform/ui/AboutDlg.h"
#include "platform/ui/App.h"
#include "scene/script/PropManager.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/editor/app/WindowKit.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>

namespace fs = std::filesystem;
using namespace uidriver;
using namespace windowkit;

namespace {

// The picture's name: "editor-" and the dialog's class.
std::string ShotName(const CDialog& dlg)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(dlg).name(), nullptr, nullptr, &status);
    std::string shot = "editor-" + std::string(status == 0 && name ? name : typeid(dlg).name());
    std::free(name);
    return shot;
}

// What the author does in the main window to open the windows of one case,
// and a button clicked inside the first of them before it closes (0 none).
struct Way {
    const char* name;
    std::function<void(wxFrame*)> open;
    int inside = 0;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// Adds the command of that name to the chart and opens its parameters.
std::function<void(wxFrame*)> EditNewCommand(const char* cp932Name)
{
    return [cp932Name](wxFrame* f) {
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_FRAME_CODE, J(cp932Name)));
        ASSERT_TRUE(click(f, CVostrelDlg::IDC_FRAME_ADD));
        ASSERT_TRUE(DoubleClick(f, CVostrelDlg::IDC_FRAME_LIST, ListCount(f, CVostrelDlg::IDC_FRAME_LIST) - 1));
    };
}

std::function<void(wxFrame*)> ClickOn(int id)
{
    return [id](wxFrame* f) { ASSERT_TRUE(click(f, id)); };
}

std::function<void(wxFrame*)> MenuItem(int id)
{
    return [id](wxFrame* f) { Menu(f, id); };
}

const Way kWays[] = {
    {"main_window", [](wxFrame*) {}},
    {"open_and_file_chooser", MenuItem(CVostrelDlg::ID_FILE_OPEN), COpenFilesDlg::IDC_BROWSE_DATA},
    {"prop", ClickOn(CVostrelDlg::IDC_PROP_ADD)},
    {"mover_and_time_chart", ClickOn(CVostrelDlg::IDC_MOVER_ADD), CMoverDescDlg::IDC_CHART_ADD},
    {"drawer", ClickOn(CVostrelDlg::IDC_DRAWER_ADD)},
    {"duplicate", ClickOn(CVostrelDlg::IDC_PROP_COPY)},
    {"code_view", ClickOn(CVostrelDlg::IDC_CODE_VIEW)},
    {"refer_cube", MenuItem(CVostrelDlg::ID_REFER_CUBE)},
    {"rotation", MenuItem(CVostrelDlg::ID_ROTATION)},
    {"rotation_order", MenuItem(CVostrelDlg::ID_ROT_ORDER)},
    {"hit_area", MenuItem(CVostrelDlg::ID_HIT_AREA)},
    {"frame_range", [](wxFrame* f) {
         auto* list = dynamic_cast<wxListBox*>(f->FindWindow(CVostrelDlg::IDC_FRAME_LIST));
         ASSERT_TRUE(list && list->GetCount() > 0);
         list->SetSelection(0);
         ASSERT_TRUE(click(f, CVostrelDlg::IDC_FRAME_CHANGE));
     }},
    {"bool_command", EditNewCommand("存在フラグ設定")},
    {"int_command", EditNewCommand("フレームカウント指定")},
    {"axis_value_command", EditNewCommand("座標値設定")},
    {"value_command", EditNewCommand("α値指定")},
    {"coordinate_type_command", EditNewCommand("座標系種別変更")},
    {"replication_command", EditNewCommand("敵出現")},
    {"to_target_command", EditNewCommand("目標値へ移動")},
    {"to_target_by_acceleration_command", EditNewCommand("目標値へ加速移動")},
    {"sound_command", EditNewCommand("効果音再生")},
    {"about", MenuItem(CVostrelDlg::IDM_ABOUTBOX)},
};

class EditorLayout : public StageOneCase<testing::TestWithParam<Way>> {
protected:
    EditorLayout() { uilayout::SetReferenceFolder(MZ_SOURCE_DIR "/tests/editor/app/screens"); }

    // Inspects the innermost running dialog (or a file chooser) and closes it.
    void InspectAndClose(wxDialog* d, int inside)
    {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(d)) {
            Record("editor-file-chooser", uilayout::InspectNative(chooser, "editor-file-chooser"));
            chooser->EndModal(wxID_CANCEL);
            return;
        }
        CDialog* dlg = uilayout::Innermost();
        ASSERT_NE(dlg, nullptr);
        const std::string name = ShotName(*dlg);
        // The open dialog shows the case's paths, which differ from checkout to checkout.
        std::vector<int> paths;
        if (dynamic_cast<COpenFilesDlg*>(dlg)) paths = {COpenFilesDlg::IDC_RESOURCE, COpenFilesDlg::IDC_DATA};
        Record(name, uilayout::Inspect(*dlg, name, paths));
        if (inside) {
            EXPECT_TRUE(click(d, inside)) << name;
        }
        d->Close();
    }
    void Record(const std::string& name, const std::vector<std::string>& faults)
    {
        inspected.push_back(name);
        for (const std::string& f : faults) ADD_FAILURE() << name << ": " << f;
    }

    mztest::LogCapture logs{"vostrel"};
    TestApp app;
    DialogDriver driver;
    std::vector<std::string> inspected;
};

}  // namespace

TEST_P(EditorLayout, EveryControlFitsItsWindowAndItsText)
{
    const Way& way = GetParam();
    const fs::path resource = fs::absolute("Resource/Stage1/Stage1.cfg"), data = fs::absolute("Resource/Stage1/Stage1Prop.cfg");
    bool opened = false;
    driver.actions[J("ファイルオープン")] = [&](wxDialog* d) {
        if (opened) return InspectAndClose(d, way.inside);
        opened = true;
        type(d, COpenFilesDlg::IDC_RESOURCE, resource.string());
        type(d, COpenFilesDlg::IDC_DATA, data.string());
        EXPECT_TRUE(click(d, wxID_OK));
    };
    bool first = true;
    driver.otherwise = [&](wxDialog* d) {
        const int inside = first ? way.inside : 0;
        first = false;
        InspectAndClose(d, inside);
    };
    driver.answer = [](const Box&) { return int(wxID_YES); }; // "close without saving?" yes
    ScriptedDlg dlg;
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Laser"));
        if (std::string(way.name) == "main_window") {
            Record("editor-main", uilayout::Inspect(d, "editor-main"));
            for (int tab = 0; tab < 3; ++tab) {
                ShowPage(f, tab);
                for (const std::string& fault : uilayout::ControlFaults(*d.GetEventPage(tab)))
                    ADD_FAILURE() << "page " << tab << ": " << fault;
            }
        } else {
            way.open(f);
        }
        f->Close();
    };
    dlg.DoModal();
    EXPECT_FALSE(inspected.empty()) << "no window of the case showed";
    for (const std::string& name : inspected) std::cout << "inspected " << name << "\n";
}

INSTANTIATE_TEST_SUITE_P(Windows, EditorLayout, testing::ValuesIn(kWays),
                         [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

namespace {

class EditorBoxes : public StageOneCase<> {
protected:
    mztest::LogCapture logs{"vostrel"};
    TestApp app;
    DialogDriver driver;
};

}  // namespace

// The open dialog's refusal of a file that cannot be opened, as the author
// sees it: the words, the file as typed and why, on the screen. A data path of
// 4,009 bytes without a space (a name longer than the system takes) is wrapped
// in a box cut to three quarters of the screen, its first line at its top and
// OK on the screen; the whole text goes to standard error, once, and only for
// a box that cuts it. The reason is the system's, worded by its language: the
// pictures are saved, not compared.
TEST_F(EditorBoxes, TheOpenDialogsRefusalsShowTheFileAndWhyOnTheScreen)
{
    const std::string longPath = "Resource/Stage1/" + std::string(4009 - 16, 'x');
    const struct {
        const char* shot;
        std::string resource, data, missing;
        const char* words;
        int error;
    } cases[] = {
        {"editor-refusal-missing-resource", "Resource/Stage1/Stage1X.cfg", "Resource/Stage1/Stage1Prop.cfg",
         "Resource/Stage1/Stage1X.cfg", "DGControlリソースの指定が不正です。", ENOENT},
        {"editor-refusal-missing-data", "Resource/Stage1/Stage1.cfg", "Resource/Stage1/Stage1PropX.cfg",
         "Resource/Stage1/Stage1PropX.cfg", "特性定義ファイルの指定が不正です。", ENOENT},
        {"editor-refusal-long-data", "Resource/Stage1/Stage1.cfg", longPath, longPath,
         "特性定義ファイルの指定が不正です。", ENAMETOOLONG},
    };
    std::string shot;
    std::vector<std::string> faults, printed;
    size_t first = 0;  // the first refusal's box (a first start in this folder shows one before)
    driver.actions[J("ファイルオープン")] = [&](wxDialog* d) {
        first = driver.boxes.size();
        driver.show = [](const Box&) { return true; };
        driver.shown = [&](wxMessageDialogBase* box) {
            for (const std::string& f : uilayout::InspectNative(box, shot)) faults.push_back(shot + ": " + f);
            for (const std::string& f : uilayout::BoxFaults(box, U(box->GetMessage()))) faults.push_back(shot + ": " + f);
            if (!uilayout::AnswerBox(box, {"Return"})) faults.push_back(shot + ": Return did not close the box");
        };
        for (const auto& c : cases) {
            shot = c.shot;
            type(d, COpenFilesDlg::IDC_RESOURCE, c.resource);
            type(d, COpenFilesDlg::IDC_DATA, c.data);
            {
                mztest::StderrToFile err("box-stderr.txt");
                EXPECT_TRUE(click(d, wxID_OK));
            }
            printed.push_back(mztest::ReadText("box-stderr.txt"));
        }
        d->Close();
    };
    ScriptedDlg dlg;
    dlg.script = [&](ScriptedDlg&, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        f->Close();
    };
    dlg.DoModal();
    ASSERT_EQ(driver.boxes.size(), first + std::size(cases));
    ASSERT_EQ(printed.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].shot);
        const Box& box = driver.boxes[first + i];
        EXPECT_EQ(box.caption, "Vostrel");
        editortest::ExpectFileMessage(box.text, J(cases[i].words), cases[i].missing, cases[i].error);
        const bool cut = cases[i].error == ENAMETOOLONG;
        EXPECT_EQ(mztest::Count(printed[i], box.text), cut ? 1u : 0u) << "standard error: " << printed[i].substr(0, 200);
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The Mover dialog words its messages with Windows line ends: here a time
// chart renamed to its own name, and the question before a chart goes. Each
// box shows its two lines on the screen, with no empty line between them.
TEST_F(EditorBoxes, TheMoverDialogsMessagesShowTheirTwoLinesWithNoEmptyLineBetween)
{
    std::vector<std::string> faults;
    std::vector<std::vector<std::string>> lines;
    driver.show = [](const Box& b) { return b.text.find('\r') != std::string::npos; };
    driver.shown = [&](wxMessageDialogBase* box) {
        for (const std::string& f : uilayout::BoxFaults(box, U(box->GetMessage()))) faults.push_back(f);
        lines.push_back(uilayout::BoxLines(box));
        if (!uilayout::AnswerBox(box, {"Escape"})) faults.push_back("Escape did not close the box");
    };
    // A dialog that stays after OK (a name refused) is cancelled: the case goes on.
    auto confirm = [](wxDialog* d) {
        EXPECT_TRUE(click(d, wxID_OK));
        if (d->IsShown()) click(d, wxID_CANCEL);
    };
    driver.actions["Prop"] = [confirm](wxDialog* d) {
        type(d, CPropDlg::IDC_NAME, "Ship");
        confirm(d);
    };
    driver.actions[J("TimeChartデータ")] = [confirm](wxDialog* d) {
        type(d, CTimeChartNameDlg::IDC_NAME, "ShipChart");  // made, then renamed to itself
        confirm(d);
    };
    driver.actions["MoverDesc"] = [](wxDialog* d) {
        EXPECT_TRUE(click(d, CMoverDescDlg::IDC_CHART_ADD));
        EXPECT_TRUE(click(d, CMoverDescDlg::IDC_CHART_CHANGE));
        EXPECT_TRUE(click(d, CMoverDescDlg::IDC_CHART_DELETE));  // asked, and kept
        EXPECT_TRUE(click(d, wxID_CANCEL));
    };
    ScriptedDlg dlg;
    dlg.script = [&](ScriptedDlg&, wxFrame* f) {
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PROP_ADD));
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_MOVER_ADD));
        driver.answer = [](const Box&) { return int(wxID_YES); };  // "close without saving?" yes
        f->Close();
    };
    dlg.DoModal();
    const std::vector<std::vector<std::string>> expected = {
        {J("変更元と変更先のMover名が同一です。"), J("処理をキャンセルします。")},
        {J("削除します。"), J("よろしいですか？")},
    };
    EXPECT_EQ(lines, expected);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

namespace {

class EditorAbout : public StageOneCase<> {
protected:
    mztest::LogCapture logs{"vostrel"};
    TestApp app;
    DialogDriver driver;
};

}  // namespace

// This desktop gives the window no system menu: its About entry is the last
// menu of the menu bar, where programs here keep it, and Alt+H, A open the
// About box from the keyboard. The window shows the editor's icon, big and small.
TEST_F(EditorAbout, TheHelpMenuHoldsTheAboutEntryAndTheWindowTheEditorsIcon)
{
    std::string version;
    int shown = 0;
    driver.actions[J("Vostrel のﾊﾞｰｼﾞｮﾝ情報")] = [&](wxDialog* d) {
        ++shown;
        version = label(d, CAboutDlg::IDC_VERSION);
        EXPECT_TRUE(click(d, wxID_OK));
    };
    ScriptedDlg dlg;
    dlg.script = [&](ScriptedDlg&, wxFrame* f) {
        wxMenuBar* bar = f->GetMenuBar();
        ASSERT_EQ(bar->GetMenuCount(), 3u);
        EXPECT_EQ(U(bar->GetMenuLabel(2)), J("ヘルプ(&H)"));
        wxMenu* help = bar->GetMenu(2);
        ASSERT_EQ(help->GetMenuItemCount(), 1u);
        wxMenuItem* item = help->FindItemByPosition(0);
        EXPECT_EQ(item->GetId(), CVostrelDlg::IDM_ABOUTBOX);
        EXPECT_EQ(U(item->GetItemLabel()), J("Vostrel のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
        for (const std::string& fault : uilayout::IconFaults(f, MZ_RUN_DIR "/Vostrel.png")) ADD_FAILURE() << fault;
        EXPECT_TRUE(uilayout::WaitShown(f));
        EXPECT_TRUE(uilayout::PressKeys(f, {"alt+h", "a"}));
        EXPECT_TRUE(uilayout::WaitFor([&] { return shown > 0; })) << "no About box";
        f->Close();
    };
    dlg.DoModal();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(version, J("Vostrel Version 1.0"));
}
