// The message box on an X server of the test's own, as a person sees and
// answers it: the game's failure box and version box read back from the
// server (their texts must be drawn in the Japanese face, not in whatever the
// server's core fonts make of them) and ended by a quit signal, a key or a
// click; the game must then be gone with the failure's status, leaving no
// process of its own behind.
#include "platform/Cp932.h"
#include "platform/d3dx/FontFace.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "tests/support/BoxText.h"
#include "tests/support/Files.h"
#include "tests/support/GameOnX.h"
#include "tests/support/GameRun.h"
#include "tests/support/Offscreen.h"
#include "tests/support/Wait.h"
#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace mztest;

void SaveGrab(const WindowPicture& g, const std::string& name)
{
    WritePng(name, g.w, g.h, g.argb, false);
}

// The pixels of the window that differ from the box as laid out, OK focused;
// all of them while the window is not the box's size.
size_t Differing(const MessageBoxView& view, unsigned long window, WindowPicture& grab)
{
    std::vector<uint32_t> expected;
    view.Paint(expected, 0, -1);
    if (!GrabWindow(window, grab) || grab.w != view.Width() || grab.h != view.Height()) return expected.size();
    size_t differ = 0;
    for (size_t i = 0; i < expected.size(); ++i) differ += (expected[i] | 0xFF000000u) != grab.argb[i];
    return differ;
}

// The first visible window of this name (UTF-8), or 0. xdotool's search by
// name matches no Japanese and passes over a name it cannot read (SDL's own
// box's): every top-level window is listed, then each one's name asked.
unsigned long FindWindow(const std::string& name)
{
    std::string list;
    if (Xdo({"search", "--onlyvisible", "--maxdepth", "2", ".*"}, &list) != 0) return 0;
    std::istringstream in(list);
    std::string id, found;
    while (std::getline(in, id))
        if (Xdo({"getwindowname", id}, &found) == 0 && found == name + "\n") return std::strtoul(id.c_str(), nullptr, 10);
    return 0;
}

// The game program on the test's own X server, and its boxes.
class GameBoxOnX : public GameOnX {
protected:
    unsigned long WaitForWindow(const std::string& name)
    {
        unsigned long window = 0;
        EXPECT_TRUE(WaitUntil([&] { return !Running() || (window = FindWindow(name)) != 0; }));
        EXPECT_NE(window, 0u) << "no window " << name << ": " << Ending();
        return window;
    }

    void Answer(unsigned long window, const std::string& how)
    {
        if (how == "SIGTERM") {
            kill(game, SIGTERM);
        } else if (how == "SIGINT") {
            kill(game, SIGINT);
        } else {
            std::vector<std::string> args{"windowfocus", "--sync", std::to_string(window)};
            for (const std::string& a : TapArgs(how, 60)) args.push_back(a);
            EXPECT_EQ(Xdo(args), 0);
        }
    }
};

// A start stopped by a broken script: the box says so in Japanese and names
// the script; a quit signal or a key ends it, and the game ends with the
// failure's status and nothing of it left running.
TEST_F(GameBoxOnX, TheFailureBoxReadsAndEndsWithTheGame)
{
    const std::string failure = "ゲームの初期化に失敗しました。", file = "Resource/Common/StageCommon.cfg";
    for (const char* how : {"SIGTERM", "SIGINT", "Return", "Escape"}) {
        SCOPED_TRACE(how);
        mzgame::LayOut(mzgame::ScreenOnlyRules());
        const std::string whole = ReadText(file);
        ASSERT_TRUE(WriteText(file, whole.substr(0, whole.size() / 2)));
        ASSERT_NO_FATAL_FAILURE(Start({"/W"}));
        const unsigned long box = WaitForWindow("Error");
        if (!box) return;

        WindowPicture grab;
        std::vector<double> scores;
        const bool shown = ShowsLines(box, {failure, file}, grab, &scores);
        SaveGrab(grab, std::string("box-") + how + ".png");
        ASSERT_EQ(scores.size(), 2u);
        EXPECT_TRUE(shown) << "the box's lines, drawn in the Japanese face, match " << scores[0] << " and " << scores[1]
                           << " (see box-" << how << ".png)";
        EXPECT_TRUE(Render(failure).japanese);
        // Centred on the 1024 x 768 screen.
        EXPECT_NEAR(grab.x + grab.w / 2, 512, 2);
        EXPECT_NEAR(grab.y + grab.h / 2, 384, 2);

        Answer(box, how);
        EXPECT_EQ(Ended(), 25) << Ending();
        EXPECT_TRUE(GroupGone()) << "a process of the game outlives it";
        End();
    }
}

