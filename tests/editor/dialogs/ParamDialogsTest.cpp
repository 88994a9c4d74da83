// The command parameter dialogs and the area, hit-area and rotation-order
// dialogs run on a model of their controls (no display): what each shows,
// what it hands back, the fields it refuses and where the focus goes, and
// the exact name matching of the sound and replication combos.
#include <gtest/gtest.h>

#include <set>

#include "editor/dialogs/AreaDlg.h"
#include "editor/dialogs/ComSetBoolDlg.h"
#include "editor/dialogs/ComSetCoordTypeDlg.h"
#include "editor/dialogs/ComSetSoundDlg.h"
#include "editor/dialogs/ComSetToTargetAccDlg.h"
#include "editor/dialogs/ComSetValueDlg.h"
#include "editor/dialogs/HitAreaDlg.h"
#include "editor/dialogs/ReplicationDlg.h"
#include "editor/dialogs/RotOrderDlg.h"
#include "tests/editor/ModelHost.h"

using editortest::ModelHost;

namespace {

std::string U8(const char* cp932)
{
    return Cp932ToUtf8(cp932);
}

// Runs dlg on host: fill sets the fields after OnInitDialog, then OK is pressed.
int RunOk(CDialog& dlg, ModelHost& host, const std::function<void(ModelHost&)>& fill = {})
{
    return dlg.RunOn(host, [&](CDialog& d) {
        if (fill) fill(host);
        d.Notify(IDOK, BN_CLICKED);
    });
}

}  // namespace

TEST(BoolParamDialog, ShowsTheFlagAsTextAndHandsBackTheChoiceAndTheRandomBox)
{
    CComSetBoolDlg dlg;
    dlg.m_label = "存在フラグ設定→存在あり";
    dlg.m_value = "FALSE";
    dlg.m_random = 1;
    ModelHost host;
    EXPECT_EQ(dlg.RunOn(host, [&](CDialog& d) {
        // Inside the run the controls already show the loaded members: the flag as its combo text,
        // and the random box as a check state.
        EXPECT_EQ(host.Selected(CComSetBoolDlg::IDC_VALUE), "FALSE");
        EXPECT_EQ(host.checks[CComSetBoolDlg::IDC_RANDOM], 1);
        EXPECT_EQ(host.texts[CComSetBoolDlg::IDC_LABEL], U8("存在フラグ設定→存在あり"));
        host.Select(CComSetBoolDlg::IDC_VALUE, "TRUE");
        host.checks[CComSetBoolDlg::IDC_RANDOM] = 0;
        d.Notify(IDOK, BN_CLICKED);
    }), IDOK);
    EXPECT_EQ(dlg.m_value, "TRUE");
    EXPECT_EQ(dlg.m_random, 0);
    // Nothing chosen comes back empty; the caller reads that as FALSE.
    CComSetBoolDlg none;
    ModelHost h2;
    EXPECT_EQ(RunOk(none, h2), IDOK);
    EXPECT_EQ(none.m_value, "");
}

// The fields are read in the order value, width, offset. The first bad field takes the focus, and
// there is only one message.
TEST(ValueParamDialog, TakesFiniteDecimalsInEachFieldAndStopsAtTheFirstBadOne)
{
    const struct {
        const char *value, *width, *offset;
        bool ok;
        int focused;
    } cases[] = {
        {"3", "2", "1", true, 0},
        {" -2.5 ", "0", "-0.25", true, 0},
        {"3.4e38", "0", "0", true, 0},
        {"abc", "0", "0", false, CComSetValueDlg::IDC_VALUE},
        {"1e39", "0", "0", false, CComSetValueDlg::IDC_VALUE},
        {"1", "nan", "0", false, CComSetValueDlg::IDC_WIDTH},
        {"1", "0", "", false, CComSetValueDlg::IDC_OFFSET},
    };
    for (const auto& c : cases) {
        CComSetValueDlg dlg;
        ModelHost host;
        const int result = RunOk(dlg, host, [&](ModelHost& h) {
            h.texts[1002] = c.value;
            h.texts[1003] = c.width;
            h.texts[1004] = c.offset;
        });
        EXPECT_EQ(result == IDOK, c.ok) << c.value << " " << c.width << " " << c.offset;
        EXPECT_EQ(host.focused, c.focused);
        EXPECT_EQ(host.exchangeMessages.size(), c.ok ? 0u : 1u);
    }
    // No fill, so what the load showed is what the save reads back.
    CComSetValueDlg dlg;
    dlg.m_value = 3.0f;
    dlg.m_width = 2.0f;
    dlg.m_offset = 1.0f;
    ModelHost host;
    ASSERT_EQ(RunOk(dlg, host), IDOK) << "the shown values come back as they were";
    const CGRndFloat v = dlg.GetRndValue();
    EXPECT_EQ(v.GetValue(), 3.0f);
    EXPECT_EQ(v.GetWidth(), 2.0f);
    EXPECT_EQ(v.GetOffset(), 1.0f);
}

