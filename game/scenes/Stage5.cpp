/*
 * Stage 5's event script and its scenery switch. The back ball holds three spheres and three
 * grounds, whose indices are kept in m_spheres and m_grounds. ChangeSchene shows one sphere and
 * ground pair by alpha, or shows none and adds a separate space backdrop kept in m_pSpace; every
 * switch starts a noise overlay. The script switches scenery at the start, after each mid-boss
 * clear through LeaveFor, and at the boss warning. RemoveDeadComponents and ReleaseStage reset
 * m_pSpace and the indices.
 */
#include "game/scenes/Stage5.h"

#include "base/LogFile.h"
#include "game/actors/CmpBackGRP.h"
#include "game/actors/CmpNoise.h"
#include "game/actors/CmpSt5BackBall.h"
#include "game/actors/StageResources.h"
#include "game/app/GameRules.h"
#include "game/talk/TalkEvents.h"
#include "media/graphics/DGControl.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"

#include <memory>

namespace {

const StageTalk kEvent1 = {{MakeTalk<CGCmpSt5Event1Zounds>, MakeTalk<CGCmpSt5Event1>, MakeTalk<CGCmpSt5Event1Misaki>}, 10};
const StageTalk kEvent3 = {{MakeTalk<CGCmpSt5Event3Zounds>, MakeTalk<CGCmpSt5Event3>, MakeTalk<CGCmpSt5Event3Misaki>}, 11};
const StageTalk kEvent5 = {{MakeTalk<CGCmpSt5Event5Zounds>, MakeTalk<CGCmpSt5Event5>, MakeTalk<CGCmpSt5Event5Misaki>}, 12};
const StageTalk kEvent6 = {{MakeTalk<CGCmpSt5Event6Zounds>, MakeTalk<CGCmpSt5Event6>, MakeTalk<CGCmpSt5Event6Misaki>}, 13};

}  // namespace

// -1 marks an index not yet returned by AddGround or AddBall; m_pSpace stays null until
// RequestSpace succeeds.
CGStage5::CGStage5() : CGStageBase(5, 3), m_grounds{-1, -1, -1}, m_spheres{-1, -1, -1}, m_pSpace(nullptr) {}

CGStage5::~CGStage5()
{
    CGStage5::Release();
}

void CGStage5::ReleaseStage()
{
    // The pointer and indices are only forgotten here; nothing in this method frees the space
    // backdrop.
    m_pSpace = nullptr;
    for (int32_t i = 0; i < 3; ++i) m_grounds[i] = m_spheres[i] = -1;
}

int CGStage5::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage5::RequestEvent3() { return RequestConversation(3, kEvent3); }
int CGStage5::RequestEvent5() { return RequestConversation(5, kEvent5); }
int CGStage5::RequestEvent6() { return RequestConversation(6, kEvent6); }

int CGStage5::LookUpStageResources(CGDGConfig& dg, CGAVConfig& av)
{
    // The space backdrop draws the first two as pictures, the planet and its
    // air as 3D objects.
    StageResources::SetSpace(LookUp(dg.GetGraphicHash(), "Graphic", "Background"),
                             LookUp(dg.GetGraphicHash(), "Graphic", "Star2"),
                             LookUp(dg.Get3DObjectHash(), "3Dオブジェクト", "BluePlanet"),
                             LookUp(dg.Get3DObjectHash(), "3Dオブジェクト", "air"));
    // The four noise sprites and the Noise wave are set on CGCmpNoise itself, not on one instance,
    // so every later noise overlay draws on them.
    const int32_t sprites[4] = {LookUp(dg.GetSpriteHash(), "Sprite", "noise1"),
                                LookUp(dg.GetSpriteHash(), "Sprite", "noise2"),
                                LookUp(dg.GetSpriteHash(), "Sprite", "noise3"),
                                LookUp(dg.GetSpriteHash(), "Sprite", "noise4")};
    CGCmpNoise::SetResources(LookUp(av.GetWavHash(), "Wav", "Noise"), sprites);
    return 1;
}

