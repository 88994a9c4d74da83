/*
 * Runs a ring that grows while it fades out. The type picks the kind: 1 or 2 for a projected
 * sprite, 4 for a 3D object, both on layer 10 with the z-buffer guard held. Initialize sets alpha
 * 1, alpha mode 2 and size 0.5. SetType must be called afterwards, since the default type -1 is
 * not queued. The first Move or Draw then removes the pulse.
 */
#include "game/actors/CmpPulse.h"

#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 10;
int IsSpriteType(int32_t t) { return t == 1 || t == 2; }
}  // namespace

CGCmpPulse::CGCmpPulse()
{
    CGCmpPulse::InitMembers();
}

CGCmpPulse::~CGCmpPulse()
{
    // The destructor resets the members through this class's own release.
    CGCmpPulse::ReleaseMembers();
}

int CGCmpPulse::InitMembers()
{
    m_type = -1;
    m_size = 1.0f;
    return 1;
}

int CGCmpPulse::ReleaseMembers()
{
    CGCmpPulse::InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpPulse::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    SetAlpha(1.0f);
    SetAlphaMode(2);
    m_size = 0.5f;
    return 1;
}

int CGCmpPulse::SetType(int32_t type)
{
    // A refused type returns 0 and keeps the previous one.
    if (!IsSpriteType(type) && type != 4) return 0;
    m_type = type;
    return 1;
}

int CGCmpPulse::MoveSprite()
{
    // At +0.15 size and -0.01 alpha per move, the sprite ring lasts about 100 moves and grows from
    // 0.5 to about 15.5.
    m_size += 0.15f;
    AddAlpha(-0.01f);
    if (GetAlpha() <= 0.0f) SetExist(0);
    return 1;
}

int CGCmpPulse::MoveObject()
{
    // At -0.03 alpha per move, the object ring lasts about 34 moves and grows to about 3.9.
    m_size += 0.1f;
    AddAlpha(-0.03f);
    if (GetAlpha() <= 0.0f) SetExist(0);
    return 1;
}

int CGCmpPulse::Move(uint32_t, float)
{
    if (IsSpriteType(m_type)) {
        MoveSprite();
    } else if (m_type == 4) {
        MoveObject();
    } else {
        // Any type other than 1, 2 or 4, including the default -1, removes the pulse.
        SetExist(0);
    }
    CountUpFrame();
    return 1;
}

int CGCmpPulse::Draw(uint32_t, float, int32_t layer)
{
    if (IsSpriteType(m_type)) return DrawSprite(layer);
    if (m_type == 4) return DrawObject(layer);
    SetExist(0);
    return 1;
}

int CGCmpPulse::DrawSprite(int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    int x = 0, y = 0;
    dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &x, &y);
    ZBufferOff z(dg);
    ActorDrawSprite(dg, StageCommonResources.sprPulse, x, y, 0.0f, m_size, m_size, ActorColor(GetAlpha255(), 0xFFFFFF),
                    0.0f);
    return 1;
}

int CGCmpPulse::DrawObject(int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    ZBufferOff z(dg);
    ActorDrawObject(dg, StageCommonResources.objMiddlePulse, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z),
                    GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), GetAlpha255(), 1.0f, 1.0f, 1.0f, m_size);
    return 1;
}

int CGCmpPulse::DrawQueue()
{
    // An unusable type returns 1 without registering, so the pulse is never drawn.
    if (!IsSpriteType(m_type) && m_type != 4) return 1;
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
