// SIGTERM and SIGINT end the editor on the display (Xvfb) without the
// questions a close asks and without touching the files it has open: the
// program itself, and the main window with a modified document, idle or in a
// play, in a process of its own that the test signals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/EZConfig.h"
#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "platform/QuitSignals.h"
#include "platform/ui/App.h"
#include "tests/editor/app/WindowKit.h"
#include "tests/support/ChildSignals.h"
#include "tests/support/UiDriver.h"

extern char** environ;
namespace fs = std::filesystem;
using namespace uidriver;
using namespace windowkit;

namespace {

long NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// A folder as the editor's working folder: the built resources, settings that
// need no first-start box, and a property script to open.
struct EditorFolder {
    fs::path dir, document, settings;
    explicit EditorFolder(const std::string& name)
    {
        dir = fs::absolute(name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directory_symlink(fs::path(MZ_RUN_DIR) / "Resource", dir / "Resource");
        document = dir / "zako1.cfg";
        fs::copy_file(fs::path(MZ_SOURCE_DIR) / "tests/editor/app/Zako1.cfg", document);
        settings = dir / "Vostrel.cfg";
        std::ofstream(settings) << "PRAV_PATH " << document.string() << "\r\nRESOURCE_PATH "
                                << (dir / "Resource/StageVLX/StageVLX.cfg").string() << "\r\n";
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct Ended {
    int status = -1;  // exit status; -1 when it had to be killed
    long afterSignalMs = -1;
    int quitTakers = -1;  // threads that took the quit signals when it was sent
};

// The threads of a process that do not block SIGINT or SIGTERM: only the
// quit watch may take them, or a toolkit's wait would be cut short.
int QuitSignalTakers(pid_t pid)
{
    const unsigned long long quits = 1ull << (SIGINT - 1) | 1ull << (SIGTERM - 1);
    int takers = 0;
    std::error_code ec;
    for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const std::string status = ReadAll(t.path() / "status");
        const size_t at = status.find("SigBlk:");
        if (at == std::string::npos) continue;  // the thread has ended
        if ((std::strtoull(status.c_str() + at + 7, nullptr, 16) & quits) != quits) ++takers;
    }
    return takers;
}

// Starts argv in `dir` with `env` added; once `ready()` says so, sends `sig`
// and waits for the end (60 s for the start, `boundMs` after the signal).
template <typename Ready>
Ended SignalWhenReady(const std::vector<std::string>& args, const fs::path& dir, const std::vector<std::string>& env,
                      Ready ready, int sig, long boundMs)
{
    std::vector<std::string> envText = env;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> envp, argv;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = args;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    mztest::DefaultChildSignals(&attr);
    pid_t pid = -1;
    Ended r;
    const int spawned = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) return r;
    const long start = NowMs();
    long sent = -1;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (sent < 0 && ready(pid)) {
            r.quitTakers = QuitSignalTakers(pid);
            kill(pid, sig);
            sent = NowMs();
        }
        if ((sent < 0 && NowMs() - start > 60000) || (sent >= 0 && NowMs() - sent > boundMs)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return r;
        }
        usleep(10000);
    }
    if (sent < 0) return r;  // it ended before it was ready
    r.afterSignalMs = NowMs() - sent;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string ReadBytes(const fs::path& p)
{
    return ReadAll(p);
}

}  // namespace

// The program as it is started: once its preview draws (the GL driver is
// loaded), a signal ends it at once with status 0; its settings stay as they were.
TEST(VostrelProgram, ASignalEndsTheEditorPromptlyAndLeavesItsFilesAsTheyWere)
{
    for (int sig : {SIGTERM, SIGINT}) {
        EditorFolder folder(sig == SIGTERM ? "program-term" : "program-int");
        const std::string settings = ReadBytes(folder.settings), document = ReadBytes(folder.document);
        auto previewUp = [](pid_t pid) {
            return ReadAll("/proc/" + std::to_string(pid) + "/maps").find("_dri.so") != std::string::npos;
        };
        Ended e = SignalWhenReady({std::string(MZ_RUN_DIR) + "/Vostrel"}, folder.dir, {}, previewUp, sig, 10000);
        EXPECT_EQ(e.status, 0) << "signal " << sig;
        EXPECT_EQ(e.quitTakers, 1) << "signal " << sig << ": threads other than the quit watch take the signals";
        EXPECT_EQ(ReadBytes(folder.settings), settings);
        EXPECT_EQ(ReadBytes(folder.document), document);
        std::vector<std::string> files = folder.Files();
        files.erase(std::remove_if(files.begin(), files.end(), [](const std::string& f) { return f.find(".log") != f.npos; }),
                    files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"Resource", "Vostrel.cfg", "zako1.cfg"})) << "no file left behind";
        std::cout << "signal " << sig << ": the editor ended " << e.afterSignalMs << " ms after it\n";
    }
}

