// The property script the editor saves after a session built from nothing
// (the editor's GUI test holds it to the byte), read by the game's own reader
// as a stage's script: the edited enemy spawns, runs its initialize page, moves
// by its time chart, wears its drawer and answers a hit with its damage page.
#include "tests/game/scenes/GameSceneKit.h"

#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/script/Prop.h"

#include <gtest/gtest.h>

#include <utility>

using namespace gamescene;

namespace {

// A scene whose hit check, when armed, strikes a box around its anchor once.
class StrikingScene : public TestScene {
public:
    CGHitAreaModelBoundaryBox strike;
    CGComponent* anchor = nullptr;
    int32_t power = 0;
    int HitCheck() override
    {
        if (!CGStageCommon::HitCheck()) return 0;
        const int32_t p = std::exchange(power, 0);
        return !p || StrikeArea(&strike, anchor, p, "shots\n", "enemies\n");
    }
};

class EditedEnemyTest : public GameSceneTest {};

TEST_F(EditedEnemyTest, TheEditorsSavedEnemyPlaysItsCommandsInAStage)
{
    StrikingScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    // The stage's own resources: the model the editor's drawer names.
    ScriptNames stage;
    stage.objects = {"Vostrel_DefaultModel"};
    WriteText("Stage.cfg", Script(stage));
    CGDGConfig dg;
    CGAVConfig av;
    ASSERT_TRUE(ReadResourceScript("Stage.cfg", dg, av)) << Errors();
    ASSERT_EQ(scene.ReadPropData(MZ_SOURCE_DIR "/tests/editor/app/EditedShip.cfg"), 1) << Errors();

    CGProp* prop = CGPropManager::GetInstance()->GetProp("Ship");
    ASSERT_NE(prop, nullptr);
    auto* ship = dynamic_cast<CGCmpScript*>(scene.ConfigureEnemy(prop, 1));
    ASSERT_NE(ship, nullptr) << Errors();
    ship->SetPos(-100.0f, 20.0f, 0.0f);
    ASSERT_EQ(scene.Request(MOVE_ENEMY, ship), 1);
    EXPECT_EQ(ship->GetShield(), 40);
    ASSERT_EQ(ship->GetDrawerCount(), 1);
    auto* body = dynamic_cast<CGDrw3DObject*>(ship->GetDrawer(0));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCurrentIndex(), layer->Get3DObjectIndex("Vostrel_DefaultModel"));
    EXPECT_GE(body->GetCurrentIndex(), 0);

    // Frame 0 sets the X speed to 5; the initialize page turns off the
    // attacking the property turns on.
    ASSERT_EQ(ship->GetEnableAttacking(), 1);
    for (int frame = 1; frame <= 6; ++frame) {
        ASSERT_EQ(scene.Frame(), 1);
        EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), -100.0f + 5.0f * static_cast<float>(frame)) << frame;
        EXPECT_FLOAT_EQ(ship->GetPos(AXIS_Y), 20.0f);
    }
    EXPECT_EQ(ship->GetEnableAttacking(), 0);
    EXPECT_FLOAT_EQ(ship->GetVel(AXIS_X), 5.0f);
    EXPECT_EQ(scene.Draw(16), 1);
    EXPECT_EQ(Errors(), "");

    // A hit of 10: the damage page sets the shield to 25. The session drew no
    // hit area, so a box stands in for one.
    EXPECT_EQ(ship->GetHitAreaModelCount(), 0);
    auto* box = new CGHitAreaModelBoundaryBox();
    box->SetBox(-10.0f, -10.0f, -10.0f, 10.0f, 10.0f, 10.0f);
    ship->AddHitAreaModel(box);
    scene.strike.SetBox(-50.0f, -50.0f, -50.0f, 50.0f, 50.0f, 50.0f);
    scene.anchor = ship;
    scene.power = 10;
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(ship->GetShield(), 25);
}

}  // namespace
