/*
 * Handles what happens when an enemy is destroyed. DoEffect(list) records whether the enemy
 * existed and lets the base apply the exchange. Only when that exchange took it from existing to
 * not existing, with no shield left, does it add GetScore's scaled score to the game state and
 * then spawn the explosion, items, score pop-up and debris. GetScore multiplies the base score by
 * a factor taken from the current character's power. Each effect is allocated with nothrow new and
 * passed to RequestOrDelete; a failed allocation skips just that effect.
 */
#include "game/actors/CmpTarvoEnemy.h"

#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpESPScore.h"
#include "game/actors/CmpItem.h"
#include "game/actors/CmpPiece.h"
#include "game/actors/CmpPulse.h"
#include "game/actors/CmpSmoke.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

namespace {

// Category given to RequestOrDelete for explosion pictures, smoke and pulses; items, the pop-up
// and the debris use the enemy's own move category instead.
constexpr int32_t kFromCategory = 17;
// A property shield at or above this drops kManyItems items, whatever the item code says.
constexpr int32_t kManyItemsShield = 50000;
constexpr int32_t kManyItems = 30;

// One additive explosion picture at the enemy, moved once at once.
void AppearExplosionAnim(CGComponent* at, float vx, float vy)
{
    // A negative sprite index skips the picture.
    if (StageCommonResources.sprExplodeS00 < 0) return;
    auto* anim = new (std::nothrow) CGCmp2DAnim();
    if (!anim) return;
    anim->Initialize();
    anim->Configure(StageCommonResources.sprExplodeS00, 2.0f, 2.0f, LAYER_FLAT, 64, 16, 4, 1);
    anim->SetPos(at->GetPos(AXIS_X), at->GetPos(AXIS_Y), at->GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f);
    anim->SetVel(AXIS_X, vx);
    anim->SetVel(AXIS_Y, vy);
    anim->SetAlphaVel(-0.02f);
    anim->SetAlpha(0.7f);
    anim->SetAlphaMode(2);
    RequestOrDelete(at->GetStage(), MOVE_EXPLOSION, anim, kFromCategory, 0, 0);
}

void AppearSmokes(CGComponent* at, int32_t count)
{
    // A failed allocation skips only that smoke; the rest are still made.
    for (int32_t i = 0; i < count; ++i) {
        auto* smoke = new (std::nothrow) CGCmpSmoke();
        if (!smoke) continue;
        smoke->Initialize();
        smoke->SetPos(at->GetPos(AXIS_X), at->GetPos(AXIS_Y), at->GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f);
        RequestOrDelete(at->GetStage(), MOVE_EXPLOSION, smoke, kFromCategory, 0, 0);
    }
}

}  // namespace

CGCmpTarvoEnemy::CGCmpTarvoEnemy() = default;

CGCmpTarvoEnemy::~CGCmpTarvoEnemy() = default;

