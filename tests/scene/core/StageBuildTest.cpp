// Components built from properties: the build table, time-chart movers,
// drawers, custom events and the demo property script.
#include "tests/support/PropKit.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "scene/core/Categories.h"
#include "scene/core/CmpScript.h"
#include "scene/core/Mover.h"
#include "scene/core/Replicator.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/Stage.h"
#include "scene/script/EneMap.h"

namespace {

using mztest::NamedDG;
using mztest::PropFixture;

// One recorded 3D draw: the object index, the position and the alpha value.
struct ObjectDraw {
    int object;
    float x, y, z;
    int alpha;
};

// One recorded sprite draw: the sprite index, its integer screen position and the colour passed
// in.
struct SpriteDraw {
    int sprite, x, y;
    D3DCOLOR colour;
};

// Records what the drawers hand to the graphics layer.
class RecordingDG : public NamedDG {
public:
    std::vector<ObjectDraw> objects3d;
    std::vector<SpriteDraw> sprites2d;
    int Draw3DObject(int object, int alpha, const D3DXMATRIX* world) override
    {
        // The matrix form records its position from the translation elements _41, _42 and _43 of
        // the world matrix.
        objects3d.push_back({object, world->_41, world->_42, world->_43, alpha});
        return 1;
    }
    int Draw3DObject(int object, float x, float y, float z, float, float, float, int alpha, float, float, float,
                     float) override
    {
        objects3d.push_back({object, x, y, z, alpha});
        return 1;
    }
    int DrawSprite(int sprite, int x, int y, float, float, float, D3DCOLOR colour, float) override
    {
        sprites2d.push_back({sprite, x, y, colour});
        return 1;
    }
};

// Builds a CGRndFloat from one value, with its other two arguments zero.
CGRndFloat F(float v) { return CGRndFloat(v, 0.0f, 0.0f); }

class Build : public PropFixture {
protected:
    // Routes scene drawing to the recorder and names two 3D objects (Box 5, Ball 9) and one sprite
    // (Spark 20). Only then is the stage initialised.
    void SetUp() override
    {
        PropFixture::SetUp();
        SetSceneDGControl(&dg);
        dg.objects = {{"Box", 5}, {"Ball", 9}};
        dg.sprites = {{"Spark", 20}};
        ASSERT_EQ(stage.Initialize(), 1);
    }
    void TearDown() override
    {
        stage.Release();
        PropFixture::TearDown();
    }
    // Registers a script property with mover and drawer description names. These stay plain names
    // until NameResolve links them. Returns the property's index.
    int32_t Prop(const char* name, std::vector<const char*> movers, std::vector<const char*> drawers)
    {
        int32_t i = Manager().AddProp(name);
        Manager().GetPropByIndex(i)->SetType(Prop_Script);
        for (auto* m : movers) Manager().AddMoverDesc(i, m);
        for (auto* d : drawers) Manager().AddDrawerDesc(i, d);
        return i;
    }
    // Creates a mover description driven by the named time chart, and returns that chart's data so
    // a test can add commands to it.
    CGMTCData* Chart(const char* moverName, const char* chartName)
    {
        Manager().GetMoverDescByIndex(Manager().AddMoverDesc(moverName))->ConfigureTimeChart(chartName);
        return Manager().GetMTCDataByIndex(Manager().AddMTCData(chartName));
    }
    // Creates a 3D-object drawer description with scale 1 and adds each listed layer. Repeated
    // layers are added as given; Twice passes 17 twice.
    CGDrawerDesc* Solid(const char* name, const char* pattern, std::vector<int32_t> layers)
    {
        CGDrawerDesc* d = Manager().GetDrawerDescByIndex(Manager().AddDrawerDesc(name));
        d->SetType(DrawerDesc_3DObject);
        d->SetPatternName(pattern);
        d->SetScale(1, 1, 1, 1);
        for (int32_t l : layers) d->AddLayer(l);
        return d;
    }
    // Builds from the sheet by name (second argument 1). The caller owns the result and deletes
    // it.
    CGCmpScript* BuildByName(const char* name, int32_t category = MOVE_EFFECT)
    {
        _ReqSheetComponent sheet;
        sheet.moveCategory = category;
        sheet.propName.Set(name);
        return static_cast<CGCmpScript*>(stage.BuildComponent(&sheet, 1));
    }

