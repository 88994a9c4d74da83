// The stages' script vocabulary: the step kinds every stage script is written
// in, the boss appear and swap, and the conversation creators.
#include "game/scenes/StageBase.h"

#include "base/LogFile.h"
#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpJiki.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "game/talk/CmpEventHitomi.h"
#include "game/talk/CmpTarvoEvent.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "scene/kit/CmpBackBall.h"
#include "scene/script/PropManager.h"

#include <cstdio>

// Shorthand for NextEventStep; its result is returned unchanged.
int CGStageBase::Advance()
{
    return NextEventStep();
}

int32_t CGStageBase::Character()
{
    return CGTarvoState::GetInstance()->GetCharacter();
}

// Any code other than the first three, including out-of-range values, gets Hitomi's value.
int32_t CGStageBase::BySide(int32_t zounds, int32_t sayuki, int32_t misaki, int32_t hitomi)
{
    switch (Character()) {
    case CHARACTER_ZOUNDS: return zounds;
    case CHARACTER_SAYUKI: return sayuki;
    case CHARACTER_MISAKI: return misaki;
    default: return hitomi;
    }
}

// Holds (returns false) only while the event flag is 1 and fewer than n event frames have passed.
bool CGStageBase::Opening(int32_t n)
{
    return GetEventFlag() != 1 || GetEventFrame() >= n;
}

// Returns 1 whether or not it advanced, so an unfinished step runs again next frame.
int CGStageBase::StepUntil(bool done)
{
    if (done) Advance();
    return 1;
}

int CGStageBase::OnStartStage()
{
    // The enemy map waits until the script releases the stage.
    SetFrameCounting(0);
    // Fails only when the stage has music, the BGM switch is 1, and Play fails. With the switch
    // off, the start goes on silently.
    if (m_bgm != -1 && GameRules.BGM_SWITCH == 1 && !GetDShowControl()->Play(m_bgm)) {
        PrintError("CGStage%d::OnStartStage : ＢＧＭの再生開始に失敗しました。\n", m_number);
        return 0;
    }
    return 1;
}

int CGStageBase::OnApperJiki()
{
    if (!AppearJiki()) {
        PrintError("CGStage%d::OnApperJiki : 自機の出現処理中にエラーが発生しました。\n", m_number);
        return 0;
    }
    return 1;
}

int CGStageBase::StepStart()
{
    if (!OnStartStage()) return 0;
    return Advance();
}

// The opening sequence: 0 starts the stage, 1 waits 120, 2 shows the title card, 3 waits
// secondWait, and 4 or later brings in the ship.
int CGStageBase::StepOpening(int32_t step, int32_t secondWait)
{
    switch (step) {
    case 0: return StepStart();
    case 1: return StepOpeningWait(120);
    case 2: return StepTitleCard();
    case 3: return StepOpeningWait(secondWait);
    default: return StepShip();
    }
}

// Returns 1 each frame until the stage is cleared. It then restores frame counting, re-enables the
// dispatcher with enemies, and optionally counts the back ball.
int CGStageBase::StepClearWait(int32_t enemies, bool ball)
{
    if (!Cleared()) return 1;
    AfterClear(enemies);
    if (ball) CountUpBall();
    return Advance();
}

int CGStageBase::StepFlyOut(bool ball)
{
    if (!FlownOut()) return 1;
    Advance();
    // The ball counter runs after Advance; its result (1) is returned, not Advance's.
    return ball ? CountUpBall() : 1;
}

int CGStageBase::StepTitleCard()
{
    // The card is requested only when the event flag is 1; the step advances either way.
    if (GetEventFlag() == 1) RequestTTCall();
    return Advance();
}

int CGStageBase::StepShip()
{
    if (!OnApperJiki()) return 0;
    // The previous stage's ship state is resumed only when a ship exists.
    if (CGCmpJiki* ship = GetJikiShip()) ship->ResumePreviousStageState();
    return Advance();
}

int CGStageBase::StepConversationWait()
{
    // The conversation advances the script when it is over.
    if (GetEventFlag() == 0) Advance();
    return 1;
}

// The counterpart of TimerWork: frees the forced position and resumes frame counting.
int CGStageBase::StepRelease()
{
    SetJikiForcedPos(0);
    SetFrameCounting(1);
    return Advance();
}

