// The stage's builders: components, enemies and enemy shots made from
// properties, with their movers, drawers and hit models.
#include "scene/core/Stage.h"

#include <memory>
#include <new>

#include "base/LogFile.h"
#include "scene/core/CmpScript.h"
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/EneMap.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "scene/script/PropReader.h"

namespace {

// Finds a prop by its name when byName is 1, and by its code for any other value. Without a prop
// manager the result is null, which callers report as a missing prop.
CGProp* LookUpProp(const char* name, int32_t code, int32_t byName)
{
    CGPropManager* manager = CGPropManager::GetInstance();
    if (!manager) return nullptr;
    return byName == 1 ? manager->GetProp(name) : manager->GetPropByIndex(code);
}

// The fixed text, then the property asked for and, for a unit of an enemy
// map, where the map schedules it.
void NoProp(const char* op, const char* name, const char* file = nullptr, int32_t line = 0)
{
    if (!name)
        PrintError("CGStage::%s : Prop を取得できませんでした。\n", op);
    else if (!file)
        PrintError("CGStage::%s : Prop を取得できませんでした。(Prop [%s])\n", op, name);
    else
        PrintError("CGStage::%s : Prop を取得できませんでした。(Prop [%s] : %s(%d))\n", op, name, file, line);
}

// The name a request sheet asked for; null without a sheet.
template <class Sheet>
const char* AskedName(const Sheet* sheet)
{
    // A sheet whose name text is null still yields an empty string, so NoProp uses the bracketed
    // form rather than the bare one; only a missing sheet gives null.
    if (!sheet) return nullptr;
    const char* name = sheet->propName.GetText();
    return name ? name : "";
}

}  // namespace

CGComponent* CGStage::BuildComponent(CGProp* prop, int32_t byName)
{
    if (!prop) {
        PrintError("CGStage::BuildComponent : Prop に NULL が指定されました。\n");
        return nullptr;
    }
    // Programmed props go to BuildEmbeddedComponent. Every other type becomes a plain script
    // component, since this overload has no sheet and so no move category to choose a class by.
    if (prop->GetType() == Prop_Programmed) return BuildEmbeddedComponent(prop);
    return ConfigureComponent(prop, byName);
}

CGComponent* CGStage::BuildComponent(_ReqSheetComponent* sheet, int32_t byName)
{
    // A null sheet leaves prop null, so past the check below sheet is known to be non-null and its
    // category can be read.
    CGProp* prop = sheet ? LookUpProp(sheet->propName.GetText(), sheet->propCode, byName) : nullptr;
    if (!prop) {
        NoProp("BuildComponent", AskedName(sheet));
        return nullptr;
    }
    std::unique_ptr<CGComponent> component;
    // The sheet's move category picks the class. MOVE_ENEMY builds an enemy, MOVE_ENESHOT and
    // MOVE_ENELASER build an enemy shot, and any other category builds a plain script component. A
    // programmed prop bypasses the category entirely.
    if (prop->GetType() == Prop_Programmed) {
        component.reset(BuildEmbeddedComponent(prop));
    } else if (sheet->moveCategory == MOVE_ENEMY) {
        component.reset(ConfigureEnemy(prop, byName));
    } else if (sheet->moveCategory == MOVE_ENESHOT || sheet->moveCategory == MOVE_ENELASER) {
        component.reset(ConfigureEneShot(prop, byName));
    } else {
        component.reset(ConfigureComponent(prop, byName));
    }
    // Each failing callee has already logged its own message, so this returns null without a
    // second one.
    if (!component) return nullptr;
    // Only the coordinate, whatever the class.
    if (!component->CGComponent::TakeInSheetInfo(sheet)) {
        PrintError("CGStage::BuildComponent : パラメータの初期化に失敗しました。\n");
        return nullptr;
    }
    // On success ownership passes to the caller; every earlier return lets the unique_ptr delete
    // the half-built component.
    return component.release();
}

