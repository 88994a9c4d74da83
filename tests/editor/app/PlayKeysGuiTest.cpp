// The arrow keys during a play, typed as a person types: the main window runs
// on an X server of the test's own and xdotool presses a key, waits tens of
// milliseconds and lets it go, while the play runs its frames. During the
// play the keys steer the dummy ship whatever has the focus, and the focus
// and the window's scroll stay; after it they are the window's again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "editor/preview/StageVLX.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Categories.h"
#include "scene/core/Component.h"
#include "tests/editor/app/WindowKit.h"
#include "tests/support/UiDriver.h"
#include "tests/support/Wait.h"
#include "tests/support/XDisplay.h"

#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace fs = std::filesystem;
using namespace uidriver;
using namespace windowkit;

namespace {

const int kArrows[4] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
const char* const kArrowNames[4] = {"Left", "Up", "Right", "Down"};
enum Arrow { LEFT, UP, RIGHT, DOWN };

// What the window shows, read on its own thread a few times a frame.
struct Seen {
    bool active = false, playing = false;
    wxWindow* focus = nullptr;
    wxPoint view;  // the window's scroll position
    float shipX = 0, shipY = 0;
    std::string jikiX;
    int frames = 0;        // frames of plays so far
    bool held[4] = {};     // the arrows as the input controller reads them
    int heldFrames[4] = {};
    int lastHeld[4] = {};  // the frame each was last seen held in
};

class Sampler : public wxTimer {
public:
    std::function<void()> sample;
    void Notify() override { sample(); }
};

wxScrolledWindow* ScrolledArea(wxWindow* top)
{
    for (wxWindow* child : top->GetChildren())
        if (auto* area = dynamic_cast<wxScrolledWindow*>(child)) return area;
    return nullptr;
}

class PlayKeys : public testing::Test {
protected:
    void SetUp() override
    {
        // A server of the test's own, up before the toolkit connects.
        static mztest::PrivateDisplay display;
        static std::string why;
        static const bool up = display.StartForThisProcess(&why);
        ASSERT_TRUE(up) << why;
        ASSERT_TRUE(PrepareWindowCase(settings));
        // Only now: the server ends with its last client.
        ASSERT_EQ(mztest::Xdo({"version"}), 0) << "xdotool is missing (package xdotool)";
        data = fs::absolute("zako1.cfg");
        fs::copy_file(fs::path(MZ_SOURCE_DIR) / "tests/editor/app/Zako1.cfg", data);
        const fs::path resource = fs::absolute("Resource/StageVLX/StageVLX.cfg");
        driver.actions[J("ファイルオープン")] = [resource, this](wxDialog* d) {
            type(d, COpenFilesDlg::IDC_RESOURCE, resource.string());
            type(d, COpenFilesDlg::IDC_DATA, data.string());
            EXPECT_TRUE(click(d, wxID_OK));
        };
        driver.answer = [](const Box&) { return int(wxID_YES); };  // "終了しますか？"
        // As the program's start-up hooks them.
        UiSetKeyStateHook(SetForcedKeyState);
    }
    void TearDown() override
    {
        UiSetKeyStateHook(nullptr);
        ClearForcedKeys();
        SetSettingsInstance(nullptr);
    }

    // Runs on the main thread (the window's).
    void Sample(ScriptedDlg& d, wxFrame* f, bool frame)
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.active = f->IsActive();
        seen.playing = d.GetPlayRequest().playing != 0;
        seen.focus = wxWindow::FindFocus();
        if (wxScrolledWindow* area = ScrolledArea(f)) seen.view = area->GetViewStart();
        if (auto* t = dynamic_cast<wxTextCtrl*>(f->FindWindow(CVostrelDlg::IDC_JIKI_X)))
            seen.jikiX = U(t->GetValue());
        if (frame) ++seen.frames;
        CGComponent* ship = d.GetStage() ? d.GetStage()->GetMoveCategory(MOVE_JIKI)->GetHead() : nullptr;
        if (ship && seen.playing) {
            seen.shipX = ship->GetPos(AXIS_X);
            seen.shipY = ship->GetPos(AXIS_Y);
        }
        for (int k = 0; k < 4; ++k) {
            seen.held[k] = (GetAsyncKeyState(kArrows[k]) & 0x8000) != 0;
            if (seen.held[k] && frame) {
                ++seen.heldFrames[k];
                seen.lastHeld[k] = seen.frames;
            }
        }
    }
    Seen Now()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    bool WaitFor(const std::function<bool(const Seen&)>& done)
    {
        return mztest::WaitUntil([&] { return done(Now()); });
    }
    // Waits until the play has run frames with the key held and, once it
    // was let go, a few more.
    bool SeenAndLetGo(int k, const Seen& before)
    {
        return WaitFor([&](const Seen& s) {
            return s.heldFrames[k] > before.heldFrames[k] && !s.held[k] && s.frames >= s.lastHeld[k] + 3;
        });
    }
    bool Tap(int k, int ms)
    {
        const Seen before = Now();
        return mztest::Xdo(mztest::TapArgs(kArrowNames[k], ms)) == 0 && SeenAndLetGo(k, before);
    }
    bool Hold(int k, int frames)
    {
        const Seen before = Now();
        if (mztest::Xdo({"keydown", kArrowNames[k]}) != 0) return false;
        const bool held = WaitFor([&](const Seen& s) { return s.heldFrames[k] >= before.heldFrames[k] + frames; });
        return mztest::Xdo({"keyup", kArrowNames[k]}) == 0 && held && SeenAndLetGo(k, before);
    }
    // Runs on the window's thread and waits for it.
    void OnWindow(const std::function<void()>& action)
    {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        wxTheApp->CallAfter([&] {
            action();
            std::lock_guard<std::mutex> lock(m);
            done = true;
            cv.notify_one();
        });
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return done; });
    }

    TestApp app;
    DialogDriver driver;
    CGEZConfig settings;
    fs::path data;
    std::mutex mutex;
    Seen seen;
};

