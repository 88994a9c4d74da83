// Program entry, window, main loop and shut-down of the game.
#include "base/LogFile.h"
#include "base/Veltra2.h"
#include "base/WaitFrame.h"
#include "game/CommandLine.h"
#include "game/ProgramEnd.h"
#include "game/app/GameRules.h"
#include "game/app/Tarvo.h"
#include "game/app/TarvoConfig.h"
#include "game/app/TarvoState.h"
#include "game/ScreenSetup.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/Component.h"
#include "scene/script/PropManager.h"
#include "platform/win/Keyboard.h"
#include "platform/QuitSignals.h"
#include "platform/RendererThreads.h"
#include "platform/win/Window.h"
#include "scene/script/SystemConfig.h"

#include <SDL.h>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#ifndef MZ_REVISION
// Fallback revision for the version box when the build defines none.
#define MZ_REVISION "unknown"
#endif

namespace {

// Both logs are opened by SetUpLog in WinMain and closed in Finalize.
CLogFile g_messageLog;
CLogFile g_errorLog;
// Created in InitializeGame; deleted and reset to null in Finalize.
CGGame* g_game = nullptr;

const char kClassName[] = "Marzolet";
const char kWindowTitle[] = "Orbisel";

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Closing hides the window and posts WM_QUIT. The main loop's GetMessageA then returns 0 and
    // the loop stops.
    case WM_CLOSE:
        ShowWindow(hwnd, SW_HIDE);
        PostQuitMessage(0);
        return 0;
    case WM_CREATE:
    case WM_DESTROY:
    case WM_ACTIVATEAPP:
        return 0;
    // This is the message id InitializeGame registers with the movie control; its notifications
    // are passed to DoNotifyWindow.
    case WM_APP + 1:
        DoNotifyWindow(wParam, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

[[noreturn]] void ShowVersion()
{
    std::string text = std::string("$Id: Main.cpp ") + MZ_REVISION + " " + __DATE__ + " " + __TIME__ + " $";
    MessageBoxA(nullptr, text.c_str(), "バージョン表示", MB_OK | MB_ICONINFORMATION);
    fflush(nullptr);
    // _Exit ends the process at once, without destructors or atexit handlers, so ShutDown does not
    // run. fflush(nullptr) first writes out every open C stream.
    _Exit(EXIT_NORMAL);
}

// Runs after ApplyScreenRules, so a switch overrides the configured screen mode; fullScreen -1
// leaves it unchanged. Always returns 1.
int ParseCommandLine(const char* cmdLine)
{
    GameSwitches s = ReadGameSwitches(cmdLine);
    CGScreenMode* mode = GetScreenMode();
    if (s.fullScreen >= 0) mode->SetFullScreen(s.fullScreen);
    if (s.refreshAny) mode->SetRefreshRate(0);
    if (s.verbose) {
        g_messageLog.SetLevel(3);
        g_errorLog.SetLevel(3);
    }
    if (s.version) ShowVersion();
    if (s.debugDraw) CGComponent::SetDebugDrawing(1);
    return 1;
}

int SetDefaultScreenMode()
{
    CGScreenMode* mode = GetScreenMode();
    if (!mode) {
        PrintError("::SetDefaultScreenMode : CGScreenMode オブジェクトを取得できませんでした。\n");
        SetQuitStatus(EXIT_SCREEN_MODE);
        ErrorBox(nullptr, "画面モード設定用オブジェクトの作成に失敗しました。");
        // Each failing step sets the quit status, shows a box and returns its own code (606, 614
        // or 622). WinMain only compares the result with 1.
        return 606;
    }
    if (!mode->SetDefault()) {
        PrintError("::SetDefaultScreenMode : CGScreenMode オブジェクトの初期化に失敗しました。\n");
        SetQuitStatus(EXIT_SCREEN_MODE);
        ErrorBox(nullptr, "画面モード設定用オブジェクトの初期化に失敗しました。");
        ReleaseScreenMode();
        return 614;
    }
    // The mode starts windowed here; the settings and switches applied later in WinMain may change
    // it.
    if (!mode->SetFullScreen(0)) {
        PrintError("::SetDefaultScreenMode : CGScreenMode オブジェクトにフルスクリーンモードを設定できませんでした。\n");
        SetQuitStatus(EXIT_SCREEN_MODE);
        ErrorBox(nullptr, "画面モード設定用オブジェクトの設定に失敗しました。");
        ReleaseScreenMode();
        return 622;
    }
    return 1;
}

int InitializeGame(HWND hwnd)
{
    // The movie control and sound unit get the window before the game is built. Any failure
    // returns 0, and g_game stays null if the allocation fails.
    if (!GetDShowControl()->SetWindow(hwnd, WM_APP + 1)) return 0;
    CGSoundUnit* sound = GetSoundUnit();
    sound->SetWindow(hwnd);
    if (!sound->Initialize(128)) return 0;
    g_game = new (std::nothrow) CGTarvo();
    if (!g_game) return 0;
    return g_game->Initialize(hwnd);
}

int Finalize(HWND hwnd)
{
    CGTarvoState::ReleaseInstance();
    CGSoundUnit* sound = GetSoundUnit();
    sound->StopAll();
    sound->Release();
    CDShowControl* movies = GetDShowControl();
    movies->StopAll();
    movies->Release();
    // Release runs even for a game whose Initialize failed. g_game is null only when creation
    // failed or never ran.
    if (g_game) {
        g_game->Release();
        delete g_game;
        g_game = nullptr;
    }
    ReleaseScreenMode();
    CGPropManager::ReleaseInstance();
    // hwnd is null when WinMain returned before the window existed.
    if (hwnd) {
        ShowWindow(hwnd, SW_HIDE);
        DestroyGameWindow(hwnd);
        ShowCursor(TRUE);
    }
    // The logs close last, so messages from the releases above are still written.
    g_messageLog.Close();
    g_errorLog.Close();
    return 1;
}

// Everything WinMain sets up after the logs is released here, whichever way it
// leaves, in one order: run state, sound, movies, game, screen mode, properties,
// window, logs, then the settings and the game rules.
class ShutDown {
public:
    ShutDown() = default;
    // Runs on every return from WinMain after the logs are set up, and before main calls SDL_Quit.
    ~ShutDown()
    {
        Finalize(m_window);
        CGSystemConfig::ReleaseInstance();
        CGTarvoConfig::ReleaseInstance();
    }
    ShutDown(const ShutDown&) = delete;
    ShutDown& operator=(const ShutDown&) = delete;
    // Set only once CreateGameWindow has succeeded; until then, Finalize skips the window.
    void SetWindow(HWND window) { m_window = window; }

private:
    HWND m_window = nullptr;
};

// "Resource/system.dat" into the game rules, then the boss table. A failure is
// logged and shown; the caller ends the program.
bool ReadGameRules()
{
    static const char kRules[] = "Resource/system.dat";
    static const char kBossData[] = "Resource/BossData.cfg";
    const char* failure = nullptr;
    const char* file = nullptr;
    CGTarvoConfig* rules = CGTarvoConfig::GetInstance();
    if (!rules) {
        failure = "WinMain : TarvoConfigオブジェクトの取得に失敗しました。\n";
    } else if (!rules->Initialize()) {
        failure = "WinMain : 設定の初期化に失敗しました。\n";
    } else if (!rules->SetFilename(kRules)) {
        failure = "WinMain : 設定ファイルのファイル名設定に失敗しました。\n";
    } else if (!rules->ReadFile()) {
        failure = "WinMain : 設定の読み込みに失敗しました。\n";
        file = kRules;
    } else if (!rules->ReadBossData(kBossData)) {
        failure = "WinMain : BossDataの読み込みに失敗しました。\n";
        file = kBossData;
    }
    if (!failure) return true;
    PrintError(failure);
    // The box text is the message without its "WinMain : " prefix and final newline. For example,
    // "WinMain : X\n" becomes "X", with "\nResource/system.dat" appended when that read failed.
    std::string box = std::string(failure).substr(std::strlen("WinMain : "));
    box.pop_back();
    if (file) box = box + "\n" + file;
    SetQuitStatus(EXIT_SETTINGS);
    ErrorBox(nullptr, box.c_str());
    return false;
}

// Either block may be left out, but a file cut short loses the blocks after
// the cut without a word: each one missing is named, with what is used instead.
void ReportMissingBlocks(const char* path)
{
    static const struct {
        const char* name;
        const char* instead;
    } kBlocks[] = {
        {"ScreenSettings", "Force16bit、GDIText、FullScreen、StencilDepth16bit はすべて FALSE とします"},
        {"DoGA_LSeries_Settings", "DoGA データのフォルダは指定なし(作業フォルダ)とします"},
    };
    CVELTRA2 reader;
    CDObjArray<CGStr> names(10);
    for (const auto& b : kBlocks) names.Add(CGStr(b.name));
    // A file that cannot be read, or whose block list cannot be taken in, reports nothing here.
    if (!reader.Initialize() || !reader.LoadFile(path) || !reader.TakeInBlockTop(names, 0)) return;
    for (const auto& b : kBlocks)
        if (!reader.HasBlock(b.name)) PrintError("WinMain : %s に %s ブロックがありません。%s。\n", path, b.name, b.instead);
}

// SIGINT and SIGTERM end the game through its close path at the next frame;
// a scene that is still loading, or anything else that holds the frame loop
// up, is not waited for longer than this.
constexpr int kQuitGraceMs = 500;

void LogLateEnd(int signal, int graceMs)
{
    PrintMessage("::WinMain : シグナル %d から %d ms 経っても終了処理に戻らないため、ここで終了します。\n", signal, graceMs);
}

bool SetUpLog(CLogFile& log, const char* name)
{
    // The previous run's file is deleted, so each log holds a single run. The level is 1 unless /T
    // raises it to 3.
    remove(name);
    if (!log.SetFilename(name)) return false;
    log.SetLevel(1);
    return true;
}

} // namespace

int WinMain(const char* cmdLine)
{
    // The logs come first so that every later failure can be printed. These two returns happen
    // before ShutDown exists, so nothing is released on them.
    if (!SetUpLog(g_messageLog, "debug.log")) return EXIT_SETTINGS;
    SetMessageLog(&g_messageLog);
    if (!SetUpLog(g_errorLog, "error.log")) return EXIT_SETTINGS;
    SetErrorLog(&g_errorLog);
    PrintMessage("::WinMain : %s\n", RendererThreadsNote().c_str());
    // From here on, every return runs Finalize and releases the settings and the rules.
    ShutDown shutDown;

    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!config || !config->LoadConfig("Tarvo.cfg")) {
        PrintError("WinMain : 設定の読み込みに失敗しました。\n");
        SetQuitStatus(EXIT_SETTINGS);
        StartFailedBox("設定の読み込みに失敗しました。", "Tarvo.cfg");
        return EXIT_SETTINGS;
    }
    ReportMissingBlocks("Tarvo.cfg");
    if (!ReadGameRules()) return EXIT_SETTINGS;