int CGStage5::RequestBackBall()
{
    auto ball = std::make_unique<CGCmpSt5BackBall>();
    CDGControl* dg = GetDGControl();
    const char* const spheres[3] = {"BackBall", "BackBallRoad", "BackBallCastle"};
    bool ok = ball->Initialize() != 0;
    for (int32_t i = 0; ok && i < 3; ++i) {
        // All three spheres go on one layer, so which one shows is decided by alpha alone.
        m_spheres[i] = ball->AddBall(dg ? dg->Get3DObjectIndex(spheres[i]) : -1, LAYER_BACKGROUND);
        ok = m_spheres[i] >= 0;
    }
    // If any step fails before Request accepts the ball, the unique_ptr deletes it.
    if (!ok || !ball->SetFog(800.0f, 1300.0f, 0xff201010u) || !Request(MOVE_BACKGROUND, ball.get())) {
        PrintError("CGStage5::FirstRequest : 背景を構築できませんでした。\n");
        return 0;
    }
    m_pBackBall = ball.release();
    for (int32_t i = 0; i < 3; ++i) {
        m_grounds[i] = m_pBackBall->AddGround(&m_chipMaps[i], LAYER_BACKGROUND);
        if (m_grounds[i] < 0) return 0;
    }
    // Every sphere and ground is hidden first, then sphere 0 and ground 0 are shown, so the stage
    // opens on the first scenery whatever counts the ball reports.
    for (int32_t i = 0; i < m_pBackBall->GetBallCount(); ++i) m_pBackBall->SetBallAlpha(i, 0);
    for (int32_t i = 0; i < m_pBackBall->GetGroundCount(); ++i) m_pBackBall->SetGroundAlpha(i, 0);
    m_pBackBall->SetBallAlpha(m_spheres[0], 255);
    m_pBackBall->SetGroundAlpha(m_grounds[0], 255);
    return 1;
}

void CGStage5::CommonCameraPlace(float eye[3], float target[3])
{
    // A steep downward view: the eye at height 366 looks at height 50, 200 units along -z.
    eye[0] = 0.0f, eye[1] = 366.0f, eye[2] = 0.0f;
    target[0] = 0.0f, target[1] = 50.0f, target[2] = -200.0f;
}

int CGStage5::RemoveDeadComponents()
{
    // Drops the pointer once its component is marked not existing, so ChangeSchene never calls
    // SetExist on it again.
    if (m_pSpace && m_pSpace->GetExist() == 0) m_pSpace = nullptr;
    return CGStageBase::RemoveDeadComponents();
}

// ---- the scenery switch ----

int CGStage5::ChangeSchene(int32_t scenery)
{
    // Any space backdrop is removed first, on every call, including calls with an invalid code.
    if (m_pSpace) {
        m_pSpace->SetExist(0);
        m_pSpace = nullptr;
    }
    switch (scenery) {
    // Codes 0 and 1 show pair 0 and pair 1. Code 2 passes -1, which matches no index in
    // RequestNoise's loops, so everything is hidden and space comes in. Code 3 shows pair 2 and
    // counts the ball up. RequestNoise's result is not checked, so every valid code returns 1.
    case 0: RequestNoise(m_grounds[0], m_spheres[0]); break;
    case 1: RequestNoise(m_grounds[1], m_spheres[1]); break;
    case 2:
        RequestNoise(-1, -1);
        RequestSpace();
        break;
    case 3:
        RequestNoise(m_grounds[2], m_spheres[2]);
        CountUpBall();
        break;
    default:
        PrintError("CGStage5::ChangeSchene : 指定されたシーンコード %d が不正です。\n", scenery);
        return 0;
    }
    return 1;
}

int CGStage5::RequestNoiseOverlay(int32_t mode)
{
    auto noise = std::make_unique<CGCmpNoise>();
    // The mode is chosen before the first move, which starts the sound once or looping.
    if (!noise->Initialize() || (mode == 0 && !noise->SetMode(0)) || !Request(MOVE_EFFECT, noise.get())) return 0;
    // Only after Request succeeds does the unique_ptr give the overlay up to the scene.
    noise.release();
    return 1;
}

int CGStage5::RequestNoise(int32_t ground, int32_t sphere)
{
    // On a noise failure the method returns before any alpha changes, so the old scenery stays
    // shown.
    if (!RequestNoiseOverlay(1)) {
        PrintError("CGStage5::RequestNoise : ノイズ出現に失敗しました。\n");
        return 0;
    }
    if (!m_pBackBall) return 1;
    // For example, ground 1 gives index 1 alpha 255 and every other ground 0.
    for (int32_t i = 0; i < m_pBackBall->GetGroundCount(); ++i) m_pBackBall->SetGroundAlpha(i, i == ground ? 255 : 0);
    for (int32_t i = 0; i < m_pBackBall->GetBallCount(); ++i) m_pBackBall->SetBallAlpha(i, i == sphere ? 255 : 0);
    return 1;
}

int CGStage5::RequestSpace()
{
    auto space = std::make_unique<CGCmpBackGRP>();
    if (!space->Initialize() || !Request(MOVE_BACKGROUND, space.get())) {
        PrintError("CGStage5::RequestSpace : 背景グラフィック出現に失敗しました。\n");
        return 0;
    }
    // The backdrop is kept so that the next ChangeSchene can remove it.
    m_pSpace = space.release();
    return 1;
}

// ---- the script ----

