// A real dialog on the display: members reach the widgets, a bad field keeps
// the dialog open with the exchange's message, quit requests end dialogs.
#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

using namespace uidriver;

namespace {

// Title, width and height, then items with id, kind, position, size and text. The title, passed
// through J, is the key the tests register their actions under.
const DlgTemplate kValues = {
    "値の入力", 160, 80,
    {
        {-1, DLG_STATIC, 5, 5, 40, 8, "回数", 0},
        {1001, DLG_EDIT, 50, 5, 60, 14, "", 0},
        {1002, DLG_EDIT, 50, 25, 60, 14, "", 0},
        {1003, DLG_CHECKBOX, 50, 45, 60, 10, "有効", 0},
        {IDOK, DLG_DEFBUTTON, 115, 5, 40, 14, "OK", 0},
        {IDCANCEL, DLG_BUTTON, 115, 25, 40, 14, "ｷｬﾝｾﾙ", 0},
    }};

class ValuesDlg : public CDialog {
public:
    ValuesDlg() : CDialog(kValues) {}
    // 3 and 45 are what the first look at the edits must find, "OK|3|45".
    int count = 3;
    float angle = 45.0f;
    int enabled = 0;
    int changes = 0; // EN_CHANGE notifications that reached the dialog

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, count);
        DDV_MinMaxInt(pDX, count, 0, 99);
        DDX_Text(pDX, 1002, angle);
        DDV_MinMaxFloat(pDX, angle, -180.0f, 180.0f);
        DDX_Check(pDX, 1003, enabled);
    }
    void OnCommand(int id, int code) override
    {
        // Counts EN_CHANGE, then passes every command on so that OK and Cancel still work.
        if (code == EN_CHANGE) ++changes;
        CDialog::OnCommand(id, code);
    }
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("uitest") {}
    // The name given to CWinApp is the caption message boxes show, as the first test checks.
    BOOL InitInstance() override { return FALSE; }
};

std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

} // namespace

TEST(DialogGui, ExchangeKeepsTheDialogOpenUntilEveryFieldIsValid)
{
    ASSERT_TRUE(ensureUi());
    TestApp app;
    DialogDriver driver;
    std::vector<std::string> seen;
    int changesAfterInit = -1;
    ValuesDlg dlg;
    driver.actions[J("値の入力")] = [&](wxDialog* d) {
        seen.push_back(label(d, wxID_OK) + "|" + U(static_cast<wxTextCtrl*>(d->FindWindow(1001))->GetValue()) + "|" +
                       U(static_cast<wxTextCtrl*>(d->FindWindow(1002))->GetValue()));
        changesAfterInit = dlg.changes;
        // "abc" fails the int parse; "12" passes but 200 fails the -180 to 180 range; " -1.5 "
        // then passes, so the third OK closes with IDOK. The four typings give four EN_CHANGE.
        type(d, 1001, "abc");
        EXPECT_TRUE(click(d, wxID_OK));
        type(d, 1001, "12");
        type(d, 1002, "200");
        EXPECT_TRUE(click(d, wxID_OK));
        type(d, 1002, " -1.5 ");
        check(d, 1003, true);
        EXPECT_TRUE(click(d, wxID_OK));
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, std::vector<std::string>{"OK|3|45"});
    EXPECT_EQ(changesAfterInit, 0) << "writing members to controls notifies nobody";
    EXPECT_EQ(dlg.changes, 4);
    // One message box for each failed OK.
    ASSERT_EQ(driver.boxes.size(), 2u);
    EXPECT_EQ(driver.boxes[0].text, J("整数を入力してください。"));
    EXPECT_EQ(driver.boxes[0].caption, "uitest");
    EXPECT_EQ(driver.boxes[1].text, J("-180 から 180 までの数値を入力してください。"));
    EXPECT_EQ(dlg.count, 12);
    EXPECT_FLOAT_EQ(dlg.angle, -1.5f);
    EXPECT_EQ(dlg.enabled, 1);
}

TEST(DialogGui, CancelAndTheCloseBoxLeaveTheMembers)
{
    ASSERT_TRUE(ensureUi());
    TestApp app;
    DialogDriver driver;
    ValuesDlg a;
    driver.actions[J("値の入力")] = [](wxDialog* d) {
        type(d, 1001, "50");
        click(d, wxID_CANCEL);
    };
    // Cancel reads nothing back, so the typed 50 never reaches count.
    EXPECT_EQ(a.DoModal(), IDCANCEL);
    EXPECT_EQ(a.count, 3);

    ValuesDlg b;
    driver.actions[J("値の入力")] = [](wxDialog* d) {
        type(d, 1001, "50");
        // Closing the window ends it as Cancel does.
        d->Close();
    };
    EXPECT_EQ(b.DoModal(), IDCANCEL);
    EXPECT_EQ(b.count, 3);
}

TEST(DialogGui, AQuitRequestEndsTheRunningDialogAndKeepsOthersFromShowing)
{
    ASSERT_TRUE(ensureUi());
    TestApp app;
    DialogDriver driver;
    ValuesDlg dlg;
    driver.actions[J("値の入力")] = [](wxDialog*) { AfxPostQuitMessage(3); };
    // The quit posted from inside the running dialog ends it with IDCANCEL, and ExitInstance
    // returns the posted 3.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(app.ExitInstance(), 3);

    ValuesDlg later;
    // While the request stands, DoModal returns IDCANCEL without showing.
    EXPECT_EQ(later.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.entered.size(), 1u) << "the second dialog never showed";

    TestApp fresh; // a new program starts without the request
    EXPECT_FALSE(AfxIsQuitPosted());
}
