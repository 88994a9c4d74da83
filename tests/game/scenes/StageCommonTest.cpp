// The scene base on the real graphics layer and sound unit: what its
// initialisation reads and builds, its frame, and a ranking folder that
// cannot be read.
#include "tests/game/scenes/GameSceneKit.h"

#include "game/actors/CmpBossGauge.h"
#include "game/actors/CmpMainFrame.h"
#include "game/actors/CmpWarningBeep.h"
#include "game/actors/CmpZoundsFrame.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/script/Prop.h"

#include <gtest/gtest.h>

using namespace gamescene;

namespace {

// Counts the components in one move category whose dynamic type is T, walking the list from its
// head through each next link; an empty list gives 0.
template <typename T>
int CountOf(TestScene& scene, int32_t category)
{
    int n = 0;
    for (CGComponent* c = scene.GetMoveCategory(category)->GetHead(); c; c = c->GetNext()) n += dynamic_cast<T*>(c) != nullptr;
    return n;
}

class StageCommonTest : public GameSceneTest {};

TEST_F(StageCommonTest, EveryCharacterFindsEveryNameOfItsFiles)
{
    // Each character gets its own state and a fresh scene, so the indices checked below come from
    // that character's initialisation alone.
    for (int c = 0; c < 4; ++c) {
        State()->Initialize(c);
        TestScene scene;
        ASSERT_EQ(scene.Initialize(), 1) << Errors();
        EXPECT_EQ(Errors(), "") << c;
        EXPECT_GE(StageCommonResources.wavWarningBeep, 0);
        EXPECT_GE(StageCommonResources.rtBlurBuffer2, 0);
        EXPECT_GE(StageCommonResources.sprMaxPower, 0);
        EXPECT_GE(StageCommonResources.objJikiTail, 0);
        EXPECT_GE(StageCommonResources.fontBaloonFont, 0);
        EXPECT_GE(StageCommonResources.wavShot, 0);
        EXPECT_GE(StageCommonResources.objShot, 0);
        // Names of the other characters' files stay unset.
        EXPECT_EQ(StageCommonResources.objJiki_Hitomi >= 0, c == CHARACTER_HITOMI);
        EXPECT_EQ(StageCommonResources.sprTTBack_zounds >= 0, c == CHARACTER_ZOUNDS);
        EXPECT_EQ(StageCommonResources.wavHeavyShot >= 0, c == CHARACTER_MISAKI);
        EXPECT_EQ(StageCommonResources.objBlade0 >= 0, c == CHARACTER_SAYUKI || c == CHARACTER_HITOMI);
        // Each index is the layer's own for the name.
        EXPECT_EQ(StageCommonResources.sprBlackMask, layer->GetSpriteIndex("BlackMask"));
        EXPECT_EQ(StageCommonResources.objItemFlow, layer->Get3DObjectIndex("ItemFlow"));
        EXPECT_EQ(StageCommonResources.wavCursor, GetSoundUnit()->GetIndex("Cursor"));
    }
}

TEST_F(StageCommonTest, AMissingNameIsLoggedOnceAndLeftOut)
{
    // With the content written this way, the test expects initialisation to still return 1, leave
    // only the warning beep's index at -1, name it exactly once in the log together with the
    // StageCommon.cfg path, and still find other names such as Cursor.
    WriteContent("WarningBeep");
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    EXPECT_EQ(StageCommonResources.wavWarningBeep, -1);
    std::string log = Errors();
    EXPECT_EQ(Count(log, "WarningBeep"), 1u) << log;
    EXPECT_NE(log.find("Resource/Common/StageCommon.cfg"), std::string::npos);
    EXPECT_GE(StageCommonResources.wavCursor, 0);
}

TEST_F(StageCommonTest, WithoutItsSoundTheWarningIsSilentAndLogsNothingMore)
{
    WriteContent("WarningBeep");
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    const std::string before = Errors();
    // Two requests, -1 then 1, each add their own beep component to the effect list; an index of
    // -1 for the sound does not stop a request from succeeding.
    ASSERT_EQ(scene.RequestWarning(-1), 1);
    ASSERT_EQ(scene.RequestWarning(1), 1);
    EXPECT_EQ(CountOf<CGCmpWarningBeep>(scene, MOVE_EFFECT), 2);
    CGCmpWarningBeep* first = nullptr;
    // The first beep found from the head has kind 1, so the later request stands before the
    // earlier one in the list.
    for (CGComponent* c = scene.GetMoveCategory(MOVE_EFFECT)->GetHead(); c && !first; c = c->GetNext()) {
        first = dynamic_cast<CGCmpWarningBeep*>(c);
    }
    EXPECT_EQ(first->GetKind(), 1);
    // Three frames of playing both beeps must not add a line to the log.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(scene.Move(16), 1);
    EXPECT_EQ(Errors(), before);
}

TEST_F(StageCommonTest, AShipIsBuiltOnlyForAKnownCharacter)
{
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    // Character 7 is outside the four known ones: AppearJiki returns 0, leaves slot 0 empty and
    // the ship category empty, and logs the failure.
    State()->SetCharacter(7);
    EXPECT_EQ(scene.AppearJiki(), 0);
    EXPECT_EQ(scene.GetJiki(0), nullptr);
    EXPECT_EQ(scene.GetMoveCategory(MOVE_JIKI)->GetCount(), 0);
    EXPECT_NE(Errors().find("CGStageCommon::AppearJiki : 自機キャラの構築に失敗しました。"), std::string::npos);
}

TEST_F(StageCommonTest, TheItemModelListHoldsThisScenesTwoModels)
{
    // Three scenes one after another each see exactly two entries, so a new scene's initialisation
    // does not add to an earlier scene's list.
    for (int i = 0; i < 3; ++i) {
        TestScene scene;
        ASSERT_EQ(scene.Initialize(), 1) << Errors();
        ASSERT_EQ(GetItemModelList().GetCount(), 2);
        EXPECT_EQ(*GetItemModelList().GetAt(0), layer->Get3DObjectIndex("ItemFlow"));
        EXPECT_EQ(*GetItemModelList().GetAt(1), layer->Get3DObjectIndex("ItemPowerUp"));
    }
}

TEST_F(StageCommonTest, InitialisationBuildsTheCommonComponentsAndReseedsTheGenerator)
{
    State()->Initialize(CHARACTER_ZOUNDS);
    MzSrand(99);
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1) << Errors();
    // The value drawn after initialisation equals the first draw after seeding with 123456, so the
    // earlier seed of 99 has no effect on what follows.
    int afterInit = MzRand();
    MzSrand(123456);
    EXPECT_EQ(afterInit, MzRand());

