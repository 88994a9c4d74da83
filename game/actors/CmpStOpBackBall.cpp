/*
 * Lets a stage viewer steer the back ball from the keyboard. Each Move first reads Return and
 * Space as one-shot presses. It then tracks whether Shift or Ctrl is held, to park or release the
 * ship, and routes the directional input to TurnBall, ScrollGround or MoveCamera by the modifier
 * combination. It ends with the base move, so the changes are integrated in the same frame.
 * Initialize takes the shift mode from the BACKBALL_SHIFTMODE configuration value, and Draw adds
 * the debug overlay after the base draw.
 */
#include "game/actors/CmpStOpBackBall.h"

#include <cstring>

#include "base/LogFile.h"
#include "game/actors/CmpJiki.h"
#include "game/app/TarvoConfig.h"
#include "media/input/DIControl.h"
#include "media/map/ChipMap.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"

namespace {

constexpr int32_t kParked = 255;

// The high bit of GetAsyncKeyState is the key's current state, so this reads whether the key is
// held now, not whether it was pressed since the last call.
bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Exactly "TRUE", a carriage return left by the file aside.
bool IsTrue(const char* value)
{
    if (!value) return false;
    // For example, "TRUE\r" is trimmed to length 4 and matches; "true" and "TRUEX" do not.
    size_t n = std::strlen(value);
    if (n > 0 && value[n - 1] == '\r') --n;
    return n == 4 && std::strncmp(value, "TRUE", 4) == 0;
}

}  // namespace

CGCmpStOpBackBall::CGCmpStOpBackBall() : m_turnStep(0.02f), m_scrollStep(0.05f), m_keysArmed(1), m_steering(0) {}

CGCmpStOpBackBall::~CGCmpStOpBackBall() = default;

int CGCmpStOpBackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    m_turnStep = 0.02f;
    m_scrollStep = 0.05f;
    m_keysArmed = 1;
    m_steering = 0;
    CGTarvoConfig* config = CGTarvoConfig::GetInstance();
    // A missing configuration or key gives shift mode 0.
    SetShiftMode(config && IsTrue(config->GetValue("BACKBALL_SHIFTMODE")) ? 1 : 0);
    SetBallsShown(1);
    return 1;
}

int CGCmpStOpBackBall::SetShipState(int32_t state)
{
    CGStage* stage = GetStage();
    auto* ship = stage ? dynamic_cast<CGCmpJiki*>(stage->GetJiki(0)) : nullptr;
    if (ship && ship->GetExist()) ship->SetJikiState(state);
    return 1;
}

int CGCmpStOpBackBall::Move(uint32_t ms, float step)
{
    const bool enter = Down(VK_RETURN), space = Down(VK_SPACE);
    // Only a frame with both keys up rearms. Holding Return and then adding Space does nothing
    // until both have been released.
    if (!enter && !space) {
        m_keysArmed = 1;
    } else if (m_keysArmed) {
        m_keysArmed = 0;
        if (enter) {
            if (CGChipMap* map = GetGroundMap(0)) map->ExitLoop(1);
        }
        if (space) {
            StopMove();
            GetGround()->StopMove();
        }
    }
    const bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
    const int32_t steering = shift || ctrl ? 1 : 0;
    // Called only on a change. Shift going down sends kParked once, adding Ctrl keeps steering at
    // 1 and sends nothing, and releasing both sends JIKI_NORMAL.
    if (steering != m_steering) SetShipState(steering ? kParked : JIKI_NORMAL);
    m_steering = steering;
    if (shift && !ctrl) TurnBall();
    if (shift && ctrl) MoveCamera();
    if (ctrl && !shift) ScrollGround();
    CGCmpBackBall::Move(ms, step);
    return 1;
}

int CGCmpStOpBackBall::TurnBall()
{
    const DICONTROL& in = g_DIControl;
    // Right and Left held together cancel to 0, as do Up and Down.
    const float ry = (in.IsRight() ? m_turnStep : 0.0f) - (in.IsLeft() ? m_turnStep : 0.0f);
    const float rx = (in.IsUp() ? m_turnStep : 0.0f) - (in.IsDown() ? m_turnStep : 0.0f);
    AddPos(AXIS_RY, ry);
    // Sphere and ground get the same delta, so their rotations stay aligned.
    GetGround()->AddPos(AXIS_RY, ry);
    AddPos(AXIS_RX, rx);
    GetGround()->AddPos(AXIS_RX, rx);
    return 1;
}

int CGCmpStOpBackBall::ScrollGround()
{
    const DICONTROL& in = g_DIControl;
    // AddVel accumulates, so holding Right makes the ground's X velocity 0.05 more negative on
    // every move.
    if (in.IsRight()) GetGround()->AddVel(AXIS_X, -m_scrollStep);
    if (in.IsLeft()) GetGround()->AddVel(AXIS_X, m_scrollStep);
    const float rz = (in.IsUp() ? m_turnStep : 0.0f) - (in.IsDown() ? m_turnStep : 0.0f);
    AddPos(AXIS_RZ, rz);
    GetGround()->AddPos(AXIS_RZ, rz);
    return 1;
}

int CGCmpStOpBackBall::MoveCamera()
{
    auto* camera = GetStage() ? dynamic_cast<CGCmpCamera*>(GetStage()->GetCamera(0)) : nullptr;
    if (!camera) return 1;
    const DICONTROL& in = g_DIControl;
    if (in.IsUp()) camera->AddPos(AXIS_Y, 2.0f);
    if (in.IsDown()) camera->AddPos(AXIS_Y, -2.0f);
    const float target = (in.IsRight() ? 2.0f : 0.0f) - (in.IsLeft() ? 2.0f : 0.0f);
    // Right or Left shifts the target's middle coordinate by 2 per move. Holding both gives 0, and
    // SetTarget is skipped.
    if (target != 0.0f) camera->SetTarget(camera->GetTarget(0), camera->GetTarget(1) + target, camera->GetTarget(2));
    return 1;
}

int CGCmpStOpBackBall::Draw(uint32_t ms, float step, int32_t layer)
{
    // Short-circuit evaluation means the debug info is drawn only if the base draw succeeded.
    if (!CGCmpBackBall::Draw(ms, step, layer) || !CGCmpBackBall::DrawDebugInfo(ms, step, layer)) {
        PrintError("CGCmpBackBall::Draw : 描画処理に失敗しました。\n");
        return 0;
    }
    return 1;
}
