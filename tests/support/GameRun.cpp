/*
 * Runs the game headless inside the test process and gives tests the tools around it. It lays out
 * a working folder from the build's run folder, with the test's own rules and its resized render
 * targets. It drives GameRun through Start, Frame and Stop. It hashes the run state per frame into
 * FrameSum lists that can be saved as text and compared. It also reads process statistics from
 * /proc and spawns child processes: this test program again, or the built game. GameRun holds the
 * logs, window and application between Start and Stop. Stop undoes Start, and the destructor calls
 * it.
 */
#include "tests/support/GameRun.h"

#include "base/LogFile.h"
#include "game/ProgramEnd.h"
#include "game/ScreenSetup.h"
#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpReplayMark.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoConfig.h"
#include "game/app/TarvoState.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Cp932.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Component.h"
#include "scene/core/Stage.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"
#include "tests/support/ChildSignals.h"
#include "tests/support/Files.h"
#include "tests/support/PngBomb.h"

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>

// ChildEnvironment appends this process's variables from here after the extra entries.
extern char** environ;

namespace mzgame {

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a file of the test's own, never through a link an earlier case left.
void Spill(const fs::path& p, const std::string& text)
{
    mztest::OwnPath(p);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the test's own of a file of the built game.
void Copy(const fs::path& from, const fs::path& to)
{
    mztest::OwnPath(to);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The screen of the runs: small, so the software renderer keeps a frame
// short; the virtual screen the game places things on stays 800 x 480.
constexpr int kScreenW = 160, kScreenH = 96;

// The rule lines use CRLF endings, like the rules file they are put into; screen and view both get
// 160 x 96.
std::string ScreenLines()
{
    const std::string w = std::to_string(kScreenW), h = std::to_string(kScreenH);
    return "SCREEN_WIDTH " + w + "\r\nSCREEN_HEIGHT " + h + "\r\nVIEW_WIDTH " + w + "\r\nVIEW_HEIGHT " + h +
           "\r\nSURFACE_WIDTH 800\r\nSURFACE_HEIGHT 480\r\n";
}

// WM_CLOSE posts WM_QUIT, which Frame's GetMessageA turns into an end of the run. WM_APP + 1 is
// the message id that Start gives the movie layer, so its notifications are passed on to
// DoNotifyWindow.
LRESULT RunWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_APP + 1:
        DoNotifyWindow(wParam, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// FNV-1a over the bytes of each value.
class Hash {
public:
    // Hashes sizeof v bytes in memory order; an int32_t adds four bytes, a uint64_t eight.
    template <class T>
    void Add(const T& v)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) {
            m_h ^= b[i];
            // The 64-bit FNV prime.
            m_h *= 1099511628211ull;
        }
    }
    // The terminating zero is hashed as well, so successive names such as "ab","c" and "a","bc"
    // give different sums.
    void AddText(const char* s)
    {
        for (; *s; ++s) Add(*s);
        Add('\0');
    }
    uint64_t Get() const { return m_h; }

private:
    // The 64-bit FNV offset basis, the starting value of every hash.
    uint64_t m_h = 14695981039346656037ull;
};

// A child's environment: these entries ("NAME=value"), then this process's
// (the first of a name counts).
class ChildEnvironment {
public:
    // m_pointers points into the strings of m_text, which are not changed after this. The object
    // must therefore outlive the spawn that uses Get().
    explicit ChildEnvironment(const std::vector<std::string>& extra) : m_text(extra)
    {
        for (char** e = environ; *e; ++e) m_text.emplace_back(*e);
        for (std::string& e : m_text) m_pointers.push_back(e.data());
        m_pointers.push_back(nullptr);
    }
    char** Get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_text;
    std::vector<char*> m_pointers;
};

// Returns the number after the key and one separator character; atol skips the padding that
// follows. Returns -1 when no line starts with the key. Used for "Threads:" too, whose value is a
// count, not kB.
long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

}  // namespace

std::string QuickPlayRules()
{
    std::string s = "INFINITE_JIKI_LEFT TRUE\r\n";
    for (const char* key : {"STAGE1_MBOSS", "STAGE2_MBOSS", "STAGE3_MBOSS", "STAGE4_MBOSS1", "STAGE5_MBOSS1",
                            "STAGE6_MBOSS"})
        s += std::string(key) + " 60\r\n";
    for (const char* key : {"STAGE1_BOSS", "STAGE2_BOSS", "STAGE3_BOSS", "STAGE4_MBOSS2", "STAGE5_MBOSS2", "STAGE6_BOSS"})
        s += std::string(key) + " 120\r\n";
    s += "STAGE4_MBOSS3 180\r\nSTAGE4_BOSS 240\r\nSTAGE5_BOSS 180\r\n";
    for (const char* key : {"SHOT_POWER", "MISSILE_POWER", "BLADE_POWER", "LASER_POWER", "HEAVY_SHOT_POWER",
                            "ZOUNDS_SHOT_POWER", "ZOUNDS_OPTION_POWER", "ZOUNDS_BODY_POWER", "IRUKA_POWER",
                            "IRUKA_SHOT_POWER", "IKARI_BOMB_POWER", "HITOMI_SHOT_POWER", "HITOMI_LASER_POWER"})
        s += std::string(key) + " 200000\r\n";
    return s;
}

// Screen lines first, extra last, so a key repeated in extra overrides the quick-play value.
std::string QuickRules(const std::string& extra)
{
    return ScreenLines() + QuickPlayRules() + extra;
}

std::string ScreenOnlyRules(const std::string& extra)
{
    return ScreenLines() + extra;
}

namespace {

// Resource as a fresh folder of the test's own: what an earlier case of this
// process left there goes (links alone, never what they lead to), so that no
// case meets another's changes and nothing written below reaches the built
// content.
void OwnResourceFolder()
{
    fs::remove_all("Resource");
    fs::create_directories("Resource");
}

}  // namespace

// The Resource folder is emptied before anything is linked into it. system.dat and Common are left
// out of the links because both are written here as real files. BossData.cfg is copied so that a
// case can edit it without touching the build.
void LayOut(const std::string& rules, bool demo)
{
    const fs::path run = mztest::RunDir();
    Copy(run / "Tarvo.cfg", "Tarvo.cfg");
    OwnResourceFolder();
    for (const auto& e : fs::directory_iterator(run / "Resource")) {
        const std::string name = e.path().filename().string();
        if (name == "system.dat" || name == "Common") continue;
        if (name == "BossData.cfg") Copy(e.path(), "Resource/" + name);
        else fs::create_symlink(e.path(), "Resource/" + name);
    }
    // The scenes render into the blur buffers every frame: at the screen's
    // size instead of the virtual screen's.
    fs::create_directories("Resource/Common");
    for (const auto& e : fs::directory_iterator(run / "Resource/Common")) {
        std::string text = Slurp(e.path());
        for (const char* rt : {"BlurBuffer1", "BlurBuffer2"}) {
            // A line "RTTexture( BlurBuffer1 ) = ( 800 , 480 )" becomes "( 160 , 96 )". The 9 is
            // the length of "800 , 480". Only the first such line of each buffer in a file is
            // changed.
            const size_t at = text.find(std::string("RTTexture( ") + rt + " ) = ( 800 , 480 )");
            if (at != std::string::npos)
                text.replace(text.find("800 , 480", at), 9,
                             std::to_string(kScreenW) + " , " + std::to_string(kScreenH));
        }
        Spill("Resource/Common/" + e.path().filename().string(), text);
    }
    Spill("Resource/system.dat", rules);
    for (const char* d : kCharacterFolders) fs::create_directories(fs::path("SaveData") / d);
    fs::create_directories("SaveData/UserData");
    if (demo) Copy(run / "SaveData/DemoData.rnk", "SaveData/DemoData.rnk");
}

// Everything but system.dat is linked. system.dat is copied with only its DEMO_COUNT value
// replaced: "DEMO_COUNT 7000\r\n" with demoCount 300 becomes "DEMO_COUNT 300\r\n". When the key is
// absent, the rules are copied unchanged. When no line break follows, the count clamps to the end
// of the text.
void LayOutShipped(int demoCount)
{
    const fs::path run = mztest::RunDir();
    Copy(run / "Tarvo.cfg", "Tarvo.cfg");
    OwnResourceFolder();
    for (const auto& e : fs::directory_iterator(run / "Resource")) {
        const std::string name = e.path().filename().string();
        if (name != "system.dat") fs::create_symlink(e.path(), "Resource/" + name);
    }
    std::string rules = Slurp(run / "Resource/system.dat");
    const size_t at = rules.find("DEMO_COUNT ");
    if (at != std::string::npos)
        rules.replace(at, rules.find_first_of("\r\n", at) - at, "DEMO_COUNT " + std::to_string(demoCount));
    Spill("Resource/system.dat", rules);
    for (const char* d : kCharacterFolders) fs::create_directories(fs::path("SaveData") / d);
    fs::create_directories("SaveData/UserData");
    Copy(run / "SaveData/DemoData.rnk", "SaveData/DemoData.rnk");
}

// Keeps the first size / 2 bytes; a 101-byte script keeps 50.
void CutInHalf(const fs::path& script)
{
    const std::string whole = Slurp(script);
    Spill(script, whole.substr(0, whole.size() / 2));
}

NamedFile AddWidePicture(const fs::path& script)
{
    // Over 3,000 bytes, more than a box has lines for on any screen. Its
    // first and last folders begin and end in characters of two bytes (from
    // byte 13 on, up to 9 bytes before the end), so that a name cut at a byte
    // an odd distance into them would split one.
    NamedFile file{"Resource/Art/"};
    for (int i = 0; i < 10; ++i) file.name += "画像";
    file.name += std::string(100, 'a') + "/";
    for (int i = 0; i < 15; ++i) file.name += std::string(200, 'b') + "/";
    file.name += std::string(100, 'c');
    for (int i = 0; i < 5; ++i) file.name += "絵のフォルダ";
    file.name += "/Wide.png";
    const std::string onDisk = Cp932ToUtf8(file.name);
    mztest::OwnPath(onDisk);
    fs::create_directories(fs::path(onDisk).parent_path());
    if (!mztest::WritePngBomb(onDisk, 5000, 16, 8)) return {};

    const std::string whole = Slurp(script);
    // end is the index just past the newline that comes before the first line-leading "}" after
    // "DGResource". The inserted line therefore becomes the last line of that block.
    const size_t end = whole.find("\n}", whole.find("DGResource")) + 1;
    file.line = static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<long>(end), '\n')) + 1;
    Spill(script, whole.substr(0, end) + "\tTexture( Wide ) = ( '" + file.name + "' )\n" + whole.substr(end));
    return file;
}

