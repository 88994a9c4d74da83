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
#include "game/actors/CmpJikiSayuki.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "scene/core/BGMesh.h"
#include "scene/core/Categories.h"
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"

#include <memory>

namespace {

// The damage command set of one area strike, deleted after the check.
class DamageSet {
public:
    explicit DamageSet(int32_t power) : m_list(1) { m_list.Add(CGComSet::CreateDamage(CGRndLong(power, 0, 0))); }
    ~DamageSet()
    {
        for (int32_t i = 0; i < m_list.GetCount(); ++i) delete *m_list.GetAt(i);
    }
    DamageSet(const DamageSet&) = delete;
    DamageSet& operator=(const DamageSet&) = delete;
    bool IsValid() const { return m_list.GetCount() == 1 && *m_list.GetAt(0); }
    ComSetList& List() { return m_list; }

private:
    ComSetList m_list;
};

}  // namespace

int CGStageCommon::ApplyDamage(CDArray<CGComponent*>& candidates, int32_t power)
{
    DamageSet damage(power);
    if (!damage.IsValid()) {
        PrintError("CGStageCommon::HitCheck : 当たり判定処理に失敗しました。\n");
        return 0;
    }
    for (int32_t i = 0; i < candidates.GetCount(); ++i) {
        CGComponent* target = *candidates.GetAt(i);
        if (!target || target->GetExist() == 0 || m_struck.count(target)) continue;
        if (!target->DoEffect(damage.List())) {
            PrintError("CGStageCommon::HitCheck : 当たり判定処理に失敗しました。\n");
            return 0;
        }
        target->SetHitFlag(1);
        m_struck.insert(target);
    }
    return 1;
}

int CGStageCommon::CollectFromMesh(CGHitAreaModel* model, CGComponent* on, int32_t category,
                                   CDArray<CGComponent*>& out)
{
    if (!model || !on) return 0;
    return GetHittingComponentsInMesh(model, on->GetCoordinate(), GetBGMeshOf(category), out);
}

int CGStageCommon::CollectFromCategory(CGHitAreaModel* model, CGComponent* on, int32_t category,
                                       CDArray<CGComponent*>& out)
{
    if (!model || !on) return 0;
    return GetHittingComponentsInCategory(model, on->GetCoordinate(), category, out);
}

int CGStageCommon::CollectItems(CGComponent* around, CGComponent* ship)
{
    CGHitAreaModelBoundaryBox box;
    box.SetBox(-15.0f, -15.0f, -15.0f, 15.0f, 15.0f, 15.0f);
    m_candidates.TruncateKeepBuffer(0);
    if (!CollectFromCategory(&box, around, MOVE_ITEM, m_candidates)) return 0;
    for (int32_t i = 0; i < m_candidates.GetCount(); ++i) {
        CGComponent* item = *m_candidates.GetAt(i);
        if (item->GetExist() == 0) continue;
        if (!OnAffect(ship, item)) return 0;
        item->SetExist(0);
    }
    return 1;
}

int CGStageCommon::HitCheck()
{
    m_struck.clear();
    CGComponent* ship = GetJiki(0);

    if (!CGStage::HitCheck(GetMoveCategory(MOVE_JIKISHOT), GetBGMeshOf(MOVE_ENEMY))) {
        PrintError("CGStageCommon::HitCheck : 自機弾 vs 敵の当たり判定処理に失敗しました。\n");
        return 0;
    }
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
    if (ship && !CollectItems(ship, ship)) {
        PrintError("CGStageCommon::HitCheck : 自機 対 アイテムの当たり判定処理に失敗しました。\n");
        return 0;
    }
    if (ship && dynamic_cast<CGCmpJikiSayuki*>(ship)) {
        // Their failures are logged by each check; the frame goes on.
        HitCheckBlade();
        HitCheckLaser();
    }
    return 1;
}

int CGStageCommon::StrikeArea(CGHitAreaModel* model, CGComponent* on, int32_t power, const char* shotLine,
                              const char* enemyLine)
{
    m_candidates.TruncateKeepBuffer(0);
    if (!CollectFromMesh(model, on, MOVE_ENESHOT, m_candidates)) {
        PrintError("%s", shotLine);
        return 0;
    }
    if (!CollectFromMesh(model, on, MOVE_ENEMY, m_candidates)) {
        PrintError("%s", enemyLine);
        return 0;
    }
    return ApplyDamage(m_candidates, power);
}

int CGStageCommon::HitCheckBlade()
{
    auto* sayuki = dynamic_cast<CGCmpJikiSayuki*>(GetJiki(0));
    if (!sayuki || sayuki->GetExist() == 0 || !sayuki->IsBladeActive() || sayuki->IsBladeFrozen()) return 1;
    return StrikeArea(sayuki->GetBladeHitArea(), sayuki, GameRules.BLADE_POWER,
                      "CGStageCommon::HitCheck : ブレード vs 敵弾の当たり判定処理に失敗しました。\n",
                      "CGStageCommon::HitCheck : ブレード vs 敵の当たり判定処理に失敗しました。\n");
}

int CGStageCommon::HitCheckLaser()
{
    // Her own laser query: the other ships' laser is another weapon.
    auto* sayuki = dynamic_cast<CGCmpJikiSayuki*>(GetJiki(0));
    if (!sayuki || !sayuki->IsLaserActive()) return 1;
    return StrikeArea(sayuki->GetLaserHitArea(), sayuki, GameRules.LASER_POWER,
                      "CGStageCommon::HitCheck : レーザー vs 敵弾の当たり判定処理に失敗しました。\n",
                      "CGStageCommon::HitCheck : レーザー vs 敵の当たり判定処理に失敗しました。\n");
}

int CGStageCommon::HitCheckHitomiLaser()
{
    PrintError("CGStageCommon::HitCheckHitomiLaser : イルカを取得できませんでした。\n");
    return 0;
}

int CGStageCommon::HitCheckIrukaVsEneShot()
{
    PrintError("CGStageCommon::HitCheckIrukaVsEneShot : イルカ vs 敵弾の当たり判定処理に失敗しました。\n");
    return 0;
}

int CGStageCommon::HitCheckIrukaVsEnemy()
{
    PrintError("CGStageCommon::HitCheckIrukaVsEneShot : イルカ vs 敵弾の当たり判定処理に失敗しました。\n");
    return 0;
}

int CGStageCommon::HitCheckIrukaVsShot()
{
    PrintError("CGStageCommon::HitCheckIrukaVsShot : イルカ vs 自機弾の当たり判定処理に失敗しました。\n");
    return 0;
}

int CGStageCommon::HitCheckIkariBomb()
{
    PrintError("CGStageCommon::HitCheckIkariBomb : 自機 vs 怒りボムの当たり判定処理に失敗しました。\n");
    return 0;
}

int CGStageCommon::HitCheckHitomiKasuri()
{
    PrintError("CGStageCommon::HitCheckHitomiKasuri : 自機カスリ判定処理に失敗しました。\n");
    return 0;
}
