// The editor's dialogs exchanged against a recording host, no display: what
// each field takes, its ranges and messages, combos by index and by exact
// text, and the results the dialogs hand back. Also under a decimal comma.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "editor/dialogs/ComSetAxisValueDlg.h"
#include "editor/dialogs/ComSetIntDlg.h"
#include "editor/dialogs/FrameRangeDlg.h"
#include "editor/dialogs/RotationDlg.h"
#include "platform/Cp932.h"
#include "tests/editor/EditorTestKit.h"

namespace {

// A recording exchange host built on std::map. An unread text comes back "", an unset selection
// comes back -1, GetItemString throws past the end through at(), and AttachItem accepts every
// control. Utf8 returns its input, so messages are kept as given.
struct Host : CDataExchangeHost {
    std::map<int, std::string> texts;
    std::map<int, int> checks, sels;
    std::map<int, std::vector<std::string>> items;
    std::vector<std::string> messages;
    int focused = 0;
    std::string GetItemText(int id) override { return texts[id]; }
    void SetItemText(int id, const std::string& t) override { texts[id] = t; }
    int GetItemCheck(int id) override { return checks[id]; }
    void SetItemCheck(int id, int s) override { checks[id] = s; }
    void FocusItem(int id) override { focused = id; }
    bool AttachItem(int, CWnd&) override { return true; }
    void ShowExchangeMessage(const std::string& t) override { messages.push_back(Utf8(t)); }
    int GetItemSel(int id) override { return sels.count(id) ? sels[id] : -1; }
    void SetItemSel(int id, int i) override { sels[id] = i; }
    void SetItemStrings(int id, const std::vector<std::string>& v) override { items[id] = v; }
    int GetItemCount(int id) override { return static_cast<int>(items[id].size()); }
    std::string GetItemString(int id, int i) override { return items[id].at(i); }
    static std::string Utf8(const std::string& s) { return s; }
};

std::string J(const char* cp932)
{
    return Cp932ToUtf8(cp932);
}

}  // namespace

// The value must be an integer from 0 to 2000000000, while the width takes any signed integer but
// no fraction. Each refusal gives exactly one message and focuses the first field that fails.
TEST(ComSetIntDialog, TakesANonNegativeValueAndAnySignedWidth)
{
    const struct {
        const char *value, *width, *offset;
        bool ok;
        int focused;
    } cases[] = {
        {"5", "-1", "-3", true, 0},
        {"2000000000", "0", "0", true, 0},
        {"-1", "0", "0", false, CComSetIntDlg::IDC_VALUE},
        {"2000000001", "0", "0", false, CComSetIntDlg::IDC_VALUE},
        {"abc", "0", "0", false, CComSetIntDlg::IDC_VALUE},
        {"1", "1.5", "0", false, CComSetIntDlg::IDC_WIDTH},
    };
    for (const auto& c : cases) {
        CComSetIntDlg dlg;
        Host host;
        // 1002, 1003 and 1004 are the value, width and offset edits. The failing cases confirm
        // this through the control that gets the focus.
        host.texts = {{1002, c.value}, {1003, c.width}, {1004, c.offset}};
        // true is the save direction: controls to members, with validation.
        EXPECT_EQ(dlg.Exchange(host, true), c.ok) << c.value << " " << c.width;
        EXPECT_EQ(host.focused, c.focused);
        EXPECT_EQ(host.messages.size(), c.ok ? 0u : 1u);
    }
    CComSetIntDlg dlg;
    Host host;
    host.texts = {{1002, "7"}, {1003, "-1"}, {1004, "2"}};
    ASSERT_TRUE(dlg.Exchange(host, true));
    CGRndLong v = dlg.GetRndValue();
    EXPECT_EQ(v.GetValue(), 7);
    EXPECT_EQ(v.GetWidth(), -1);
    EXPECT_EQ(v.GetOffset(), 2);
    host.messages.clear();
    // Only the value is given. It fails first, so the missing width and offset are never reached.
    host.texts = {{1002, "-1"}};
    ASSERT_FALSE(dlg.Exchange(host, true));
    EXPECT_EQ(host.messages[0], J("0 から 2000000000 までの整数を入力してください。"));
}