// Records each scene code before it is built; Code() reads the last entry, and Frame compares the
// count to reset SceneFrames.
CGStage* RunTarvo::PrepareNextStage(int32_t code)
{
    codes.push_back(code);
    return CGTarvo::PrepareNextStage(code);
}

// The order of the Add calls is part of the sum, so adding, removing or reordering a field changes
// every recorded checksum.
uint64_t Checksum(CGStage* scene, int32_t code)
{
    Hash h;
    h.Add(code);
    CGTarvoState* s = CGTarvoState::GetInstance();
    h.Add(s->GetScore());
    h.Add(s->GetJikiLeft());
    h.Add(s->GetContinued());
    h.Add(s->GetCharacter());
    h.Add(s->GetShotLevel());
    h.Add(s->GetFlow());
    h.Add(s->GetFlowStock());
    h.Add(s->GetShield());
    h.Add(s->GetOptionCount());
    h.Add(CGCmpBlackMask::GetCreditsLeft());
    uint32_t input = 0;
    for (int b = 0; b < 5; ++b) {
        input |= (g_DIControl.GetButtonHold(b) ? 1u : 0u) << b;
        input |= (g_DIControl.GetButtonPush(b) ? 1u : 0u) << (8 + b);
    }
    // Input packing: hold bits 0-4, push bits 8-12, then up, down, left, right and escape in bits
    // 16-20. For example, button 0 held and pushed with up gives 0x10101.
    input |= (g_DIControl.IsUp() ? 1u : 0u) << 16 | (g_DIControl.IsDown() ? 1u : 0u) << 17 |
             (g_DIControl.IsLeft() ? 1u : 0u) << 18 | (g_DIControl.IsRight() ? 1u : 0u) << 19 |
             (g_DIControl.IsEscape() ? 1u : 0u) << 20;
    h.Add(input);
    // Without a scene, only the code, run state, credits and input are hashed.
    if (!scene) return h.Get();
    h.Add(scene->GetEventStep());
    h.Add(scene->GetEventFrame());
    h.Add(scene->GetFrameCount());
    h.Add(scene->GetPause());
    for (int32_t c = 0; c < scene->GetMoveCategoryCount(); ++c) {
        CGComponentList* list = scene->GetMoveCategory(c);
        // The category index is added only for lists that exist, so a missing list and an empty
        // one hash differently.
        if (!list) continue;
        h.Add(c);
        for (CGComponent* n = list->GetHead(); n; n = n->GetNext()) {
            if (dynamic_cast<CGCmpReplayMark*>(n)) continue;
            // The dynamic class name is hashed, so a component replaced by one of another class
            // changes the sum even with equal coordinates.
            h.AddText(typeid(*n).name());
            h.Add(n->GetExist());
            h.Add(n->GetFrame());
            for (int32_t axis = 0; axis < 6; ++axis) h.Add(n->GetPos(axis));
        }
    }
    return h.Get();
}

