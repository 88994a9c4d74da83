// The main window's command-set editing run on a model of its controls (no
// display): the frame list and its buttons, the event pages, each command
// code's parameter dialog with what it writes back, the replicator and
// SetHitArea editors keeping random spreads they did not change, the menus
// that open the area, rotation-order and hit-area dialogs, and the modified
// flag after every operation.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "base/EZConfig.h"
#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/AreaDlg.h"
#include "editor/dialogs/ComSetSoundDlg.h"
#include "editor/dialogs/ReplicationDlg.h"
#include "editor/dialogs/RotOrderDlg.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/editor/ModelHost.h"
#include "tests/support/Logs.h"

namespace fs = std::filesystem;
using editortest::ModelHost;
using D = CVostrelDlg;

namespace {

// The string literals in this file are code page 932, while the model's texts hold what the
// dialogs set in UTF-8; this converts a literal so the two can be compared.
std::string U8(const char* cp932)
{
    return Cp932ToUtf8(cp932);
}

// What a child dialog's user does on its own model before OK or Cancel.
using ChildScript = std::function<void(CDialog&, ModelHost&)>;

// Each test gets a fresh window on a fresh model, with the properties of Zako1.cfg loaded into the
// global manager.
class ComSetEditingTest : public mztest::ErrorLogFixture {
protected:
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        // The fake graphics layer has to be in place before the script is read, so that every
        // object and sprite name in it resolves.
        SetSceneDGControl(&names);
        settings.Initialize();
        SetSettingsInstance(&settings);
        // A result other than 1 from the reader stops the test here, before any window is built.
        ASSERT_EQ(editortest::ReadProps(fs::path(MZ_SOURCE_DIR) / "tests/editor/app/Zako1.cfg"), 1);
        // Each child dialog takes the script at the front of the queue, in the order the dialogs
        // open; with none left it is cancelled without running. It runs on a model of its own,
        // kept in children, so a test can look at that model after the dialog has closed.
        host.child = [this](CDialog& d) {
            if (scripts.empty()) return int(IDCANCEL);
            ChildScript script = scripts.front();
            scripts.pop_front();
            children.push_back(std::make_unique<ModelHost>());
            ModelHost& sub = *children.back();
            return d.RunOn(sub, [&](CDialog& dd) { script(dd, sub); });
        };
    }
    // Clears the global pointers to the members before they are destroyed, in the reverse order to
    // SetUp.
    void TearDown() override
    {
        SetSettingsInstance(nullptr);
        SetSceneDGControl(nullptr);
        ErrorLogFixture::TearDown();
    }

    // Runs the window on the model with Zako1 selected; body acts on it.
    void Run(const std::function<void(D&)>& body)
    {
        D dlg;
        dlg.RunOn(host, [&](CDialog&) {
            ASSERT_TRUE(host.Select(D::IDC_PROP, "Zako1"));
            // The notification loads the chart just as a click in the list would; selecting the
            // entry alone does not load it.
            dlg.Notify(D::IDC_PROP, LBN_SELCHANGE);
            ASSERT_NE(dlg.GetSelectedTimeChart(), nullptr);
            // Clearing the flag here means each test sees only the changes that its own body
            // makes.
            dlg.Document().SetModified(0);
            host.boxes.clear();  // the first start's note about the settings file
            body(dlg);
        });
    }
    // The next child dialog: fields set by fill, then OK (or Cancel).
    void Answer(std::function<void(ModelHost&)> fill, int button = IDOK)
    {
        // fill may be empty. The button is clicked after fill has run, so a value the dialog
        // refuses leaves it open, and the script has nothing more to do.
        scripts.push_back([fill, button](CDialog& d, ModelHost& h) {
            if (fill) fill(h);
            d.Notify(button, BN_CLICKED);
        });
    }
    // at() throws when that tab's page model was never created.
    ModelHost& Page(int tab) { return *host.pages.at(tab); }
    CGMTCData& Chart(D& d) { return *d.GetSelectedTimeChart(); }
    // Adds a frame command of code through the combo and the add button; its index.
    int AddFrame(D& d, int32_t code)
    {
        // Selects the combo entry whose item data equals the code. When no entry has it, the
        // selection is left as it was and the add uses that instead.
        for (int i = 0; i < host.GetItemCount(D::IDC_FRAME_CODE); ++i)
            if (host.GetItemData(D::IDC_FRAME_CODE, i) == code) host.SetItemSel(D::IDC_FRAME_CODE, i);
        d.Notify(D::IDC_FRAME_ADD, BN_CLICKED);
        return host.GetItemSel(D::IDC_FRAME_LIST);
    }
    // The double click opens the editor for the selected line, just as a user's would.
    void Edit(D& d, int line)
    {
        host.SetItemSel(D::IDC_FRAME_LIST, line);
        d.Notify(D::IDC_FRAME_LIST, LBN_DBLCLK);
    }

