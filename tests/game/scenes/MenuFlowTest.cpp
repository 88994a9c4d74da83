// The menus through the application's real frame loop with the demo content:
// the title starts a run through the character select, an idle title plays
// the attract demo and comes back, the demo's fade with and without input,
// a ranked run saved from the name entry and played back from the replay
// select, and the config panel's four settings.
#include "tests/game/scenes/MenuTestKit.h"
#include "tests/support/Files.h"

#include "game/actors/CmpBlackMask.h"
#include "game/scenes/CharacterSelect.h"
#include "game/scenes/Config.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Title.h"
#include "scene/kit/CmpSpriteText.h"

using namespace menutest;

namespace {

int32_t Code(const MenuTarvo& g) { return g.Code(); }

// Stage 1 as a test scene: shot held earns 5000 a frame; after 60 frames
// the run ends in the name entry when it takes a place, else the ranking.
int ScoringStage(TestScene& s, int32_t)
{
    // While button 0 is held, the score grows by 5000 each frame.
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (g_DIControl.GetButtonHold(0)) state->AddScore(5000);
    // At the 60th step, a live run asks the rank manager for the score's place in the character's
    // table. A replay uses its recorded rank, so playback takes the same route. A place of -1
    // means no place, which leads to the ranking.
    if (s.steps.size() == 60) {
        const int32_t place = state->GetReplayType() == REPLAY_NONE
                                  ? s.GetRankManager()->GetRanking(state->GetCharacter(), state->GetScore())
                                  : state->GetReplayRank();
        s.SetNextStageCode(place != -1 ? STAGE_NAME_ENTRY : STAGE_RANKING);
    }
    return 1;
}

TEST_F(MenuTest, TheTitleStartsARunThroughTheCharacterSelectToStage1)
{
    // Stage 1 does nothing here, so the run only has to reach it.
    game.stage1 = [](TestScene&, int32_t) { return 1; };
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(title->GetStep(), 1);
    EXPECT_EQ(title->GetSelector()->GetCursor(), TITLE_START);
    // Confirming START moves the title to step 2 and locks the selector, so the cursor stays put
    // through the fade.
    Tap('Z');
    EXPECT_EQ(title->GetStep(), 2);
    EXPECT_EQ(title->GetSelector()->IsLocked(), 1);
    // Until runs frames until the condition holds, for at most the given count.
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
    EXPECT_EQ(State()->GetReplayType(), REPLAY_NONE);

    CGCharacterSelect* select = SceneAs<CGCharacterSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetLinkCode(), STAGE_1);
    ASSERT_EQ(Frame(), 1);
    Tap(VK_RIGHT);  // Misaki
    Tap(VK_LEFT);   // Sayuki again
    EXPECT_EQ(select->GetSelected(), CHARACTER_SAYUKI);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_1; }, 100)) << Errors();
    // codes lists every stage entered, in order.
    EXPECT_EQ(game.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1}));
    EXPECT_EQ(State()->GetCharacter(), CHARACTER_SAYUKI);
    // The log may hold messages, but none tagged "[error]".
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

TEST_F(MenuTest, AnIdleTitlePlaysTheDemoAndComesBackToTheTitle)
{
    // A low DEMO_COUNT, so the idle title reaches the demo within the 100 frames polled below.
    GameRules.DEMO_COUNT = 10;
    std::vector<Held> frames(120, Held{1, 0});  // shot held through stage 1
    // The first 20 records are empty except record 10, which presses button 1 once. The remaining
    // records hold the shot.
    for (int i = 0; i < 20; ++i) frames[i] = Held{i == 10 ? 1u : 0u, 0};
    WriteRankFile("SaveData/DemoData.rnk", CHARACTER_SAYUKI, 0, Records(frames));
    int stageFrames = 0;
    game.stage1 = [&](TestScene&, int32_t) {
        ++stageFrames;
        return 1;
    };
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->IsDemoAvailable(), 1);
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
    // The character select was reached by playback, not by a live start.
    EXPECT_EQ(State()->GetReplayType(), REPLAY_DEMO);
    EXPECT_EQ(g_DIControl.IsPlaying(), 1);
    // Four codes means the demo has left stage 1 and come back to the title.
    ASSERT_TRUE(Until([&] { return game.codes.size() >= 4; }, 400)) << Errors();
    EXPECT_EQ(game.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1, STAGE_TITLE}));
    EXPECT_GT(stageFrames, 20);
    // The replay type returns to REPLAY_NONE once the demo is over.
    EXPECT_EQ(State()->GetReplayType(), REPLAY_NONE);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

