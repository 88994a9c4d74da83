// The editor's main window on the display (Xvfb): its first start, opening
// a property script through the open dialog and an open that fails, the preview's
// pixels, a play with the controls it locks, Stop, save-as and reopening,
// and the questions before closing. Each case runs in its own folder, with
// the working folder's resources linked in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/EZConfig.h"
#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Categories.h"
#include "scene/core/Component.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/support/InputKit.h"
#include "tests/support/Logs.h"
#include "tests/support/UiDriver.h"
#include "tests/support/UiLayout.h"
#include "tests/editor/app/WindowKit.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

namespace fs = std::filesystem;
using namespace uidriver;
using namespace windowkit;

namespace {

// Pixels of the preview's back buffer that are not the cleared black.
int LitPixels()
{
    // Returns -1 when there is no drawing control, device or render target, so a caller can tell a
    // buffer it could not read from an all-black one, which gives 0.
    CDGControl* dg = GetDGControl();
    IDirect3DDevice9* device = dg && dg->GetDeviceInfo() ? dg->GetDeviceInfo()->pDevice : nullptr;
    if (!device) return -1;
    IDirect3DSurface9* target = nullptr;
    if (device->GetRenderTarget(0, &target) != D3D_OK) return -1;
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    int lit = 0;
    D3DLOCKED_RECT lr{};
    // The lock is read-only; if it fails, the count stays 0 and the surface is still released
    // below.
    if (target->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        // Pitch is in bytes, so Pitch / 4 is the row stride in 32-bit pixels, e.g. a Pitch of 2560
        // gives 640 and pixel (3, 2) sits at 2 * 640 + 3 = 1283; the 0xFFFFFF mask drops the top
        // byte, so a pixel with only that byte set counts as black.
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x)
                lit += (static_cast<const uint32_t*>(lr.pBits)[y * (lr.Pitch / 4) + x] & 0xFFFFFF) != 0;
        // Unlocked before the release below, which gives back the reference that GetRenderTarget
        // took.
        target->UnlockRect();
    }
    target->Release();
    return lit;
}

// Each case gets a fresh fixture: SetUp prepares the folder and settings and copies Zako1's script
// in, and the members below are built in their declaration order before SetUp runs.
class VostrelWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends the case before its body runs, so no test body runs
        // without the stage resource script.
        ASSERT_TRUE(PrepareWindowCase(settings));
        ASSERT_TRUE(fs::exists("Resource/StageVLX/StageVLX.cfg"));
        // Stage 1's first enemy with its chart, drawn with the preview's own
        // model, so the preview's resource script is all it needs.
        data = fs::absolute("zako1.cfg");
        // With overwrite_existing, a zako1.cfg already in the folder is replaced instead of making
        // copy_file throw.
        fs::copy_file(fs::path(MZ_SOURCE_DIR) / "tests/editor/app/Zako1.cfg", data, fs::copy_options::overwrite_existing);
        resource = fs::absolute("Resource/StageVLX/StageVLX.cfg");
    }
    // Runs after every case, failed or not, so the settings instance is reset whatever the script
    // did.
    void TearDown() override { SetSettingsInstance(nullptr); }

    // Zako1 opened and selected, to play frames 0 to the given last one.
    static bool OpenZako1(wxFrame* f, const char* lastFrame)
    {
        // Needs an open-dialog action set beforehand (AnswerOpen); returns false when Zako1 cannot
        // be selected in the property list.
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        if (!Select(f, CVostrelDlg::IDC_PROP, "Zako1")) return false;
        // Both frame fields get the same text; the Play tests then count lastFrame + 1 frames
        // played, e.g. 21 for "20".
        type(f, CVostrelDlg::IDC_MIN_FRAME, lastFrame);
        type(f, CVostrelDlg::IDC_MAX_FRAME, lastFrame);
        return true;
    }

    // The open dialog filled in and confirmed.
    void AnswerOpen(const fs::path& res, const fs::path& dat)
    {
        // The action is keyed by the open dialog's title and replaces any earlier one, which lets
        // a case switch files between two opens; the paths are captured by value so the action
        // outlives this call.
        driver.actions[J("ファイルオープン")] = [res, dat](wxDialog* d) {
            type(d, COpenFilesDlg::IDC_RESOURCE, res.string());
            type(d, COpenFilesDlg::IDC_DATA, dat.string());
            EXPECT_TRUE(click(d, wxID_OK));
        };
    }

    // Captures the log under "vostrel" so that its errors can be printed when a case fails.
    mztest::LogCapture logs{"vostrel"};
    TestApp app;
    DialogDriver driver;
    CGEZConfig settings;
    fs::path data, resource;
};

}  // namespace

