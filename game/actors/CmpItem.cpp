/*
 * Makes a pick-up. Configure sets its kind, hit box, power and drawer. The first Move gives it a
 * random outward kick; every Move then applies the current character's pull, steps the physics,
 * refreshes the transforms and removes the item once it leaves a fixed box. When touched,
 * CreateReflectComSets counts the item, adds score and builds a flow message whose value is the
 * item's power, and Vanish plays the pick-up sound and removes it. Draw shows the body on its
 * layer and, while the item is attracted, a translucent field ring on layer 18.
 */
#include "game/actors/CmpItem.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/script/ComSet.h"

namespace {
constexpr int32_t kBodyLayer = 13;
constexpr int32_t kRingLayer = 18;
constexpr float kReach = 200.0f;
}  // namespace

CGCmpItem::CGCmpItem() : m_moveCount(0)
{
    CGCmpItem::InitMembers();
}

CGCmpItem::~CGCmpItem()
{
    CGCmpItem::ReleaseMembers();
}

int CGCmpItem::InitMembers()
{
    // A move count of 0 is what makes the next Move launch the item.
    m_moveCount = 0;
    m_attracted = 0;
    m_kind = -1;
    m_layer = kBodyLayer;
    return 1;
}

int CGCmpItem::ReleaseMembers()
{
    CGComponent::ReleaseMembers();
    m_kind = -1;
    m_layer = kBodyLayer;
    m_attracted = 0;
    return 1;
}

int CGCmpItem::Initialize()
{
    m_kind = -1;
    m_attracted = 0;
    return 1;
}

int CGCmpItem::SetItemCode(int32_t code)
{
    m_kind = code;
    return 1;
}

int32_t CGCmpItem::GetItemCode()
{
    return m_kind;
}

int CGCmpItem::Configure(int32_t code)
{
    // Only codes 0 and 1 are accepted. Code 0, the flow item, gets shield 0 and power 5, and that
    // power later becomes the flow amount; code 1 keeps whatever power it already had.
    if (code != 0 && code != 1) {
        PrintError("CGCmpItem::Configure : 不正なコード番号[%d]が指定されました。\n", code);
        return 0;
    }
    m_layer = kBodyLayer;
    if (!SetCubeHitBox(this, 32.0f)) return 0;
    SetItemCode(code);
    if (code == 0) {
        SetShield(0);
        SetPower(5);
    }
    const int32_t object = code == 0 ? StageCommonResources.objItemFlow : StageCommonResources.objItemPowerUp;
    if (object < 0) return 1;  // nothing to draw; the item still plays its part
    auto* drawer = new (std::nothrow) CGDrw3DObject();
    if (!drawer) return 0;
    drawer->Configure(object, 1.0f, 1.0f, 1.0f, 1.0f);
    drawer->AddLayer(m_layer);
    // A negative result means the drawer was not added, so it is deleted here.
    if (AddDrawer(drawer) < 0) {
        delete drawer;
        return 0;
    }
    return 1;
}

