#include "game/ProgramEnd.h"

#include "base/Veltra2.h"
#include "platform/Cp932.h"
#include "platform/QuitSignals.h"
#include "platform/win/Window.h"
#include "scene/core/Game.h"

#include <string>

namespace {

// A name longer than this loses its middle in the box, so that the script, its
// line and the reason after it stay within the box; error.log has it whole.
// At most 36 characters of the box's face, one line on a screen of 1024.
constexpr size_t kBoxNameBytes = 72;
constexpr size_t kBoxNameHead = 24;
constexpr char kElided[] = "\x81\x63";  // the ellipsis

// Its first and last whole characters (code page 932) about the ellipsis.
std::string BoxName(const std::string& name)
{
    if (name.size() <= kBoxNameBytes) return name;
    const size_t tail = kBoxNameBytes - kBoxNameHead - (sizeof kElided - 1);
    size_t headEnd = 0, tailStart = name.size();
    // Walked from the front: a trail byte alone can look like a lead byte or a letter.
    for (size_t at = 0; at < name.size();) {
        if (at <= kBoxNameHead) headEnd = at;
        if (at >= name.size() - tail) {
            tailStart = at;
            break;
        }
        at += IsCp932LeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
    }
    return name.substr(0, headEnd) + kElided + name.substr(tailStart);
}

}  // namespace

void ErrorBox(HWND hwnd, const char* text)
{
    MessageBoxA(hwnd, text, "Error", MB_OK | MB_ICONERROR);
}

void StartFailedBox(const char* text, const char* file, HWND hwnd)
{
    const CScriptFault fault = LastScriptFault();
    std::string box = text;
    if (file && fault.file != file) {
        box.append("\n").append(BoxName(file));
    } else if (!fault.Text().empty()) {
        box.append("\n").append(fault.Text(BoxName));
        if (!fault.reason.empty()) box.append("\n").append(fault.reason);
    }
    ErrorBox(hwnd, box.c_str());
}

int FailedFrameExit(CGGame& game, HWND window)
{
    if (game.IsEnd()) return EXIT_NORMAL;
    if (game.GetStage()) return EXIT_FRAME_FAILED;
    SetQuitStatus(EXIT_GAME_INIT);
    // The game started long before: what failed is the scene it was going to.
    StartFailedBox("ステージの準備に失敗しました。", nullptr, window);
    return EXIT_GAME_INIT;
}