TEST_F(VostrelWindowTest, FirstStartWritesTheSettingsAndOpeningShowsThePropertiesInThePreview)
{
    ScriptedDlg dlg;
    std::vector<std::string> titles;
    int litEmpty = -1, litShown = -1, frames = -1, mover = -1;
    // The script runs once the window is shown; the title is read before and after the open to see
    // the document's path added.
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        titles.push_back(U(f->GetTitle()));
        // The open dialog refuses a missing file before it closes.
        driver.actions[J("ファイルオープン")] = [&](wxDialog* od) {
            type(od, COpenFilesDlg::IDC_RESOURCE, resource.string());
            type(od, COpenFilesDlg::IDC_DATA, "missing.cfg");
            EXPECT_TRUE(click(od, wxID_OK));
            type(od, COpenFilesDlg::IDC_DATA, data.string());
            EXPECT_TRUE(click(od, wxID_OK));
        };
        // Cleared first so the count below is the baseline that the drawn preview must beat.
        GetDGControl()->Clear();
        litEmpty = LitPixels();
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        titles.push_back(U(f->GetTitle()));
        EXPECT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Zako1"));
        // Read right after the selection; the redraw below must not change it, as the final check
        // shows.
        mover = ListCount(f, CVostrelDlg::IDC_FRAME_LIST);
        // The picture the window's still preview presents, drawn again to read it back.
        d.GetStage()->DrawStillPreview(d.GetSelectedTimeChart(), d.GetSelectedViewSetting(), d.GetSelectedProp());
        litShown = LitPixels();
        frames = ListCount(f, CVostrelDlg::IDC_FRAME_LIST);
        // Closing through the menu makes DoModal return IDOK, while the other cases close the
        // window and get IDCANCEL.
        Menu(f, CVostrelDlg::ID_FILE_CLOSE);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);

    // Boxes and logged errors go to stderr first, so a failing check below shows what the window
    // said.
    for (const Box& b : driver.boxes) std::cerr << b.text << "\n";
    std::cerr << logs.Errors();
    // Guards the two indexed reads below: the first-start message and the refusal of the missing
    // file.
    ASSERT_GE(driver.boxes.size(), 2u);
    EXPECT_EQ(driver.boxes[0].text, J("設定ファイルの読み込みに失敗しました。\nデフォルトを設定します。"));
    // Checks the refusal's text together with the file name and the ENOENT error it reports.
    editortest::ExpectFileMessage(driver.boxes[1].text, J("特性定義ファイルの指定が不正です。"), "missing.cfg", ENOENT);
    const std::string cfg = ReadAll("Vostrel.cfg");
    // The settings written at close must hold the two paths confirmed in the open dialog.
    EXPECT_NE(cfg.find("PRAV_PATH " + data.string()), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("RESOURCE_PATH " + resource.string()), std::string::npos) << cfg;
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Vostrel");
    EXPECT_EQ(titles[1], "Vostrel [" + data.string() + "]");
    EXPECT_GT(mover, 0) << "the frame list shows Zako1's chart";
    // At least 50 more lit pixels than the cleared buffer, so a stray pixel or two does not pass.
    EXPECT_GT(litShown, litEmpty + 50) << "the still preview draws the trace and the ship";
    EXPECT_EQ(frames, mover);
}

