// Single steps of the stage scripts on the shipped content, each stage built
// by the real application and put on the step under test: the conversations
// switched off, conversations that cannot start, boss-table entries and
// properties that are missing, stage 4's clear waits by property name and
// stage 5's scenery switch.
#include "game/actors/CmpBackGRP.h"
#include "game/actors/CmpNoise.h"
#include "game/scenes/Stage1.h"
#include "game/scenes/Stage4.h"
#include "game/scenes/Stage5.h"
#include "game/talk/CmpTarvoEvent.h"
#include "scene/core/CmpScript.h"
#include "scene/kit/CmpBackBall.h"
#include "scene/script/Prop.h"
#include "tests/game/scenes/StageRunKit.h"

#include <cstring>
#include <set>

using namespace stagerun;

namespace {

int CountOf(CGStage& stage, int32_t category)
{
    CGComponentList* list = stage.GetMoveCategory(category);
    return list ? list->GetCount() : 0;
}

template <class T>
int CountClass(CGStage& stage, int32_t category)
{
    int n = 0;
    CGComponentList* list = stage.GetMoveCategory(category);
    for (CGComponent* c = list ? list->GetHead() : nullptr; c; c = c->GetNext()) n += dynamic_cast<T*>(c) ? 1 : 0;
    return n;
}

// Property names of the live enemies.
std::multiset<std::string> Enemies(CGStage& stage)
{
    std::multiset<std::string> names;
    CGComponentList* list = stage.GetMoveCategory(MOVE_ENEMY);
    for (CGComponent* c = list ? list->GetHead() : nullptr; c; c = c->GetNext()) {
        auto* s = dynamic_cast<CGCmpScript*>(c);
        if (c->GetExist() && s && s->GetProp()) names.insert(s->GetProp()->GetName().GetText());
    }
    return names;
}

// An enemy of the stage's property script, built as the enemy map builds them.
CGComponent* Spawn(CGStage& stage, const char* prop, float x, float y, int32_t category = MOVE_ENEMY)
{
    CGProp* p = CGPropManager::GetInstance()->GetProp(prop);
    if (!p) return nullptr;
    CGComponent* c = category == MOVE_ENEMY ? stage.ConfigureEnemy(p, 0) : stage.ConfigureEneShot(p, 0);
    if (!c) return nullptr;
    c->SetPos(x, y, 0.0f);
    if (!stage.Request(category, c)) {
        delete c;
        return nullptr;
    }
    return c;
}

// ---- conversations off ----

TEST_F(StageRunTest, WithConversationsOffEveryStageBringsTheShipInAndReleasesWithinItsFirstFrames)
{
    // The step after the release, and the frames the steps before it take one by one.
    const int32_t timerStep[] = {0, 9, 9, 9, 9, 9, 9};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        LayOut(QuickRules(stage, CHARACTER_SAYUKI, "CONVERSATION_EVENT OFF\r\n"));
        ASSERT_TRUE(Start()) << Errors();
        ASSERT_EQ(game->Stage()->GetEventFlag(), 0);
        const Trace t = Run(12);
        ASSERT_FALSE(t.failed) << Errors();
        EXPECT_EQ(t.steps.back().second, timerStep[stage]);
        EXPECT_LE(t.FrameOf(timerStep[stage]), 9);
        EXPECT_NE(game->Stage()->GetJiki(0), nullptr);
        EXPECT_EQ(CountClass<CGCmpTarvoEvent>(*game->Stage(), MOVE_EFFECT), 0);
        TearDown();
        SetUp();
    }
}

// ---- conversations that cannot start ----

class RefusingTalk : public CGCmpTarvoEvent {
public:
    int Initialize() override { return 0; }
};

class UnwantedTalk : public CGCmpTarvoEvent {};

