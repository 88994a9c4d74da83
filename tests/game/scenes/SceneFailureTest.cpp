// A scene that cannot be built during play, through the application's real
// frame loop: live play stops with the start's status and a box that says the
// stage could not be prepared, and keeps its replay; the attract demo goes
// back to the title and is not played again; the replay select shows the
// tables it could read when a character's ranking folder cannot be listed.
#include "tests/game/scenes/MenuTestKit.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"

#include "base/Veltra2.h"
#include "game/ProgramEnd.h"
#include "game/scenes/Ending.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Title.h"
#include "platform/Cp932.h"

using namespace menutest;

namespace {

// The boxes print UTF-8; the texts of the test are code page 932.
std::string Boxes(const char* path)
{
    const std::string text = mztest::ReadText(path);
    std::string out;
    return Utf8ToCp932(text, out) ? out : text;
}

// START and a pilot, played until the run ends, its box's text in "stderr.txt".
void PlayToTheEnd(mzgame::GameRun& run)
{
    mzgame::Autopilot pilot(CHARACTER_SAYUKI, "ABC");
    {
        mztest::StderrToFile box("stderr.txt");
        ASSERT_TRUE(run.Start()) << mztest::ReadLog("error.log");
        for (int i = 0; i < 2000 && run.Frame(pilot.Next(run)); ++i) {
        }
    }
    ASSERT_TRUE(run.Ended());
}

// START and a pilot, and stage 1's enemy map cut in half: the window must not
// just vanish as a quit does.
TEST(SceneFailure, ALiveRunWhoseStageCannotBeBuiltEndsWithTheStartsStatusAndKeepsItsReplay)
{
    using namespace mzgame;
    LayOut(QuickRules());
    CutInHalf("Resource/Stage1/EneMap.cfg");
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(run));
    EXPECT_EQ(run.Game()->codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1}));
    EXPECT_EQ(run.Game()->IsEnd(), 0) << "a failure, not a quit";
    EXPECT_EQ(run.ExitCode(), EXIT_GAME_INIT);

    // The box says what failed in play and names the file and line where the
    // reader stopped, as error.log does.
    const std::string head = "[Error] ステージの準備に失敗しました。\n";
    const std::string box = Boxes("stderr.txt");
    ASSERT_EQ(box.rfind(head, 0), 0u) << box;
    ASSERT_EQ(box.back(), '\n') << box;
    const std::string place = box.substr(head.size(), box.size() - head.size() - 1);
    EXPECT_EQ(place.rfind("Resource/Stage1/EneMap.cfg(", 0), 0u) << place;
    EXPECT_EQ(place.back(), ')') << place;
    EXPECT_NE(mztest::ReadLog("error.log").find(place + ":"), std::string::npos) << mztest::ReadLog("error.log");

    // The select's frames are on disk before the program shuts down.
    const std::string replay = mztest::ReadText("SaveData/Replay.dat");
    EXPECT_GT(replay.size(), 20u * SINPUTFORMAT_BYTES);
    EXPECT_EQ(replay.size() % SINPUTFORMAT_BYTES, 0u);
    run.Stop();
    EXPECT_TRUE(mztest::ReadText("SaveData/Replay.dat") == replay) << "the shut-down changed it";
}

// A picture of stage 1 past the bound on a side, under a name of over 3,000
// bytes: the box names it by its first and last whole characters, then the
// script's line and the bound, which error.log gives with the whole name.
TEST(SceneFailure, ALongNameInTheBoxLosesItsMiddleAndKeepsTheLineAndTheBound)
{
    using namespace mzgame;
    LayOut(QuickRules());
    const NamedFile wide = AddWidePicture("Resource/Stage1/Stage1.cfg");
    ASSERT_GT(wide.line, 0);
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(run));
    EXPECT_EQ(run.ExitCode(), EXIT_GAME_INIT);
    const std::string bound = "画像の大きさ 5000 x 16 が、読める大きさ(4096 x 4096)を超えています。";
    const std::string place = "Resource/Stage1/Stage1.cfg(" + std::to_string(wide.line) + ")";
    // Whole characters only: 23 bytes before the ellipsis, 45 after.
    const std::string shown = wide.name.substr(0, 23) + "…" + wide.name.substr(wide.name.size() - 45);
    EXPECT_EQ(Boxes("stderr.txt"), "[Error] ステージの準備に失敗しました。\n" + shown + " : " + place + "\n" + bound + "\n");
    const std::string errors = mztest::ReadLog("error.log");
    EXPECT_NE(errors.find("ファイル[" + wide.name + "] : " + bound), std::string::npos) << errors;
    EXPECT_NE(errors.find(place + ":[" + wide.name + "]"), std::string::npos) << errors;
    run.Stop();
}

// The one end that is no failure: QUIT on the title, status 0 and no box.
TEST(SceneFailure, TheTitlesQuitStaysANormalEndWithoutABox)
{
    using namespace mzgame;
    LayOut(QuickRules());
    GameRun run;
    {
        mztest::StderrToFile box("stderr.txt");
        ASSERT_TRUE(run.Start()) << mztest::ReadLog("error.log");
        // Up from START wraps to QUIT.
        for (int i = 0; i < 400; ++i) {
            const Keys keys = i == 20 ? Keys{VK_UP} : i == 22 ? Keys{'Z'} : Keys{};
            if (!run.Frame(keys)) break;
        }
    }
    ASSERT_TRUE(run.Ended());
    EXPECT_EQ(run.Game()->IsEnd(), 1);
    EXPECT_EQ(run.ExitCode(), EXIT_NORMAL);
    EXPECT_EQ(mztest::ReadText("stderr.txt"), "");
    EXPECT_EQ(mztest::ReadLog("error.log"), "");
}

