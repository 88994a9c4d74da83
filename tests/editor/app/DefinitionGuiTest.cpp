// The editor's definition work on the display (Xvfb): the shipped stage 1
// property script opened and played, and a property script built from
// nothing through the main window's buttons and dialogs, saved, copied,
// renamed and deleted, each saved file read back by the game's reader; the
// first save is the fixture the game's edited-enemy stage test plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "base/EZConfig.h"
#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/DrawerDescDlg.h"
#include "editor/dialogs/DuplicateDlg.h"
#include "editor/dialogs/EventComSetPage.h"
#include "editor/dialogs/MoverDescDlg.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "editor/dialogs/PropDlg.h"
#include "editor/dialogs/TimeChartNameDlg.h"
#include "editor/preview/StageVLX.h"
#include "media/av/SoundUnit.h"
#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/support/Logs.h"
#include "tests/support/UiDriver.h"
#include "tests/editor/app/WindowKit.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

namespace fs = std::filesystem;
using namespace uidriver;
using namespace windowkit;

namespace {

// What the first start in an empty folder says.
std::string FirstStart()
{
    // Every test below accepts this text among the recorded message boxes and reports any other
    // box text as a failure. It goes through J, like the dialog titles, so it compares equal to
    // the texts the driver records.
    return J("設定ファイルの読み込みに失敗しました。\nデフォルトを設定します。");
}

// Dialogs are answered through driver.actions, keyed by converted title. Registering a title again
// with On replaces its earlier action, so the next dialog with that title always runs the action
// registered last.
class DefinitionWindowTest : public StageOneCase<> {
protected:
    // The open dialog filled in with the two files and confirmed.
    void AnswerOpen(const fs::path& resource, const fs::path& data)
    {
        // The paths are captured by value because the action runs later, when the open menu raises
        // the dialog inside the script.
        On("ファイルオープン", [resource, data](wxDialog* d) {
            type(d, COpenFilesDlg::IDC_RESOURCE, resource.string());
            type(d, COpenFilesDlg::IDC_DATA, data.string());
            EXPECT_TRUE(click(d, wxID_OK));
        });
    }
    // Plays frames 0 to lastFrame of the selected property.
    static void Play(wxFrame* f, const char* lastFrame)
    {
        // Both frame fields take the same value. The tests expect lastFrame + 1 frames played:
        // "10" gives 11 and "60" gives 61.
        type(f, CVostrelDlg::IDC_MIN_FRAME, lastFrame);
        type(f, CVostrelDlg::IDC_MAX_FRAME, lastFrame);
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PLAY));
    }
    // Keeps the messages shown so far, then closes the window without saving.
    void CloseUnsaved(wxFrame* f, std::vector<Box>& boxes)
    {
        // The boxes are copied before Close, so a box raised by the close itself is not in the
        // caller's list. The answer is set first, so such a box returns wxID_YES instead of
        // waiting.
        boxes = driver.boxes;
        driver.answer = [](const Box&) { return int(wxID_YES); };
        f->Close();
    }
    // A dialog's action by its title (UTF-8 of the code page 932 caption).
    void On(const char* cp932Title, std::function<void(wxDialog*)> action)
    {
        // Map assignment: a second On for the same title overwrites the first, which the builder
        // test relies on when it reuses titles.
        driver.actions[J(cp932Title)] = std::move(action);
    }

    mztest::LogCapture logs{"vostrel"};
    TestApp app;
    // Holds the title-keyed actions, the recorded boxes and the answer function that the helpers
    // above read and set.
    DialogDriver driver;
};

