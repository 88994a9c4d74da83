// Linked into every test program. ctest runs each test case as its own process
// in the program's folder, several at once: each case gets a fresh folder of its
// own, so files written by relative name never collide. Headless drivers are the
// default; a test may still choose another one. The software renderer runs as
// the game sets it up (platform/RendererThreads.h), so the pictures the tests
// check are the game's and no test meets the renderer's thread race. The quit
// signals are at their defaults, as a foreground program gets them, however
// the program was started (a shell's `&` leaves SIGINT ignored, and SDL takes
// no signal that is ignored). No case may change the built game: a watch
// fails the case after which a file of it changed.
#include "platform/RendererThreads.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The built game's files as the build made them, each by its size, times and
// inode (a write, a replacement or a change of mode shows in them): the
// working folder the tests take the content from, the build's working folder
// and the distribution. What a player's game and editor write into the
// working folder (logs, saves, the editor's settings) is left out: the game
// may be played beside the tests.
class BuiltGameWatch : public testing::EmptyTestEventListener {
public:
    BuiltGameWatch() : m_seen(Look()) {}

    void OnTestEnd(const testing::TestInfo&) override
    {
        Files now = Look();
        if (now == m_seen) return;
        std::string changed;
        int n = 0;
        for (const auto& [path, state] : now) {
            auto was = m_seen.find(path);
            if (was == m_seen.end() || was->second != state) changed += (n++ < 20 ? "\n  " + path : "");
        }
        for (const auto& [path, state] : m_seen) {
            if (!now.count(path)) changed += (n++ < 20 ? "\n  " + path + " (gone)" : "");
        }
        ADD_FAILURE() << "the built game changed while this case ran (by the case, or a test beside it); "
                      << n << " files:" << changed;
        m_seen = std::move(now);
    }

private:
    using State = std::tuple<off_t, long, long, long, long, ino_t, mode_t>;
    using Files = std::map<std::string, State>;

    static bool PlayersFile(const fs::path& relative)
    {
        const std::string first = relative.begin()->string();
        return relative.extension() == ".log" || relative == "Vostrel.cfg" ||
               (first == "SaveData" && relative != "SaveData/DemoData.rnk");
    }
    static Files Look()
    {
        Files files;
        const char* copy = std::getenv("MZ_TEST_RUN_DIR");
        const fs::path run = MZ_RUN_DIR;
        for (const fs::path& folder : {fs::path(copy ? copy : ""), run, run.parent_path() / "dist"}) {
            std::error_code ec;
            if (folder.empty() || !fs::is_directory(folder, ec)) continue;
            const bool working = folder != run.parent_path() / "dist";
            for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                const fs::path relative = it->path().lexically_relative(folder);
                struct stat st {};
                if ((working && PlayersFile(relative)) || lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode))
                    continue;
                files[it->path().string()] = State(st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                                                   st.st_ctim.tv_sec, st.st_ctim.tv_nsec, st.st_ino, st.st_mode);
            }
        }
        return files;
    }

    Files m_seen;
};

std::string TestFilter()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arg;
    while (std::getline(in, arg, '\0')) {
        const char prefix[] = "--gtest_filter=";
        if (arg.rfind(prefix, 0) == 0) return arg.substr(sizeof prefix - 1);
    }
    return std::string();
}

struct TestEnvironment {
    TestEnvironment()
    {
        KeepRendererOnCallingThread();
        sigset_t quits;
        sigemptyset(&quits);
        for (int s : {SIGINT, SIGTERM}) {
            std::signal(s, SIG_DFL);
            sigaddset(&quits, s);
        }
        sigprocmask(SIG_UNBLOCK, &quits, nullptr);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        testing::UnitTest::GetInstance()->listeners().Append(new BuiltGameWatch);
        std::string name = TestFilter();
        // Run whole, by hand: a fresh folder too, so that no case meets what
        // an earlier run left (a save folder made unreadable, a cut script).
        if (name.empty()) name = "AllCases";
        if (name.find_first_of("*?:") != std::string::npos) return;
        for (char& c : name) {
            if (c == '/') c = '_';  // parameterised cases: Prefix/Suite.Test/0
        }
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::current_path(ec) / name;
        if (ec) return;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        if (!ec) std::filesystem::current_path(dir, ec);
    }
};

TestEnvironment g_testEnvironment;

} // namespace
