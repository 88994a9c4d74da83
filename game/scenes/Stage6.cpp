/*
 * Runs the last stage: stage number 6 with one chip map, a resource script chosen by
 * MOVIE_TEXTURE, and its own back ball with no spheres and one translucent ground. With
 * MOVIE_TEXTURE at 1 it looks up five movies and starts them playing as they are found; m_movies
 * holds their indices and is reset to -1 on InitMembers and ReleaseStage. FirstRequest starts the
 * motion blur and Move keeps fading it toward 160 every frame. ExecEvent is the numbered script:
 * opening, first conversation, mid-boss, boss, closing conversation, clear and the closing steps,
 * which lead into STAGE_ENDING.
 */
#include "game/scenes/Stage6.h"

#include "base/LogFile.h"
#include "game/actors/CmpSt6BackBall.h"
#include "game/actors/StageResources.h"
#include "game/app/GameRules.h"
#include "game/talk/TalkEvents.h"
#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/graphics/DGConfig.h"
#include "platform/win/Time.h"

#include <cstdio>
#include <memory>

namespace {

// Each table's makers are ordered Zounds, Sayuki, Misaki, and its last number is Hitomi's scenario
// id; RequestConversation takes the event number and one of these tables.
const StageTalk kEvent1 = {{MakeTalk<CGCmpSt6Event1Zounds>, MakeTalk<CGCmpSt6Event1>, MakeTalk<CGCmpSt6Event1Misaki>}, 14};
const StageTalk kEvent6 = {{MakeTalk<CGCmpSt6Event6Zounds>, MakeTalk<CGCmpSt6Event6>, MakeTalk<CGCmpSt6Event6Misaki>}, 15};
// The two null makers give Zounds and Sayuki no seventh conversation; only Misaki and Hitomi get
// one.
const StageTalk kEvent7 = {{nullptr, nullptr, MakeTalk<CGCmpSt6Event7Misaki>}, 16};

}  // namespace

// Stage number 6 names every Resource/Stage6 path, and the 1 reads the single "ChipMap". The -1
// entries mark movies that are not playing.
CGStage6::CGStage6() : CGStageBase(6, 1), m_movies{-1, -1, -1, -1, -1} {}

CGStage6::~CGStage6()
{
    // This resolves to the inherited Release, which calls ReleaseStage to clear m_movies and then
    // the common release, which stops and removes every movie.
    CGStage6::Release();
}

int CGStage6::InitMembers()
{
    // These are reset before the base members so GetMovie answers -1 until LookUpStageResources
    // fills them again.
    for (int32_t& m : m_movies) m = -1;
    return CGStageBase::InitMembers();
}

void CGStage6::ReleaseStage()
{
    // Only the indices are forgotten here; the common release that follows is what stops and
    // removes the movies themselves.
    for (int32_t& m : m_movies) m = -1;
}

int CGStage6::RequestEvent1() { return RequestConversation(1, kEvent1); }
int CGStage6::RequestEvent6() { return RequestConversation(6, kEvent6); }
int CGStage6::RequestEvent7() { return RequestConversation(7, kEvent7); }

const char* CGStage6::ResourceScriptPath()
{
    // A value of 0 reads the still-picture script; every other value reads Stage6.cfg.
    return GameRules.MOVIE_TEXTURE == 0 ? "Resource/Stage6/Stage6_OffMovieTexture.cfg" : "Resource/Stage6/Stage6.cfg";
}

int CGStage6::LookUpStageResources(CGDGConfig& dg, CGAVConfig& av)
{
    // The planes draw "Movie1" + picture: the five are consecutive 3D objects.
    StageResources::SetMovie1(LookUp(dg.Get3DObjectHash(), "3Dオブジェクト", "Movie1"));
    // Only Movie1's index is kept. Movie2 to Movie5 are looked up so that each missing name logs
    // its line; their results are dropped.
    for (int32_t i = 2; i <= 5; ++i) {
        char name[24];  // "Movie" and any int: GCC cannot bound i at every level
        std::snprintf(name, sizeof name, "Movie%d", i);
        LookUp(dg.Get3DObjectHash(), "3Dオブジェクト", name);
    }
    // Without movie textures there is nothing left to look up, and the stage still succeeds.
    if (GameRules.MOVIE_TEXTURE != 1) return 1;
    CDShowControl* movies = GetDShowControl();
    for (int32_t i = 0; i < 5; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Movie%d", i + 1);
        // LookUp returns -1 and logs a line when the movie is missing, so that slot stays
        // unplayed.
        m_movies[i] = LookUp(av.GetMovieHash(), "MovieTexture", name);
        // A movie that cannot play leaves its plane without pictures; the stage goes on.
        if (m_movies[i] >= 0 && movies) movies->Play(m_movies[i]);
        // There is a half-second sleep after each of the five, so with movie textures on, loading
        // takes about 2.5 s longer.
        Sleep(500);
    }
    return 1;
}