// The game's reader on a saved file (patterns taken by any name): the
// manager's content as lines "kind name links".
std::string ReadBack(const fs::path& file)
{
    editortest::AnyNameDG names;
    SetSceneDGControl(&names);
    // The count goes out as the first line. Every expected read-back below begins with "read 1".
    const int read = editortest::ReadProps(file);
    std::ostringstream out;
    out << "read " << read << "\n";
    CGPropManager* pm = CGPropManager::GetInstance();
    // Entries that come back null are skipped. Only the first mover and the first drawer link of
    // each property are printed.
    for (int32_t i = 0; i < pm->GetPropCount(); ++i) {
        CGProp* p = pm->GetPropByIndex(i);
        if (!p) continue;
        out << "prop " << p->GetName().GetText() << " type " << p->GetType();
        if (p->GetMoverDescCount() > 0) out << " mover " << p->GetMoverDesc(0).GetText();
        if (p->GetDrawerDescCount() > 0) out << " drawer " << p->GetDrawerDesc(0).GetText();
        out << " shield " << p->GetShield() << "\n";
    }
    // The section order is properties, movers, drawers, charts. The expected strings in the
    // builder test are concatenated in this order.
    for (int32_t i = 0; i < pm->GetMoverDescCount(); ++i)
        if (CGMoverDesc* m = pm->GetMoverDescByIndex(i))
            out << "mover " << m->GetName().GetText() << " chart " << m->GetTimeChartName().GetText() << "\n";
    for (int32_t i = 0; i < pm->GetDrawerDescCount(); ++i)
        if (CGDrawerDesc* d = pm->GetDrawerDescByIndex(i))
            out << "drawer " << d->GetName().GetText() << " " << d->GetPatternName().GetText() << " layer "
                << d->GetLayer(0) << "\n";
    for (int32_t i = 0; i < pm->GetMTCDataCount(); ++i)
        if (CGMTCData* c = pm->GetMTCDataByIndex(i)) {
            out << "chart " << c->GetName().GetText();
            // The counts are added only when one of them is non-zero, so a chart with no command
            // sets prints just its name. A chart with one frame set, one init set and one damage
            // set prints "chart ShipChart 1 frame, 1 init, 1 damage".
            if (c->GetComSetCount() + c->GetEventComSetCount(MTCEvent_Initialize) + c->GetEventComSetCount(MTCEvent_Damage))
                out << " " << c->GetComSetCount() << " frame, " << c->GetEventComSetCount(MTCEvent_Initialize)
                    << " init, " << c->GetEventComSetCount(MTCEvent_Damage) << " damage";
            out << "\n";
        }
    // Leaves no control installed for the next reader.
    SetSceneDGControl(nullptr);
    return out.str();
}

// The enabled state of the MoverDesc group then the DrawerDesc group, each as
// combo, 追加, 削除, 変更, 複製: '1' enabled, '0' not.
std::string DescGroups(wxWindow* f)
{
    // A 0 in the id list becomes a space, which separates the two groups. For example, "11000
    // 11111" means the mover combo and its add button are enabled while delete, change and copy
    // are not, and the whole drawer group is enabled.
    std::string out;
    for (int id : std::initializer_list<int>{CVostrelDlg::IDC_MOVER, CVostrelDlg::IDC_MOVER_ADD, CVostrelDlg::IDC_MOVER_DELETE,
                   CVostrelDlg::IDC_MOVER_CHANGE, CVostrelDlg::IDC_MOVER_COPY, 0, CVostrelDlg::IDC_DRAWER,
                   CVostrelDlg::IDC_DRAWER_ADD, CVostrelDlg::IDC_DRAWER_DELETE, CVostrelDlg::IDC_DRAWER_CHANGE,
                   CVostrelDlg::IDC_DRAWER_COPY})
        out += id == 0 ? ' ' : Enabled(f, id) ? '1' : '0';
    return out;
}

}  // namespace

