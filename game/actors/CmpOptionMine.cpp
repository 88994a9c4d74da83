/*
 * Runs an option turned into a mine. It attacks with ZOUNDS_OPTION_POWER, cannot be damaged and is
 * steered by its two movers through six targets. TakeOver must be called to place it: it copies an
 * option's full motion and aims at a target component. Each Move turns the Rx target, runs the
 * scripted base move and, at counter 120, spawns an explosion at its pose and removes itself. Draw
 * serves three layers: the body through drawers, a spinning burst on layer 17, and hit areas on
 * the debug layer.
 */
#include "game/actors/CmpOptionMine.h"

#include <new>

#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpExp.h"
#include "game/actors/CmpOption.h"
#include "game/actors/MovOption.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/Mover.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kBodyLayer = 13;
constexpr int32_t kBurstLayer = 17;
// The counter is tested before it is incremented: 0 on the first move, so the explosion comes on
// the 121st move.
constexpr int32_t kLife = 120;
}  // namespace

CGCmpOptionMine::CGCmpOptionMine() : m_counter(0), m_targets{} {}

CGCmpOptionMine::~CGCmpOptionMine() = default;

int CGCmpOptionMine::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    m_counter = 0;
    SetPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (float& t : m_targets) t = 0.0f;
    if (!SetCubeHitBox(this, 30.0f)) return 0;
    SetEnableAttacking(1);
    SetPower(GameRules.ZOUNDS_OPTION_POWER);
    SetEnableDamaging(0);
    auto* follow = new (std::nothrow) CGMovOptionMine();
    if (follow && AddMover(follow) < 0) delete follow;
    auto* trigger = new (std::nothrow) CGMovOptionMineTrriger();
    if (trigger && AddMover(trigger) < 0) delete trigger;
    if (!AttachObjectDrawer(this, StageCommonResources.objOption)) return 0;
    return SetRotSequence(0, 2, 1);
}

int CGCmpOptionMine::Move(uint32_t ms, float step)
{
    // The Rx target grows by 0.05 each move before the base move runs.
    AddTarget(AXIS_RX, 0.05f);
    // A failed base move returns early without advancing the counter, which postpones the
    // explosion.
    if (!CGCmpScript::Move(ms, step)) return 0;
    if (m_counter == kLife) {
        auto* exp = new (std::nothrow) CGCmpExp();
        if (exp && exp->Initialize()) {
            exp->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY),
                        GetPos(AXIS_RZ));
            RequestOrDelete(GetStage(), MOVE_EXPLOSION, exp, GetMoveCategory(), ms, 0);
        } else {
            // Covers a failed allocation or a failed Initialize; the mine is still removed.
            delete exp;
        }
        SetExist(0);
    }
    ++m_counter;
    return 1;
}

int CGCmpOptionMine::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    stage->RegistDrawQueue(kBodyLayer, this);
    stage->RegistDrawQueue(kBurstLayer, this);
    // Registers for the debug layer only while debug info or debug drawing is on.
    if (GetDebugInfo() || GetDebugDrawing()) stage->RegistDrawQueue(LAYER_DEBUG, this);
    return 1;
}

int CGCmpOptionMine::Draw(uint32_t ms, float step, int32_t layer)
{
    if (layer == kBodyLayer) return DrawDrawers(ms, step, layer);
    if (layer == LAYER_DEBUG) return DrawHitAreaModels();
    if (layer != kBurstLayer) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    static const int32_t kPattern[4] = {0, 2, 1, 2};
    // kPattern[(counter/2)%4] picks the burst frame; counter 4 gives index 2, which selects object
    // offset 1.
    const int32_t object = Series(StageCommonResources.objBurstOpt00, kPattern[(m_counter / 2) % 4]);
    const float spin = static_cast<float>(m_counter) * 0.25f;
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    ActorDrawObject(dg, object, x, y, z, 0.0f, spin, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
    // The second copy is turned π further about Y, so two bursts spin opposite each other at 0.25
    // rad per move.
    ActorDrawObject(dg, object, x, y, z, 0.0f, static_cast<float>(GetPI()) + spin, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
    return 1;
}

int CGCmpOptionMine::SetTargets(float x, float y, float z, float rx, float ry, float rz)
{
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int32_t i = 0; i < 6; ++i) m_targets[i] = v[i];
    return 1;
}

int CGCmpOptionMine::SetTarget(int32_t i, float v) { m_targets[i] = v; return 1; }
float CGCmpOptionMine::GetTarget(int32_t i) { return m_targets[i]; }
int CGCmpOptionMine::AddTarget(int32_t i, float v) { m_targets[i] += v; return 1; }

int CGCmpOptionMine::TakeOver(CGComponent* target, CGComponent* option)
{
    // Returns 0 with nothing changed if either pointer is null.
    if (!target || !option) return 0;
    const CGCoordinate* from = option->GetCoordinate();
    CGCoordinate* to = GetCoordinate();
    // Copies position, velocity and acceleration on every axis, so the mine carries on moving
    // exactly as the option did.
    for (int32_t axis = 0; axis < COORD_AXES; ++axis) {
        to->SetPos(axis, from->GetPos(axis));
        to->SetVel(axis, from->GetVel(axis));
        to->SetAcc(axis, from->GetAcc(axis));
    }
    SetAlpha(option->GetAlpha());
    // Only a CGCmpOption supplies the Ry and Rz targets; the Rx target keeps its previous value in
    // every case.
    if (auto* o = dynamic_cast<CGCmpOption*>(option)) {
        m_targets[AXIS_RY] = o->GetTarget(AXIS_RY);
        m_targets[AXIS_RZ] = o->GetTarget(AXIS_RZ);
    }
    m_targets[AXIS_X] = target->GetPos(AXIS_X);
    m_targets[AXIS_Y] = target->GetPos(AXIS_Y);
    m_targets[AXIS_Z] = target->GetPos(AXIS_Z);
    return 1;
}