    RecordingDG dg;
    CGStage stage;
};

TEST_F(Build, TableOfPropertiesAndTheirFailures)
{
    int32_t bare = Prop("Bare", {}, {});
    Manager().GetPropByIndex(bare)->SetShield(7);
    Manager().GetPropByIndex(bare)->SetPower(3);
    Manager().GetPropByIndex(bare)->SetScore(50);
    Manager().GetPropByIndex(bare)->SetEnableDamaging(0);
    auto* model = new CGHitAreaModelBoundaryBox();
    model->SetBox(-1, -1, -1, 1, 1, 1);
    Manager().GetPropByIndex(bare)->SetHitAreaModel(0, model);

    Prop("Embedded", {"BuiltIn"}, {});
    Manager().GetMoverDescByIndex(Manager().AddMoverDesc("BuiltIn"))->ConfigureEmbedded(1);
    Prop("Lost", {"LostMove"}, {});
    Manager().GetMoverDescByIndex(Manager().AddMoverDesc("LostMove"))->ConfigureTimeChart("NoSuchChart");
    Prop("Twice", {}, {"TwiceBody"});
    Solid("TwiceBody", "Box", {17, 17});
    Prop("Blink", {}, {"BlinkBody"});
    Solid("BlinkBody", "Ball", {17})->SetPatternCount(3);
    Prop("NoObject", {}, {"MissingBody"});
    Solid("MissingBody", "Missing", {17});
    Prop("NoDrawerDesc", {}, {"Nowhere"});
    Manager().NameResolve();  // logs the unknown names

    // Each case states whether the property builds and which messages must appear in the log.
    // Every case is tried both by name and by code.
    struct Case {
        const char* prop;
        bool builds;
        std::vector<const char*> messages;
    } cases[] = {
        {"Bare", true, {}},
        {"Embedded", false,
         {"CGStage::ConfigureMovers : Mover構築に失敗しました。\n", "CGStage::ConfigureProp : Moverの構築に失敗しました。\n"}},
        {"Lost", false,
         {"CGStage::ConfigureMover : Mover定義[LostMove]のタイムチャート[NoSuchChart]を取得できませんでした。\n",
          "CGStage::ConfigureProp : Moverの構築に失敗しました。\n"}},
        {"Twice", true, {}},
        {"Blink", true, {}},
        {"NoObject", false,
         {"CGStage::ConfigureDrawer3DObject : パターンのインデックス番号を取得できませんでした。\n",
          "CGStage::ConfigureDrawers : Drawer構築に失敗しました。\n"}},
        {"NoDrawerDesc", false, {"CGStage::ConfigureDrawers : Drawer定義を取得できませんでした。\n"}},
        {"Unknown", false, {"CGStage::BuildComponent : Prop を取得できませんでした。(Prop [Unknown])\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        ResetLog();
        // byName 1 looks the property up by propName, and 0 uses propCode. Both must give the same
        // outcome.
        for (int32_t byName : {1, 0}) {
            _ReqSheetComponent sheet;
            sheet.moveCategory = MOVE_EFFECT;
            sheet.propName.Set(c.prop);
            sheet.propCode = Manager().GetPropIndex(c.prop);
            // The sheet's X position of 12 must be copied onto any component that builds.
            sheet.coordinate.SetPos(AXIS_X, 12.0f);
            CGComponent* built = stage.BuildComponent(&sheet, byName);
            EXPECT_EQ(built != nullptr, c.builds) << "byName " << byName;
            if (built) {
                EXPECT_EQ(built->GetPos(AXIS_X), 12.0f);
            }
            delete built;
        }
        // The log covers both attempts. A property that builds must log nothing at all.
        std::string log = Errors();
        for (const char* m : c.messages) EXPECT_NE(log.find(m), std::string::npos) << m;
        if (c.builds) {
            EXPECT_EQ(log, "");
        }
    }

    CGCmpScript* b = BuildByName("Bare");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetShield(), 7);
    EXPECT_EQ(b->GetPower(), 3);
    EXPECT_EQ(b->GetScore(), 50);
    EXPECT_EQ(b->GetEnableDamaging(), 0);
    EXPECT_EQ(b->GetProp(), Manager().GetPropByIndex(bare));
    ASSERT_EQ(b->GetHitAreaModelCount(), 1);
    // The built component holds its own copy of the model. The copy's fourth value equals the
    // box's fourth argument, 1.
    EXPECT_NE(b->GetHitAreaModel(0), model) << "a copy of the property's model";
    EXPECT_EQ(b->GetHitAreaModel(0)->GetValue(3), 1.0f);
    delete b;

    CGCmpScript* t = BuildByName("Twice");
    ASSERT_NE(t, nullptr);
    // Layer 17 given twice yields one draw layer, but the drawer keeps both entries.
    EXPECT_EQ(t->GetDrawLayerCount(), 1);
    EXPECT_EQ(t->GetDrawer(0)->GetLayerCount(), 2);
    delete t;

    // Pattern count 3 with interval 0 draws as interval 1: 9, 10, 11, 9.
    CGCmpScript* blink = BuildByName("Blink");
    ASSERT_NE(blink, nullptr);
    // Four draws on layer 17 step through the three patterns and wrap back to the first.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(blink->Draw(0, 1.0f, 17), 1);
    ASSERT_EQ(dg.objects3d.size(), 4u);
    EXPECT_EQ(dg.objects3d[0].object, 9);
    EXPECT_EQ(dg.objects3d[1].object, 10);
    EXPECT_EQ(dg.objects3d[2].object, 11);
    EXPECT_EQ(dg.objects3d[3].object, 9);
    delete blink;
}

// Enemy categories must build a CGCmpEnemy, the shot and laser categories a CGCmpEneShot, and the
// effect category neither.
TEST_F(Build, CategoryPicksTheClassAndEnemiesTakeTheirItem)
{
    Prop("Foe", {}, {});
    Prop("Gem", {}, {});
    ASSERT_EQ(Manager().NameResolve(), 1);
    _ReqSheetComponent sheet;
    sheet.propName.Set("Foe");
    sheet.itemName.Set("Gem");
    sheet.itemCode = 42;
    struct {
        int32_t category;
        bool enemy, shot;
    } kinds[] = {{MOVE_ENEMY, true, false}, {MOVE_ENESHOT, false, true}, {MOVE_ENELASER, false, true},
                 {MOVE_EFFECT, false, false}};
    for (auto& k : kinds) {
        sheet.moveCategory = k.category;
        CGComponent* c = stage.BuildComponent(&sheet, 1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(dynamic_cast<CGCmpEnemy*>(c) != nullptr, k.enemy);
        EXPECT_EQ(dynamic_cast<CGCmpEneShot*>(c) != nullptr, k.shot);
        if (k.enemy) {
            EXPECT_EQ(static_cast<CGCmpScript*>(c)->GetItemCode(), -1) << "the sheet form takes no item";
        }
        delete c;
    }
    // BuildEnemy by name resolves itemName to the Gem property's index. By code (0) it takes the
    // sheet's itemCode of 42 as given.
    auto* e = static_cast<CGCmpEnemy*>(stage.BuildEnemy(&sheet, 1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetItemCode(), Manager().GetPropIndex("Gem"));
    delete e;
    sheet.propCode = Manager().GetPropIndex("Foe");
    e = static_cast<CGCmpEnemy*>(stage.BuildEnemy(&sheet, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetItemCode(), 42);
    delete e;

    // The enemy-map unit form copies the position, rotation and itemCode onto the enemy. With
    // byName 0, a propCode of -1 fails and logs the property name with code 0.
    _ReqSheetEneMapUnit unit{};
    std::snprintf(unit.propName, sizeof unit.propName, "Foe");
    unit.propCode = -1;
    unit.x = 1, unit.y = 2, unit.z = 3, unit.rz = 0.5f;
    unit.itemCode = 7;
    e = static_cast<CGCmpEnemy*>(stage.BuildEnemy(&unit, 1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetPos(AXIS_Y), 2.0f);
    EXPECT_EQ(e->GetPos(AXIS_RZ), 0.5f);
    EXPECT_EQ(e->GetItemCode(), 7);
    delete e;
    EXPECT_EQ(stage.BuildEnemy(&unit, 0), nullptr) << "code -1 names no property";
    EXPECT_NE(Errors().find("CGStage::BuildEnemy : Prop を取得できませんでした。(Prop [Foe] : (0))\n"), std::string::npos)
        << Errors();
}

// Each test builds "Walker", whose only mover runs WalkChart. The wide Z clip range keeps large Z
// offsets inside the clip box, such as the 1830 reached in the jump test.
class TimeChart : public Build {
protected:
    // Adds a command set that runs on frames chosen by kind: a single start frame, a start..end
    // range, or from start onward.
    void Add(int32_t kind, int32_t start, int32_t end, CGComSet* set)
    {
        chart->AddComSet(CGFrameDesc(MTCEvent_None, kind, start, end), set);
    }
    // Registers the property and resolves names, so the chart's commands must already be added
    // before this is called.
    CGCmpScript* Make()
    {
        Prop("Walker", {"WalkMove"}, {});
        EXPECT_EQ(Manager().NameResolve(), 1);
        return BuildByName("Walker");
    }
    void SetUp() override
    {
        Build::SetUp();
        chart = Chart("WalkMove", "WalkChart");
        chart->SetClipAreaZ(-100000.0f, 100000.0f);
    }
    CGMTCData* chart = nullptr;
};

// Worked trace. Initialize sets X velocity 2 and alpha 0.5. Frame 2 adds 1 to X velocity, giving x
// 7. Frames 3 and 4 set Y acceleration to 1, so Y velocity reaches 2. Frame 5 sets it back to 0,
// so Y velocity stays 2. Alpha rises by 0.125 each frame from frame 4 on.
TEST_F(TimeChart, FramesOfTheThreeKindsAgainstAHandTable)
{
    chart->AddEventComSet(MTCEvent_Initialize, CGComSet::CreateSetVel(AXIS_X, F(2.0f)));
    chart->AddEventComSet(MTCEvent_Initialize, CGComSet::CreateSetAlpha(F(0.5f)));
    Add(EndFrame_Single, 2, 0, CGComSet::CreateAddVel(AXIS_X, F(1.0f)));
    Add(EndFrame_Range, 3, 4, CGComSet::CreateSetAcc(AXIS_Y, F(1.0f)));
    Add(EndFrame_Single, 5, 0, CGComSet::CreateSetAcc(AXIS_Y, F(0.0f)));
    Add(EndFrame_Infinite, 4, 0, CGComSet::CreateAddAlpha(F(0.125f)));
    std::unique_ptr<CGCmpScript> c(Make());
    ASSERT_NE(c, nullptr);
    // After each move: x, y, vel y, alpha.
    const float table[][4] = {
        {2, 0, 0, 0.5f},  {4, 0, 0, 0.5f},     {7, 0, 0, 0.5f},     {10, 1, 1, 0.5f},
        {13, 3, 2, 0.625f}, {16, 5, 2, 0.75f}, {19, 7, 2, 0.875f}, {22, 9, 2, 1.0f},
    };
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(c->Move(16, 1.0f), 1);
        EXPECT_FLOAT_EQ(c->GetPos(AXIS_X), table[f][0]);
        EXPECT_FLOAT_EQ(c->GetPos(AXIS_Y), table[f][1]);
        EXPECT_FLOAT_EQ(c->GetVel(AXIS_Y), table[f][2]);
        EXPECT_FLOAT_EQ(c->GetAlpha(), table[f][3]);
    }
}

TEST_F(TimeChart, JumpInitializeOnceAndClipBox)
{
    std::vector<int> seen;
    // Frame f adds f to Z. Moves over frames 0..60 therefore give 0 + 1 + ... + 60 = 1830. Frame
    // 60 also sets the next frame to 10.
    for (int f = 0; f < 70; ++f) Add(EndFrame_Single, f, 0, CGComSet::CreateAddPos(AXIS_Z, F(static_cast<float>(f))));
    Add(EndFrame_Single, 60, 0, CGComSet::CreateSpecifyNextFrame(10));
    chart->AddEventComSet(MTCEvent_Initialize, CGComSet::CreateAddPos(AXIS_Y, F(1.0f)));
    std::unique_ptr<CGCmpScript> c(Make());
    ASSERT_NE(c, nullptr);
    // 61 moves, covering frames 0 to 60 inclusive.
    for (int f = 0; f <= 60; ++f) ASSERT_EQ(c->Move(16, 1.0f), 1);
    float z = c->GetPos(AXIS_Z);
    EXPECT_FLOAT_EQ(z, 60.0f * 61.0f / 2.0f);
    ASSERT_EQ(c->Move(16, 1.0f), 1);
    EXPECT_FLOAT_EQ(c->GetPos(AXIS_Z) - z, 9.0f) << "the frame after the jump is 9";
    ASSERT_EQ(c->Move(16, 1.0f), 1);
    EXPECT_FLOAT_EQ(c->GetPos(AXIS_Z) - z, 19.0f) << "then 10";
    EXPECT_FLOAT_EQ(c->GetPos(AXIS_Y), 1.0f) << "Initialize ran once";

    // Clip box: 400 lives, 400.5 dies.
    for (float x : {400.0f, 400.5f}) {
        std::unique_ptr<CGCmpScript> d(BuildByName("Walker"));
        ASSERT_NE(d, nullptr);
        d->SetPos(AXIS_X, x);
        d->SetPos(AXIS_Z, -100.0f);
        // Calls the mover directly, so only its clip check decides whether the component survives
        // at each X.
        ASSERT_EQ(d->GetMover(0)->Mover(16, 1.0f), 1);
        EXPECT_EQ(d->GetExist(), x == 400.0f ? 1 : 0) << x;
    }
}

TEST_F(TimeChart, ChartlessMoverFailsAndPreviewSkipsSounds)
{
    // A time-chart mover with no chart data returns 0 and logs an error.
    CGMovTimeChart bare;
    ResetLog();
    EXPECT_EQ(bare.Mover(16, 1.0f), 0);
    EXPECT_NE(Errors().find("CGMovTimeChart::Mover : MTCDataが設定される前に呼ばれました。\n"), std::string::npos);

    CGCmpScript owner;
    owner.Initialize();
    CGComSetMover* mover = new CGMovTimeChart();
    owner.AddMover(mover);
    std::unique_ptr<CGComSet> wav(CGComSet::CreatePlayWav("Nothing", -1));
    // In preview mode, a sound command succeeds without playing. With preview off again, a null
    // command set fails.
    CGComSetMover::SetPreviewMode(1);
    EXPECT_EQ(mover->ExecComSet(wav.get()), 1);
    CGComSetMover::SetPreviewMode(0);
    EXPECT_EQ(mover->ExecComSet(nullptr), 0);
}

TEST_F(TimeChart, EventsRunDamageThenDestructAndAdvanceReplicators)
{
    chart->AddEventComSet(MTCEvent_Damage, CGComSet::CreateAddPos(AXIS_X, F(1.0f)));
    chart->AddEventComSet(MTCEvent_Destruct, CGComSet::CreateSetPos(AXIS_X, F(100.0f)));
    std::unique_ptr<CGCmpScript> c(Make());
    ASSERT_NE(c, nullptr);
    // A damage of 10 against a shield of 5 makes EvaluateMoveResult run both the Damage and the
    // Destruct events.
    c->SetShield(5);
    c->SetEnableDamaging(1);
    std::unique_ptr<CGComSet> hit(CGComSet::CreateDamage(CGRndLong(10, 0, 0)));
    ASSERT_EQ(c->ExecComSet(hit.get()), 1);
    ASSERT_EQ(c->EvaluateMoveResult(), 1);
    // Damage first (x + 1), then destruct (x = 100): 100. The reverse order would give 101.
    EXPECT_FLOAT_EQ(c->GetPos(AXIS_X), 100.0f);

    // A script without a Prop still returns 1 from a custom event.
    std::unique_ptr<CGCmpScript> none(new CGCmpScript());
    none->Initialize();
    EXPECT_EQ(none->OnCustomEvent(EVENT_DAMAGE), 1) << "no Prop, nothing to run";
}

TEST_F(TimeChart, EachSuccessfulEventAdvancesTheReplicatorsOnceMore)
{
    Prop("S", {}, {});
    CGCmpScript* c = Make();
    ASSERT_NE(c, nullptr);
    c->SetPos(AXIS_Z, 0.0f);
    auto* r = new CGEneShotReplicator();
    // Two firings three frames apart. The first shot appears on the first move; c is handed to the
    // stage by Request and is not deleted here.
    r->SetCount(2, 3, 1);
    r->SetPropName("S");
    r->SetMoveCategory(MOVE_ENESHOT);
    c->AddReplicator(r);
    ASSERT_EQ(stage.Request(MOVE_ENEMY, c), 1);
    CGComponentList* shots = stage.GetMoveCategory(MOVE_ENESHOT);
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(shots->GetCount(), 1);
    ASSERT_EQ(c->OnCustomEvent(EVENT_DAMAGE), 1);  // counter 1 -> 2
    ASSERT_EQ(stage.Move(16), 1);                  // 2 -> 3
    EXPECT_EQ(shots->GetCount(), 1);
    ASSERT_EQ(stage.Move(16), 1);  // fires at 3, a frame early
    EXPECT_EQ(shots->GetCount(), 2);
}

// Expected indices: 20 is held for frames 0 to 3, then each later pattern lasts three frames,
// reaching 23 at frame 10.
TEST_F(Build, DrawersPatternsGridAndForcedCoordinates)
{
    // 2D animation, count 4 interval 3, over owner frames 0..12.
    CGCmpScript owner;
    owner.Initialize();
    auto* anim = new CGDrw2DAnim();
    anim->Configure(20, 1.0f, 1.0f, 0, 4, 3, 0);
    owner.AddDrawer(anim);
    const int expected[] = {20, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23};
    for (int f = 0; f <= 12; ++f) {
        owner.SetFrame(f);
        EXPECT_EQ(anim->GetCurrentIndex(), expected[f]) << f;
    }
    owner.SetAlpha(0.5f);
    owner.SetPos(30.0f, 40.0f, 0.0f);
    ASSERT_EQ(anim->Draw(0, 1.0f, 3), 1);
    ASSERT_EQ(dg.sprites2d.size(), 1u);
    EXPECT_EQ(dg.sprites2d[0].x, 30);
    EXPECT_EQ(dg.sprites2d[0].y, 40);
    // The colour carries the owner's alpha, scaled to 255, in the top byte, over white RGB.
    EXPECT_EQ(dg.sprites2d[0].colour, (static_cast<D3DCOLOR>(owner.GetAlpha255()) << 24) | 0xffffffu);

    // Grid offsets by coordinate, with X forced to 1000 and alpha 255.
    struct {
        int32_t count;
        std::vector<float> xs;
    } grids[] = {{1, {1000}}, {2, {995, 1005}}, {3, {990, 1000, 1010}}};
    for (auto& g : grids) {
        CGDrw3DObject d;
        d.SetComponent(&owner);
        d.Configure(5, 1, 1, 1, 1);
        d.SetGrid(10, 0, 0, g.count, 1, 1);
        const int32_t flags[6] = {1, 0, 0, 0, 0, 0};
        const float values[6] = {1000, 0, 0, 0, 0, 0};
        d.SetForceCoord(flags, values);
        dg.objects3d.clear();
        ASSERT_EQ(d.Draw(0, 1.0f, 0), 1);
        ASSERT_EQ(dg.objects3d.size(), g.xs.size());
        for (size_t i = 0; i < g.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(dg.objects3d[i].x, g.xs[i]);
            EXPECT_FLOAT_EQ(dg.objects3d[i].y, owner.GetGlobalPos(AXIS_Y));
            EXPECT_EQ(dg.objects3d[i].alpha, 255);
        }
    }
    // A drawer with layers draws only on its first one.
    CGDrw3DObject layered;
    layered.SetComponent(&owner);
    layered.Configure(5, 1, 1, 1, 1);
    layered.AddLayer(17);
    layered.AddLayer(30);
    dg.objects3d.clear();
    layered.Draw(0, 1.0f, 30);
    EXPECT_TRUE(dg.objects3d.empty());
    layered.Draw(0, 1.0f, 17);
    ASSERT_EQ(dg.objects3d.size(), 1u);
    // Unlike the forced grid above, this draw uses the owner's alpha (0.5 scaled to 255).
    EXPECT_EQ(dg.objects3d[0].alpha, owner.GetAlpha255());
}

TEST_F(Build, ReadPropDataReportsAMissingOrBrokenFile)
{
    // A missing file and a file cut off mid-value must each fail with their own message.
    EXPECT_EQ(stage.ReadPropData((dir / "none.cfg").string().c_str()), 0);
    EXPECT_NE(Errors().find("CGStage::ReadPropData : ファイルの読み込みに失敗しました。\n"), std::string::npos);
    ResetLog();
    auto broken = File("broken.cfg", "ComponentProperty{\n\tScriptComponent( A ){\n\t\tShield( \n");
    EXPECT_EQ(stage.ReadPropData(broken.string().c_str()), 0);
    EXPECT_NE(Errors().find("CGStage::ReadPropData : ファイルの解釈に失敗しました。\n"), std::string::npos);
}

// The demo stage's small enemy: X by its chart, a fan of shots at frame 90.
TEST_F(Build, DemoEnemyFollowsItsChart)
{
    // Names every object and sprite the demo script uses, so its drawers can resolve them.
    for (const char* o : {"Enemy1", "EnemyShot1", "EnemyLaser1", "MBoss1", "MBossCore", "Debris1"}) dg.objects[o] = 1;
    dg.sprites = {{"ExplodeS00", 2}, {"Pulse", 3}};
    std::string path = std::string(MZ_SOURCE_DIR) + "/tests/support/data/DemoProp.cfg";
    ASSERT_EQ(stage.ReadPropData(path.c_str()), 1) << Errors();
    _ReqSheetComponent sheet;
    sheet.moveCategory = MOVE_ENEMY;
    sheet.propName.Set("Zako1");
    CGComponent* zako = stage.BuildEnemy(&sheet, 1);
    ASSERT_NE(zako, nullptr) << Errors();
    ASSERT_EQ(stage.Request(MOVE_ENEMY, zako), 1);
    // Worked values: 440 - 3(f + 1) reaches 260 at f = 59. From f = 60, x falls by 1.5 a frame to
    // 170 at f = 119. After that, speed starts at 1.6 and grows by 0.1 a frame, so x is 168.4 at f
    // = 120.
    for (int f = 0; f < 125; ++f) {
        ASSERT_EQ(stage.Move(16), 1) << f;
        float x;
        if (f < 60) x = 440.0f - 3.0f * static_cast<float>(f + 1);
        else if (f < 120) x = 258.5f - 1.5f * static_cast<float>(f - 60);
        else {
            float v = 1.5f, sum = 0;
            for (int k = 120; k <= f; ++k) sum += (v += 0.1f);
            x = 170.0f - sum;
        }
        EXPECT_NEAR(zako->GetPos(AXIS_X), x, 1e-3) << f;
        int32_t shots = stage.GetMoveCategory(MOVE_ENESHOT)->GetCount();
        // By this expectation, five shots appear at frame 90 and five more at frame 110.
        EXPECT_EQ(shots, f < 90 ? 0 : f < 110 ? 5 : 10) << f;
    }
}

}  // namespace
