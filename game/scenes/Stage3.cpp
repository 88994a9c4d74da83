/*
 * Stage 3's event script. The mid-boss appears straight after its warning at step 10, with no
 * hand-off from the back ball. It holds for 300 event frames, then its main form replaces it, and
 * step 13 waits for its clear. The boss warning follows at step 14. Steps 15 to 20 cover the boss
 * entrance, conversation and main form, with a wait for the boss's frame to pass 300 on each side
 * of the talk.
 */
#include "game/scenes/Stage3.h"

#include "game/actors/CmpSt3BackBall.h"
#include "game/app/GameRules.h"
#include "game/talk/TalkEvents.h"

namespace {

const StageTalk kEvent1 = {{MakeTalk<CGCmpSt3Event1Zounds>, MakeTalk<CGCmpSt3Event1>, MakeTalk<CGCmpSt3Event1Misaki>}, 6};
const StageTalk kEvent6 = {{MakeTalk<CGCmpSt3Event6Zounds>, MakeTalk<CGCmpSt3Event6>, MakeTalk<CGCmpSt3Event6Misaki>}, 7};

}  // namespace

CGStage3::CGStage3() : CGStageBase(3, 1) {}

CGStage3::~CGStage3()
{
    // The call is qualified, so this class's Release runs during destruction.
    CGStage3::Release();
}

int CGStage3::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage3::RequestEvent6() { return RequestConversation(6, kEvent6); }

CGCmpBackBall* CGStage3::CreateBackBall()
{
    // With nothrow, a failed allocation yields null instead of throwing.
    return new (std::nothrow) CGCmpSt3BackBall();
}

void CGStage3::CommonCameraPlace(float eye[3], float target[3])
{
    // The eye at (0, 100, -64) looks at (0, 50, -200), dropping 50 over 136 units along -z.
    eye[0] = 0.0f, eye[1] = 100.0f, eye[2] = -64.0f;
    target[0] = 0.0f, target[1] = 50.0f, target[2] = -200.0f;
}

int CGStage3::ExecEvent(int32_t step)
{
    switch (step) {
    case 0: case 1: case 2: case 3: case 4: return StepOpening(step, 380);
    // The last argument is true here, where stages 1 and 2 pass false.
    case 5: case 6: case 7: case 8: return StepFirstConversation(step - 5, this, &CGStage3::RequestEvent1, true);
    case 9:
        if (!TimerDue(GameRules.STAGE3_MBOSS)) return 1;
        // As in stage 1, the first chip map's loop ends at the mid-boss warning.
        m_chipMaps[0].ExitLoop(1);
        CountUpBall();
        if (!TimerWork(-1, true, kMidTimerFailed)) return 0;
        return Advance();
    case 10: return Appear(m_midBoss, "MBoss_Appear", kMidAppearFailed);
    case 11: return StepUntil(GetEventFrame() >= 300);
    case 12:
        SetJikiForcedPos(0);
        return Swap(m_midBoss, "MBoss", kMidMainFailed);
    // The mid-boss clear passes 1 as its first argument, where the boss clear at step 21 passes 0.
    case 13: return StepClearWait(1, true);
    case 14:
        if (!TimerDue(GameRules.STAGE3_BOSS)) return 1;
        CountUpBall();
        if (!TimerWork(BySide(1, -1, -1, -1), true, kBossTimerFailed)) return 0;
        return Advance();
    case 15:
        if (!Appear(m_boss, "Boss_Appear", kBossAppearFailed)) return 0;
        return CountUpBall();
    case 16: return StepUntil(m_boss.FrameExceeds(300));
    case 17:
        BossMusic();
        return StepConversation(this, &CGStage3::RequestEvent6);
    case 18: return StepConversationWait();
    // The second wait on the boss's frame comes after the conversation and before the main form
    // swaps in.
    case 19: return StepUntil(m_boss.FrameExceeds(300));
    case 20:
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    case 21: return StepClearWait(0, true);
    case 22: return StepUntil(GetEventFrame() > 120);
    case 23: return ClearTurn();
    case 24: return StepFlyOut(true);
    case 25: return StepUntil(GetEventFrame() > 120);
    // Steps 26–30 close the stage into STAGE_4.
    case 26: case 27: case 28: case 29: case 30: return StepClosing(step - 26, STAGE_4);
    default: return 1;  // past the last step the script stays
    }
}
