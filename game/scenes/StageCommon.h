// The scene base: what every game scene (title, character select, stages,
// stage viewer, ending, name entry, ranking, replay select) shares on top of
// the engine's stage: the player ship and its replacement after a loss, the
// numbered script step a subclass supplies (ExecEvent), the game's hit checks,
// the black-mask panel (fade, pause, continue, result), HUD frames, replay
// mark, motion blur, camera, boss warning and gauge, the forced ship
// position, the stage's item count and no-miss flag, the conversation switch
// and the ranking tables. Actors and conversations call back through the
// numbered virtual operations.
//
// Frame (Move): the script step unless paused; every move category; unless
// paused the meshes of enemies (9) and enemy shots (10) are filed and the hit
// checks run; move results; frame counters unless paused; then a lost ship,
// the end of a demo or replay, and the panel: pause, continue, give up.
#pragma once
#include <cstdint>
#include <unordered_set>

#include "base/Containers.h"
#include "game/app/RankManager.h"
#include "scene/core/Stage.h"

class CGComponent;
class CGCmpJiki;
class CGCmpMotionBlur;
class CGCmpBlackMask;
class CGCmpEnemy;
class CGProp;
class CGHitAreaModel;

class CGStageCommon : public CGStage {
public:
    CGStageCommon();
    ~CGStageCommon() override;

    int Move(uint32_t ms) override;
    // 0: the current ship (null when there is none); others: component i of
    // move category 1.
    CGComponent* GetJiki(int32_t i) override;
    int Initialize() override;
    int Release() override;
    // Grazed shots are forgotten as they die.
    int RemoveDeadComponents() override;
    // Every enemy built from a property in a game scene is a CGCmpTarvoEnemy.
    CGCmpEnemy* CreateEnemy() override;

    virtual int InitMembers();
    virtual int AppearJiki();
    virtual int RemoveJiki();
    virtual int SetNoMiss(int32_t flag);
    virtual int32_t GetNoMiss();
    virtual int CountUpItem();
    virtual int SetItemCount(int32_t n);
    virtual int32_t GetItemCount();
    virtual int StartMotionBlur(int32_t alpha);
    virtual int StopMotionBlur();
    // Alpha towards target by step per frame, stopping there when stop is 1.
    virtual int SetMotionBlur(int32_t target, int32_t step, int32_t stop);
    virtual int HitCheck();
    virtual int HitCheckBlade();
    virtual int HitCheckLaser();
    virtual int HitCheckIrukaVsEneShot();
    virtual int HitCheckIrukaVsEnemy();
    virtual int HitCheckIrukaVsShot();
    virtual int HitCheckIkariBomb();
    virtual int HitCheckHitomiKasuri();
    virtual int HitCheckHitomiLaser();
    virtual int OnLostJiki();
    // kind -1 shows the arrow to the right, any other the one to the left.
    virtual int RequestWarning(int32_t kind);
    // -1 pulls the ship left, 1 right, 0 frees it.
    virtual int SetJikiForcedPos(int32_t v);
    virtual int32_t GetJikiForcedPos();
    // The panel's mode, 0 when the scene has none.
    virtual int32_t GetBlackMaskMode();
    // The scene's script: called once per unpaused frame with the event step
    // before anything moves; it advances the step itself; 0 only on failure.
    virtual int ExecEvent(int32_t step) = 0;

    int SetEventFlag(int32_t flag);
    int32_t GetEventFlag() const { return m_eventFlag; }
    int FirstRequest();
    int RequestCharacterFrame();
    int RequestReplayMark(float x, float y, float z);
    int RequestTTCall();
    CGComponent* ConfigureBossGauge(CGProp* prop);
    int ReadCommonResources(const char* path);
    int ReadCharacterRelatedResources(int32_t character);

    CGRankManager* GetRankManager() { return &m_rankManager; }
    // The current ship as its class, null when there is none.
    CGCmpJiki* GetJikiShip() const;
    CGCmpMotionBlur* GetMotionBlur() const { return m_pMotionBlur; }
    CGCmpBlackMask* GetBlackMask() const { return m_pBlackMask; }

protected:
    // The damage of an area strike: every candidate alive, not struck in this
    // frame's area strikes, takes the power once.
    int ApplyDamage(CDArray<CGComponent*>& candidates, int32_t power);
    // One area strike: the box placed on a component collects from the
    // enemy-shot mesh, then the enemy mesh, and each candidate takes the power.
    int StrikeArea(CGHitAreaModel* model, CGComponent* on, int32_t power, const char* shotLine, const char* enemyLine);
    // Candidates of a box placed on a component, from a mesh or a category.
    int CollectFromMesh(CGHitAreaModel* model, CGComponent* on, int32_t category, CDArray<CGComponent*>& out);
    int CollectFromCategory(CGHitAreaModel* model, CGComponent* on, int32_t category, CDArray<CGComponent*>& out);
    // Steps of the frame after the hit checks: the pause button and the panel's
    // continue, give-up and close.
    int MovePanel();
    // Initialises and requests a new component; deletes it on any failure.
    int RequestInitialized(CGComponent* component, int32_t category);
    // Items touched by a 30-unit box around a component go to the ship.
    int CollectItems(CGComponent* around, CGComponent* ship);

    // The ship (a CGCmpJiki; test scenes may put in another component), owned
    // by move category 1.
    CGComponent* m_pJiki;
    int32_t m_jikiForcedPos;
    CGCmpMotionBlur* m_pMotionBlur;
    CGCmpBlackMask* m_pBlackMask;
    int32_t m_itemCount;
    int32_t m_noMiss;
    CGRankManager m_rankManager;
    int32_t m_eventFlag;

    // Components struck by an area strike in this frame (emptied when HitCheck
    // starts), so a target in both the blade's and the laser's box, or filed in
    // several cells, takes one strike.
    std::unordered_set<CGComponent*> m_struck;
    CDArray<CGComponent*> m_candidates;
    // Enemy shots that have grazed Hitomi: a shot grazes once in its life.
    std::unordered_set<CGComponent*> m_grazed;
};
