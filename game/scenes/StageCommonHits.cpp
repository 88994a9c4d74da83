// Scene base: the hit checks of a frame. Shots, bombs and the ship meet
// enemies through the engine's exchange of command sets; the character
// weapons are area strikes: a box placed on the ship or the dolphin collects
// what it touches, and each collected component takes one damage set.
//
// A component takes at most one area strike per frame: the struck set is
// emptied when HitCheck starts and tested instead of the hit flag (every mesh
// gather resets its candidates' hit flags, so a flag would not survive the
// next box). A grazed enemy shot is marked for its life and grazes once.
#include "game/scenes/StageCommon.h"

#include "base/LogFile.h"
#include "base/RndNum.h"
#include "game/actors/CmpIruka.h"
#include "game/actors/CmpJikiHitomi.h"
#include "game/actors/CmpJikiSayuki.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/BGMesh.h"
#include "scene/core/Categories.h"
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/script/ComSet.h"

#include <memory>
#include <new>

namespace {

// The damage command set of one area strike, deleted after the check.
class DamageSet {
public:
    // Builds a list holding exactly one damage command made from the power through CGRndLong; if
    // CreateDamage yields null the list still holds that one null entry, which IsValid then
    // rejects.
    explicit DamageSet(int32_t power) : m_list(1) { m_list.Add(CGComSet::CreateDamage(CGRndLong(power, 0, 0))); }
    ~DamageSet()
    {
        // The set owns each command in its list and deletes it here, a null one included, so a
        // damage set lives only as long as the check that built it.
        for (int32_t i = 0; i < m_list.GetCount(); ++i) delete *m_list.GetAt(i);
    }
    // Copying is refused, since two copies would delete the same commands twice.
    DamageSet(const DamageSet&) = delete;
    DamageSet& operator=(const DamageSet&) = delete;
    // Valid only when the single command is non-null; ApplyDamage and the angry-bomb loop test
    // this before any DoEffect, so a failed creation is logged instead of applied.
    bool IsValid() const { return m_list.GetCount() == 1 && *m_list.GetAt(0); }
    ComSetList& List() { return m_list; }

private:
    ComSetList m_list;
};

}  // namespace

// Builds one damage set for the whole list, so every target of one strike takes the same damage
// command.
int CGStageCommon::ApplyDamage(CDArray<CGComponent*>& candidates, int32_t power)
{
    DamageSet damage(power);
    if (!damage.IsValid()) {
        PrintError("CGStageCommon::HitCheck : 当たり判定処理に失敗しました。\n");
        return 0;
    }
    for (int32_t i = 0; i < candidates.GetCount(); ++i) {
        CGComponent* target = *candidates.GetAt(i);
        // Null, dead and already struck candidates are passed over, so a component gathered twice,
        // from two meshes, two boxes or several cells, is damaged once.
        if (!target || target->GetExist() == 0 || m_struck.count(target)) continue;
        // A failed effect ends the strike at once: targets before it keep their damage and stay in
        // the struck set, later ones are not touched, and the caller gets 0.
        if (!target->DoEffect(damage.List())) {
            PrintError("CGStageCommon::HitCheck : 当たり判定処理に失敗しました。\n");
            return 0;
        }
        target->SetHitFlag(1);
        // Recording the target makes every later strike this frame skip it: an enemy inside both
        // the blade's and the laser's box is damaged by the blade and then passed over by the
        // laser.
        m_struck.insert(target);
    }
    return 1;
}

int CGStageCommon::CollectFromMesh(CGHitAreaModel* model, CGComponent* on, int32_t category,
                                   CDArray<CGComponent*>& out)
{
    // No component to place the box on is a failure; no box is a success that leaves the list as
    // it was.
    if (!on) return 0;
    if (!model) return 1;  // without a box nothing is touched
    return GetHittingComponentsInMesh(model, on->GetCoordinate(), GetBGMeshOf(category), out);
}

int CGStageCommon::CollectFromCategory(CGHitAreaModel* model, CGComponent* on, int32_t category,
                                       CDArray<CGComponent*>& out)
{
    // The same contract as CollectFromMesh, but tested against the components of a move category
    // rather than a filed mesh.
    if (!on) return 0;
    if (!model) return 1;
    return GetHittingComponentsInCategory(model, on->GetCoordinate(), category, out);
}