TEST_F(DefinitionWindowTest, TheMoverAndDrawerButtonsActOnlyWhenAScriptPropertyAndADescriptionAreSelected)
{
    ScriptedDlg dlg;
    const fs::path resource = fs::absolute("Resource/Stage1/Stage1.cfg"), data = fs::absolute("Resource/Stage1/Stage1Prop.cfg");
    AnswerOpen(resource, data);
    std::vector<std::pair<std::string, std::string>> seen;  // step, groups
    std::vector<Box> boxes;
    // Should the add button act after all, its dialog is cancelled rather than left open.
    On("MoverDesc", [](wxDialog* d) { EXPECT_TRUE(click(d, wxID_CANCEL)); });
    // The script runs once the window is up, inside DoModal, and each step records both groups
    // under its label.
    dlg.script = [&](ScriptedDlg&, wxFrame* f) {
        seen.emplace_back("no property", DescGroups(f));
        // With nothing open, both groups are disabled, so these clicks are expected to report no
        // action.
        EXPECT_FALSE(click(f, CVostrelDlg::IDC_MOVER_ADD)) << "nothing to link a new mover to";
        EXPECT_FALSE(click(f, CVostrelDlg::IDC_MOVER_DELETE));
        // Raises the open dialog, which the action from AnswerOpen fills with the stage 1 paths
        // and confirms.
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Laser"));
        seen.emplace_back("script property", DescGroups(f));
        // Choosing the combo's empty entry leaves the combo and its add button on but turns
        // delete, change and copy off. The delete click that follows is expected to do nothing.
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_MOVER, ""));
        seen.emplace_back("empty mover entry", DescGroups(f));
        EXPECT_FALSE(click(f, CVostrelDlg::IDC_MOVER_DELETE)) << "no internal error to show";
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_MOVER, "LaserMove"));
        seen.emplace_back("mover chosen again", DescGroups(f));
        // A built-in property turns both groups fully off, as the expected table shows.
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Gauge3"));
        seen.emplace_back("built-in property", DescGroups(f));
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Laser"));
        Play(f, "2");
        seen.emplace_back("after a play", DescGroups(f));
        CloseUnsaved(f, boxes);
    };
    dlg.DoModal();
    // The boxes are checked after DoModal returns, from the copy CloseUnsaved took.
    for (const Box& b : boxes)
        if (b.text != FirstStart()) ADD_FAILURE() << "message: " << b.text;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"no property", "00000 00000"},       {"script property", "11111 11111"},
        {"empty mover entry", "11000 11111"}, {"mover chosen again", "11111 11111"},
        {"built-in property", "00000 00000"}, {"after a play", "11111 11111"},
    };
    // The pairs are compared as a whole, so a wrong step shows its label next to the groups it
    // got.
    EXPECT_EQ(seen, expected);
}

TEST_F(DefinitionWindowTest, TheShippedStageOnePropertyScriptOpensAndItsEnemiesPlay)
{
    ScriptedDlg dlg;
    const fs::path resource = fs::absolute("Resource/Stage1/Stage1.cfg"), data = fs::absolute("Resource/Stage1/Stage1Prop.cfg");
    AnswerOpen(resource, data);
    std::string title, mover, drawer;
    // Each start value is one that no passing result has, so a script that never ran fails every
    // check below.
    int frames = -1, played = -1, sound = -2, modified = -1;
    std::vector<Box> boxes;
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        title = U(f->GetTitle());
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Laser"));
        mover = Chosen(f, CVostrelDlg::IDC_MOVER);
        drawer = Chosen(f, CVostrelDlg::IDC_DRAWER);
        frames = ListCount(f, CVostrelDlg::IDC_FRAME_LIST);
        // Read right after the selections, before any play, so the check shows that choosing a
        // property does not mark the document.
        modified = d.Document().IsModified();
        // Looked up after the open and before the play, so it reflects the sound list that opening
        // the stage loaded.
        sound = GetSoundUnit()->GetIndex("EnemyShotSE");
        Play(f, "10");
        played = d.GetFramesPlayed();
        CloseUnsaved(f, boxes);
    };
    dlg.DoModal();
    for (const Box& b : boxes)
        if (b.text != FirstStart()) ADD_FAILURE() << "message: " << b.text;
    // After opening, the title carries the data file's absolute path in brackets.
    EXPECT_EQ(title, "Vostrel [" + data.string() + "]");
    EXPECT_EQ(mover, "LaserMove");
    EXPECT_EQ(drawer, "LaserBody");
    EXPECT_GT(frames, 0);
    EXPECT_EQ(modified, 0) << "selecting changes nothing";
    EXPECT_GE(sound, 0) << "the stage's sounds come after its music lines";
    EXPECT_EQ(played, 11) << "the play resolves every name, the common effects' sprites too";
}

