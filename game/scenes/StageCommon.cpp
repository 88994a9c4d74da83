// Scene base: life (initialisation, first request, release), the frame, the
// ship, motion blur and the small state the actors call back for.
#include "game/scenes/StageCommon.h"

#include "base/LogFile.h"
#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpBossGauge.h"
#include "game/actors/CmpHitomiFrame.h"
#include "game/actors/CmpJikiHitomi.h"
#include "game/actors/CmpJikiMisaki.h"
#include "game/actors/CmpJikiSayuki.h"
#include "game/actors/CmpJikiZounds.h"
#include "game/actors/CmpSayukiFrame.h"
#include "game/actors/CmpMainFrame.h"
#include "game/actors/CmpMisakiFrame.h"
#include "game/actors/CmpReplayMark.h"
#include "game/actors/CmpTarvoEnemy.h"
#include "game/actors/CmpWarningBeep.h"
#include "game/actors/CmpZoundsFrame.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/CmpScript.h"
#include "scene/core/Component.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/script/Prop.h"
#include "game/scenes/StageCommonResources.h"

#include <new>

// Conversations start on (event flag 1) and no miss is recorded yet (no-miss 1).
CGStageCommon::CGStageCommon()
    : m_pJiki(nullptr), m_jikiForcedPos(0), m_pMotionBlur(nullptr), m_pBlackMask(nullptr), m_itemCount(0),
      m_noMiss(1), m_eventFlag(1), m_candidates(1024)
{
}

CGStageCommon::~CGStageCommon()
{
    // Destroying a scene also stops and removes its movies and sounds.
    CGStageCommon::Release();
}

int CGStageCommon::InitMembers()
{
    // Only the pointers are forgotten; the components they name belong to the scene.
    m_pJiki = nullptr;
    m_jikiForcedPos = 0;
    m_pMotionBlur = nullptr;
    m_pBlackMask = nullptr;
    m_itemCount = 0;
    m_noMiss = 1;
    m_eventFlag = 1;
    m_grazed.clear();
    return 1;
}

int CGStageCommon::Initialize()
{
    PrintDebug("CGStageCommon::Initialize : Initializing StageCommon.\n");
    // Every scene starts from the same random sequence, so recorded input replays the run.
    MzSrand(123456);
    // Releasing before the base initialisation means no movie, sound or pointer from an earlier
    // run survives.
    CGStageCommon::Release();
    if (!CGStage::Initialize()) return 0;
    // Members are reset after the base initialisation so nothing that step set is left behind.
    InitMembers();

    if (!m_rankManager.Initialize()) {
        PrintError("CGStageCommon::Initialize : ランキングマネージャを初期化できませんでした。\n");
        return 0;
    }
    if (!m_rankManager.TakeInRankDataFile()) {
        // A damaged SaveData must not make the game unplayable: play on with the tables as read.
        PrintError("CGStageCommon::Initialize : ランキング情報の読み込み中にエラーが発生しました。\n");
    }

    // Resources must be read before FirstRequest, since the blur takes its render targets from
    // StageCommonResources.
    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) return 0;
    CGTarvoState* state = CGTarvoState::GetInstance();
    // A missing game state fails here instead of crashing later.
    if (!state || !ReadCharacterRelatedResources(state->GetCharacter())) return 0;
    if (!FirstRequest()) return 0;

    // A button still held from the previous scene gives no push here.
    g_DIControl.Poll();
    // Clearing held and released states keeps a button pressed in the last scene from acting in
    // this one.
    g_DIControl.ClearState();
    g_DIControl.ClearReleased();
    return 1;
}

int CGStageCommon::Release()
{
    // A scene's movies, music and sounds never outlive it.
    CDShowControl* movies = GetDShowControl();
    CGSoundUnit* sound = GetSoundUnit();
    // Everything is stopped first and only then removed, for both movies and sounds.
    if (movies) movies->StopAll();
    if (sound) sound->StopAll();
    if (movies) movies->RemoveAll();
    if (sound) sound->RemoveAll();
    InitMembers();
    return CGStage::Release();
}