int CGStageCommon::CollectItems(CGComponent* around, CGComponent* ship)
{
    CGHitAreaModelBoundaryBox box;
    // A cube 30 units on a side centred on the component: -15 to 15 on each axis.
    box.SetBox(-15.0f, -15.0f, -15.0f, 15.0f, 15.0f, 15.0f);
    // The shared candidate buffer is emptied but keeps its storage, since it is refilled by every
    // check in the frame.
    m_candidates.TruncateKeepBuffer(0);
    if (!CollectFromCategory(&box, around, MOVE_ITEM, m_candidates)) return 0;
    for (int32_t i = 0; i < m_candidates.GetCount(); ++i) {
        CGComponent* item = *m_candidates.GetAt(i);
        if (item->GetExist() == 0) continue;
        // Each live item is handed to the receiver through OnAffect and then killed, so it is
        // taken once; a failing OnAffect stops collection and fails the check.
        if (!OnAffect(ship, item)) return 0;
        item->SetExist(0);
    }
    return 1;
}

int CGStageCommon::HitCheck()
{
    // Emptied before any strike, so a component struck last frame can be struck again in this one.
    m_struck.clear();
    CGComponent* ship = GetJiki(0);
    auto* hitomi = dynamic_cast<CGCmpJikiHitomi*>(ship);
    // Hitomi's dolphin absorption, her angry bomb and her graze run before the engine exchanges
    // below, on this frame's shots and enemies.
    if (hitomi && (!HitCheckIrukaVsEneShot() || !HitCheckIrukaVsShot() || !HitCheckIkariBomb() ||
                   !HitCheckHitomiKasuri())) {
        return 0;
    }

    // Each failing exchange logs its pair and ends the frame's checks with 0; the checks after it
    // do not run.
    if (!CGStage::HitCheck(GetMoveCategory(MOVE_JIKISHOT), GetBGMeshOf(MOVE_ENEMY))) {
        PrintError("CGStageCommon::HitCheck : 自機弾 vs 敵の当たり判定処理に失敗しました。\n");
        return 0;
    }
    // The ship's own exchanges run only when there is a ship; without one, shots and bombs still
    // meet enemies.
    if (ship) {
        if (!ExecuteHitCheck(ship, GetBGMeshOf(MOVE_ENESHOT))) {
            PrintError("CGStageCommon::HitCheck : 自機 vs 敵弾の当たり判定処理に失敗しました。\n");
            return 0;
        }
        if (!ExecuteHitCheck(ship, GetBGMeshOf(MOVE_ENELASER))) {
            PrintError("CGStageCommon::HitCheck : 自機 vs 敵レーザーの当たり判定処理に失敗しました。\n");
            return 0;
        }
        if (!ExecuteHitCheck(ship, GetBGMeshOf(MOVE_ENEMY))) {
            // The enemy-shot line again, as it has always read.
            PrintError("CGStageCommon::HitCheck : 自機 vs 敵弾の当たり判定処理に失敗しました。\n");
            return 0;
        }
    }
    if (!CGStage::HitCheck(GetMoveCategory(MOVE_BOMB), GetBGMeshOf(MOVE_ENEMY))) {
        PrintError("CGStageCommon::HitCheck : ボム vs 敵の当たり判定処理に失敗しました。\n");
        return 0;
    }
    if (!CGStage::HitCheck(GetMoveCategory(MOVE_BOMB), GetBGMeshOf(MOVE_ENESHOT))) {
        PrintError("CGStageCommon::HitCheck : ボム vs 敵弾の当たり判定処理に失敗しました。\n");
        return 0;
    }
    // The ship collects the items touching its own box, acting as both the box's centre and the
    // receiver.
    if (ship && !CollectItems(ship, ship)) {
        PrintError("CGStageCommon::HitCheck : 自機 対 アイテムの当たり判定処理に失敗しました。\n");
        return 0;
    }
    if (ship && dynamic_cast<CGCmpJikiSayuki*>(ship)) {
        // Their failures are logged by each check; the frame goes on.
        HitCheckBlade();
        HitCheckLaser();
    }
    if (hitomi) {
        // Its result is not tested, like Sayuki's weapons; of Hitomi's checks here only the
        // dolphin's item pickup can fail the frame.
        HitCheckHitomiLaser();
        CGCmpIruka* iruka = hitomi->GetIruka();
        // The dolphin picks up items for itself, not for Hitomi.
        if (iruka && !CollectItems(iruka, iruka)) {
            PrintError("CGStageCommon::HitCheck : イルカ 対 アイテムの当たり判定処理に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGStageCommon::StrikeArea(CGHitAreaModel* model, CGComponent* on, int32_t power, const char* shotLine,
                              const char* enemyLine)
{
    // Both collections go into the same list, which then takes one damage pass.
    m_candidates.TruncateKeepBuffer(0);
    if (!CollectFromMesh(model, on, MOVE_ENESHOT, m_candidates)) {
        PrintError("%s", shotLine);
        return 0;
    }
    if (!CollectFromMesh(model, on, MOVE_ENEMY, m_candidates)) {
        PrintError("%s", enemyLine);
        return 0;
    }
    // One ApplyDamage over the whole list, so a target gathered from both meshes takes one strike.
    return ApplyDamage(m_candidates, power);
}

int CGStageCommon::HitCheckBlade()
{
    auto* sayuki = dynamic_cast<CGCmpJikiSayuki*>(GetJiki(0));
    // No Sayuki, a dead one, or a blade that is off or frozen leaves nothing to strike and counts
    // as success.
    if (!sayuki || sayuki->GetExist() == 0 || !sayuki->IsBladeActive() || sayuki->IsBladeFrozen()) return 1;
    return StrikeArea(sayuki->GetBladeHitArea(), sayuki, GameRules.BLADE_POWER,
                      "CGStageCommon::HitCheck : ブレード vs 敵弾の当たり判定処理に失敗しました。\n",
                      "CGStageCommon::HitCheck : ブレード vs 敵の当たり判定処理に失敗しました。\n");
}

int CGStageCommon::HitCheckLaser()
{
    // Her own laser query: the other ships' laser is another weapon.
    auto* sayuki = dynamic_cast<CGCmpJikiSayuki*>(GetJiki(0));
    // Unlike the blade, the laser is not tested for the ship being alive, only for being active.
    if (!sayuki || !sayuki->IsLaserActive()) return 1;
    return StrikeArea(sayuki->GetLaserHitArea(), sayuki, GameRules.LASER_POWER,
                      "CGStageCommon::HitCheck : レーザー vs 敵弾の当たり判定処理に失敗しました。\n",
                      "CGStageCommon::HitCheck : レーザー vs 敵の当たり判定処理に失敗しました。\n");
}

namespace {

// The dolphin of the scene's ship when it is placed, else null.
CGCmpIruka* PlacedIruka(CGComponent* ship)
{
    auto* hitomi = dynamic_cast<CGCmpJikiHitomi*>(ship);
    CGCmpIruka* iruka = hitomi ? hitomi->GetIruka() : nullptr;
    // Placed means the dolphin exists, is alive and reports IsSet; any other case gives null, and
    // the dolphin checks then do nothing and succeed.
    return iruka && iruka->GetExist() != 0 && iruka->IsSet() ? iruka : nullptr;
}

}  // namespace

int CGStageCommon::HitCheckHitomiLaser()
{
    auto* hitomi = dynamic_cast<CGCmpJikiHitomi*>(GetJiki(0));
    if (!hitomi || !hitomi->IsLaserActive()) return 1;
    CGCmpIruka* iruka = hitomi->GetIruka();
    // With her laser on, a missing dolphin is a failure, while the dolphin's other checks simply
    // skip it through PlacedIruka.
    if (!iruka) {
        PrintError("CGStageCommon::HitCheckHitomiLaser : イルカを取得できませんでした。\n");
        return 0;
    }
    // One list of four collections: each target takes one strike.
    m_candidates.TruncateKeepBuffer(0);
    struct Collection {
        CGHitAreaModel* model;
        CGComponent* on;
        int32_t category;
        const char* failure;
    } collections[] = {
        {hitomi->GetLaserHitArea(), hitomi, MOVE_ENESHOT, "CGStageCommon::HitCheck : 瞳レーザー vs 敵弾の当たり判定処理に失敗しました。\n"},
        {hitomi->GetLaserHitArea(), hitomi, MOVE_ENEMY, "CGStageCommon::HitCheck : 瞳レーザー vs 敵の当たり判定処理に失敗しました。\n"},
        {iruka->GetLaserHitArea(), iruka, MOVE_ENESHOT, "CGStageCommon::HitCheck : イルカレーザー vs 敵弾の当たり判定処理に失敗しました。\n"},
        {iruka->GetLaserHitArea(), iruka, MOVE_ENEMY, "CGStageCommon::HitCheck : イルカレーザー vs 敵の当たり判定処理に失敗しました。\n"},
    };
    // The first collection that fails logs its own line and ends the check before any damage is
    // applied.
    for (const Collection& c : collections) {
        if (!CollectFromMesh(c.model, c.on, c.category, m_candidates)) {
            PrintError("%s", c.failure);
            return 0;
        }
    }
    // A target inside both Hitomi's and the dolphin's laser boxes is in the list twice but takes
    // the power once.
    return ApplyDamage(m_candidates, GameRules.HITOMI_LASER_POWER);
}

int CGStageCommon::HitCheckIrukaVsEneShot()
{
    CGCmpIruka* iruka = PlacedIruka(GetJiki(0));
    if (!iruka) return 1;
    m_candidates.TruncateKeepBuffer(0);
    if (!CollectFromMesh(iruka->GetHitAreaModel(0), iruka, MOVE_ENESHOT, m_candidates)) {
        PrintError("CGStageCommon::HitCheckIrukaVsEneShot : イルカ vs 敵弾の当たり判定処理に失敗しました。\n");
        return 0;
    }
    for (int32_t i = 0; i < m_candidates.GetCount(); ++i) {
        CGComponent* shot = *m_candidates.GetAt(i);
        // Shots already dead or flagged are skipped, so each absorbed shot adds anger only once.
        if (shot->GetExist() == 0 || shot->GetHitFlag() == 1) continue;
        shot->SetHitFlag(1);
        shot->SetExist(0);  // absorbed
        // Each absorbed enemy shot adds one enemy-shot anger unit to the dolphin.
        iruka->AddAnger(GameRules.IRUKA_ANGRY_UNIT_ENESHOT);
    }
    return 1;
}

int CGStageCommon::HitCheckIrukaVsEnemy()
{
    CGCmpIruka* iruka = PlacedIruka(GetJiki(0));
    if (!iruka) return 1;
    m_candidates.TruncateKeepBuffer(0);
    if (!CollectFromMesh(iruka->GetHitAreaModel(0), iruka, MOVE_ENEMY, m_candidates)) {
        PrintError("CGStageCommon::HitCheckIrukaVsEneShot : イルカ vs 敵弾の当たり判定処理に失敗しました。\n");
        return 0;
    }
    // Anger follows the growth of the struck set: if it held 3 before and 5 after, two enemies
    // were newly struck and two enemy anger units are added.
    const size_t before = m_struck.size();
    if (!ApplyDamage(m_candidates, GameRules.IRUKA_POWER)) return 0;
    for (size_t n = before; n < m_struck.size(); ++n) iruka->AddAnger(GameRules.IRUKA_ANGRY_UNIT_ENEMY);
    return 1;
}

int CGStageCommon::HitCheckIrukaVsShot()
{
    CGCmpIruka* iruka = PlacedIruka(GetJiki(0));
    if (!iruka) return 1;
    m_candidates.TruncateKeepBuffer(0);
    // Player shots are taken from their move category rather than from a filed mesh.
    if (!CollectFromCategory(iruka->GetHitAreaModel(0), iruka, MOVE_JIKISHOT, m_candidates)) {
        PrintError("CGStageCommon::HitCheckIrukaVsShot : イルカ vs 自機弾の当たり判定処理に失敗しました。\n");
        return 0;
    }
    for (int32_t i = 0; i < m_candidates.GetCount(); ++i) {
        CGComponent* shot = *m_candidates.GetAt(i);
        // No hit flag: an absorbed shot is absorbed once because it dies.
        if (shot->GetExist() == 0 || shot->GetHitFlag() == 1) continue;
        shot->SetExist(0);
        // Each absorbed player shot makes the dolphin fire a counter shot and adds one shot anger
        // unit.
        iruka->AppearShot_Counter();
        iruka->AddAnger(GameRules.IRUKA_ANGRY_UNIT_SHOT);
    }
    return 1;
}

int CGStageCommon::HitCheckIkariBomb()
{
    auto* ship = GetJikiShip();
    // Only a ship in its normal state touches bombs; with no ship, or in any other state, the
    // check succeeds without effect.
    if (!ship || ship->GetJikiState() != JIKI_NORMAL) return 1;
    // A list of its own, so the shared candidate buffer is left undisturbed.
    CDArray<CGComponent*> bombs(16);
    if (!CollectFromCategory(ship->GetHitAreaModel(0), ship, MOVE_SUBSHOT, bombs)) {
        PrintError("CGStageCommon::HitCheckIkariBomb : 自機 vs 怒りボムの当たり判定処理に失敗しました。\n");
        return 0;
    }
    // The sub-shots meet enemies through the engine exchange only after the ones touching the ship
    // have been gathered.
    if (!CGStage::HitCheck(GetMoveCategory(MOVE_SUBSHOT), GetBGMeshOf(MOVE_ENEMY))) {
        PrintError("CGStageCommon::HitCheck : 自機弾 vs 敵の当たり判定処理に失敗しました。\n");
        return 0;
    }
    DamageSet damage(GameRules.IKARI_BOMB_POWER);
    for (int32_t i = 0; i < bombs.GetCount(); ++i) {
        CGComponent* bomb = *bombs.GetAt(i);
        // With no bomb touching the ship the loop does not run and the damage set is never used;
        // otherwise each bomb applies it through DoEffect with the ship.
        if (!damage.IsValid() || !bomb->DoEffect(ship, damage.List())) {
            PrintError("CGStageCommon::HitCheckIkariBomb : 自機 vs 怒りボムの当たり判定処理に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGStageCommon::HitCheckHitomiKasuri()
{
    auto* hitomi = dynamic_cast<CGCmpJikiHitomi*>(GetJiki(0));
    // Grazing is checked only for Hitomi in her normal state.
    if (!hitomi || hitomi->GetJikiState() != JIKI_NORMAL) return 1;
    m_candidates.TruncateKeepBuffer(0);
    // Shots touching her graze box are taken from the enemy-shot category.
    if (!CollectFromCategory(hitomi->GetKasuriHitArea(), hitomi, MOVE_ENESHOT, m_candidates)) {
        PrintError("CGStageCommon::HitCheckHitomiKasuri : 自機カスリ判定処理に失敗しました。\n");
        return 0;
    }
    CGTarvoState* state = CGTarvoState::GetInstance();
    for (int32_t i = 0; i < m_candidates.GetCount(); ++i) {
        CGComponent* shot = *m_candidates.GetAt(i);
        // Grazed once in its life: the mark is the scene's, no gather clears it.
        if (shot->GetExist() == 0 || m_grazed.count(shot)) continue;
        // The sum is made in 64 bits and capped: with a flow of 990, a unit of 20 and a maximum of
        // 1000, 1010 is stored as 1000.
        int64_t flow = static_cast<int64_t>(state->GetFlow()) + GameRules.HITOMI_KASURI_UNIT;
        state->SetFlow(static_cast<int32_t>(flow < GameRules.HITOMI_GAUGE_MAX ? flow : GameRules.HITOMI_GAUGE_MAX));
        // A spark is made only when the sprite index is non-negative; the graze itself counts
        // either way.
        if (StageCommonResources.sprExplodeS00 >= 0) {
            auto* spark = new (std::nothrow) CGCmp2DAnim();
            if (spark && spark->Initialize() &&
                spark->Configure(StageCommonResources.sprExplodeS00, 2.0f, 2.0f, 12, 64, 16, 4, 1)) {
                spark->SetPos(shot->GetGlobalPos(AXIS_X), shot->GetGlobalPos(AXIS_Y), shot->GetGlobalPos(AXIS_Z), 0.0f,
                              0.0f, 0.0f);
                spark->SetAlphaVel(-0.02f);
                // Starting at 0.7 with an alpha velocity of -0.02, the spark reaches zero after 35
                // steps of that velocity.
                spark->SetAlpha(0.7f);
                spark->SetAlphaMode(2);
                // The explosion category takes the spark only when Request succeeds; otherwise it
                // is deleted here, as on a failed set-up.
                if (!Request(MOVE_EXPLOSION, spark, 17, 0, 0)) delete spark;
            } else {
                delete spark;
            }
        }
        shot->SetHitFlag(1);
        // The mark lasts until the shot is removed as dead, so the same shot never feeds the flow
        // twice.
        m_grazed.insert(shot);
    }
    return 1;
}