    if (SetDefaultScreenMode() != 1) {
        PrintError("Error : 画面モードの初期設定に失敗しました。\n");
        ErrorBox(nullptr, "画面モードの初期設定に失敗しました。");
        return EXIT_SCREEN_MODE;
    }
    CGScreenMode* mode = GetScreenMode();
    ScreenRules screen{GameRules.SCREEN_WIDTH, GameRules.SCREEN_HEIGHT, GameRules.SURFACE_WIDTH,
                       GameRules.SURFACE_HEIGHT, GameRules.VIEW_WIDTH, GameRules.VIEW_HEIGHT};
    ApplyScreenRules(*mode, config->GetFullScreen(), screen);
    // Parsed after the configured full-screen flag is applied, so a switch wins. fullScreen is
    // read only after both have been applied.
    ParseCommandLine(cmdLine);
    bool fullScreen = mode->GetFullScreen() != 0;

    WinWindowDesc desc{kClassName, kWindowTitle, mode->GetWidth(), mode->GetHeight(), fullScreen, true, WndProc};
    HWND hwnd = CreateGameWindow(desc);
    if (!hwnd) {
        PrintError("::WinMain : ウィンドウの作成に失敗しました。終了します。(%s)\n", SDL_GetError());
        SetQuitStatus(EXIT_WINDOW);
        ErrorBox(nullptr, "ウィンドウの作成に失敗しました。");
        return EXIT_WINDOW;
    }
    shutDown.SetWindow(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    // The cursor is hidden only in full screen; Finalize shows it again.
    if (fullScreen) ShowCursor(FALSE);

    if (!InitializeGame(hwnd)) {
        PrintError("::WinMain : ゲームの初期化に失敗しました。\n");
        SetQuitStatus(EXIT_GAME_INIT);
        StartFailedBox("ゲームの初期化に失敗しました。");
        return EXIT_GAME_INIT;
    }

    WaitFrame(16);
    int exitCode = EXIT_NORMAL;
    bool running = !g_game->IsEnd();
    while (running) {
        // While End is held down, bit 0x8000 of GetAsyncKeyState is set and the wait gets 16;
        // otherwise it gets DWORD(-1).
        WaitFrame((GetAsyncKeyState(VK_END) & 0x8000) ? 16 : static_cast<DWORD>(-1));
        GetDShowControl()->CloseThreadHandles();

        CDGControl* dg = GetDGControl();
        // A ready device runs one frame and presents it. Otherwise the reset check decides: a
        // negative result ends the loop, 1 resets the device, and 0 skips and retries on the next
        // pass.
        if (dg->IsDeviceReady() == 1) {
            if (!g_game->OnOneFrame()) {
                // The quit from the title ends normally through this path too.
                exitCode = FailedFrameExit(*g_game, hwnd);
                break;
            }
            if (!g_game->Present()) PrintError("::WinMain : Present()に失敗しました。\n");
        } else {
            int canReset = dg->CanDeviceReset();
            if (canReset < 0) {  // the driver failed for good
                exitCode = EXIT_FRAME_FAILED;
                break;
            }
            if (canReset == 1) {
                PrintDebug("::Main : デバイスをリセットします。\n");
                if (!dg->Reset()) PrintError("::Main : デバイスをリセットできませんでした。\n");
            } else {
                PrintDebug("::Main : DeviceResetできない状態のため、リセットしませんでした。\n");
            }
        }
        MSG msg;
        // Peeking first keeps GetMessageA from blocking the frame. At most one message is handled
        // per pass, and GetMessageA returns 0 for WM_QUIT.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                running = false;
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        // The game's own end flag is checked after the message, so either way the loop stops after
        // this pass.
        if (g_game->IsEnd()) running = false;
    }
    // The teardown that follows may be cut by the quit watch: with this status.
    SetQuitStatus(exitCode);
    return exitCode;
}

int main(int argc, char** argv)
{
    KeepRendererOnCallingThread();
    // Installed before WinMain runs, with kQuitGraceMs as the grace time and LogLateEnd as the
    // report for a late end.
    EndOnQuitSignals(kQuitGraceMs, LogLateEnd);
    // Numbers in scripts and logs are read and written in the "C" locale.
    setlocale(LC_ALL, "C");
    std::string cmdLine;
    // The arguments are joined with single spaces into one string for the substring search; for
    // example, {"game", "/w", "-v"} gives "/w -v".
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdLine += ' ';
        cmdLine += argv[i];
    }
    int code = WinMain(cmdLine.c_str());
    // WinMain's ShutDown has already run by the time SDL is shut down here.
    SDL_Quit();
    return code;
}