TEST_F(MenuTest, ADemoFileWithoutRecordsNeverStartsTheDemo)
{
    GameRules.DEMO_COUNT = 5;
    for (int flag : {0, 1}) {
        // Flag 0 with records behind, and flag 1 with none.
        WriteRankFile("SaveData/DemoData.rnk", CHARACTER_SAYUKI, 0,
                      flag == 0 ? Records(std::vector<Held>(30)) : std::vector<_SINPUTFORMAT>{}, flag);
        // Each flag gets a fresh game; Release at the end of the loop lets the next Initialize
        // start clean.
        ASSERT_EQ(game.Initialize(window), 1) << Errors();
        CGTitle* title = SceneAs<CGTitle>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->IsDemoAvailable(), 0) << flag;
        for (int i = 0; i < 20; ++i) ASSERT_EQ(Frame(), 1);
        // Twenty frames is well past DEMO_COUNT, yet the title is still at step 1: no demo began.
        EXPECT_EQ(title->GetStep(), 1) << flag;
        EXPECT_EQ(game.codes.back(), STAGE_TITLE);
        game.Release();
    }
}

TEST_F(MenuTest, ADemoFileThatIsAFifoNeverHoldsUpTheTitle)
{
    // FifoTrap puts a FIFO where the demo file is read from.
    mztest::FifoTrap fifo("SaveData/DemoData.rnk");
    ASSERT_TRUE(fifo.Made());
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->IsDemoAvailable(), 0);
    // Per its message, Sprung reports that the title waited on the FIFO.
    EXPECT_FALSE(fifo.Sprung()) << "the title waited on the FIFO";
}

// The shipped header, then zeros up to 3 GB (sparse, so it costs no disk):
// refused by its size at the title, before a byte of records is read.
TEST_F(MenuTest, ADemoFileLongerThanAnyRunNeverStartsTheDemo)
{
    GameRules.DEMO_COUNT = 5;
    WriteRankFile("SaveData/DemoData.rnk", CHARACTER_SAYUKI, 0, Records(std::vector<Held>(30)));
    // The file is extended to 3'000'000'000 bytes after its header and records are written.
    std::filesystem::resize_file("SaveData/DemoData.rnk", 3'000'000'000ull);
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->IsDemoAvailable(), 0);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(game.codes.back(), STAGE_TITLE);
    // The log must name the file and the frame count its size would hold.
    EXPECT_NE(Errors().find("SaveData/DemoData.rnk は 149999996 フレーム分の大きさがあり"), std::string::npos) << Errors();
}