// The main window with a document it has changed, idle and in a play: the
// signal ends the play and the window without asking, and the document's file
// stays as it was. Run in a process of its own by the test below.
TEST(VostrelWindowChild, RunsWithAChangedDocumentUntilASignalEndsIt)
{
    const char* mode = std::getenv("MZ_QUIT_CHILD");
    if (!mode) GTEST_SKIP() << "run by ASignalEndsAChangedDocumentsWindowWithoutAQuestion";
    // First, as the editor's main does: every thread the toolkit starts then
    // has the signals blocked. A grace far beyond the window's own end: this
    // process shows the window's path.
    EndOnQuitSignals(5000);
    ASSERT_TRUE(ensureUi());
    UiEnableGLCanvas();
    CGEZConfig settings;
    settings.Initialize();
    SetSettingsInstance(&settings);
    TestApp app;
    DialogDriver driver;
    const fs::path document = fs::absolute("zako1.cfg");
    driver.actions[J("ファイルオープン")] = [document](wxDialog* d) {
        type(d, COpenFilesDlg::IDC_RESOURCE, fs::absolute("Resource/StageVLX/StageVLX.cfg").string());
        type(d, COpenFilesDlg::IDC_DATA, document.string());
        EXPECT_TRUE(click(d, wxID_OK));
    };
    const bool play = std::string(mode) == "play";
    ScriptedDlg dlg;
    dlg.script = [&](ScriptedDlg& d, wxFrame* f) {
        Menu(f, CVostrelDlg::ID_FILE_OPEN);
        ASSERT_TRUE(Select(f, CVostrelDlg::IDC_PROP, "Zako1"));
        type(f, CVostrelDlg::IDC_MAX_FRAME, "100000");  // a play of half an hour
        ASSERT_EQ(d.Document().IsModified(), 1);
        auto ready = [] { std::ofstream("ready") << "ready"; };
        if (!play) return ready();
        wxTheApp->CallAfter(ready);  // from inside the play, through its pump
        EXPECT_TRUE(click(f, CVostrelDlg::IDC_PLAY));
    };
    UiQuitOnSignals([](void* d) { static_cast<CVostrelDlg*>(d)->OnStop(); }, &dlg);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    UiQuitOnSignals(nullptr, nullptr);
    SetSettingsInstance(nullptr);
    for (const Box& b : driver.boxes) ADD_FAILURE() << "asked: " << b.text;
    std::ofstream("ended") << "ended";
}

TEST(VostrelWindow, ASignalEndsAChangedDocumentsWindowWithoutAQuestion)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const char* mode : {"idle", "play"}) {
        EditorFolder folder(std::string("window-") + mode);
        const std::string document = ReadBytes(folder.document);
        auto ready = [&folder](pid_t) { return fs::exists(folder.dir / "ready"); };
        Ended e = SignalWhenReady({self, "--gtest_filter=VostrelWindowChild.*"}, folder.dir,
                                  {std::string("MZ_QUIT_CHILD=") + mode}, ready, SIGTERM, 10000);
        EXPECT_EQ(e.status, 0) << mode;
        EXPECT_EQ(e.quitTakers, 1) << mode << ": threads other than the quit watch take the signals";
        EXPECT_TRUE(fs::exists(folder.dir / "ended")) << mode << ": the window ended through its own path";
        EXPECT_EQ(ReadBytes(folder.document), document) << mode;
        for (const std::string& f : folder.Files())
            EXPECT_EQ(f.find(".tmp"), std::string::npos) << mode << ": " << f;
        std::cout << mode << ": the window ended " << e.afterSignalMs << " ms after SIGTERM\n";
    }
}
