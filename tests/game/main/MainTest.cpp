// The game program run for real, headless, in a working folder of its own.
#include "game/CommandLine.h"
#include "game/ScreenSetup.h"
#include "media/graphics/ScreenMode.h"
#include "base/LineRead.h"
#include "media/av/WaveFile.h"
#include "platform/Cp932.h"
#include "platform/d3d/ImageFile.h"
#include "platform/movie/MovieGraph.h"
#include "tests/support/ChildSignals.h"
#include "tests/support/Files.h"
#include "tests/support/JackServer.h"
#include "tests/support/MediaFiles.h"
#include "tests/support/PngBomb.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// <chrono> cannot be used here: its "µs" literal has no code page 932 form.
long NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

const char kConfig[] = "ScreenSettings { FullScreen = FALSE }\n"
                       "DoGA_LSeries_Settings { Path = 'Resource/DoGA' }\n"
                       "TrrigerSettings { Trriger( Shot ) = ( 0 , Z ) Trriger( Sub ) = ( 1 , X ) }\n"
                       "InputSemantics { Semantics( Player1 ) = ( Shot , Sub ) }\n";

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
    long signalledAtMs = -1;       // after the start
    long endedAfterSignalMs = -1;  // from the signal to the end
    bool atMoment = false;         // the signal went when `moment` held
    long peakKb = -1;              // the game's peak resident memory
};

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        LayOut();
    }
    void LayOut()
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "Tarvo.cfg") << kConfig;
        // The built content, read-only to the game; its saves go to a folder of this test.
        fs::create_directory_symlink(fs::path(MZ_RUN_DIR) / "Resource", dir / "Resource");
        fs::create_directories(dir / "SaveData");
    }
    // The path of the test's own copy of a file of the working folder: the
    // folders on its way are made real (their other entries still linked to
    // the built content) and the file itself, if linked, is removed.
    fs::path OwnFile(const fs::path& relative)
    {
        const fs::path at = dir / relative;
        mztest::OwnPath(at);
        return at;
    }
    // The game rules as built, starting at this stage word.
    void StartAt(const char* stage)
    {
        std::ofstream(OwnFile("Resource/system.dat"))
            << ReadAll(fs::path(MZ_RUN_DIR) / "Resource/system.dat") << "\nSTARTING_STAGE " << stage << "\n";
    }

    // Starts the game; `stopAfterMs` (if >= 0) after its frame loop has begun, sends
    // `sig`. The loop's start is seen in the per-frame input lines that "/T" writes,
    // so a slow start-up on a loaded machine is not mistaken for a hang (`mark`, when
    // given, is another text of debug.log to wait for). Each wait (for the mark,
    // for `moment`, for the end) has a patience of its own: on a busy machine the
    // start-up alone may take most of one.
    // `moment`, when given, is looked for from the mark on; the signal goes at once
    // when it holds.
    RunResult Start(std::vector<std::string> args, int stopAfterMs = -1, int sig = SIGINT,
                    const char* mark = "DIControl :", std::function<bool(pid_t)> moment = nullptr)
    {
        std::string exe = std::string(MZ_RUN_DIR) + "/Marzolet";
        std::vector<char*> argv{exe.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string errPath = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        mztest::DefaultChildSignals(&attr);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        pid_t pid = -1;
        RunResult r;
        const int spawned = posix_spawn(&pid, exe.c_str(), &fa, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&fa);
        if (spawned != 0) return r;
        long start = NowMs();
        long since = start;  // the last event: the start, the mark, the signal
        bool signalled = false;
        long running = -1;  // when the first frame was seen
        int status = 0;
        rusage usage{};
        for (;;) {
            pid_t w = wait4(pid, &status, WNOHANG, &usage);
            if (w == pid) break;
            long ms = NowMs() - start;
            if (stopAfterMs >= 0 && running < 0 && mztest::ReadLog(dir / "debug.log").find(mark) != std::string::npos) {
                running = ms;
                since = NowMs();
            }
            if (!signalled && running >= 0 && moment) {
                siginfo_t ended{};
                while (!(r.atMoment = moment(pid)) && NowMs() - since < mztest::kPatienceMs &&
                       waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0) {
                }
            }
            if (!signalled && running >= 0 && ms - running >= stopAfterMs) {
                kill(pid, sig);
                if (afterSignal) afterSignal();
                signalled = true;
                r.signalledAtMs = ms;
                since = NowMs();
            }
            if (NowMs() - since > mztest::kPatienceMs) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the game did not end";
                return r;
            }
            usleep(10000);
        }
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.peakKb = usage.ru_maxrss;
        if (signalled) r.endedAfterSignalMs = NowMs() - start - r.signalledAtMs;
        // The boxes print UTF-8; the texts of the test are code page 932.
        const std::string text = ReadAll(dir / "stderr.txt");
        if (!Utf8ToCp932(text, r.stderrText)) r.stderrText = text;
        return r;
    }
    // The shipped content with rules that start the game at stage 6.
    void StartAtStage6()
    {
        fs::remove(dir / "Resource");
        fs::create_directories(dir / "Resource");
        for (const auto& e : fs::directory_iterator(fs::path(MZ_RUN_DIR) / "Resource"))
            if (e.path().filename() != "system.dat") fs::create_symlink(e.path(), dir / "Resource" / e.path().filename());
        std::ofstream(dir / "Resource/system.dat") << ReadAll(fs::path(MZ_RUN_DIR) / "Resource/system.dat")
                                                   << "\nSTARTING_STAGE STAGE6\n";
    }
    fs::path dir;
    // Called once the signal is sent.
    std::function<void()> afterSignal;
};

} // namespace