namespace {

// What the main window shows, control by control in the order of the
// window's tree (the event pages' included): each field's text or tick, each
// drop-down's entries and choice, each list's lines, and which are disabled.
void CollectForm(wxWindow* parent, std::vector<std::string>& out)
{
    // Depth-first: each child's line comes before the lines of its own children, and controls of
    // other types add no line but are still searched.
    for (wxWindow* c : parent->GetChildren()) {
        std::string shown;
        if (auto* t = dynamic_cast<wxTextCtrl*>(c)) {
            shown = "[" + U(t->GetValue()) + "]";
        } else if (auto* box = dynamic_cast<wxCheckBox*>(c)) {
            shown = box->GetValue() ? "ticked" : "clear";
        } else if (auto* choice = dynamic_cast<wxChoice*>(c)) {
            // Records the entry count and the chosen entry's text, so a drop-down that keeps its
            // entries but loses its choice still differs.
            shown = std::to_string(choice->GetCount()) + " entries, chosen [" + U(choice->GetStringSelection()) + "]";
        } else if (auto* list = dynamic_cast<wxListBox*>(c)) {
            shown = std::to_string(list->GetCount()) + " lines";
            for (unsigned i = 0; i < list->GetCount(); ++i) shown += " [" + U(list->GetString(i)) + "]";
        }
        if (!shown.empty())
            out.push_back(std::to_string(c->GetId()) + (c->IsEnabled() ? ": " : " (disabled): ") + shown);
        CollectForm(c, out);
    }
}

std::vector<std::string> FormOf(wxFrame* f)
{
    // The title comes first, so a document's path left in the title alone makes two forms differ.
    std::vector<std::string> form = {"title " + U(f->GetTitle())};
    CollectForm(f, form);
    return form;
}

}  // namespace

// An open that fails after it has emptied the data (a folder, a property
// script without its VostrelSetting block) leaves the window as a fresh start
// shows it: no field keeps a value of the property that was loaded before.
TEST_F(VostrelWindowTest, AFailedOpenLeavesTheFormAsAFreshStartShowsIt)
{
    // A folder given a .cfg name, which the window cannot read as a file.
    const fs::path folder = fs::absolute("folder.cfg");
    fs::create_directory(folder);
    const fs::path unset = fs::absolute("unset.cfg");
    std::string script = ReadAll(data);
    // The script is cut at the block's start, so everything from that block to the end is gone
    // while the part before it stays.
    script.erase(script.find("VostrelSetting{"));
    std::ofstream(unset) << script;
    const struct {
        const char* what;
        fs::path file;
        const char* box;  // its first line
    } cases[] = {
        {"folder", folder, "設定ファイルの読み込みに失敗しました。"},
        {"no VostrelSetting block", unset, "タイムチャートデータの解釈に失敗しました。"},
    };
    ScriptedDlg dlg;
    // One entry per case in each array: the form with Zako1 loaded and the form after that case's
    // failed open.
    std::vector<std::string> fresh, loaded[2], failed[2];
    dlg.script = [&](ScriptedDlg&, wxFrame* f) {
        fresh = FormOf(f);
        uilayout::SaveShot(f, "editor-main-fresh-start");
        // Each round first opens Zako1, so the fields hold values that the failing open must
        // clear.
        for (int i = 0; i < 2; ++i) {
            AnswerOpen(resource, data);
            Menu(f, CVostrelDlg::ID_FILE_OPEN);
            loaded[i] = FormOf(f);
            AnswerOpen(resource, cases[i].file);
            // Counted before the failing open, so exactly one new box is expected and it is found
            // at this index.
            const size_t boxes = driver.boxes.size();
            Menu(f, CVostrelDlg::ID_FILE_OPEN);
            failed[i] = FormOf(f);
            uilayout::SaveShot(f, std::string("editor-main-after-failed-open-") + std::to_string(i + 1));
            EXPECT_EQ(driver.boxes.size(), boxes + 1) << cases[i].what;
            if (driver.boxes.size() > boxes) {
                // Only the box's first line is compared, as a prefix of the same byte length.
                EXPECT_EQ(driver.boxes[boxes].text.substr(0, J(cases[i].box).size()), J(cases[i].box)) << cases[i].what;
            }
        }
        // DoModal's result is not checked here; the case is only about the form.
        Close(f);
    };
    dlg.DoModal();
    // One joined string per form, so a mismatch prints both whole forms.
    auto joined = [](const std::vector<std::string>& form) {
        std::string text;
        for (const std::string& line : form) text += line + "\n";
        return text;
    };
    ASSERT_FALSE(fresh.empty());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].what);
        // Makes sure the fresh form and a loaded one differ, so the equality below says something.
        EXPECT_NE(joined(loaded[i]), joined(fresh)) << "Zako1 opened shows its values";
        EXPECT_EQ(joined(failed[i]), joined(fresh));
    }
}

