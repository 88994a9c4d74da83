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
    CGStage2::Release();
}

int CGStage2::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage2::RequestEvent2() { return RequestConversation(2, kEvent2); }
int CGStage2::RequestEvent6() { return RequestConversation(6, kEvent6); }

CGCmpBackBall* CGStage2::CreateBackBall()
{
    return new (std::nothrow) CGCmpSt2BackBall();
}

void CGStage2::CommonCameraPlace(float eye[3], float target[3])
{
    eye[0] = 0.0f, eye[1] = 200.0f, eye[2] = 0.0f;
    target[0] = 0.0f, target[1] = 170.0f, target[2] = -200.0f;
}

int CGStage2::ExecEvent(int32_t step)
{
    const int32_t conversations = GetEventFlag();
    switch (step) {
    case 0: return StepStart();
    case 1: return StepOpeningWait(120);
    case 2: return StepTitleCard();
    case 3: return StepOpeningWait(380);
    case 4: return StepShip();
    case 5: return StepOpeningWait(120);
    case 6:
        if (conversations == 1) {
            SetJikiForcedPos(-1);
            RequestEvent1();
        }
        return Advance();
    case 7: return StepConversationWait();
    case 8: return StepRelease();
    case 9:
        if (!TimerDue(GameRules.STAGE2_MBOSS)) return 1;
        CountUpBall();
        // This stage's mid-boss timer has always failed without a line of its own.
        if (!TimerWork(BySide(1, -1, 1, 1), true, nullptr)) return 0;
        return Advance();
    case 10: return 1;  // the back ball advances the script
    case 11: return Appear(m_midBoss, "MBoss_Appear", kMidAppearFailed);
    case 12: return StepUntil(GetEventFrame() >= 120);
    case 13:
        if (conversations == 1) RequestEvent2();
        return Advance();
    case 14: return StepConversationWait();
    case 15:
        if (!m_midBoss.FrameExceeds(270) || GetEventFrame() <= 120) return 1;
        SetJikiForcedPos(0);
        return Advance();
    case 16: return Swap(m_midBoss, "MBoss", kMidMainFailed);
    case 17:
        if (!Cleared()) return 1;
        AfterClear(1);
        CountUpBall();
        return Advance();
    case 18:
        if (!TimerDue(GameRules.STAGE2_BOSS)) return 1;
        if (!TimerWork(BySide(1, -1, 1, 1), true, kBossTimerFailed)) return 0;
        return Advance();
    case 19:
        if (!Appear(m_boss, "Boss_Appear", kBossAppearFailed)) return 0;
        return CountUpBall();
    case 20: return StepUntil(GetEventFrame() >= 180);
    case 21:
        BossMusic();
        if (conversations == 1) RequestEvent6();
        return Advance();
    case 22: return StepConversationWait();
    case 23: return StepUntil(m_boss.FrameExceeds(250));
    case 24:
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    case 25:
        if (!Cleared()) return 1;
        AfterClear(0);
        return Advance();
    case 26: return StepUntil(GetEventFrame() > 120);
    case 27: return ClearTurn();
    case 28:
        if (!FlownOut()) return 1;
        Advance();
        return CountUpBall();
    case 29: return StepUntil(GetEventFrame() > 120);
    case 30: case 31: case 32: case 33: case 34: return StepClosing(step - 30, STAGE_3);
    default: return 1;  // past the last step the script stays
    }
}
