/*
 * Moves the Zounds ship and fires its shots. CGMovJikiZounds::Mover chooses MoveGameOver once the
 * ship is game over, and MoveNormal otherwise with the stage's forced-position value. MoveNormal
 * sets velocities straight from the input each move, integrates them itself, wraps the rotations
 * and clamps the position to the half view. MoveGameOver scripts a fall with explosions, counted
 * by m_moves, which only it advances in that class. CGMovShotTrrigerZounds::Mover fires paired
 * shots while button 0 is held, spaced by a cooldown and held back while the position is forced.
 */
#include "game/actors/MovJikiZounds.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpExplode.h"
#include "game/actors/CmpJikiZounds.h"
#include "game/actors/CmpShot.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

namespace {

int Forced(CGComponent* c)
{
    CGStageCommon* stage = StageCommonOf(c);
    // 0, no forcing, when the component has no stage common.
    return stage ? stage->GetJikiForcedPos() : 0;
}

// Into -pi to pi.
float Wrap(float a)
{
    const float pi = static_cast<float>(GetPI());
    // Corrects only once, which is enough for angles within one turn of the range: 3.5 becomes
    // about -2.78.
    if (a > pi) a -= 2.0f * pi;
    if (a < -pi) a += 2.0f * pi;
    return a;
}

}  // namespace