CGComponent* CGStage::BuildEnemy(_ReqSheetComponent* sheet, int32_t byName)
{
    CGProp* prop = sheet ? LookUpProp(sheet->propName.GetText(), sheet->propCode, byName) : nullptr;
    if (!prop) {
        NoProp("BuildEnemy", AskedName(sheet));
        return nullptr;
    }
    // A programmed prop keeps the TakeInSheetInfo of whatever class was built. A null build skips
    // the intake and falls through to release, returning null.
    if (prop->GetType() == Prop_Programmed) {
        std::unique_ptr<CGComponent> component(BuildEmbeddedComponent(prop));
        if (component && !component->TakeInSheetInfo(sheet)) {
            PrintError("CGStage::BuildEnemy : パラメータの初期化に失敗しました。\n");
            return nullptr;
        }
        return component.release();
    }
    // The static_cast holds because ConfigureEnemy only configures an object made by CreateEnemy.
    std::unique_ptr<CGCmpEnemy> enemy(static_cast<CGCmpEnemy*>(ConfigureEnemy(prop, byName)));
    if (!enemy) return nullptr;
    if (!enemy->TakeInSheetInfo(sheet, byName)) {
        PrintError("CGStage::BuildEnemy : パラメータの初期化に失敗しました。\n");
        return nullptr;
    }
    return enemy.release();
}

CGComponent* CGStage::BuildEnemy(_ReqSheetEneMapUnit* unit, int32_t byName)
{
    // Map units carry the name as a plain string, not a text object.
    CGProp* prop = unit ? LookUpProp(unit->propName, unit->propCode, byName) : nullptr;
    if (!prop) {
        // A unit without a file name still prints the file-and-line form, with an empty file.
        if (unit) NoProp("BuildEnemy", unit->propName, unit->file ? unit->file : "", unit->line);
        else NoProp("BuildEnemy", nullptr);
        return nullptr;
    }
    std::unique_ptr<CGComponent> component;
    CGCmpEnemy* enemy = nullptr;
    // Programmed props are checked with dynamic_cast, as the embedded builder may return a
    // component that is not an enemy. Configured props come from CreateEnemy, so a static_cast is
    // enough.
    if (prop->GetType() == Prop_Programmed) {
        component.reset(BuildEmbeddedComponent(prop));
        enemy = dynamic_cast<CGCmpEnemy*>(component.get());
    } else {
        component.reset(ConfigureEnemy(prop, byName));
        enemy = static_cast<CGCmpEnemy*>(component.get());
    }
    if (!component) return nullptr;
    // ok starts from the enemy's own intake of the unit. For a non-enemy it is replaced by the
    // result of SetPos with the unit's position and rotation.
    int ok = enemy ? enemy->TakeInSheetInfo(unit) : 0;
    if (!enemy) {
        // A programmed component that is no enemy takes the position only.
        ok = component->SetPos(unit->x, unit->y, unit->z, unit->rx, unit->ry, unit->rz);
    }
    if (!ok) {
        PrintError("CGStage::BuildEnemy : パラメータの初期化に失敗しました。\n");
        return nullptr;
    }
    return component.release();
}

CGComponent* CGStage::BuildEneShot(_ReqSheetEneShot* sheet, int32_t byName)
{
    CGProp* prop = sheet ? LookUpProp(sheet->propName.GetText(), sheet->propCode, byName) : nullptr;
    if (!prop) {
        NoProp("BuildEneShot", AskedName(sheet));
        return nullptr;
    }
    std::unique_ptr<CGComponent> component(prop->GetType() == Prop_Programmed ? BuildEmbeddedComponent(prop)
                                                                              : ConfigureEneShot(prop, byName));
    if (!component) return nullptr;
    // Enemy shots read the whole sheet; any other programmed component reads only the sheet's
    // coordinate.
    auto* shot = dynamic_cast<CGCmpEneShot*>(component.get());
    if (!(shot ? shot->TakeInSheetInfo(sheet) : component->TakeInCoordinate(&sheet->coordinate))) {
        PrintError("CGStage::BuildEneShot : パラメータの初期化に失敗しました。\n");
        return nullptr;
    }
    return component.release();
}

