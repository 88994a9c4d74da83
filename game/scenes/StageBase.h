// What the six playable stages share: their resource, property, enemy-map and
// chip-map files, the back ball over chip-map ground, the music pre-roll, the
// enemy dispatcher run at the start of every frame, and the vocabulary their
// numbered scripts (ExecEvent) are written in.
//
// The script vocabulary (E the conversation flag, ev the event frame, frame
// the stage frame count that drives the enemy map):
//   start            OnStartStage: counting off, the paused music played
//   opening wait n   ev >= n when E is 1, at once otherwise
//   title card       the card when E is 1
//   ship             OnApperJiki, then the ship takes over the last stage's state
//   conversation K   RequestEvent<K> when E is 1; the wait after it passes when
//                    the conversation (or a creator without one) advances
//   release          forced position 0, counting on
//   phase timer      frame >= key: counting off, enemies off, warning, side
//   appear / swap    a boss-table property built at the entry's place / at the
//                    six axes of the form it replaces
//   clear wait       no enemy left: counting on, enemies on (mid-boss) or off
//   clear turn, fly-out wait, result, result wait, confirm, end (next code)
//
// The current mid-boss and boss forms belong to the scene. The stage keeps a
// reference to each and forgets it in the frame the scene removes the form,
// having recorded the form's six axes and frame counter every frame while it
// lived: a wait on a gone form's frame counter counts as met, and a swap
// builds the main form where the gone one was last seen.
#pragma once
#include <cstdint>
#include <new>

#include "game/app/TarvoConfig.h"
#include "game/scenes/StageCommon.h"
#include "media/map/ChipMap.h"
#include "scene/core/EneDispatcher.h"

class CGCmpBackBall;
class CGCmpCamera;
class CGCmpTarvoEvent;
class CGDGConfig;
class CGAVConfig;

// One mid-boss or boss of a script: its current form, where and how old it
// was when last seen.
struct StageBossSlot {
    CGComponent* form = nullptr;
    float axes[6] = {};
    int32_t frame = 0;
    // Forms seen so far; 0 until the first appears.
    int32_t count = 0;

    void Clear() { *this = StageBossSlot(); }
    void Record();
    // The form's frame counter exceeds n, or the form is gone.
    bool FrameExceeds(int32_t n) const;
};

// The conversation classes of one stage event: a maker per character
// (Zounds, Sayuki, Misaki; null where the character has none) and Hitomi's
// scenario id (-1 for none).
struct StageTalk {
    CGCmpTarvoEvent* (*make[3])();
    int32_t hitomi;
};

template <class T>
CGCmpTarvoEvent* MakeTalk();

class CGStageBase : public CGStageCommon {
public:
    // number: 1 to 6; chipMaps: 1, or 3 for stages 4 and 5.
    CGStageBase(int32_t number, int32_t chipMaps);
    ~CGStageBase() override;