int CGMovJikiZounds::Mover(uint32_t ms, float step)
{
    auto* ship = dynamic_cast<CGCmpJikiZounds*>(m_pComponent);
    if (!ship) return 1;
    if (ship->IsGameOver()) {
        if (!MoveGameOver(ms, step)) {
            PrintError("CGMovJikiZounds::Move : MoveGameOver() でエラーが発生しました。\n");
            return 0;
        }
        return 1;
    }
    if (!MoveNormal(step, Forced(ship))) {
        PrintError("CGMovJikiZounds::Move : MoveNormal() でエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

int CGMovJikiZounds::MoveNormal(float step, int32_t forced)
{
    CGComponent* c = m_pComponent;
    const float v = 8.0f * step;
    // Stopping first means a released direction leaves no velocity behind.
    c->StopMove();
    DICONTROL& in = g_DIControl;
    // Left is applied after Right and Down after Up, so those win when both are held.
    if (in.IsRight()) c->SetVel(AXIS_X, v);
    if (in.IsLeft()) c->SetVel(AXIS_X, -v);
    if (in.IsUp()) c->SetVel(AXIS_Y, v);
    if (in.IsDown()) c->SetVel(AXIS_Y, -v);
    // Forced -1 or 1 moves the ship toward x -250 or 250 and y 0 at speed v, on top of the input
    // velocities.
    if (forced == -1 || forced == 1) {
        c->PosTo(AXIS_X, forced == -1 ? -250.0f : 250.0f, v);
        c->PosTo(AXIS_Y, 0.0f, v);
    }
    const float bank = 0.08f * step;
    if (in.IsUp()) c->SetVel(AXIS_RX, -0.1f * step);
    if (in.IsDown()) c->SetVel(AXIS_RX, 0.1f * step);
    if (!in.IsUp() && !in.IsDown()) {
        const float rx = c->GetPos(AXIS_RX);
        // With step 1, bank is 0.08. At rx 0.45, which is within 0.08 of 0.4, the turning stops
        // where it is without snapping to 0.4; at rx 0.6 the velocity becomes -0.08.
        if (std::fabs(rx - 0.4f) <= bank) {
            c->SetVel(AXIS_RX, 0.0f);
        } else {
            c->SetVel(AXIS_RX, rx > 0.4f ? -bank : bank);
        }
    }
    for (int32_t axis = 0; axis < COORD_AXES; ++axis) {
        c->AddPos(axis, c->GetVel(axis));
        // Axes from AXIS_RX upward are wrapped to -pi..pi after each addition.
        if (axis >= AXIS_RX) c->SetPos(axis, Wrap(c->GetPos(axis)));
    }
    // The clamp follows integration, so the ship never ends a move outside the half view.
    const float hw = static_cast<float>(HalfVW()), hh = static_cast<float>(HalfVH());
    if (c->GetPos(AXIS_X) > hw) c->SetPos(AXIS_X, hw);
    if (c->GetPos(AXIS_X) < -hw) c->SetPos(AXIS_X, -hw);
    if (c->GetPos(AXIS_Y) > hh) c->SetPos(AXIS_Y, hh);
    if (c->GetPos(AXIS_Y) < -hh) c->SetPos(AXIS_Y, -hh);
    return 1;
}

int CGMovJikiZounds::MoveGameOver(uint32_t ms, float step)
{
    CGComponent* c = m_pComponent;
    // Set once at the first game-over move; the accelerations then carry the ship through
    // CalculateNextState.
    if (m_moves == 0) {
        c->SetVel(AXIS_Y, 3.0f);
        c->SetVel(AXIS_X, -2.0f);
        c->SetAcc(AXIS_Y, -0.2f);
        c->SetAcc(AXIS_X, 0.1f);
        c->SetAcc(AXIS_RX, 0.003f);
    }
    // From move 45 on, the downward acceleration eases from -0.2 to -0.01.
    if (m_moves == 45) c->SetAcc(AXIS_Y, -0.01f);
    // An explosion and a sound at moves 0, 10, 20 and so on; the sound plays even if the
    // allocation failed.
    if (m_moves % 10 == 0) {
        auto* e = new (std::nothrow) CGCmpExplode();
        if (e) {
            // Its own draws first, then X, Y and Z of its velocity.
            e->Initialize();
            e->SetPos(c->GetPos(AXIS_X), c->GetPos(AXIS_Y), c->GetPos(AXIS_Z));
            const float vx = (ActorRand() - 0.5f) * 32.0f;
            const float vy = (ActorRand() - 0.5f) * 32.0f;
            const float vz = (ActorRand() - 0.5f) * 32.0f;
            e->SetVel(vx, vy, vz);
            RequestOrDelete(c->GetStage(), MOVE_EXPLOSION, e, c->GetMoveCategory(), ms, 0);
        }
        PlayActorSound(StageCommonResources.wavZoundsDown);
    }
    if (!c->CalculateNextState(step)) {
        PrintError("CGMovJikiZounds::MoveGameOver : 次ステートを算出できませんでした。\n");
        return 0;
    }
    // The ship stops existing once it falls below Y -300.
    if (c->GetPos(AXIS_Y) < -300.0f) c->SetExist(0);
    ++m_moves;
    return 1;
}

int CGMovShotTrrigerZounds::Mover(uint32_t ms, float)
{
    auto* ship = dynamic_cast<CGCmpJikiZounds*>(m_pComponent);
    if (!ship || ship->IsGameOver()) return 1;
    const int32_t forced = Forced(ship);
    // Firing sets the cooldown to 4, and the following four moves count it down. While held, a
    // pair therefore fires every 5 moves. The countdown also runs while the button is up or the
    // position is forced.
    if (g_DIControl.GetButtonHold(0) && m_cooldown == 0 && forced == 0) {
        m_cooldown = 4;
        // The two shots are spread by ±12 sin(rx): at rx 0.4 that is about ±4.67 in Y.
        const float dy = 12.0f * std::sin(ship->GetPos(AXIS_RX));
        const char* lines[2] = {"CGMovShotTrrigerZounds::Move : ShotRequest(1).\n",
                                "CGMovShotTrrigerZounds::Move : ShotRequest(2).\n"};
        for (int32_t i = 0; i < 2; ++i) {
            auto* shot = new (std::nothrow) CGCmpShot();
            // A failed shot is deleted and skipped; the other shot still fires and the sound still
            // plays.
            if (!shot || !shot->Initialize()) {
                delete shot;
                continue;
            }
            shot->SetPos(ship->GetPos(AXIS_X) + 10.0f, ship->GetPos(AXIS_Y) + (i == 0 ? dy : -dy),
                         ship->GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f);
            shot->SetVel(16.0f, 0.0f, 0.0f);
            shot->SetPower(GameRules.ZOUNDS_SHOT_POWER);
            RequestOrDelete(ship->GetStage(), MOVE_JIKISHOT, shot, ship->GetMoveCategory(), ms, 0);
            PrintDebug(lines[i]);
        }
        PlayActorSound(StageCommonResources.wavShot);
    } else if (m_cooldown > 0) {
        --m_cooldown;
    }
    ++m_moves;
    return 1;
}