TEST(GameSwitches, SubstringsAnywhereInTableOrder)
{
    struct Case {
        const char* cmd;
        int fullScreen;
        bool refreshAny, verbose, version, debugDraw;
    } cases[] = {
        {"", -1, false, false, false, false},
        {"/F", 1, false, false, false, false},
        {"-f", 1, false, false, false, false},
        {"/F /W", 0, false, false, false, false},
        {"/W /F", 0, false, false, false, false},  // windowed wins wherever it stands
        {"x/wy", 0, false, false, false, false},
        {"/NV", -1, true, false, false, false},
        {"/nv", -1, true, false, false, false},
        {"/T", -1, false, true, false, false},
        {"-v", -1, false, false, true, false},
        {"/A", -1, false, false, false, true},
        {"C:/apps/tarvo", -1, false, true, false, true},  // inside a path too
    };
    for (const auto& c : cases) {
        GameSwitches s = ReadGameSwitches(c.cmd);
        EXPECT_EQ(s.fullScreen, c.fullScreen) << c.cmd;
        EXPECT_EQ(s.refreshAny, c.refreshAny) << c.cmd;
        EXPECT_EQ(s.verbose, c.verbose) << c.cmd;
        EXPECT_EQ(s.version, c.version) << c.cmd;
        EXPECT_EQ(s.debugDraw, c.debugDraw) << c.cmd;
    }
}

TEST_F(GameProgram, RunsUntilInterruptedAndEndsCleanly)
{
    // Stale logs from an earlier run are deleted at start.
    std::ofstream(dir / "error.log") << "old";
    std::ofstream(dir / "debug.log") << "old";
    RunResult r = Start({"/W", "/T"}, 500, SIGINT);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(fs::exists(dir / "error.log")) << mztest::ReadLog(dir / "error.log");
    EXPECT_NE(mztest::ReadLog(dir / "debug.log"), "old");
}

TEST_F(GameProgram, TerminateEndsCleanlyToo)
{
    RunResult r = Start({"/T"}, 500, SIGTERM);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
}

// A stage that is still loading does not hold the game up: the signal ends it
// within the grace period, whatever the stage has left to load (a program that
// never gets back to its loop: tests/platform/win). The bound allows for a
// loaded machine; the figure is printed.
TEST_F(GameProgram, TerminateWhileAStageLoadsEndsTheGamePromptly)
{
    StartAtStage6();
    for (int sig : {SIGTERM, SIGINT}) {
        fs::remove(dir / "debug.log");  // the mark is this run's
        RunResult r = Start({"/T"}, 0, sig, "Initializing Stage6.");
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_GE(r.endedAfterSignalMs, 0) << "the stage never began to load";
        EXPECT_LT(r.endedAfterSignalMs, 10000);
        std::printf("signal %d while stage 6 loads: ended %ld ms after it\n", sig, r.endedAfterSignalMs);
    }
}

