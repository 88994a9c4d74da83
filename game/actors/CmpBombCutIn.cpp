/*
 * Drives the bomb cut-in picture. SlideIn or SlideInSlow hand a slide to SetFrameInCondition. Move
 * then counts rest moves while the X velocity stays near zero. After more than 40 rest moves, each
 * move grows the scale by 0.1 and lowers the alpha by 0.05 until the picture is removed. The first
 * move switches on the stage's motion blur when the game rule allows it, and the last move sets
 * the blur back. Draw picks the sprite for the current character and draws it only on layer 11.
 */
#include "game/actors/CmpBombCutIn.h"

#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 11;
constexpr int32_t kRest = 40;

int32_t CutInSprite()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // With no game state the switch gets -1, so any character outside 0..3, or none at all, gives
    // sprite -1.
    switch (state ? state->GetCharacter() : -1) {
    case 0: return StageCommonResources.sprZoundsBombCut;
    case 1: return StageCommonResources.sprSayukiBombCut;
    case 2: return StageCommonResources.sprMisakiBombCut;
    case 3: return StageCommonResources.sprHitomiBombCut;
    default: return -1;
    }
}
}  // namespace

CGCmpBombCutIn::CGCmpBombCutIn()
{
    CGCmpBombCutIn::InitMembers();
}

CGCmpBombCutIn::~CGCmpBombCutIn() = default;

int CGCmpBombCutIn::InitMembers()
{
    m_restCount = 0;
    m_scale = 1.0f;
    return 1;
}

int CGCmpBombCutIn::ReleaseMembers()
{
    CGCmpBombCutIn::InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpBombCutIn::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    return CGCmpBombCutIn::InitMembers();
}

int CGCmpBombCutIn::Slide(float v0, int32_t x, int32_t y)
{
    // Only the first entry of the start gets v0 and only the first two of the target get x and y;
    // every other entry stays 0.
    const float start[6] = {v0, 0, 0, 0, 0, 0};
    const float target[6] = {static_cast<float>(x), static_cast<float>(y), 0, 0, 0, 0};
    const float end[6] = {0, 0, 0, 0, 0, 0};
    return SetFrameInCondition(30, start, target, end);
}

int CGCmpBombCutIn::SlideIn(int32_t x, int32_t y)
{
    return Slide(80.0f, x, y);
}

int CGCmpBombCutIn::SlideInSlow(int32_t x, int32_t y)
{
    return Slide(4.0f, x, y);
}

int CGCmpBombCutIn::Move(uint32_t, float step)
{
    CGStageCommon* stage = StageCommonOf(this);
    // This runs on frame 0 only, so the blur starts once per cut-in, before the first state step.
    if (GetFrame() == 0 && GameRules.FLOW_BREAK_MOTION_BLUR == 1 && stage) stage->StartMotionBlur(200);
    CalculateNextState(step);
    // The slide's last velocity is a hair above 0 in single precision: count
    // that as stopped, or the picture would overshoot by one more step.
    if (GetVel(AXIS_X) < 0.001f) {
        SetVel(AXIS_X, 0.0f);
        SetAcc(AXIS_X, 0.0f);
        ++m_restCount;
    }
    // Example: if the velocity is already 0 on arrival, the count passes 40 on the 41st still
    // move; from alpha 1 it takes about 20 moves of -0.05 to fade, and the scale reaches about 3
    // by then.
    if (m_restCount > kRest) {
        m_scale += 0.1f;
        AddAlpha(-0.05f);
        // The blur is reset and the actor removed only once the alpha reads exactly 0.
        if (GetAlpha() == 0.0f) {
            if (stage) stage->SetMotionBlur(0, 8, 1);
            SetExist(0);
        }
    }
    CountUpFrame();
    return 1;
}

int CGCmpBombCutIn::Draw(uint32_t, float, int32_t layer)
{
    // Only layer 11 is drawn, the same layer DrawQueue registers.
    if (layer != kLayer) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    // The ZBufferOff object lives to the end of the method, so it covers the sprite draw.
    ZBufferOff z(dg);
    ActorDrawSprite(dg, CutInSprite(), static_cast<int32_t>(GetPos(AXIS_X)), static_cast<int32_t>(GetPos(AXIS_Y)),
                    0.0f, m_scale, m_scale, ActorColor(GetAlpha255(), 0xFFFFFF), 0.0f);
    return 1;
}

int CGCmpBombCutIn::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