// The demo reaches a stage 2 whose enemy map is cut: back at the title, the
// game goes on, the idle title plays no demo again, and START still starts.
TEST_F(MenuTest, ADemoWhoseStageCannotBeBuiltGoesBackToTheTitleForGood)
{
    GameRules.DEMO_COUNT = 10;
    std::vector<Held> frames(300);
    frames[10] = Held{1, 0};  // the select's decide
    WriteRankFile("SaveData/DemoData.rnk", CHARACTER_SAYUKI, 0, Records(frames));
    game.stage1 = [](TestScene& s, int32_t) {
        if (s.steps.size() == 30) s.SetNextStageCode(STAGE_2);
        return 1;
    };
    mzgame::CutInHalf("Resource/Stage2/EneMap.cfg");
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_TRUE(Until([&] { return game.codes.size() >= 5; }, 400)) << Errors();
    EXPECT_EQ(game.codes,
              (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1, STAGE_2, STAGE_TITLE}));
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(game.IsEnd(), 0);
    EXPECT_EQ(State()->GetReplayType(), REPLAY_NONE);
    EXPECT_EQ(g_DIControl.IsPlaying(), 0);
    EXPECT_NE(Errors().find("Resource/Stage2/EneMap.cfg("), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("CGTarvo::PrepareNextStage : デモのシーン(ステージコード 6)を構築できませんでした。"),
              std::string::npos)
        << Errors();
    // Nor is the demo's fault left for a later failure's box to name.
    EXPECT_EQ(LastScriptFault().Text(), "");

    // Left idle many times the demo's wait: the title stays.
    EXPECT_EQ(title->IsDemoAvailable(), 0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Frame(), 1) << Errors();
    ASSERT_EQ(game.codes.size(), 5u) << "the demo was played again";
    EXPECT_EQ(title->GetStep(), 1);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
    EXPECT_EQ(State()->GetReplayType(), REPLAY_NONE);
}

// REPLAY with the current character's folder unlistable, also for root: the
// select comes up, that table at its defaults and the folder in the log, and
// another character's run is listed and plays back.
TEST_F(MenuTest, TheReplaySelectListsTheFoldersItCanRead)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
        {"a file", [](const fs::path& p) { WriteText(p, "not a folder"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("SaveData/Sayuki");
        c.make("SaveData/Sayuki");
        WriteRankFile("SaveData/Zounds/ZOUNDS1.rnk", CHARACTER_ZOUNDS, 0, Records(std::vector<Held>(30)));
        ASSERT_EQ(game.Initialize(window), 1) << Errors();
        ASSERT_EQ(Frame(), 1);
        Tap(VK_DOWN);
        Tap(VK_DOWN);
        Tap('Z');
        ASSERT_TRUE(Until([&] { return game.Code() == STAGE_SELECT_REPLAY; }, 100)) << Errors();
        CGRanking* select = SceneAs<CGRanking>();
        ASSERT_NE(select, nullptr) << Errors();
        EXPECT_EQ(game.IsEnd(), 0);
        ASSERT_TRUE(Until([&] { return select->GetStep() == 3; }, 100)) << Errors();
        EXPECT_EQ(select->GetKind(), CHARACTER_SAYUKI);
        EXPECT_EQ(select->IsCursorNoData(), 1);
        EXPECT_EQ(Count(Errors(), "Path=[SaveData/Sayuki/]"), static_cast<size_t>(&c - cases + 1)) << Errors();

        // Zounds' table: the run at its last place, chosen and played.
        RankData* run = select->GetRankEntry(CHARACTER_ZOUNDS, 9);
        ASSERT_NE(run, nullptr);
        EXPECT_NE(run->path.find("SaveData/Zounds/ZOUNDS1.rnk"), std::string::npos) << run->path;
        Tap(VK_LEFT);
        EXPECT_EQ(select->GetKind(), CHARACTER_ZOUNDS);
        for (int i = 0; i < 9; ++i) Tap(VK_DOWN);
        EXPECT_EQ(select->IsCursorNoData(), 0);
        Tap('Z');
        ASSERT_TRUE(Until([&] { return game.Code() == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
        EXPECT_EQ(State()->GetReplayType(), REPLAY_REPLAY);
        game.Release();
        game.codes.clear();
    }
}

// The ending reads the tables too, to know whether the run ranks: a folder it
// cannot list leaves that table at its defaults and the ending plays.
TEST_F(MenuTest, TheEndingPlaysWhenARankingFolderCannotBeListed)
{
    fs::remove_all("SaveData/Sayuki");
    fs::create_symlink("Sayuki", "SaveData/Sayuki");
    GameRules.STARTING_STAGE = STAGE_ENDING;
    GameRules.SELECTED_CHARACTER = CHARACTER_SAYUKI;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGEnding* ending = SceneAs<CGEnding>();
    ASSERT_NE(ending, nullptr) << Errors();
    ASSERT_TRUE(Until([&] { return ending->GetEventStep() == 2; }, 260)) << Errors();
    EXPECT_EQ(game.IsEnd(), 0);
    EXPECT_EQ(Count(Errors(), "Path=[SaveData/Sayuki/]"), 1u) << Errors();
}

}  // namespace