// A quit that comes while the stage's music is prepared (the main thread
// waiting on the media pipeline) is a quit, not a content failure: status 0
// and nothing in error.log. The signal goes during the first, third or sixth
// such wait after the start, held until the signal is sent (MediaHold.c).
TEST_F(GameProgram, AQuitWhileTheStageMediaLoadsBlamesNothing)
{
    StartAtStage6();
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string asanWas = asan ? asan : "";
    setenv("LD_PRELOAD", MZ_MEDIAHOLD, 1);
    setenv("MZ_MEDIA_HOLD_DIR", dir.c_str(), 1);
    // A sanitizer build's game takes the preload before its runtime.
    setenv("ASAN_OPTIONS", (asanWas + ":verify_asan_link_order=0").c_str(), 1);
    afterSignal = [&] { std::ofstream(dir / "released"); };
    for (int sig : {SIGTERM, SIGINT}) {
        for (int wait : {1, 3, 6}) {
            fs::remove(dir / "debug.log");
            fs::remove(dir / "error.log");
            fs::remove(dir / "held");
            fs::remove(dir / "released");
            setenv("MZ_MEDIA_HOLD_AT", std::to_string(wait).c_str(), 1);
            RunResult r = Start({"/T"}, 0, sig, "Initializing Stage6.", [&](pid_t) {
                usleep(1000);
                return fs::exists(dir / "held");
            });
            EXPECT_TRUE(r.atMoment) << "signal " << sig << ": wait " << wait << " never came";
            EXPECT_EQ(r.exitCode, 0) << "signal " << sig << ", wait " << wait;
            EXPECT_EQ(mztest::ReadLog(dir / "error.log"), "") << "signal " << sig << ", wait " << wait;
        }
    }
    afterSignal = nullptr;
    unsetenv("LD_PRELOAD");
    unsetenv("MZ_MEDIA_HOLD_DIR");
    unsetenv("MZ_MEDIA_HOLD_AT");
    if (asan) setenv("ASAN_OPTIONS", asanWas.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
}

TEST_F(GameProgram, VersionSwitchPrintsAndEnds)
{
    RunResult r = Start({"-v"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.stderrText.find("$Id: Main.cpp"), std::string::npos) << r.stderrText;
}

TEST_F(GameProgram, MissingOrBrokenConfigurationEndsWithAnError)
{
    struct Case {
        const char* content;  // null: no file
        const char* logged;
    } cases[] = {
        {nullptr, "CLineRead::Open : ファイル[Tarvo.cfg]を開けませんでした。\n"},
        {"ScreenSettings { FullScreen = yes }\n", "TRUE/FALSE が予想される所に[yes]"},
        {"ScreenSettings { FullScreen = TRUE\n", "トークン取得に失敗しました。"},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "Tarvo.cfg");
        if (c.content) std::ofstream(dir / "Tarvo.cfg") << c.content;
        RunResult r = Start({});
        EXPECT_NE(r.exitCode, 0) << (c.content ? c.content : "(none)");
        std::string errors = mztest::ReadLog(dir / "error.log");
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
        EXPECT_NE(errors.find("[error] WinMain : 設定の読み込みに失敗しました。\n"), std::string::npos) << errors;
        EXPECT_NE(r.stderrText.find("[Error]"), std::string::npos) << r.stderrText;
    }
}

// A file cut after a block's end still reads; each block it lost is named
// with what is used instead, and the game runs on those.
TEST_F(GameProgram, ABlockLostToACutConfigurationIsNamed)
{
    const std::string whole = kConfig;
    std::ofstream(dir / "Tarvo.cfg", std::ios::trunc) << whole.substr(0, whole.find("DoGA_LSeries_Settings"));
    RunResult r = Start({"/T"}, 200, SIGINT);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string errors = mztest::ReadLog(dir / "error.log");
    EXPECT_NE(errors.find("[error] WinMain : Tarvo.cfg に DoGA_LSeries_Settings ブロックがありません。"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("[error] CGTarvo::Initialize : Tarvo.cfg に Player1 の入力割り当てがありません。"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("ScreenSettings"), std::string::npos) << errors;
}

// Bytes of no script, the same on every run.
std::string Junk(size_t size)
{
    std::string out;
    uint32_t x = 20261215;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out += static_cast<char>(x >> 16);
    }
    return out;
}

// A script cut in half or full of junk stops the start: error.log names the
// file beside the reader's own text, and the box the player sees says the
// start failed and names the file too.
TEST_F(GameProgram, ABrokenScriptIsNamedInTheLogAndTheBox)
{
    struct Case {
        const char* file;
        const char* stage;  // the scene that reads it at start
        const char* box;
    } cases[] = {
        {"Tarvo.cfg", "TITLE", "設定の読み込みに失敗しました。"},
        {"Resource/Title/Title.cfg", "TITLE", "ゲームの初期化に失敗しました。"},
        {"Resource/Common/StageCommon.cfg", "TITLE", "ゲームの初期化に失敗しました。"},
        {"Resource/Stage1/EneMap.cfg", "STAGE1", "ゲームの初期化に失敗しました。"},
        {"Resource/Stage1/Stage1Prop.cfg", "STAGE1", "ゲームの初期化に失敗しました。"},
        {"Resource/Stage1/ChipMap.cfg", "STAGE1", "ゲームの初期化に失敗しました。"},
        {"Resource/Stage1/Stage1.cfg", "STAGE1", "ゲームの初期化に失敗しました。"},
    };
    for (const Case& c : cases) {
        const std::string whole = std::string(c.file) == "Tarvo.cfg" ? std::string(kConfig)
                                                                       : ReadAll(fs::path(MZ_RUN_DIR) / c.file);
        for (const std::string& text : {whole.substr(0, whole.size() / 2), Junk(whole.size())}) {
            SCOPED_TRACE(std::string(c.file) + (text.size() < whole.size() ? " cut" : " junk"));
            LayOut();
            StartAt(c.stage);
            std::ofstream(OwnFile(c.file), std::ios::binary | std::ios::trunc) << text;
            RunResult r = Start({});
            EXPECT_NE(r.exitCode, 0);
            const std::string errors = mztest::ReadLog(dir / "error.log");
            EXPECT_NE(errors.find(std::string(" : ") + c.file), std::string::npos) << errors;
            EXPECT_NE(r.stderrText.find(std::string("[Error] ") + c.box + "\n" + c.file), std::string::npos)
                << r.stderrText;
        }
    }
}

// A sound the title's script names that cannot be read stops the start, named
// with the script's line in the log and in the box.
TEST_F(GameProgram, AnUnreadableSoundIsNamedWithItsScriptLine)
{
    const fs::path wav = "Resource/Sound/decide.wav";
    const std::string whole = ReadAll(fs::path(MZ_RUN_DIR) / wav);
    const std::string title = ReadAll(fs::path(MZ_RUN_DIR) / "Resource/Title/Title.cfg");
    const std::string line = std::to_string(std::count(title.begin(), title.begin() + title.find("decide.wav"), '\n') + 1);
    const std::string place = "Resource/Title/Title.cfg(" + line + ")";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"junk", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << Junk(4000); }},
        {"cut", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, 30); }},
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary).flush(); }},
        {"missing", [](const fs::path&) {}},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut();
        c.make(OwnFile(wav));
        RunResult r = Start({});
        EXPECT_EQ(r.exitCode, 25);
        const std::string errors = mztest::ReadLog(dir / "error.log");
        EXPECT_NE(errors.find("[error] CGAVConfig::OnAVResourceWav : " + place +
                              ":WAVの追加に失敗しました。[Resource/Sound/decide.wav]\n"),
                  std::string::npos)
            << errors;
        EXPECT_NE(r.stderrText.find("[Error] ゲームの初期化に失敗しました。\nResource/Sound/decide.wav : " + place),
                  std::string::npos)
            << r.stderrText;
    }
}