    // A fresh scene has a blur that is not running, one camera, one main frame, one Zounds frame,
    // no ship yet and no items, with the no-miss and event flags at 1.
    ASSERT_NE(scene.GetMotionBlur(), nullptr);
    EXPECT_EQ(scene.GetMotionBlur()->GetMoveCategory(), MOVE_EFFECT);
    EXPECT_EQ(scene.GetMotionBlur()->IsRunning(), 0);
    EXPECT_EQ(CountOf<CGCmpCamera>(scene, MOVE_CAMERA), 1);
    EXPECT_EQ(CountOf<CGCmpMainFrame>(scene, MOVE_EFFECT), 1);
    EXPECT_EQ(CountOf<CGCmpZoundsFrame>(scene, MOVE_EFFECT), 1);
    EXPECT_EQ(scene.GetNoMiss(), 1);
    EXPECT_EQ(scene.GetItemCount(), 0);
    EXPECT_EQ(scene.GetEventFlag(), 1);
    EXPECT_EQ(scene.GetJikiForcedPos(), 0);
    EXPECT_EQ(scene.GetJiki(0), nullptr);
}

TEST_F(StageCommonTest, AnUnreadableRankingFolderIsLoggedAndPlayGoesOn)
{
    // A plain file stands where the character's ranking folder should be.
    WriteText("SaveData/Sayuki", "a file where the folder should be");
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    EXPECT_NE(Errors().find("ランキング情報の読み込み中にエラーが発生しました"), std::string::npos) << Errors();
    // Initialisation still returns 1, and table 1's first entry keeps a score of 100000.
    EXPECT_EQ(scene.GetRankManager()->GetRankData(1, 0)->score, 100000);
}

TEST_F(StageCommonTest, ABadCharacterFailsTheScene)
{
    // Unlike the ship's failure, an unknown character makes the whole initialisation return 0.
    State()->SetCharacter(9);
    TestScene scene;
    EXPECT_EQ(scene.Initialize(), 0);
    EXPECT_NE(Errors().find("不正なキャラクタコードが指定されました。（9）"), std::string::npos) << Errors();
}