int CGStage5::LeaveFor(int32_t scenery)
{
    // The step waits until the fight is cleared, then frees the forced position, advances and
    // switches scenery in the same call.
    if (!Cleared()) return 1;
    SetJikiForcedPos(-1);
    Advance();
    ChangeSchene(scenery);
    return 1;
}

int CGStage5::Resume()
{
    // Runs after the conversation that follows each mid-boss: it resets the forced position, ends
    // the clear and moves on.
    SetJikiForcedPos(0);
    AfterClear(1);
    return Advance();
}

int CGStage5::ExecEvent(int32_t step)
{
    switch (step) {
    // Step map: 0–4 opening, 5 first scenery, 6–8 talk and release, 9–16 first mid-boss then
    // space, 17–24 second mid-boss then the road sphere, 25–31 boss on the castle sphere, 32–36
    // clear, noise and fly-out, 37–41 closing into STAGE_6.
    case 0: case 1: case 2: case 3: case 4: return StepOpening(step, 380);
    case 5:
        if (!Opening(120)) return 1;
        // Like stage 4's step 5, but every character goes to -1, and the first scenery is switched
        // on after Advance.
        SetJikiForcedPos(-1);
        Advance();
        ChangeSchene(0);
        return 1;
    case 6: return StepConversation(this, &CGStage5::RequestEvent1);
    case 7: return StepConversationWait();
    case 8: return StepRelease();
    case 9: return StepTimer(GameRules.STAGE5_MBOSS1, -1, false, kMidTimerFailed);
    case 10: return Appear(m_midBoss, "MBoss1_Appear", "Stage%d::ExecEvent : 中ボス１出現に失敗しました。\n");
    case 11: return StepUntil(GetEventFrame() >= 300);
    case 12: return Swap(m_midBoss, "MBoss1", "Stage%d::ExecEvent : 中ボス１(Main)出現に失敗しました。\n");
    // Code 2 brings the space backdrop after the first mid-boss; step 21 leaves for code 1.
    case 13: return LeaveFor(2);
    case 14: return StepConversation(this, &CGStage5::RequestEvent3);
    case 15: return StepConversationWait();
    case 16: return Resume();
    case 17: return StepTimer(GameRules.STAGE5_MBOSS2, -1, false, kMidTimerFailed);
    case 18: return Appear(m_midBoss, "MBoss2_Appear", "Stage%d::ExecEvent : 中ボス２出現に失敗しました。\n");
    case 19: return StepUntil(GetEventFrame() >= 300);
    case 20: return Swap(m_midBoss, "MBoss2", "Stage%d::ExecEvent : 中ボス２(Main)出現に失敗しました。\n");
    case 21: return LeaveFor(1);
    case 22: return StepConversation(this, &CGStage5::RequestEvent5);
    case 23: return StepConversationWait();
    case 24: return Resume();
    case 25:
        if (!TimerDue(GameRules.STAGE5_BOSS)) return 1;
        // The scenery switches before TimerWork, so the castle shows even when TimerWork fails.
        ChangeSchene(3);
        if (!TimerWork(-1, true, kBossTimerFailed)) return 0;
        return Advance();
    case 26: return Appear(m_boss, "Boss_Appear", kBossAppearFailed);
    case 27:
        BossMusic();
        return Advance();
    case 28: return StepUntil(m_boss.FrameExceeds(300));
    case 29: return StepConversation(this, &CGStage5::RequestEvent6);
    case 30: return StepConversationWait();
    case 31:
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    case 32:
    case 33:
        // Steps 32 and 33 share this code. Step 32 waits for Cleared and calls AfterClear(0); step
        // 33 waits past 120 event frames. Each then advances and starts a mode-1 noise overlay, so
        // two such overlays run in turn.
        if (step == 32 ? !Cleared() : GetEventFrame() <= 120) return 1;
        if (step == 32) AfterClear(0);
        Advance();
        if (!RequestNoiseOverlay(1)) {
            PrintError("CGStage5::ExecEvent : ノイズ出現に失敗しました。\n");
            return 0;
        }
        return 1;
    case 34: return ClearTurn();
    case 35:
        // This step waits on FlownOut directly instead of StepFlyOut, so it can count the ball up
        // and start the last noise in the same call.
        if (!FlownOut()) return 1;
        Advance();
        CountUpBall();
        // This noise stays until the scene ends.
        if (!RequestNoiseOverlay(0)) {
            PrintError("CGStage5::ExecEvent : ノイズ出現に失敗しました。\n");
            return 0;
        }
        return 1;
    case 36: return StepUntil(GetEventFrame() > 120);
    // Steps 37–41 close the stage into STAGE_6.
    case 37: case 38: case 39: case 40: case 41: return StepClosing(step - 37, STAGE_6);
    default: return 1;  // past the last step the script stays
    }
}