// The steps a person takes, in a thread of their own beside the window's.
TEST_F(PlayKeys, DuringAPlayTheArrowsSteerTheShipWhateverHasTheFocusAndMoveNoFocus)
{
    ScriptedDlg dlg;
    Sampler sampler;
    std::thread person;
    wxWindow* jikiX = nullptr;
    wxWindow* play = nullptr;
    wxWindow* preview = nullptr;
    std::function<void()> steps;
    dlg.onPlayPump = [&] { Sample(dlg, dlg.Frame(), true); };
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Zako1"));
        // A play that lasts until it is stopped.
        type(f, CVostrelDlg::IDC_MIN_FRAME, "100000");
        type(f, CVostrelDlg::IDC_MAX_FRAME, "100000");
        jikiX = f->FindWindow(CVostrelDlg::IDC_JIKI_X);
        play = f->FindWindow(CVostrelDlg::IDC_PLAY);
        preview = f->FindWindow(CVostrelDlg::IDC_PREVIEW);
        sampler.sample = [&d, f, this] { Sample(d, f, false); };
        sampler.Start(5);
        person = std::thread([&, f] {
            steps();
            // Whatever failed, the window ends.
            OnWindow([&] { dlg.OnStop(); });
            WaitFor([](const Seen& s) { return !s.playing; });
            OnWindow([&] {
                sampler.Stop();
                Close(f);
            });
        });
    };
    steps = [&] {
        ScriptedDlg& d = dlg;
        // The window on the screen with the keyboard.
        std::string window;
        mztest::Xdo({"search", "--onlyvisible", "--pid", std::to_string(getpid())}, &window);
        window = window.substr(0, window.find('\n'));
        EXPECT_TRUE(WaitFor([&](const Seen& s) {
            mztest::Xdo({"windowfocus", window});
            return s.active;
        })) << "the window does not take the keyboard";

        // Play pressed from the keyboard: the button with the focus is disabled by it.
        OnWindow([&] { play->SetFocus(); });
        EXPECT_TRUE(WaitFor([&](const Seen& s) { return s.focus == play; }));
        EXPECT_EQ(mztest::Xdo(mztest::TapArgs("space", 60)), 0);
        EXPECT_TRUE(WaitFor([](const Seen& s) { return s.playing && s.frames >= 5; })) << "the play does not start";

        struct Step {
            const char* what;  // as the test names it
            int key, ms;     // a tap of ms, or a hold of that many frames when ms is 0
            int holdFrames;
            int dx, dy;      // the ship's travel
        } const steps[] = {
            {"Up tapped 80 ms", UP, 80, 0, 0, 1},
            {"Down tapped 120 ms", DOWN, 120, 0, 0, -1},
            {"Right held", RIGHT, 0, 12, 1, 0},
        };
        // Whatever has the focus: where the play left it, then an edit box.
        for (wxWindow* focus : {static_cast<wxWindow*>(nullptr), jikiX}) {
            if (focus) {
                OnWindow([&] { d.FocusItem(CVostrelDlg::IDC_JIKI_X); });
                EXPECT_TRUE(WaitFor([&](const Seen& s) { return s.focus == focus; }));
            }
            for (const Step& step : steps) {
                SCOPED_TRACE(std::string(step.what) + (focus ? " in an edit box" : " after Play"));
                const Seen before = Now();
                const bool seenByTheShip = step.ms ? Tap(step.key, step.ms) : Hold(step.key, step.holdFrames);
                ASSERT_TRUE(seenByTheShip) << "the dummy ship never saw the key";
                const Seen after = Now();
                const float dx = after.shipX - before.shipX, dy = after.shipY - before.shipY;
                EXPECT_EQ((dx > 0) - (dx < 0), step.dx) << dx;
                EXPECT_EQ((dy > 0) - (dy < 0), step.dy) << dy;
                EXPECT_EQ(after.focus, before.focus) << "the key moved the focus";
                EXPECT_EQ(after.view, before.view) << "the key scrolled the window";
                EXPECT_EQ(after.jikiX, before.jikiX);
                EXPECT_TRUE(after.playing);
            }
        }
        EXPECT_NE(Now().focus, nullptr) << "keys reach the window only through a control with the focus";

        // After the play the window navigates on the arrows as before: from
        // the preview, Down goes on to the next control.
        OnWindow([&] { d.OnStop(); });
        EXPECT_TRUE(WaitFor([](const Seen& s) { return !s.playing; }));
        OnWindow([&] { preview->SetFocus(); });
        EXPECT_TRUE(WaitFor([&](const Seen& s) { return s.focus == preview; }));
        EXPECT_EQ(mztest::Xdo(mztest::TapArgs("Down", 80)), 0);
        EXPECT_TRUE(WaitFor([&](const Seen& s) { return s.focus != preview; })) << "Down moved no focus after the play";
    };
    dlg.DoModal();
    if (person.joinable()) person.join();
}

}  // namespace