    // The members outlive every window built in Run, because SetUp hands their addresses to global
    // setters.
    editortest::AnyNameDG names;
    CGEZConfig settings;
    ModelHost host;
    std::deque<ChildScript> scripts;
    // One model per child dialog, in the order they ran, so children[0] is the first child of the
    // test.
    std::vector<std::unique_ptr<ModelHost>> children;
};

// Converts back to code page 932 so that a list line can be compared with this file's literals.
std::string Line(ModelHost& h, int id, int i)
{
    std::string cp932;
    Utf8ToCp932(h.GetItemString(id, i), cp932);
    return cp932;
}

}  // namespace

TEST_F(ComSetEditingTest, FrameListAddsMovesCopiesAndDeletesWithTheFramePrefixes)
{
    Run([&](D& d) {
        CGMTCData& chart = Chart(d);
        // Empty the chart first: adding to an empty chart starts at frame 0.
        while (chart.GetComSetCount() > 0) chart.RemoveComSet(0);
        // The chart was changed directly, so the list has to be rebuilt before the buttons act on
        // it.
        d.RefreshSelection();
        EXPECT_EQ(AddFrame(d, ComSet_SpecifyNextFrame), 0);
        // The frame number is right-aligned in a field ten wide inside the brackets.
        EXPECT_EQ(Line(host, D::IDC_FRAME_LIST, 0), "[         0] フレームカウント指定→0");
        EXPECT_EQ(d.Document().IsModified(), 1);
        EXPECT_EQ(AddFrame(d, ComSet_StopMove), 1);
        EXPECT_EQ(Line(host, D::IDC_FRAME_LIST, 1), "[         1] 移動停止");

        // The frame of line 1 becomes 10 to 20, then 10 without end.
        Answer([](ModelHost& h) {
            h.texts[1002] = "10";
            h.texts[1003] = "20";
            h.checks[1044] = 1;
            h.checks[1043] = 0;
        });
        // The change button acts on the selected line.
        host.SetItemSel(D::IDC_FRAME_LIST, 1);
        d.Notify(D::IDC_FRAME_CHANGE, BN_CLICKED);
        EXPECT_EQ(Line(host, D::IDC_FRAME_LIST, 1), "[  10～  20] 移動停止");
        // The new child loads the current frame (10 to 20) into its fields, so only the check
        // changes here; the end becomes ∞.
        Answer([](ModelHost& h) { h.checks[1043] = 1; });
        d.Notify(D::IDC_FRAME_CHANGE, BN_CLICKED);
        EXPECT_EQ(Line(host, D::IDC_FRAME_LIST, 1), "[  10～  ∞] 移動停止");
        Answer([](ModelHost& h) { h.texts[1002] = "-1"; }, IDOK);  // refused, then no answer: cancelled
        d.Notify(D::IDC_FRAME_CHANGE, BN_CLICKED);
        EXPECT_EQ(chart.GetStartFrame(1), 10);

        // Up on the first line and down on the last change nothing, flag included.
        d.Document().SetModified(0);
        host.SetItemSel(D::IDC_FRAME_LIST, 0);
        d.Notify(D::IDC_FRAME_UP, BN_CLICKED);
        host.SetItemSel(D::IDC_FRAME_LIST, 1);
        d.Notify(D::IDC_FRAME_DOWN, BN_CLICKED);
        EXPECT_EQ(d.Document().IsModified(), 0);
        d.Notify(D::IDC_FRAME_UP, BN_CLICKED);
        EXPECT_EQ(host.GetItemSel(D::IDC_FRAME_LIST), 0);
        EXPECT_EQ(chart.GetComSet(0)->GetCode(), ComSet_StopMove) << "the frame moves with its command";
        EXPECT_EQ(chart.GetStartFrame(0), 10);
        EXPECT_EQ(d.Document().IsModified(), 1);

        // Copy appends; delete selects the line that took the place, or the new last.
        d.Notify(D::IDC_FRAME_COPY, BN_CLICKED);
        ASSERT_EQ(chart.GetComSetCount(), 3);
        EXPECT_EQ(host.GetItemSel(D::IDC_FRAME_LIST), 2);
        EXPECT_EQ(Line(host, D::IDC_FRAME_LIST, 2), "[  10～  ∞] 移動停止");
        // A separate object, not a second pointer to the same command.
        EXPECT_NE(chart.GetComSet(2), chart.GetComSet(0));
        host.SetItemSel(D::IDC_FRAME_LIST, 0);
        d.Notify(D::IDC_FRAME_DELETE, BN_CLICKED);
        EXPECT_EQ(host.GetItemSel(D::IDC_FRAME_LIST), 0);
        host.SetItemSel(D::IDC_FRAME_LIST, 1);
        d.Notify(D::IDC_FRAME_DELETE, BN_CLICKED);
        EXPECT_EQ(host.GetItemSel(D::IDC_FRAME_LIST), 0);
        EXPECT_EQ(chart.GetComSetCount(), 1);
        EXPECT_TRUE(host.boxes.empty()) << "no question before a delete";
    });
}