int CGCmpItem::CreateReflectComSets(ComSetList& list)
{
    CGStageCommon* stage = StageCommonOf(this);
    if (stage) stage->CountUpItem();
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (state) state->AddScore(static_cast<int64_t>(GameRules.ITEM_SCORE));
    // The flow amount is the item's power; a flow item sends 5. A failed Add deletes the message,
    // and the delete is harmless when creation returned null.
    CGComSet* flow = CGComSet::CreateImaginationFlow(CGRndLong(GetPower(), 0, 0));
    if (!flow || list.Add(flow) < 0) {
        delete flow;
        PrintError("CGCmpScript::CreateReflectComSets : ImaginationFlow送信の ComSet 作成に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpItem::Vanish()
{
    PlayActorSound(StageCommonResources.wavItemGet);
    SetExist(0);
    return 1;
}

void CGCmpItem::Launch()
{
    // Float throughout: an integer division would give only 2 or 3.
    const float kick = 2.0f + 2.0f * static_cast<float>(MzRand() & 511) / 512.0f;
    // The kick is added to the existing X velocity, and -0.1 acceleration makes the item drift
    // back left.
    AddVel(AXIS_X, kick);
    SetAcc(AXIS_X, -0.1f);
    // The Y velocity is set to -4 up to just under 4: 8·(0..511)/512 − 4.
    SetVel(AXIS_Y, 8.0f * static_cast<float>(MzRand() & 511) / 512.0f - 4.0f);
    // Each rotation axis gets its own random spin.
    for (int32_t axis = AXIS_RX; axis <= AXIS_RZ; ++axis) SetVel(axis, ActorRand() / 10.0f);
}

void CGCmpItem::Magnet(const CGComponent* target)
{
    float d[3];
    for (int32_t axis = 0; axis < 3; ++axis) d[axis] = target->GetGlobalPos(axis) - GetPos(axis);
    // m is the squared distance. Under 1 unit nothing changes, which avoids dividing by a
    // near-zero length.
    const float m = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (m < 1.0f) return;
    const float r = std::sqrt(m);
    if (r > kReach) {
        // The last pull stays.
        m_attracted = 0;
        return;
    }
    m_attracted = 1;
    // Acceleration is the unit direction times 20000/r². For example, r = 100 gives a pull of 2,
    // and r = 200 gives 0.5.
    for (int32_t axis = 0; axis < 3; ++axis) SetAcc(axis, d[axis] * (20000.0f / m) / r);
}

int CGCmpItem::Move_Sayuki()
{
    CGStageCommon* stage = StageCommonOf(this);
    CGComponent* jiki = stage ? stage->GetJiki(0) : nullptr;
    if (jiki) Magnet(jiki);
    return 1;
}

int CGCmpItem::Move_Iruka()
{
    CGStageCommon* stage = StageCommonOf(this);
    CGComponent* jiki = stage ? stage->GetJiki(0) : nullptr;
    // The dolphin is taken as the ship's first slave.
    CGComponent* iruka = jiki ? jiki->GetSlave(0) : nullptr;
    if (iruka) Magnet(iruka);
    return 1;
}

int CGCmpItem::Move_Hitomi()
{
    CGStageCommon* stage = StageCommonOf(this);
    CGComponent* jiki = stage ? stage->GetJiki(0) : nullptr;
    if (!jiki) return 1;
    float d[3];
    for (int32_t axis = 0; axis < 3; ++axis) d[axis] = jiki->GetGlobalPos(axis) - GetPos(axis);
    const float r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Within 200 units of the ship the item goes to the ship; beyond that it is pulled toward the
    // dolphin.
    if (r > kReach) {
        m_attracted = 0;
        if (!Move_Iruka()) {
            PrintError("CGCmpItem::Move_Hitomi : イルカの関連処理で失敗しました。\n");
            return 0;
        }
        return 1;
    }
    Magnet(jiki);
    return 1;
}

int CGCmpItem::Move_Misaki()
{
    CGStageCommon* stage = StageCommonOf(this);
    CGComponent* jiki = stage ? stage->GetJiki(0) : nullptr;
    // This pull works only on the frame button 0 is pushed. It sets the velocity to 12 toward the
    // ship and does not touch m_attracted.
    if (!jiki || !g_DIControl.GetButtonPush(0)) return 1;
    float d[3];
    for (int32_t axis = 0; axis < 3; ++axis) d[axis] = jiki->GetGlobalPos(axis) - GetPos(axis);
    const float r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // On the ship itself there is no direction: the item keeps its velocity.
    if (r < 1e-6f) return 1;
    for (int32_t axis = 0; axis < 3; ++axis) SetVel(axis, 12.0f * d[axis] / r);
    return 1;
}

int CGCmpItem::Move(uint32_t, float step)
{
    if (m_moveCount == 0) Launch();
    CGTarvoState* state = CGTarvoState::GetInstance();
    // Characters 1 to 3 each have a pull, and any other value has none. The pull results are not
    // checked.
    switch (state ? state->GetCharacter() : -1) {
    case 1: Move_Sayuki(); break;
    case 2: Move_Misaki(); break;
    case 3: Move_Hitomi(); break;
    default: break;
    }
    if (!CalculateNextState(step)) {
        PrintError("CGCmpItem::Move : CalculateNextState に失敗しました。\n");
        return 0;
    }
    // The order matters: physics first, then the local matrix, then the slaves' matrices built
    // from it, and finally the previous position is saved.
    if (!GetCoordinate()->PrepareLocalTransformMatrix()) {
        PrintError("CGCmpItem::Move : PrepareLocalTransformMatrix に失敗しました。\n");
        return 0;
    }
    if (!ComposeSlaveMatrices()) {
        PrintError("CGCmpItem::Move : ComposeTransformMatrix に失敗しました。\n");
        return 0;
    }
    if (!GetCoordinate()->SavePrevPosition()) {
        PrintError("CGCmpItem::Move : SavePrevPosition に失敗しました。\n");
        return 0;
    }
    const float x = GetGlobalPos(AXIS_X), y = GetGlobalPos(AXIS_Y);
    // An item leaving X -500 to 600 or Y -300 to 300 is removed.
    if (x < -500.0f || x > 600.0f || y < -300.0f || y > 300.0f) SetExist(0);
    ++m_moveCount;
    return 1;
}

int CGCmpItem::Draw(uint32_t ms, float step, int32_t layer)
{
    // The body draws on its own layer and on the debug layer. The ring draws only while attracted,
    // and a missing graphics control is not treated as an error.
    if (layer == m_layer || layer == LAYER_DEBUG) {
        if (!DrawDrawers(ms, step, layer)) return 0;
    }
    if (layer == kRingLayer && m_attracted == 1) {
        CDGControl* dg = GetSceneDGControl();
        if (!dg) return 1;
        CullOff cull(dg);
        ActorDrawObject(dg, StageCommonResources.objInvincibleField, GetGlobalPos(AXIS_X), GetGlobalPos(AXIS_Y),
                        GetGlobalPos(AXIS_Z), GetGlobalPos(AXIS_RX), GetGlobalPos(AXIS_RY), GetGlobalPos(AXIS_RZ), 255,
                        1.0f, 1.0f, 1.0f, 0.7f);
    }
    return 1;
}

int CGCmpItem::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    // The item registers on both layers every frame, whether or not it is attracted; the
    // registration results are not checked.
    stage->RegistDrawQueue(m_layer, this);
    stage->RegistDrawQueue(kRingLayer, this);
    if (GetDrawHitArea() == 1 || GetDebugDrawing() == 1) stage->RegistDrawQueue(LAYER_DEBUG, this);
    return 1;
}
