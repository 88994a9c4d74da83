/*
 * A scrolling backdrop component. On its first frame Move gives it an X speed of 1.5 and steps it.
 * Move then moves a separate planet coordinate, which slides left until its X reaches -1000 while
 * turning about Y. DrawQueue registers the same component on layers 9 and 10, and Draw chooses
 * what to paint from the layer it is called with. On layer 9 it paints the background, then the
 * planet and its air. On layer 10 it paints two copies of the star graphic at 2x and 4x the
 * component's X.
 */
#include "game/actors/CmpBackGRP.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/StageResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayerBack = 9;
constexpr int32_t kLayerStars = 10;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// A graphic the stage's script lacks (-1, logged when looked up) is left out.
int Graphic(CDGControl* dg, int32_t graphic, int32_t x, int32_t y)
{
    return graphic < 0 ? 1 : dg->DrawGraphic(graphic, x, y, kWhite, 0.0f);
}
}  // namespace

CGCmpBackGRP::CGCmpBackGRP() = default;

CGCmpBackGRP::~CGCmpBackGRP() = default;

int CGCmpBackGRP::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    m_planet.Initiailze();
    m_planet.SetPos(-450.0f, 360.0f, -1050.0f, 0.0f, 0.0f, 0.0f);
    return 1;
}

int CGCmpBackGRP::Move(uint32_t ms, float step)
{
    // The speed is set on frame 0 only, and CalculateNextState then advances the component by it.
    if (GetFrame() == 0) SetVel(1.5f, 0.0f, 0.0f);
    CalculateNextState(step);
    return MovePlanet(ms, step);
}

int CGCmpBackGRP::MovePlanet(uint32_t, float step)
{
    // From -450 the planet drifts left at 0.3 until its X is -1000 or less, then it holds there.
    m_planet.SetVel(AXIS_X, m_planet.GetPos(AXIS_X) > -1000.0f ? -0.3f : 0.0f);
    m_planet.SetPos(AXIS_RX, 0.0f);
    // Only the Y turn moves. Its speed is scaled by step, while RX is reset to 0 and RZ to 0.5 on
    // every move.
    m_planet.SetVel(AXIS_RY, step * -0.0007f);
    m_planet.SetPos(AXIS_RZ, 0.5f);
    if (!m_planet.CaluculateNextState(step)) {
        PrintError("CGCmpBackGRP::MovePlanet : 惑星の状態変更に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpBackGRP::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    // Both registrations must succeed. The && stops at the first failure, so layer 10 is never
    // registered if layer 9 fails.
    return stage->RegistDrawQueue(kLayerBack, this) && stage->RegistDrawQueue(kLayerStars, this) ? 1 : 0;
}

int CGCmpBackGRP::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const int32_t x = static_cast<int32_t>(GetPos(AXIS_X));
    const int32_t y = static_cast<int32_t>(GetPos(AXIS_Y));
    if (layer == kLayerBack) {
        if (!Graphic(dg, StageResources::Background(), x, y)) {
            PrintError("CGCmpBackGRP::Draw : 背景グラフィックの描画に失敗しました。\n");
            return 0;
        }
    } else if (layer == kLayerStars) {
        const float fx = GetPos(AXIS_X);
        // Both star passes use Star2. The copy at 4x X scrolls twice as fast as the one at 2x,
        // which gives the parallax.
        if (!Graphic(dg, StageResources::Star2(), static_cast<int32_t>(2.0f * fx), y)) {
            PrintError("CGCmpStar2::Draw : 手前の星の描画に失敗しました。\n");
            return 0;
        }
        if (!Graphic(dg, StageResources::Star2(), static_cast<int32_t>(4.0f * fx), y)) {
            PrintError("CGCmpStar2::Draw : 最手前の星の描画に失敗しました。\n");
            return 0;
        }
    }
    // Within layer 9's call the planet is drawn after the background, so it sits over it.
    if (layer == kLayerBack) {
        const CGCoordinate& p = m_planet;
        // The air is drawn at alpha 170 with no rotation, at the planet's place. The && skips the
        // air if the planet's draw fails.
        const int ok = ActorDrawObject(dg, StageResources::BluePlanet(), p.GetPos(AXIS_X), p.GetPos(AXIS_Y),
                                       p.GetPos(AXIS_Z), p.GetPos(AXIS_RX), p.GetPos(AXIS_RY), p.GetPos(AXIS_RZ), 255,
                                       1.0f, 1.0f, 1.0f, 1.0f) &&
                       ActorDrawObject(dg, StageResources::Air(), p.GetPos(AXIS_X), p.GetPos(AXIS_Y),
                                       p.GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f, 170, 1.0f, 1.0f, 1.0f, 1.0f);
        if (!ok) {
            // The log names the star class, as the planet's draw always has.
            PrintError("CGCmpStar2::Draw : 惑星描画に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}