// The line of the title's script that names `file`.
std::string TitleLine(const char* file)
{
    const std::string title = ReadAll(fs::path(MZ_RUN_DIR) / "Resource/Title/Title.cfg");
    return std::to_string(std::count(title.begin(), title.begin() + static_cast<long>(title.find(file)), '\n') + 1);
}

// Files the title reads that claim far more than any of their kind (a sound of
// 4 GB, pictures of 16384 x 16384, a script past its bound) are refused from
// their header or size, before they are read, and so is a picture that would
// take the pictures held past theirs: the start ends at once, error.log names
// the file and the bound, the box the file and why, and the game's peak stays
// that of the same title without the refused file, measured here and now (the
// tree, the sanitizer's quarantine, the machine's libraries), plus less than
// half of what the cheapest of them would cost read (the second big picture:
// at least 64 MB of pixels, held; the others from 250 MB to 4 GB). The sound
// and the BMP are sparse.
TEST_F(GameProgram, FilesPastTheirBoundsAreRefusedAtOnceAndNamed)
{
    constexpr long kAllowanceKb = 32l << 10;
    const std::string title = "Resource/Title/Title.cfg";
    const std::string wav = "Resource/Sound/decide.wav", png = "Resource/Art/Title/Title.png";
    const std::string big = "Resource/Art/Title/Big.png";
    const std::string side = " が、読める大きさ(" + std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) + ")を超えています。";
    // The title's script with two lines of a 4096 x 4096 picture at the end of its
    // DGResource block: the first fills most of the room, the second would pass it.
    const std::string script = ReadAll(fs::path(MZ_RUN_DIR) / title);
    const size_t end = script.find("\n}", script.find("DGResource")) + 1;
    const int bigLine = static_cast<int>(std::count(script.begin(), script.begin() + static_cast<long>(end), '\n')) + 2;
    auto bigPictures = [&](const fs::path& p, int lines) {
        mztest::WritePngBomb(p.string(), kMaxImageSide, kMaxImageSide, 8);
        std::ofstream out(OwnFile(title), std::ios::binary);
        out << script.substr(0, end);
        for (int n = 0; n < lines; ++n) out << "\tTexture( Big" << n << " ) = ( '" << big << "' )\n";
        out << script.substr(end);
    };
    // The peaks of the starts the refusals are held against: the title as
    // shipped, and with the first big picture alone, which is read. Each runs
    // to the title's first frame and is ended there.
    auto titlePeakKb = [&](const std::function<void()>& make) {
        LayOut();
        if (make) make();
        RunResult r = Start({"/T"}, 0, SIGTERM);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText << mztest::ReadLog(dir / "error.log");
        return r.peakKb;
    };
    const long titleKb = titlePeakKb(nullptr);
    const long titleWithBigKb = titlePeakKb([&] { bigPictures(OwnFile(big), 1); });
    std::printf("the title: peak %ld MB; with one big picture: %ld MB\n", titleKb >> 10, titleWithBigKb >> 10);
    struct Case {
        std::string file;
        std::function<void(const fs::path&)> make;
        std::string logged;
        std::string place;   // in the box, after its text
        std::string reason;  // in the box, on the line after the place
    } cases[] = {
        {wav,
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << std::string("RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0"
                                                               "\x10\xb1\x02\0\x04\0\x10\0data\xff\xff\xff\xff", 44);
             fs::resize_file(p, 44 + 0xFFFFFFFFull);
         },
         "[error] ReadWaveFile : ファイル[" + wav + "]の音声データは 4294967295 バイトあり、読める大きさ(" +
             std::to_string(kMaxWaveDataBytes) + " バイト、",
         wav + " : " + title + "(" + TitleLine("decide.wav") + ")",
         "音声データは 4294967295 バイトあり、読める大きさ(" + std::to_string(kMaxWaveDataBytes) +
             " バイト、44.1 kHz 16 ビットステレオで 5 分)を超えています。"},
        {png, [](const fs::path& p) { mztest::WritePngBomb(p.string(), 16384, 16384, 8); },
         "[error] CDGTexture::LoadTextureFile : ファイル[" + png + "] : 画像の大きさ 16384 x 16384" + side,
         png + " : " + title + "(" + TitleLine("Title.png") + ")", "画像の大きさ 16384 x 16384" + side},
        {png,
         [](const fs::path& p) {
             // A 16384 x 16384 24-bit BMP header, the file as long as its pixels.
             std::ofstream(p, std::ios::binary) << std::string("BM\x36\0\0\x30\0\0\0\0\x36\0\0\0\x28\0\0\0\0\x40\0\0\0\x40\0\0"
                                                               "\x01\0\x18\0", 30) << std::string(24, '\0');
             fs::resize_file(p, 54 + 16384ull * 16384 * 3);
         },
         "[error] CDGTexture::LoadTextureFile : ファイル[" + png + "] : ファイルは 805306422 バイトあり、画像として読める大きさ(" +
             std::to_string(kMaxImageFileBytes) + " バイト)を超えています。",
         png + " : " + title + "(" + TitleLine("Title.png") + ")",
         "ファイルは 805306422 バイトあり、画像として読める大きさ(" + std::to_string(kMaxImageFileBytes) + " バイト)を超えています。"},
        {big, [&](const fs::path& p) { bigPictures(p, 2); },
         "[error] CDGControlBody::AddTexture : [" + big + "]を読み込みませんでした。画像の合計が上限(134217728 バイト)を超えます。",
         big + " : " + title + "(" + std::to_string(bigLine) + ")", "画像の合計が上限(134217728 バイト)を超えます。"},
        {title,
         [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(CLineRead::kMaxScriptBytes + 1, '{'); },
         "[error] CLineRead::Open : ファイル[" + title + "]は " + std::to_string(CLineRead::kMaxScriptBytes + 1) +
             " バイトあり、スクリプトとして読める大きさ(" + std::to_string(CLineRead::kMaxScriptBytes) + " バイト)を超えています。",
         title,
         "ファイルは " + std::to_string(CLineRead::kMaxScriptBytes + 1) + " バイトあり、スクリプトとして読める大きさ(" +
             std::to_string(CLineRead::kMaxScriptBytes) + " バイト)を超えています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LayOut();
        c.make(OwnFile(c.file));
        RunResult r = Start({});
        EXPECT_EQ(r.exitCode, 25);
        const std::string errors = mztest::ReadLog(dir / "error.log");
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
        EXPECT_NE(r.stderrText.find("[Error] ゲームの初期化に失敗しました。\n" + c.place + "\n" + c.reason + "\n"),
                  std::string::npos)
            << r.stderrText;
        const long baseKb = c.file == big ? titleWithBigKb : titleKb;
        EXPECT_LT(r.peakKb, baseKb + kAllowanceKb)
            << "peak " << (r.peakKb >> 10) << " MB against " << (baseKb >> 10) << " MB without the refused file";
        std::printf("%s: peak %ld MB (%+ld MB)\n", c.file.c_str(), r.peakKb >> 10, (r.peakKb - baseKb) >> 10);
        fs::remove(OwnFile(c.file));
    }
}

