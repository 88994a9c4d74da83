// The layout of template windows on the display (Xvfb, 1024 x 768), on small
// templates of the test's own: a drop-down's closed height, texts that need
// more room than their template gives, a one-line static too short for its
// text, windows taller and larger than the display, the up-down control and
// the file chooser.
#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "tests/support/TestTree.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"

#include <wx/filedlg.h>
#include <wx/scrolwin.h>

#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <functional>

using namespace uidriver;

namespace {

// The id of each template's first item (ids 1 and 2 are OK and Cancel).
constexpr int kFirst = 101;

// A dialog on a template that runs check once it shows, then closes.
class Probe : public CDialog {
public:
    // The check gets the Probe as well as the native dialog, so it can reach item windows and the
    // recorded steps.
    Probe(const DlgTemplate& tpl, std::function<void(Probe&, wxDialog*)> check) : CDialog(tpl), m_check(std::move(check))
    {
    }
    int Run()
    {
        DialogDriver driver;
        bool ran = false;
        // Whatever dialog shows is waited on until it is on screen, checked, then closed so that
        // DoModal returns.
        driver.otherwise = [&](wxDialog* d) {
            EXPECT_TRUE(uilayout::WaitShown(d));
            m_check(*this, d);
            ran = true;
            d->Close();
        };
        const int result = DoModal();
        EXPECT_TRUE(ran) << "the dialog never showed";
        return result;
    }
    std::vector<int> steps;           // what the up-down reported
    std::string text;                 // set into the first item at the start, when not empty
    std::vector<std::string> entries; // the entries of the first item, a drop-down

protected:
    BOOL OnInitDialog() override
    {
        // Empty text or entries leave the template's contents in place; both are set before the
        // base OnInitDialog runs.
        if (!text.empty()) SetDlgItemText(kFirst, text);
        if (!entries.empty()) SetItemStrings(kFirst, entries);
        return CDialog::OnInitDialog();
    }
    // Records each step's delta, whichever control sent it.
    void OnSpinDelta(int, int delta) override { steps.push_back(delta); }

private:
    std::function<void(Probe&, wxDialog*)> m_check;
};

void ExpectNoFaults(Probe& p, wxDialog* d)
{
    // Each fault is its own non-fatal failure, so one check reports them all and carries on.
    for (const std::string& f : uilayout::ControlFaults(p)) ADD_FAILURE() << f;
    for (const std::string& f : uilayout::WindowFaults(d)) ADD_FAILURE() << f;
}

// GetRect is relative to the parent, so these rectangles compare only between items that share
// one.
wxRect RectOf(Probe& p, int id) { return p.GetSafeWnd()->FindWindow(id)->GetRect(); }

class Layout : public testing::Test {
protected:
    // Without a display, SetUp fails the test before its body runs.
    void SetUp() override { ASSERT_TRUE(ensureUi()); }
};

}  // namespace

TEST_F(Layout, AClosedDropDownIsAsTallAsTheToolkitDrawsItBesideItsButtons)
{
    // The template's 100 units of height are the open list's.
    const DlgTemplate t = {"drop-down", 150, 60, {
        {kFirst, DLG_COMBO, 10, 10, 80, 100, "", 0},
        {kFirst + 1, DLG_BUTTON, 95, 9, 40, 14, "Add", 0},
        {kFirst + 2, DLG_EDIT, 10, 26, 80, 12, "", 0},
    }};
    Probe p(t, [](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        const wxRect combo = RectOf(p, kFirst), button = RectOf(p, kFirst + 1), edit = RectOf(p, kFirst + 2);
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_height(static_cast<GtkWidget*>(d->FindWindow(kFirst)->GetHandle()), &minimum,
                                        &natural);
        // Closed, the combo is exactly GTK's natural height, not the template's 100 units. Its
        // centre is within 1 pixel of the button's, and its bottom is no lower than the edit's
        // top.
        EXPECT_EQ(combo.height, natural);
        EXPECT_NEAR(combo.y + combo.height / 2.0, button.y + button.height / 2.0, 1.0) << "level with the button";
        EXPECT_LE(combo.GetBottom(), edit.y) << "clear of the edit below";
    });
    p.entries = {"Laser", "LaserMove"};
    p.Run();
}

