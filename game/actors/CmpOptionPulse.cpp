/*
 * Shows a burst that grows and fades over 16 moves. Move runs the base component move, then
 * counts; Draw derives alpha and scale from that count.
 */
#include "game/actors/CmpOptionPulse.h"

#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 14;
}  // namespace

CGCmpOptionPulse::CGCmpOptionPulse() : m_counter(0) {}

CGCmpOptionPulse::~CGCmpOptionPulse() = default;

int CGCmpOptionPulse::Initialize()
{
    // Only the counter is reset; the base Initialize is not called.
    m_counter = 0;
    return 1;
}

int CGCmpOptionPulse::Move(uint32_t ms, float step)
{
    if (!CGComponent::Move(ms, step)) return 0;
    ++m_counter;
    // Removed when the counter reaches 16, so it is drawn with counts 0 to 15.
    if (m_counter > 15) SetExist(0);
    return 1;
}

int CGCmpOptionPulse::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(kLayer, this) : 0;
}

int CGCmpOptionPulse::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    // Count 15 gives 255 - 240 = 15; the clamp keeps alpha at 0 or above.
    int32_t alpha = 255 - 16 * m_counter;
    if (alpha < 0) alpha = 0;
    ActorDrawObject(dg, StageCommonResources.objBurstOpt01, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z),
                    GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), alpha, 1.0f, 1.0f, 1.0f,
                    0.5f + 0.4f * static_cast<float>(m_counter));
    return 1;
}