// The stage 1 boss spawns its gauge, one of the game's built-in components
// that the editor has not: the play goes on and the pane names the gauge.
TEST_F(DefinitionWindowTest, TheStageOneBossPlaysAndThePaneNamesTheBuiltInGaugeItCannotShow)
{
    ScriptedDlg dlg;
    AnswerOpen(fs::absolute("Resource/Stage1/Stage1.cfg"), fs::absolute("Resource/Stage1/Stage1Prop.cfg"));
    std::vector<Box> boxes;
    int played = -1;
    std::set<std::string> absent;
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "St1_Boss"));
        Play(f, "60");
        played = d.GetFramesPlayed();
        // The set is taken from the stage while the window is still open. The check expects
        // exactly one name in it.
        absent = d.GetStage()->GetAbsentEmbedded();
        CloseUnsaved(f, boxes);
    };
    dlg.DoModal();
    for (const Box& b : boxes)
        if (b.text != FirstStart()) ADD_FAILURE() << "message: " << b.text;
    // 61 frames for "60": the boss play reached its last frame even with the gauge absent.
    EXPECT_EQ(played, 61);
    EXPECT_EQ(absent, std::set<std::string>{"Gauge3"});
}

// Every other stage's shipped property script opens too, each with its own
// resource script, with no message and nothing marked.
TEST_F(DefinitionWindowTest, TheOtherShippedStagePropertyScriptsOpenWithoutAMessage)
{
    // The fixture, and with it the driver, lives across all five stages. The driver's boxes are
    // therefore cleared at the start of each pass, and AnswerOpen replaces the previous stage's
    // open action.
    for (int stage = 2; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        driver.boxes.clear();
        const std::string dir = "Resource/Stage" + std::to_string(stage) + "/Stage" + std::to_string(stage);
        const fs::path resource = fs::absolute(dir + ".cfg"), data = fs::absolute(dir + "Prop.cfg");
        AnswerOpen(resource, data);
        ScriptedDlg dlg;
        std::string title;
        int props = -1, modified = -1;
        std::vector<Box> boxes;
        dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
            Menu(f, CVostrelDlg::ID_FILE_OPEN);
            title = U(f->GetTitle());
            // props stays -1 if the control is not a wxChoice, which fails the check that more
            // than one property was listed.
            if (auto* c = dynamic_cast<wxChoice*>(f->FindWindow(CVostrelDlg::IDC_PROP))) props = c->GetCount();
            modified = d.Document().IsModified();
            // Closed directly, without setting an answer as CloseUnsaved does; the document is
            // expected to be unmarked here.
            boxes = driver.boxes;
            f->Close();
        };
        dlg.DoModal();
        for (const Box& b : boxes)
            if (b.text != FirstStart()) ADD_FAILURE() << "message: " << b.text;
        EXPECT_EQ(title, "Vostrel [" + data.string() + "]");
        EXPECT_GT(props, 1);
        EXPECT_EQ(modified, 0);
    }
}

