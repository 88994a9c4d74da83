/*
 * Drives the application one frame per OnOneFrame call around the current scene. Each frame checks
 * Escape, updates input, measures milliseconds since the previous frame, runs the scene's Move,
 * DrawQueue and Draw with that time, removes dead components and, once the scene has set a next
 * stage, swaps scenes through ChangeStage and PrepareNextStage. Present flips the back buffer as a
 * separate call, and Release frees the scene before the graphics control.
 */
#include "scene/core/Game.h"

#include "base/LogFile.h"
#include "media/graphics/DGControl.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Time.h"
#include "scene/core/Stage.h"

namespace {
// Shared by every application object; all bits set until the first frame.
uint32_t g_lastFrameTime = 0xFFFFFFFFu;
}

CGGame::CGGame() : m_pDGControl(nullptr), m_end(0), m_pStage(nullptr) {}

CGGame::~CGGame()
{
    CGGame::Release();
}

int CGGame::Initialize()
{
    PrintMessage("CGGame::Initialize : この関数は呼ばれてはいけません。\n");
    return 0;
}

int CGGame::Release()
{
    // The scene is released and deleted before the graphics control is let go; both pointers end
    // null and m_end is cleared.
    if (m_pStage) {
        m_pStage->Release();
        delete m_pStage;
    }
    m_pStage = nullptr;
    if (m_pDGControl) ReleaseDGControl();
    m_pDGControl = nullptr;
    m_end = 0;
    return 1;
}

int CGGame::Present()
{
    // A scene that asks to skip presenting counts as a successful present.
    if (m_pStage && m_pStage->GetSkipPresent() == 1) return 1;
    if (!m_pDGControl) {
        PrintMessage("CGGame::Present : DGControl構築前に呼ばれました\n");
        return 0;
    }
    if (!m_pDGControl->Flip()) {
        PrintMessage("CGGame::Present : バックバッファを Present できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGGame::IsEnd()
{
    return m_end;
}

int CGGame::Move(uint32_t ms)
{
    if (!m_pStage) {
        PrintMessage("CGGame::Move : ワールド初期化前に呼ばれました。\n");
        return 0;
    }
    return m_pStage->Move(ms) ? 1 : 0;
}

int CGGame::DrawQueue()
{
    if (!m_pStage) {
        PrintMessage("CGGame::DrawQueue : ワールド初期化前に呼ばれました。\n");
        return 0;
    }
    return m_pStage->DrawQueue() ? 1 : 0;
}

int CGGame::Draw(uint32_t ms)
{
    if (!m_pStage) {
        PrintMessage("CGGame::Draw : Stage構築前に呼ばれました\n");
        return 0;
    }
    if (!m_pDGControl || !m_pDGControl->StartToDraw()) {
        PrintMessage("CGGame::Draw : 描画開始できませんでした。\n");
        return 0;
    }
    if (!m_pStage->Draw(ms)) return 0;
    if (!m_pDGControl->EndToDraw()) {
        PrintError("CGGame::DrawLayers : 描画終了できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGGame::OnOneFrame()
{
    if (!m_pStage) {
        PrintError("CGGame::OnOneFrame : m_pStage が NULL になっています。\n");
        m_end = 1;
        return 0;
    }
    // Escape ends the game with 1, before input is updated or the scene moves.
    if (IsEscapePressed() == 1) {
        m_end = 1;
        return 1;
    }
    if (!UpdateInput()) return 0;

    uint32_t now = timeGetTime();
    // The first frame gets 0 ms; later frames use unsigned subtraction, so last 0xFFFFFFF0 and now
    // 5 give 21.
    uint32_t elapsed = g_lastFrameTime == 0xFFFFFFFFu ? 0u : now - g_lastFrameTime;  // wraps like the timer
    g_lastFrameTime = now;

    // All three calls get the same elapsed time; any failure returns 0 at once, skipping
    // dead-component removal and the stage change.
    if (!Move(elapsed)) return 0;
    if (!DrawQueue()) return 0;
    if (!Draw(elapsed)) return 0;
    if (!m_pStage->RemoveDeadComponents()) return 0;
    if (m_pStage->IsNextStageSet() != 1) return 1;
    if (!ChangeStage()) {
        PrintError("CGGame::OnOneFrame : ステージの組み替えに失敗しました。\n");
        return 0;
    }
    if (!m_pStage) {
        m_end = 1;
        return 0;
    }
    return 1;
}

int CGGame::ChangeStage()
{
    // Both codes are read before the scene is deleted; with no scene they are -1.
    int32_t link = m_pStage ? m_pStage->GetLinkCode() : -1;
    int32_t next = m_pStage ? m_pStage->GetNextStageCode() : -1;
    delete m_pStage;
    m_pStage = nullptr;
    m_pStage = PrepareNextStage(next);
    // Only code 0 asks for no scene (the game ends); a scene that could not be
    // built is a failure, which the frame reports with no scene left.
    if (!m_pStage) return next == 0 ? 1 : 0;
    // The outgoing scene's link code is carried into the new one.
    m_pStage->SetLinkCode(link);
    if (!m_pStage->SetForceDraw(1)) {
        PrintError("CGGame::OnOneFrame : 強制描画指定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGGame::IsEscapePressed()
{
    // The key state is only current once pending events are taken in.
    PumpWindowEvents();
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) ? 1 : 0;
}