// Beside the built program lies a default "Vostrel.cfg": a first start there
// says nothing and the open dialog offers the shipped stage 1 files.
TEST_F(VostrelWindowTest, TheShippedSettingsStartQuietlyAndOfferTheFirstStage)
{
    // Replaces the settings from SetUp with the ones shipped beside the program.
    fs::copy_file(fs::path(MZ_RUN_DIR) / "Vostrel.cfg", "Vostrel.cfg", fs::copy_options::overwrite_existing);
    ScriptedDlg dlg;
    std::string offered[2];
    std::string title;
    // Reads what the dialog offers before OK; both controls are taken to be text fields.
    driver.actions[J("ファイルオープン")] = [&](wxDialog* od) {
        offered[0] = U(dynamic_cast<wxTextCtrl*>(od->FindWindow(COpenFilesDlg::IDC_RESOURCE))->GetValue());
        offered[1] = U(dynamic_cast<wxTextCtrl*>(od->FindWindow(COpenFilesDlg::IDC_DATA))->GetValue());
        EXPECT_TRUE(click(od, wxID_OK));
    };
    dlg.script = [&](ScriptedDlg&, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        title = U(f->GetTitle());
        Close(f);
    };
    dlg.DoModal();
    // Any box at all fails the case, the first-start message included.
    for (const Box& b : driver.boxes) ADD_FAILURE() << "message: " << b.text;
    // The shipped settings hold relative paths, and the title shows the data path as given.
    EXPECT_EQ(offered[0], "Resource/Stage1/Stage1.cfg");
    EXPECT_EQ(offered[1], "Resource/Stage1/Stage1Prop.cfg");
    EXPECT_EQ(title, "Vostrel [Resource/Stage1/Stage1Prop.cfg]");
}

