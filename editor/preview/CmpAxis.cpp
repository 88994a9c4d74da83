/*
 * Draws the preview pane's overlay on a CGStageVLX stage: a line along each axis for the chart's
 * clip area, the setting's reference cube as a wireframe box, and a small axis cross offset from
 * the projected origin. DrawQueue registers the component on two layers, but Draw acts only on the
 * no-light 3D layer, and only when the stage has both a preview chart and a preview setting. Each
 * such call runs DrawClipArea, DrawReferCube and DrawAxes in that order and reads fresh values
 * every frame.
 */
#include "editor/preview/CmpAxis.h"

#include <cmath>

#include "base/LogFile.h"
#include "editor/core/VLXSetting.h"
#include "editor/engine/ScriptText.h"
#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/MTCData.h"

namespace {
// Indexed by axis (X, Y, Z), so one axis's clip line and its labels share a colour.
const D3DCOLOR kAxisColours[3] = {0xFF30FF30, 0xFFFFFF30, 0xFFFF30FF};
const D3DCOLOR kCubeColour = 0xFF4040FF;
const D3DCOLOR kCrossColour = 0xFFE0E0E0;

}  // namespace

CGCmpAxis::~CGCmpAxis() = default;

int CGCmpAxis::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    // Both registrations must succeed; if the first one fails, the debug-layer registration is
    // never attempted.
    return stage->RegistDrawQueue(LAYER_3DOBJECT_NOLIGHT, this) && stage->RegistDrawQueue(LAYER_DEBUG, this);
}

int CGCmpAxis::Draw(uint32_t, float, int32_t layer)
{
    auto* stage = dynamic_cast<CGStageVLX*>(GetStage());
    // Other layers, and a stage without preview data, count as success, so they never raise an
    // error.
    if (layer != LAYER_3DOBJECT_NOLIGHT || !stage || !stage->GetPreviewChart() || !stage->GetPreviewSetting()) return 1;
    // A clip-area failure ends the frame before the cube and the cross are drawn; the results of
    // the other two calls are not checked.
    if (!DrawClipArea(*stage->GetPreviewChart(), *stage->GetPreviewSetting())) {
        PrintError("CGCmpAxis::Draw : クリッピングエリアの描画に失敗しました。\n");
        return 0;
    }
    DrawReferCube(*stage->GetPreviewSetting());
    DrawAxes(*stage->GetPreviewSetting());
    return 1;
}

int CGCmpAxis::DrawClipArea(const CGMTCData& chart, const CVLXSetting& setting)
{
    if (setting.GetViewClipArea() == 0) return 1;
    CDGControl* dg = GetSceneDGControl();
    CGStage* stage = GetStage();
    if (!dg || !stage) return 0;
    // c holds the three "from" values, then the three "to" values, so c[axis] and c[axis + 3] are
    // the two ends of one axis; for axis 1 with c[1] = -50 and c[4] = 80, the line runs from (0,
    // -50, 0) to (0, 80, 0).
    const float* c = chart.GetClipArea();
    for (int axis = 0; axis < 3; ++axis) {
        float from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
        from[axis] = c[axis];
        to[axis] = c[axis + 3];
        if (!dg->DrawLine(from[0], from[1], from[2], to[0], to[1], to[2], kAxisColours[axis])) return 0;
    }
    static const char* const kNames[3] = {"ClipX", "ClipY", "ClipZ"};
    const int32_t font = stage->GetDebugFontIndex();
    const int h = dg->GetCharHeight(font) + 2;
    for (int axis = 0; axis < 3; ++axis) {
        // An axis with equal ends still had its zero-length line drawn above, but it gets no
        // labels.
        if (c[axis] == c[axis + 3]) continue;
        for (int end = 0; end < 2; ++end) {
            float p[3] = {0, 0, 0};
            p[axis] = c[axis + 3 * end];
            int x = 0, y = 0;
            dg->ProjectToScreen(p[0], p[1], p[2], &x, &y);
            CGStr value(end == 0 ? "From(" : "To(");
            value.Append(vlxtext::Float1(c[axis + 3 * end]));
            value.Append(")");
            dg->DrawString(font, kNames[axis], x, y, kAxisColours[axis]);
            dg->DrawString(font, value.GetText(), x, y + h, kAxisColours[axis]);
        }
    }
    return 1;
}

int CGCmpAxis::DrawReferCube(const CVLXSetting& setting)
{
    if (setting.GetViewReferCube() == 0) return 1;
    CDGControl* dg = GetSceneDGControl();
    CGStage* stage = GetStage();
    if (!dg || !stage) return 0;
    const float* b = setting.GetReferCube();
    // b holds one corner, then the opposite corner; each (i, j) pair picks one of four edges
    // parallel to each axis, giving twelve edges. The DrawLine results are ignored.
    const float x[2] = {b[0], b[3]}, y[2] = {b[1], b[4]}, z[2] = {b[2], b[5]};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            dg->DrawLine(x[0], y[i], z[j], x[1], y[i], z[j], kCubeColour);
            dg->DrawLine(x[i], y[0], z[j], x[i], y[1], z[j], kCubeColour);
            dg->DrawLine(x[i], y[j], z[0], x[i], y[j], z[1], kCubeColour);
        }
    }
    const int32_t font = stage->GetDebugFontIndex();
    const int h = dg->GetCharHeight(font) + 2;
    int sx = 0, sy = 0;
    dg->ProjectToScreen(b[0], b[1], b[2], &sx, &sy);
    dg->DrawString(font, "ReferCube", sx, sy, kCubeColour);
    dg->DrawString(font, vlxtext::Point(b[0], b[1], b[2]).GetText(), sx, sy + h, kCubeColour);
    dg->DrawString(font, (CGStr("  to ") + vlxtext::Point(b[3], b[4], b[5])).GetText(), sx, sy + 2 * h, kCubeColour);
    return 1;
}

int CGCmpAxis::DrawAxes(const CVLXSetting&)
{
    CDGControl* dg = GetSceneDGControl();
    auto* stage = dynamic_cast<CGStageVLX*>(GetStage());
    if (!dg || !stage) return 0;
    CGComponent* camera = stage->GetCamera(0);
    float distance = 0.0f;
    if (camera) {
        const float cx = camera->GetPos(AXIS_X), cy = camera->GetPos(AXIS_Y), cz = camera->GetPos(AXIS_Z);
        distance = std::sqrt(cx * cx + cy * cy + cz * cz);
    }
    // The cross scales with the camera's distance from the world origin; a camera at (0, 0, 500)
    // gives arms 30 units long. With no camera, the arms collapse to zero.
    const float length = 0.06f * distance;
    const float ends[4][3] = {{0, 0, 0}, {length, 0, 0}, {0, length, 0}, {0, 0, length}};
    // Every projected point moves by this offset; in a 640 by 480 view, that is 290 pixels toward
    // smaller x and 210 toward larger y.
    const int shiftX = 30 - stage->GetViewWidth() / 2;
    const int shiftY = stage->GetViewHeight() / 2 - 30;
    int px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        dg->ProjectToScreen(ends[i][0], ends[i][1], ends[i][2], &px[i], &py[i]);
        px[i] += shiftX;
        py[i] += shiftY;
    }
    static const char* const kLabels[3] = {"X", "Y", "Z"};
    const int32_t font = stage->GetDebugFontIndex();
    for (int i = 1; i < 4; ++i) {
        dg->DrawLine2D(px[0], py[0], px[i], py[i], kCrossColour);
        dg->DrawString(font, kLabels[i - 1], px[i], py[i], kCrossColour);
    }
    return 1;
}
