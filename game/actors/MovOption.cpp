/*
 * Each follow mover pulls its component toward the targets through Close, one axis at a time. Each
 * fire mover checks MayFire and Forced, counts down its cooldown, and builds shots through
 * FireAlong, which places a new shot at the component, aims it along a heading and hands it to the
 * stage. A cooldown ticks only while the scene allows fire, while the move count grows on every
 * call.
 */
#include "game/actors/MovOption.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpJikiZounds.h"
#include "game/actors/CmpOption.h"
#include "game/actors/CmpOptionMine.h"
#include "game/actors/CmpShot.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommon.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

namespace {

// One axis toward its target: an eighth of the way, at least `least`, never past.
void Close(CGComponent* c, int32_t axis, float target, float least)
{
    // Example: from 0 toward 40 the step is 5; toward 10 it is 1.25, raised to 2; toward 1 the 2
    // would overshoot, so the full 1 is added and the axis lands exactly on the target.
    const float diff = target - c->GetPos(axis);
    float step = diff / 8.0f;
    if (std::fabs(step) < least) step = diff < 0.0f ? -least : least;
    c->AddPos(axis, std::fabs(diff) < std::fabs(step) ? diff : step);
}

template <typename T>
int Follow(CGComponent* component)
{
    // A component of another type is left where it is, and the mover still reports 1.
    auto* c = dynamic_cast<T*>(component);
    if (!c) return 1;
    Close(c, AXIS_X, c->GetTarget(AXIS_X), 2.0f);
    Close(c, AXIS_Y, c->GetTarget(AXIS_Y), 2.0f);
    Close(c, AXIS_Z, c->GetTarget(AXIS_Z), 2.0f);
    Close(c, AXIS_RZ, c->GetTarget(AXIS_RZ), 0.2f);
    c->SetPos(AXIS_RX, c->GetTarget(AXIS_RX));
    c->SetPos(AXIS_RY, c->GetTarget(AXIS_RY));
    return 1;
}

// Whether the scene lets options and mines fire at all: a scene with a ship
// that is not going down.
int MayFire(CGComponent* c)
{
    CGStage* stage = c ? c->GetStage() : nullptr;
    CGComponent* ship = stage ? stage->GetJiki(0) : nullptr;
    if (!ship) return 0;
    // A ship that is not Zounds never blocks fire, because only the game-over check can turn a
    // found ship into 0.
    auto* zounds = dynamic_cast<CGCmpJikiZounds*>(ship);
    return zounds && zounds->IsGameOver() ? 0 : 1;
}

int Forced(CGComponent* c)
{
    CGStageCommon* stage = StageCommonOf(c);
    return stage ? stage->GetJikiForcedPos() : 0;
}

int FireAlong(CGComponent* c, float h, uint32_t ms, const char* line)
{
    // A shot that cannot be made or set up is discarded and nothing is requested; both callers
    // ignore the result.
    auto* shot = new (std::nothrow) CGCmpShot();
    if (!shot || !shot->Initialize()) {
        delete shot;
        return 0;
    }
    shot->SetPos(c->GetPos(AXIS_X), c->GetPos(AXIS_Y), c->GetPos(AXIS_Z), 0.0f, 0.0f, h);
    // Speed 16 per move along h, the same heading that the shot's Rz is given.
    shot->SetVel(16.0f * std::cos(h), 16.0f * std::sin(h), 0.0f);
    shot->SetPower(GameRules.ZOUNDS_SHOT_POWER);
    const int ok = RequestOrDelete(c->GetStage(), MOVE_JIKISHOT, shot, c->GetMoveCategory(), ms, 0);
    PrintDebug(line);
    return ok;
}

}  // namespace

int CGMovOption::Mover(uint32_t, float)
{
    return Follow<CGCmpOption>(m_pComponent);
}

int CGMovOptionMine::Mover(uint32_t, float)
{
    return Follow<CGCmpOptionMine>(m_pComponent);
}

int CGMovOptionTrriger::Mover(uint32_t ms, float)
{
    CGComponent* c = m_pComponent;
    if (MayFire(c)) {
        const float h = c->GetPos(AXIS_RZ);
        const int blocked = Forced(c) != 0 || !g_DIControl.GetButtonHold(0);
        // Example: firing sets 4, the next four moves count it down to 0, and the fifth fires
        // again; while blocked or released, the cooldown still counts down.
        if (m_cooldown > 0 || blocked) {
            if (m_cooldown > 0) --m_cooldown;
        } else {
            m_cooldown = 4;
            FireAlong(c, h, ms, "CGMovOptionTrriger::Move : ShotRequest.\n");
        }
    }
    ++m_moves;
    return 1;
}

int CGMovOptionMineTrriger::Mover(uint32_t ms, float)
{
    CGComponent* c = m_pComponent;
    if (MayFire(c)) {
        if (m_cooldown > 0 || Forced(c) != 0) {
            if (m_cooldown > 0) --m_cooldown;
        } else {
            // Two moves of countdown gives a volley every third move, and the four shots of a
            // volley leave on the same move.
            m_cooldown = 2;
            for (int32_t i = 0; i < 4; ++i) {
                const float h = RandomFloat(0.0f, 0.0f, static_cast<float>(2.0 * GetPI()));
                FireAlong(c, h, ms, "CGMovOptionMineTrriger::Move : ShotRequest.\n");
            }
        }
    }
    ++m_moves;
    return 1;
}