TEST(AxisValueDialog, ExchangesTheAxisByIndexAndFloatsWithSixDigits)
{
    CComSetAxisValueDlg dlg;
    dlg.m_label = "座標値設定";
    dlg.m_axis = 5;
    dlg.m_value = 12345.67f;
    Host host;
    host.items[CComSetAxisValueDlg::IDC_AXIS] = {"X", "Y", "Z", "Rx", "Ry", "Rz"};
    // false loads the members into the controls. The axis becomes selection index 5, and the float
    // is written with six significant digits: 12345.67 → "12345.7".
    ASSERT_TRUE(dlg.Exchange(host, false));
    EXPECT_EQ(host.sels[CComSetAxisValueDlg::IDC_AXIS], 5);
    EXPECT_EQ(host.texts[CComSetAxisValueDlg::IDC_VALUE], "12345.7");
    EXPECT_EQ(host.texts[CComSetAxisValueDlg::IDC_LABEL], J("座標値設定"));
    // The value edit still holds "12345.7" from the load, so only the axis and the width change in
    // this save.
    host.sels[CComSetAxisValueDlg::IDC_AXIS] = -1;
    host.texts[CComSetAxisValueDlg::IDC_WIDTH] = "0.5";
    ASSERT_TRUE(dlg.Exchange(host, true));
    EXPECT_EQ(dlg.m_axis, -1) << "no axis chosen is handed back as -1";
    EXPECT_EQ(dlg.GetRndValue().GetWidth(), 0.5f);
    host.texts[CComSetAxisValueDlg::IDC_VALUE] = "1,5";
    // Number parsing follows the C conventions, so a comma ends the number and the field is
    // refused.
    EXPECT_FALSE(dlg.Exchange(host, true)) << "a decimal comma is no number";
    // Under a decimal-comma locale, a point still parses and is written back with a point, so the
    // exchange does not depend on the process locale.
    editortest::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    host.texts[CComSetAxisValueDlg::IDC_VALUE] = "2.25";
    ASSERT_TRUE(dlg.Exchange(host, true));
    EXPECT_EQ(dlg.m_value, 2.25f);
    ASSERT_TRUE(dlg.Exchange(host, false));
    EXPECT_EQ(host.texts[CComSetAxisValueDlg::IDC_VALUE], "2.25");
}

TEST(FrameRangeDialog, KindsFollowTheTwoBoxes)
{
    const struct {
        int hasEnd, infinite;
        int32_t kind;
    } cases[] = {{0, 0, EndFrame_Single}, {0, 1, EndFrame_Single}, {1, 1, EndFrame_Infinite}, {1, 0, EndFrame_Range}};
    for (const auto& c : cases) {
        CFrameRangeDlg dlg;
        Host host;
        host.texts = {{1002, "10"}, {1003, "20"}};
        // 1044 is the end box and 1043 the infinite box.
        host.checks = {{1044, c.hasEnd}, {1043, c.infinite}};
        ASSERT_TRUE(dlg.Exchange(host, true));
        CGFrameDesc f = dlg.Result();
        EXPECT_EQ(f.GetEndFrameSpec(), c.kind);
        EXPECT_EQ(f.GetEvent(), MTCEvent_None);
        EXPECT_EQ(f.GetStartFrame(), 10);
        // The end frame is kept even when the kind is single.
        EXPECT_EQ(f.GetEndFrame(), 20);
        CFrameRangeDlg again;
        // TakeFrom followed by Result must give back the same kind, so the two conversions agree.
        again.TakeFrom(f);
        EXPECT_EQ(again.Result().GetEndFrameSpec(), c.kind);
    }
    CFrameRangeDlg dlg;
    Host host;
    // A start of 0 passes, but a negative end is refused, and the focus lands on the end edit.
    host.texts = {{1002, "0"}, {1003, "-5"}};
    EXPECT_FALSE(dlg.Exchange(host, true));
    EXPECT_EQ(host.focused, CFrameRangeDlg::IDC_END);
}

TEST(RotationDialog, AnglesStayWithinAHalfTurn)
{
    const struct {
        const char* rx;
        bool ok;
    } cases[] = {{"180", true}, {"-180", true}, {"200", false}, {"-180.5", false}, {"90", true}};
    for (const auto& c : cases) {
        CRotationDlg dlg;
        Host host;
        host.texts = {{1002, c.rx}, {1003, "0"}, {1004, "0"}, {1005, "0"}};
        EXPECT_EQ(dlg.Exchange(host, true), c.ok) << c.rx;
    }
}

TEST(DialogCombos, TextSelectionIsExactAndSortedListsFollowOneOrder)
{
    Host host;
    host.items[1] = {"ABC", "abc", "foobar", "foo"};
    std::string value = "abc";
    // FALSE is the load direction, from the string to the combo selection.
    CDataExchange toControls(&host, FALSE);
    DDX_CBString(&toControls, 1, value);
    EXPECT_EQ(host.sels[1], 1);
    value = "foo";
    DDX_CBString(&toControls, 1, value);
    // "foo" selects entry 3 and not the earlier "foobar", so the selection needs the whole text to
    // match.
    EXPECT_EQ(host.sels[1], 3) << "no prefix match";
    value = "se_a";
    DDX_CBString(&toControls, 1, value);
    EXPECT_EQ(host.sels[1], -1);
    std::vector<std::string> sorted = {"b", "", "B2", "a", "\xE6\x95\xB5", "A"};
    SortDialogStrings(sorted);
    // The empty string comes first. Letters compare without case, and on a tie the lower case
    // comes first ("a" before "A", "b" before "B2"). The non-ASCII entry comes last.
    EXPECT_EQ(sorted, (std::vector<std::string>{"", "a", "A", "b", "B2", "\xE6\x95\xB5"}));
}