int CGStageCommon::FirstRequest()
{
    // The nothrow new yields null on failure, which the check catches. A blur that fails any step
    // is deleted and FirstRequest returns 0.
    auto* blur = new (std::nothrow) CGCmpMotionBlur();
    if (!blur || !blur->Initialize() ||
        !blur->SetRenderTargets(StageCommonResources.rtBlurBuffer1, StageCommonResources.rtBlurBuffer2) ||
        !Request(MOVE_EFFECT, blur)) {
        PrintError("CGStageCommon::FirstRequest : モーションブラーを構築できませんでした。\n");
        delete blur;
        return 0;
    }
    // The blur is requested but stopped, and stays off until a stage calls StartMotionBlur.
    blur->Stop();
    m_pMotionBlur = blur;

    auto* camera = new (std::nothrow) CGCmpCamera();
    CGScreenMode* screen = GetScreenMode();
    // The camera has up along +y, a 45° field of view, the screen's aspect (1.0 without a screen
    // mode), near 1 and far 10000.
    if (!camera || !camera->Initialize() || !camera->SetUp(0.0f, 1.0f, 0.0f) ||
        !camera->SetPers(45.0f, screen ? screen->GetAspectRatio() : 1.0f, 1.0f, 10000.0f) ||
        !Request(MOVE_CAMERA, camera)) {
        PrintError("CGStageCommon::FirstRequest : カメラを構築できませんでした。\n");
        delete camera;
        return 0;
    }

    auto* frame = new (std::nothrow) CGCmpMainFrame();
    // RequestInitialized has already deleted the frame on failure.
    if (!RequestInitialized(frame, MOVE_EFFECT)) {
        PrintError("CGStageCommon::FirstRequest : フレームを出現させられませんでした。\n");
        return 0;
    }
    if (!RequestCharacterFrame()) {
        PrintError("CGStageCommon::FirstRequest : フレームを出現させられませんでした。\n");
        return 0;
    }
    // For a mark, SetPos adds offsets, so (0, 15, 640) lands at (230, 150, 140).
    if (!RequestReplayMark(0.0f, 15.0f, 640.0f)) {
        PrintError("CGStageCommon::FirstRequest : リプレイマークの表示に失敗しました。\n");
        return 0;
    }

    // Every scene starts black and fades in over 255 frames.
    auto* mask = new (std::nothrow) CGCmpBlackMask();
    if (!RequestInitialized(mask, MOVE_FRAMECONTROL)) {
        PrintError("CGStageCommon::FirstRequest : マスクを構築できませんでした。\n");
        return 0;
    }
    // A pending result score selects the result mask; otherwise the message mask is used.
    mask->SetMode(CGCmpBlackMask::GetResultScore() != 0 ? MASK_RESULT : MASK_MESSAGE);
    if (!mask->SetMaskAlpha(255)) {
        PrintError("CGStageCommon::FirstRequest : マスクのα値設定に失敗しました。\n");
        return 0;
    }
    // The mask starts fully opaque at 255 and fades out at a step of 1, which is the 255-frame
    // fade-in of the scene.
    if (!mask->FadeOutMask(1)) {
        PrintError("CGStageCommon::FirstRequest : フェードアウト開始に失敗しました。\n");
        return 0;
    }
    m_pBlackMask = mask;
    return 1;
}

int CGStageCommon::RequestInitialized(CGComponent* component, int32_t category)
{
    // On any failure the component is deleted, so a caller must not touch the pointer after a 0.
    if (component && component->Initialize() && Request(category, component)) return 1;
    delete component;
    return 0;
}

int CGStageCommon::RequestCharacterFrame()
{
    int32_t character = CGTarvoState::GetInstance()->GetCharacter();
    CGComponent* frame = nullptr;
    switch (character) {
    case CHARACTER_ZOUNDS: frame = new (std::nothrow) CGCmpZoundsFrame(); break;
    case CHARACTER_SAYUKI: frame = new (std::nothrow) CGCmpSayukiFrame(); break;
    case CHARACTER_MISAKI: frame = new (std::nothrow) CGCmpMisakiFrame(); break;
    case CHARACTER_HITOMI: frame = new (std::nothrow) CGCmpHitomiFrame(); break;
    default:
        PrintError("CGStageCommon::FirstRequest : 不正な主人公キャラクタコード(%d)が指定されました。\n", character);
        return 0;
    }
    return RequestInitialized(frame, MOVE_EFFECT);
}

