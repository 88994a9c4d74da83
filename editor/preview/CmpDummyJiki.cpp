#include "editor/preview/CmpDummyJiki.h"

#include <cmath>

#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "media/input/DIControl.h"
#include "scene/core/SceneGraphics.h"

namespace {
constexpr float kRestPitch = -1.2f;
constexpr float kPitchStep = 0.06f;

float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

CGCmpDummyJiki::~CGCmpDummyJiki() = default;

int CGCmpDummyJiki::Move(uint32_t, float)
{
    const DICONTROL& input = g_DIControl;
    // Ten units per frame for each pressed direction; opposite keys cancel each other.
    if (input.IsRight()) AddPos(AXIS_X, 10.0f);
    if (input.IsLeft()) AddPos(AXIS_X, -10.0f);
    if (input.IsUp()) AddPos(AXIS_Y, 10.0f);
    if (input.IsDown()) AddPos(AXIS_Y, -10.0f);
    // Keeps the ship inside a 640 by 480 box centred on the origin.
    SetPos(AXIS_X, Clamp(GetPos(AXIS_X), -320.0f, 320.0f));
    SetPos(AXIS_Y, Clamp(GetPos(AXIS_Y), -240.0f, 240.0f));
    float pitch = GetPos(AXIS_RX);
    if (input.IsUp()) pitch -= kPitchStep;
    if (input.IsDown()) pitch += kPitchStep;
    // With neither key held, the pitch eases back by one step per frame and snaps to rest once
    // within a step; from -1.0 it goes to -1.06, -1.12, -1.18, then -1.2.
    if (!input.IsUp() && !input.IsDown()) {
        if (std::fabs(pitch - kRestPitch) < kPitchStep) {
            pitch = kRestPitch;
        } else {
            pitch += pitch < kRestPitch ? kPitchStep : -kPitchStep;
        }
    }
    SetPos(AXIS_RX, Clamp(pitch, -1.6f, -0.8f));
    CountUpFrame();
    return 1;
}

int CGCmpDummyJiki::Draw(uint32_t, float, int32_t layer)
{
    if (layer == LAYER_3DOBJECT) {
        CDGControl* dg = GetSceneDGControl();
        if (!dg) return 0;
        return dg->Draw3DObject(CGStageVLX::GetJikiModel(), GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z),
                                GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), 255, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (layer == LAYER_DEBUG && GetDebugInfo() == 1) return DrawDebugInfo3D();
    return 1;
}

int CGCmpDummyJiki::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    return stage->RegistDrawQueue(LAYER_3DOBJECT, this) && stage->RegistDrawQueue(LAYER_DEBUG, this);
}