int CGCmpTarvoEnemy::DoEffect(CGComponent* source, ComSetList& list)
{
    if (!CGComponent::DoEffect(source, list)) {
        PrintError("CGCmpEnemy::DoEffect : 影響を受ける処理の途中でエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpTarvoEnemy::DoEffect(ComSetList& list)
{
    // Recorded before the base applies the exchange, so a kill made by this exchange can be told
    // apart from a touch on an enemy that was already gone.
    const int32_t wasAlive = GetExist();
    if (!CGComponent::DoEffect(list)) {
        PrintError("CGCmpEnemy::DoEffect : 影響を受ける処理の途中でエラーが発生しました。\n");
        return 0;
    }
    if (GetShield() > 0) return 1;
    // Destroyed by this exchange only: an enemy that cannot be damaged keeps
    // living at shield 0 and must not score again at every touch.
    if (!(wasAlive != 0 && GetExist() == 0)) return 1;
    // Computed once and used for both the state and the pop-up, so the shown score equals the
    // score added.
    const int32_t score = GetScore();
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (state) state->AddScore(static_cast<int64_t>(score));
    Explode();
    AppearItems();
    AppearScore(score);
    AppearPieces();
    return 1;
}

int32_t CGCmpTarvoEnemy::GetScore()
{
    const int32_t base = CGCmpScript::GetScore();
    CGTarvoState* state = CGTarvoState::GetInstance();
    CGStageCommon* stage = StageCommonOf(this);
    CGComponent* jiki = stage ? stage->GetJiki(0) : nullptr;
    float x = 1.0f;
    // Without a state the character is -1, which takes the default factor x = 1.
    switch (state ? state->GetCharacter() : -1) {
    case 0:
        // For example, 2 slaves give x = 0.5.
        if (jiki) x = static_cast<float>(jiki->GetSlaveCount()) * 0.25f;
        break;
    case 1:
        x = static_cast<float>(state->GetShotLevel()) * 0.25f;
        break;
    case 2:
        x = static_cast<float>(state->GetShotLevel()) / 3.0f;
        break;
    case 3: {
        // No ship, or a divisor of 0: the factor of any other character.
        auto* ship = dynamic_cast<CGCmpScript*>(jiki);
        const int32_t max = GameRules.HITOMI_SHIELD_MAX;
        if (ship && max > 0) x = static_cast<float>(ship->GetShield()) / static_cast<float>(max);
        break;
    }
    default:
        break;
    }
    // The factor is truncate(SCORE_RATIO * x) + 1. With SCORE_RATIO 4 and x 0.5 it is 3, so base
    // 100 scores 300; with x = 1 the factor is SCORE_RATIO + 1. The product is formed in 64 bits
    // and then narrowed to 32.
    const float scaled = static_cast<float>(GameRules.SCORE_RATIO) * x;
    const int64_t factor = static_cast<int64_t>(scaled) + 1;
    return static_cast<int32_t>(static_cast<int64_t>(base) * factor);
}

int CGCmpTarvoEnemy::Explode()
{
    CGProp* prop = GetProp();
    // Uses the property's shield, not the enemy's current one, which is 0 at this point. No
    // property also means small.
    if (!prop || prop->GetShield() < GameRules.SMALL_EXPLODE) return ExplodeSmall();
    return ExplodeLarge();
}

int CGCmpTarvoEnemy::ExplodeSmall()
{
    AppearExplosionAnim(this, -4.0f, 0.0f);
    AppearSmokes(this, 3);
    PlayActorSound(StageCommonResources.wavBomb);
    return 1;
}

int CGCmpTarvoEnemy::ExplodeLarge()
{
    for (int32_t i = 0; i < 7; ++i) {
        // X before Y.
        const float vx = RandomFloat(-4.0f, 0.0f, 8.0f);
        const float vy = RandomFloat(-4.0f, 0.0f, 8.0f);
        AppearExplosionAnim(this, vx, vy);
    }
    AppearSmokes(this, 15);
    // Two pulses, tilted pi/8 and pi/3 about X.
    const float tilt[2] = {static_cast<float>(GetPI()) / 8.0f, static_cast<float>(GetPI()) / 3.0f};
    for (float rx : tilt) {
        auto* pulse = new (std::nothrow) CGCmpPulse();
        if (!pulse) continue;
        pulse->Initialize();
        pulse->SetType(4);
        pulse->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), rx, 0.0f, 0.0f);
        RequestOrDelete(GetStage(), MOVE_EFFECT, pulse, kFromCategory, 0, 0);
    }
    PlayActorSound(StageCommonResources.wavMBomb);
    return 1;
}

// Always large, whatever the property's shield.
int CGCmpTarvoEnemy::ExplodeAlwaysLarge()
{
    return ExplodeLarge();
}

int32_t CGCmpTarvoEnemy::CountItems()
{
    // Default 1. A programmed property at the item code with code 5 gives 5 items; a code of 0 or
    // a property of another type keeps 1.
    int32_t n = 1;
    CGPropManager* manager = CGPropManager::GetInstance();
    CGProp* item = manager ? manager->GetPropByIndex(GetItemCode()) : nullptr;
    if (item && item->GetType() == Prop_Programmed && item->GetCode() >= 1) n = item->GetCode();
    CGProp* own = GetProp();
    if (own && own->GetShield() >= kManyItemsShield) n = kManyItems;
    return n;
}

int CGCmpTarvoEnemy::AppearItems()
{
    const int32_t n = CountItems();
    for (int32_t i = 0; i < n; ++i) {
        auto* item = new (std::nothrow) CGCmpItem();
        if (!item) continue;
        item->Initialize();
        item->Configure(0);
        // Items start at the global X and Y with Z 0 and the global rotation, while the other
        // effects use the local position.
        item->SetPos(GetGlobalPos(AXIS_X), GetGlobalPos(AXIS_Y), 0.0f, GetGlobalPos(AXIS_RX), GetGlobalPos(AXIS_RY),
                     GetGlobalPos(AXIS_RZ));
        // Forced: launched (and its random draws made) right now.
        RequestOrDelete(GetStage(), MOVE_ITEM, item, GetMoveCategory(), 0, 1);
    }
    return 1;
}

int CGCmpTarvoEnemy::AppearScore(int32_t score)
{
    auto* popup = new (std::nothrow) CGCmpESPScore();
    // A failed allocation shows no pop-up but still returns 1, so the destruction sequence goes
    // on.
    if (!popup) return 1;
    popup->Initialize();
    popup->SetScore(score);
    popup->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f);
    RequestOrDelete(GetStage(), MOVE_EFFECT, popup, GetMoveCategory(), 0, 0);
    return 1;
}

int CGCmpTarvoEnemy::AppearPieces()
{
    for (int32_t i = 0; i < 4; ++i) {
        auto* piece = new (std::nothrow) CGCmpPiece();
        if (!piece) continue;
        piece->Initialize();
        piece->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f);
        RequestOrDelete(GetStage(), MOVE_EFFECT, piece, GetMoveCategory(), 0, 0);
    }
    return 1;
}