TEST_F(StageCommonTest, TheScriptRunsOncePerUnpausedFrameBeforeAnythingMoves)
{
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    scene.script = [](TestScene& s, int32_t step) {
        // The script sees the step before it advances, so four frames record 0, 1, 2, 2 and the
        // step stops at 2.
        if (step < 2) s.NextEventStep();
        return 1;
    };
    for (int i = 0; i < 4; ++i) ASSERT_EQ(scene.Move(16), 1);
    EXPECT_EQ(scene.steps, (std::vector<int32_t>{0, 1, 2, 2}));
    EXPECT_EQ(scene.GetFrameCount(), 4);
    EXPECT_EQ(scene.GetEventFrame(), 3);  // counted from the frame that advanced to step 2
    scene.SetPause(1);
    // A paused frame still returns 1 but neither runs the script nor counts the frame.
    ASSERT_EQ(scene.Move(16), 1);
    EXPECT_EQ(scene.steps.size(), 4u);
    EXPECT_EQ(scene.GetFrameCount(), 4);

    scene.SetPause(0);
    // A script that returns 0 makes the frame itself return 0 and logs the failed event.
    scene.script = [](TestScene&, int32_t) { return 0; };
    EXPECT_EQ(scene.Move(16), 0);
    EXPECT_NE(Errors().find("CGStageCommon::Move : Eventの実行に失敗しました。"), std::string::npos);
}

// A replay type and the next stage code one frame under that type should leave; -1 stands for no
// next stage set.
struct ReplayCase {
    int32_t type;
    int32_t next;
};

TEST_F(StageCommonTest, ADemoOrReplayEndsWithItsRecordsAndABadTypeFailsTheFrame)
{
    for (ReplayCase c : {ReplayCase{REPLAY_NONE, -1}, ReplayCase{REPLAY_DEMO, STAGE_TITLE},
                         ReplayCase{REPLAY_REPLAY, STAGE_SELECT_REPLAY}}) {
        // The scene is built with no replay, and the type is set only after Initialize, so the
        // first Move is the one that acts on it.
        State()->SetReplay(REPLAY_NONE, nullptr, 4, 3, 0);
        TestScene scene;
        ASSERT_EQ(scene.Initialize(), 1);
        State()->SetReplay(c.type, "x.rnk", 4, 3, 0);
        ASSERT_EQ(scene.Move(16), 1);
        EXPECT_EQ(scene.GetNextStageCode(), c.next) << c.type;
    }
    State()->SetReplay(REPLAY_NONE, nullptr, 4, 3, 0);
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    // Type 7 is none of the three known types, so the frame fails and logs it.
    State()->SetReplay(7, nullptr, 4, 3, 0);
    EXPECT_EQ(scene.Move(16), 0);
    EXPECT_NE(Errors().find("不正なリプレイタイプ(7)"), std::string::npos);
}

TEST_F(StageCommonTest, TheBossGaugeTakesItsBoxesFromTheProperty)
{
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    CGProp prop;
    // The property's code of 5 becomes the gauge's box count.
    prop.SetCode(5);
    CGComponent* gauge = scene.ConfigureBossGauge(&prop);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(static_cast<CGCmpBossGauge*>(gauge)->GetBoxCount(), 5);
    // The returned gauge belongs to the caller, which deletes it; a null property yields null and
    // a log line.
    delete gauge;
    EXPECT_EQ(scene.ConfigureBossGauge(nullptr), nullptr);
    EXPECT_NE(Errors().find("ボックス数の設定に失敗しました"), std::string::npos);
}

TEST_F(StageCommonTest, MotionBlurStartsFadesAndStops)
{
    TestScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    ASSERT_EQ(scene.StartMotionBlur(200), 1);
    EXPECT_EQ(scene.GetMotionBlur()->IsRunning(), 1);
    EXPECT_EQ(scene.GetMotionBlur()->GetAlpha(), 200);
    // After these settings one 16 ms frame takes the alpha from the 200 it started at down to 150.
    ASSERT_EQ(scene.SetMotionBlur(100, 50, 1), 1);
    ASSERT_EQ(scene.Move(16), 1);
    EXPECT_EQ(scene.GetMotionBlur()->GetAlpha(), 150);
    ASSERT_EQ(scene.StopMotionBlur(), 1);
    EXPECT_EQ(scene.GetMotionBlur()->IsRunning(), 0);
}

}  // namespace