TEST_F(ComSetEditingTest, EachCodeOpensItsDialogAndWritesBackWhatItShows)
{
    // fill runs on the child's model before OK; check runs on the command written back to the same
    // line.
    struct Case {
        int32_t code;
        std::function<void(ModelHost&)> fill;
        std::function<void(const CGComSet&)> check;
    };
    const Case cases[] = {
        {ComSet_SetExist, [](ModelHost& h) { h.Select(1041, "TRUE"), h.checks[1089] = 1; },
         [](const CGComSet& c) {
             // The check on 1089 gives the flag a width of 1, where PosToByAcc without it leaves
             // the width at 0.
             EXPECT_EQ(c.GetBOOL(0)->GetValue(), 1);
             EXPECT_EQ(c.GetBOOL(0)->GetWidth(), 1);
         }},
        {ComSet_EnableAttacking, [](ModelHost& h) { h.Select(1041, "FALSE"); },
         [](const CGComSet& c) { EXPECT_EQ(c.GetBOOL(0)->GetValue(), 0); }},
        {ComSet_SetAlpha, [](ModelHost& h) { h.texts = {{1002, "3"}, {1003, "2"}, {1004, "1"}}; },
         [](const CGComSet& c) {
             // The three fields in turn become the value, the width and the offset of float 0.
             EXPECT_EQ(c.GetFloat(0)->GetValue(), 3.0f);
             EXPECT_EQ(c.GetFloat(0)->GetWidth(), 2.0f);
             EXPECT_EQ(c.GetFloat(0)->GetOffset(), 1.0f);
         }},
        {ComSet_SetShield, [](ModelHost& h) { h.texts = {{1002, "50"}, {1003, "-5"}, {1004, "2"}}; },
         [](const CGComSet& c) {
             EXPECT_EQ(c.GetLong(0)->GetValue(), 50);
             EXPECT_EQ(c.GetLong(0)->GetWidth(), -5);
         }},
        {ComSet_AddVel, [](ModelHost& h) { h.Select(1047, "Rz"), h.texts[1002] = "-1.5"; },
         [](const CGComSet& c) {
             // Choosing "Rz" stores axis index 5 in long 0, and the typed number goes to float 0.
             EXPECT_EQ(c.GetLong(0)->GetValue(), 5);
             EXPECT_EQ(c.GetFloat(0)->GetValue(), -1.5f);
         }},
        {ComSet_SetCoordType, [](ModelHost& h) { h.sels[1051] = 1; },
         [](const CGComSet& c) { EXPECT_EQ(c.GetLong(0)->GetValue(), 1); }},
        {ComSet_VelTo, [](ModelHost& h) { h.Select(1047, "Y"), h.texts[1093] = "-4", h.texts[1006] = "0.5"; },
         [](const CGComSet& c) {
             // Choosing "Y" stores index 1. Field 1093 fills the value of float 0, and field 1006
             // the width of float 1.
             EXPECT_EQ(c.GetLong(0)->GetValue(), 1);
             EXPECT_EQ(c.GetFloat(0)->GetValue(), -4.0f);
             EXPECT_EQ(c.GetFloat(1)->GetWidth(), 0.5f);
         }},
        {ComSet_PosToByAcc, [](ModelHost& h) { h.texts[1005] = "0.25", h.Select(1041, "TRUE"); },
         [](const CGComSet& c) {
             EXPECT_EQ(c.GetFloat(1)->GetValue(), 0.25f);
             EXPECT_EQ(c.GetBOOL(0)->GetValue(), 1);
             EXPECT_EQ(c.GetBOOL(0)->GetWidth(), 0);
         }},
        {ComSet_SetHitArea, [](ModelHost& h) { h.texts[1002] = "-8", h.texts[1003] = "8"; },
         [](const CGComSet& c) {
             // Field 1002 writes float 0 and field 1003 writes float 3.
             EXPECT_EQ(c.GetFloat(0)->GetValue(), -8.0f);
             EXPECT_EQ(c.GetFloat(3)->GetValue(), 8.0f);
         }},
        {ComSet_PlayWav, [](ModelHost& h) { h.Select(CComSetSoundDlg::IDC_SOUND, "se_new"); },
         [](const CGComSet& c) { EXPECT_EQ(std::string(c.GetString(0).GetText()), ""); }},
    };
    Run([&](D& d) {
        for (const Case& c : cases) {
            // Every code is added to the end of the same chart, so the lines that earlier cases
            // added stay in place.
            const int line = AddFrame(d, c.code);
            ASSERT_GE(line, 0) << c.code;
            d.Document().SetModified(0);
            Answer(c.fill);
            Edit(d, line);
            // OK always sets the flag, even where fill changed nothing the dialog loaded.
            EXPECT_EQ(d.Document().IsModified(), 1) << c.code;
            c.check(*Chart(d).GetComSet(line));
            EXPECT_EQ(host.GetItemSel(D::IDC_FRAME_LIST), line);
            // Cancel changes nothing, the flag included.
            d.Document().SetModified(0);
            // A copy made with Assign, so the description can be compared after the cancelled
            // edit.
            CGComSet before;
            before.Assign(*Chart(d).GetComSet(line));
            // Cancel with a changed field: neither the field nor the flag may reach the document.
            Answer([](ModelHost& h) { h.texts[1002] = "9"; }, IDCANCEL);
            Edit(d, line);
            EXPECT_EQ(d.Document().IsModified(), 0) << c.code;
            EXPECT_EQ(Chart(d).GetComSet(line)->GetDescription().GetText(),
                      std::string(before.GetDescription().GetText()));
        }
        // The label names the command.
        EXPECT_EQ(children[0]->texts[1042], U8("存在フラグ設定→存在なし"));
        // A bad value keeps the dialog open; no OK, nothing written.
        const int line = AddFrame(d, ComSet_SpecifyNextFrame);
        // Frame -1 is refused, so the child shows one exchange message and stays open; the script
        // ends without another OK, and nothing is written.
        d.Document().SetModified(0);
        Answer([](ModelHost& h) { h.texts[1002] = "-1"; });
        Edit(d, line);
        EXPECT_EQ(children.back()->exchangeMessages.size(), 1u);
        EXPECT_EQ(d.Document().IsModified(), 0);
    });
}