// Stops frame counting, then the dispatcher. If the dispatcher fails, failure (when given) is
// logged with the stage number and 0 is returned. Otherwise it warns at side and pulls the ship
// there only when pull is set.
int CGStageBase::TimerWork(int32_t side, bool pull, const char* failure)
{
    SetFrameCounting(0);
    if (!m_dispatcher.SetEnable(0)) {
        if (failure) PrintError(failure, m_number);
        return 0;
    }
    RequestWarning(side);
    if (pull) SetJikiForcedPos(side);
    return 1;
}

int CGStageBase::StepTimer(int32_t key, int32_t side, bool pull, const char* failure)
{
    if (!TimerDue(key)) return 1;
    if (!TimerWork(side, pull, failure)) return 0;
    return Advance();
}

int CGStageBase::AfterClear(int32_t enemies)
{
    SetFrameCounting(1);
    // Unlike TimerWork, a failed SetEnable is ignored here.
    m_dispatcher.SetEnable(enemies);
    return 1;
}

// ---- bosses ----

CGProp* CGStageBase::BossProp(const char* entry, CGBossData& data, const char* missingProperty)
{
    // Boss data is chosen by stage number, entry and character. The log letter is Z, S, M or H for
    // codes 0 to 3 and '?' otherwise, so stage 3 with character 1 and entry BOSS logs ST3_BOSS_S.
    const int32_t c = Character();
    data = CGTarvoConfig::GetInstance()->GetBossData(m_number, entry, c);
    static const char kLetters[] = "ZSMH";
    const char letter = c >= 0 && c < 4 ? kLetters[c] : '?';
    const char* name = data.property.GetText();
    // An empty property name means no data and returns null. A property that is not found logs
    // missingProperty (formatted with the name) when given, or the default message.
    if (!name || !*name) {
        PrintError("CGStage%d::ExecEvent : ボスデータ[ST%d_%s_%c]が定義されていません。\n", m_number, m_number, entry,
                   letter);
        return nullptr;
    }
    CGPropManager* pm = CGPropManager::GetInstance();
    CGProp* prop = pm ? pm->GetPropByIndex(pm->GetPropIndex(name)) : nullptr;
    if (!prop) {
        if (missingProperty) PrintError(missingProperty, name);
        else
            PrintError("CGStage%d::ExecEvent : ボスデータ[ST%d_%s_%c]の特性[%s]は存在しません。\n", m_number, m_number,
                       entry, letter, name);
    }
    return prop;
}

void CGStageBase::BuildForm(StageBossSlot& slot, CGProp* prop, const float axes[6], const char* failure)
{
    // The axes are stored in the slot so a later Swap can place the next form where this one was.
    for (int32_t i = 0; i < 6; ++i) slot.axes[i] = axes[i];
    slot.frame = 0;
    // The count goes up even when building the form fails.
    ++slot.count;
    CGComponent* form = ConfigureEnemy(prop, 0);
    if (!form || !form->SetPos(axes[0], axes[1], axes[2], axes[3], axes[4], axes[5]) || !Request(MOVE_ENEMY, form)) {
        // Covers both a null and a rejected form; slot.form becomes null so Swap will not touch
        // it.
        delete form;
        PrintError(failure, m_number);
        slot.form = nullptr;
        return;
    }
    slot.form = form;
}

int CGStageBase::Appear(StageBossSlot& slot, const char* entry, const char* failure)
{
    CGBossData data;
    CGProp* prop = BossProp(entry, data);
    if (!prop) return 0;
    // The form appears at the boss data's position with no rotation.
    const float axes[6] = {data.x, data.y, data.z, 0.0f, 0.0f, 0.0f};
    BuildForm(slot, prop, axes, failure);
    return Advance();
}

int CGStageBase::Swap(StageBossSlot& slot, const char* entry, const char* failure)
{
    CGBossData data;
    CGProp* prop = BossProp(entry, data);
    if (!prop) return 0;
    // A form already gone leaves the axes it was last seen at.
    slot.Record();
    // The old form is marked gone before its successor is built from the recorded axes.
    if (slot.form) slot.form->SetExist(0);
    const float axes[6] = {slot.axes[0], slot.axes[1], slot.axes[2], slot.axes[3], slot.axes[4], slot.axes[5]};
    BuildForm(slot, prop, axes, failure);
    return Advance();
}

