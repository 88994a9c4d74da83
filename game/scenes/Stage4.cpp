/*
 * Stage 4's event script. ExecEvent sends steps 9 to 32 to ExecEventMBoss, which runs the same
 * eight steps for each of the three mid-bosses taken from kMidBosses, and handles every other step
 * itself. The back ball carries three spheres and three grounds, one per scenery, and each
 * mid-boss warning counts its stage up. The two clear waits decide when a fight is over by
 * matching enemy property names through Named. Once a fight is over, they mark every enemy that is
 * not on a short keep list as not existing.
 */
#include "game/scenes/Stage4.h"

#include "base/LogFile.h"
#include "game/actors/CmpSt4BackBall.h"
#include "game/app/GameRules.h"
#include "game/talk/TalkEvents.h"
#include "media/graphics/DGControl.h"
#include "scene/core/CmpScript.h"
#include "scene/script/Prop.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

const StageTalk kEvent1 = {{MakeTalk<CGCmpSt4Event1Zounds>, MakeTalk<CGCmpSt4Event1>, MakeTalk<CGCmpSt4Event1Misaki>}, 8};
// Tables 2 and 7 leave character slots empty and carry -1 as their number, where the full tables
// count on from 8.
const StageTalk kEvent2 = {{nullptr, MakeTalk<CGCmpSt4Event2>, nullptr}, -1};
const StageTalk kEvent6 = {{MakeTalk<CGCmpSt4Event6Zounds>, MakeTalk<CGCmpSt4Event6>, MakeTalk<CGCmpSt4Event6Misaki>}, 9};
const StageTalk kEvent7 = {{nullptr, MakeTalk<CGCmpSt4Event7>, MakeTalk<CGCmpSt4Event7Misaki>}, -1};

// Describes one mid-boss fight. first is its first script step, and key selects its timer field in
// GameRules. appear and main name its two prop entries, and mode feeds both ExecEventMBoss and
// MidBossClearWait.
struct MidBoss {
    int32_t first;
    int32_t _GameRules::*key;
    const char* appear;
    const char* main;
    int32_t mode;
};

// The first steps sit 8 apart, matching the eight steps ExecEventMBoss takes, so the fights fill
// steps 9–16, 17–24 and 25–32. Mode 2 (second fight) has the conversation; mode -1 (third fight)
// makes Sayuki's clear wait on every enemy.
const MidBoss kMidBosses[] = {
    {9, &_GameRules::STAGE4_MBOSS1, "MBoss1_Appear", "MBoss1", 1},
    {17, &_GameRules::STAGE4_MBOSS2, "MBoss2_Appear", "MBoss2", 2},
    {25, &_GameRules::STAGE4_MBOSS3, "MBoss3_Appear", "MBoss3", -1},
};
// The number of event frames between the entrance form and case 3 of ExecEventMBoss.
constexpr int32_t kMidBossWait = 150;

// Yields null for components that are not CGCmpScript or that have no prop, so Named is false for
// them.
const char* PropName(CGComponent* c)
{
    auto* script = dynamic_cast<CGCmpScript*>(c);
    CGProp* prop = script ? script->GetProp() : nullptr;
    return prop ? prop->GetName().GetText() : nullptr;
}

// True when c's prop name equals one of names exactly. Components without a name never match, so
// they never hold a wait and never survive a clear sweep.
bool Named(CGComponent* c, std::initializer_list<const char*> names)
{
    const char* name = PropName(c);
    if (!name) return false;
    for (const char* n : names) {
        if (std::strcmp(name, n) == 0) return true;
    }
    return false;
}

}  // namespace

CGStage4::CGStage4() : CGStageBase(4, 3) {}

CGStage4::~CGStage4()
{
    CGStage4::Release();
}

int CGStage4::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage4::RequestEvent2() { return RequestConversation(2, kEvent2); }
int CGStage4::RequestEvent6() { return RequestConversation(6, kEvent6); }
int CGStage4::RequestEvent7() { return RequestConversation(7, kEvent7); }