TEST_F(ComSetEditingTest, CodesWithoutParametersOrEditorsSayWhy)
{
    Run([&](D& d) {
        // StopMove takes no parameters, so editing it shows a box and opens no child dialog.
        const int line = AddFrame(d, ComSet_StopMove);
        d.Document().SetModified(0);
        Edit(d, line);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "このコマンドにはパラメータがありません。");
        EXPECT_EQ(host.boxes[0].caption, "確認");
        // A damage command does not come from the combo; it is added to the chart directly and
        // found by the index that AddComSet returns.
        CGComSet* damage = CGComSet::CreateDamage(CGRndLong(5, 0, 0));
        const int32_t at = Chart(d).AddComSet(CGFrameDesc(), damage);
        // The list has to show the new line before Edit can select it.
        d.RefreshSelection();
        Edit(d, at);
        ASSERT_EQ(host.boxes.size(), 2u);
        // A code with no editor gets an internal error box rather than a dialog.
        EXPECT_EQ(host.boxes[1].text, "CVostrelDlg::EditComSet : 対応していないコマンドコードが指定されました。");
        EXPECT_EQ(host.boxes[1].caption, "内部エラー");
        // A null command returns 0 and shows no box.
        EXPECT_EQ(d.EditComSet(nullptr), 0);
        EXPECT_EQ(d.Document().IsModified(), 0);
        // No child dialog was run in any of the three cases.
        EXPECT_TRUE(children.empty());
    });
}

