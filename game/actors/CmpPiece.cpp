/*
 * Flings a piece of debris in XY polar coordinates. Initialize picks one of four models and a
 * random heading, speed, spins, fade and scale. Each Move first cuts the speed by 0.05 and removes
 * the piece once it is 0 or less. Otherwise it steps the coordinates and also removes the piece
 * after frame 200 or at zero alpha.
 */
#include "game/actors/CmpPiece.h"

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "platform/Random.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 14;
}  // namespace

CGCmpPiece::CGCmpPiece() : m_kind(0), m_scale(1.0f) {}

CGCmpPiece::~CGCmpPiece() = default;

int CGCmpPiece::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    if (!SetCoordType(COORD_XYPOLAR)) {
        PrintError("CGCmpPiece : 座標系設定に失敗しました。\n");
        return 0;
    }
    // Kind, heading, speed, three spins, scale: the order a replay repeats.
    m_kind = MzRand() % 4;
    SetVel(AXIS_Y, 2.0f * static_cast<float>(GetPI()) * ActorRand());
    // A starting speed of 1.0 reaches 0 after about 20 moves.
    SetVel(AXIS_X, 1.0f + 4.0f * ActorRand());
    for (int32_t axis = AXIS_RX; axis <= AXIS_RZ; ++axis) SetVel(axis, 0.05f + 0.1f * ActorRand());
    SetAlphaVel(-0.005f);
    m_scale = 0.5f + ActorRand();
    return 1;
}

int CGCmpPiece::Move(uint32_t, float step)
{
    float speed = GetVel(AXIS_X) - 0.05f;
    SetVel(AXIS_X, speed);
    // Removal happens before the step, so the final position is never advanced.
    if (speed <= 0.0f) {
        SetExist(0);
        return 1;
    }
    if (!CalculateNextState(step)) {
        PrintError("CGCmpPiece::Move : 移動に失敗しました。\n");
        // A failed step is logged; the piece is kept and its frame is not counted.
        return 1;
    }
    if (GetFrame() > 200 || GetAlpha() == 0.0f) SetExist(0);
    CountUpFrame();
    return 1;
}

int CGCmpPiece::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    // The guard object lives until the end of Draw, so it covers the draw call.
    CullOff cull(dg);
    ActorDrawObject(dg, Series(StageCommonResources.objPiece0, m_kind), GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z),
                    GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), GetAlpha255(), 1.0f, 1.0f, 1.0f, m_scale);
    return 1;
}

int CGCmpPiece::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
