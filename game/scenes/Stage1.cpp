/*
 * Stage 1's event script. ExecEvent maps each script step to one of CGStageBase's shared step
 * helpers, and the RequestEvent methods hand the three talk tables below to RequestConversation.
 * ExecEvent returns 1 while a step waits or once the script is past its end, and 0 when a helper
 * fails. CreateBackBall supplies the stage's back ball, and LookUpStageResources hands the school
 * field object to StageResources.
 */
#include "game/scenes/Stage1.h"

#include "game/actors/CmpSt1BackBall.h"
#include "game/actors/StageResources.h"
#include "game/app/GameRules.h"
#include "game/talk/TalkEvents.h"
#include "media/graphics/DGConfig.h"

namespace {

// Each table holds one talk creator per character slot, with Zounds first and Misaki last,
// followed by a number that is passed on with them.
const StageTalk kEvent1 = {{MakeTalk<CGCmpSt1Event1Zounds>, MakeTalk<CGCmpSt1Event1>, MakeTalk<CGCmpSt1Event1Misaki>}, 0};
const StageTalk kEvent2 = {{MakeTalk<CGCmpSt1Event2Zounds>, MakeTalk<CGCmpSt1Event2>, MakeTalk<CGCmpSt1Event2Misaki>}, 1};
const StageTalk kEvent6 = {{MakeTalk<CGCmpSt1Event6Zounds>, MakeTalk<CGCmpSt1Event6>, MakeTalk<CGCmpSt1Event6Misaki>}, 2};

}  // namespace

CGStage1::CGStage1() : CGStageBase(1, 1) {}

CGStage1::~CGStage1()
{
    // The call is qualified, so it is bound statically; during destruction, virtual dispatch could
    // not reach a derived override anyway.
    CGStage1::Release();
}

int CGStage1::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage1::RequestEvent2() { return RequestConversation(2, kEvent2); }
int CGStage1::RequestEvent6() { return RequestConversation(6, kEvent6); }

int CGStage1::LookUpStageResources(CGDGConfig& dg, CGAVConfig&)
{
    StageResources::SetFieldSchool(LookUp(dg.Get3DObjectHash(), "3Dオブジェクト", "FieldSchool"));
    return 1;
}

CGCmpBackBall* CGStage1::CreateBackBall()
{
    // With nothrow, a failed allocation yields null instead of throwing.
    return new (std::nothrow) CGCmpSt1BackBall();
}

void CGStage1::CommonCameraPlace(float eye[3], float target[3])
{
    // Eye and target share height 30, so the camera looks level along -z at a point 200 units
    // ahead.
    eye[0] = 0.0f, eye[1] = 30.0f, eye[2] = 0.0f;
    target[0] = 0.0f, target[1] = 30.0f, target[2] = -200.0f;
}

int CGStage1::ExecEvent(int32_t step)
{
    // Step map: 0–4 opening, 5–8 first conversation, 9–10 mid-boss warning, 11–17 mid-boss with
    // its talk, 18–19 boss warning, 20–23 boss entrance and talk, 24–28 clear and fly-out, 29–33
    // closing into STAGE_2. Sub-script helpers get the step relative to their own first step; for
    // example, step 13 reaches StepTalkingMidBoss as 2.
    switch (step) {
    case 0: case 1: case 2: case 3: case 4: return StepOpening(step, 380);
    case 5: case 6: case 7: case 8: return StepFirstConversation(step - 5, this, &CGStage1::RequestEvent1, false);
    case 9:
        // Returning 1 without Advance keeps the script on this step, so the timer test repeats on
        // every call until it is due.
        if (!TimerDue(GameRules.STAGE1_MBOSS)) return 1;
        // Before the mid-boss, the first chip map's loop is ended and the back ball counts up.
        m_chipMaps[0].ExitLoop(1);
        CountUpBall();
        // A failed TimerWork returns 0 at once and the step does not advance.
        if (!TimerWork(BySide(-1, -1, 1, -1), true, kMidTimerFailed)) return 0;
        return Advance();
    case 10: return 1;  // the back ball advances the script
    case 11: case 12: case 13: case 14: case 15: case 16: case 17:
        return StepTalkingMidBoss(step - 11, this, &CGStage1::RequestEvent2);
    case 18:
        if (!TimerDue(GameRules.STAGE1_BOSS)) return 1;
        CountUpBall();
        if (!TimerWork(BySide(-1, 1, -1, -1), true, kBossTimerFailed)) return 0;
        return Advance();
    case 19: return 1;  // the back ball advances the script
    case 20:
        if (!Appear(m_boss, "Boss_Appear", kBossAppearFailed)) return 0;
        return CountUpBall();
    case 21:
        BossMusic();
        return StepConversation(this, &CGStage1::RequestEvent6);
    case 22: return StepConversationWait();
    case 23:
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    case 24: return StepClearWait(0, true);
    case 25: return StepUntil(GetEventFrame() > 120);
    case 26: return ClearTurn();
    case 27: return StepFlyOut(true);
    case 28: return StepUntil(GetEventFrame() > 120);
    case 29: case 30: case 31: case 32: case 33: return StepClosing(step - 29, STAGE_2);
    default: return 1;  // past the last step the script stays
    }
}