CGComponent* CGStage::BuildEmbeddedComponent(CGProp* prop)
{
    // Every programmed prop is reported here as absent from this scene and yields null, which
    // makes each builder above return null for it.
    PrintError("CGStage::BuildEmbeddedComponent : 組み込みコンポーネント[%s]はこのシーンにありません。\n",
               prop ? prop->GetName().GetText() : "");
    return nullptr;
}

CGCmpScript* CGStage::CreateScriptComponent()
{
    // nothrow new gives null instead of throwing when memory runs out. Initialize runs only on a
    // created object, and its result is ignored.
    auto* c = new (std::nothrow) CGCmpScript();
    if (c) c->Initialize();
    return c;
}

CGCmpEnemy* CGStage::CreateEnemy()
{
    auto* c = new (std::nothrow) CGCmpEnemy();
    if (c) c->Initialize();
    return c;
}

CGCmpEneShot* CGStage::CreateEneShot()
{
    auto* c = new (std::nothrow) CGCmpEneShot();
    if (c) c->Initialize();
    return c;
}

namespace {

// Takes ownership of made at once, so a null from the factory is logged here and a failed
// ConfigureProp deletes the object. Each T must convert to CGCmpScript* for the ConfigureProp
// call.
template <typename T>
CGComponent* ConfigureWith(CGStage* stage, T* made, CGProp* prop, int32_t byName, const char* op)
{
    std::unique_ptr<T> object(made);
    if (!object) {
        PrintError("CGStage::%s : コンポーネントオブジェクトの構築に失敗しました。\n", op);
        return nullptr;
    }
    // ConfigureProp logs its own failures, so none is added here.
    if (!stage->ConfigureProp(object.get(), prop, byName)) return nullptr;
    return object.release();
}

}  // namespace

CGComponent* CGStage::ConfigureComponent(CGProp* prop, int32_t byName)
{
    return ConfigureWith(this, CreateScriptComponent(), prop, byName, "ConfigureComponent");
}

CGComponent* CGStage::ConfigureEnemy(CGProp* prop, int32_t byName)
{
    return ConfigureWith(this, CreateEnemy(), prop, byName, "ConfigureEnemy");
}

CGComponent* CGStage::ConfigureEneShot(CGProp* prop, int32_t byName)
{
    return ConfigureWith(this, CreateEneShot(), prop, byName, "ConfigureEneShot");
}