int CGStage4::RequestBackBall()
{
    // The unique_ptr deletes the ball on any failure before Request accepts it; the ball is
    // released only after that success.
    auto ball = std::make_unique<CGCmpSt4BackBall>();
    CDGControl* dg = GetDGControl();
    const char* const spheres[3] = {"BackBall", "BackBallTwilight", "BackBallNight"};
    // Sphere i and ground i share layer i: the first on the background layer, the twilight and
    // night ones above it.
    const int32_t layers[3] = {LAYER_BACKGROUND, LAYER_BACKGROUND + 2, LAYER_BACKGROUND + 3};
    bool ok = ball->Initialize() != 0;
    // Without a DG control, the index passed is -1, so ok follows AddBall's result; the loop stops
    // at the first failure.
    for (int32_t i = 0; ok && i < 3; ++i) ok = ball->AddBall(dg ? dg->Get3DObjectIndex(spheres[i]) : -1, layers[i]) >= 0;
    if (!ok || !Request(MOVE_BACKGROUND, ball.get())) {
        PrintError("CGStage4::FirstRequest : 背景を構築できませんでした。\n");
        return 0;
    }
    m_pBackBall = ball.release();
    for (int32_t i = 0; i < 3; ++i) {
        // Ground i is added on the same layer as sphere i and reuses the stage's chip map i.
        if (m_pBackBall->AddGround(&m_chipMaps[i], layers[i]) < 0) return 0;
        // Day and the first picture shown, night hidden.
        m_pBackBall->SetBallAlpha(i, i < 2 ? 255 : 0);
        m_pBackBall->SetGroundAlpha(i, i < 2 ? 255 : 0);
    }
    return 1;
}

void CGStage4::CommonCameraPlace(float eye[3], float target[3])
{
    // The camera is level at height 30, placed at z -64 and looking 136 units further along -z.
    eye[0] = 0.0f, eye[1] = 30.0f, eye[2] = -64.0f;
    target[0] = 0.0f, target[1] = 30.0f, target[2] = -200.0f;
}

int CGStage4::ExecEvent(int32_t step)
{
    // For example, step 20 is below 25, so it gets kMidBosses[1]; its offset 3 from first 17
    // reaches case 3 with mode 2, the conversation.
    if (step >= kMidBosses[0].first && step < 33) {
        const MidBoss& m = step < kMidBosses[1].first ? kMidBosses[0] : step < kMidBosses[2].first ? kMidBosses[1] : kMidBosses[2];
        int32_t base = m.first;
        return ExecEventMBoss(step, base, GameRules.*m.key, m.appear, kMidBossWait, m.main, m.mode);
    }
    switch (step) {
    case 0: case 1: case 2: case 3: case 4: return StepOpening(step, 600);
    case 5:
        if (!Opening(120)) return 1;
        // Only Zounds gets forced position 1 and warning 1 before the first conversation; every
        // other character is set to -1.
        if (Character() == CHARACTER_ZOUNDS) {
            SetJikiForcedPos(1);
            RequestWarning(1);
        } else {
            SetJikiForcedPos(-1);
        }
        return Advance();
    case 6: return StepConversation(this, &CGStage4::RequestEvent1);
    case 7: return StepConversationWait();
    case 8:
        SetJikiForcedPos(0);
        // The null test guards the case where RequestBackBall failed before storing the ball.
        if (m_pBackBall) m_pBackBall->ExitGroundLoops();
        SetFrameCounting(1);
        return Advance();
    case 33:
        // Unlike the mid-boss warnings, this one counts no scenery up, and it sets the forced
        // position only after TimerWork succeeds.
        if (!TimerDue(GameRules.STAGE4_BOSS)) return 1;
        if (!TimerWork(-1, false, kBossTimerFailed)) return 0;
        SetJikiForcedPos(BySide(-1, 1, -1, -1));
        return Advance();
    case 34: return Appear(m_boss, "Boss_Appear", kBossAppearFailed);
    case 35:
        BossMusic();
        return StepConversation(this, &CGStage4::RequestEvent6);
    case 36: return StepConversationWait();
    case 37: return StepUntil(GetEventFrame() >= 300);
    case 38:
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    case 39: return BossClearWait();
    case 40:
        // After 300 event frames, Misaki moves to -1 and Sayuki to 1 for kEvent7. Zounds, whose
        // slot there is empty, keeps his position.
        if (GetEventFrame() < 300) return 1;
        if (Character() == CHARACTER_MISAKI) SetJikiForcedPos(-1);
        if (Character() == CHARACTER_SAYUKI) SetJikiForcedPos(1);
        return Advance();
    case 41: return StepConversation(this, &CGStage4::RequestEvent7);
    case 42: return StepConversationWait();
    case 43:
        SetJikiForcedPos(0);
        return ClearTurn();
    case 44: return StepFlyOut(true);
    case 45: return StepUntil(GetEventFrame() > 120);
    case 46: case 47: case 48: case 49: case 50: return StepClosing(step - 46, STAGE_5);
    default: return 1;  // past the last step the script stays
    }
}

