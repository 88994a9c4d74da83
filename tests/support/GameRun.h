// The whole game headless: a fresh working folder laid out from the build's
// run folder with a rules file of the test's own, the start-up of the program
// entry, the application's frame loop one iteration at a time with keys held
// through the game's own input path, and what a run looks like after each
// frame: the scene, its script step and a checksum of the run state, the
// input the scene saw and every component's coordinates.
#pragma once
#include "game/app/Tarvo.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class CGStage;
class CLogFile;

namespace mzgame {

namespace fs = std::filesystem;

inline const char* const kCharacterWords[] = {"ZOUNDS", "SAYUKI", "MISAKI", "HITOMI"};
// The character folders of "SaveData/".
inline const char* const kCharacterFolders[] = {"Zounds", "Sayuki", "Misaki", "Hitomi"};

// Rules of a quick run: the ship never runs out, each boss phase comes a
// moment after its stage releases the ship, and every weapon finishes a boss
// form in a few hits (no screen lines: the stage tests set the screen mode).
std::string QuickPlayRules();
// The same for a whole run on the harness's screen. Extra lines go last (the
// last occurrence of a key counts).
std::string QuickRules(const std::string& extra = "");
// Rules that keep every game rule at its default but the screen (and extra).
std::string ScreenOnlyRules(const std::string& extra = "");

// The working folder in the current directory: "Tarvo.cfg", the Resource
// tree of the build's run folder (linked; the files a run reads with the
// screen's size in them copied and sized to it, and the boss table copied so
// that a case may change it), "Resource/system.dat" with these rules and the
// empty save folders. With demo, the shipped attract demo
// "SaveData/DemoData.rnk" too.
void LayOut(const std::string& rules, bool demo = false);
// The working folder in the current directory as the build lays out its run
// folder: the shipped rules, screen and demo "SaveData/DemoData.rnk", the
// content linked, but the title's idle frames before the attract demo at
// `demoCount` instead of 7,000.
void LayOutShipped(int demoCount);
// A script of the working folder cut in half, as a broken copy leaves it: the
// folders on the way that link to the built content become real ones of
// links, and the script a cut copy.
void CutInHalf(const fs::path& script);
// A picture wider than any picture may be (5000 x 16) at the end of a long
// path of folders with Japanese names, named by a line put at the end of the
// DGResource block of `script` (the folders on the way made real as CutInHalf
// does): the name as the script writes it (code page 932) and that line.
struct NamedFile {
    std::string name;
    int line = 0;
};
NamedFile AddWidePicture(const fs::path& script);

// Keys held in one frame (virtual-key codes).
using Keys = std::vector<int>;

// The application: CGTarvo as the program runs it, with the codes it built.
class RunTarvo : public CGTarvo {
public:
    std::vector<int32_t> codes;
    CGStage* PrepareNextStage(int32_t code) override;
};

// One frame of a run as the harness sees it after the frame.
struct FrameSum {
    int32_t code = -1;  // the scene after the frame
    int32_t step = -1;  // its script step
    uint64_t sum = 0;
    bool operator==(const FrameSum&) const = default;
};

// The checksum of the run as it stands: the scene code and its frame, step
// and pause; the run state but for what tells live play and replays apart;
// the game-over credits; the input the frame saw; every component of every
// move category (its class, exist flag, frame and six axes) but the replay
// mark, which only replays show.
uint64_t Checksum(CGStage* scene, int32_t code);

// The program entry's start-up and frame loop on an offscreen window. The
// renderer's threads are set up as the game's main sets them up, by the main
// of the program that runs it (tests/TestEnv.cpp, bench/BenchKit.cpp,
// mz_gallery) before GL is loaded.
class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Logs, settings, screen mode, window, movie layer, sound unit and the
    // application; false (with the reason in error.log) when any fails.
    bool Start();
    // One iteration of the main loop with these keys held: the movie
    // layer's finished threads, the frame when the device is ready (else its
    // reset), the present, one window message. False when the frame failed
    // or the game ended.
    bool Frame(const Keys& keys);
    // Everything released in the program's shut-down order.
    void Stop();
    // When set, called after each frame that drew and before its present
    // (which leaves the back buffer undefined).
    std::function<void()> beforePresent;

    RunTarvo* Game() { return m_game.get(); }
    CGStage* Scene() const;
    int32_t Code() const { return m_game && !m_game->codes.empty() ? m_game->codes.back() : -1; }
    // Frames run since the current scene was built.
    int SceneFrames() const { return m_sceneFrames; }
    int Frames() const { return m_frames; }
    // CPU time of the last frame (the renderer's threads included), in ms.
    double LastCpuMs() const { return m_lastCpuMs; }
    bool Ended() const { return m_ended; }
    // The status the program would end with after the last frame (0 until
    // a frame fails); a failure's box, headless, goes to standard error.
    int ExitCode() const { return m_exitCode; }

private:
    std::unique_ptr<CLogFile> m_messages, m_errors;
    std::unique_ptr<RunTarvo> m_game;
    HWND m_window = nullptr;
    bool m_started = false;
    bool m_ended = false;
    int m_exitCode = 0;
    int m_frames = 0;
    int m_sceneFrames = 0;
    double m_lastCpuMs = 0.0;
};

// Process CPU time in milliseconds.
double CpuMs();
// Peak resident set of this process (VmHWM), and the current one (VmRSS), in kB.
long PeakRssKb();
long RssKb();
// Open file descriptors and threads of this process.
int OpenFiles();
int Threads();

// Checksums of a run as text, one frame a line: "code step sum" in hex.
std::string FormatSums(const std::vector<FrameSum>& sums);
std::vector<FrameSum> ParseSums(const std::string& text);
// The first frame at which two runs differ (a frame present in one only
// counts), or -1 when they are equal.
int FirstDifference(const std::vector<FrameSum>& a, const std::vector<FrameSum>& b);

// Runs this test program again, as a new process, on one test case with
// extra environment; its exit status, or -1 when it could not run.
int RunChild(const std::string& filter, const std::vector<std::string>& env);

// The game program of the build's run folder started in the current folder
// with these arguments, on the X server of DISPLAY (SDL's X11 video, the dummy
// audio), its standard error in "stderr.txt", in a process group of its own
// (whose id is its pid), so that whatever it starts is seen and ended with
// it, with extra environment ("NAME=value"); -1 when it could not start.
pid_t StartGameOnX(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// The same with exactly this environment ("NAME=value" each).
pid_t StartGameWith(const std::vector<std::string>& args, std::vector<std::string> env);

}  // namespace mzgame