TEST_F(ComSetEditingTest, ReplicatorEditorClearsTheIndexesAndKeepsUntouchedRandomSpreads)
{
    const struct {
        int32_t code;
        // The list of expected longs stops at -2, and the command's long count must equal the
        // index of that -2. Enemy and shot end with six longs, and the component has all seven.
        int32_t longs[7];  // after OK; -2 = not there
        int32_t category;
    } cases[] = {
        {ComSet_ReplicatorEnemy, {3, 1, 1, 0, -1, -1, -2}, 9},
        {ComSet_ReplicatorEneShot, {3, 1, 1, 0, -1, -1, -2}, 10},
        {ComSet_ReplicatorComponent, {3, 1, 1, 0, 12, -1, -1}, 12},
    };
    Run([&](D& d) {
        for (const auto& c : cases) {
            const int line = AddFrame(d, c.code);
            CGComSet& set = *Chart(d).GetComSet(line);
            // As if loaded: a random interval, resolved indexes, a random float.
            set.SetLong(1, CGRndLong(1, 4, -2));
            // From index 4 to the end the longs are given resolved index 7, and the component's
            // long 4 gets 13. After OK they read -1, and for the component, long 4 holds the
            // category chosen in the dialog (12).
            for (int32_t i = 4; i < set.GetLongCount(); ++i) set.SetLong(i, CGRndLong(7, 0, 0));
            if (c.code == ComSet_ReplicatorComponent) set.SetLong(4, CGRndLong(13, 0, 0));
            // A random spread on float 5, which the dialog never edits; it has to survive the OK.
            set.SetParam(5, CGRndFloat(2.0f, 1.0f, -0.5f));
            d.Document().SetModified(0);
            // c is captured by reference; cases outlives the whole Run call.
            scripts.push_back([&](CDialog& dlg, ModelHost& h) {
                // Only the component may change its category; for the other two codes the combo is
                // disabled and preset.
                EXPECT_EQ(h.IsItemEnabled(CReplicationDlg::IDC_CATEGORY), c.code == ComSet_ReplicatorComponent);
                EXPECT_EQ(h.Selected(CReplicationDlg::IDC_CATEGORY),
                          c.code == ComSet_ReplicatorEneShot ? "敵弾" : c.code == ComSet_ReplicatorEnemy ? "敵" : "エフェクトオブジェクト");
                if (c.code == ComSet_ReplicatorComponent) {
                    // The notification lets the dialog react as it would to a user's choice;
                    // selecting alone does not.
                    h.Select(CReplicationDlg::IDC_CATEGORY, "爆発");
                    dlg.Notify(CReplicationDlg::IDC_CATEGORY, LBN_SELCHANGE);
                }
                h.Select(CReplicationDlg::IDC_PROP, "Zako1");
                h.texts[CReplicationDlg::IDC_COUNT] = "3";
                // FloatId(0) is the field of float 0, checked after OK as 1.5.
                h.texts[CReplicationDlg::FloatId(0)] = "1.5";
                dlg.Notify(IDOK, BN_CLICKED);
            });
            Edit(d, line);
            EXPECT_EQ(d.Document().IsModified(), 1) << c.code;
            const CGComSet& after = *Chart(d).GetComSet(line);
            for (int32_t i = 0; i < 7; ++i) {
                if (c.longs[i] == -2) {
                    EXPECT_EQ(after.GetLongCount(), i);
                    break;
                }
                EXPECT_EQ(after.GetLong(i)->GetValue(), c.longs[i]) << c.code << " long " << i;
            }
            // Long 1 keeps the width 4 and offset -2 set above, because the dialog did not change
            // its value.
            EXPECT_EQ(after.GetLong(1)->GetWidth(), 4) << "an untouched random interval survives";
            EXPECT_EQ(after.GetLong(1)->GetOffset(), -2);
            // The count was typed fresh, so long 0 has no spread.
            EXPECT_EQ(after.GetLong(0)->GetWidth(), 0);
            EXPECT_EQ(after.GetFloat(5)->GetWidth(), 1.0f);
            EXPECT_EQ(after.GetFloat(0)->GetValue(), 1.5f);
            EXPECT_EQ(std::string(after.GetString(0).GetText()), "Zako1");
        }
    });
}

