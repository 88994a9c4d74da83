/*
 * One arrow label of the boss warning. Each Move lowers alpha by 0.03, grows the scale by 0.02,
 * advances the motion and removes the label once alpha is 0 or less. Starting from alpha 1 that is
 * the 34th move, when the scale is about 1.68. It is drawn only on layer 18, which DrawQueue
 * registers it on.
 */
#include "game/actors/CmpWarningBeepLabel.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 18;
}  // namespace

CGCmpWarningBeepLabel::CGCmpWarningBeepLabel() : m_scale(1.0f), m_kind(0) {}

CGCmpWarningBeepLabel::~CGCmpWarningBeepLabel() = default;

int CGCmpWarningBeepLabel::InitMembers()
{
    // Only the scale is reset; the kind is left as it was.
    m_scale = 1.0f;
    return 1;
}

int CGCmpWarningBeepLabel::ReleaseMembers()
{
    m_scale = 1.0f;
    return CGCmpScript::ReleaseMembers();
}

int CGCmpWarningBeepLabel::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    m_scale = 1.0f;
    SetAlpha(1.0f);
    return 1;
}

int CGCmpWarningBeepLabel::SetKind(int32_t kind)
{
    m_kind = kind;
    return 1;
}

int CGCmpWarningBeepLabel::Move(uint32_t, float step)
{
    AddAlpha(-0.03f);
    m_scale += 0.02f;
    // A failed step is logged but still returns 1. It skips the frame count and the alpha check,
    // so the label lives through that move.
    if (!CalculateNextState(step)) {
        PrintError("CGCmpWarningBeepLabel::Move : 移動に失敗しました。\n");
        return 1;
    }
    CountUpFrame();
    if (GetAlpha() <= 0.0f) SetExist(0);
    return 1;
}

int CGCmpWarningBeepLabel::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    // Any other layer, or no graphics control, draws nothing.
    if (!dg || layer != kLayer) return 1;
    const int32_t sprite = m_kind == 1 ? StageCommonResources.sprwarn_right : StageCommonResources.sprwarn_left;
    // The position is truncated to whole pixels; the colour is white with the current alpha.
    ActorDrawSprite(dg, sprite, static_cast<int32_t>(GetPos(AXIS_X)), static_cast<int32_t>(GetPos(AXIS_Y)), 0.0f,
                    m_scale, m_scale, ActorColor(GetAlpha255(), 0xFFFFFF), 0.0f);
    return 1;
}

int CGCmpWarningBeepLabel::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
