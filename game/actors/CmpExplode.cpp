/*
 * Animates one explosion mesh. Initialize attaches a CGMovExplode and a CGDrwExplode, then picks a
 * base scale of 3 plus 2 times ActorRand(). The mover integrates the component itself: on every
 * axis it adds acceleration into velocity and velocity into position, and it removes the component
 * at its 32nd call. The drawer counts its own draws, lowering the alpha by 8 and shrinking the
 * scale by 0.5 each time, and stops drawing once the scale reaches 0.
 */
#include "game/actors/CmpExplode.h"

#include <new>

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

CGCmpExplode::CGCmpExplode() = default;

CGCmpExplode::~CGCmpExplode() = default;

int CGCmpExplode::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    auto* mover = new (std::nothrow) CGMovExplode();
    if (mover && (!mover->SetComponent(this) || AddMover(mover) < 0)) delete mover;
    auto* drawer = new (std::nothrow) CGDrwExplode();
    // drawer is cleared when it could not be attached, so Setup runs only on an attached drawer.
    if (drawer && (!drawer->SetComponent(this) || AddDrawer(drawer) < 0)) {
        delete drawer;
        drawer = nullptr;
    }
    float base = 3.0f + 2.0f * ActorRand();
    if (drawer) drawer->Setup(StageCommonResources.objExplode, base);
    return 1;
}

int CGCmpExplode::Draw(uint32_t ms, float step, int32_t layer)
{
    return DrawDrawers(ms, step, layer);
}

int CGCmpExplode::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(LAYER_3DOBJECT, this) : 0;
}

int CGMovExplode::Mover(uint32_t, float)
{
    CGComponent* c = m_pComponent;
    if (!c) return 1;
    // The count is checked before integrating, so the 32nd call still moves the mesh once more.
    if (++m_counter == 32) c->SetExist(0);
    // Velocity is updated before position, so this call's acceleration already shows in this move.
    for (int32_t axis = 0; axis < COORD_AXES; ++axis) c->AddVel(axis, c->GetAcc(axis));
    for (int32_t axis = 0; axis < COORD_AXES; ++axis) c->AddPos(axis, c->GetVel(axis));
    return 1;
}

CGDrwExplode::CGDrwExplode() : m_object(-1), m_baseScale(0.0f), m_counter(0), m_alpha(255) {}

int CGDrwExplode::Setup(int32_t object, float baseScale)
{
    m_object = object;
    m_baseScale = baseScale;
    m_counter = 0;
    m_alpha = 255;
    if (!m_pComponent) return 1;
    // Rx, Ry, Rz positions, then their velocities.
    for (int32_t axis = AXIS_RX; axis <= AXIS_RZ; ++axis) m_pComponent->SetPos(axis, ActorRand() - 0.5f);
    for (int32_t axis = AXIS_RX; axis <= AXIS_RZ; ++axis) m_pComponent->SetVel(axis, ActorRand() - 0.5f);
    return 1;
}

int CGDrwExplode::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintError("CGDrwExplode::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    if (!m_pComponent) return 1;
    // The alpha stays at 0 instead of going negative; from 255 it reads 7 after 31 draws and 0 at
    // the 32nd.
    m_alpha = m_alpha < 8 ? 0 : m_alpha - 8;
    // Example: a base of 4 gives 4, 3.5, 3 and so on, and reaches 0 at the ninth draw, which is
    // skipped.
    const float scale = m_baseScale - 0.5f * static_cast<float>(m_counter);
    // Past its base scale the mesh would regrow mirrored: it is spent.
    if (scale <= 0.0f) return 1;
    const CGComponent* c = m_pComponent;
    if (!ActorDrawObject(dg, m_object, c->GetPos(AXIS_X), c->GetPos(AXIS_Y), c->GetPos(AXIS_Z), c->GetPos(AXIS_RX),
                         c->GetPos(AXIS_RY), c->GetPos(AXIS_RZ), m_alpha, 1.0f, 1.0f, 1.0f, scale)) {
        PrintError("CGDrwExplode::Draw : 爆発の描画に失敗しました。\n");
        return 0;
    }
    // The counter advances only after a drawn frame, so once the scale hits 0 every later draw is
    // skipped too.
    ++m_counter;
    return 1;
}
