/*
 * Plays a looping sprite animation as a stage component. Configure sets the pattern range, pacing,
 * lifetime, layer and projection. Move advances the shown pattern every step frames and marks the
 * component dead once its life has run out. Draw puts the current pattern on the configured layer,
 * using a screen position or a projected 3D point. DrawQueue registers the component on that layer
 * and on the debug layer, the two layers Draw acts on.
 */
#include "scene/kit/Cmp2DAnim.h"

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/KitDraw.h"

// m_projected is set only here and in Configure, so Initialize and ReleaseMembers keep the last
// configured value.
CGCmp2DAnim::CGCmp2DAnim() : m_projected(0)
{
    Defaults();
}

CGCmp2DAnim::~CGCmp2DAnim() = default;

int CGCmp2DAnim::Defaults()
{
    m_first = -1;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_layer = -1;
    m_life = 0;
    m_patternCount = 0;
    m_step = 0;
    m_current = -1;
    return 1;
}

int CGCmp2DAnim::InitMembers()
{
    return Defaults();
}

int CGCmp2DAnim::ReleaseMembers()
{
    Defaults();
    return CGComponent::ReleaseMembers();
}

int CGCmp2DAnim::Initialize()
{
    Defaults();
    return CGComponent::Initialize();
}

int CGCmp2DAnim::Configure(int32_t firstPattern, float scaleX, float scaleY, int32_t layer, int32_t life,
                           int32_t patternCount, int32_t step, int32_t projected)
{
    m_first = firstPattern;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_layer = layer;
    m_life = life;
    m_patternCount = patternCount;
    m_step = step;
    m_projected = projected;
    // Every Configure restarts playback at the first pattern.
    m_current = firstPattern;
    return 1;
}

int CGCmp2DAnim::Move(uint32_t, float)
{
    if (m_step <= 0) {
        PrintError("CGCmp2DAnim : アニメーション切り替えステップ数が０になっています。\n");
        return 0;
    }
    if (m_patternCount <= 0) {
        PrintError("CGCmp2DAnim : 描画できるスプライトのパターン数が０になっています。\n");
        return 0;
    }
    // Example: first 10, count 3, step 4. Frames 4, 8 and 12 show 11, 12 and then 10 again. Frame
    // 0 is skipped, so the first pattern lasts a full step.
    const int32_t f = GetFrame();
    if (f != 0 && f % m_step == 0) {
        ++m_current;
        if (m_current > m_first + m_patternCount - 1) m_current = m_first;
    }
    // One frame per move whatever the stage's step: effects keep their pace.
    if (!CalculateNextState(1.0f)) return 0;
    CountUpFrame();
    // A life of 0 or less never ends the animation. With life 60 the component is marked dead on
    // its 60th move, and RemoveDeadComponents then deletes it.
    if (m_life >= 1 && GetFrame() >= m_life) SetExist(0);
    return 1;
}

int CGCmp2DAnim::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    int x = KitX(this), y = KitY(this);
    // With projected 1, the projected 3D position replaces the KitX/KitY screen position.
    if (m_projected == 1) dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &x, &y);
    const float rz = GetPos(AXIS_RZ);
    // The Z rotation is negated when the graphics coordinate mode is 0.
    const float rotation = dg->GetCoordMode() != 0 ? rz : -rz;
    if (layer == m_layer) dg->DrawSprite(m_current, x, y, rotation, m_scaleX, m_scaleY, KitColor(this, 0xFFFFFF), 0.0f);
    if (layer == LAYER_DEBUG) DrawDebugInfo2D();
    return 1;
}

int CGCmp2DAnim::DrawQueue()
{
    CGStage* stage = GetStage();
    // The component's own layer is registered first, so a failure on the debug layer leaves that
    // first entry queued.
    if (!stage || !stage->RegistDrawQueue(m_layer, this) || !stage->RegistDrawQueue(LAYER_DEBUG, this)) {
        PrintError("CGCmp2DAnim::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}
