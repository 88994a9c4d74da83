/*
 * Runs a bomb that is never drawn. Initialize makes it an attacker that takes no damage, with
 * power 100 and a cube hit box of size kWorld around it. Move sends a pulse of the subclass's type
 * on frames 0, 10 and 20, and slides the cut-in in at the subclass's height on frame 0. Draw and
 * DrawQueue do nothing.
 */
#include "game/actors/CmpScreenBomb.h"

#include <new>

#include "game/actors/ActorKit.h"
#include "game/actors/CmpBombCutIn.h"
#include "game/actors/CmpPulse.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kFromCategory = 17;
constexpr float kWorld = 50000.0f;
constexpr int32_t kLife = 60;
}  // namespace

CGCmpScreenBomb::CGCmpScreenBomb() = default;

CGCmpScreenBomb::~CGCmpScreenBomb() = default;

int CGCmpScreenBomb::InitMembers()
{
    return 1;
}

int CGCmpScreenBomb::ReleaseMembers()
{
    return CGCmpScript::ReleaseMembers();
}

int CGCmpScreenBomb::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    SetShield(1);
    SetPower(100);
    SetEnableAttacking(1);
    SetEnableDamaging(0);
    // A refused box is not looked at.
    SetCubeHitBox(this, kWorld);
    return 1;
}

int CGCmpScreenBomb::Move(uint32_t, float)
{
    const int32_t f = GetFrame();
    CGStage* stage = GetStage();
    if (f == 0 || f == 10 || f == 20) {
        auto* pulse = new (std::nothrow) CGCmpPulse();
        if (pulse) {
            pulse->Initialize();
            pulse->SetType(GetPulseType());
            pulse->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f);
            RequestOrDelete(stage, MOVE_EFFECT, pulse, kFromCategory, 0, 0);
        }
    }
    // Checked before CountUpFrame, so the bomb ends on the Move that sees frame kLife, after all
    // three pulses have gone out.
    if (f == kLife) SetExist(0);
    if (f == 0) {
        auto* cut = new (std::nothrow) CGCmpBombCutIn();
        if (cut) {
            cut->Initialize();
            cut->SlideIn(0, GetCutInY());
            RequestOrDelete(stage, MOVE_EFFECT, cut, -1, 0, 0);
        }
    }
    CountUpFrame();
    return 1;
}

int CGCmpScreenBomb::Draw(uint32_t, float, int32_t)
{
    return 1;
}

int CGCmpScreenBomb::DrawQueue()
{
    return 1;
}