// Lines of the title's script past a bound of the graphics layer (render
// targets and movie textures past a picture's side or the pictures' total,
// a sprite sheet of too many cells, a script of too many resources) stop the
// start with the bound in error.log and the script's line in the box.
TEST_F(GameProgram, ScriptLinesPastTheLayersBoundsAreNamedInTheBox)
{
    const std::string title = "Resource/Title/Title.cfg";
    const std::string whole = ReadAll(fs::path(MZ_RUN_DIR) / title);
    // The lines go at the end of the DGResource block, after the title's own.
    const size_t at = whole.find("\n}", whole.find("DGResource")) + 1;
    const int first = static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<long>(at), '\n')) + 1;
    auto lines = [](const char* format, int count) {
        std::string text;
        char line[160];
        for (int n = 0; n < count; ++n) {
            std::snprintf(line, sizeof line, format, n);
            text += line;
        }
        return text;
    };
    const std::string side = "が、扱える大きさ(4096 x 4096)を超えています。";
    struct Case {
        std::string lines;
        std::string logged;
        int line;  // of the script, in the box
    } cases[] = {
        {lines("\tRTTexture( Big%d ) = ( 16384 , 16384 )\n", 1),
         "[error] CDGControlBody::AddRenderTargetTexture : [Big0]の大きさ 16384 x 16384 " + side, first},
        {lines("\tRTTexture( Big%d ) = ( 4096 , 4096 )\n", 40),
         "[error] CDGControlBody::AddRenderTargetTexture : [Big1]を作成しませんでした。画像の合計が上限(134217728 バイト)を超えます。",
         first + 1},
        {lines("\tMovieTexture( Big%d ) = ( 16384 , 16384 )\n", 2),
         "[error] CDGControlBody::AddTextureForMovie : [Big0]の大きさ 16384 x 16384 " + side, first},
        {lines("\tSpriteMatrix( Cell%d ) = ( Title , 0 , 0 , 1 , 1 , 0 , 0 , 65 , 64 , 0 )\n", 1),
         "[Ｘ方向個数(65)]×[Ｙ方向個数(64)]が上限(4096)を超えています。", first},
        {lines("\tSpriteMatrix( Cell%d ) = ( Title , 0 , 0 , 1 , 1 , 0 , 0 , 64 , 64 , 0 )\n", 2),
         ":SpriteMatrix:リソースの数が上限(8192)を超えています。", first + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LayOut();
        std::ofstream(OwnFile(title), std::ios::binary) << whole.substr(0, at) << c.lines << whole.substr(at);
        RunResult r = Start({});
        EXPECT_EQ(r.exitCode, 25);
        const std::string errors = mztest::ReadLog(dir / "error.log");
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
        const std::string place = title + "(" + std::to_string(c.line) + ")";
        EXPECT_NE(errors.find(place), std::string::npos) << errors;
        EXPECT_NE(r.stderrText.find("[Error] ゲームの初期化に失敗しました。\n" + place + "\n"), std::string::npos)
            << r.stderrText;
    }
}