GameRun::GameRun() = default;

GameRun::~GameRun()
{
    Stop();
}

// The logs are set up first so that every later failure can be written to error.log. m_started is
// set right after, so Stop cleans up after any failure further down.
bool GameRun::Start()
{
    // Logs first, as the program entry makes them.
    std::remove("debug.log");
    std::remove("error.log");
    m_messages = std::make_unique<CLogFile>();
    m_errors = std::make_unique<CLogFile>();
    if (!m_messages->SetFilename("debug.log") || !m_errors->SetFilename("error.log")) return false;
    m_messages->SetLevel(1);
    m_errors->SetLevel(1);
    SetMessageLog(m_messages.get());
    SetErrorLog(m_errors.get());
    m_started = true;

    // The rules are reset and then read before the screen mode, because ScreenRules takes its
    // sizes from GameRules.
    ResetGameRules();
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!config || !config->LoadConfig("Tarvo.cfg")) return false;
    CGTarvoConfig* rules = CGTarvoConfig::GetInstance();
    if (!rules || !rules->Initialize() || !rules->SetFilename("Resource/system.dat") || !rules->ReadFile() ||
        !rules->ReadBossData("Resource/BossData.cfg"))
        return false;
    CGScreenMode* mode = GetScreenMode();
    if (!mode || !mode->SetDefault() || !mode->SetFullScreen(0)) return false;
    ScreenRules screen{GameRules.SCREEN_WIDTH, GameRules.SCREEN_HEIGHT, GameRules.SURFACE_WIDTH,
                       GameRules.SURFACE_HEIGHT, GameRules.VIEW_WIDTH,   GameRules.VIEW_HEIGHT};
    ApplyScreenRules(*mode, 0, screen);

    // Overwrite 0: a driver already chosen in the environment is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    m_window = CreateGameWindow(
        WinWindowDesc{"Marzolet", "Orbisel", mode->GetWidth(), mode->GetHeight(), false, true, RunWndProc});
    if (!m_window) return false;
    ShowWindow(m_window, SW_SHOW);
    if (!GetDShowControl()->SetWindow(m_window, WM_APP + 1)) return false;
    CGSoundUnit* sound = GetSoundUnit();
    sound->SetWindow(m_window);
    if (!sound->Initialize(128)) return false;
    m_game = std::make_unique<RunTarvo>();
    // No forced key is left over from an earlier run.
    ClearForcedKeys();
    // Only an Initialize result of exactly 1 counts as success.
    return m_game->Initialize(m_window) == 1;
}

