// Linked into every test program. ctest runs each test case as its own process
// in the program's folder, several at once: each case gets a fresh folder of its
// own, so files written by relative name never collide. Headless drivers are the
// default; a test may still choose another one. The software renderer runs as
// the game sets it up (platform/RendererThreads.h), so the pictures the tests
// check are the game's and no test meets the renderer's thread race. The quit
// signals are at their defaults, as a foreground program gets them, however
// the program was started (a shell's `&` leaves SIGINT ignored, and SDL takes
// no signal that is ignored).
#include "platform/RendererThreads.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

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
