// A stage with an almost empty script through the application's real frame
// loop on the offscreen driver, with the demo content and scripted keys: the
// ship flies in and fires, an enemy built from a property takes the hits,
// explodes and drops an item, the score grows; then the pause, game-over,
// continue and stage-result panels.
#include "tests/game/scenes/GameSceneKit.h"

#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpJiki.h"
#include "game/app/Tarvo.h"
#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/graphics/DGConfig.h"
#include "scene/script/Prop.h"

#include <gtest/gtest.h>

using namespace gamescene;

namespace {

// What a stage adds to the scene base here: its resource and property
// scripts, and boss gauges for programmed components.
class RunStage : public TestScene {
public:
    int Initialize() override
    {
        if (!TestScene::Initialize()) return 0;
        CGDGConfig dg;
        CGAVConfig av;
        const char* file = "Resource/Stage1/Stage1.cfg";
        if (!dg.Initialize() || !dg.LoadFile(file) || !dg.Exec()) return 0;
        if (!av.Initialize() || !av.LoadFile(file) || !av.Exec()) return 0;
        return ReadPropData("Resource/Stage1/Stage1Prop.cfg");
    }
    CGComponent* BuildEmbeddedComponent(CGProp* prop) override { return ConfigureBossGauge(prop); }
};

// Stage 1 comes straight in; its script brings the ship, then one enemy.
class RunTarvo : public CGTarvo {
public:
    std::vector<int32_t> codes;
    RunStage* current = nullptr;
    CGStageCommon* PrepareStage1() override { return Stage(STAGE_1); }
    CGStageCommon* PrepareStage2() override { return Stage(STAGE_2); }

private:
    CGStageCommon* Stage(int32_t code)
    {
        codes.push_back(code);
        current = new RunStage();
        current->script = [](TestScene& s, int32_t step) -> int {
            if (step == 0) return s.AppearJiki() && s.NextEventStep();
            CGCmpJiki* ship = s.GetJikiShip();
            if (step == 1 && ship && ship->GetJikiState() == JIKI_NORMAL) {
                CGComponent* enemy = s.ConfigureEnemy(CGPropManager::GetInstance()->GetProp("Dart"), 1);
                if (!enemy || !s.Request(MOVE_ENEMY, enemy)) return 0;
                // In the ship's line of fire (its time chart sets the speeds).
                enemy->SetPos(AXIS_X, 300.0f);
                enemy->SetPos(AXIS_Y, ship->GetPos(AXIS_Y));
                s.NextEventStep();
            }
            return 1;
        };
        return current;
    }
};

class StageRun : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // The layer and sound unit are the application's to create.
        GetSoundUnit()->Release();
        ReleaseDGControl();
        fs::remove_all("Resource");
        fs::create_directory_symlink(mztest::RunDir() / "Resource", "Resource");
        WriteText("Tarvo.cfg", "TrrigerSettings { Trriger( Shot ) = ( 0 , Z ) Trriger( Sub ) = ( 1 , X )\r\n"
                               " Trriger( Weapon ) = ( 2 , C ) Trriger( Pause ) = ( 3 , P ) Trriger( Skip ) = ( 4 , V ) }\r\n"
                               "InputSemantics { Semantics( Player1 ) = ( Shot , Sub , Weapon , Pause , Skip ) }\r\n");
        ASSERT_EQ(GetSoundUnit()->Initialize(128), 1);
        ASSERT_EQ(GetDShowControl()->SetWindow(window, WM_APP + 1), 1);
        GameRules.STARTING_STAGE = STAGE_1;
        GameRules.SELECTED_CHARACTER = CHARACTER_SAYUKI;
    }
    // Frames with the shot button held until an enemy has fallen and left an item.
    void ShootTheEnemyDown()
    {
        RunStage* stage = game.current;
        int shots = 0, explosions = 0, items = 0;
        for (int i = 0; i < 600 && (State()->GetScore() == 0 || items == 0); ++i) {
            ASSERT_EQ(Frame({'Z'}), 1) << Errors();
            shots = std::max(shots, stage->GetMoveCategory(MOVE_JIKISHOT)->GetCount());
            explosions = std::max(explosions, stage->GetMoveCategory(MOVE_EXPLOSION)->GetCount());
            items = std::max(items, stage->GetMoveCategory(MOVE_ITEM)->GetCount());
        }
        ASSERT_NE(stage->GetJikiShip(), nullptr);
        EXPECT_GT(shots, 0);
        EXPECT_GT(State()->GetScore(), 0);
        EXPECT_GT(explosions, 0);
        EXPECT_GT(items, 0);
        EXPECT_EQ(stage->GetEventStep(), 2);
        EXPECT_LT(stage->GetFrameCount(), 250) << "the enemy fell within the fade-in";
    }
    void TearDown() override
    {
        game.Release();
        GetDShowControl()->StopAll();
        GetDShowControl()->Release();
        GameSceneTest::TearDown();
    }
    int Frame(std::initializer_list<int> held = {})
    {
        ClearForcedKeys();
        for (int vk : held) SetForcedKeyState(vk, true);
        return game.OnOneFrame();
    }
    CGCmpBlackMask* Mask() { return game.current->GetBlackMask(); }

    RunTarvo game;
};