TEST_F(VostrelWindowTest, PlayLocksTheEditingControlsUntilItEndsAndStopEndsItEarly)
{
    ScriptedDlg dlg;
    int played = -1, stopped = -1;
    bool playOff = false, stopOn = false, pagesOff = false, openOff = false, copyOff = false;
    bool afterPlayOn = false, afterStopOff = false, closedDuringPlay = false;
    bool pageButtonsOff = false, settingMenusOff = false, afterPlayPageOn = false;
    size_t boxesBeforeClose = 0;
    // Set before the script, since OpenZako1 opens through the dialog.
    AnswerOpen(resource, data);
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        ASSERT_TRUE(OpenZako1(f, "20"));
        // Typing the frame fields already marks the document as modified.
        EXPECT_EQ(d.Document().IsModified(), 1);
        // Checked from inside the play, through its message pump.
        wxTheApp->CallAfter([&, f] {
            playOff = !Enabled(f, CVostrelDlg::IDC_PLAY);
            stopOn = Enabled(f, CVostrelDlg::IDC_STOP) && Enabled(f, CVostrelDlg::IDC_BLAST);
            pagesOff = !Enabled(f, CVostrelDlg::IDC_TAB) && !Enabled(f, CVostrelDlg::IDC_PROP);
            copyOff = !Enabled(f, CVostrelDlg::IDC_FRAME_COPY);
            openOff = !MenuEnabled(f, CVostrelDlg::ID_FILE_OPEN) && !MenuEnabled(f, CVostrelDlg::ID_LOAD_DGCONTROL);
            wxWindow* page = dynamic_cast<wxNotebook*>(f->FindWindow(CVostrelDlg::IDC_TAB))->GetPage(0);
            pageButtonsOff = !Enabled(page, CEventComSetPage::IDC_ADD) && !Enabled(page, CEventComSetPage::IDC_LIST);
            settingMenusOff = !MenuEnabled(f, CVostrelDlg::ID_HIT_AREA) && !MenuEnabled(f, CVostrelDlg::ID_ROT_ORDER) &&
                              !MenuEnabled(f, CVostrelDlg::ID_CLIP_AREA);
            // Counted just before the close, so the box it raises is found at this index.
            boxesBeforeClose = driver.boxes.size();
            Close(f);
            // The close during a play must be refused: the window is not ended and one box is
            // added.
            closedDuringPlay = d.IsEnded();
        });
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PLAY));
        // Read after the first Play click has returned, once the play has run all its frames.
        played = d.GetFramesPlayed();
        afterPlayOn = Enabled(f, CVostrelDlg::IDC_PLAY) && !Enabled(f, CVostrelDlg::IDC_STOP) &&
                      Enabled(f, CVostrelDlg::IDC_PROP) && MenuEnabled(f, CVostrelDlg::ID_FILE_OPEN);
        // Page 0's add button and the hit-area menu must be enabled again after the play.
        afterPlayPageOn = Enabled(ShowPage(f, 0), CEventComSetPage::IDC_ADD) && MenuEnabled(f, CVostrelDlg::ID_HIT_AREA);
        // Clicks Stop from inside the second play, which must then end within a few frames.
        wxTheApp->CallAfter([f] { EXPECT_TRUE(click(f, CVostrelDlg::IDC_STOP)); });
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PLAY));
        stopped = d.GetFramesPlayed();
        afterStopOff = !Enabled(f, CVostrelDlg::IDC_STOP);
        // The document was changed, so closing asks; Yes lets the window end.
        driver.answer = [](const Box&) { return int(wxID_YES); };
        Close(f);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(played, 21) << "frames 0 to 20";
    EXPECT_TRUE(playOff && stopOn && pagesOff && openOff && copyOff);
    EXPECT_TRUE(pageButtonsOff && settingMenusOff) << "the pages and the chart's menus edit what the play reads";
    EXPECT_TRUE(afterPlayPageOn);
    EXPECT_FALSE(closedDuringPlay);
    ASSERT_GT(driver.boxes.size(), boxesBeforeClose);
    EXPECT_EQ(driver.boxes[boxesBeforeClose].text, J("アニメーション再生中は終了できません。"));
    EXPECT_TRUE(afterPlayOn);
    EXPECT_GE(stopped, 0);
    EXPECT_LT(stopped, 3) << "Stop ends the play at the next frame";
    EXPECT_TRUE(afterStopOff);
}

TEST_F(VostrelWindowTest, SaveAsWritesWhatReopensAndClosingAsksOnlyForUnsavedData)
{
    ScriptedDlg dlg;
    const fs::path saved = fs::absolute("saved.cfg");
    // A Save on the unnamed document writes here, as the title check after it shows.
    dlg.savePath = saved.string();
    std::string before, reopened;
    int askedByKeys = -1, enterEnded = -1;
    size_t boxesAtNo = 0;
    AnswerOpen(resource, data);
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        // Ctrl+S on unmodified unnamed data writes nothing and asks nothing.
        wxKeyEvent ctrlS(wxEVT_CHAR_HOOK);
        ctrlS.m_keyCode = 'S';
        ctrlS.m_controlDown = true;
        f->ProcessWindowEvent(ctrlS);
        // Nothing was loaded or changed yet, so Ctrl+S must not ask where to save.
        askedByKeys = d.saveAsked;
        // Enter and Esc end nothing.
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        f->ProcessWindowEvent(enter);
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        f->ProcessWindowEvent(esc);
        // Neither Enter nor Esc may end the window, which would end the script early.
        enterEnded = d.IsEnded();

        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Zako1"));
        type(f, CVostrelDlg::IDC_SHIELD, "77");
        // The typed shield reaches the property in the manager at once, before any save.
        EXPECT_EQ(CGPropManager::GetInstance()->GetProp("Zako1")->GetShield(), 77);
        Menu(f, CVostrelDlg::ID_FILE_SAVE);
        EXPECT_EQ(U(f->GetTitle()), "Vostrel [" + saved.string() + "]");
        before = ReadAll(saved);
        // Reopened from the saved file, then saved again: the same text.
        AnswerOpen(resource, saved);
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        // Removed so that the overwrite below must write the file anew rather than leave the first
        // one.
        fs::remove(saved);
        Menu(f, CVostrelDlg::ID_FILE_OVERWRITE);
        reopened = ReadAll(saved);
        // Unsaved data: No keeps the window, Yes ends it.
        type(f, CVostrelDlg::IDC_SHIELD, "78");
        // No to the unsaved-data question must keep the window; the next close answers Yes.
        driver.answer = [](const Box&) { return int(wxID_NO); };
        // Counted before the first close, so the question is found at this index.
        boxesAtNo = driver.boxes.size();
        Close(f);
        EXPECT_FALSE(d.IsEnded());
        driver.answer = [](const Box&) { return int(wxID_YES); };
        Close(f);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(askedByKeys, 0);
    EXPECT_EQ(enterEnded, 0);
    EXPECT_NE(before.find("Shield( 77 )"), std::string::npos);
    EXPECT_NE(before.find("VostrelSetting{"), std::string::npos);
    EXPECT_EQ(reopened, before);
    ASSERT_GT(driver.boxes.size(), boxesAtNo);
    // The question's text and caption are both checked.
    EXPECT_EQ(driver.boxes[boxesAtNo].text, J("保存されていないデータがあります。\n終了しますか？"));
    EXPECT_EQ(driver.boxes[boxesAtNo].caption, J("確認"));
}