// Keys are cleared and then set on every call, so a key absent from the list is released this
// frame. Once m_ended is set, every later call returns false at once.
bool GameRun::Frame(const Keys& keys)
{
    if (!m_game || m_ended) return false;
    ClearForcedKeys();
    for (int vk : keys) SetForcedKeyState(vk, true);
    const size_t built = m_game->codes.size();
    GetDShowControl()->CloseThreadHandles();
    const double begin = CpuMs();
    CDGControl* dg = GetDGControl();
    bool ok = true;
    // Three device cases. Ready: frame and present. Resettable: only a reset attempt, and the
    // frame still counts as ok. CanDeviceReset below zero: the run fails with EXIT_FRAME_FAILED.
    // Any other state does nothing this call.
    if (dg->IsDeviceReady() == 1) {
        if (!m_game->OnOneFrame()) {
            ok = false;
            m_exitCode = FailedFrameExit(*m_game, m_window);
        } else {
            if (beforePresent) beforePresent();
            if (!m_game->Present()) PrintError("::WinMain : Present()に失敗しました。\n");
        }
    } else if (dg->CanDeviceReset() == 1) {
        if (!dg->Reset()) PrintError("::Main : デバイスをリセットできませんでした。\n");
    } else if (dg->CanDeviceReset() < 0) {
        ok = false;
        m_exitCode = EXIT_FRAME_FAILED;
    }
    // Measured only around the device work, not the message handling below.
    m_lastCpuMs = CpuMs() - begin;
    MSG msg;
    // At most one message per call. Peeking first means Frame never blocks. GetMessageA returns 0
    // only for WM_QUIT, which ends the run.
    if (ok && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            ok = false;
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    ++m_frames;
    // A scene built during this frame resets the count to 0. If a scene is built on frame 10,
    // SceneFrames is 0 after that frame and 1 after the next.
    m_sceneFrames = m_game->codes.size() != built ? 0 : m_sceneFrames + 1;
    if (!ok || m_game->IsEnd()) m_ended = true;
    return ok && !m_game->IsEnd();
}

CGStage* GameRun::Scene() const
{
    return m_game ? m_game->GetStage() : nullptr;
}

// m_started makes a second call, such as the destructor's, do nothing. The logs are detached after
// the game and devices are released, and the configs and rules are reset last, so a following
// Start begins from defaults.
void GameRun::Stop()
{
    if (!m_started) return;
    m_started = false;
    ClearForcedKeys();
    CGTarvoState::ReleaseInstance();
    GetSoundUnit()->StopAll();
    GetSoundUnit()->Release();
    GetDShowControl()->StopAll();
    GetDShowControl()->Release();
    if (m_game) {
        m_game->Release();
        m_game.reset();
    }
    ReleaseDGControl();
    ReleaseScreenMode();
    CGPropManager::ReleaseInstance();
    if (m_window) DestroyGameWindow(m_window);
    m_window = nullptr;
    SetMessageLog(nullptr);
    SetErrorLog(nullptr);
    m_messages.reset();
    m_errors.reset();
    CGSystemConfig::ReleaseInstance();
    CGTarvoConfig::ReleaseInstance();
    ResetGameRules();
}

// Counts the CPU time of all threads of the process. 1 s and 500,000,000 ns give 1500.0.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return 1000.0 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1.0e6;
}

