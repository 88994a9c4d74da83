#include "game/ProgramEnd.h"

#include "base/Veltra2.h"
#include "platform/QuitSignals.h"
#include "platform/win/Window.h"
#include "scene/core/Game.h"

#include <string>

void ErrorBox(HWND hwnd, const char* text)
{
    MessageBoxA(hwnd, text, "Error", MB_OK | MB_ICONERROR);
}

void StartFailedBox(const char* text, const char* file, HWND hwnd)
{
    const CScriptFault fault = LastScriptFault();
    std::string place = fault.Text();
    if (file && fault.file != file) place = file;
    ErrorBox(hwnd, place.empty() ? text : (std::string(text) + "\n" + place).c_str());
}

int FailedFrameExit(CGGame& game, HWND window)
{
    if (game.IsEnd()) return EXIT_NORMAL;
    if (game.GetStage()) return EXIT_FRAME_FAILED;
    SetQuitStatus(EXIT_GAME_INIT);
    StartFailedBox("ゲームの初期化に失敗しました。", nullptr, window);
    return EXIT_GAME_INIT;
}
