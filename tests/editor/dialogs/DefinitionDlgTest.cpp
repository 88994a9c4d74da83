// The definition dialogs on a model of their controls, no display: the name
// rules with their messages, the enabling by kind, the spin steps, the chart
// buttons of the mover dialog against the property manager, and what the
// drawer dialog takes over and hands back.
#include <gtest/gtest.h>

#include "editor/dialogs/DrawerDescDlg.h"
#include "editor/dialogs/DuplicateDlg.h"
#include "editor/dialogs/MoverDescDlg.h"
#include "editor/dialogs/PropDlg.h"
#include "editor/dialogs/TimeChartNameDlg.h"
#include "scene/core/SceneGraphics.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/editor/ModelHost.h"
#include "tests/support/PropKit.h"

using editortest::ModelHost;

namespace {

// Host controls hold UTF-8, so each typed code page 932 value goes through Cp932ToUtf8 before it
// is put into an edit.
std::string J(const std::string& cp932)
{
    return Cp932ToUtf8(cp932);
}

using editortest::ListingDG;

class DefinitionDialogs : public mztest::PropFixture {
protected:
    void SetUp() override
    {
        PropFixture::SetUp();
        dg.objects = {{"Enemy1", 0}, {"Enemy2", 1}};
        // Four sprites are registered, which sets the bound in the drawer sprite cases: Fire1 is
        // index 1, so a count of 3 gives 1 + 3 = 4 and passes, while a count of 4 gives 5 and is
        // refused.
        dg.spriteList = {"Fire0", "Fire1", "Fire2", "Pulse"};
        // Only the address of dg is passed, and dg is a fixture member, so it stays alive for
        // every dialog the test opens.
        SetSceneDGControl(&dg);
        pm = CGPropManager::GetInstance();
    }
    // OK pressed on a model whose fields the test has set in `fill`.
    template <typename Dlg>
    int Ok(Dlg& dlg, ModelHost& host, const std::function<void()>& fill = {})
    {
        // The lambda runs after the dialog has initialised, so fill overwrites what OnInitDialog
        // showed before the OK click reads it back. A refused OK leaves the dialog open, and RunOn
        // then reports IDCANCEL, as the cases below expect.
        return dlg.RunOn(host, [&](CDialog& d) {
            if (fill) fill();
            d.Notify(IDOK, BN_CLICKED);
        });
    }
    ListingDG dg;
    CGPropManager* pm = nullptr;
};

}  // namespace

TEST_F(DefinitionDialogs, NameDialogsApplyTheirRulesAndMessages)
{
    // A registered property and a registered chart give the duplicate checks a name to collide
    // with.
    pm->AddProp("Zako");
    pm->AddMTCData("Chart");
    // previous is the name the dialog opened with. Typing it again passes even when it is
    // registered, and it is compared trimmed: a previous of " Chart " lets "Chart" through.
    const struct {
        const char* dialog;
        const char* typed;  // code page 932
        const char* previous;
        int result;
        const char* box;  // "" for none
        const char* stored;
    } cases[] = {
        {"prop", "", "", IDCANCEL, "特性名称が指定されていません。", ""},
        {"prop", "\x81\x40 ", "", IDCANCEL, "特性名称が指定されていません。", ""},
        {"prop", "Zako", "", IDCANCEL, "Zako はすでに登録されています。", ""},
        {"prop", "Zako", "Zako", IDOK, "", "Zako"},
        {"prop", "  New One ", "", IDOK, "", "New One"},
        {"chart", "", "", IDCANCEL, "タイムチャート名が設定されていません。", ""},
        {"chart", "Chart", "", IDCANCEL, "Chart は、すでに存在します。", ""},
        {"chart", "Chart", " Chart ", IDOK, "", "Chart"},
        {"copy", " ", "", IDCANCEL, "名称が指定されていません。", ""},
        {"copy", "Zako", "", IDOK, "", "Zako"},
    };
    // Each case gets a fresh host, so a message box from one case cannot show up in the LastBox of
    // the next.
    for (const auto& c : cases) {
        ModelHost host;
        std::string stored;
        int result = 0;
        const std::string dialog = c.dialog;
        // The name edit is control 1002 in all three dialogs.
        auto fill = [&] { host.texts[1002] = J(c.typed); };
        if (dialog == "prop") {
            CPropDlg dlg;
            dlg.m_name = c.previous;
            result = Ok(dlg, host, fill);
            stored = dlg.m_name;
        } else if (dialog == "chart") {
            CTimeChartNameDlg dlg;
            dlg.m_name = c.previous;
            result = Ok(dlg, host, fill);
            stored = dlg.m_name;
        } else {
            // With only these cases, the copy dialog accepts the registered "Zako". The only
            // refusal shown here is the empty name.
            CDuplicateDlg dlg;
            dlg.m_source = "Zako";
            result = Ok(dlg, host, fill);
            stored = dlg.m_name;
            EXPECT_EQ(host.texts[CDuplicateDlg::IDC_SOURCE], "Zako");
        }
        EXPECT_EQ(result, c.result) << dialog << " [" << c.typed << "]";
        EXPECT_EQ(host.LastBox(), c.box) << dialog << " [" << c.typed << "]";
        // Every box these dialogs raise carries the same caption.
        if (!host.boxes.empty()) {
            EXPECT_EQ(host.boxes.back().caption, "Vostrel");
        }
        // The stored name is compared only on OK. A refused case leaves nothing defined to check.
        if (c.result == IDOK) {
            EXPECT_EQ(stored, c.stored);
        }
    }
    // A name the file could not carry stops at the exchange, with its own message.
    ModelHost host;
    CPropDlg dlg;
    // The apostrophe is plain ASCII, so it needs no conversion. It fails inside the data exchange
    // and not in a box, so the message and the focus come from the exchange host.
    EXPECT_EQ(Ok(dlg, host, [&] { host.texts[1002] = "it's"; }), IDCANCEL);
    ASSERT_EQ(host.exchangeMessages.size(), 1u);
    EXPECT_EQ(host.exchangeMessages[0], "名前に使えない文字が含まれています。");
    EXPECT_EQ(host.focused, CPropDlg::IDC_NAME);
}

