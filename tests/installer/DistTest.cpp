// The distribution folder the build lays out beside the game's working
// folder: its installer.cfg reads, it lists what the folder holds, and every
// program in it is whole, installs whole and runs.
#include "installer/DIBitmap.h"
#include "installer/InstallConfig.h"
#include "tests/installer/RecordingHost.h"
#include "tests/support/ChildSignals.h"
#include "tests/support/TestTree.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace testtree;

namespace {

struct Ran {
    int exitCode = -1;  // -1: killed, or never started
    std::string output;  // stdout and stderr
};

// Runs a program in `folder` without a display (its windows cannot open) and
// with the game's headless drivers.
Ran RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& folder)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("SDL_", 0) != 0) env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp, argv{const_cast<char*>(exe.c_str())};
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const std::string out = folder + "/program-output.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    mztest::DefaultChildSignals(&attr);
    Ran r;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &fa, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) {
        r.output = exe + ": " + strerror(spawned);
        return r;
    }
    int status = 0;
    if (!mztest::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        r.exitCode = WEXITSTATUS(status);
    }
    r.output = readFile(out);
    return r;
}

bool IsProgramFile(const fs::path& p)
{
    return (modeOf(p.string()) & 0111) != 0 || readFile(p.string()).substr(0, 4) == "\x7F" "ELF";
}

}  // namespace

TEST(Distribution, ConfigReadsAndListsTheGamesFiles)
{
    const std::string dist = std::string(MZ_RUN_DIR) + "/../dist";
    CInstallConfig cfg;
    std::vector<std::string> refusals;
    ASSERT_EQ(ReadInstallConfig(dist, cfg, [&](const std::string& s) { refusals.push_back(s); }), 1)
        << (refusals.empty() ? "no installer.cfg" : refusals[0]);
    EXPECT_EQ(cfg.baseFolder, "Orbisel/");
    ASSERT_GE(cfg.files.size(), 2u);
    EXPECT_EQ(cfg.files[0], "Marzolet");
    EXPECT_EQ(cfg.files[1], "Tarvo.cfg");

    CDIBitmap picture;
    EXPECT_EQ(picture.Load(cfg.picturePath), 1);
    EXPECT_FALSE(cfg.description.empty());

    const std::string source = cfg.programFolder + cfg.baseFolder;
    for (size_t i = 0; i < cfg.files.size(); ++i) {
        const std::string& f = cfg.files[i];
        SCOPED_TRACE(f);
        if (f == "Marzolet" && !fs::exists(source + f)) continue; // the game may not be built in this tree yet
        EXPECT_TRUE(fs::is_regular_file(source + f));
        EXPECT_EQ(f.find(".log"), std::string::npos);
        if (f == "Marzolet" || f == "Vostrel") {
            EXPECT_NE(modeOf(source + f) & 0100, 0u);
        }
    }
    for (const char* kept : {"readme/index.html", "SaveData/Zounds/.keep", "SaveData/UserData/.keep", "Vostrel.cfg",
                             "Marzolet.png", "Vostrel.png"})
        EXPECT_NE(std::find(cfg.files.begin(), cfg.files.end(), kept), cfg.files.end()) << kept;
    // The programs' icons, beside them, where the desktop entries look.
    for (const char* icon : {"Marzolet.png", "Vostrel.png"})
        EXPECT_EQ(readFile(source + icon).substr(0, 8), "\x89PNG\r\n\x1A\n") << icon;
    // The editor's settings as shipped, never those the editor wrote in the working folder.
    EXPECT_EQ(readFile(source + "Vostrel.cfg"), readFile(std::string(MZ_SOURCE_DIR) + "/content/Vostrel.cfg"));
}

// Every program the build makes for the distribution (the list comes from the
// build's own targets) is there, a whole executable identical to the one built,
// installs as it is, and runs: the game prints its version, the content check
// its usage, and the toolkit programs reach their own refusal of a missing
// display.
TEST(Distribution, EveryProgramIsWholeInstallsWholeAndRuns)
{
    const std::string dist = std::string(MZ_RUN_DIR) + "/../dist/";
    std::set<std::string> programs;
    const std::string listed = MZ_DIST_PROGRAMS;
    for (size_t at = 0; at <= listed.size();) {
        const size_t end = std::min(listed.find(':', at), listed.size());
        if (end > at) programs.insert(listed.substr(at, end - at));
        at = end + 1;
    }
    for (const char* known : {"installer", "Orbisel/Marzolet", "Orbisel/Vostrel", "Orbisel/MarzoletContentCheck"})
        EXPECT_TRUE(programs.count(known)) << known << " is not among the programs the distribution waits for";
    for (const auto& e : fs::recursive_directory_iterator(dist)) {
        if (e.is_regular_file() && IsProgramFile(e.path())) {
            EXPECT_TRUE(programs.count(fs::relative(e.path(), dist).string()))
                << e.path() << " is a program the distribution does not wait for";
        }
    }

    TempDir t;
    CInstallConfig cfg;
    cfg.programFolder = dist;
    cfg.baseFolder = "Orbisel/";
    cfg.files = {"Marzolet", "Tarvo.cfg"};
    for (const std::string& p : programs) {
        SCOPED_TRACE(p);
        const std::string file = dist + p;
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_NE(modeOf(file) & 0100, 0u) << "not executable";
        const std::string bytes = readFile(file);
        EXPECT_EQ(bytes.substr(0, 4), "\x7F" "ELF") << bytes.size() << " bytes";
        if (p.rfind("Orbisel/", 0) == 0) {
            const std::string name = p.substr(8);
            EXPECT_TRUE(bytes == readFile(std::string(MZ_RUN_DIR) + "/" + name)) << "differs from the program built";
            if (name != "Marzolet") cfg.files.push_back(name);
        }
    }
    // The installer copies the programs; the content is read where it lies.
    const std::string target = t / "game/";
    RecordingHost host;
    host.shortcutsOk = false;
    ASSERT_EQ(RunInstallSequence(cfg, target, host), 1);
    fs::create_directory_symlink(dist + "Orbisel/Resource", target + "Resource");

    struct Run {
        const char* program;
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } runs[] = {
        {"Marzolet", {"-v"}, 0, "$Id: Main.cpp"},
        {"MarzoletContentCheck", {"one", "two"}, 2, "usage:"},  // the whole check is a test of its own
        {"Vostrel", {}, 1, "cannot open the display"},
        {"installer", {}, 1, "cannot open the display"},
    };
    for (const std::string& p : programs) {
        SCOPED_TRACE(p);
        const std::string name = fs::path(p).filename().string();
        const Run* run = nullptr;
        for (const Run& r : runs)
            if (name == r.program) run = &r;
        if (!run) {
            ADD_FAILURE() << "this test does not know how to run it";
            continue;
        }
        const bool installed = p.rfind("Orbisel/", 0) == 0;
        if (installed) {
            EXPECT_TRUE(readFile(target + name) == readFile(dist + p)) << "installed differently";
            EXPECT_NE(modeOf(target + name) & 0100, 0u) << "installed not executable";
        }
        const Ran r = RunProgram(installed ? target + name : dist + p, run->args, target);
        EXPECT_EQ(r.exitCode, run->exitCode) << r.output;
        EXPECT_NE(r.output.find(run->says), std::string::npos) << r.output;
    }
}
