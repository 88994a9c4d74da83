/*
 * Sets up the graphics layer from the screen mode and system settings, then reads the "Player1"
 * input assignment from Tarvo.cfg, then builds the first stage. PrepareNextStage builds a new
 * empty CGStage whatever code it is given. UpdateInput only polls the global input control, whose
 * record room is sized at construction.
 */
#include "game/EmptyGame.h"

#include "base/LogFile.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIConfig.h"
#include "media/input/DIControl.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Stage.h"
#include "scene/script/SystemConfig.h"

#include <new>

// Room for an hour of records before the first growth, as the game sizes it.
DICONTROL g_DIControl(216000);

int CGEmptyGame::Initialize(HWND window)
{
    if (!CGGame::Release()) return 0;
    m_pDGControl = GetDGControl();
    if (!m_pDGControl) {
        PrintMessage("CGEmptyGame::Initialize : DGControlオブジェクトを構築できませんでした。\n");
        return 0;
    }
    CGScreenMode* mode = GetScreenMode();
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!mode || !config) {
        PrintMessage("CGEmptyGame::Initialize : CGFScreenModeオブジェクトの取得に失敗しました。\n");
        return 0;
    }
    auto* body = static_cast<CDGControlBody*>(m_pDGControl);
    if (!body->Initialize(window, mode->GetFullScreen(), mode->GetWidth(), mode->GetHeight(), mode->GetRefreshRate(),
                          0, config->GetForce16bit(), config->GetGDIText(), config->GetStencilDepth16bit(),
                          mode->GetDestRect())) {
        PrintError("CGEmptyGame::Initialize : 画面の初期化に失敗しました。\n");
        return 0;
    }
    body->SetCullMode(1);
    for (int i = 0; i < 2; ++i) {
        body->Clear();
        body->Flip();
    }

    // Input as the game assigns it: arrows for directions, "Player1" for the buttons.
    _DISemantics player{};
    {
        CGDIConfig input;
        input.Initialize();
        input.LoadFile("Tarvo.cfg");
        input.Exec();
        // player stays zero-filled when Tarvo.cfg does not load or has no Player1 entry, because
        // the results of LoadFile and Exec are not checked.
        if (input.GetSemanticsHash().Contains("Player1")) player = input.GetSemanticsHash().Find("Player1");
    }
    g_DIControl.InitJoystick(0);
    // Zero key codes leave the buttons to the joystick side; the keyboard supplies only the four
    // arrows.
    uint8_t noKeys[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, noKeys);
    g_DIControl.SetJoyAssign(player);
    m_end = 0;

    m_pStage = PrepareNextStage(0);
    if (!m_pStage) {
        PrintError("CGEmptyGame::Initialize : ステージの構築に失敗しました。\n");
        return 0;
    }
    return 1;
}

CGStage* CGEmptyGame::PrepareNextStage(int32_t)
{
    // nothrow new returns null instead of throwing, so a single null result covers both a failed
    // allocation and a failed Initialize.
    auto* stage = new (std::nothrow) CGStage();
    if (!stage) return nullptr;
    if (!stage->Initialize()) {
        delete stage;
        return nullptr;
    }
    return stage;
}

int CGEmptyGame::UpdateInput()
{
    g_DIControl.Poll();
    return 1;
}
