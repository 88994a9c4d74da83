// The content check's command line as a person or a script uses it: the usage
// on request, on standard output with success; mistakes on standard error with
// the status for "cannot run"; a quit that ends it at once; the same result
// whatever TMPDIR is, and nothing left there.
#include "tests/support/ChildSignals.h"
#include "tests/support/Files.h"
#include "tests/support/Permissions.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program from the test's own folder (which holds no content); the
// arguments are plain words, quoted for the shell.
Ran RunCheck(const std::string& args)
{
    const std::string errFile = (fs::current_path() / "stderr.txt").string();
    const std::string command = "'" MZ_RUN_DIR "/MarzoletContentCheck' " + args + " 2>'" + errFile + "'";
    Ran r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = mztest::ReadText(errFile);
    return r;
}

}  // namespace

TEST(ContentCheckCommandLine, HelpIsAnAnswerAndMistakesCannotRun)
{
    const std::string usage = "usage: " MZ_RUN_DIR "/MarzoletContentCheck [working folder]\n"
                              "Checks the game's content in the working folder (or the one given): one line\n"
                              "per fault, \"file(line): name: message\". Exit status: 0 no fault, 1 faults,\n"
                              "2 the check cannot run.\n";
    const struct {
        const char* args;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {"--help", 0, usage, ""},
        {"-h", 0, usage, ""},
        {"one two", 2, "", usage},
        {"-h extra", 2, "", usage},
        {"--verbose", 2, "", "--verbose: unknown option\n" + usage},
        {"no-such-folder", 2, "", "no-such-folder: No such file or directory\n"},
        {"", 2, "", "content check cannot start: Tarvo.cfg cannot be read\n"},  // this folder holds no content
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran r = RunCheck(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// Stopped while it works, as a person stops it with Ctrl+C or a script with
// kill, the check ends at once, by that signal, with nothing printed as if it
// had finished. It is started as from a terminal: both signals at their
// default. That it is under way shows when it opens the first script every
// scene reads (a copy of the test's own, in a folder linked to the built
// content), after the program has started its window and sound.
TEST(ContentCheckCommandLine, AQuitEndsTheCheckAtOnceByItsSignal)
{
    const fs::path run = MZ_RUN_DIR;
    const fs::path set = fs::absolute("quit set");
    fs::remove_all(set);
    fs::create_directories(set / "Resource/Common");
    fs::create_symlink(run / "Tarvo.cfg", set / "Tarvo.cfg");
    for (const auto& e : fs::directory_iterator(run / "Resource"))
        if (e.path().filename() != "Common") fs::create_symlink(e.path(), set / "Resource" / e.path().filename());
    for (const auto& e : fs::directory_iterator(run / "Resource/Common"))
        if (e.path().filename() != "StageCommon.cfg") fs::create_symlink(e.path(), set / "Resource/Common" / e.path().filename());
    const fs::path first = set / "Resource/Common/StageCommon.cfg";
    fs::copy_file(run / "Resource/Common/StageCommon.cfg", first);

    for (int quit : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(quit));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, first.c_str(), IN_OPEN), 0);

        const std::string out = (fs::current_path() / "quit-stdout.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        mztest::DefaultChildSignals(&attr);
        std::string exe = MZ_RUN_DIR "/MarzoletContentCheck", folder = set.string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, exe.c_str(), &fa, &attr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        ASSERT_EQ(spawned, 0) << strerror(spawned);

        int status = 0;
        bool ended = false;
        auto reaped = [&] {
            if (!ended) ended = waitpid(pid, &status, WNOHANG) == pid;
            return ended;
        };
        const bool underWay = mztest::WaitUntil([&] {
            inotify_event events[4];
            return read(watch, events, sizeof events) > 0 || reaped();
        });
        close(watch);
        if (!underWay || ended) {
            ADD_FAILURE() << "the check did not reach its first script";
            if (!ended) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            continue;
        }
        kill(pid, quit);
        if (!mztest::WaitUntil(reaped)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the check ran on after the signal";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == quit)
            << (WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                  : "ended by " + std::string(strsignal(WTERMSIG(status))));
        EXPECT_EQ(mztest::ReadText(out).find("fault(s)"), std::string::npos) << "it ran on to its end";
    }
    fs::remove_all(set);
}

namespace {

// A set of two files, fast to check: the system settings and a title script
// whose first picture is not there, which its reader reports, and whose sound
// is `wav`. The scenes' other files are missing and named so.
fs::path SmallSet(const std::string& name, const std::string& wav)
{
    const fs::path set = fs::absolute(name);
    fs::remove_all(set);
    fs::create_directories(set / "Resource/Title");
    fs::create_symlink(fs::path(MZ_RUN_DIR) / "Tarvo.cfg", set / "Tarvo.cfg");
    mztest::WriteText(set / "Resource/Title/Title.cfg", "DGResource\r\n{\r\n"
                                                        "\tTextureForSP( Title ) = ( 'Resource/Art/Title/Nowhere.png' )\r\n"
                                                        "}\r\n\r\nAVResource\r\n{\r\n"
                                                        "\tWav( Decide ) = ( 'Resource/Sound/" + wav + "' , 2 )\r\n}\r\n");
    return set;
}

// What the reader says of that picture, as the check prints it.
const char kPictureFault[] = "Resource/Title/Title.cfg(3): -: reader: [error] CGDGConfig::OnDGResourceTextureForSP : "
                             "Resource/Title/Title.cfg(3):[Resource/Art/Title/Nowhere.png]";

struct Started {
    pid_t pid = -1;
    fs::path out, err;
};

// Starts the check on `folder` as from a terminal (both quit signals at their
// default, none blocked), with this process's environment less the variables
// `unset` and with `add`; `obey`: without root's power to pass over permissions.
Started StartCheck(const fs::path& folder, const std::vector<std::string>& unset, const std::vector<std::string>& add,
                   bool obey = false)
{
    Started r;
    r.out = fs::absolute(folder.filename().string() + ".out");
    r.err = fs::absolute(folder.filename().string() + ".err");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool keep = true;
        for (const std::string& u : unset) keep = keep && v.rfind(u + "=", 0) != 0;
        if (keep) env.push_back(v);
    }
    env.insert(env.end(), add.begin(), add.end());
    std::string exe = MZ_RUN_DIR "/MarzoletContentCheck", arg = folder.string();
    std::vector<char*> argv{exe.data(), arg.data(), nullptr}, envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string out = r.out.string(), err = r.err.string();
    r.pid = fork();
    if (r.pid == 0) {
        mztest::DefaultSignalsInThisChild();
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(120);
        if (obey && !mztest::ObeyPermissionsForGood()) _exit(121);
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(122);
    }
    return r;
}

struct Ended {
    bool exited = false;
    int code = -1; // the exit status, or the signal that ended it
    std::string out, err;
};

Ended Reap(const Started& r)
{
    int status = 0;
    pid_t got = 0;
    if (!mztest::WaitUntil([&] { return (got = waitpid(r.pid, &status, WNOHANG)) != 0; }) || got != r.pid) {
        kill(r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
        ADD_FAILURE() << "the check did not end";
    }
    Ended e;
    e.exited = WIFEXITED(status);
    e.code = e.exited ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    e.out = mztest::ReadText(r.out);
    e.err = mztest::ReadText(r.err);
    return e;
}

std::string Status(const Ended& e)
{
    return e.exited ? "exit " + std::to_string(e.code) : std::string("signal ") + strsignal(e.code);
}

std::vector<std::string> Entries(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    return names;
}

struct TempCase {
    const char* what;
    // Makes what TMPDIR names, below `base`, and returns it.
    std::function<fs::path(const fs::path& base)> make;
    bool obey; // run without the power to pass over permissions
};

void PrintTo(const TempCase& c, std::ostream* out)
{
    *out << c.what;
}

const TempCase kTemps[] = {
    {"a folder it may not write",
     [](const fs::path& base) {
         fs::create_directories(base / "locked");
         fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return base / "locked";
     },
     true},
    {"a folder that is not there", [](const fs::path& base) { return base / "gone"; }, false},
    {"a file", [](const fs::path& base) {
         mztest::WriteText(base / "plain", "a file\n");
         return base / "plain";
     },
     false},
};

class TempFolder : public ::testing::TestWithParam<TempCase> {};

// The readers' lines the check reports do not pass through TMPDIR: whatever it
// names, the faults and the status are those of a run with a folder it may
// write, and nothing is left in either.
TEST_P(TempFolder, GivesTheSameFaultsAndLeavesNothing)
{
    const TempCase& c = GetParam();
    const fs::path set = SmallSet("set", "decide.wav");
    const fs::path base = fs::absolute("temp"), writable = base / "writable";
    fs::remove_all(base);
    fs::create_directories(writable);
    const fs::path temp = c.make(base);
    const fs::file_type type = fs::symlink_status(temp).type();
    auto bytes = [&] { return fs::is_regular_file(temp) ? mztest::ReadText(temp) : std::string(); };
    const std::string before = bytes();

    const Ended reference = Reap(StartCheck(set, {"TMPDIR"}, {"TMPDIR=" + writable.string()}, c.obey));
    ASSERT_NE(reference.code, 121) << "the child could not give up the power to pass over permissions";
    ASSERT_EQ(Status(reference), "exit 1") << reference.err;
    EXPECT_NE(reference.out.find(kPictureFault), std::string::npos) << reference.out;
    EXPECT_TRUE(Entries(writable).empty());

    const Ended ended = Reap(StartCheck(set, {"TMPDIR"}, {"TMPDIR=" + temp.string()}, c.obey));
    EXPECT_EQ(Status(ended), Status(reference)) << ended.err;
    EXPECT_EQ(ended.out, reference.out);
    EXPECT_EQ(fs::symlink_status(temp).type(), type);
    EXPECT_TRUE(Entries(temp).empty());
    EXPECT_EQ(bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, TempFolder, ::testing::ValuesIn(kTemps),
                         [](const ::testing::TestParamInfo<TempCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Starts the check on `set` as StartCheck does, held in the first read of a
// file whose path ends in `target` (OpenHold.c, preloaded); false when it ends
// or never gets there.
bool StartHeld(const fs::path& set, const fs::path& holdDir, const std::vector<std::string>& unset,
               std::vector<std::string> add, Started& run, const std::string& target = "Resource/Sound/hold.wav")
{
    fs::remove_all(holdDir);
    fs::create_directories(holdDir);
    const char* asan = getenv("ASAN_OPTIONS");
    add.push_back("LD_PRELOAD=" MZ_OPEN_HOLD);
    add.push_back("MZ_OPEN_HOLD=" + target);
    add.push_back("MZ_OPEN_HOLD_DIR=" + holdDir.string());
    add.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
    std::vector<std::string> drop = unset;
    drop.insert(drop.end(), {"LD_PRELOAD", "ASAN_OPTIONS", "MZ_OPEN_HOLD", "MZ_OPEN_HOLD_DIR"});
    run = StartCheck(set, drop, add);
    bool ended = false;
    const bool held = mztest::WaitUntil([&] {
        int status;
        ended = waitpid(run.pid, &status, WNOHANG) == run.pid;
        return ended || fs::exists(holdDir / "held");
    });
    if (held && !ended) return true;
    if (!ended) {
        kill(run.pid, SIGKILL);
        waitpid(run.pid, nullptr, 0);
    }
    ADD_FAILURE() << "the check did not reach " << target << ": " << mztest::ReadText(run.err);
    return false;
}

class QuitInARead : public ::testing::TestWithParam<int> {};

// Ended by a quit in the middle of reading a script whose reader has already
// reported a fault in that same read, the check leaves nothing in TMPDIR: the
// graphics reader says that a sprite's picture is not defined, goes on, and
// is held opening the next picture, before the check has taken that line.
TEST_P(QuitInARead, LeavesNothingInTheTemporaryFolder)
{
    const int quit = GetParam();
    const fs::path set = fs::absolute("held set"), temp = fs::absolute("temp");
    fs::remove_all(set);
    fs::create_directories(set / "Resource/Art/Title");
    fs::create_directories(set / "Resource/Title");
    fs::copy_file(fs::path(MZ_RUN_DIR) / "Tarvo.cfg", set / "Tarvo.cfg");
    fs::copy_file(fs::path(MZ_RUN_DIR) / "Resource/Art/Title/Title.png", set / "Resource/Art/Title/Title.png");
    ASSERT_TRUE(mztest::WriteText(set / "Resource/Title/Title.cfg",
                                  "DGResource\r\n{\r\n"
                                  "\tTextureForSP( Title ) = ( 'Resource/Art/Title/Title.png' )\r\n"
                                  "\tSprite( Lost ) = ( Nowhere , 0 , 0 , 8 , 8 , 0 , 0 )\r\n"
                                  "\tTextureForSP( Held ) = ( 'Resource/Art/Title/Held.png' )\r\n}\r\n"));
    fs::remove_all(temp);
    fs::create_directories(temp);
    Started run;
    if (!StartHeld(set, fs::absolute("hold"), {"TMPDIR"}, {"TMPDIR=" + temp.string()}, run,
                   "Resource/Art/Title/Held.png"))
        return;
    kill(run.pid, quit);
    const Ended ended = Reap(run);
    EXPECT_EQ(Status(ended), std::string("signal ") + strsignal(quit));
    EXPECT_EQ(ended.out.find("fault(s)"), std::string::npos) << "it ran on to its end";
    EXPECT_TRUE(Entries(temp).empty()) << Entries(temp).front();
}

INSTANTIATE_TEST_SUITE_P(CommandLine, QuitInARead, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

// The check sets the software renderer up as the game does: without
// rasterizer threads unless the user's LP_NUM_THREADS asks for them.
TEST(ContentCheckCommandLine, TheRendererIsSetUpAsInTheGame)
{
    const fs::path set = SmallSet("renderer set", "hold.wav");
    const struct {
        const char* user; // LP_NUM_THREADS as the user set it; none when null
        int threads;      // the renderer's threads
    } cases[] = {{nullptr, 0}, {"2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user ? c.user : "not set");
        Started run;
        std::vector<std::string> add;
        if (c.user) add.push_back(std::string("LP_NUM_THREADS=") + c.user);
        if (!StartHeld(set, fs::absolute("hold"), {"LP_NUM_THREADS"}, add, run)) continue;
        int threads = 0;
        std::error_code ec;
        for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(run.pid) + "/task", ec))
            threads += mztest::ReadText(t.path() / "comm").rfind("llvmpipe", 0) == 0;
        kill(run.pid, SIGKILL);
        Reap(run);
        EXPECT_EQ(threads, c.threads);
    }
}

}  // namespace