TEST(CoordTypeDialog, HandsBackTheTypeIndexOrMinusOne)
{
    // -1 means no selection, and it comes back as -1. The combo always holds three entries.
    for (int type : {-1, 0, 1, 2}) {
        CComSetCoordTypeDlg dlg;
        dlg.m_type = type;
        ModelHost host;
        ASSERT_EQ(RunOk(dlg, host), IDOK);
        EXPECT_EQ(host.GetItemCount(CComSetCoordTypeDlg::IDC_TYPE), 3);
        EXPECT_EQ(dlg.GetRndValue().GetValue(), type);
    }
    CComSetCoordTypeDlg dlg;
    ModelHost host;
    // Selecting the third entry by its text gives type 2.
    RunOk(dlg, host, [](ModelHost& h) { h.Select(CComSetCoordTypeDlg::IDC_TYPE, "XY平面極座標（θ=Rz）"); });
    EXPECT_EQ(dlg.m_type, 2);
}

TEST(ToTargetDialogs, ExchangeTheAxisAndBothTriplesAndTheStopChoice)
{
    CComSetToTargetAccDlg dlg;
    dlg.m_axis = 3;
    dlg.m_stop = "TRUE";
    ModelHost host;
    const int result = RunOk(dlg, host, [](ModelHost& h) {
        // The axis combo shows index 3 as "Rx".
        EXPECT_EQ(h.Selected(CComSetToTargetDlg::IDC_AXIS), "Rx");
        EXPECT_EQ(h.Selected(CComSetToTargetAccDlg::IDC_STOP), "TRUE");
        // 1093–1095 are the target's value, width and offset, and 1005–1007 are the
        // acceleration's.
        h.texts = {{1093, "100"}, {1094, "10"}, {1095, "-5"}, {1005, "0.5"}, {1006, "0"}, {1007, "0"}};
        h.Select(CComSetToTargetAccDlg::IDC_STOP, "FALSE");
        h.checks[CComSetToTargetAccDlg::IDC_STOP_RANDOM] = 1;
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetRndTarget().GetValue(), 100.0f);
    EXPECT_EQ(dlg.GetRndTarget().GetWidth(), 10.0f);
    EXPECT_EQ(dlg.GetRndTarget().GetOffset(), -5.0f);
    EXPECT_EQ(dlg.GetRndAcceleration().GetValue(), 0.5f);
    EXPECT_EQ(dlg.m_stop, "FALSE");
    EXPECT_EQ(dlg.m_stopRandom, 1);

    CComSetToTargetDlg plain;
    ModelHost h2;
    // "x" in 1094 is refused, and the focus lands on the target width. The dialog stays open.
    EXPECT_EQ(RunOk(plain, h2, [](ModelHost& h) { h.texts[1094] = "x"; }), IDCANCEL) << "the dialog stays open";
    EXPECT_FALSE(plain.IsEnded());
    EXPECT_EQ(h2.focused, CComSetToTargetDlg::IDC_TARGET_WIDTH);
}

TEST(SoundParamDialog, MatchesTheNameExactlyAndKeepsASoundThatIsNotLoaded)
{
    const struct {
        const char* name;
        const char* shown;  // selected entry, "" for none
        int entries;
    } cases[] = {
        {"se_a", "se_a", 3},
        {"SE_A", "SE_A", 4},    // another name, not "se_a"
        {"se", "se", 4},        // no prefix match
        {"se_x", "se_x", 4},    // not loaded: an entry of its own
        {"", "se_a", 3},        // none yet: the first in sorted order
    };
    for (const auto& c : cases) {
        CComSetSoundDlg dlg;
        dlg.m_names = {"se_c", "se_a", "SE_B"};
        dlg.m_name = c.name;
        ModelHost host;
        ASSERT_EQ(RunOk(dlg, host), IDOK) << c.name;
        EXPECT_EQ(host.GetItemCount(CComSetSoundDlg::IDC_SOUND), c.entries) << c.name;
        EXPECT_EQ(dlg.m_name, c.shown) << "OK untouched keeps " << c.name;
    }
    CComSetSoundDlg empty;
    // With no sounds at all, nothing can be selected: the name stays empty and the index is -1.
    empty.m_names.clear();
    ModelHost host;
    ASSERT_EQ(RunOk(empty, host), IDOK);
    EXPECT_EQ(empty.m_name, "");
    EXPECT_EQ(empty.m_index, -1);
}

TEST(ReplicationDialog, OffersTheCategoryOnlyWhenAskedAndRefusesOKWithoutAProperty)
{
    // The argument 0 disables the category combo. The category set beforehand is still shown and
    // is handed back unchanged by GetMoveCategory.
    CReplicationDlg fixed(0);
    fixed.m_propNames = {"foobar", "Zako1"};
    fixed.m_soundNames = {"se_a"};
    fixed.m_propName = "foo";  // no prefix match
    fixed.m_soundName = "se_gone";
    fixed.m_category = 10;
    fixed.m_aim = 7;
    ModelHost host;
    fixed.RunOn(host, [&](CDialog& d) {
        EXPECT_FALSE(host.IsItemEnabled(CReplicationDlg::IDC_CATEGORY));
        EXPECT_EQ(host.Selected(CReplicationDlg::IDC_CATEGORY), "敵弾");
        EXPECT_EQ(host.GetItemSel(CReplicationDlg::IDC_PROP), -1);
        EXPECT_EQ(host.Selected(CReplicationDlg::IDC_SOUND), "se_gone");
        // An empty entry heads the sound list, so selecting it hands back an empty sound name.
        EXPECT_EQ(host.items[CReplicationDlg::IDC_SOUND].front(), "") << "no sound comes first";
        EXPECT_EQ(host.GetItemSel(CReplicationDlg::IDC_AIM), 0) << "an unknown aim mode shows the first";
        // OK with no property selected raises a box and leaves the dialog open, so the run goes on
        // to a second OK.
        d.Notify(IDOK, BN_CLICKED);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "出現させる特性の名称が指定されていません。");
        host.Select(CReplicationDlg::IDC_PROP, "Zako1");
        host.Select(CReplicationDlg::IDC_AIM, "毎回進行方向を自機に向ける");
        // FloatId maps a float index to its edit. Index 62 is saved into m_floats[62].
        host.texts[CReplicationDlg::FloatId(62)] = "2.5";
        host.texts[CReplicationDlg::IDC_SPAWNS] = "4";
        d.Notify(IDOK, BN_CLICKED);
    });
    EXPECT_TRUE(fixed.IsEnded());
    EXPECT_EQ(fixed.m_propName, "Zako1");
    EXPECT_EQ(fixed.m_soundName, "se_gone");
    EXPECT_EQ(fixed.m_aim, 2);
    EXPECT_EQ(fixed.m_spawns, 4u);
    EXPECT_EQ(fixed.m_floats[62], 2.5f);
    EXPECT_EQ(fixed.GetMoveCategory(), 10);

    // The argument 1 enables the category combo. Category 0 is not among its entries, so nothing
    // is selected.
    CReplicationDlg free(1);
    free.m_propNames = {"Zako1"};
    free.m_soundNames.clear();
    free.m_category = 0;  // not offered: nothing selected
    ModelHost h2;
    const int result = free.RunOn(h2, [&](CDialog& d) {
        EXPECT_TRUE(h2.IsItemEnabled(CReplicationDlg::IDC_CATEGORY));
        EXPECT_EQ(h2.GetItemSel(CReplicationDlg::IDC_CATEGORY), -1);
        EXPECT_EQ(h2.Selected(CReplicationDlg::IDC_PROP), "Zako1") << "no name yet: the first property";
        // With no sounds loaded, the selection is index 0, the empty entry.
        EXPECT_EQ(h2.GetItemSel(CReplicationDlg::IDC_SOUND), 0);
        h2.Select(CReplicationDlg::IDC_CATEGORY, "爆発");
        // The category is taken from the selection change, and the chosen entry is handed back as
        // 12.
        d.Notify(CReplicationDlg::IDC_CATEGORY, LBN_SELCHANGE);
        h2.texts[CReplicationDlg::IDC_COUNT] = "-1";
        d.Notify(IDOK, BN_CLICKED);
        EXPECT_EQ(h2.focused, CReplicationDlg::IDC_COUNT) << "counts are unsigned";
        h2.texts[CReplicationDlg::IDC_COUNT] = "3";
        d.Notify(IDOK, BN_CLICKED);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(free.GetMoveCategory(), 12);
    EXPECT_EQ(free.m_soundName, "");
    EXPECT_EQ(free.m_count, 3u);
}

TEST(ReplicationDialog, EachFloatHasItsOwnEditInTheThreeGroups)
{
    std::set<int> ids;
    // No two floats share an edit.
    for (int i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) ids.insert(CReplicationDlg::FloatId(i));
    EXPECT_EQ(ids.size(), 63u);
    const struct {
        int index, id;
    } cases[] = {{0, 1005}, {5, 1010}, {6, 1017}, {12, 1023}, {18, 1029}, {20, 1031}, {21, 1032},
                 {39, 1056}, {42, 1059}, {48, 1071}, {54, 1077}, {57, 1080}, {58, 1085}, {59, 1086}, {62, 1089}};
    for (const auto& c : cases) EXPECT_EQ(CReplicationDlg::FloatId(c.index), c.id) << c.index;
}

TEST(HitAreaDialog, TakesABoxAndCombatValuesThePropertyCanHold)
{
    const struct {
        int id;
        const char* text;
        bool ok;
    } cases[] = {{1008, "2147483647", true}, {1008, "2147483648", false}, {1008, "-1", false}, {1009, "1.5", false},
                 {1002, "-100.5", true}, {1007, "x", false}, {1010, "0", true}};
    for (const auto& c : cases) {
        CHitAreaDlg dlg;
        ModelHost host;
        const int result = RunOk(dlg, host, [&](ModelHost& h) { h.texts[c.id] = c.text; });
        EXPECT_EQ(result == IDOK, c.ok) << c.id << " " << c.text;
        if (!c.ok) {
            EXPECT_EQ(host.focused, c.id);
        }
    }
    CHitAreaDlg dlg;
    dlg.m_xFrom = -10.0f;
    dlg.m_zTo = 30.0f;
    dlg.m_zRotate = 1;
    ModelHost host;
    ASSERT_EQ(RunOk(dlg, host, [](ModelHost& h) { h.checks[1087] = 1; }), IDOK);
    // Floats are shown without trailing zeros: -10.0 becomes "-10".
    EXPECT_EQ(host.texts[1002], "-10");
    EXPECT_EQ(host.texts[1007], "30");
    EXPECT_EQ(dlg.m_damage, 1);
    EXPECT_EQ(dlg.m_zRotate, 1);
}

TEST(AreaDialog, KeepsItsOwnCaptionUnlessGivenOneAndExchangesFromThenTo)
{
    CAreaDlg cube;
    ModelHost host;
    ASSERT_EQ(RunOk(cube, host, [](ModelHost& h) {
        // The edits alternate from and to for each axis (1002 x from, 1003 x to, …), while m_area
        // holds the three froms followed by the three tos.
        h.texts = {{1002, "-1"}, {1003, "1"}, {1004, "-2"}, {1005, "2"}, {1006, "-3"}, {1007, "3"}};
    }), IDOK);
    EXPECT_EQ(host.title, "") << "the template's caption stays";
    const float expected[6] = {-1, -2, -3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cube.m_area[i], expected[i]);

    CAreaDlg hit;
    // A caption given before the run becomes the window title. Without one, the title stays
    // untouched.
    hit.m_caption = "当たり判定領域設定";
    ModelHost h2;
    // A decimal comma is refused here too, and 1005 is the y-to edit.
    EXPECT_EQ(RunOk(hit, h2, [](ModelHost& h) { h.texts[1005] = "1,5"; }), IDCANCEL);
    EXPECT_EQ(h2.title, U8("当たり判定領域設定"));
    EXPECT_EQ(h2.focused, CAreaDlg::IDC_YTO);
}

TEST(RotOrderDialog, ShowsTheOrderAsAxisNamesAndReadsThemBack)
{
    CRotOrderDlg dlg;
    const int32_t order[3] = {2, 0, 1};
    // AxisText turns the indices 2, 0, 1 into combo texts, so the first combo shows "Z".
    for (int i = 0; i < 3; ++i) dlg.m_axes[i] = CRotOrderDlg::AxisText(order[i]);
    ModelHost host;
    ASSERT_EQ(RunOk(dlg, host, [](ModelHost& h) {
        EXPECT_EQ(h.Selected(CRotOrderDlg::IDC_FIRST), "Z");
        // Only the third combo changes, from Y to X, so it reads back as 0. The first two keep 2
        // and 0.
        h.Select(CRotOrderDlg::IDC_THIRD, "X");
    }), IDOK);
    EXPECT_EQ(CRotOrderDlg::AxisIndex(dlg.m_axes[0]), 2);
    EXPECT_EQ(CRotOrderDlg::AxisIndex(dlg.m_axes[1]), 0);
    EXPECT_EQ(CRotOrderDlg::AxisIndex(dlg.m_axes[2]), 0);
    // An index outside 0–2 gives an empty text, and an empty text gives -1.
    EXPECT_EQ(CRotOrderDlg::AxisText(3), "");
    EXPECT_EQ(CRotOrderDlg::AxisIndex(""), -1);
}