TEST_F(Layout, ATemplateWhoseTextsDoNotFitGrowsAsAWholeUntilTheyDo)
{
    auto make = [](const char* text) {
        return DlgTemplate{"growing", 120, 50, {
            {kFirst, DLG_STATIC, 5, 5, 60, 17, text, 0},
            {kFirst + 1, DLG_BUTTON, 70, 5, 45, 14, "OK", 0},
        }};
    };
    // The templates differ only in the static's text: a short one, and two long lines that cannot
    // fit in 60 by 17 units.
    const DlgTemplate fitting = make("短い説明"), wide = make("インストール先を設定して\n「Install開始」を押してください");
    wxSize small, grown;
    Probe a(fitting, [&](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        small = d->GetClientSize();
    });
    a.Run();
    Probe b(wide, [&](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        grown = d->GetClientSize();
    });
    b.Run();
    // Wider, with a width-to-height ratio within 0.05 of the first: the window grew in both
    // directions together.
    EXPECT_GT(grown.x, small.x);
    EXPECT_NEAR(static_cast<double>(grown.x) / grown.y, static_cast<double>(small.x) / small.y, 0.05)
        << "the window keeps its shape";
}

TEST_F(Layout, AOneLineStaticTooShortForItsTextShowsBothEndsOnOneLine)
{
    // Eight units tall is room for one line, and 90 units wide is far short of a path with 200
    // letters in it.
    const DlgTemplate t = {"path", 100, 30, {{kFirst, DLG_STATIC, 5, 5, 90, 8, "", 0}}};
    Probe p(t, [](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        GtkLabel* label = GTK_LABEL(d->FindWindow(kFirst)->GetHandle());
        PangoLayout* layout = gtk_label_get_layout(label);
        // Pango lays the text out on one ellipsized line rather than wrapping it.
        EXPECT_EQ(pango_layout_get_line_count(layout), 1);
        EXPECT_TRUE(pango_layout_is_ellipsized(layout));
    });
    p.text = "/home/author/games/" + std::string(200, 'a') + "/Resource/Stage1/Stage1Prop.cfg";
    p.Run();
}

TEST_F(Layout, ATallTemplateWhoseRowsCanCloseUpFitsTheDisplayWithoutScrolling)
{
    // Twenty rows 20 units apart make 420 units; the window must fit the 768-pixel display by
    // closing the rows up, not by scrolling.
    DlgTemplate t = {"tall", 200, 420, {}};
    for (int row = 0; row < 20; ++row) {
        t.items.push_back({-1, DLG_STATIC, 5, 7 + row * 20, 50, 10, "Value", 0});
        t.items.push_back({100 + row, DLG_EDIT, 60, 5 + row * 20, 100, 12, "", 0});
    }
    Probe p(t, [](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        auto* area = dynamic_cast<wxScrolledWindow*>(p.GetItemWindow(0)->GetParent());
        ASSERT_NE(area, nullptr);
        // Equal virtual and client sizes mean the scrolled area hides nothing.
        EXPECT_EQ(area->GetVirtualSize(), area->GetClientSize()) << "nothing to scroll";
        EXPECT_LE(d->GetSize().y, 768);
    });
    p.Run();
}