int CGStage::ConfigureProp(CGCmpScript* component, CGProp* prop, int32_t byName)
{
    // The prop is attached first, then movers, drawers and hit models are added in that order. A
    // failure at any step returns 0 with the earlier steps already applied, and ConfigureWith then
    // deletes the whole component.
    if (!component || !component->SetProp(prop)) {
        PrintError("CGStage::ConfigureProp : コンポーネントに特性を設定できませんでした。\n");
        return 0;
    }
    if (!ConfigureMovers(component, prop, byName)) {
        PrintError("CGStage::ConfigureProp : Moverの構築に失敗しました。\n");
        return 0;
    }
    if (!ConfigureDrawers(component, prop, byName)) {
        PrintError("CGStage::ConfigureProp : Drawerの構築に失敗しました。\n");
        return 0;
    }
    // Each model is cloned, so the component gets its own copy and the prop's model stays with the
    // prop. Null slots are skipped, and an AddHitAreaModel result below zero counts as a failure,
    // with i naming the model in the log.
    for (int32_t i = 0; i < prop->GetHitAreaModelCount(); ++i) {
        CGHitAreaModel* model = prop->GetHitAreaModel(i);
        if (!model) continue;
        std::unique_ptr<CGHitAreaModel> copy(model->Clone());
        if (!copy || component->AddHitAreaModel(copy.get()) < 0) {
            PrintError("CGStage::ConfigureProp : %d 番目の当たり判定モデルの登録に失敗しました。\n", i);
            return 0;
        }
        // Released only once the component has accepted the copy; on failure the unique_ptr
        // deletes it.
        copy.release();
    }
    // The damage, attack, shield, power and score values are copied from the prop in this order,
    // and a zero result from any setter stops the build.
    if (!component->SetEnableDamaging(prop->GetEnableDamaging())) {
        PrintError("CGStage::ConfigureProp : ダメージ受け入れ設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetEnableAttacking(prop->GetEnableAttacking())) {
        PrintError("CGStage::ConfigureProp : 攻撃設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetShield(prop->GetShield())) {
        PrintError("CGStage::ConfigureProp : シールド量設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetPower(prop->GetPower())) {
        PrintError("CGStage::ConfigureProp : 攻撃力設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetScore(prop->GetScore())) {
        PrintError("CGStage::ConfigureProp : スコア基底値設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGStage::ConfigureMovers(CGCmpScript* component, CGProp* prop, int32_t byName)
{
    if (!component) {
        PrintError("CGStage::ConfigureMovers : 指定された Component が NULL です。\n");
        return 0;
    }
    if (!prop) {
        PrintError("CGStage::ConfigureMovers : 指定された Prop が NULL です。\n");
        return 0;
    }
    // The manager is fetched once for the loop. A null manager makes every lookup fail, but a prop
    // with no mover descriptions still succeeds with no movers added.
    CGPropManager* manager = CGPropManager::GetInstance();
    for (int32_t i = 0; i < prop->GetMoverDescCount(); ++i) {
        CGStr name = prop->GetMoverDesc(i);
        // As with props, byName 1 looks the description up by its stored name and any other value
        // by its stored index. The name is still used for the error text.
        CGMoverDesc* desc = !manager ? nullptr
            : byName == 1            ? manager->GetMoverDesc(name.GetText())
                                     : manager->GetMoverDescByIndex(prop->GetMoverDescIndex(i));
        if (!desc) {
            PrintError("CGStage::ConfigureMovers : Mover定義[%s]を取得できませんでした。\n", name.GetText());
            return 0;
        }
        std::unique_ptr<CGMover> mover(ConfigureMover(desc, byName));
        if (!mover) {
            PrintError("CGStage::ConfigureMovers : Mover構築に失敗しました。\n");
            return 0;
        }
        if (component->AddMover(mover.get()) < 0) {
            PrintError("CGStage::ConfigureMovers : Mover追加に失敗しました。\n");
            return 0;
        }
        // Once AddMover returns zero or more, the pointer is released to the component; before
        // that, the unique_ptr deletes the mover.
        mover.release();
    }
    return 1;
}

CGMover* CGStage::ConfigureMover(CGMoverDesc* desc, int32_t byName)
{
    if (!desc) {
        PrintError("CGStage::ConfigureMover : MoverDesc に NULL が指定されました。\n");
        return nullptr;
    }
    // Only time-chart descriptions make a mover. Any other type returns null with no message,
    // leaving ConfigureMovers to log the failure.
    if (desc->GetType() != MoverDesc_TimeChart) return nullptr;
    std::unique_ptr<CGMovTimeChart> mover(new (std::nothrow) CGMovTimeChart());
    if (!mover) {
        PrintError("CGStage::ConfigureMover : Moverを作成できませんでした。\n");
        return nullptr;
    }
    CGPropManager* manager = CGPropManager::GetInstance();
    // The chart is found by name when byName is 1 and by index otherwise, the same rule as for
    // props and descriptions.
    CGMTCData* chart = !manager ? nullptr
        : byName == 1           ? manager->GetMTCData(desc->GetTimeChartName().GetText())
                                : manager->GetMTCDataByIndex(desc->GetTimeChartIndex());
    // A chart-less mover would only fail on its first frame, far from the typo.
    if (!chart) {
        PrintError("CGStage::ConfigureMover : Mover定義[%s]のタイムチャート[%s]を取得できませんでした。\n",
                   desc->GetName().GetText(), desc->GetTimeChartName().GetText());
        return nullptr;
    }
    // The leading space of this and the drawer lines below is part of the
    // text as it has always been logged; kept.
    if (!mover->SetTimeChart(chart)) {
        PrintError(" CGStage::ConfigureMover : TimeChartMoverのConfigureに失敗しました。\n");
        return nullptr;
    }
    return mover.release();
}

int CGStage::ConfigureDrawers(CGCmpScript* component, CGProp* prop, int32_t byName)
{
    if (!component) {
        PrintError("CGStage::ConfigureDrawers : 指定された Component が NULL です。\n");
        return 0;
    }
    if (!prop) {
        PrintError("CGStage::ConfigureDrawers : 指定された Prop が NULL です。\n");
        return 0;
    }
    CGPropManager* manager = CGPropManager::GetInstance();
    for (int32_t i = 0; i < prop->GetDrawerDescCount(); ++i) {
        // byName 1 selects by name, other values by index; the error below does not name the
        // description.
        CGDrawerDesc* desc = !manager ? nullptr
            : byName == 1             ? manager->GetDrawerDesc(prop->GetDrawerDesc(i).GetText())
                                      : manager->GetDrawerDescByIndex(prop->GetDrawerDescIndex(i));
        if (!desc) {
            PrintError("CGStage::ConfigureDrawers : Drawer定義を取得できませんでした。\n");
            return 0;
        }
        std::unique_ptr<CGDrawer> owned(ConfigureDrawer(desc, byName));
        if (!owned) {
            PrintError("CGStage::ConfigureDrawers : Drawer構築に失敗しました。\n");
            return 0;
        }
        if (component->AddDrawer(owned.get()) < 0) {
            PrintError("CGStage::ConfigureDrawers : Drawer追加に失敗しました。\n");
            return 0;
        }
        // Ownership passes to the component before the layers are set, so a failure in the layer
        // loop returns 0 without deleting the drawer.
        CGDrawer* drawer = owned.release();
        // Each of the description's layers is registered twice. On the component a -1 result is
        // the failure, and on the drawer any negative result is. A layer value of -1 stops the
        // build before either.
        for (int32_t j = 0; j < desc->GetLayerCount(); ++j) {
            int32_t layer = desc->GetLayer(j);
            if (layer == -1) {
                PrintError("CGStage::ConfigureDrawers : 描画キューの取得に失敗しました。\n");
                return 0;
            }
            // These two lines have always named ConfigureEnemy; kept so.
            if (component->AddDrawLayer(layer) == -1) {
                PrintError("CGStage::ConfigureEnemy : 描画キューの追加登録に失敗しました。\n");
                return 0;
            }
            if (drawer->AddLayer(layer) < 0) {
                PrintError("CGStage::ConfigureEnemy : DrawLayer設定に失敗しました。\n");
                return 0;
            }
        }
    }
    return 1;
}

CGDrawer* CGStage::ConfigureDrawer(CGDrawerDesc* desc, int32_t byName)
{
    if (!desc) {
        PrintError("CGStage::ConfigureDrawer : DrawerDesc に NULL が指定されました。\n");
        return nullptr;
    }
    // 3D-object and 2D-anim descriptions each have their own builder. Any other type returns null
    // without a message, which ConfigureDrawers logs as a build failure.
    if (desc->GetType() == DrawerDesc_3DObject) return ConfigureDrawer3DObject(desc, byName);
    if (desc->GetType() == DrawerDesc_2DAnim) return ConfigureDrawerSprite(desc, byName);
    return nullptr;
}

CGDrawer* CGStage::ConfigureDrawer3DObject(CGDrawerDesc* desc, int32_t byName)
{
    std::unique_ptr<CGDrw3DObject> drawer(new (std::nothrow) CGDrw3DObject());
    if (!drawer) {
        PrintError("CGStage::ConfigureDrawer3DObject : Drawerを作成できませんでした。\n");
        return nullptr;
    }
    // The stored pattern index is used as is unless byName is 1. Then the scene's graphics control
    // resolves the pattern name, and a missing control also gives -1.
    int32_t index = desc->GetPatternIndex();
    if (byName == 1) {
        CDGControl* dg = GetSceneDGControl();
        index = dg ? dg->Get3DObjectIndex(desc->GetPatternName().GetText()) : -1;
    }
    if (index == -1) {
        PrintError("CGStage::ConfigureDrawer3DObject : パターンのインデックス番号を取得できませんでした。\n");
        return nullptr;
    }
    if (!drawer->Configure(index, desc->GetScale(0), desc->GetScale(1), desc->GetScale(2), desc->GetScale(3))) {
        PrintError(" CGStage::ConfigureDrawer3DObject : CGDrw3DObjectのConfigureに失敗しました。\n");
        return nullptr;
    }
    // A single pattern needs no switching, so SetPattern runs only for two or more patterns, with
    // the description's interval between them.
    if (desc->GetPatternCount() > 1) drawer->SetPattern(desc->GetPatternCount(), desc->GetPatternInterval());
    if (!drawer->SetForceCoord(desc->GetForceCoords(), desc->GetForceCoordValues())) {
        PrintError(" CGStage::ConfigureDrawer3DObject : SetForceCoordに失敗しました。\n");
        return nullptr;
    }
    return drawer.release();
}

CGDrawer* CGStage::ConfigureDrawerSprite(CGDrawerDesc* desc, int32_t byName)
{
    std::unique_ptr<CGDrw2DAnim> drawer(new (std::nothrow) CGDrw2DAnim());
    if (!drawer) {
        PrintError("CGStage::ConfigureDrawerSprite : Drawerを作成できませんでした。\n");
        return nullptr;
    }
    // Same index rule as the 3D-object builder, but the name is resolved through the sprite table.
    int32_t index = desc->GetPatternIndex();
    if (byName == 1) {
        CDGControl* dg = GetSceneDGControl();
        index = dg ? dg->GetSpriteIndex(desc->GetPatternName().GetText()) : -1;
    }
    if (index == -1) {
        PrintError("CGStage::ConfigureDrawerSprite : パターンのインデックス番号を取得できませんでした。\n");
        return nullptr;
    }
    // Only scale slots 0 and 1 are passed here, together with the frames and the pattern count and
    // interval.
    if (!drawer->Configure(index, desc->GetScale(0), desc->GetScale(1), desc->GetFrames(), desc->GetPatternCount(),
                           desc->GetPatternInterval(), 1)) {
        PrintError(" CGStage::ConfigureDrawerSprite : CGDrw2DAnimのConfigureに失敗しました。\n");
        return nullptr;
    }
    return drawer.release();
}

int CGStage::ReadPropData(const char* fileName)
{
    CGPropManager* manager = CGPropManager::GetInstance();
    // The manager is initialized before any file is read, so a failure there stops the load before
    // the reader runs.
    if (!manager || !manager->Initialize()) {
        PrintError("CGStage::ReadPropData : PropManager の初期化に失敗しました。\n");
        return 0;
    }
    // The reader lives only for this call. Reading the file and interpreting it are reported
    // separately, so the log shows which step failed.
    CGPropReader reader;
    if (!reader.Initialize() || !reader.LoadFile(fileName)) {
        PrintError("CGStage::ReadPropData : ファイルの読み込みに失敗しました。\n");
        return 0;
    }
    if (!reader.Exec()) {
        PrintError("CGStage::ReadPropData : ファイルの解釈に失敗しました。\n");
        return 0;
    }
    return 1;
}
