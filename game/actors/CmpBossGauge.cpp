/*
 * Shows the boss life gauge on layer 18. Move reads the master's shield each move, and takes the
 * first reading as the maximum while m_maxValue is still negative. Once the master is gone, Move
 * stops reading, so the last value stays on screen. Draw lays out the label, m_boxCount boxes, a
 * frame stretched to the virtual width and a fill scaled by value over maximum. Initialize and
 * ReleaseMembers set both values back to -1 and the box count to 0.
 */
#include "game/actors/CmpBossGauge.h"

#include "base/LogFile.h"
#include "game/scenes/StageCommonResources.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/KitDraw.h"

namespace {
constexpr int32_t kLayer = 18;
}  // namespace

CGCmpBossGauge::CGCmpBossGauge() : m_maxValue(-1), m_value(-1), m_boxCount(0) {}

CGCmpBossGauge::~CGCmpBossGauge() = default;

int CGCmpBossGauge::ReleaseMembers()
{
    m_maxValue = -1;
    m_value = -1;
    m_boxCount = 0;
    return CGCmpScript::ReleaseMembers();
}

int CGCmpBossGauge::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    m_maxValue = -1;
    m_value = -1;
    m_boxCount = 0;
    if (!SetAlpha(1.0f)) {
        PrintError("CGCmpBossGauge::Initialize : αの設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpBossGauge::SetMaxValue(int32_t v) { m_maxValue = v; return 1; }
int CGCmpBossGauge::SetValue(int32_t v) { m_value = v; return 1; }
int CGCmpBossGauge::SetBoxCount(int32_t n) { m_boxCount = n; return 1; }

int CGCmpBossGauge::Move(uint32_t, float)
{
    // A master that has died is not read again.
    auto* master = dynamic_cast<CGCmpScript*>(GetMaster());
    if (!master || master->GetExist() == 0) return 1;
    // -1 marks an unset maximum; only the first live move sets it, so later shield losses show as
    // a shrinking fill.
    if (m_maxValue < 0 && !SetMaxValue(master->GetShield())) {
        PrintError("CGCmpBossGauge::Move : 最大値設定に失敗しました。\n");
        return 0;
    }
    if (!SetValue(master->GetShield())) {
        PrintError("CGCmpBossGauge::Move : 現在値設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpBossGauge::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(kLayer, this) : 0;
}

int CGCmpBossGauge::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    const _StageCommonResources& r = StageCommonResources;
    const D3DCOLOR colour = KitColor(this, 0xFFFFFF);
    // Negative sprite ids are skipped, and only the x scale varies; y always stays 1.
    auto sprite = [&](int32_t s, int32_t x, int32_t y, float sx) {
        if (s >= 0) dg->DrawSprite(s, x, y, 0.0f, sx, 1.0f, colour, 0.0f);
    };
    sprite(r.sprBOSS_Label, 5, 28, 1.0f);
    for (int32_t i = 0; i < m_boxCount; ++i) sprite(r.sprBOSS_SQ, 69 + 10 * i, 28, 1.0f);
    CGScreenMode* screen = GetScreenMode();
    const int32_t vw = screen ? screen->GetVirtualWidth() : 640;
    // At a virtual width of 640 this gives (640 - 130) / 5 = 102 as the x scale for the middle
    // piece and the full fill.
    const float span = static_cast<float>(vw - 130) / 5.0f;
    sprite(r.sprBOSS_FrameL, 110, 32, 1.0f);
    sprite(r.sprBOSS_FrameR, vw - 16, 32, 1.0f);
    sprite(r.sprBOSS_FrameM, 114, 32, span);
    // Without a maximum above 0 no fill is drawn, which also avoids a divide by zero. Example: a
    // shield of 30 against a maximum of 120 at width 640 gives 0.25 * 102 = 25.5.
    if (m_maxValue > 0)
        sprite(r.sprBOSS_Gauge, 114, 36, static_cast<float>(m_value) / static_cast<float>(m_maxValue) * span);
    return 1;
}