TEST_F(VostrelWindowTest, CommandSetsAddedAndEditedOnTwoPagesAreSavedAsTheGameReadsThem)
{
    ScriptedDlg dlg;
    const fs::path saved = fs::absolute("edited.cfg");
    dlg.savePath = saved.string();
    int frameLines = -1, damageLines = -1;
    AnswerOpen(resource, data);
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Zako1"));
        // A frame command: a bad value is refused and the dialog stays, then a good one.
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_FRAME_CODE, J("α値指定")));
        ASSERT_TRUE(click(f, CVostrelDlg::IDC_FRAME_ADD));
        const int line = ListCount(f, CVostrelDlg::IDC_FRAME_LIST) - 1;
        // The edit dialog's fields are reached by their ids; "abc" must be refused with the dialog
        // kept open, so the second OK with 0.5 and 0.25 is the one that closes it.
        driver.actions[J("コマンドセット編集")] = [](wxDialog* cd) {
            type(cd, 1002, "abc");
            EXPECT_TRUE(click(cd, wxID_OK));
            type(cd, 1002, "0.5");
            type(cd, 1003, "0.25");
            EXPECT_TRUE(click(cd, wxID_OK));
        };
        // A double click on the line opens the command-set edit dialog that the action answers.
        ASSERT_TRUE(DoubleClick(f, CVostrelDlg::IDC_FRAME_LIST, line));
        frameLines = ListCount(f, CVostrelDlg::IDC_FRAME_LIST);

        // The damage page: a shield value below 0 is refused, then 40.
        wxWindow* damage = ShowPage(f, 2);
        ASSERT_NE(damage, nullptr);
        ASSERT_TRUE(Select(damage, CEventComSetPage::IDC_CODE, J("シールド値変更")));
        ASSERT_TRUE(click(damage, CEventComSetPage::IDC_ADD));
        driver.actions[J("コマンドセット編集")] = [](wxDialog* cd) {
            // -5 is below the range and must be refused, so the dialog stays open for 40.
            type(cd, 1002, "-5");
            EXPECT_TRUE(click(cd, wxID_OK));
            type(cd, 1002, "40");
            EXPECT_TRUE(click(cd, wxID_OK));
        };
        // The new command is the page's only line, so it is at index 0.
        ASSERT_TRUE(DoubleClick(damage, CEventComSetPage::IDC_LIST, 0));
        damageLines = ListCount(damage, CEventComSetPage::IDC_LIST);

        // The initialisation page: attacking switched on through the flag dialog.
        wxWindow* init = ShowPage(f, 0);
        ASSERT_TRUE(Select(init, CEventComSetPage::IDC_CODE, J("攻撃有効設定")));
        ASSERT_TRUE(click(init, CEventComSetPage::IDC_ADD));
        driver.actions[J("コマンドセット編集")] = [](wxDialog* cd) {
            EXPECT_TRUE(Select(cd, 1041, "TRUE"));
            EXPECT_TRUE(click(cd, wxID_OK));
        };
        // The flag command just added is the last line of the initialisation page.
        ASSERT_TRUE(DoubleClick(init, CEventComSetPage::IDC_LIST, ListCount(init, CEventComSetPage::IDC_LIST) - 1));
        EXPECT_EQ(d.Document().IsModified(), 1);
        Menu(f, CVostrelDlg::ID_FILE_SAVE);
        // Save clears the modified mark, so the close through the menu asks nothing.
        EXPECT_EQ(d.Document().IsModified(), 0);
        Menu(f, CVostrelDlg::ID_FILE_CLOSE);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The first-start settings message is left out; only the two refusals remain.
    std::vector<std::string> refusals;
    for (const Box& b : driver.boxes)
        if (b.text != J("設定ファイルの読み込みに失敗しました。\nデフォルトを設定します。")) refusals.push_back(b.text);
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], J("数値を入力してください。"));
    // The refusal of -5 names the accepted range.
    EXPECT_EQ(refusals[1], J("0 から 2000000000 までの整数を入力してください。"));
    // Zako1's chart has four frame commands, and the added one is the fifth, at index 4 in the
    // chart read back below.
    EXPECT_EQ(frameLines, 5);
    EXPECT_EQ(damageLines, 1);

    // The saved file as the property reader loads it.
    editortest::AnyNameDG names;
    // The property reader needs a scene drawing control; this one is set for the read and cleared
    // after it.
    SetSceneDGControl(&names);
    ASSERT_EQ(editortest::ReadProps(saved), 1) << logs.Errors();
    // The chart is looked up by name in the manager that ReadProps filled.
    CGMTCData* chart = CGPropManager::GetInstance()->GetMTCData("Zako1Chart");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetComSetCount(), 5);
    const CGComSet* alpha = chart->GetComSet(4);
    EXPECT_EQ(alpha->GetCode(), ComSet_SetAlpha);
    EXPECT_EQ(alpha->GetFloat(0)->GetValue(), 0.5f);
    EXPECT_EQ(alpha->GetFloat(0)->GetWidth(), 0.25f);
    EXPECT_EQ(chart->GetStartFrame(4), 121) << "one after the last frame command";
    ASSERT_EQ(chart->GetEventComSetCount(MTCEvent_Damage), 1);
    EXPECT_EQ(chart->GetEventComSet(MTCEvent_Damage, 0)->GetCode(), ComSet_SetShield);
    EXPECT_EQ(chart->GetEventComSet(MTCEvent_Damage, 0)->GetLong(0)->GetValue(), 40);
    // The flag command was added last, so it is the last of the five initialisation commands.
    const int32_t inits = chart->GetEventComSetCount(MTCEvent_Initialize);
    ASSERT_EQ(inits, 5);
    EXPECT_EQ(chart->GetEventComSet(MTCEvent_Initialize, inits - 1)->GetCode(), ComSet_EnableAttacking);
    EXPECT_EQ(chart->GetEventComSet(MTCEvent_Initialize, inits - 1)->GetBOOL(0)->GetValue(), 1);
    SetSceneDGControl(nullptr);
    // Released so that a later case starts with an empty property manager.
    CGPropManager::ReleaseInstance();
}