// The title's picture named with a name of 30 to 140,000 bytes: the start's
// failure box names it by its first and last characters, stands on the screen
// whole, exactly as the box lays that text out, and prints nothing; the whole
// name is in error.log. Each box is saved as name-<bytes>.png.
TEST_F(GameBoxOnX, ALongNameIsShownByItsEndsInABoxOnTheScreen)
{
    const std::string failure = "ゲームの初期化に失敗しました。";
    for (size_t bytes : {30u, 3000u, 60000u, 140000u}) {
        SCOPED_TRACE(bytes);
        std::filesystem::remove_all("Resource/Title");
        mzgame::LayOut(mzgame::ScreenOnlyRules());
        const std::string name = "Resource/Art/Title/" + std::string(bytes - 23, 'x') + ".png";
        // The title's folder a real one, with its script naming the picture.
        const std::string title = ReadText("Resource/Title/Title.cfg");
        const std::string shipped = "'Resource/Art/Title/Title.png'";
        ASSERT_NE(title.find(shipped), std::string::npos);
        std::filesystem::remove("Resource/Title");
        std::filesystem::create_directory("Resource/Title");
        std::string named = title;
        named.replace(named.find(shipped), shipped.size(), "'" + name + "'");
        ASSERT_TRUE(WriteText("Resource/Title/Title.cfg", named));
        const long line = std::count(title.begin(), title.begin() + static_cast<long>(title.find(shipped)), '\n') + 1;

        ASSERT_NO_FATAL_FAILURE(Start({"/W"}));
        const unsigned long box = WaitForWindow("Error");
        if (!box) return;
        // Its first 24 and last 46 bytes about the ellipsis.
        const std::string shown = bytes > 72 ? name.substr(0, 24) + "…" + name.substr(name.size() - 46) : name;
        const std::string text = failure + "\n" + shown + " : Resource/Title/Title.cfg(" + std::to_string(line) + ")";
        MessageBoxView view;
        ASSERT_TRUE(view.Layout(text.c_str(), "Error", MB_OK | MB_ICONERROR, 768, 576));
        EXPECT_FALSE(view.Cut());
        WindowPicture grab;
        size_t differ = 0;
        EXPECT_TRUE(WaitUntil([&] { return (differ = Differing(view, box, grab)) == 0; }))
            << "the box on the screen is not the box laid out (name-" << bytes << ".png): " << differ << " pixels";
        SaveGrab(grab, "name-" + std::to_string(bytes) + ".png");
        EXPECT_GE(grab.x, 0);
        EXPECT_GE(grab.y, 0);
        EXPECT_LE(grab.x + grab.w, 1024);
        EXPECT_LE(grab.y + grab.h, 768);

        EXPECT_NE(ReadLog("error.log").find(name), std::string::npos) << "the whole name is not in error.log";
        EXPECT_EQ(ReadText("stderr.txt").find("[Error] "), std::string::npos) << "a box that shows its whole text printed it";

        Answer(box, "Return");
        EXPECT_EQ(Ended(), 25) << Ending();
        End();
    }
}

// The version box shows its line and closes on a key; the program ends with 0.
TEST_F(GameBoxOnX, TheVersionBoxReadsAndCloses)
{
    mzgame::LayOut(mzgame::ScreenOnlyRules());
    ASSERT_NO_FATAL_FAILURE(Start({"/V"}));
    const unsigned long box = WaitForWindow(Cp932ToUtf8("バージョン表示"));
    if (!box) return;
    WindowPicture grab;
    std::vector<double> scores;
    EXPECT_TRUE(ShowsLines(box, {"$Id: Main.cpp "}, grab, &scores)) << scores[0];
    SaveGrab(grab, "version.png");
    Answer(box, "Return");
    EXPECT_EQ(Ended(), 0);
    EXPECT_TRUE(GroupGone());
}