int CGStageCommon::RequestReplayMark(float x, float y, float z)
{
    int32_t type = CGTarvoState::GetInstance()->GetReplayType();
    // Only demos and replays show the mark; any other run succeeds without one.
    if (type != REPLAY_DEMO && type != REPLAY_REPLAY) return 1;
    auto* mark = new (std::nothrow) CGCmpReplayMark();
    if (!mark || !mark->Initialize()) {
        delete mark;
        return 0;
    }
    mark->SetPos(x + 230.0f, y + 135.0f, z - 500.0f);
    if (!Request(MOVE_EFFECT2, mark)) {
        delete mark;
        return 0;
    }
    return 1;
}

// ---- the frame ----

int CGStageCommon::Move(uint32_t ms)
{
    // Pause is read once here, so the script, background meshes and hit check all follow the same
    // decision. The counters below read it again, so a pause set during this frame's moves already
    // stops counting.
    int32_t paused = GetPause();
    if (paused != 1 && !ExecEvent(GetEventStep())) {
        PrintError("CGStageCommon::Move : Eventの実行に失敗しました。\n");
        return 0;
    }
    if (!MoveAllCategories(ms)) return 0;
    if (paused != 1) {
        ClearBGMeshes();
        // Background meshes are rebuilt from enemies and enemy shots only, every unpaused frame,
        // just before the hit check.
        if (RegistBGMesh(MOVE_ENEMY) < 0 || RegistBGMesh(MOVE_ENESHOT) < 0) return 0;
        if (!HitCheck()) return 0;
    }
    if (!EvaluateAllMoveResults()) return 0;
    if (GetPause() != 1) {
        CountFrame();
        CountUpEventFrame();
    }

    // A ship whose exist flag dropped this frame is replaced, and the spare ships are counted
    // down.
    if (m_pJiki && m_pJiki->GetExist() == 0 && !OnLostJiki()) {
        PrintError("CGStageCommon::HitCheck : 自機消滅時の処理に失敗しました。\n");
        return 0;
    }

    CGTarvoState* state = CGTarvoState::GetInstance();
    switch (state->GetReplayType()) {
    case REPLAY_NONE:
        break;
    case REPLAY_DEMO:
    case REPLAY_REPLAY:
        // When input playback runs out, a demo returns to the title and a replay to the replay
        // selection.
        if (!g_DIControl.IsPlaying()) SetNextStageCode(state->GetReplayType() == REPLAY_DEMO ? STAGE_TITLE : STAGE_SELECT_REPLAY);
        break;
    default:
        PrintError("CGStageCommon::Move : 不正なリプレイタイプ(%d)が指定されました。\n", state->GetReplayType());
        return 0;
    }
    return MovePanel();
}

int CGStageCommon::MovePanel()
{
    CGCmpBlackMask* mask = m_pBlackMask;
    if (!mask) return 1;
    // A pause mask that has faded back to 0 lifts the pause.
    if (mask->GetMode() == MASK_PAUSE && mask->GetMaskAlpha() == 0) SetPause(0);

    // Button 3 pauses only when no mask is showing. A second push while the pause mask is up fades
    // it out over 6 steps, and the check above then unpauses.
    if (g_DIControl.GetButtonPush(3)) {
        // A scene already paused (a game over in this very frame) is not paused again.
        if (mask->GetMaskAlpha() == 0 && GetPause() != 1) {
            SetPause(1);
            mask->SetMode(MASK_PAUSE);
            mask->SetMaskAlpha(0);
            mask->FadeInMask(6);
        } else if (mask->GetMode() == MASK_PAUSE) {
            mask->SetMode(MASK_PAUSE);
            mask->FadeOutMask(6);
        }
    }

    if (mask->GetMode() == MASK_CONTINUE) {
        // A fully covering continue mask means the continue was declined.
        if (mask->IsCoverFull()) {
            // Declined: the ranking, or the name entry when the run takes a place.
            CGTarvoState* state = CGTarvoState::GetInstance();
            // A live run asks the rank manager for the score's place, while a replay uses its
            // recorded rank; -1 means no place.
            int32_t place = state->GetReplayType() == REPLAY_NONE
                                ? m_rankManager.GetRanking(state->GetCharacter(), state->GetScore())
                                : state->GetReplayRank();
            SetNextStageCode(place != -1 ? STAGE_NAME_ENTRY : STAGE_RANKING);
        }
        // A continue mask that faded back to 0 means the player went on: play resumes with the
        // continue flag set and the score at 0.
        if (mask->GetMaskAlpha() == 0 && mask->IsFadeFinished()) {
            SetPause(0);
            mask->SetMode(MASK_NONE);
            CGTarvoState* state = CGTarvoState::GetInstance();
            state->SetContinued(1);
            state->SetScore(0);
        }
    }
    // A pause mask that covers the screen fully sends the game back to the title.
    if (mask->GetMode() == MASK_PAUSE && mask->IsCoverFull()) SetNextStageCode(STAGE_TITLE);
    if (mask->GetMode() == MASK_PAUSE && mask->GetMaskAlpha() == 0 && mask->IsFadeFinished()) {
        SetPause(0);
        mask->SetMode(MASK_NONE);
    }
    return 1;
}