// The demo's fade with the cursor anywhere: input during the fade makes a
// live START, none the demo; never a quit, a replay select or a hang.
TEST_F(MenuTest, TheDemoFadeGivesALiveStartWithInputAndTheDemoWithout)
{
    GameRules.DEMO_COUNT = 10;
    WriteRankFile("SaveData/DemoData.rnk", CHARACTER_SAYUKI, 0, Records(std::vector<Held>(200)));
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    // Four cursor positions, each with and without input, for eight rounds in one game. Each round
    // ends back at the title.
    for (int cursor = 0; cursor < 4; ++cursor) {
        for (bool input : {false, true}) {
            CGTitle* title = SceneAs<CGTitle>();
            ASSERT_NE(title, nullptr);
            for (int i = 0; i < cursor; ++i) Tap(VK_DOWN);
            // The title starts each round with its cursor on item 0, so `cursor` presses of down
            // land on item `cursor`.
            ASSERT_EQ(title->GetSelector()->GetCursor(), cursor);
            // With no press at all, the idle title still reaches step 2, the fade, within 40
            // frames.
            ASSERT_TRUE(Until([&] { return title->GetStep() == 2; }, 40));
            const size_t before = game.codes.size();
            // When input is set, VK_UP is held in every polled frame during the fade.
            ASSERT_TRUE(Until([&] { return game.codes.size() > before; }, 100, input ? std::initializer_list<int>{VK_UP}
                                                                                    : std::initializer_list<int>{}));
            // Whether the start is live or the demo's, the fade always leads to the character
            // select.
            ASSERT_EQ(Code(game), STAGE_CHARACTER_SELECT) << cursor << " " << input;
            EXPECT_EQ(State()->GetReplayType(), input ? REPLAY_NONE : REPLAY_DEMO) << cursor << " " << input;
            // Back to the title with button 1; in a demo its first press only
            // takes the controls back.
            ASSERT_EQ(Frame(), 1);
            Tap('X');
            Tap('X');
            // The fade back to the title can take up to 150 frames.
            ASSERT_TRUE(Until([&] { return Code(game) == STAGE_TITLE; }, 150)) << Errors();
            ASSERT_EQ(Frame(), 1);
        }
    }
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

TEST_F(MenuTest, ARankedRunIsSavedFromTheNameEntryAndReplaysToTheSameScore)
{
    game.stage1 = ScoringStage;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_EQ(Frame(), 1);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
    ASSERT_EQ(Frame(), 1);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_1; }, 100)) << Errors();
    // 'Z' is held through stage 1, so ScoringStage adds 5000 a frame until its 60th step sends the
    // run to the name entry.
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_NAME_ENTRY; }, 100, {'Z'})) << Errors();
    const int64_t score = State()->GetScore();
    EXPECT_GT(score, 100000);

    // "A", then Escape to END and END: the name "A".
    CGNameEntry* entry = SceneAs<CGNameEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPlace(), 0);
    ASSERT_EQ(Frame(), 1);
    // 'Z' types the letter under the starting cursor, "A".
    Tap('Z');
    EXPECT_EQ(entry->GetNameInput()->GetLength(), 1);
    Tap(VK_ESCAPE);
    // Escape jumps the cursor's cell to column 10, row 3 (END) at once. Its drawn position follows
    // over the next frames.
    EXPECT_EQ(entry->GetNameInput()->GetColumn(), 10);
    EXPECT_EQ(entry->GetNameInput()->GetRow(), 3);
    // The test waits until the drawn cursor rests within half a pixel of END's cell before
    // confirming.
    ASSERT_TRUE(Until([&] {
        CGCmpNameInput* in = entry->GetNameInput();
        return std::abs(in->GetPos(AXIS_X) - CGCmpNameInput::CellX(10)) < 0.5f &&
               std::abs(in->GetPos(AXIS_Y) - CGCmpNameInput::CellY(3)) < 0.5f;
    }, 60));
    Tap('Z');
    EXPECT_EQ(entry->GetNameInput()->GetInputState(), NAMEINPUT_CLOSING);
    EXPECT_STREQ(entry->GetNameInput()->GetName(), "A");
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_RANKING; }, 200)) << Errors();

    // The file: the header and the run's records.
    CGRankManager ranks;
    ASSERT_EQ(ranks.Initialize(), 1);
    // A fresh rank manager reads the saved files from disk, independently of the running game.
    ASSERT_EQ(ranks.TakeInRankDataFile(), 1);
    RankData* saved = ranks.GetRankData(CHARACTER_SAYUKI, 0);
    ASSERT_NE(saved, nullptr);
    ASSERT_FALSE(saved->path.empty());
    EXPECT_STREQ(saved->name, "A");
    EXPECT_EQ(saved->score, score);
    EXPECT_EQ(saved->records, 1);
    EXPECT_EQ(saved->rank, 0);
    const std::string bytes = ReadText(saved->path);
    // The file must be more than 20 × 100 bytes longer than the header. Everything after the
    // header must equal SaveData/Replay.dat byte for byte.
    EXPECT_GT(bytes.size(), static_cast<size_t>(RANK_HEADER_BYTES + 20 * 100));
    EXPECT_EQ(bytes.substr(RANK_HEADER_BYTES), ReadText("SaveData/Replay.dat"));

    // Ranking, title, REPLAY, the entry at place 0 of Sayuki's table.
    ASSERT_TRUE(Until([&] { return SceneAs<CGRanking>() && SceneAs<CGRanking>()->GetStep() == 3; }, 100));
    Tap('Z');
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_TITLE; }, 100)) << Errors();
    ASSERT_EQ(Frame(), 1);
    // Two presses of down take the cursor from START to REPLAY.
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_SELECT_REPLAY; }, 100)) << Errors();
    CGRanking* select = SceneAs<CGRanking>();
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(Until([&] { return select->GetStep() == 3; }, 100));
    EXPECT_EQ(select->GetKind(), CHARACTER_SAYUKI);
    // The cursor rests on the saved entry, so 'Z' is accepted.
    EXPECT_EQ(select->IsCursorNoData(), 0);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return Code(game) == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
    EXPECT_EQ(State()->GetReplayType(), REPLAY_REPLAY);
    EXPECT_EQ(g_DIControl.IsPlaying(), 1);

    // The playback: same score, the same name typed, back to the replay select.
    std::string typed;
    // While the name entry is shown and has left NAMEINPUT_INPUT, the name it holds is kept.
    // Polling ends when playback returns to the replay select.
    ASSERT_TRUE(Until([&] {
        if (auto* e = SceneAs<CGNameEntry>()) {
            if (e->GetNameInput()->GetInputState() != NAMEINPUT_INPUT) typed = e->GetNameInput()->GetName();
        }
        return Code(game) == STAGE_SELECT_REPLAY;
    }, 600)) << Errors();
    EXPECT_EQ(typed, "A");
    // The name entry appears twice, once in the live run and once in the playback.
    EXPECT_EQ(std::count(game.codes.begin(), game.codes.end(), STAGE_NAME_ENTRY), 2);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

