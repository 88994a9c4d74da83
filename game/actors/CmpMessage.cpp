/*
 * Shows one caption. SetKind picks the caption and parks it off the right edge; each Move then
 * slides it toward the centre, counts frames once it has arrived, and after the rest swells and
 * fades it until it removes itself. A kind outside 0 to 5 makes Move and Draw remove the caption
 * and DrawQueue skip it, so a message whose kind was never set disappears on its first frame.
 */
#include "game/actors/CmpMessage.h"

#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 12;
// Kinds 0 to 5 index the six caption sprites; anything else gives -1.
int ValidKind(int32_t k) { return k >= 0 && k <= 5; }

int32_t CaptionSprite(int32_t kind)
{
    const _StageCommonResources& r = StageCommonResources;
    const int32_t sprites[6] = {r.sprF_AutoBombReady, r.sprF_POWERUP, r.sprF_OptionGenerated,
                                r.sprF_ReadyToBurn,   r.sprPowerUp,   r.sprMaxPower};
    return ValidKind(kind) ? sprites[kind] : -1;
}
}  // namespace

CGCmpMessage::CGCmpMessage()
{
    CGCmpMessage::InitMembers();
}

CGCmpMessage::~CGCmpMessage() = default;

int CGCmpMessage::InitMembers()
{
    m_kind = -1;
    m_scale = 1.0f;
    m_restCount = 0;
    return 1;
}

int CGCmpMessage::ReleaseMembers()
{
    CGCmpMessage::InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpMessage::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    // Base setup comes first, then the caption's own fields are reset, so the kind stays -1 until
    // SetKind.
    return CGCmpMessage::InitMembers();
}

int CGCmpMessage::SetKind(int32_t kind)
{
    if (!ValidKind(kind)) return 0;
    m_kind = kind;
    // Starts 200 past the right edge of the virtual screen at y=180.
    SetPos(AXIS_X, static_cast<float>(VirtualW() + 200));
    SetPos(AXIS_Y, 180.0f);
    return 1;
}

int CGCmpMessage::MoveSlide()
{
    int32_t arrived = 0;
    // PosTo sets arrived once the caption reaches half the virtual width.
    PosTo(AXIS_X, static_cast<float>(HalfVW()), 16.0f, &arrived);
    if (arrived) ++m_restCount;
    // The fade begins after 40 counted frames. Scale then grows by 0.2 and alpha drops by 0.05
    // each frame, and the caption leaves when alpha reads exactly zero.
    if (m_restCount > 40) {
        m_scale += 0.2f;
        AddAlpha(-0.05f);
        if (GetAlpha() == 0.0f) SetExist(0);
    }
    return 1;
}

int CGCmpMessage::Move(uint32_t, float)
{
    if (ValidKind(m_kind)) {
        MoveSlide();
    } else {
        SetExist(0);
    }
    CountUpFrame();
    return 1;
}

int CGCmpMessage::DrawCaption()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    return ActorDrawSprite(dg, CaptionSprite(m_kind), static_cast<int32_t>(GetPos(AXIS_X)),
                           static_cast<int32_t>(GetPos(AXIS_Y)), 0.0f, m_scale, m_scale,
                           ActorColor(GetAlpha255(), 0xFFFFFF), 0.0f);
}

int CGCmpMessage::Draw(uint32_t, float, int32_t layer)
{
    if (!ValidKind(m_kind)) {
        SetExist(0);
        return 1;
    }
    if (layer == kLayer) DrawCaption();
    return 1;
}

int CGCmpMessage::DrawQueue()
{
    if (!ValidKind(m_kind)) return 1;
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