TEST_F(GameProgram, MissingGameRulesOrBossDataEndBeforeAnyWindow)
{
    struct Case {
        bool withRules;
        const char* logged;
    } cases[] = {
        {false, "[error] WinMain : 設定の読み込みに失敗しました。\n"},
        {true, "[error] WinMain : BossDataの読み込みに失敗しました。\n"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir / "Resource");
        fs::create_directories(dir / "Resource");
        if (c.withRules) fs::copy_file(fs::path(MZ_RUN_DIR) / "Resource/system.dat", dir / "Resource/system.dat");
        RunResult r = Start({"/T"});
        EXPECT_NE(r.exitCode, 0) << c.logged;
        std::string errors = mztest::ReadLog(dir / "error.log");
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
        EXPECT_NE(r.stderrText.find("[Error]"), std::string::npos) << r.stderrText;
        EXPECT_EQ(mztest::ReadLog(dir / "debug.log").find("デバイスの作成"), std::string::npos) << "no device was made";
    }
}

TEST(ScreenRules, DestinationRectangleIsCentred)
{
    struct Case {
        ScreenRules rules;
        RECT dest;
    } cases[] = {
        {ScreenRules{}, {0, 60, 800, 540}},
        {ScreenRules{640, 480, 640, 480, 600, 400}, {20, 40, 620, 440}},
        {ScreenRules{640, 480, 640, 480, 640, 600}, {0, 0, 640, 600}},      // taller view: top raised to 0
        {ScreenRules{640, 480, 640, 480, 700, 480}, {-30, 0, 670, 480}},    // wider view: left not clamped
        {ScreenRules{640, 480, 640, 480, 641, 481}, {0, 0, 641, 481}},      // -1 / 2 truncates toward zero
    };
    for (const auto& c : cases) {
        CGScreenMode mode;
        mode.SetDefault();
        ApplyScreenRules(mode, 1, c.rules);
        const RECT* d = mode.GetDestRect();
        EXPECT_EQ(d->left, c.dest.left);
        EXPECT_EQ(d->top, c.dest.top);
        EXPECT_EQ(d->right, c.dest.right);
        EXPECT_EQ(d->bottom, c.dest.bottom);
        EXPECT_EQ(mode.GetFullScreen(), 1);
        EXPECT_EQ(mode.GetRefreshRate(), 60);
        EXPECT_EQ(mode.GetWidth(), c.rules.screenWidth);
        EXPECT_EQ(mode.GetSurfaceHeight(), c.rules.surfaceHeight);
    }
}

TEST_F(GameProgram, FramesRunOnTheGraphicsDevice)
{
    // "/T" writes debug text: the device's creation and one input poll per frame.
    // The signal waits for the second frame's poll: on a busy machine half a
    // second may hold a single frame.
    const fs::path log = dir / "debug.log";
    auto secondFrame = [&log](pid_t) {
        usleep(1000);
        return mztest::Count(mztest::ReadLog(log), "DIControl :") > 1;
    };
    RunResult r = Start({"/T"}, 0, SIGINT, "DIControl :", secondFrame);
    EXPECT_TRUE(r.atMoment) << "no second frame";
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::string debug = mztest::ReadLog(dir / "debug.log");
    EXPECT_NE(debug.find("CDGControlBody::InitializeCore : デバイスの作成に成功しました。"), std::string::npos) << debug;
    size_t frames = 0;
    for (size_t at = debug.find("DIControl :"); at != std::string::npos; at = debug.find("DIControl :", at + 1)) ++frames;
    EXPECT_GT(frames, 1u);
    EXPECT_FALSE(fs::exists(dir / "error.log")) << mztest::ReadLog(dir / "error.log");
}