int CGStage6::RequestBackBall()
{
    // The unique_ptr deletes the ball on either failure. Ownership goes to m_pBackBall only once
    // Request has accepted it.
    auto ball = std::make_unique<CGCmpSt6BackBall>();
    if (!ball->Initialize() || !Request(MOVE_BACKGROUND, ball.get())) {
        PrintError("CGStage6::FirstRequest : 背景を構築できませんでした。\n");
        return 0;
    }
    m_pBackBall = ball.release();
    // Unlike the common back ball, no sphere object is added or shown.
    m_pBackBall->SetShowBalls(0);
    if (m_pBackBall->AddGround(&m_chipMaps[0], LAYER_BACKGROUND) < 0) return 0;
    // Ground 0 is the stage's single chip map, drawn at alpha 80.
    m_pBackBall->SetGroundAlpha(0, 80);
    return 1;
}

void CGStage6::CommonCameraPlace(float eye[3], float target[3])
{
    // The eye sits at the origin and looks 200 units down the negative z axis.
    eye[0] = 0.0f, eye[1] = 0.0f, eye[2] = 0.0f;
    target[0] = 0.0f, target[1] = 0.0f, target[2] = -200.0f;
}

int CGStage6::FirstRequest()
{
    if (!CGStageBase::FirstRequest()) return 0;
    // The base FirstRequest leaves the blur stopped, so without this rule the stage has no blur at
    // all.
    if (GameRules.STAGE_MOTION_BLUR == 1) StartMotionBlur(160);
    return 1;
}

int CGStage6::Move(uint32_t ms)
{
    // Toward 160 by 8 a frame, never stopping there.
    if (GameRules.STAGE_MOTION_BLUR == 1) SetMotionBlur(160, 8, 0);
    return CGStageBase::Move(ms);
}

int CGStage6::ExecEvent(int32_t step)
{
    // The steps run in order: 0–4 opening (second wait 380); 5–8 conversation 1, with the ship
    // held left after the wait; 9–13 mid-boss; 14–21 boss with conversation 6; 22–24 conversation
    // 7; 25–32 clear turn, fly-out and closing.
    switch (step) {
    case 0: case 1: case 2: case 3: case 4: return StepOpening(step, 380);
    case 5: case 6: case 7: case 8: return StepFirstConversation(step - 5, this, &CGStage6::RequestEvent1, true);
    case 9: return StepTimer(GameRules.STAGE6_MBOSS, -1, false, kMidTimerFailed);
    case 10: return Appear(m_midBoss, "MBoss_Appear", kMidAppearFailed);
    case 11: return StepUntil(GetEventFrame() >= 350);
    case 12: return Swap(m_midBoss, "MBoss", kMidMainFailed);
    case 13: return StepClearWait(1, false);
    case 14: return StepTimer(GameRules.STAGE6_BOSS, -1, true, kBossTimerFailed);
    case 15: return Appear(m_boss, "Boss_Appear", kBossAppearFailed);
    case 16:
        BossMusic();
        return Advance();
    // FrameExceeds is also met once the boss form is gone, so this step cannot hang on a removed
    // form.
    case 17: return StepUntil(m_boss.FrameExceeds(350));
    case 18: return StepConversation(this, &CGStage6::RequestEvent6);
    case 19: return StepConversationWait();
    case 20:
        // The ship is freed from its forced position just before the main boss form replaces the
        // entry form.
        SetJikiForcedPos(0);
        return Swap(m_boss, "Boss", kBossMainFailed);
    case 21:
        // The step returns 1 without advancing, every frame, until the enemy category is empty.
        if (!Cleared()) return 1;
        AfterClear(0);
        // The enemies stay off and the ship is pulled left for the closing conversation.
        SetJikiForcedPos(-1);
        return Advance();
    case 22: return StepConversation(this, &CGStage6::RequestEvent7);
    case 23: return StepConversationWait();
    case 24:
        if (GetEventFrame() <= 120) return 1;
        SetJikiForcedPos(0);
        return Advance();
    case 25: return ClearTurn();
    case 26: return StepFlyOut(false);
    case 27: return StepUntil(GetEventFrame() > 120);
    // The closing steps end with STAGE_ENDING as the next code, not another stage.
    case 28: case 29: case 30: case 31: case 32: return StepClosing(step - 28, STAGE_ENDING);
    default: return 1;  // past the last step the script stays
    }
}
