/*
 * Two scene effects. CGCmpSimpleESP draws one sprite at the component's own position and can step
 * through consecutive sprite indices every m_step frames, queued on a single layer.
 * CGCmpMotionBlur queues itself on three layers and does one step of a ping-pong between two
 * render targets on each: pick and clear this frame's target, overlay last frame's target at the
 * fading alpha, then copy the result to the back buffer. Start, Stop and FadeAlpha drive the blur,
 * and Move applies the fade once per frame.
 */
#include "scene/kit/CmpSpriteEffect.h"

#include "base/LogFile.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/KitDraw.h"

// ---- sprite effect ----

CGCmpSimpleESP::CGCmpSimpleESP()
{
    Defaults();
}

CGCmpSimpleESP::~CGCmpSimpleESP() = default;

// Shared by the constructor, InitMembers, ReleaseMembers and Initialize, so all four leave the
// same state: no sprite (-1), unit scale, LAYER_ALPHA2D and animation off.
int CGCmpSimpleESP::Defaults()
{
    m_sprite = -1;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_layer = LAYER_ALPHA2D;
    m_step = 0;
    m_patternCount = 0;
    m_counter = 0;
    m_pattern = 0;
    return 1;
}

int CGCmpSimpleESP::InitMembers()
{
    return Defaults();
}

int CGCmpSimpleESP::ReleaseMembers()
{
    Defaults();
    return CGComponent::ReleaseMembers();
}

int CGCmpSimpleESP::Initialize()
{
    return Defaults();
}

// The pattern advances before integration. Example: after SetAnimation(3, 4) the pattern steps up
// on every third Move and wraps from 3 back to 0, so GetDrawnSprite cycles m_sprite..m_sprite+3. A
// patternCount of 0 or 1 keeps the pattern at 0.
int CGCmpSimpleESP::Move(uint32_t, float step)
{
    if (m_step > 0) {
        if (++m_counter >= m_step) {
            m_counter = 0;
            if (++m_pattern >= m_patternCount) m_pattern = 0;
        }
    }
    // A failed integration is logged but Move still returns 1; the frame counter does not advance
    // that frame.
    if (CalculateNextState(step))
        CountUpFrame();
    else
        PrintError("CGCmpSimpleESP::Move : 移動に失敗しました。\n");
    return 1;
}

int CGCmpSimpleESP::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    dg->DrawSprite(GetDrawnSprite(), KitX(this), KitY(this), GetPos(AXIS_RZ), m_scaleX, m_scaleY,
                   KitColor(this, 0xFFFFFF), GetPos(AXIS_Z));
    return 1;
}

