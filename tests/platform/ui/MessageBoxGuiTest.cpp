// The dialog programs' message boxes on the display (Xvfb), answered from
// the keyboard as a person answers them: Return presses the button that has
// the focus, at first OK or Yes; Tab moves the focus; Escape cancels, whatever
// the buttons. The box keeps the caption and the style it was given; each
// button set is saved as build/screens/ui-box-<type>.png.
#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "tests/support/Files.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <gtest/gtest.h>

#include <iterator>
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

// Texts with Windows line ends, as the editor's dialogs word their messages:
// "\r\n" is one break, as "\n" is, and so is a "\r" alone. Each box shows the
// lines, and has the size, of the same text with "\n" at those places: no
// empty line between two lines, and a text cut to the screen cut after the
// same line. The first is saved as build/screens/ui-box-crlf.png.
TEST(UiMessageBox, AWindowsLineEndBreaksTheLineOnceAsALineFeedDoes)
{
    ASSERT_TRUE(ensureUi());
    TestApp app;
    std::string many;
    for (int i = 0; i < 200; ++i) many += "line " + std::to_string(i) + "\r\n";
    const std::string texts[] = {
        "first line\r\nsecond line",
        Cp932ToUtf8("削除します。\r\nよろしいですか？"),
        Cp932ToUtf8("名前 [ ") + std::string(300, 'n') + Cp932ToUtf8(" ] は、既に存在しています。\r\n別の名前を指定してください。"),
        "one\r\n\r\nthree\r\n",
        "first line\rsecond line",
        many,
    };
    struct Shown {
        std::vector<std::string> lines, faults;
        wxSize size;
    };
    auto show = [&](const std::string& text, const std::string& shot) {
        Shown out;
        DialogDriver driver;
        driver.show = [](const Box&) { return true; };
        driver.shown = [&](wxMessageDialogBase* box) {
            out.faults = uilayout::InspectNative(box, shot);
            for (std::string& f : uilayout::BoxFaults(box, U(box->GetMessage()))) out.faults.push_back(std::move(f));
            out.lines = uilayout::BoxLines(box);
            out.size = box->GetSize();
            if (!uilayout::AnswerBox(box, {"Return"})) out.faults.push_back("Return did not close the box");
        };
        {
            mztest::StderrToFile err("box-stderr.txt");  // what a cut box prints
            AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION);
        }
        return out;
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const std::string& text = texts[i];
        SCOPED_TRACE(text.substr(0, 60));
        std::string feeds = text;
        for (size_t at = 0; (at = feeds.find('\r', at)) != std::string::npos;) {
            if (feeds.compare(at, 2, "\r\n") == 0) feeds.erase(at, 1);
            else feeds[at] = '\n';
        }
        const Shown crlf = show(text, i == 0 ? "ui-box-crlf" : "ui-box-crlf-" + std::to_string(i));
        const Shown lf = show(feeds, "ui-box-lf-" + std::to_string(i));
        for (const std::string& f : crlf.faults) ADD_FAILURE() << "\\r\\n: " << f;
        for (const std::string& f : lf.faults) ADD_FAILURE() << "\\n: " << f;
        EXPECT_EQ(crlf.lines, lf.lines);
        EXPECT_EQ(crlf.size, lf.size);
    }
}