TEST_F(StageRun, SayukiFliesInShootsAnEnemyDownAndMeetsEveryPanel)
{
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    RunStage* stage = game.current;
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(State()->GetCharacter(), CHARACTER_SAYUKI);

    ShootTheEnemyDown();

    // The rest of the scene's fade-in at once; then pause and resume.
    if (Mask()->GetMaskAlpha() > 1) Mask()->SetMaskAlpha(1);
    for (int i = 0; i < 5 && Mask()->GetMode() != MASK_NONE; ++i) ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(Mask()->GetMode(), MASK_NONE);
    ASSERT_EQ(Frame({'P'}), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_PAUSE);
    EXPECT_EQ(stage->GetPause(), 1);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(Mask()->GetMaskAlpha(), 255);
    ASSERT_EQ(Frame({'Z'}), 1);  // "back to the game" is chosen
    for (int i = 0; i < 60 && stage->GetPause(); ++i) ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(stage->GetPause(), 0);

    // The last ship lost: the game-over panel, and a continue.
    const int32_t credits = CGCmpBlackMask::GetCreditsLeft();
    State()->SetJikiLeft(0);
    stage->GetJiki(0)->SetExist(0);
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_CONTINUE);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(Frame({'Z'}), 1);
    for (int i = 0; i < 60 && stage->GetPause(); ++i) ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(stage->GetPause(), 0);
    EXPECT_EQ(State()->GetContinued(), 1);
    EXPECT_EQ(State()->GetScore(), 0);
    EXPECT_EQ(CGCmpBlackMask::GetCreditsLeft(), credits - 1);

    // A stage clear: the next stage opens on the result panel.
    State()->AddScore(5000);
    ASSERT_EQ(Mask()->PrepareResult(), 1);
    stage->SetNextStageCode(STAGE_2);
    ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(game.codes, (std::vector<int32_t>{STAGE_1, STAGE_2}));
    EXPECT_EQ(game.current->GetBlackMask()->GetMode(), MASK_RESULT);
    EXPECT_EQ(CGCmpBlackMask::GetResultScore(), 5000);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

class StageRunOthers : public StageRun, public testing::WithParamInterface<int32_t> {};

// The other three ships in the same stage: each flies in and shoots the enemy down.
TEST_P(StageRunOthers, TheShipFliesInAndShootsAnEnemyDown)
{
    GameRules.SELECTED_CHARACTER = GetParam();
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    EXPECT_EQ(State()->GetCharacter(), GetParam());
    ShootTheEnemyDown();
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Ships, StageRunOthers, testing::Values(CHARACTER_ZOUNDS, CHARACTER_MISAKI, CHARACTER_HITOMI));

}  // namespace