// Stage 1 whose first conversation is one of the test's own.
class TalkStage1 : public CGStage1 {
public:
    CGCmpTarvoEvent* (*make)() = nullptr;
    int ExecEvent(int32_t step) override
    {
        if (step != 6) return CGStage1::ExecEvent(step);
        const StageTalk talk = {{make, make, make}, -1};
        RequestConversation(1, talk);
        return Advance();
    }
    // The scene refuses the unwanted conversation's request.
    int Request(int32_t category, CGComponent* component) override
    {
        if (dynamic_cast<UnwantedTalk*>(component)) return 0;
        return CGStage1::Request(category, component);
    }
    using CGStage::Request;
};

class TalkTarvo : public RunTarvo {
public:
    CGCmpTarvoEvent* (*make)() = nullptr;
    CGStageCommon* PrepareStage1() override
    {
        auto* stage = new TalkStage1();
        stage->make = make;
        return stage;
    }
};

TEST_F(StageRunTest, AConversationThatCannotStartIsLoggedAndItsWaitPassesInTheSameFrame)
{
    struct Case {
        const char* what;
        CGCmpTarvoEvent* (*make)();
        const char* line;
    };
    const Case cases[] = {
        {"initialisation refused", MakeTalk<RefusingTalk>, "CGStage1::RequestEvent1 : 会話を初期化できませんでした。"},
        {"request refused", MakeTalk<UnwantedTalk>, "CGStage1::RequestEvent1 : 会話を開始できませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut(QuickRules(1, CHARACTER_SAYUKI));
        ASSERT_TRUE(Start());
        // The application of this case builds the test's stage.
        game->Release();
        auto talk = std::make_unique<TalkTarvo>();
        talk->make = c.make;
        ASSERT_EQ(talk->Initialize(window), 1);
        game = std::move(talk);
        game->Stage()->SetEventStep(6);
        const Trace t = Run(3);
        ASSERT_FALSE(t.failed) << Errors();
        // Step 6 asked for the conversation; steps 7 and 8 passed in the same frame.
        EXPECT_EQ(t.steps.front().second, 8);
        EXPECT_EQ(CountClass<CGCmpTarvoEvent>(*game->Stage(), MOVE_EFFECT), 0);
        EXPECT_EQ(mztest::LineCount(Errors()), 1) << Errors();
        EXPECT_NE(Errors().find(c.line), std::string::npos) << Errors();
        TearDown();
        SetUp();
    }
}

// ---- the boss table ----

TEST_F(StageRunTest, AMissingBossEntryOrPropertyFailsTheFrameWithOneLineNamingIt)
{
    struct Case {
        const char* what;
        int stage;
        int32_t step;
        std::string from, to;  // the boss-table line changed
        const char* line;
    };
    const Case cases[] = {
        {"a swap without its entry", 3, 20, "ST3_Boss_S = St3_Boss ( 0 , 0 , 0 )\r\n", "",
         "CGStage3::ExecEvent : ボスデータ[ST3_Boss_S]が定義されていません。"},
        {"an appear naming no property", 1, 11, "ST1_MBoss_Appear_S = St1_MBoss_Appear", "ST1_MBoss_Appear_S = NoSuchForm",
         "CGStage1::ExecEvent : ボスデータ[ST1_MBoss_Appear_S]の特性[NoSuchForm]は存在しません。"},
        {"a stage-4 mid-boss entrance naming no property", 4, 10, "ST4_MBoss1_Appear_S = St4_MBoss1_Appear",
         "ST4_MBoss1_Appear_S = NoSuchForm", "CGStage4::ExecEventMBoss : 指定された特性[NoSuchForm]は存在しません。"},
        {"a stage-4 boss swap naming no property", 4, 38, "ST4_Boss_S = Zounds", "ST4_Boss_S = NoSuchForm",
         "CGStage4::ExecEvent : ボスデータ[ST4_Boss_S]の特性[NoSuchForm]は存在しません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut(QuickRules(c.stage, CHARACTER_SAYUKI));
        std::string table = Slurp("Resource/BossData.cfg");
        const size_t at = table.find(c.from);
        ASSERT_NE(at, std::string::npos);
        Spill("Resource/BossData.cfg", table.replace(at, c.from.size(), c.to));
        ASSERT_TRUE(Start()) << Errors();
        game->Stage()->SetEventStep(c.step);
        const Trace t = Run(2);
        EXPECT_TRUE(t.failed);
        EXPECT_EQ(t.frames, 1);
        const std::string errors = Errors();
        EXPECT_NE(errors.find(c.line), std::string::npos) << errors;
        // The frame's own failure follows the one line that names the entry.
        EXPECT_EQ(mztest::LineCount(errors), 2) << errors;
        TearDown();
        SetUp();
    }
}

// ---- stage 4: the clear waits by property name ----

struct ClearCase {
    const char* what;
    int character;
    int32_t step;                      // the clear wait
    std::vector<const char*> enemies;  // built before the first frame, in this order
    int kill;                          // the one shot down after frame 3, -1 for none
    int32_t stepAfter;                 // the step after six frames
    std::multiset<std::string> left;   // the enemies left then
};

TEST_F(StageRunTest, StageFourClearWaitsHoldOnlyForTheFormsTheyNameAndSpareTheWrecks)
{
    const ClearCase cases[] = {
        {"Sayuki's mid-boss: an ordinary enemy does not hold her and is removed", CHARACTER_SAYUKI, 16,
         {"Boss", "Dart", "MBossZoundsDown"}, 0, 17, {"MBossZoundsDown"}},
        {"Sayuki's second mid-boss the same", CHARACTER_SAYUKI, 24, {"Boss2", "Tank"}, 0, 25, {}},
        {"Sayuki's third mid-boss waits for every enemy", CHARACTER_SAYUKI, 32, {"MBossZounds", "Dart"}, 0, 32,
         {"Dart"}},
        {"Zounds' mid-boss waits for every enemy", CHARACTER_ZOUNDS, 16, {"Boss", "Dart"}, 0, 16, {"Dart"}},
        {"the boss: Zounds and Hitomi are held by the boss forms only", CHARACTER_HITOMI, 39,
         {"Zounds2", "Dart", "MBossZoundsDown"}, 0, 40, {"MBossZoundsDown"}},
        {"the boss: every form of the chain holds", CHARACTER_ZOUNDS, 39, {"Zounds1To2", "Dart"}, -1, 39,
         {"Zounds1To2", "Dart"}},
        {"the boss: Sayuki and Misaki wait for every enemy", CHARACTER_MISAKI, 39, {"Zounds", "Dart"}, 0, 39,
         {"Dart"}},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut(QuickRules(4, c.character));
        ASSERT_TRUE(Start()) << Errors();
        CGStageBase& stage = *game->Stage();
        stage.SetEventStep(c.step);
        std::vector<CGComponent*> built;
        for (const char* e : c.enemies) built.push_back(Spawn(stage, e, 100.0f, 0.0f));
        const int32_t ballPhase = stage.GetBackBall()->GetFrame();
        Trace t = Run(3);
        ASSERT_FALSE(t.failed) << Errors();
        EXPECT_EQ(game->Stage()->GetEventStep(), c.step) << "held while the named form lives";
        if (c.kill >= 0) built[c.kill]->SetExist(0);
        t = Run(3);
        ASSERT_FALSE(t.failed) << Errors();
        EXPECT_EQ(game->Stage()->GetEventStep(), c.stepAfter);
        EXPECT_EQ(Enemies(*game->Stage()), c.left);
        // The phase of the back ball moves on with each clear.
        EXPECT_EQ(game->Stage()->GetBackBall()->GetFrame() - ballPhase, c.stepAfter != c.step ? 1 : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(StageRunTest, StageFoursLastFormWipesTheEnemyShotsAtItsTenthFrameOnly)
{
    LayOut(QuickRules(4, CHARACTER_SAYUKI));
    ASSERT_TRUE(Start()) << Errors();
    CGStageBase& stage = *game->Stage();
    stage.SetEventStep(39);
    CGComponent* last = Spawn(stage, "Bo1Zounds3", 200.0f, 0.0f);
    ASSERT_NE(last, nullptr);
    // Frame by frame: the shots stay until the script sees the form at its frame 10.
    bool wiped = false;
    for (int frame = 0; frame <= 12 && !wiped; ++frame) {
        SCOPED_TRACE(frame);
        if (frame < 10) {
            ASSERT_NE(Spawn(stage, "ShotA", 0.0f, 200.0f, MOVE_ENESHOT), nullptr);
        }
        const int32_t seen = last->GetFrame();
        ASSERT_FALSE(Run(1).failed) << Errors();
        wiped = seen == 10;
        EXPECT_EQ(CountOf(stage, MOVE_ENESHOT) == 0, wiped) << "the form at its frame " << seen;
    }
    EXPECT_TRUE(wiped);
    EXPECT_EQ(stage.GetEventStep(), 39) << "the last form still holds the clear";
}

// ---- stage 5: the scenery switch ----

TEST_F(StageRunTest, StageFivesScenerySwitchShowsOneGroundAndSphereAndCoversEachChangeWithNoise)
{
    LayOut(QuickRules(5, CHARACTER_SAYUKI));
    ASSERT_TRUE(Start()) << Errors();
    auto* stage = dynamic_cast<CGStage5*>(game->Stage());
    ASSERT_NE(stage, nullptr);
    CGCmpBackBall* ball = stage->GetBackBall();
    ASSERT_EQ(ball->GetGroundCount(), 3);
    ASSERT_EQ(ball->GetBallCount(), 3);
    // At the start: the opening sphere and ground only.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ball->GetBallAlpha(stage->GetSphereIndex(i)), i == 0 ? 255 : 0);
        EXPECT_EQ(ball->GetGroundAlpha(stage->GetGroundIndex(i)), i == 0 ? 255 : 0);
    }
    struct Change {
        int32_t code;
        int shown;  // the scenery shown (0 opening, 1 road, 2 castle), -1 none
        int result;
    };
    const Change changes[] = {{1, 1, 1}, {2, -1, 1}, {0, 0, 1}, {2, -1, 1}, {3, 2, 1}, {7, 2, 0}};
    CGCmpBackGRP* space = nullptr;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.code);
        const int noises = CountClass<CGCmpNoise>(*stage, MOVE_EFFECT);
        const int32_t phase = ball->GetFrame();
        EXPECT_EQ(stage->ChangeSchene(c.code), c.result);
        // One noise for each valid change; the backdrop of space only while in space.
        EXPECT_EQ(CountClass<CGCmpNoise>(*stage, MOVE_EFFECT), noises + (c.result ? 1 : 0));
        if (space) {
            EXPECT_EQ(space->GetExist(), 0) << "the space backdrop goes with any change";
        }
        space = stage->GetSpace();
        EXPECT_EQ(space != nullptr, c.code == 2);
        EXPECT_EQ(ball->GetFrame() - phase, c.code == 3 ? 1 : 0) << "the castle moves the ball's phase on";
        if (c.result) {
            for (int32_t i = 0; i < 3; ++i) {
                EXPECT_EQ(ball->GetBallAlpha(stage->GetSphereIndex(i)), i == c.shown ? 255 : 0) << i;
                EXPECT_EQ(ball->GetGroundAlpha(stage->GetGroundIndex(i)), i == c.shown ? 255 : 0) << i;
            }
        }
        ASSERT_FALSE(Run(1).failed) << Errors();
        EXPECT_EQ(CountClass<CGCmpBackGRP>(*stage, MOVE_BACKGROUND), c.code == 2 ? 1 : 0);
    }
    EXPECT_NE(Errors().find("CGStage5::ChangeSchene : 指定されたシーンコード 7 が不正です。"), std::string::npos);
}

}  // namespace
