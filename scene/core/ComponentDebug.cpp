// The component's debug drawing: its hit-area boxes and its lines of debug
// text.
#include "scene/core/Component.h"

#include <cstdio>

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

int CGComponent::DrawHitAreaModels()
{
    CDGControl* dg = GetSceneDGControl();
    // Returns 0 without logging when no drawing control is available.
    if (!dg) return 0;
    // The lighting state is saved here and restored after the loop, so drawing the boxes leaves it
    // unchanged for later draws.
    int lighting = dg->GetLightingState();
    dg->DisableLighting();
    // ARGB: half-transparent green.
    const D3DCOLOR colour = 0x8000ff00;
    float gx = m_coord.GetGlobalPos(AXIS_X);
    float gy = m_coord.GetGlobalPos(AXIS_Y);
    float gz = m_coord.GetGlobalPos(AXIS_Z);
    for (int32_t i = 0; i < m_hitModels.GetCount(); ++i) {
        CGHitAreaModel* model = *m_hitModels.GetAt(i);
        if (!model) continue;
        // Box corners come as b[0..2] and b[3..5], taken relative to the component and shifted
        // here by its global position.
        const float* b = model->GetBox(m_coord);
        float x[2] = {b[0] + gx, b[3] + gx};
        float y[2] = {b[1] + gy, b[4] + gy};
        float z[2] = {b[2] + gz, b[5] + gz};
        // Four edges along each axis.
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 2; ++k) {
                dg->DrawLine(x[0], y[j], z[k], x[1], y[j], z[k], colour);
                dg->DrawLine(x[j], y[0], z[k], x[j], y[1], z[k], colour);
                dg->DrawLine(x[j], y[k], z[0], x[j], y[k], z[1], colour);
            }
        }
    }
    dg->SetLightingState(lighting);
    return 1;
}

int CGComponent::DrawDebugInfo(int32_t x, int32_t y)
{
    // Disabled info counts as success, so callers see 1.
    if (!m_debugInfo) return 1;
    if (!m_pStage) {
        PrintError("CGComponent::DrawDebugInfo : ステージを取得できませんでした。\n");
        return 0;
    }
    int32_t font = m_pStage->GetDebugFontIndex();
    if (font < 0) {
        PrintError("CGComponent::DrawDebugInfo : フォントのインデックス番号を取得できませんでした。\n");
        return 0;
    }
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // Line n is drawn at y + n * (h + 2); with h = 16 the lines fall at y, y+18, y+36, y+54 and
    // y+72.
    int h = dg->GetCharHeight(font);
    const D3DCOLOR text = 0xffffffff;
    const D3DCOLOR shadow = 0xff0000ff;
    char line[256];
    snprintf(line, sizeof line, "Count=%d", m_frame);
    dg->DrawStringShadow(font, line, x, y, text, shadow);
    snprintf(line, sizeof line, "GlobalPos = ( %.2f , %.2f , %.2f )", m_coord.GetGlobalPos(AXIS_X),
             m_coord.GetGlobalPos(AXIS_Y), m_coord.GetGlobalPos(AXIS_Z));
    dg->DrawStringShadow(font, line, x, y + h + 2, text, shadow);
    snprintf(line, sizeof line, "Pos = ( %.2f , %.2f , %.2f )", m_coord.GetPos(AXIS_X), m_coord.GetPos(AXIS_Y),
             m_coord.GetPos(AXIS_Z));
    dg->DrawStringShadow(font, line, x, y + 2 * h + 4, text, shadow);
    snprintf(line, sizeof line, "Rot = ( %.2f , %.2f , %.2f )", m_coord.GetPos(AXIS_RX), m_coord.GetPos(AXIS_RY),
             m_coord.GetPos(AXIS_RZ));
    dg->DrawStringShadow(font, line, x, y + 3 * h + 6, text, shadow);
    // A null category name prints as an empty string.
    const char* name = GetMoveCategoryName(m_moveCategory);
    snprintf(line, sizeof line, "移動カテゴリ：%s", name ? name : "");
    dg->DrawStringShadow(font, line, x, y + 4 * h + 8, text, shadow);
    return 1;
}

int CGComponent::DrawDebugInfo3D()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    int sx = 0;
    int sy = 0;
    // Projects the local position, not the global one, so for a slave the text is placed from the
    // offset it holds in m_coord.
    dg->ProjectToScreen(m_coord.GetPos(AXIS_X), m_coord.GetPos(AXIS_Y), m_coord.GetPos(AXIS_Z), &sx, &sy);
    return DrawDebugInfo(sx, sy);
}

int CGComponent::DrawDebugInfo2D()
{
    // The X and Y positions are truncated toward zero and used directly as screen coordinates.
    return DrawDebugInfo(static_cast<int32_t>(m_coord.GetPos(AXIS_X)), static_cast<int32_t>(m_coord.GetPos(AXIS_Y)));
}