TEST_F(DefinitionWindowTest, APropertyScriptBuiltFromNothingIsSavedCopiedRenamedAndDeleted)
{
    ScriptedDlg dlg;
    const fs::path saved = fs::absolute("built.cfg");
    // The overwrite menu used by save writes to this path. save then reads the file back whole
    // after each step.
    dlg.savePath = saved.string();
    std::vector<std::string> texts;  // the saved file after each step
    std::vector<Box> boxes;
    auto save = [&](wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OVERWRITE);
        std::ifstream in(saved, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    };
    // The three dialogs of the first definitions, as a user fills them.
    On("Prop", [](wxDialog* d) {
        type(d, CPropDlg::IDC_NAME, "Ship");
        EXPECT_TRUE(click(d, wxID_OK));
    });
    On("TimeChartデータ", [](wxDialog* d) {
        type(d, CTimeChartNameDlg::IDC_NAME, "ShipChart");
        EXPECT_TRUE(click(d, wxID_OK));
    });
    On("MoverDesc", [](wxDialog* d) {
        // Typed with surrounding spaces. The combo and the read-back both show "ShipMove", so the
        // stored name does not keep the spaces.
        type(d, CMoverDescDlg::IDC_NAME, " ShipMove ");
        // Opens the chart-name dialog, whose action above names the chart "ShipChart". The mover
        // is then linked to that chart, as the read-back line "mover ShipMove chart ShipChart"
        // shows.
        EXPECT_TRUE(click(d, CMoverDescDlg::IDC_CHART_ADD));
        EXPECT_TRUE(click(d, wxID_OK));
    });
    On("DrawerDesc", [](wxDialog* d) {
        type(d, CDrawerDescDlg::IDC_NAME, "ShipBody");
        EXPECT_TRUE(Select(d, CDrawerDescDlg::IDC_OBJECT, "Vostrel_DefaultModel"));
        // The read-back reports this choice as "layer 14".
        EXPECT_TRUE(Select(d, CDrawerDescDlg::IDC_LAYER_3D, J("３Ｄオブジェクト（ライティングなし）")));
        EXPECT_TRUE(click(d, wxID_OK));
    });
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        // Each add raises its dialog in turn, so these three clicks create the property, its mover
        // with its chart, and its drawer, each linked to the property.
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PROP_ADD));
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_MOVER_ADD));
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_DRAWER_ADD));
        // Shows up in the read-back as "shield 40".
        type(f, CVostrelDlg::IDC_SHIELD, "40");
        // Three command sets: one on the frame list, one on each of two event pages.
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_FRAME_CODE, J("速度値設定")));
        ASSERT_TRUE(click(f, CVostrelDlg::IDC_FRAME_ADD));
        // Registered before the double-click that opens the edit dialog. The saved text is later
        // checked for "SetVel( 0 , X , 5.000000 )".
        On("コマンドセット編集", [](wxDialog* c) {
            EXPECT_TRUE(Select(c, 1047, "X"));
            type(c, 1002, "5");
            EXPECT_TRUE(click(c, wxID_OK));
        });
        EXPECT_TRUE(DoubleClick(f, CVostrelDlg::IDC_FRAME_LIST, 0));
        // Page 2 takes the damage command set and page 0 the init one. Together with the frame
        // set, this gives the "1 frame, 1 init, 1 damage" of the read-back.
        wxWindow* damage = ShowPage(f, 2);
        ASSERT_NE(damage, nullptr);
        ASSERT_TRUE(Select(damage, CEventComSetPage::IDC_CODE, J("シールド値変更")));
        ASSERT_TRUE(click(damage, CEventComSetPage::IDC_ADD));
        // Same title as before, so this action replaces the first one for the second edit. It is
        // checked as "SetShield( Damage , 25 )".
        On("コマンドセット編集", [](wxDialog* c) {
            type(c, 1002, "25");
            EXPECT_TRUE(click(c, wxID_OK));
        });
        EXPECT_TRUE(DoubleClick(damage, CEventComSetPage::IDC_LIST, 0));
        wxWindow* init = ShowPage(f, 0);
        ASSERT_TRUE(Select(init, CEventComSetPage::IDC_CODE, J("攻撃有効設定")));
        // Added without opening the edit dialog, so the init set keeps whatever values it starts
        // with.
        ASSERT_TRUE(click(init, CEventComSetPage::IDC_ADD));
        EXPECT_EQ(Chosen(f, CVostrelDlg::IDC_MOVER), "ShipMove");
        EXPECT_EQ(Chosen(f, CVostrelDlg::IDC_DRAWER), "ShipBody");
        EXPECT_EQ(d.Document().IsModified(), 1);
        save(f);
        // The whole property copied.
        On("複製", [](wxDialog* c) {
            type(c, CDuplicateDlg::IDC_NAME, "Ship2");
            EXPECT_TRUE(click(c, wxID_OK));
        });
        // Copying the whole property also makes a mover, a drawer and a chart named after the
        // copy, all "Ship2" in read[1], and selects the copy.
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PROP_COPY));
        EXPECT_EQ(Chosen(f, CVostrelDlg::IDC_PROP), "Ship2");
        save(f);
        // The copy's mover renamed: the copied property follows it.
        On("MoverDesc", [](wxDialog* m) {
            type(m, CMoverDescDlg::IDC_NAME, "Ship3Move");
            EXPECT_TRUE(click(m, wxID_OK));
        });
        // Renames the copy's mover. read[2] shows the property "Ship3" now linked to "Ship3Move"
        // while the mover keeps its chart "Ship2".
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_MOVER_CHANGE));
        // And the copy renamed.
        On("Prop", [](wxDialog* p) {
            type(p, CPropDlg::IDC_NAME, "Ship3");
            EXPECT_TRUE(click(p, wxID_OK));
        });
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PROP_CHANGE));
        save(f);
        // Deleted, after the question.
        driver.answer = [](const Box&) { return int(wxID_YES); };
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PROP_DELETE));
        // After the deletion the selection moves to "Ship", and its mover link is unchanged.
        EXPECT_EQ(Chosen(f, CVostrelDlg::IDC_PROP), "Ship");
        EXPECT_EQ(Chosen(f, CVostrelDlg::IDC_MOVER), "ShipMove") << "the neighbour keeps its own links";
        save(f);
        boxes = driver.boxes;
        f->Close();
    };
    dlg.DoModal();
    // One text per save: after the build, the copy, the renames and the deletion.
    ASSERT_EQ(texts.size(), 4u);
    for (const Box& b : boxes)
        if (b.text != FirstStart() && b.text != J("Ship3 を削除します。よろしいですか？"))
            ADD_FAILURE() << "message: " << b.text;
    EXPECT_NE(texts[0].find("VostrelSetting{\r\n\tMover( ShipMove ){"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("SetVel( 0 , X , 5.000000 )"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("SetShield( Damage , 25 )"), std::string::npos) << texts[0];
    // The game's stage test plays this file: it must stay what the editor writes.
    std::ifstream fixture(fs::path(MZ_SOURCE_DIR) / "tests/editor/app/EditedShip.cfg", std::ios::binary);
    // Compared byte for byte, so any change to what the editor writes for this property also
    // changes the fixture the game test plays.
    EXPECT_EQ(texts[0], std::string(std::istreambuf_iterator<char>(fixture), {}));
    const std::string ship = "prop Ship type 1 mover ShipMove drawer ShipBody shield 40\n";
    const std::string built = "mover ShipMove chart ShipChart\n";
    const std::string body = "drawer ShipBody Vostrel_DefaultModel layer 14\n";
    std::vector<std::string> read;
    // Each text is written to its own file and read back separately. Every expected string starts
    // with "read 1".
    for (size_t i = 0; i < texts.size(); ++i) {
        const fs::path step = fs::absolute("step" + std::to_string(i) + ".cfg");
        std::ofstream(step, std::ios::binary) << texts[i];
        read.push_back(ReadBack(step));
    }
    EXPECT_EQ(read[0], "read 1\n" + ship + built + body + "chart ShipChart 1 frame, 1 init, 1 damage\n");
    EXPECT_EQ(read[1], "read 1\n" + ship + "prop Ship2 type 1 mover Ship2 drawer Ship2 shield 40\n" + built +
                           "mover Ship2 chart Ship2\n" + body + "drawer Ship2 Vostrel_DefaultModel layer 14\n" +
                           "chart ShipChart 1 frame, 1 init, 1 damage\nchart Ship2 1 frame, 1 init, 1 damage\n");
    EXPECT_EQ(read[2], "read 1\n" + ship + "prop Ship3 type 1 mover Ship3Move drawer Ship2 shield 40\n" + built +
                           "mover Ship3Move chart Ship2\n" + body + "drawer Ship2 Vostrel_DefaultModel layer 14\n" +
                           "chart ShipChart 1 frame, 1 init, 1 damage\nchart Ship2 1 frame, 1 init, 1 damage\n");
    // Deleting the property removes only the property itself: the mover "Ship3Move", the drawer
    // "Ship2" and the chart "Ship2" are still read back.
    EXPECT_EQ(read[3], "read 1\n" + ship + built + "mover Ship3Move chart Ship2\n" + body +
                           "drawer Ship2 Vostrel_DefaultModel layer 14\nchart ShipChart 1 frame, 1 init, 1 damage\n"
                           "chart Ship2 1 frame, 1 init, 1 damage\n");
}