TEST_F(ComSetEditingTest, SetHitAreaKeepsTheSpreadOfEachValueItDidNotChange)
{
    Run([&](D& d) {
        const int line = AddFrame(d, ComSet_SetHitArea);
        CGComSet& set = *Chart(d).GetComSet(line);
        // Float i starts as value i, width 2, offset -1.
        for (int i = 0; i < 6; ++i) set.SetParam(i, CGRndFloat(float(i), 2.0f, -1.0f));
        Answer([](ModelHost& h) {
            EXPECT_EQ(h.title, U8("当たり判定領域設定"));
            h.texts[1003] = "30";  // X to: float 3
        });
        Edit(d, line);
        const CGComSet& after = *Chart(d).GetComSet(line);
        for (int i = 0; i < 6; ++i) {
            // Only float 3 was changed. It takes 30 with width 0, while the others keep their
            // value and width 2.
            EXPECT_EQ(after.GetFloat(i)->GetValue(), i == 3 ? 30.0f : float(i)) << i;
            EXPECT_EQ(after.GetFloat(i)->GetWidth(), i == 3 ? 0.0f : 2.0f) << i;
        }
    });
}

TEST_F(ComSetEditingTest, EventPagesEditTheListOfTheCurrentTab)
{
    Run([&](D& d) {
        CGMTCData& chart = Chart(d);
        // Kept to show that adding on page 1 leaves the Initialize list alone.
        const int32_t before = chart.GetEventComSetCount(MTCEvent_Initialize);
        // The window creates one page model per event tab while it initialises.
        ASSERT_EQ(host.pages.size(), 3u);
        d.ShowEventPage(1);
        // The page objects answer through their own models.
        ModelHost& page = Page(1);
        // The code combo lives on the page's own model, not on the window's.
        for (int i = 0; i < page.GetItemCount(CEventComSetPage::IDC_CODE); ++i)
            if (page.GetItemData(CEventComSetPage::IDC_CODE, i) == ComSet_SetPower)
                page.SetItemSel(CEventComSetPage::IDC_CODE, i);
        // Routes a button to the window's handler together with the page it belongs to.
        auto press = [&](int id) { d.OnEventPageCommand(*d.GetEventPage(1), id); };
        press(CEventComSetPage::IDC_ADD);
        // Page 1's list is the Destruct event.
        ASSERT_EQ(chart.GetEventComSetCount(MTCEvent_Destruct), 1);
        EXPECT_EQ(chart.GetEventComSet(MTCEvent_Destruct, 0)->GetCode(), ComSet_SetPower);
        EXPECT_EQ(chart.GetEventComSetCount(MTCEvent_Initialize), before);
        EXPECT_EQ(page.GetItemSel(CEventComSetPage::IDC_LIST), 0);
        EXPECT_EQ(d.Document().IsModified(), 1);
        // Field 1002 holds the new power, so long 0 reads 25 after OK.
        Answer([](ModelHost& h) { h.texts[1002] = "25"; });
        // On the page, the list notification opens the editor for its selected line.
        press(CEventComSetPage::IDC_LIST);
        EXPECT_EQ(chart.GetEventComSet(MTCEvent_Destruct, 0)->GetLong(0)->GetValue(), 25);
        EXPECT_EQ(Line(page, CEventComSetPage::IDC_LIST, 0), "威力値変更→値:25");
        press(CEventComSetPage::IDC_COPY);
        ASSERT_EQ(chart.GetEventComSetCount(MTCEvent_Destruct), 2);
        // The copy goes to the end of the list and is selected.
        EXPECT_EQ(page.GetItemSel(CEventComSetPage::IDC_LIST), 1);
        // Up on the first does nothing and leaves the flag.
        d.Document().SetModified(0);
        page.SetItemSel(CEventComSetPage::IDC_LIST, 0);
        press(CEventComSetPage::IDC_UP);
        EXPECT_EQ(d.Document().IsModified(), 0);
        press(CEventComSetPage::IDC_DOWN);
        EXPECT_EQ(page.GetItemSel(CEventComSetPage::IDC_LIST), 1);
        EXPECT_EQ(d.Document().IsModified(), 1);
        // Deleting the last line selects the one before it.
        press(CEventComSetPage::IDC_DELETE);
        EXPECT_EQ(page.GetItemSel(CEventComSetPage::IDC_LIST), 0);
        EXPECT_EQ(chart.GetEventComSetCount(MTCEvent_Destruct), 1);
        // The frame list taking the focus clears every page's selection.
        Page(0).SetItemSel(CEventComSetPage::IDC_LIST, 0);
        // The focus notification on the frame list clears the selection of every page, including
        // pages that are not shown.
        d.Notify(D::IDC_FRAME_LIST, LBN_SETFOCUS);
        for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(Page(tab).GetItemSel(CEventComSetPage::IDC_LIST), -1);
    });
}

