/*
 * Stage-4 background ball with three sceneries. ShowVariant stores the variant in the file-wide
 * g_variant, fades the sphere and ground pictures so that picture 0 and picture v show, and moves
 * the fog toward white or the night colour. RunPhase calls it on every move of phases 4 to 9, and
 * every move ends with ApplyFog, which packs the three fog channels into one colour. DrawQueue
 * registers the ball on three layers.
 */
#include "game/actors/CmpSt4BackBall.h"

#include "base/LogFile.h"
#include "media/map/ChipMap.h"
#include "platform/Random.h"
#include "scene/core/Stage.h"

namespace {
const BackBallSteer kSteer = {0.15f, 600.0f, 0.0f, 0.0005f};
// Shared by every instance and read through GetCurrentVariant. Initialize sets it back to 1.
int32_t g_variant = 1;
}  // namespace

CGCmpSt4BackBall::CGCmpSt4BackBall() : m_stageCount(0)
{
    m_fogRed.SetValue(255);
    m_fogGreen.SetValue(255);
    m_fogBlue.SetValue(255);
}

CGCmpSt4BackBall::~CGCmpSt4BackBall() = default;

int32_t CGCmpSt4BackBall::GetCurrentVariant() { return g_variant; }

int CGCmpSt4BackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    m_tiltOn = 0;
    SetPose(0.28f, -1.57f, 0.0f, 0.0f, 9.0f);
    m_stageCount = 0;
    m_fogRed.SetValue(255);
    m_fogGreen.SetValue(255);
    m_fogBlue.SetValue(255);
    // The pictures the scene shows at the start (0 and 1) are variant 1's.
    g_variant = 1;
    if (!ApplyFog()) return 0;
    if (!SetReverseScroll(1)) {
        PrintError("CGCmpSt4BackBall:Initialize : 逆向きスクロール許可設定に失敗しました。\n");
        return 0;
    }
    SetShiftMode(1);
    return 1;
}

int CGCmpSt4BackBall::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    for (int32_t layer : {3, 5, 6})
        if (!stage->RegistDrawQueue(layer, this)) return 0;
    return 1;
}

int32_t CGCmpSt4BackBall::CountUpStage()
{
    return ++m_stageCount;
}

int CGCmpSt4BackBall::WrapGround()
{
    const float w = FirstChipWidth();
    CGCoordinate* g = GetGround();
    // Forward wrap: with width 256, X -300 becomes -44 and every ground map's cursor moves one
    // step.
    if (g->GetPos(AXIS_X) < -w) {
        g->AddPos(AXIS_X, w);
        for (int32_t i = 0; i < GetGroundCount(); ++i)
            if (CGChipMap* map = GetGroundMap(i)) map->MoveCursor();
    } else if (g->GetPos(AXIS_X) > w) {
        // Backwards the ground jumps a whole 2w and no map goes back.
        g->SetPos(AXIS_X, -w);
    }
    return 1;
}

int CGCmpSt4BackBall::ApplyFog()
{
    // ARGB with full alpha. For example, red 32, green 32 and blue 48 give 0xFF202030.
    const uint32_t colour = 0xFF000000u + static_cast<uint32_t>(m_fogRed.GetValue()) * 65536u +
                            static_cast<uint32_t>(m_fogGreen.GetValue()) * 256u +
                            static_cast<uint32_t>(m_fogBlue.GetValue());
    return SetFog(0.0f, 1500.0f, colour);
}

int CGCmpSt4BackBall::ShowVariant(int32_t v)
{
    g_variant = v;
    // Picture 0 always fades toward 255, so with v 0 only picture 0 shows.
    for (int32_t i = 0; i < GetBallCount(); ++i) FadeBallTo(i, i == 0 || i == v ? 255 : 0, 2);
    for (int32_t i = 0; i < GetGroundCount(); ++i) FadeGroundTo(i, i == 0 || i == v ? 255 : 0, 2);
    const bool night = v == 2;
    m_fogRed.Approach(night ? 32 : 255, 2);
    m_fogGreen.Approach(night ? 32 : 255, 2);
    m_fogBlue.Approach(night ? 48 : 255, 2);
    return 1;
}

int CGCmpSt4BackBall::RunPhase()
{
    int32_t done = 0;
    switch (GetPhase()) {
    case 0:
        if (GetStage() && GetStage()->GetEventFrame() > 250) NextPhase();
        break;
    case 1:
        SphereRyVelTo(-0.0003f, 0.00003f);
        TurnTo(0.0f, -1.12f, 0.28f, 0.0002f, 0.0002f, 0.0002f, 0, &done);
        if (done) NextPhase();
        break;
    case 2:
        SphereRyVelTo(-0.0003f, 0.00003f);
        GroundVelTo(-5.5f, 0.03f);
        TurnTo(0.0f, 0.0f, 0.0f, 0.0002f, 0.0002f, 0.0002f, 1, &done);
        if (done) NextPhase();
        break;
    case 3: {
        const int32_t spin = SphereRyVelTo(0.0006f, 0.00003f);
        if (GroundVelTo(-5.5f, 0.1f) && spin) NextPhase();
        break;
    }
    case 4:
        ShowVariant(1);
        Steer(kSteer);
        // m_stageCount rises only in CountUpStage, so phase 4 lasts until the stage script first
        // calls it.
        if (m_stageCount > 0) NextPhase();
        break;
    case 5:
        ShowVariant(0);
        Steer(kSteer);
        break;
    case 6:
        ShowVariant(2);
        Steer(kSteer);
        break;
    case 7:
        ShowVariant(1);
        Steer(kSteer);
        break;
    case 8: {
        int32_t v = g_variant;
        // A new variant is drawn only when the event frame is 0; otherwise the current one is
        // kept. A draw equal to the current variant is bumped by one, so drawing 2 while g_variant
        // is 2 gives 0.
        if (GetStage() && GetStage()->GetEventFrame() == 0) {
            v = MzRand() % 3;
            if (v == g_variant) v = (v + 1) % 3;
        }
        ShowVariant(v);
        Steer(kSteer);
        break;
    }
    case 9:
        ShowVariant(2);
        Steer(kSteer);
        break;
    default:
        break;
    }
    // Applied on every move, in every phase, so the fog colours that ShowVariant approaches are
    // passed on as they change.
    return ApplyFog();
}