    int Move(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    // Forgets the boss forms that die in this frame, records the others.
    int RemoveDeadComponents() override;
    // The stages' only programmed components are boss gauges.
    CGComponent* BuildEmbeddedComponent(CGProp* prop) override;
    int InitMembers() override;

    // Camera 0 of move category 4 (the scene base's), camera 1 (the
    // character camera the stage adds), and the back ball.
    virtual CGCmpCamera* GetCommonCamera();
    virtual CGCmpCamera* GetStageCamera();
    virtual CGCmpBackBall* GetBackBall();

    virtual int ReadResouce(const char* resourcePath, const char* propPath);
    virtual int ReadCharacterData();
    // The stage's own first requests (the scene base's came before them).
    virtual int FirstRequest();
    virtual int OnStartStage();
    virtual int OnApperJiki();

    int32_t GetStageNumber() const { return m_number; }
    int32_t GetStageMusic() const { return m_bgm; }
    int32_t GetBossMusic() const { return m_bossBgm; }
    CGEneDispatcher* GetDispatcher() { return &m_dispatcher; }
    CGChipMap* GetChipMap(int32_t i) { return i >= 0 && i < m_chipMapCount ? &m_chipMaps[i] : nullptr; }
    const StageBossSlot& GetMidBoss() const { return m_midBoss; }
    const StageBossSlot& GetBoss() const { return m_boss; }

protected:
    // The resource script (stage 6 has two).
    virtual const char* ResourceScriptPath();
    // Names the stage looks up in its own resource script after the chip maps.
    virtual int LookUpStageResources(CGDGConfig& dg, CGAVConfig& av);
    // The back ball with its spheres and grounds, requested into category 0.
    virtual int RequestBackBall();
    // The stage-1 to stage-3 ball class, for the common back-ball request.
    virtual CGCmpBackBall* CreateBackBall() { return nullptr; }
    // Where the common camera looks from and to.
    virtual void CommonCameraPlace(float eye[3], float target[3]) = 0;
    // The part of Release that belongs to the stage alone.
    virtual void ReleaseStage() {}

    // A name of the stage's own resource script; -1 and one line when the
    // script lacks it (kind: the table's name for the line).
    int32_t LookUp(CGHash<int32_t>& table, const char* kind, const char* name);

    // Failure texts of the script steps ("%d" the stage number).
    static constexpr const char* kMidAppearFailed = "Stage%d::ExecEvent : 中ボス出現に失敗しました。\n";
    static constexpr const char* kMidMainFailed = "Stage%d::ExecEvent : 中ボス(Main)出現に失敗しました。\n";
    static constexpr const char* kBossAppearFailed = "Stage%d::ExecEvent : ボス出現に失敗しました。\n";
    static constexpr const char* kBossMainFailed = "Stage%d::ExecEvent : ボス(Main)出現に失敗しました。\n";
    static constexpr const char* kMidTimerFailed = "CGStage%d::ExecEvent : 敵出現禁止の処理中にエラーが発生しました。\n";
    static constexpr const char* kBossTimerFailed = "CGStage%d::ExecEvent : 敵出現停止処理に失敗しました。\n";

    // ---- the script vocabulary ----
    int Advance();
    int32_t Character();
    // The value of a side table by character (Zounds, Sayuki, Misaki, Hitomi).
    int32_t BySide(int32_t zounds, int32_t sayuki, int32_t misaki, int32_t hitomi);
    bool Opening(int32_t n);
    int StepStart();
    // Steps 0 to 4 of every script: start, opening wait 120, title card,
    // opening wait (380, stage 4 600), ship.
    int StepOpening(int32_t step, int32_t secondWait);
    // A clear wait: once no enemy is left, counting on, the enemies on (1) or
    // off (0), the back ball's phase on when asked, advance.
    int StepClearWait(int32_t enemies, bool ball);
    // The fly-out wait, the back ball's phase on after it when asked.
    int StepFlyOut(bool ball);
    int StepOpeningWait(int32_t n) { return StepUntil(Opening(n)); }
    int StepUntil(bool done);
    int StepTitleCard();
    // A conversation step: the stage's creator when conversations are on, then advance.
    template <class S>
    int StepConversation(S* stage, int (S::*creator)())
    {
        if (GetEventFlag() == 1) (stage->*creator)();
        return Advance();
    }
    // Steps 5 to 8 of the scripts that open with a conversation, i = 0 to 3:
    // opening wait 120, conversation 1, its wait, release. The ship is held at
    // the left (forced position -1) from the end of the wait whatever E is
    // when `holdAfterWait`, else from the conversation on and only when E is 1.
    template <class S>
    int StepFirstConversation(int32_t i, S* stage, int (S::*creator)(), bool holdAfterWait);
    // The mid-boss of stages 1 and 2, i = 0 to 6: appear, ev >= 120 whatever E
    // is, conversation 2, its wait, the wait until the form is over 270 frames
    // old and ev over 120 (then forced position 0), swap, clear wait with bb+1.
    template <class S>
    int StepTalkingMidBoss(int32_t i, S* stage, int (S::*creator)());
    int StepShip();
    int StepConversationWait();
    int StepRelease();
    bool TimerDue(int32_t key) { return GetFrameCount() >= key; }
    // The phase timer's work: counting and enemies off (failure: the text,
    // when given, and 0), the warning, and the forced position when pulled.
    int TimerWork(int32_t side, bool pull, const char* failure);
    // A phase timer with nothing before or after its work.
    int StepTimer(int32_t key, int32_t side, bool pull, const char* failure);
    // Appear and swap; 0 only when the boss table or the property script
    // lacks what the entry names (one line naming both).
    int Appear(StageBossSlot& slot, const char* entry, const char* failure);
    int Swap(StageBossSlot& slot, const char* entry, const char* failure);
    bool Cleared() { return IsMoveCategoryEmpty(MOVE_ENEMY) == 1; }
    // After a clear wait: counting on and the enemies on again or off.
    int AfterClear(int32_t enemies);
    int BossMusic();
    int ClearTurn();
    bool FlownOut();
    int Result();
    bool ResultShown();
    int StepConfirm();
    int End(int32_t code);
    // The five last steps of every script, i = 0 to 4: result, result wait,
    // confirm, ev > 60, end with the next stage code.
    int StepClosing(int32_t i, int32_t code);
    // bb+1: the back ball's phase moves on.
    int CountUpBall();
    int RequestConversation(int32_t event, const StageTalk& talk);

    // The boss-table record of an entry for the run's character and its
    // property; null after one logged line when either is missing. A stage
    // may give its own text for a missing property ("%s" the name).
    CGProp* BossProp(const char* entry, CGBossData& data, const char* missingProperty = nullptr);
    // Builds a boss form of the property at six axes into the slot; a
    // refused request logs the failure text and leaves the slot empty.
    void BuildForm(StageBossSlot& slot, CGProp* prop, const float axes[6], const char* failure);

    int32_t m_number;
    int32_t m_bgm;
    int32_t m_bossBgm;
    CGEneDispatcher m_dispatcher;
    CGChipMap m_chipMaps[3];
    int32_t m_chipMapCount;
    CGCmpBackBall* m_pBackBall;
    StageBossSlot m_midBoss;
    StageBossSlot m_boss;
};

template <class T>
CGCmpTarvoEvent* MakeTalk()
{
    return new (std::nothrow) T();
}

template <class S>
int CGStageBase::StepFirstConversation(int32_t i, S* stage, int (S::*creator)(), bool holdAfterWait)
{
    switch (i) {
    case 0:
        if (!Opening(120)) return 1;
        if (holdAfterWait) SetJikiForcedPos(-1);
        return Advance();
    case 1:
        if (!holdAfterWait && GetEventFlag() == 1) SetJikiForcedPos(-1);
        return StepConversation(stage, creator);
    case 2: return StepConversationWait();
    default: return StepRelease();
    }
}

template <class S>
int CGStageBase::StepTalkingMidBoss(int32_t i, S* stage, int (S::*creator)())
{
    switch (i) {
    case 0: return Appear(m_midBoss, "MBoss_Appear", kMidAppearFailed);
    case 1: return StepUntil(GetEventFrame() >= 120);
    case 2: return StepConversation(stage, creator);
    case 3: return StepConversationWait();
    case 4:
        if (!m_midBoss.FrameExceeds(270) || GetEventFrame() <= 120) return 1;
        SetJikiForcedPos(0);
        return Advance();
    case 5: return Swap(m_midBoss, "MBoss", kMidMainFailed);
    default: return StepClearWait(1, true);
    }
}
