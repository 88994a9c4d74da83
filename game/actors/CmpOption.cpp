/*
 * Builds an option craft at the origin with a 20-unit hit box, two movers and an object drawer for
 * the option model. Six float targets (X, Y, Z, Rx, Ry, Rz) start at zero. The Set, Get and Add
 * target methods read and write them, and drawing goes entirely through the attached drawers on
 * layer 13.
 */
#include "game/actors/CmpOption.h"

#include <new>

#include "game/actors/ActorKit.h"
#include "game/actors/MovOption.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Mover.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 13;
}  // namespace

CGCmpOption::CGCmpOption() : m_targets{} {}

CGCmpOption::~CGCmpOption() = default;

int CGCmpOption::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    SetPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (float& t : m_targets) t = 0.0f;
    if (!SetCubeHitBox(this, 20.0f)) return 0;
    auto* follow = new (std::nothrow) CGMovOption();
    // Ownership passes only when AddMover accepts the mover; a negative result deletes it here. A
    // failed allocation is simply skipped.
    if (follow && AddMover(follow) < 0) delete follow;
    auto* trigger = new (std::nothrow) CGMovOptionTrriger();
    if (trigger && AddMover(trigger) < 0) delete trigger;
    if (!AttachObjectDrawer(this, StageCommonResources.objOption)) return 0;
    // The result of the rotation-order setup becomes the result of Initialize.
    return SetRotSequence(0, 2, 1);
}

int CGCmpOption::Draw(uint32_t ms, float step, int32_t layer)
{
    return DrawDrawers(ms, step, layer);
}

int CGCmpOption::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(kLayer, this) : 0;
}

int CGCmpOption::SetTargets(float x, float y, float z, float rx, float ry, float rz)
{
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int32_t i = 0; i < 6; ++i) m_targets[i] = v[i];
    return 1;
}

// The index is not range-checked; callers must pass 0 to 5.
int CGCmpOption::SetTarget(int32_t i, float v) { m_targets[i] = v; return 1; }
float CGCmpOption::GetTarget(int32_t i) { return m_targets[i]; }
int CGCmpOption::AddTarget(int32_t i, float v) { m_targets[i] += v; return 1; }