TEST_F(MenuTest, TheConfigPanelChangesItsFourSettingsInMemoryOnly)
{
    // The rules file is read before any change, to show afterwards that no setting was written
    // back.
    const std::string rules = ReadText("Resource/system.dat");
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(Frame(), 1);
    // The item below START opens the config panel.
    Tap(VK_DOWN);
    Tap('Z');
    CGCmpConfigInput* panel = title->GetConfigPanel();
    ASSERT_TRUE(Until([&] { return panel->GetInputState() == CONFIG_INPUT; }, 60)) << Errors();
    EXPECT_EQ(panel->GetFrameWidth(), 500);
    EXPECT_EQ(panel->GetFrameHeight(), 230);
    EXPECT_EQ(title->GetSelector()->IsLocked(), 1);

    // CREDIT: one step per press, within 0 to 9.
    GameRules.DEFAULT_CREDIT_LAST = 8;
    ASSERT_EQ(Frame(), 1);
    // Holding right for five frames takes one step, from 8 to 9.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame({VK_RIGHT}), 1);
    EXPECT_EQ(GameRules.DEFAULT_CREDIT_LAST, 9);
    ASSERT_EQ(Frame(), 1);
    // At 9, another press leaves it at 9.
    Tap(VK_RIGHT);
    EXPECT_EQ(GameRules.DEFAULT_CREDIT_LAST, 9);
    // Twelve presses of left from 9 stop at 0.
    for (int i = 0; i < 12; ++i) Tap(VK_LEFT);
    EXPECT_EQ(GameRules.DEFAULT_CREDIT_LAST, 0);
    Tap(VK_RIGHT);
    Tap(VK_RIGHT);
    EXPECT_EQ(GameRules.DEFAULT_CREDIT_LAST, 2);
    // The black mask's credits and the panel's value text follow the new credit count of 2.
    EXPECT_EQ(CGCmpBlackMask::GetCreditsLeft(), 2);
    EXPECT_STREQ(panel->GetValueText(CONFIG_CREDIT)->GetText(), "2");

    // Down to BGM, where left turns it OFF. Then down to MOVIE_TEXTURE and to STAGE_MOTION_BLUR,
    // each turned on by right.
    Tap(VK_DOWN);
    Tap(VK_LEFT);
    EXPECT_EQ(GameRules.BGM_SWITCH, 0);
    Tap(VK_DOWN);
    Tap(VK_RIGHT);
    EXPECT_EQ(GameRules.MOVIE_TEXTURE, 1);
    Tap(VK_DOWN);
    Tap(VK_RIGHT);
    EXPECT_EQ(GameRules.STAGE_MOTION_BLUR, 1);
    EXPECT_STREQ(panel->GetValueText(CONFIG_BGM)->GetText(), "OFF");
    EXPECT_STREQ(panel->GetValueText(CONFIG_MOTION_BLUR)->GetText(), "ON");
    // Down from EXIT wraps to CREDIT, up from CREDIT to EXIT.
    Tap(VK_DOWN);
    EXPECT_EQ(panel->GetCursor(), CONFIG_EXIT);
    Tap(VK_DOWN);
    EXPECT_EQ(panel->GetCursor(), CONFIG_CREDIT);
    Tap(VK_UP);
    EXPECT_EQ(panel->GetCursor(), CONFIG_EXIT);
    // Confirming EXIT closes the panel through CONFIG_CLOSING to CONFIG_IDLE, which unlocks the
    // title's selector.
    Tap('Z');
    EXPECT_EQ(panel->GetInputState(), CONFIG_CLOSING);
    ASSERT_TRUE(Until([&] { return panel->GetInputState() == CONFIG_IDLE; }, 60)) << Errors();
    EXPECT_EQ(title->GetSelector()->IsLocked(), 0);
    ASSERT_GE(title->GetMusic(), 0);
    // With BGM OFF, the title's music is no longer playing.
    EXPECT_NE(GetDShowControl()->IsPlay(title->GetMusic()), 1) << "BGM OFF stopped it";
    // The settings changed only in memory; system.dat is byte for byte as before.
    EXPECT_EQ(ReadText("Resource/system.dat"), rules);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

}  // namespace