TEST_F(DefinitionDialogs, PropertyKindDrivesTheIdAndTheSpinStaysAtOrAboveZero)
{
    ModelHost host;
    CPropDlg dlg;
    dlg.m_name = "P";
    // Starting at -1 shows that GetType was read inside the run. It cannot be left over from a
    // default.
    int type = -1;
    bool idOffAtStart = false, idOnForBuiltIn = false;
    std::vector<std::string> shown;
    const int result = dlg.RunOn(host, [&](CDialog& d) {
        // A fresh dialog keeps the ID edit and its spin disabled until a kind that uses them is
        // chosen.
        idOffAtStart = !host.IsItemEnabled(CPropDlg::IDC_ID) && !host.IsItemEnabled(CPropDlg::IDC_SPIN);
        // The kind group is set by selection on IDC_SCRIPTING, and the click on IDC_BUILTIN makes
        // the dialog react to it and enable the ID edit.
        host.sels[CPropDlg::IDC_SCRIPTING] = 1;
        d.Notify(CPropDlg::IDC_BUILTIN, BN_CLICKED);
        idOnForBuiltIn = host.IsItemEnabled(CPropDlg::IDC_ID);
        host.texts[CPropDlg::IDC_ID] = "0";
        // Starting from "0", the steps go -1 → stays "0" (never below zero), +1 → "1", +1 → "2",
        // -1 → "1".
        for (int delta : {-1, 1, 1, -1}) {
            StepIdEdit(host, CPropDlg::IDC_ID, static_cast<CPropDlg&>(d).m_id, delta);
            shown.push_back(host.texts[CPropDlg::IDC_ID]);
        }
        // A step works from the text in the edit: "41" + 1 shows "42", and OK then stores 42 in
        // m_id.
        host.texts[CPropDlg::IDC_ID] = "41";
        StepIdEdit(host, CPropDlg::IDC_ID, static_cast<CPropDlg&>(d).m_id, 1);
        shown.push_back(host.texts[CPropDlg::IDC_ID]);
        d.Notify(IDOK, BN_CLICKED);
        type = static_cast<CPropDlg&>(d).GetType();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(idOffAtStart);
    EXPECT_TRUE(idOnForBuiltIn);
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2", "1", "42"}));
    EXPECT_EQ(type, 0) << "built-in";
    EXPECT_EQ(dlg.m_id, 42u);
    ModelHost bad;
    CPropDlg big;
    big.m_name = "Q";
    // An eight-digit ID is refused, and the focus goes back to the ID edit.
    EXPECT_EQ(Ok(big, bad, [&] { bad.texts[CPropDlg::IDC_ID] = "10000000"; }), IDCANCEL);
    EXPECT_EQ(bad.focused, CPropDlg::IDC_ID);
}

TEST_F(DefinitionDialogs, MoverDialogShowsItsChartByExactNameOnly)
{
    // "foo" is a prefix of "foobar", and "ABC" differs from "abc" only in case. This lets the
    // cases show that the match is exact and case-sensitive.
    for (const char* chart : {"foobar", "foo", "ABC"}) pm->AddMTCData(chart);
    const struct {
        const char* chart;
        const char* shown;  // "" for none
    } cases[] = {{"foo", "foo"}, {"ABC", "ABC"}, {"abc", ""}, {"fo", ""}};
    for (const auto& c : cases) {
        CGMoverDesc desc;
        desc.SetName("M");
        desc.ConfigureTimeChart(c.chart);
        ModelHost host;
        // Marking the combo as sorted makes the host keep its entries in order, which gives ABC,
        // foo, foobar whatever order the charts were added in.
        host.sorted = {CMoverDescDlg::IDC_CHART};
        CMoverDescDlg dlg;
        dlg.SetMoverDesc(&desc);
        const int result = Ok(dlg, host);
        EXPECT_EQ(host.Selected(CMoverDescDlg::IDC_CHART), c.shown) << c.chart;
        EXPECT_EQ(host.items[CMoverDescDlg::IDC_CHART], (std::vector<std::string>{"ABC", "foo", "foobar"}));
        // With no chart selected, OK is refused with the same message that the chart name dialog
        // uses for an empty name.
        EXPECT_EQ(result, *c.shown ? IDOK : IDCANCEL) << c.chart;
        if (!*c.shown) {
            EXPECT_EQ(host.LastBox(), "タイムチャート名が設定されていません。");
        } else {
            EXPECT_EQ(dlg.m_chartName, c.chart);
        }
        // For a chart-driven mover, the ID edit and the Rz apply control both stay disabled.
        EXPECT_FALSE(host.IsItemEnabled(CMoverDescDlg::IDC_ID));
        EXPECT_FALSE(host.IsItemEnabled(CMoverDescDlg::IDC_APPLY_RZ));
    }
    // A built-in mover opens with its number and needs no chart.
    CGMoverDesc builtIn;
    builtIn.SetName("B");
    builtIn.ConfigureEmbedded(7);
    ModelHost host;
    CMoverDescDlg dlg;
    dlg.SetMoverDesc(&builtIn);
    EXPECT_EQ(Ok(dlg, host), IDOK);
    // ConfigureEmbedded(7) opens as type 1 with ID 7, the opposite enabling of the chart movers.
    EXPECT_EQ(dlg.GetType(), 1);
    EXPECT_EQ(dlg.m_id, 7u);
    EXPECT_FALSE(host.IsItemEnabled(CMoverDescDlg::IDC_CHART));
    EXPECT_TRUE(host.IsItemEnabled(CMoverDescDlg::IDC_ID));
}

TEST_F(DefinitionDialogs, ChartButtonsChangeTheManagerAtOnceAndReportIt)
{
    pm->AddMTCData("A");
    pm->AddMTCData("C");
    // Chart A is given content that can be traced after it is renamed and copied.
    pm->GetMTCData("A")->SetRotSequence(2, 1, 0);
    pm->AddMoverDesc("UsesA");
    // UsesA refers to chart A by name, which lets the test check that a rename carries over to the
    // movers that use the chart.
    pm->GetMoverDesc("UsesA")->ConfigureTimeChart("A");
    ModelHost host;
    host.sorted = {CMoverDescDlg::IDC_CHART};
    std::vector<std::string> typed;  // the names the child dialog is given, in turn
    // Each child name dialog runs on a host of its own and takes the next name from typed, so
    // typed must hold one name for every child that is opened. If the child refuses the name, its
    // OK leaves it open and the run ends as a cancel.
    host.child = [&](CDialog& child) {
        ModelHost childHost;
        const std::string name = typed.front();
        typed.erase(typed.begin());
        return child.RunOn(childHost, [&](CDialog& c) {
            childHost.texts[1002] = name;
            c.Notify(IDOK, BN_CLICKED);
        });
    };
    // Every question box is answered Yes, so the delete goes through without a separate
    // confirmation step.
    host.answer = [](const ModelHost::Box&) { return int(IDYES); };
    CMoverDescDlg dlg;
    int modifiedAfterRefusal = -1;
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> selected, boxes;
    // One snapshot per button press: index k of lists, selected and boxes belongs to the k-th
    // press below.
    auto note = [&] {
        lists.push_back(host.items[CMoverDescDlg::IDC_CHART]);
        selected.push_back(host.Selected(CMoverDescDlg::IDC_CHART));
        boxes.push_back(host.LastBox());
    };
    const int result = dlg.RunOn(host, [&](CDialog& d) {
        typed = {"C"};
        // "C" is already a chart, so the child refuses it. The child's box goes to the child's
        // host, which is why boxes[0] on the parent is empty.
        d.Notify(CMoverDescDlg::IDC_CHART_ADD, BN_CLICKED);  // taken: the name dialog stays open, then cancels
        note();
        modifiedAfterRefusal = static_cast<CMoverDescDlg&>(d).IsChartsModified();
        typed = {"B"};
        d.Notify(CMoverDescDlg::IDC_CHART_ADD, BN_CLICKED);
        note();
        // The change and copy buttons act on the chart selected in the combo.
        host.Select(CMoverDescDlg::IDC_CHART, "A");
        typed = {"A"};
        d.Notify(CMoverDescDlg::IDC_CHART_CHANGE, BN_CLICKED);  // the same name
        note();
        // Renaming A to Z moves it to the end of the sorted list and selects it. UsesA now refers
        // to Z.
        typed = {"Z"};
        d.Notify(CMoverDescDlg::IDC_CHART_CHANGE, BN_CLICKED);
        note();
        typed = {"Y"};
        // Z is still selected after the rename, so Y is a copy of Z and carries A's original
        // content.
        d.Notify(CMoverDescDlg::IDC_CHART_COPY, BN_CLICKED);
        note();
        host.Select(CMoverDescDlg::IDC_CHART, "Z");
        // Z is the last entry, so after the delete the selection falls back to the new last entry,
        // Y.
        d.Notify(CMoverDescDlg::IDC_CHART_DELETE, BN_CLICKED);  // the last entry
        note();
        // The buttons have already changed the property manager, so Cancel only closes the dialog.
        // IsChartsModified stays 1.
        d.Notify(IDCANCEL, BN_CLICKED);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.IsChartsModified(), 1) << "the changes stay after Cancel";
    using V = std::vector<std::string>;
    EXPECT_EQ(lists[0], (V{"A", "C"}));
    EXPECT_EQ(boxes[0], "");
    EXPECT_EQ(modifiedAfterRefusal, 0);
    EXPECT_EQ(lists[1], (V{"A", "B", "C"}));
    EXPECT_EQ(selected[1], "B");
    EXPECT_EQ(boxes[2], "変更元と変更先のMover名が同一です。\r\n処理をキャンセルします。");
    EXPECT_EQ(lists[3], (V{"B", "C", "Z"}));
    EXPECT_EQ(selected[3], "Z");
    EXPECT_EQ(lists[4], (V{"B", "C", "Y", "Z"}));
    EXPECT_EQ(lists[5], (V{"B", "C", "Y"}));
    EXPECT_EQ(selected[5], "Y") << "the new last entry";
    // A is gone because it was renamed, and Z is gone because it was deleted.
    EXPECT_FALSE(pm->HasMTCData("A"));
    EXPECT_FALSE(pm->HasMTCData("Z"));
    ASSERT_TRUE(pm->HasMTCData("Y"));
    EXPECT_EQ(pm->GetMTCData("Y")->GetRotSequence()[0], 2) << "the copy has the renamed chart's content";
    EXPECT_STREQ(pm->GetMoverDesc("UsesA")->GetTimeChartName().GetText(), "Z") << "a rename takes its users along";
}

TEST_F(DefinitionDialogs, DrawerDialogTakesOverADescriptionAndChecksItsPatterns)
{
    CGDrawerDesc solid;
    solid.SetName("Body");
    const int32_t flags[6] = {1, 0, 0, 0, 0, 1};
    const float values[6] = {5, 0, 0, 0, 0, 0.5f};
    // flags[5] and values[0] are the entries checked later as m_force[5] and m_forceValue[0].
    solid.Configure3DObject("Enemy2", 2, 2, 2, 1, 3, 4, 15, flags, values);
    ModelHost host;
    host.sorted = {CDrawerDescDlg::IDC_OBJECT};
    CDrawerDescDlg dlg;
    dlg.SetDrawerDesc(&solid);
    // On failure, the last box is printed to show why OK was refused.
    ASSERT_EQ(Ok(dlg, host), IDOK) << host.LastBox();
    EXPECT_EQ(host.Selected(CDrawerDescDlg::IDC_OBJECT), "Enemy2");
    EXPECT_EQ(dlg.m_kind, 0);
    // The 3D layer combo offers four entries, yet layer 15 survives OK. Taking over a description
    // does not clamp the layer to the combo.
    EXPECT_EQ(dlg.m_layer, 15) << "a layer outside the choice is kept";
    EXPECT_EQ(host.items[CDrawerDescDlg::IDC_LAYER_3D].size(), 4u);
    EXPECT_EQ(dlg.m_patternCount, 3u);
    EXPECT_EQ(dlg.m_force[5], 1);
    EXPECT_EQ(dlg.m_forceValue[0], 5.0f);
    EXPECT_TRUE(host.IsItemEnabled(1103));
    // A 3D drawer leaves the sprite combo and the built-in kind disabled.
    EXPECT_FALSE(host.IsItemEnabled(CDrawerDescDlg::IDC_SPRITE));
    EXPECT_FALSE(host.IsItemEnabled(CDrawerDescDlg::IDC_KIND_BUILTIN));

    // Sprites: a range that ends on the last sprite passes, one past it not.
    const struct {
        const char* sprite;
        const char* count;
        const char* interval;
        const char* box;
    } cases[] = {
        {"Fire1", "3", "1", ""},
        {"Fire1", "4", "1", "先頭スプライトのインデックス＋SP画像数がSP登録数をオーバーしています。"},
        {"Fire0", "1", "0", "間隔には、1 以上の値を指定してください。"},
    };
    for (const auto& c : cases) {
        ModelHost h;
        CDrawerDescDlg d;
        // A fresh dialog with no description: the kind is switched to sprite through the selection
        // plus the click notification, the same way the property dialog switches its kind.
        const int result = Ok(d, h, [&] {
            h.texts[CDrawerDescDlg::IDC_NAME] = "Anim";
            h.sels[CDrawerDescDlg::IDC_KIND_3D] = 1;
            d.Notify(CDrawerDescDlg::IDC_KIND_SPRITE, BN_CLICKED);
            h.Select(CDrawerDescDlg::IDC_SPRITE, c.sprite);
            h.texts[CDrawerDescDlg::IDC_SPRITE_COUNT] = c.count;
            h.texts[CDrawerDescDlg::IDC_SPRITE_INTERVAL] = c.interval;
            // "30" is typed into the frames edit, but the frame-count box is never checked, so
            // m_frames stays 0.
            h.texts[CDrawerDescDlg::IDC_FRAMES] = "30";
            h.sels[CDrawerDescDlg::IDC_LAYER_SPRITE] = 1;
        });
        EXPECT_EQ(result, *c.box ? IDCANCEL : IDOK) << c.count;
        EXPECT_EQ(h.LastBox(), c.box);
        if (result == IDOK) {
            // Sprite layer entry 1 is stored as layer 18.
            EXPECT_EQ(d.m_layer, 18);
            EXPECT_EQ(d.m_frames, 0u) << "no frame count without its box";
            EXPECT_EQ(d.m_spriteName, "Fire1");
        }
    }
    // A drawer of another type opens as built-in, which OK refuses.
    CGDrawerDesc other;
    other.SetName("Odd");
    // Type 2 is neither of the kinds these cases configure. The dialog opens it as built-in, kind
    // 2, and then refuses OK on that kind.
    other.SetType(2);
    ModelHost h;
    CDrawerDescDlg d;
    d.SetDrawerDesc(&other);
    EXPECT_EQ(Ok(d, h), IDCANCEL);
    EXPECT_EQ(d.m_kind, 2);
    EXPECT_EQ(h.LastBox(), "組み込みDrawerは指定できません。");
    // A 3D object the layer does not know.
    ModelHost g;
    CDrawerDescDlg e;
    e.SetDrawerDesc(&solid);
    // "Gone" is pushed into the object combo and selected, but dg lists no such object, so OK is
    // refused as a bad pattern choice.
    EXPECT_EQ(Ok(e, g, [&] { g.items[CDrawerDescDlg::IDC_OBJECT].push_back("Gone"); g.Select(CDrawerDescDlg::IDC_OBJECT, "Gone"); }),
              IDCANCEL);
    EXPECT_EQ(g.LastBox(), "パターンの選択が不正です。");
}