unsigned long TheRootWindow()
{
    PaceXConnection();
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    const unsigned long root = DefaultRootWindow(d);
    XCloseDisplay(d);
    NoteXConnectionEnded();
    return root;
}

// The box's own answers, in this process: keys and clicks on each button set.
TEST(MessageBoxOnX, KeysAndClicksAnswerIt)
{
    PrivateDisplay display;
    std::string why;
    ASSERT_TRUE(display.Start(&why)) << why;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    struct Case {
        UINT type;
        std::vector<std::string> keys;  // tapped in turn
        int click;                      // else the button clicked
        int expected;
    } cases[] = {
        {MB_OK, {"Return"}, -1, IDOK},
        {MB_OK, {"Escape"}, -1, IDOK},
        {MB_OKCANCEL, {"space"}, -1, IDOK},
        {MB_OKCANCEL, {"Escape"}, -1, IDCANCEL},
        {MB_OKCANCEL, {"Tab", "Return"}, -1, IDCANCEL},
        {MB_OKCANCEL, {}, 1, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"Escape", "n"}, -1, IDNO},  // Escape leaves a question open
        {MB_YESNO | MB_ICONQUESTION, {"y"}, -1, IDYES},
        {MB_YESNO | MB_ICONQUESTION, {"Right", "Return"}, -1, IDNO},
        {MB_YESNO | MB_ICONQUESTION, {}, 0, IDYES},
    };
    const char* caption = "Box test";
    const char* text = "続けますか。";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", keys " << c.keys.size() << ", click " << c.click);
        MessageBoxView view;
        ASSERT_TRUE(view.Layout(text, caption, c.type, 768, 576));
        // The person: each step a program of its own, so that keys and clicks
        // go through the server's input (XTEST) as typed ones do.
        std::vector<int> steps;
        std::atomic<bool> answered{false}, stuck{false};
        std::thread person([&] {
            // A search meeting the last box's window as it goes fails: again.
            std::string window;
            steps.push_back(WaitUntil([&] {
                return Xdo({"search", "--onlyvisible", "--name", "^Box test$"}, &window) == 0 && !window.empty();
            }) ? 0 : 1);
            window = window.substr(0, window.find('\n'));
            if (c.click >= 0) {
                // The focus elsewhere, then the click that brings it to the
                // box, as a person clicks a box behind another window: the
                // focus and the press come at once, and the press counts.
                steps.push_back(Xdo({"windowfocus", "--sync", std::to_string(TheRootWindow())}));
                const MessageBoxView::Button& b = view.Buttons()[c.click];
                steps.push_back(Xdo({"windowfocus", window, "mousemove", "--window", window,
                                     std::to_string(b.x + b.w / 2), std::to_string(b.y + b.h / 2), "click", "1"}));
            } else {
                steps.push_back(Xdo({"windowfocus", "--sync", window}));
            }
            for (const std::string& k : c.keys) steps.push_back(Xdo(TapArgs(k, 60)));
            // A box that let the answer pass is closed as a quit closes it.
            if (!WaitUntil([&] { return answered.load(); })) {
                stuck = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        PaceXConnection();  // the box's own connection
        EXPECT_EQ(MessageBoxA(nullptr, text, caption, c.type), c.expected);
        NoteXConnectionEnded();
        answered = true;
        person.join();
        EXPECT_FALSE(stuck) << "the box did not take its answer";
        // The next case's box is found by its name: this one must be off the
        // screen first, or the next case's keys could go to it as it goes.
        EXPECT_TRUE(WaitUntil([] {
            std::string found;
            return Xdo({"search", "--onlyvisible", "--name", "^Box test$"}, &found) != 0 || found.empty();
        })) << "the answered box stays on the screen";
        EXPECT_EQ(std::count(steps.begin(), steps.end(), 0), static_cast<long>(steps.size()))
            << "the person's steps (search, focus, keys or click): " << testing::PrintToString(steps);
    }
}

// A text of 3,000 to 140,000 bytes straight to the box: it stands on the
// screen whole, its first line and its OK showing, exactly as the box lays it
// out (cut with a mark after its last line that fits), and the whole text is
// on standard error. Each box is saved as text-<bytes>.png.
TEST(MessageBoxOnX, ABoxOfAnyTextFitsTheScreenWithItsFirstLineAndItsButton)
{
    PrivateDisplay display;
    std::string why;
    ASSERT_TRUE(display.Start(&why)) << why;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (size_t bytes : {3000u, 60000u, 140000u}) {
        SCOPED_TRACE(bytes);
        const std::string text = "ゲームの初期化に失敗しました。\n" + std::string(bytes, 'x');
        MessageBoxView view;
        ASSERT_TRUE(view.Layout(text.c_str(), "Box test", MB_OK | MB_ICONERROR, 768, 576));
        EXPECT_TRUE(view.Cut());
        WindowPicture grab;
        size_t differ = 0;
        std::atomic<bool> answered{false};
        bool seen = false;
        std::thread person([&] {
            std::string window;
            seen = WaitUntil([&] {
                if (Xdo({"search", "--onlyvisible", "--name", "^Box test$"}, &window) != 0 || window.empty()) return false;
                return (differ = Differing(view, std::stoul(window), grab)) == 0;
            });
            if (!window.empty()) {
                std::vector<std::string> args{"windowfocus", "--sync", window.substr(0, window.find('\n'))};
                for (const std::string& a : TapArgs("Return", 60)) args.push_back(a);
                Xdo(args);
            }
            if (!WaitUntil([&] { return answered.load(); })) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        {
            StderrToFile err("stderr.txt");
            PaceXConnection();
            EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "Box test", MB_OK | MB_ICONERROR), IDOK);
            NoteXConnectionEnded();
        }
        answered = true;
        person.join();
        EXPECT_TRUE(seen) << "the box on the screen is not the box laid out (text-" << bytes << ".png): " << differ
                          << " pixels";
        SaveGrab(grab, "text-" + std::to_string(bytes) + ".png");
        EXPECT_GE(grab.x, 0);
        EXPECT_GE(grab.y, 0);
        EXPECT_LE(grab.x + grab.w, 1024);
        EXPECT_LE(grab.y + grab.h, 768);
        EXPECT_NE(ReadText("stderr.txt").find("[Box test] " + Cp932ToUtf8(text) + "\n"), std::string::npos)
            << "the whole text is not on standard error";
        EXPECT_TRUE(WaitUntil([] {
            std::string found;
            return Xdo({"search", "--onlyvisible", "--name", "^Box test$"}, &found) != 0 || found.empty();
        })) << "the answered box stays on the screen";
    }
}

// The display refuses every window: none has a visual of the id SDL is told
// to make windows in.
class NoWindowOnX : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "0x7fffffff");
    }
    void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID); }
};