// Variables of this process's environment, which the game inherits, put back
// as they were when the object goes. An empty value unsets one.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    void Set(const char* name, const std::string& value)
    {
        const char* old = getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The game with the real choice of sound output (SDL_AUDIODRIVER unset), no
// PulseAudio and an ALSA without a device, the JACK server asked for being
// `server`, and the JACK watch preloaded (JackWatch.c), which records each
// JACK client opened into `watch` and starts the JACK library's threads
// JACKWATCH_DELAY_MS late.
void UseJackWatch(ScopedEnv& env, const fs::path& dir, const fs::path& watch, const std::string& server)
{
    std::ofstream(dir / "asound.conf") << "# no device\n";
    const char* asan = getenv("ASAN_OPTIONS");
    env.Set("SDL_AUDIODRIVER", "");
    env.Set("LD_PRELOAD", MZ_JACKWATCH);
    env.Set("JACKWATCH_LOG", watch.string());
    env.Set("PULSE_SERVER", "unix:" + (dir / "no-pulse").string());
    env.Set("ALSA_CONFIG_PATH", (dir / "asound.conf").string());
    env.Set("JACK_DEFAULT_SERVER", server);
    env.Set("JACK_PROMISCUOUS_SERVER", "");
    // A sanitizer build's game takes the preload before its runtime.
    env.Set("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
}

// The times the game's music has ended and been started again (by the
// notification thread of a looping graph).
size_t MusicLoops(const std::string& debug)
{
    return mztest::Count(debug, "NotifyWindowWorker : 再生開始");
}

// SDL_AUDIODRIVER unset, so the real choice of output runs; PulseAudio and
// ALSA cannot open and no JACK server goes by the name asked for. Stage 1
// plays until its music has ended and started again, every thread the JACK
// library started (held 6 s by the watch) has run and a second of frames has
// followed: no JACK client was opened, the output was chosen once, and each
// silence (of music, of effects) is said once in error.log.
TEST_F(GameProgram, NoJackClientIsOpenedWithoutAJackServer)
{
    ASSERT_TRUE(HasElementFactory("jackaudiosink")) << "the JACK output (gstreamer1.0-plugins-good) is not installed";
    StartAt("STAGE1");
    const fs::path watch = dir / "jackwatch.txt";
    RunResult r;
    {
        ScopedEnv env;
        UseJackWatch(env, dir, watch, "mztest-" + std::to_string(getpid()));
        env.Set("JACKWATCH_DELAY_MS", "6000");
        int framesThen = -1;  // frame lines when the music had looped and no thread was held
        auto played = [&](pid_t) {
            usleep(10000);
            const std::string debug = mztest::ReadLog(dir / "debug.log");
            const std::string jack = mztest::ReadText(watch);
            if (MusicLoops(debug) == 0 || mztest::Count(jack, "held") != mztest::Count(jack, "released")) {
                framesThen = -1;
                return false;
            }
            const int frames = static_cast<int>(mztest::Count(debug, "DIControl :"));
            if (framesThen < 0) framesThen = frames;
            return frames - framesThen >= 60;
        };
        r = Start({"/T"}, 0, SIGINT, "DIControl :", played);
    }
    const std::string jack = mztest::ReadText(watch);
    ASSERT_NE(jack.find("loaded"), std::string::npos) << "the watch was not preloaded";
    EXPECT_EQ(mztest::Count(jack, "open"), 0u) << jack;
    EXPECT_TRUE(r.atMoment) << "the game ended before its music looped and the JACK library's threads ran\n" << jack;
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string debug = mztest::ReadLog(dir / "debug.log");
    EXPECT_EQ(mztest::Count(debug, "ムービーと音楽の音声出力: "), 1u) << "the output is chosen once";
    EXPECT_NE(debug.find("ムービーと音楽の音声出力: なし (開けなかった出力: PulseAudio、ALSA"), std::string::npos)
        << debug;
    EXPECT_NE(debug.find("、JACK サーバーが動いていないため JACK は試していません)"), std::string::npos);
    const std::string errors = mztest::ReadLog(dir / "error.log");
    EXPECT_EQ(
        mztest::Count(errors, "[error] CDShowInterface::Initialize : 使える音声出力がないため、ムービーと音楽は音なし"),
        1u)
        << errors;
    EXPECT_EQ(mztest::Count(errors, "[error] CDSound::Initialize : 使える音声出力がないため、効果音は鳴らしません。"),
              1u)
        << errors;
    EXPECT_EQ(mztest::LineCount(errors), 2) << errors;
}

// The output chosen is JACK's (jackaudiosink ranked first through
// GST_PLUGIN_FEATURE_RANK), its server one of the test's own. Stage 1 makes
// two music graphs; the watch holds the second before it is made, the test
// stops the server meanwhile (and in the second row starts it again), and
// from then on the JACK library's threads start 3 s late. That graph and any
// later one open no JACK client: no server listens, or the first graph still
// holds a client of the server that stopped, which a new client would have
// the JACK library delete under it. The game plays on (silent) until every
// held thread has run and a second of frames has followed, then ends on the
// signal with each graph's close returned (the watch records it, so a close
// that hangs shows even when the quit watch's forced end cuts it, and a slow
// teardown is not mistaken for one); debug.log and error.log say why the music
// is silent.
TEST_F(GameProgram, NoJackClientIsOpenedAfterTheJackServerStops)
{
    ASSERT_TRUE(HasElementFactory("jackaudiosink")) << "the JACK output (gstreamer1.0-plugins-good) is not installed";
    struct Case {
        const char* name;
        bool startAgain;
        int signal;
        const char* debugLine;
        const char* errorLine;
    } cases[] = {
        {"stopped", false, SIGINT, "JACK サーバーが動いていないため、Resource/Music/boss.ogg は音なしで再生します。",
         "[error] CDShowInterface::ReadyContents : JACK サーバーが動いていないため、音なしで再生するムービーと音楽が"
         "あります。(最初は Resource/Music/boss.ogg) JACK サーバーを起動すれば、その後に開くムービーと音楽には音が"
         "出ます。ただし、サーバーが止まったときに開いていたムービーと音楽がまだ開いている間は、音なしのままです。\n"},
        {"stopped and started again", true, SIGTERM,
         "JACK サーバーが止まったときに開いていたムービーか音楽がまだ開いているため、Resource/Music/boss.ogg は"
         "音なしで再生します。",
         "[error] CDShowInterface::ReadyContents : JACK サーバーが止まったときに開いていたムービーか音楽がまだ開いて"
         "いるため、音なしで再生するムービーと音楽があります。(最初は Resource/Music/boss.ogg) それらがすべて閉じた"
         "後に開くムービーと音楽には、JACK サーバーが動いていれば音が出ます。\n"},
    };
    StartAt("STAGE1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path watch = dir / "jackwatch.txt";
        const fs::path go = dir / "go";
        fs::remove(watch);
        fs::remove(go);
        const std::string server = "mztest-stop-" + std::to_string(getpid()) + "-" + std::to_string(c.startAgain);
        mztest::JackServer jackd(server, dir / "jackd.txt");
        ASSERT_TRUE(jackd.Started()) << "no jackd: scripts/setup.sh installs jackd2";
        ScopedEnv env;
        UseJackWatch(env, dir, watch, server);
        env.Set("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:MAX");
        env.Set("JACKWATCH_DELAY_MS", "3000");
        env.Set("JACKWATCH_HOLD_GRAPH", "2");
        env.Set("JACKWATCH_GO", go.string());
        ASSERT_TRUE(jackd.WaitListening()) << mztest::ReadText(dir / "jackd.txt");

        bool stopped = false;
        int framesThen = -1;  // frame lines once the held graph had gone and no thread was held
        auto moment = [&](pid_t) {
            usleep(10000);
            const std::string jack = mztest::ReadText(watch);
            if (!stopped) {
                if (jack.find("waits") == std::string::npos) return false;
                jackd.Stop();
                stopped = true;
                if (jackd.Listens()) ADD_FAILURE() << "the JACK server still listens";
                if (c.startAgain && !(jackd.Start() && jackd.WaitListening()))
                    ADD_FAILURE() << "the JACK server did not start again\n" << mztest::ReadText(dir / "jackd.txt");
                std::ofstream(go).flush();
                return false;
            }
            if (jack.find("goes") == std::string::npos ||
                mztest::Count(jack, "held") != mztest::Count(jack, "released"))
                return false;
            const int frames = static_cast<int>(mztest::Count(mztest::ReadLog(dir / "debug.log"), "DIControl :"));
            if (framesThen < 0) framesThen = frames;
            return frames - framesThen >= 60;
        };
        RunResult r = Start({"/T"}, 0, c.signal, "CGStage1::Initialize", moment);
        const std::string jack = mztest::ReadText(watch);
        ASSERT_NE(jack.find("loaded"), std::string::npos) << "the watch was not preloaded";
        ASSERT_TRUE(stopped) << "the second graph was never made\n" << jack;
        const size_t goes = jack.find("goes");
        ASSERT_NE(goes, std::string::npos) << jack;
        EXPECT_GE(mztest::Count(jack.substr(0, goes), "open"), 2u) << "the choice and the first graph opened JACK\n"
                                                                   << jack;
        EXPECT_EQ(mztest::Count(jack.substr(goes), "open"), 0u) << "a JACK client opened after the stop\n" << jack;
        EXPECT_TRUE(r.atMoment) << "the game ended before the JACK library's held threads had run\n" << jack;
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        const std::string debug = mztest::ReadLog(dir / "debug.log");
        for (size_t n = 1; n <= mztest::Count(jack, "graph "); ++n) {
            EXPECT_NE(jack.find("closed " + std::to_string(n) + "\n"), std::string::npos)
                << "the close of graph " << n << " did not return\n"
                << jack << debug.substr(debug.size() - std::min<size_t>(debug.size(), 2000));
        }
        EXPECT_NE(debug.find("ムービーと音楽の音声出力: JACK (開けなかった出力: なし)"), std::string::npos) << debug;
        EXPECT_NE(debug.find(c.debugLine), std::string::npos) << debug;
        const std::string errors = mztest::ReadLog(dir / "error.log");
        EXPECT_EQ(mztest::Count(errors, c.errorLine), 1u) << errors;
    }
}