TEST_F(VostrelWindowTest, BlastDuringAPlayReportsNoFailureAndThePlayRunsToItsEnd)
{
    ScriptedDlg dlg;
    bool blasted = false;
    int played = -1;
    AnswerOpen(resource, data);
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        ASSERT_TRUE(OpenZako1(f, "10"));
        // Blast is clicked from inside the play, through its pump, since the Play click blocks
        // until the play ends.
        wxTheApp->CallAfter([&, f] { blasted = click(f, CVostrelDlg::IDC_BLAST); });
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PLAY));
        played = d.GetFramesPlayed();
        // Checked after the play has ended.
        EXPECT_FALSE(Enabled(f, CVostrelDlg::IDC_BLAST)) << "only while a play runs";
        driver.answer = [](const Box&) { return int(wxID_YES); };
        Close(f);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(blasted);
    // The field's value 10 plays frames 0 to 10, so 11, and the blast does not cut it short.
    EXPECT_EQ(played, 11) << "the play runs on to its last frame";
    // The box that reports a failed blast must not appear.
    for (const Box& b : driver.boxes) EXPECT_NE(b.text, J("破壊処理に失敗しました。"));
}

// The dummy ship of a play follows what the start-up set up: the arrow keys
// (as the program hooks them) and joystick 0, here SDL's virtual pad.
TEST_F(VostrelWindowTest, DuringAPlayTheDummyShipFollowsTheArrowKeysAndTheJoystick)
{
    // Joystick support must be up before a virtual pad is made or the play reads the pad.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Makes the key state the play reads follow the key events sent to the window.
    UiSetKeyStateHook(NoteHeardKey);
    const struct {
        const char* what;
        int key;              // wx key held during the play, 0 none
        // -32768 and 32767 are the ends of an SDL axis, so the pad is pushed fully left and down.
        Sint16 padX, padY;    // the pad's axes; no pad when both are 0
        int moveX, moveY;     // sign of the ship's travel
    } cases[] = {
        {"nothing held", 0, 0, 0, 0, 0},
        {"right arrow", WXK_RIGHT, 0, 0, 1, 0},
        {"up arrow", WXK_UP, 0, 0, 0, 1},
        {"pad left and down", 0, -32768, 32767, -1, -1},
    };
    // Each case gets a new window and play, so one case's held key or pad does not reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<mztest::VirtualPad> pad;
        // A pad is made only when an axis is set; it is destroyed at the end of the iteration.
        if (c.padX || c.padY) {
            pad = std::make_unique<mztest::VirtualPad>();
            ASSERT_TRUE(pad->Ok()) << SDL_GetError();
            // The play reads joystick 0, so the virtual pad must hold that id.
            if (pad->Id() != 0) GTEST_SKIP() << "a real joystick holds id 0";
            pad->Axes(c.padX, c.padY);
        }
        ScriptedDlg dlg;
        std::vector<std::pair<float, float>> seen;
        // Called at each pump of the play; the head of the ship category is the dummy ship, and
        // its position is recorded while one exists.
        dlg.onPlayPump = [&] {
            if (CGComponent* ship = dlg.GetStage()->GetMoveCategory(MOVE_JIKI)->GetHead())
                seen.emplace_back(ship->GetPos(AXIS_X), ship->GetPos(AXIS_Y));
        };
        AnswerOpen(resource, data);
        dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
            ASSERT_TRUE(OpenZako1(f, "10"));
            // Pressed before Play and released after it returns, so the key is held through every
            // frame.
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = c.key;
            if (c.key) f->ProcessWindowEvent(down);
            EXPECT_TRUE(click(f, CVostrelDlg::IDC_PLAY));
            wxKeyEvent up(wxEVT_KEY_UP);
            up.m_keyCode = c.key;
            if (c.key) f->ProcessWindowEvent(up);
            EXPECT_EQ(d.GetFramesPlayed(), 11);
            driver.answer = [](const Box&) { return int(wxID_YES); };
            Close(f);
        };
        dlg.DoModal();
        ASSERT_GE(seen.size(), 10u);
        // The first and last recorded positions give the ship's whole travel during the play.
        const float dx = seen.back().first - seen.front().first, dy = seen.back().second - seen.front().second;
        // (dx > 0) - (dx < 0) gives the sign, e.g. dx = -3.5 gives 0 - 1 = -1, and 0 when there
        // was no travel.
        EXPECT_EQ((dx > 0) - (dx < 0), c.moveX) << dx;
        EXPECT_EQ((dy > 0) - (dy < 0), c.moveY) << dy;
    }
    // Hooks and forced keys are cleared after all cases so that later tests read the keyboard
    // unchanged.
    UiSetKeyStateHook(nullptr);
    ClearForcedKeys();
}
