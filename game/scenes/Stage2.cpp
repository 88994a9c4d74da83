/*
 * Stage 2's event script. It is built from the shared step helpers like stage 1's, but with a
 * different step map: step 18 runs the boss warning through StepTimer, and the boss appears at
 * step 19 with no waiting step for the back ball in between. The boss then waits 180 event frames,
 * talks, and waits until its frame passes 250 before its main form replaces the entrance form.
 */
#include "game/scenes/Stage2.h"

#include "game/actors/CmpSt2BackBall.h"
#include "game/app/GameRules.h"
#include "game/talk/TalkEvents.h"

namespace {

const StageTalk kEvent1 = {{MakeTalk<CGCmpSt2Event1Zounds>, MakeTalk<CGCmpSt2Event1>, MakeTalk<CGCmpSt2Event1Misaki>}, 3};
const StageTalk kEvent2 = {{MakeTalk<CGCmpSt2Event2Zounds>, MakeTalk<CGCmpSt2Event2>, MakeTalk<CGCmpSt2Event2Misaki>}, 4};
// Sayuki has nothing to say here.
const StageTalk kEvent6 = {{MakeTalk<CGCmpSt2Event6Zounds>, nullptr, MakeTalk<CGCmpSt2Event6Misaki>}, 5};

}  // namespace

CGStage2::CGStage2() : CGStageBase(2, 1) {}

CGStage2::~CGStage2()
{
    // The call is qualified, so this class's Release runs however the object was reached.
    CGStage2::Release();
}

int CGStage2::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage2::RequestEvent2() { return RequestConversation(2, kEvent2); }
int CGStage2::RequestEvent6() { return RequestConversation(6, kEvent6); }

CGCmpBackBall* CGStage2::CreateBackBall()
{
    // With nothrow, a failed allocation yields null instead of throwing.
    return new (std::nothrow) CGCmpSt2BackBall();
}

void CGStage2::CommonCameraPlace(float eye[3], float target[3])
{
    // The eye at height 200 looks at height 170, 200 units along -z: a slight downward view that
    // drops 30 over 200.
    eye[0] = 0.0f, eye[1] = 200.0f, eye[2] = 0.0f;
    target[0] = 0.0f, target[1] = 170.0f, target[2] = -200.0f;
}

int CGStage2::ExecEvent(int32_t step)
{
    // Step map: 0–4 opening, 5–8 first conversation, 9–10 mid-boss warning, 11–17 mid-boss with
    // its talk, 18 boss warning, 19–24 boss entrance, talk and main form, 25–29 clear and fly-out,
    // 30–34 closing into STAGE_3.
    switch (step) {
    case 0: case 1: case 2: case 3: case 4: return StepOpening(step, 380);
    case 5: case 6: case 7: case 8: return StepFirstConversation(step - 5, this, &CGStage2::RequestEvent1, false);
    case 9:
        // Unlike stage 1, no chip map loop is ended before the mid-boss.
        if (!TimerDue(GameRules.STAGE2_MBOSS)) return 1;
        CountUpBall();
        // This stage's mid-boss timer has always failed without a line of its own.
        if (!TimerWork(BySide(1, -1, 1, 1), true, nullptr)) return 0;
        return Advance();
    case 10: return 1;  // the back ball advances the script
    case 11: case 12: case 13: case 14: case 15: case 16: case 17:
        return StepTalkingMidBoss(step - 11, this, &CGStage2::RequestEvent2);
    // StepTimer bundles the due test, TimerWork and the advance that stage 1 writes out inline.
    case 18: return StepTimer(GameRules.STAGE2_BOSS, BySide(1, -1, 1, 1), true, kBossTimerFailed);
    case 19:
        if (!Appear(m_boss, "Boss_Appear", kBossAppearFailed)) return 0;
        return CountUpBall();
    case 20: return StepUntil(GetEventFrame() >= 180);
    case 21:
        BossMusic();
        return StepConversation(this, &CGStage2::RequestEvent6);
    case 22: return StepConversationWait();
    case 23: return StepUntil(m_boss.FrameExceeds(250));
    case 24:
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    // The clear wait passes false here, where stages 1 and 3 pass true.
    case 25: return StepClearWait(0, false);
    case 26: return StepUntil(GetEventFrame() > 120);
    case 27: return ClearTurn();
    case 28: return StepFlyOut(true);
    case 29: return StepUntil(GetEventFrame() > 120);
    case 30: case 31: case 32: case 33: case 34: return StepClosing(step - 30, STAGE_3);
    default: return 1;  // past the last step the script stays
    }
}