int CGCmpSimpleESP::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage || !stage->RegistDrawQueue(m_layer, this)) {
        PrintError("CGCmpSimpleESP::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpSimpleESP::SetSprite(int32_t sprite) { m_sprite = sprite; return 1; }
int CGCmpSimpleESP::SetScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; return 1; }
int CGCmpSimpleESP::SetLayer(int32_t layer) { m_layer = layer; return 1; }

int CGCmpSimpleESP::SetAnimation(int32_t step, int32_t patternCount)
{
    m_step = step;
    m_patternCount = patternCount;
    m_counter = 0;
    m_pattern = 0;
    return 1;
}

// ---- motion blur ----

namespace {
constexpr int32_t kBlurOverlayLayer = 24;
}

CGCmpMotionBlur::CGCmpMotionBlur()
{
    Defaults();
}

CGCmpMotionBlur::~CGCmpMotionBlur() = default;

int CGCmpMotionBlur::Defaults()
{
    m_running = 0;
    m_targets[0] = -1;
    m_targets[1] = -1;
    m_alpha.SetValue(-1);
    m_current = 0;
    m_fadeTarget = -1;
    m_fadeStep = 0;
    m_stopAtZero = 0;
    return 1;
}

int CGCmpMotionBlur::InitMembers()
{
    CGComponent::InitMembers();
    return Defaults();
}

int CGCmpMotionBlur::ReleaseMembers()
{
    Defaults();
    return CGComponent::ReleaseMembers();
}

// Unlike Defaults, this keeps the render targets and the current alpha, so a blur set up before
// Initialize survives it.
int CGCmpMotionBlur::Initialize()
{
    m_running = 0;
    m_current = 0;
    m_fadeStep = 0;
    m_stopAtZero = 0;
    m_fadeTarget = -1;
    return 1;
}

int CGCmpMotionBlur::Move(uint32_t, float)
{
    // Fades only while running with a target set; Stop clears the target, so alpha then stays
    // where it is. The zero check runs regardless, so FadeAlpha(0, step, 1) ends the blur once
    // alpha reaches 0.
    if (m_running && m_fadeTarget != -1) m_alpha.Approach(m_fadeTarget, m_fadeStep);
    if (m_alpha.GetValue() == 0 && m_stopAtZero == 1) Stop();
    return 1;
}

int CGCmpMotionBlur::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // Without both targets the scene goes straight to the back buffer and none of the blur layers
    // does anything.
    if (m_targets[0] == -1 || m_targets[1] == -1) {
        dg->SetRenderTargetAsBackBuffer();
        return 1;
    }
    CGScreenMode* screen = GetScreenMode();
    if (layer == LAYER_PREEFFECT) {
        // Each frame renders into the other target, so the target used last frame still holds the
        // previous composited image for the overlay layer.
        m_current = m_current == 0 ? 1 : 0;
        if (!dg->SetRenderTarget(m_targets[m_current]))
            PrintError("CGCmpMotionBlur::Draw : 描画先変更に失敗しました。\n");
        dg->Clear();
    } else if (layer == kBlurOverlayLayer) {
        if (m_running && screen)
            dg->DrawRenderTargetTexture(m_targets[m_current == 0 ? 1 : 0], screen->GetSurfaceWidth(),
                                        screen->GetSurfaceHeight(), m_alpha.GetValue());
    } else if (layer == LAYER_FRONTBUFFER) {
        dg->SetRenderTargetAsBackBuffer();
        if (screen) {
            const RECT* dest = screen->GetDestRect();
            // Copies this frame's target to the back buffer at full alpha, sized to the screen's
            // destination rectangle.
            dg->DrawRenderTargetTexture(m_targets[m_current], dest->right - dest->left, dest->bottom - dest->top, 255);
        }
    }
    return 1;
}

int CGCmpMotionBlur::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage || !stage->RegistDrawQueue(LAYER_PREEFFECT, this) || !stage->RegistDrawQueue(kBlurOverlayLayer, this) ||
        !stage->RegistDrawQueue(LAYER_FRONTBUFFER, this)) {
        PrintError("CGCmpMotionBlur::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpMotionBlur::SetRenderTargets(int32_t first, int32_t second)
{
    m_targets[0] = first;
    m_targets[1] = second;
    return 1;
}

int CGCmpMotionBlur::Start(int32_t alpha)
{
    m_running = 1;
    m_alpha.SetValue(alpha);
    m_fadeTarget = alpha;
    m_current = 0;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    // Both targets are cleared so the first overlay after Start shows no image left from an
    // earlier run.
    for (int32_t target : m_targets) {
        if (target == -1) continue;
        dg->SetRenderTarget(target);
        dg->Clear();
    }
    dg->SetRenderTargetAsBackBuffer();
    return 1;
}

int CGCmpMotionBlur::Stop()
{
    m_running = 0;
    m_current = 0;
    m_fadeTarget = -1;
    return 1;
}

int CGCmpMotionBlur::FadeAlpha(int32_t target, int32_t step, int32_t stopAtZero)
{
    m_fadeTarget = target;
    m_fadeStep = step;
    m_stopAtZero = stopAtZero;
    return 1;
}

int32_t CGCmpMotionBlur::GetAlpha()
{
    return m_alpha.GetValue();
}
