// The data-exchange rules: what texts each kind of field accepts, how numbers
// are written back, and how a failing field ends an exchange.
#include "platform/Cp932.h"
#include "platform/ui/DataExchange.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>
#include <vector>

namespace {

// Expected messages are built by passing CP932 text through Cp932ToUtf8.
std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

// A dialog made of a text per item, a check state per item, and a record of
// the messages and the focus.
class FakeDialog : public CDataExchangeHost {
public:
    // operator[] inserts a missing id, so an item never set reads as an empty text or check state
    // 0.
    std::map<int, std::string> texts;
    std::map<int, int> checks;
    std::vector<std::string> messages;
    std::vector<int> reads; // items whose text was read, in order
    // 0 means no item has taken the focus; the passing case expects it to stay so.
    int focused = 0;

    std::string GetItemText(int id) override
    {
        reads.push_back(id);
        return texts[id];
    }
    void SetItemText(int id, const std::string& text) override { texts[id] = text; }
    int GetItemCheck(int id) override { return checks[id]; }
    void SetItemCheck(int id, int state) override { checks[id] = state; }
    void FocusItem(int id) override { focused = id; }
    bool AttachItem(int, CWnd&) override { return true; }
    void ShowExchangeMessage(const std::string& text) override { messages.push_back(text); }
};

// Runs an exchange the way CDialog::UpdateData does.
template <typename F>
bool exchange(FakeDialog& dlg, bool save, F body)
{
    // save false writes members into controls and true reads them back. A CUserException from a
    // failing field ends the body and the call returns false; any other exception passes through.
    CDataExchange dx(&dlg, save);
    try {
        body(&dx);
    } catch (const CUserException&) {
        return false;
    }
    return true;
}

} // namespace