TEST_F(ComSetEditingTest, SettingMenusStoreOrderedAreasTheRotationOrderAndTheHitArea)
{
    Run([&](D& d) {
        CGMTCData& chart = Chart(d);
        Answer([](ModelHost& h) {
            EXPECT_EQ(h.title, "") << "the clip area keeps the dialog's own caption";
            // The clip area is typed as 100 then -100, and stored in order: [0] is -100 and [3] is
            // 100.
            h.texts = {{1002, "100"}, {1003, "-100"}, {1004, "5"}, {1005, "6"}, {1006, "0"}, {1007, "0"}};
        });
        // No frame line is selected: these menus act on the whole chart, not on a line.
        host.SetItemSel(D::IDC_FRAME_LIST, -1);
        d.Notify(D::ID_CLIP_AREA, BN_CLICKED);
        EXPECT_EQ(chart.GetClipArea()[0], -100.0f);
        EXPECT_EQ(chart.GetClipArea()[3], 100.0f);
        EXPECT_EQ(d.Document().IsModified(), 1);

        d.Document().SetModified(0);
        Answer([](ModelHost& h) {
            // The first slot "Z" stores 2 and the third slot "X" stores 0.
            h.Select(CRotOrderDlg::IDC_FIRST, "Z");
            h.Select(CRotOrderDlg::IDC_THIRD, "X");
        });
        d.Notify(D::ID_ROT_ORDER, BN_CLICKED);
        EXPECT_EQ(chart.GetRotSequence()[0], 2);
        EXPECT_EQ(chart.GetRotSequence()[2], 0);
        EXPECT_EQ(d.Document().IsModified(), 1);

        d.Document().SetModified(0);
        Answer([](ModelHost& h) {
            // The dialog opens on Zako1's shield (30) and first hit-area value (-12), as loaded
            // from the file.
            EXPECT_EQ(h.texts[1008], "30");
            EXPECT_EQ(h.texts[1002], "-12");
            h.texts[1008] = "99";
            // With check 1104 on, the model is stored as a z-rotated box.
            h.checks[1104] = 1;
        });
        d.Notify(D::ID_HIT_AREA, BN_CLICKED);
        CGProp* prop = d.GetSelectedProp();
        EXPECT_EQ(prop->GetShield(), 99);
        EXPECT_EQ(prop->GetHitAreaModel(0)->GetType(), HITAREA_ZROTATEBOX);
        EXPECT_EQ(prop->GetHitAreaModel(0)->GetValue(0), -12.0f);
        EXPECT_EQ(d.Document().IsModified(), 1);

        // Only one end is typed. The stored cube is ordered, with the smaller end (-100) first and
        // -50 last.
        Answer([](ModelHost& h) { h.texts[1003] = "-50"; });
        d.Notify(D::ID_REFER_CUBE, BN_CLICKED);
        const float* cube = d.GetSelectedViewSetting()->GetReferCube();
        EXPECT_LE(cube[0], cube[3]);
        EXPECT_EQ(std::min(cube[0], cube[3]), -100.0f);
        EXPECT_EQ(cube[0], -100.0f);
        EXPECT_EQ(cube[3], -50.0f);

        // Without a mover the menus say so and change nothing.
        host.Select(D::IDC_MOVER, "");
        // With no mover there is no chart, and each menu reports it with its own box text.
        host.boxes.clear();
        EXPECT_EQ(d.GetSelectedTimeChart(), nullptr);
        d.Notify(D::ID_ROT_ORDER, BN_CLICKED);
        d.Notify(D::ID_CLIP_AREA, BN_CLICKED);
        ASSERT_EQ(host.boxes.size(), 2u);
        EXPECT_EQ(host.boxes[0].text, "Mover が選択されていません。");
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_EQ(host.boxes[1].text, "Moverが選択されていません。\nMoverを選択した状態で実行してください。");

        // The saved text reads back with the same ordered clip area.
        ASSERT_EQ(d.Document().SaveFile("clip.cfg"), 1);
        // ReadProps empties the manager before reading, so the chart found by name comes only from
        // the saved file.
        ASSERT_EQ(editortest::ReadProps("clip.cfg"), 1);
        const CGMTCData* reread = CGPropManager::GetInstance()->GetMTCData("Zako1Chart");
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->GetClipArea()[0], -100.0f);
        EXPECT_EQ(reread->GetClipArea()[3], 100.0f);
        EXPECT_EQ(reread->GetRotSequence()[0], 2);
    });
}