TEST_F(Layout, AWindowLargerThanTheDisplayOpensOnItResizableAndScrollsToEveryControl)
{
    // Rows as tight as the toolkit's controls allow: they cannot close up.
    DlgTemplate t = {"large", 700, 500, {}};
    // Each button sits 18 units right of and 14 down from the last; the final one, id 134, starts
    // at 617, 481 in a 700 by 500 template.
    for (int row = 0; row < 35; ++row)
        t.items.push_back({100 + row, DLG_BUTTON, 5 + row * 18, 5 + row * 14, 60, 14, "Step", 0});
    Probe p(t, [](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        // Unequal minimum and maximum sizes mean the window can be resized.
        EXPECT_NE(d->GetMinSize(), d->GetMaxSize()) << "resizable";
        auto* area = dynamic_cast<wxScrolledWindow*>(p.GetItemWindow(0)->GetParent());
        ASSERT_NE(area, nullptr);
        EXPECT_GT(area->GetVirtualSize().x, area->GetClientSize().x);
        EXPECT_GT(area->GetVirtualSize().y, area->GetClientSize().y);
        // The last button comes into view at the end of the scroll.
        area->Scroll(area->GetVirtualSize().x, area->GetVirtualSize().y);
        // WaitFor polls until button 134's rectangle lies inside the client area; its position is
        // printed if it never does.
        auto inView = [&] { return wxRect(area->GetClientSize()).Contains(d->FindWindow(134)->GetRect()); };
        EXPECT_TRUE(uilayout::WaitFor(inView)) << d->FindWindow(134)->GetRect().x << ","
                                                << d->FindWindow(134)->GetRect().y;
    });
    p.Run();
}

TEST_F(Layout, TheUpDownControlFillsItsNarrowRectangleAndSteps)
{
    const DlgTemplate t = {"up-down", 100, 40, {
        {kFirst, DLG_EDIT, 5, 5, 40, 12, "", 0},
        {kFirst + 1, DLG_SPIN, 45, 5, 10, 12, "", 0},
    }};
    Probe p(t, [](Probe& p, wxDialog* d) {
        ExpectNoFaults(p, d);
        wxWindow* spin = d->FindWindow(kFirst + 1);
        // The edit ends at 45 units, where the spin starts; GetRight is the edit's last pixel, so
        // the spin begins on the next one.
        EXPECT_EQ(spin->GetRect().GetLeft(), RectOf(p, kFirst).GetRight() + 1) << "beside its edit";
        auto press = [spin](int y) {
            wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
            down.SetY(y);
            up.SetY(y);
            spin->ProcessWindowEvent(down);
            spin->ProcessWindowEvent(up);
        };
        auto key = [spin](int code) {
            wxKeyEvent e(wxEVT_KEY_DOWN);
            e.m_keyCode = code;
            spin->ProcessWindowEvent(e);
        };
        const int h = spin->GetClientSize().y;
        // A press near the top steps +1 and one near the bottom -1, and the up and down keys do
        // the same, giving 1, -1, 1, -1.
        press(1);
        press(h - 2);
        key(WXK_UP);
        key(WXK_DOWN);
        EXPECT_EQ(p.steps, (std::vector<int>{1, -1, 1, -1}));
        // Once disabled, the press that stepped +1 before adds nothing.
        spin->Disable();
        press(1);
        EXPECT_EQ(p.steps.size(), 4u) << "a disabled control does not step";
    });
    p.Run();
}

TEST_F(Layout, TheFileChooserFitsTheDisplayWhateverTheWorkingFolderIsCalled)
{
    // The chooser lists the working folder by name in its side bar.
    testtree::TempDir dir;
    // A 150-letter folder name becomes the working folder for the chooser to list.
    const std::string folder = dir / std::string(150, 'w');
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    DialogDriver driver;
    // Starts as a fault, so a chooser that never shows fails the test.
    std::vector<std::string> faults = {"the chooser never showed"};
    driver.otherwise = [&](wxDialog* d) {
        if (uilayout::WaitShown(d)) {
            // Fitted one layout after the toolkit sized it: what remains is a fault.
            uilayout::WaitFor([d] { return uilayout::WindowFaults(d).empty(); });
            faults = uilayout::WindowFaults(d);
        }
        // EndModal with wxID_CANCEL makes DoModal return IDCANCEL.
        d->EndModal(wxID_CANCEL);
    };
    CFileDialog chooser(TRUE, "cfg", "", OFN_FILEMUSTEXIST, "ConfigFile (*.cfg)|*.cfg|All Files (*.*)|*.*||");
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    // The working folder is restored before the faults are reported.
    std::filesystem::current_path(before);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}