int CGStageBase::BossMusic()
{
    // With music off nothing changes. Otherwise the stage tune stops and the boss tune starts; the
    // result is 1 even if either call fails.
    if (GameRules.BGM_SWITCH != 1) return 1;
    CDShowControl* movies = GetDShowControl();
    if (m_bgm != -1) movies->Stop(m_bgm);
    if (m_bossBgm != -1) movies->Play(m_bossBgm);
    return 1;
}

// ---- the clear ----

int CGStageBase::ClearTurn()
{
    if (CGCmpJiki* ship = GetJikiShip()) {
        ship->StopMove();
        ship->SetJikiState(JIKI_STAGECLEAR);
    }
    return Advance();
}

bool CGStageBase::FlownOut()
{
    CGComponent* ship = GetJiki(0);
    CGScreenMode* screen = GetScreenMode();
    // The edge is the virtual width plus 100, or 900 without a screen mode. A missing ship also
    // counts as flown out, so the step cannot stall.
    const float edge = static_cast<float>((screen ? screen->GetVirtualWidth() : 800) + 100);
    return !ship || ship->GetPos(AXIS_X) > edge;
}

int CGStageBase::Result()
{
    // Added once, on entering the result step.
    CGTarvoState::GetInstance()->AddClearBonus(GetNoMiss(), GetItemCount());
    if (CGCmpBlackMask* mask = GetBlackMask()) {
        mask->SetMode(MASK_RESULT);
        mask->PrepareResult();
        mask->FadeInMask(1);
    }
    return Advance();
}

bool CGStageBase::ResultShown()
{
    CGCmpBlackMask* mask = GetBlackMask();
    // No mask counts as shown, so the closing sequence cannot hang.
    return !mask || mask->IsFadeFinished();
}

int CGStageBase::StepConfirm()
{
    // Waits for a push of button 0. The decide sound plays only when its index was found.
    if (g_DIControl.GetButtonPush(0) != 1) return 1;
    if (StageCommonResources.wavCursorDecide >= 0) GetSoundUnit()->Play(StageCommonResources.wavCursorDecide, 0);
    return Advance();
}

int CGStageBase::End(int32_t code)
{
    SetNextStageCode(code);
    return Advance();
}

// The closing sequence: 0 starts the result, 1 waits for the fade, 2 waits for confirmation, 3
// waits past 60 event frames, and 4 or later ends the stage with code.
int CGStageBase::StepClosing(int32_t i, int32_t code)
{
    switch (i) {
    case 0: return Result();
    case 1: return StepUntil(ResultShown());
    case 2: return StepConfirm();
    case 3: return StepUntil(GetEventFrame() > 60);
    default: return End(code);
    }
}

int CGStageBase::CountUpBall()
{
    if (m_pBackBall) m_pBackBall->CountUpFrame();
    return 1;
}

// ---- conversations ----

int CGStageBase::RequestConversation(int32_t event, const StageTalk& talk)
{
    // Hitomi gets the built-in conversation only for a scenario of 0 or more. Characters 0 to 2
    // use their factory from talk.make, and a null factory means no conversation.
    const int32_t c = Character();
    CGCmpTarvoEvent* conversation = nullptr;
    if (c == CHARACTER_HITOMI) {
        if (talk.hitomi >= 0) conversation = new (std::nothrow) CGCmpEventHitomi();
    } else if (c >= 0 && c < 3 && talk.make[c]) {
        conversation = talk.make[c]();
    }
    // Without a conversation the script passes the wait in this same frame.
    if (!conversation) return NextEventStep();
    if (!conversation->Initialize()) {
        PrintError("CGStage%d::RequestEvent%d : 会話を初期化できませんでした。会話なしで進みます。\n", m_number, event);
        delete conversation;
        return NextEventStep();
    }
    // Only the Hitomi conversation takes a scenario, and it is set after Initialize.
    if (auto* hitomi = dynamic_cast<CGCmpEventHitomi*>(conversation)) hitomi->SetScenarioID(talk.hitomi);
    // On success 1 is returned and the step stays put; StepConversationWait advances once the
    // event flag drops to 0.
    if (!Request(MOVE_EFFECT, conversation)) {
        PrintError("CGStage%d::RequestEvent%d : 会話を開始できませんでした。会話なしで進みます。\n", m_number, event);
        delete conversation;
        return NextEventStep();
    }
    return 1;
}