int CGStage4::ExecEventMBoss(int32_t step, int32_t& base, int32_t frameKey, const char* appearEntry,
                             int32_t waitFrames, const char* mainEntry, int32_t mode)
{
    // first is saved because base is overwritten at once; the switch works on the offset step -
    // first.
    const int32_t first = base;
    base = first + 8;
    switch (step - first) {
    case 0:
        if (!TimerDue(frameKey)) return 1;
        // The scenery moves on to twilight, then night.
        if (auto* ball = dynamic_cast<CGCmpSt4BackBall*>(m_pBackBall)) ball->CountUpStage();
        // Only the second fight passes true to TimerWork.
        if (!TimerWork(-1, mode == 2, kMidTimerFailed)) return 0;
        return Advance();
    case 1: {
        CGBossData data;
        CGProp* prop = BossProp(appearEntry, data, "CGStage4::ExecEventMBoss : 指定された特性[%s]は存在しません。\n");
        if (!prop) return 0;
        // The prop's x, y and z place the entrance form; the last three axes stay zero.
        const float axes[6] = {data.x, data.y, data.z, 0.0f, 0.0f, 0.0f};
        BuildForm(m_midBoss, prop, axes, kMidAppearFailed);
        return Advance();
    }
    case 2: return StepUntil(GetEventFrame() >= waitFrames);
    case 3:
        // If the event flag is not 1, one Advance leads to case 4's wait with nothing requested.
        // If it is 1, mode 2 requests talk 2 and advances into the wait, while other modes advance
        // twice, stepping over case 4 to case 5.
        if (GetEventFlag() == 1) {
            if (mode == 2) {
                RequestEvent2();
            } else {
                Advance();  // this mid-boss has no conversation
            }
        }
        return Advance();
    case 4: return StepConversationWait();
    case 5:
        // More than 120 event frames must pass before the forced position is released and the main
        // form swaps in.
        if (GetEventFrame() <= 120) return 1;
        SetJikiForcedPos(0);
        return Advance();
    case 6: return Swap(m_midBoss, mainEntry, kMidMainFailed);
    case 7: return MidBossClearWait(mode);
    default: return 1;
    }
}

int CGStage4::MidBossClearWait(int32_t mode)
{
    CGComponentList* enemies = GetMoveCategory(MOVE_ENEMY);
    // For Zounds and Misaki, and for Sayuki in the third fight, any enemy left holds the wait. For
    // Sayuki in the first two fights, only the named ones do.
    if (Character() != CHARACTER_SAYUKI || mode == -1) {
        if (enemies && enemies->GetCount() > 0) return 1;
    } else {
        // Only the mid-boss itself holds Sayuki.
        for (CGComponent* c = enemies ? enemies->GetHead() : nullptr; c; c = c->GetNext()) {
            if (Named(c, {"Boss", "MBossZounds", "Boss2"})) return 1;
        }
    }
    // Once the fight is clear, enemy shots are killed and every enemy outside the four kept names
    // is marked not existing; then AfterClear(1), Advance and the ball's count-up follow.
    KillMoveCategory(MOVE_ENESHOT);
    for (CGComponent* c = enemies ? enemies->GetHead() : nullptr; c; c = c->GetNext()) {
        if (!Named(c, {"Boss", "MBossZounds", "Boss2", "MBossZoundsDown"})) c->SetExist(0);
    }
    AfterClear(1);
    Advance();
    return CountUpBall();
}

int CGStage4::BossClearWait()
{
    CGComponentList* enemies = GetMoveCategory(MOVE_ENEMY);
    const int32_t c = Character();
    // Sayuki and Misaki wait on any enemy at all. Zounds waits only on the boss forms listed
    // below, so leftover unnamed enemies do not hold him.
    bool clear = !((c == CHARACTER_SAYUKI || c == CHARACTER_MISAKI) && enemies && enemies->GetCount() > 0);
    bool shotsClear = false;
    for (CGComponent* e = enemies ? enemies->GetHead() : nullptr; e; e = e->GetNext()) {
        if (Named(e, {"Zounds", "Zounds1To2", "Zounds2", "Zounds2To3", "Bo1Zounds3"})) clear = false;
        // The last form wipes the enemy shots once, at its frame 10.
        if (Named(e, {"Bo1Zounds3"}) && e->GetFrame() == 10) shotsClear = true;
    }
    // The shot wipe runs whether or not the fight is already clear.
    if (shotsClear) KillMoveCategory(MOVE_ENESHOT);
    if (!clear) return 1;
    // When clear, shots are killed again and every enemy except Bo1Zounds3 and MBossZoundsDown is
    // marked not existing.
    KillMoveCategory(MOVE_ENESHOT);
    for (CGComponent* e = enemies ? enemies->GetHead() : nullptr; e; e = e->GetNext()) {
        if (!Named(e, {"Bo1Zounds3", "MBossZoundsDown"})) e->SetExist(0);
    }
    AfterClear(0);
    CountUpBall();
    return Advance();
}