TEST(DataExchangeRules, IntegerTexts)
{
    // Accepted: one leading sign, spaces or tabs around the digits, and the whole int range.
    // Refused: blank text, a lone or doubled sign, trailing letters, inner spaces, hex, decimals,
    // full-width digits, and 2147483648, which is one past INT_MAX.
    struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},          {"42", true, 42},        {"  -17\t", true, -17},   {"+8", true, 8},
        {"-0", true, 0},         {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0}, {"", false, 0}, {"  ", false, 0},
        {"-", false, 0},         {"12a", false, 0},       {"1 2", false, 0},        {"0x10", false, 0},
        {"1.5", false, 0},       {"+-1", false, 0},       {"\xef\xbc\x91", false, 0}, // full-width 1
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 12345 is a sentinel; the value is compared only when parsing succeeds.
        int v = 12345;
        EXPECT_EQ(ParseDialogInt(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(DataExchangeRules, UnsignedTexts)
{
    // Unlike the signed parse, a minus sign is refused even on "-0"; 4294967296 is one past the
    // UINT range.
    struct {
        const char* text;
        bool ok;
        UINT value;
    } cases[] = {
        {"0", true, 0u}, {"4294967295", true, 4294967295u}, {" +7 ", true, 7u},
        {"4294967296", false, 0u}, {"-1", false, 0u}, {"-0", false, 0u}, {"", false, 0u}, {"7x", false, 0u},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        UINT v = 99;
        EXPECT_EQ(ParseDialogUInt(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(DataExchangeRules, FloatTextsAndSixSignificantDigits)
{
    // ".5", "5." and exponents are accepted. Refused are inf, nan, hex floats, a comma, a bare "."
    // or "1e", and 1e39, which is above FLT_MAX.
    struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"0", true, 0.0f},      {"1.5", true, 1.5f},    {" -2.25 ", true, -2.25f}, {"+3", true, 3.0f},
        {".5", true, 0.5f},     {"5.", true, 5.0f},     {"1e3", true, 1000.0f},   {"-1.5E-2", true, -0.015f},
        {"3.4e38", true, 3.4e38f}, {"1e39", false, 0},  {"inf", false, 0},       {"nan", false, 0},
        {"0x1p3", false, 0},    {"", false, 0},         {".", false, 0},          {"1,5", false, 0},
        {"1e", false, 0},       {"+-1", false, 0},      {"--1", false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        float v = 7.0f;
        EXPECT_EQ(ParseDialogFloat(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value);
        }
    }
    // Writing keeps six significant digits as printf's %g does: 1/3 gives 0.333333 and 1234567
    // gives 1.23457e+06. 0.0001 stays plain while 0.00001 gives 1e-05, and 640 is written without
    // a decimal point.
    struct {
        float value;
        const char* text;
    } writes[] = {
        {0.0f, "0"}, {640.0f, "640"}, {0.1f, "0.1"}, {-180.0f, "-180"}, {1.0f / 3.0f, "0.333333"},
        {1234567.0f, "1.23457e+06"}, {0.0001f, "0.0001"}, {0.00001f, "1e-05"}, {FLT_MAX, "3.40282e+38"},
    };
    for (auto& w : writes) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(FormatDialogFloat(w.value), w.text);
    }
}

TEST(DataExchange, WritesMembersToControls)
{
    FakeDialog dlg;
    // UTF-8 text and an "&" show that a string goes into its control unchanged.
    std::string name = reinterpret_cast<const char*>(u8"名前 & path");
    int count = -5;
    UINT size = 300;
    float angle = 22.5f;
    int checked = 1, unchecked = 0;
    ASSERT_TRUE(exchange(dlg, false, [&](CDataExchange* dx) {
        DDX_Text(dx, 10, name);
        DDX_Text(dx, 11, count);
        DDX_Text(dx, 12, size);
        DDX_Text(dx, 13, angle);
        DDX_Check(dx, 14, checked);
        DDX_Check(dx, 15, unchecked);
        DDV_MinMaxInt(dx, count, 0, 10); // range checks only guard reading back
    }));
    EXPECT_EQ(dlg.texts[10], name);
    EXPECT_EQ(dlg.texts[11], "-5");
    EXPECT_EQ(dlg.texts[12], "300");
    EXPECT_EQ(dlg.texts[13], "22.5");
    // A member of 1 writes BST_CHECKED and 0 writes BST_UNCHECKED.
    EXPECT_EQ(dlg.checks[14], BST_CHECKED);
    EXPECT_EQ(dlg.checks[15], BST_UNCHECKED);
    EXPECT_TRUE(dlg.messages.empty());
}

TEST(DataExchange, FirstFailingFieldShowsItsMessageTakesFocusAndEndsTheExchange)
{
    // Each failing case breaks one field and expects its message, with the focus on that field's
    // id.
    struct Case {
        const char* name;
        std::map<int, std::string> texts;
        bool ok;
        std::string message;
        int focused;
    } cases[] = {
        {"all good", {{1, " 5 "}, {2, "7"}, {3, "-1.5"}}, true, "", 0},
        {"int no number", {{1, "five"}, {2, "7"}, {3, "0"}}, false, J("整数を入力してください。"), 1},
        {"int out of range", {{1, "11"}, {2, "7"}, {3, "0"}}, false, J("0 から 10 までの整数を入力してください。"), 1},
        {"unsigned negative", {{1, "5"}, {2, "-7"}, {3, "0"}}, false, J("正の整数を入力してください。"), 2},
        {"unsigned out of range", {{1, "5"}, {2, "100"}, {3, "0"}}, false, J("1 から 99 までの整数を入力してください。"), 2},
        {"float no number", {{1, "5"}, {2, "7"}, {3, "abc"}}, false, J("数値を入力してください。"), 3},
        {"float out of range", {{1, "5"}, {2, "7"}, {3, "180.5"}}, false,
         J("-180 から 180 までの数値を入力してください。"), 3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialog dlg;
        dlg.texts = c.texts;
        // A completed exchange shows by check turning BST_CHECKED.
        dlg.checks[4] = BST_CHECKED;
        int a = 0, check = 0;
        UINT b = 0;
        float f = 0;
        bool ok = exchange(dlg, true, [&](CDataExchange* dx) {
            DDX_Text(dx, 1, a);
            // The range check names no item, yet its failure focuses item 1. It acts on the field
            // exchanged just before it, so each DDV must follow its DDX.
            DDV_MinMaxInt(dx, a, 0, 10);
            DDX_Text(dx, 2, b);
            DDV_MinMaxUInt(dx, b, 1, 99);
            DDX_Text(dx, 3, f);
            DDV_MinMaxFloat(dx, f, -180.0f, 180.0f);
            DDX_Check(dx, 4, check);
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(dlg.focused, c.focused);
        if (c.ok) {
            EXPECT_TRUE(dlg.messages.empty());
            EXPECT_EQ(a, 5);
            EXPECT_EQ(b, 7u);
            EXPECT_FLOAT_EQ(f, -1.5f);
            EXPECT_EQ(check, BST_CHECKED);
        } else {
            // Exactly one message, because the first failure ends the exchange before any later
            // check can add another.
            EXPECT_EQ(dlg.messages, std::vector<std::string>{c.message});
            // Nothing after the failing field was read, and the check box kept its value.
            EXPECT_EQ(dlg.reads.back(), c.focused);
            EXPECT_EQ(check, 0);
        }
    }
}
