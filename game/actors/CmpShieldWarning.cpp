/*
 * A warning sprite that fades while it grows. Each Move takes 0.04 off the alpha and adds 0.01 to
 * m_scale, and the component ends once the alpha is at or below zero. Draw puts the sprite at the
 * component's X and Y, scaled by m_scale on both axes, and only on layer kLayer, the one DrawQueue
 * registers it for.
 */
#include "game/actors/CmpShieldWarning.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 12;
}  // namespace

CGCmpShieldWarning::CGCmpShieldWarning() : m_scale(1.0f) {}

CGCmpShieldWarning::~CGCmpShieldWarning() = default;

int CGCmpShieldWarning::InitMembers()
{
    m_scale = 1.0f;
    return 1;
}

int CGCmpShieldWarning::ReleaseMembers()
{
    m_scale = 1.0f;
    return CGCmpScript::ReleaseMembers();
}

int CGCmpShieldWarning::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    m_scale = 1.0f;
    SetAlpha(1.0f);
    return 1;
}

int CGCmpShieldWarning::Move(uint32_t, float step)
{
    AddAlpha(-0.04f);
    m_scale += 0.01f;
    // A failed step still returns 1, but it skips CountUpFrame and the end check for this move,
    // even though the alpha has already dropped.
    if (!CalculateNextState(step)) {
        PrintError("CGCmpShieldWarning::Move : 移動に失敗しました。\n");
        return 1;
    }
    CountUpFrame();
    if (GetAlpha() <= 0.0f) SetExist(0);
    return 1;
}

int CGCmpShieldWarning::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    ActorDrawSprite(dg, StageCommonResources.sprShieldWarning, static_cast<int32_t>(GetPos(AXIS_X)),
                    static_cast<int32_t>(GetPos(AXIS_Y)), 0.0f, m_scale, m_scale, ActorColor(GetAlpha255(), 0xFFFFFF),
                    0.0f);
    return 1;
}

int CGCmpShieldWarning::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
