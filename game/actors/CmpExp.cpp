/*
 * Starts a one-shot explosion. Initialize attaches a CGMovExp. At that mover's first call it
 * spawns three CGCmpExplode at the component's position and rotation, each with random velocities
 * centred on 0. The same call plays the down sound and removes the component. DrawQueue registers
 * nothing, so the starter itself is never drawn.
 */
#include "game/actors/CmpExp.h"

#include <new>

#include "game/actors/ActorKit.h"
#include "game/actors/CmpExplode.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

CGCmpExp::CGCmpExp() = default;

CGCmpExp::~CGCmpExp() = default;

int CGCmpExp::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    auto* mover = new (std::nothrow) CGMovExp();
    // A mover that cannot be attached is deleted; initialization still reports success, but the
    // starter then never bursts.
    if (mover && (!mover->SetComponent(this) || AddMover(mover) < 0)) delete mover;
    return 1;
}

int CGCmpExp::Draw(uint32_t ms, float step, int32_t layer)
{
    return DrawDrawers(ms, step, layer);
}

int CGCmpExp::DrawQueue()
{
    return 1;
}

int CGMovExp::Mover(uint32_t, float)
{
    CGComponent* c = m_pComponent;
    // The exist check keeps the burst to one call, because the component is removed at the end of
    // it.
    if (!c || c->GetExist() == 0) return 1;
    CGStage* stage = c->GetStage();
    for (int32_t i = 0; i < 3; ++i) {
        auto* e = new (std::nothrow) CGCmpExplode();
        if (!e) continue;
        e->Initialize();
        e->SetPos(c->GetPos(AXIS_X), c->GetPos(AXIS_Y), c->GetPos(AXIS_Z), c->GetPos(AXIS_RX), c->GetPos(AXIS_RY),
                  c->GetPos(AXIS_RZ));
        // One draw per axis, X first.
        float vx = (ActorRand() - 0.5f) * 32.0f;
        float vy = (ActorRand() - 0.5f) * 32.0f;
        float vz = (ActorRand() - 0.5f) * 32.0f;
        e->SetVel(AXIS_X, vx);
        e->SetVel(AXIS_Y, vy);
        e->SetVel(AXIS_Z, vz);
        // Each explosion is handed to the stage under MOVE_EXPLOSION.
        RequestOrDelete(stage, MOVE_EXPLOSION, e, -1, 0, 0);
    }
    PlayActorSound(StageCommonResources.wavZoundsDown);
    c->SetExist(0);
    return 1;
}
