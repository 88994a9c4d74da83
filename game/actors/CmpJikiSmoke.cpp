/*
 * Spawns and runs one puff of trail smoke. Initialize draws a random heading and speed and passes
 * them to the shared script start; Move and Draw hand the work to the smoke base class's helpers
 * on one fixed layer, and DrawQueue registers that layer.
 */
#include "game/actors/CmpJikiSmoke.h"

#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 12;
}  // namespace

CGCmpJikiSmoke::CGCmpJikiSmoke() = default;

CGCmpJikiSmoke::~CGCmpJikiSmoke() = default;

int CGCmpJikiSmoke::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    // The heading is pi, the reverse of angle zero, shifted by -0.5 plus an ActorRand draw. The
    // speed is 3 plus three times a second draw, so each puff fans out differently.
    float heading = static_cast<float>(GetPI()) - 0.5f + ActorRand();
    float speed = 3.0f + 3.0f * ActorRand();
    return Start("CGCmpJikiSmoke", heading, speed);
}

int CGCmpJikiSmoke::Move(uint32_t, float step)
{
    return MoveSmoke(step, "CGCmpJikiSmoke");
}

int CGCmpJikiSmoke::Draw(uint32_t, float, int32_t layer)
{
    return DrawSmoke(layer, kLayer, 0xB0B0B0);
}

int CGCmpJikiSmoke::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