long PeakRssKb()
{
    return StatusKb("VmHWM:");
}

long RssKb()
{
    return StatusKb("VmRSS:");
}

// The count includes the descriptor the directory iteration itself holds open. It is 0 when
// /proc/self/fd cannot be read.
int OpenFiles()
{
    int n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// -1 when the line is absent.
int Threads()
{
    return static_cast<int>(StatusKb("Threads:"));
}

// Code 3, step 12 and sum 0xabc give "3 12 0000000000000abc". The longest line, about 41
// characters, fits the 64-byte buffer.
std::string FormatSums(const std::vector<FrameSum>& sums)
{
    std::string out;
    char line[64];
    for (const FrameSum& f : sums) {
        std::snprintf(line, sizeof line, "%d %d %016" PRIx64 "\n", f.code, f.step, f.sum);
        out += line;
    }
    return out;
}

// Lines that do not yield all three fields are skipped, so blank or foreign lines are dropped
// silently.
std::vector<FrameSum> ParseSums(const std::string& text)
{
    std::vector<FrameSum> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        FrameSum f;
        if (std::sscanf(line.c_str(), "%d %d %" SCNx64, &f.code, &f.step, &f.sum) == 3) out.push_back(f);
    }
    return out;
}

// If a has five entries and b has three, equal to the first three of a, the result is 3.
int FirstDifference(const std::vector<FrameSum>& a, const std::vector<FrameSum>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(n);
}

// Reruns this executable on the filtered test case with the extra entries placed before this
// process's environment. It returns -1 when the spawn fails, when the wait fails, or when the
// child is ended by a signal.
int RunChild(const std::string& filter, const std::vector<std::string>& env)
{
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string arg = "--gtest_filter=" + filter;
    std::vector<char*> argv{exe.data(), arg.data(), nullptr};
    ChildEnvironment envp(env);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    mztest::DefaultChildSignals(&attr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), envp.Get());
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

namespace {

// The child's stderr goes to "stderr.txt" in the current folder, created or truncated. A process
// group of 0 makes its group id its pid. Returns -1 when the spawn fails.
pid_t SpawnGame(const std::vector<std::string>& args, char** envp)
{
    std::vector<std::string> all{std::string(MZ_RUN_DIR) + "/Marzolet"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    mztest::DefaultChildSignals(&attr);
    pid_t pid = -1;
    if (posix_spawn(&pid, all[0].c_str(), &fa, &attr, argv.data(), envp) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

}  // namespace

// The SDL variables are set in this process's own environment, overwriting any values, before
// ChildEnvironment copies it. The child gets x11 and dummy unless the extra entries name those
// variables first.
pid_t StartGameOnX(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ChildEnvironment envp(env);
    return SpawnGame(args, envp.Get());
}

// env is taken by value, so the pointers into its strings stay valid until the spawn returns.
pid_t StartGameWith(const std::vector<std::string>& args, std::vector<std::string> env)
{
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    return SpawnGame(args, envp.data());
}

}  // namespace mzgame
