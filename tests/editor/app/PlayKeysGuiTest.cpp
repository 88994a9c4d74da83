// The arrow keys during a play, typed as a person types: the main window runs
// on an X server of the test's own and xdotool presses a key, waits tens of
// milliseconds and lets it go, while the play runs its frames. During the
// play the keys steer the dummy ship whatever has the focus, and the focus
// and the window's scroll stay; after it they are the window's again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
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
#include "tests/editor/app/KeyRepeat.h"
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

// Presses of each arrow the program's windows heard, through the key-state
// hook the program installs (a press is heard once or twice: before the
// controls and, unless the window took it, by the control with the focus).
// Kept here so that reading them takes no "pressed since" bit from the ship.
std::atomic<int> g_arrowPresses[4];
std::atomic<bool> g_arrowDown[4];
std::atomic<bool> g_arrowPressedSince[4];  // since the last frame's sample
void CountingKeyHook(int vk, bool down)
{
    NoteHeardKey(vk, down);
    for (int k = 0; k < 4; ++k) {
        if (vk != kArrows[k]) continue;
        g_arrowDown[k] = down;
        if (!down) continue;
        ++g_arrowPresses[k];
        g_arrowPressedSince[k] = true;
    }
}

// What the window shows, read on its own thread a few times a frame.
struct Seen {
    bool active = false, playing = false, stopAsked = false;
    int modified = 0;
    std::string title, drawer;
    wxWindow* focus = nullptr;
    wxPoint view;  // the window's scroll position
    float shipX = 0, shipY = 0;
    std::string jikiX;
    int frames = 0;        // frames of plays so far
    bool held[4] = {};     // the arrows as the input controller reads them
    int presses[4] = {};   // presses heard up to this sample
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
        fs::copy_file(fs::path(MZ_SOURCE_DIR) / "tests/editor/app/Zako1.cfg", data, fs::copy_options::overwrite_existing);
        const fs::path resource = fs::absolute("Resource/StageVLX/StageVLX.cfg");
        driver.actions[J("ファイルオープン")] = [resource, this](wxDialog* d) {
            type(d, COpenFilesDlg::IDC_RESOURCE, resource.string());
            type(d, COpenFilesDlg::IDC_DATA, data.string());
            EXPECT_TRUE(click(d, wxID_OK));
        };
        driver.answer = [](const Box&) { return int(wxID_YES); };  // "終了しますか？"
        // As the program's start-up hooks them, counted.
        UiSetKeyStateHook(CountingKeyHook);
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
        seen.stopAsked = seen.playing && d.GetPlayRequest().stop != 0;
        seen.modified = d.Document().IsModified();
        seen.title = U(f->GetTitle());
        seen.drawer = Chosen(f, CVostrelDlg::IDC_DRAWER);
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
            seen.held[k] = g_arrowDown[k];
            seen.presses[k] = g_arrowPresses[k];
            // A tap within one stalled frame counts for that frame, as the ship
            // sees it; one outside a play counts for none.
            if (!seen.playing) g_arrowPressedSince[k] = false;
            if (frame && (g_arrowPressedSince[k].exchange(false) || seen.held[k])) {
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
    // The window on the screen given the keyboard; false when it never takes it.
    bool TakeKeyboard()
    {
        std::string window;
        mztest::Xdo({"search", "--onlyvisible", "--pid", std::to_string(getpid())}, &window);
        window = window.substr(0, window.find('\n'));
        return WaitFor([&](const Seen& s) {
            mztest::Xdo({"windowfocus", window});
            return s.active;
        });
    }
    // Whatever failed, the play and the window end.
    void EndWindow(ScriptedDlg& d, wxFrame* f, Sampler& sampler)
    {
        OnWindow([&] { d.OnStop(); });
        WaitFor([](const Seen& s) { return !s.playing; });
        OnWindow([&] {
            sampler.Stop();
            Close(f);
        });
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
            EndWindow(dlg, f, sampler);
        });
    };
    steps = [&] {
        ScriptedDlg& d = dlg;
        EXPECT_TRUE(TakeKeyboard()) << "the window does not take the keyboard";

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
            // Back again: a busy machine lets a hold run on, and two of them
            // one way could leave the ship against the edge of its area.
            {"Left held", LEFT, 0, 12, -1, 0},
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

// The play ends by itself while the author still holds an arrow, then by
// Stop clicked with the mouse while another is held: the focus goes back to
// Play, the held key's repeats and its release change nothing, and a new
// press from Play does what it did before any play (the toolkit's own
// navigation) and edits nothing either. Left on the preview, the focus went
// on into the form on the repeats, as far as the drawer combo, whose choice
// the next Down changed. The server repeats only the keys held on purpose:
// each tap, the ones that measure where the focus goes included, is one press.
TEST_F(PlayKeys, AnArrowHeldAcrossThePlaysEndEditsNothingAndTheFocusGoesBackToPlay)
{
    // Stage 1's properties, as the author opens them; a copy to save over.
    const fs::path resource = fs::absolute("Resource/Stage1/Stage1.cfg");
    const fs::path props = fs::absolute("stage1prop.cfg");
    fs::copy_file(fs::path(MZ_RUN_DIR) / "Resource/Stage1/Stage1Prop.cfg", props, fs::copy_options::overwrite_existing);
    driver.actions[J("ファイルオープン")] = [resource, props](wxDialog* d) {
        type(d, COpenFilesDlg::IDC_RESOURCE, resource.string());
        type(d, COpenFilesDlg::IDC_DATA, props.string());
        EXPECT_TRUE(click(d, wxID_OK));
    };
    // Frames of a play: it ends by itself at the last one. Its last frames
    // wait until the person has done what comes before the end, however slow
    // the machine.
    const int kFrames = 30;
    std::atomic<bool> mayEnd{false};

    ScriptedDlg dlg;
    Sampler sampler;
    std::thread person;
    wxWindow* play = nullptr;
    wxWindow* stop = nullptr;
    std::function<void()> steps;
    dlg.onPlayPump = [&] {
        Sample(dlg, dlg.Frame(), true);
        if (dlg.GetFramesPlayed() < kFrames - 10) return;
        mztest::WaitUntil([&] { return mayEnd.load(); }, [] {
            UiPumpMessages();
            timespec t{0, 1000000};
            nanosleep(&t, nullptr);
        });
    };
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Dart"));
        ASSERT_EQ(Chosen(f, CVostrelDlg::IDC_DRAWER), "DartBody");
        type(f, CVostrelDlg::IDC_MIN_FRAME, std::to_string(kFrames));
        type(f, CVostrelDlg::IDC_MAX_FRAME, std::to_string(kFrames));
        Menu(f, CVostrelDlg::ID_FILE_OVERWRITE);  // the frames saved: nothing left unsaved
        ASSERT_EQ(d.Document().IsModified(), 0);
        play = f->FindWindow(CVostrelDlg::IDC_PLAY);
        stop = f->FindWindow(CVostrelDlg::IDC_STOP);
        sampler.sample = [&d, f, this] { Sample(d, f, false); };
        sampler.Start(5);
        person = std::thread([&, f] {
            steps();
            mayEnd = true;
            EndWindow(dlg, f, sampler);
        });
    };
    steps = [&] {
        ASSERT_TRUE(TakeKeyboard()) << "the window does not take the keyboard";
        // A tap is one press, however late a loaded machine lets the key go:
        // the server repeats a key only while this case holds one on purpose.
        ASSERT_TRUE(SetKeyRepeat(false)) << "the server's key repeat stays on";
        const Seen start = Now();
        ASSERT_EQ(start.modified, 0);
        const std::string title = start.title;
        // The document as it was: nothing the keys do may change it.
        auto unchanged = [&](const Seen& s) {
            EXPECT_EQ(s.modified, 0);
            EXPECT_EQ(s.title, title);
            EXPECT_EQ(s.drawer, "DartBody");
        };
        auto focusPlay = [&] {
            OnWindow([&] { play->SetFocus(); });
            return WaitFor([&](const Seen& s) { return s.focus == play; });
        };
        // A tap of an arrow from Play: where the focus goes.
        auto tapFromPlay = [&](int k) -> wxWindow* {
            if (!focusPlay()) return nullptr;
            const int before = g_arrowPresses[k];
            EXPECT_EQ(mztest::Xdo(mztest::TapArgs(kArrowNames[k], 80)), 0);
            EXPECT_TRUE(WaitFor([&](const Seen& s) { return s.presses[k] > before && !s.held[k]; }));
            return Now().focus;
        };
        // What the toolkit does with each arrow from Play, before any play.
        wxWindow* reached[4] = {};
        for (int k = 0; k < 4; ++k) reached[k] = tapFromPlay(k);
        EXPECT_TRUE(reached[DOWN] && reached[DOWN] != play) << "from Play, Down moved no focus";
        unchanged(Now());

        // Play pressed from the keyboard; a key held down when the play ends.
        auto playHolding = [&](int k) {
            mayEnd = false;
            if (!focusPlay()) return false;
            EXPECT_EQ(mztest::Xdo(mztest::TapArgs("space", 60)), 0);
            if (!WaitFor([](const Seen& s) { return s.playing; })) return false;
            EXPECT_TRUE(SetKeyRepeat(true));
            EXPECT_EQ(mztest::Xdo({"keydown", kArrowNames[k]}), 0);
            return WaitFor([&](const Seen& s) { return s.held[k]; });
        };
        // Held on after the end until the keyboard has repeated it, then let go.
        auto holdOnAfterTheEnd = [&](int k) {
            EXPECT_TRUE(WaitFor([](const Seen& s) { return !s.playing; })) << "the play does not end";
            const int atEnd = g_arrowPresses[k];
            EXPECT_TRUE(WaitFor([&](const Seen&) { return g_arrowPresses[k] >= atEnd + 30; }))
                << "the held key does not repeat";
            EXPECT_EQ(mztest::Xdo({"keyup", kArrowNames[k]}), 0);
            EXPECT_TRUE(WaitFor([&](const Seen& s) { return !s.held[k]; }));
            EXPECT_TRUE(SetKeyRepeat(false));
            const Seen after = Now();
            EXPECT_EQ(after.focus, play) << "the focus is not back on Play";
            unchanged(after);
        };

        {
            // Left carried the focus from the preview into the drawer combo,
            // and Down then stepped its choice.
            SCOPED_TRACE("Left held across the play's own end, then Down tapped");
            ASSERT_TRUE(playHolding(LEFT)) << "the play does not start or the ship never sees the key";
            mayEnd = true;
            holdOnAfterTheEnd(LEFT);
            EXPECT_GE(dlg.GetFramesPlayed(), kFrames) << "the play ended before its last frame";
            wxWindow* from = play;
            for (int tap = 0; tap < 2; ++tap) {
                const int before = g_arrowPresses[DOWN];
                EXPECT_EQ(mztest::Xdo(mztest::TapArgs("Down", 80)), 0);
                EXPECT_TRUE(WaitFor([&](const Seen& s) { return s.presses[DOWN] > before && !s.held[DOWN]; }));
                const Seen after = Now();
                if (from == play) {
                    EXPECT_EQ(after.focus, reached[DOWN]) << "Down from Play after the play";
                }
                EXPECT_NE(after.focus, from) << "Down moved no focus";
                unchanged(after);
                from = after.focus;
            }
        }
        if (testing::Test::HasFailure()) return;  // the rest would repeat the one fault
        // New presses after the end: the toolkit's, as before the play.
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(kArrowNames[k]) + " tapped from Play after the play");
            EXPECT_EQ(tapFromPlay(k), reached[k]);
            unchanged(Now());
        }
        {
            SCOPED_TRACE("Up held while Stop is clicked");
            ASSERT_TRUE(playHolding(UP));
            wxPoint at;
            OnWindow([&] { at = stop->GetScreenRect().GetPosition() + stop->GetSize() / 2; });
            EXPECT_EQ(mztest::Xdo({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}), 0);
            EXPECT_TRUE(WaitFor([](const Seen& s) { return s.stopAsked || !s.playing; })) << "Stop was not clicked";
            mayEnd = true;
            holdOnAfterTheEnd(UP);
            EXPECT_LT(dlg.GetFramesPlayed(), kFrames) << "Stop did not end the play";
        }
    };
    dlg.DoModal();
    if (person.joinable()) person.join();
}

}  // namespace