// A box whose window cannot be made falls back to standard error: its text is
// there once, a short one and one too long for the box alike.
TEST_F(NoWindowOnX, ABoxWhoseWindowCannotBeMadePrintsItsTextOnce)
{
    PrivateDisplay display;
    std::string why;
    ASSERT_TRUE(display.Start(&why)) << why;
    {
        PaceXConnection();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        NoteXConnectionEnded();
        ASSERT_EQ(window, nullptr) << "a window was made: the case cannot be shown";
    }
    std::string tall;
    for (int i = 1; i <= 200; ++i) tall += "line " + std::to_string(i) + "\n";
    for (const std::string& text : {std::string("続けますか。"), tall}) {
        MessageBoxView view;
        ASSERT_TRUE(view.Layout(text.c_str(), "Box test", MB_OK, 768, 576));
        EXPECT_EQ(view.Cut(), text == tall);
        {
            StderrToFile err("box-stderr.txt");
            PaceXConnection();
            EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "Box test", MB_OK), IDOK);
            NoteXConnectionEnded();
        }
        const std::string printed = ReadText("box-stderr.txt");
        EXPECT_EQ(Count(printed, "[Box test] " + Cp932ToUtf8(text)), 1u) << printed.substr(0, 300);
    }
}

}  // namespace
