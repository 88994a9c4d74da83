// The dialog programs' message boxes on the display (Xvfb), answered from
// the keyboard as a person answers them: Return presses the button that has
// the focus, at first OK or Yes; Tab moves the focus; Escape cancels, whatever
// the buttons. The box keeps the caption and the style it was given; each
// button set is saved as build/screens/ui-box-<type>.png.
#include "platform/ui/App.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uidriver;

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Box test") {}
    BOOL InitInstance() override { return FALSE; }
};

}  // namespace

TEST(UiMessageBox, KeysAnswerItOnEachButtonSet)
{
    ASSERT_TRUE(ensureUi());
    TestApp app;
    const struct {
        UINT type;
        std::vector<std::string> keys;
        int expected;
        long style;  // the toolkit's buttons and icon
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, {"Return"}, IDOK, wxOK | wxICON_INFORMATION},
        {MB_OK | MB_ICONERROR, {"Escape"}, IDCANCEL, wxOK | wxICON_ERROR},
        {MB_OKCANCEL, {"Return"}, IDOK, wxOK | wxCANCEL | wxICON_NONE},
        {MB_OKCANCEL, {"space"}, IDOK, wxOK | wxCANCEL | wxICON_NONE},
        {MB_OKCANCEL, {"Tab", "Return"}, IDCANCEL, wxOK | wxCANCEL | wxICON_NONE},
        {MB_OKCANCEL, {"Escape"}, IDCANCEL, wxOK | wxCANCEL | wxICON_NONE},
        {MB_YESNO | MB_ICONQUESTION, {"Return"}, IDYES, wxYES_NO | wxICON_QUESTION},
        {MB_YESNO | MB_ICONQUESTION, {"Tab", "Return"}, IDNO, wxYES_NO | wxICON_QUESTION},
        {MB_YESNO | MB_ICONQUESTION, {"Escape"}, IDCANCEL, wxYES_NO | wxICON_QUESTION},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {"Return"}, IDYES, wxYES_NO | wxCANCEL | wxICON_WARNING},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {"Escape"}, IDCANCEL, wxYES_NO | wxCANCEL | wxICON_WARNING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", keys " << testing::PrintToString(c.keys));
        DialogDriver driver;
        driver.show = [](const Box&) { return true; };
        bool answered = false;
        driver.shown = [&](wxMessageDialogBase* box) {
            // On the screen whole, and saved for a person to look at.
            for (const std::string& f : uilayout::InspectNative(box, "ui-box-" + std::to_string(c.type)))
                ADD_FAILURE() << f;
            answered = uilayout::AnswerBox(box, c.keys);
        };
        EXPECT_EQ(AfxMessageBox("Go on?", c.type), c.expected);
        EXPECT_TRUE(answered) << "the keys did not close the box";
        ASSERT_EQ(driver.boxes.size(), 1u);
        EXPECT_EQ(driver.boxes[0].caption, "Box test");
        EXPECT_EQ(driver.boxes[0].text, "Go on?");
        const long kinds = wxOK | wxCANCEL | wxYES_NO | wxICON_MASK | wxICON_NONE;
        EXPECT_EQ(driver.boxes[0].style & kinds, c.style);
    }
}