int CGStageCommon::RemoveDeadComponents()
{
    // A grazed shot is forgotten before it is deleted, so its address can serve a new one.
    for (auto it = m_grazed.begin(); it != m_grazed.end();) {
        // erase returns the next element, so the loop never advances past an erased one.
        it = (*it)->GetExist() == 0 ? m_grazed.erase(it) : std::next(it);
    }
    return CGStage::RemoveDeadComponents();
}

// ---- ship ----

CGComponent* CGStageCommon::GetJiki(int32_t i)
{
    // Slot 0 is this scene's own ship; other indices go to the base scene.
    if (i == 0) return m_pJiki;
    return CGStage::GetJiki(i);
}

CGCmpJiki* CGStageCommon::GetJikiShip() const
{
    return dynamic_cast<CGCmpJiki*>(m_pJiki);
}

CGCmpEnemy* CGStageCommon::CreateEnemy()
{
    auto* enemy = new (std::nothrow) CGCmpTarvoEnemy();
    // A null from new is returned as is; only a failed initialisation deletes.
    if (enemy && !enemy->Initialize()) {
        delete enemy;
        return nullptr;
    }
    return enemy;
}

int CGStageCommon::AppearJiki()
{
    // The old ship is only flagged not existing, and the scene removes it.
    if (m_pJiki) {
        m_pJiki->SetExist(0);
        m_pJiki = nullptr;
    }
    int32_t character = CGTarvoState::GetInstance()->GetCharacter();
    CGCmpJiki* ship = nullptr;
    switch (character) {
    case CHARACTER_ZOUNDS: ship = new (std::nothrow) CGCmpJikiZounds(); break;
    case CHARACTER_SAYUKI: ship = new (std::nothrow) CGCmpJikiSayuki(); break;
    case CHARACTER_MISAKI: ship = new (std::nothrow) CGCmpJikiMisaki(); break;
    case CHARACTER_HITOMI: ship = new (std::nothrow) CGCmpJikiHitomi(); break;
    default: break;
    }
    // A ship that fails its initialisation is not half-built into the scene.
    if (!ship || !ship->Initialize()) {
        delete ship;
        PrintError("CGStageCommon::AppearJiki : 自機キャラの構築に失敗しました。\n");
        return 0;
    }
    // The six axes go from start to target to end over 60 frames. The fourth target axis is 0.4
    // for Zounds and -1.2 for the other characters.
    const float start[6] = {80.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float target[6] = {-120.0f, 0.0f, 0.0f, character == CHARACTER_ZOUNDS ? 0.4f : -1.2f, 0.0f, 0.0f};
    const float end[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    ship->SetFrameInCondition(60, start, target, end);
    ship->GetCoordinate()->PrepareLocalTransformMatrix();
    ship->SetJikiState(JIKI_APPEAR);
    if (!Request(MOVE_JIKI, ship)) {
        delete ship;
        PrintError("CGStageCommon::AppearJiki : 自機キャラの構築に失敗しました。\n");
        return 0;
    }
    // Only the Zounds ship gets its four options, added after the scene has taken it.
    if (auto* zounds = dynamic_cast<CGCmpJikiZounds*>(ship)) {
        for (int i = 0; i < 4; ++i) zounds->AddOption();
    }
    m_pJiki = ship;
    return 1;
}

int CGStageCommon::RemoveJiki()
{
    if (m_pJiki) m_pJiki->SetExist(0);
    m_pJiki = nullptr;
    return 1;
}

int CGStageCommon::OnLostJiki()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    RemoveJiki();
    // A new ship appears even when this loss ends the game.
    if (!AppearJiki()) return 0;
    // Unless ships are infinite, Zounds has no spares, so every loss reads left as 0. For example,
    // Zounds: left 0 then -1 after the decrement, and a continue. Another ship with left 2 goes to
    // 1 and play continues.
    if (!GameRules.INFINITE_JIKI_LEFT && state->GetCharacter() == CHARACTER_ZOUNDS) state->SetJikiLeft(0);
    int32_t left = state->GetJikiLeft();
    if (!GameRules.INFINITE_JIKI_LEFT) state->AddJikiLeft(-1);
    // With the spare ships never falling there is no game over.
    if (left == 0 && !GameRules.INFINITE_JIKI_LEFT) {
        // With no spares left, the scene pauses and the continue mask fades in over 6 steps.
        SetPause(1);
        if (m_pBlackMask) {
            m_pBlackMask->SetMode(MASK_CONTINUE);
            m_pBlackMask->SetMaskAlpha(0);
            m_pBlackMask->FadeInMask(6);
        }
    }
    return 1;
}

int CGStageCommon::SetNoMiss(int32_t flag) { m_noMiss = flag; return 1; }
int32_t CGStageCommon::GetNoMiss() { return m_noMiss; }
int CGStageCommon::CountUpItem() { ++m_itemCount; return 1; }
int CGStageCommon::SetItemCount(int32_t n) { m_itemCount = n; return 1; }
int32_t CGStageCommon::GetItemCount() { return m_itemCount; }
int CGStageCommon::SetJikiForcedPos(int32_t v) { m_jikiForcedPos = v; return 1; }
int32_t CGStageCommon::GetJikiForcedPos() { return m_jikiForcedPos; }
// This returns 0 while no mask exists.
int32_t CGStageCommon::GetBlackMaskMode() { return m_pBlackMask ? m_pBlackMask->GetMode() : 0; }
int CGStageCommon::SetEventFlag(int32_t flag) { m_eventFlag = flag; return 1; }

// ---- motion blur ----

int CGStageCommon::StartMotionBlur(int32_t alpha)
{
    // A missing blur component logs and fails the same way a refused start does.
    if (!m_pMotionBlur || !m_pMotionBlur->Start(alpha)) {
        PrintError("CGStageCommon::StartMotionBlur : モーションブローを開始できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGStageCommon::StopMotionBlur()
{
    if (!m_pMotionBlur || !m_pMotionBlur->Stop()) {
        PrintError("CGStageCommon::StopMotionBlur : モーションブローの停止に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGStageCommon::SetMotionBlur(int32_t target, int32_t step, int32_t stop)
{
    if (!m_pMotionBlur) return 0;
    // Stage 6 calls this every frame with target 160, step 8 and stop 0.
    return m_pMotionBlur->FadeAlpha(target, step, stop);
}

// ---- warnings, gauges, title card ----

int CGStageCommon::RequestWarning(int32_t kind)
{
    auto* beep = new (std::nothrow) CGCmpWarningBeep();
    // Kind -1 selects label kind 1 and every other kind selects 0.
    if (!beep || !beep->Initialize() || !beep->SetLabelKind(kind == -1 ? 1 : 0) || !Request(MOVE_EFFECT, beep)) {
        delete beep;
        PrintError("CGStageCommon::RequestWarning : 警告を構築できませんでした。\n");
        return 0;
    }
    // Without the sound the warning is silent; its missing name was logged once.
    if (StageCommonResources.wavWarningBeep >= 0) GetSoundUnit()->Play(StageCommonResources.wavWarningBeep, 0);
    return 1;
}

CGComponent* CGStageCommon::ConfigureBossGauge(CGProp* prop)
{
    auto* gauge = new (std::nothrow) CGCmpBossGauge();
    if (!gauge || !gauge->Initialize()) {
        PrintError("CGStageCommon::ConfigureBossGauge : ゲージを構築できませんでした。\n");
        delete gauge;
        return nullptr;
    }
    // The gauge's box count is the property's code; a null property fails with the same line.
    if (!prop || !gauge->SetBoxCount(prop->GetCode())) {
        PrintError("CGStageCommon::ConfigureBossGauge : ボックス数の設定に失敗しました。\n");
        delete gauge;
        return nullptr;
    }
    return gauge;
}
