/*
 * Shows the demo or replay mark on layer 28 and turns it once every 180 moves. On each wrap the
 * countdown is reset, and RY jumps to 2π. PosTo then eases RY back toward 0 every move, so the
 * mark spins one full turn and settles. Draw asks CGTarvoState for the replay type and draws
 * nothing for types other than 1 or 2.
 */
#include "game/actors/CmpReplayMark.h"

#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 28;
constexpr int32_t kTurnFrames = 180;
}  // namespace

CGCmpReplayMark::CGCmpReplayMark() : m_countdown(kTurnFrames) {}

CGCmpReplayMark::~CGCmpReplayMark() = default;

int CGCmpReplayMark::Initialize()
{
    m_countdown = kTurnFrames;
    return CGComponent::Initialize();
}

int CGCmpReplayMark::Move(uint32_t, float step)
{
    // The countdown is decremented before the test, so the first turn comes on the 180th move
    // after Initialize.
    if (--m_countdown == 0) {
        m_countdown = kTurnFrames;
        SetPos(AXIS_RY, 2.0f * static_cast<float>(GetPI()));
    }
    PosTo(AXIS_RY, 0.0f, 0.1f);
    // The step result is ignored; Move always reports success.
    CalculateNextState(step);
    CountUpFrame();
    return 1;
}

int CGCmpReplayMark::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (!dg || !state || layer != kLayer) return 1;
    int32_t object = -1;
    if (state->GetReplayType() == 1) object = StageCommonResources.objReplayMarkDemo;
    if (state->GetReplayType() == 2) object = StageCommonResources.objReplayMarkReplay;
    if (object < 0) return 1;
    CullOff cull(dg);
    // Drawn at full alpha and 0.8 scale, inside the guard's scope.
    return ActorDrawObject(dg, object, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX),
                           GetPos(AXIS_RY), GetPos(AXIS_RZ), 255, 1.0f, 1.0f, 1.0f, 0.8f);
}

int CGCmpReplayMark::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
