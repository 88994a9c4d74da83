// Edge cases of the menu scenes through the application's frame loop, each
// scene built straight from STARTING_STAGE: the name entry's grid, its write
// order and failures; the ranking and replay select; the character select's
// repeat flag under a replay; the ending's waits; the menus' cursor repeat;
// and one pixel check each of the title's selector, the name entry's
// letters and the ranking table.
#include "tests/game/scenes/MenuTestKit.h"

#include "game/actors/ActorKit.h"
#include "game/scenes/CharacterSelect.h"
#include "game/scenes/Config.h"
#include "game/scenes/Ending.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Title.h"

#include <ctime>
#include <set>

using namespace menutest;

namespace {

std::vector<int32_t> g_sounds;
void Listen(int32_t sound, int32_t) { g_sounds.push_back(sound); }

std::set<std::string> Files(const char* folder)
{
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

// Ten files of Sayuki, 200000 down to 110000.
void TenSayukiFiles()
{
    for (int i = 0; i < 10; ++i) {
        WriteRankFile("SaveData/Sayuki/old" + std::to_string(i) + ".rnk", CHARACTER_SAYUKI, i, {}, 0);
        // The score is the header's; rewrite it.
        std::string bytes = ReadText("SaveData/Sayuki/old" + std::to_string(i) + ".rnk");
        RankData h;
        DecodeRankHeader(reinterpret_cast<const uint8_t*>(bytes.data()), h);
        h.score = 200000 - 10000 * i;
        EncodeRankHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
        WriteText("SaveData/Sayuki/old" + std::to_string(i) + ".rnk", bytes);
    }
}

class NameEntryScene : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        GameRules.STARTING_STAGE = STAGE_NAME_ENTRY;
        GameRules.INITIAL_SCORE = 500000;
        g_sounds.clear();
        SetActorSoundListener(Listen);
    }
    void TearDown() override
    {
        SetActorSoundListener(nullptr);
        MenuTest::TearDown();
    }
    CGCmpNameInput* Input() { return SceneAs<CGNameEntry>()->GetNameInput(); }
    // Frames until the cursor rests on its cell.
    void Settle()
    {
        ASSERT_TRUE(Until([&] {
            CGCmpNameInput* in = Input();
            return std::abs(in->GetPos(AXIS_X) - CGCmpNameInput::CellX(in->GetColumn())) < 0.5f &&
                   std::abs(in->GetPos(AXIS_Y) - CGCmpNameInput::CellY(in->GetRow())) < 0.5f;
        }, 80));
    }
};

// The name entry on an 800 x 480 back buffer, for its pixel check.
class NameEntryPixels : public NameEntryScene {
protected:
    NameEntryPixels()
    {
        width = kW;
        height = kH;
    }
};

TEST_F(NameEntryScene, EndAtOnceSavesAnEmptyName)
{
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_NE(SceneAs<CGNameEntry>(), nullptr);
    ASSERT_EQ(Frame({VK_ESCAPE}), 1);
    Settle();
    Tap('Z');
    EXPECT_EQ(Input()->GetInputState(), NAMEINPUT_CLOSING);
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_RANKING; }, 200)) << Errors();
    CGRankManager ranks;
    ranks.Initialize();
    ranks.TakeInRankDataFile();
    EXPECT_STREQ(ranks.GetRankData(CHARACTER_SAYUKI, 0)->name, "");
    EXPECT_EQ(ranks.GetRankData(CHARACTER_SAYUKI, 0)->score, 500000);
}

TEST_F(NameEntryScene, ThreeLettersGlideToEndAndBackSpaceFreesTheCursor)
{
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_EQ(Frame(), 1);
    // BK with nothing typed: silent.
    ASSERT_EQ(Frame({VK_ESCAPE}), 1);
    Settle();
    Tap(VK_UP);
    Settle();
    ASSERT_EQ(Input()->CellAt(Input()->GetColumn(), Input()->GetRow()), NAMEINPUT_BK);
    // Up from BK: the cell above is empty, the cursor stays.
    Tap(VK_UP);
    EXPECT_EQ(Input()->GetRow(), 2);
    g_sounds.clear();
    Tap('Z');
    EXPECT_EQ(Input()->GetLength(), 0);
    EXPECT_TRUE(g_sounds.empty());
    // Down to END, then left to "9", "8", "7": typed one after another.
    Tap(VK_DOWN);
    Settle();
    Tap(VK_LEFT);
    Settle();
    for (int i = 0; i < 3; ++i) {
        Tap('Z');
        Settle();
        if (i < 2) {
            Tap(VK_LEFT);
            Settle();
        }
    }
    EXPECT_EQ(Input()->GetLength(), 3);
    EXPECT_EQ(std::string(Input()->GetName(), 3), "987");
    EXPECT_EQ(Input()->GetColumn(), 10);
    EXPECT_EQ(Input()->GetRow(), 3);
    Tap(VK_LEFT);
    EXPECT_EQ(Input()->GetColumn(), 10) << "left is blocked at three characters";
    Tap(VK_UP);
    Settle();
    Tap('Z');
    EXPECT_EQ(Input()->GetLength(), 2);
    Tap(VK_LEFT);
    Settle();
    EXPECT_EQ(Input()->GetColumn(), 9) << "left works again";
}

TEST_F(NameEntryScene, TheNewFileIsWrittenBeforeTheTenthPlaceGoes)
{
    TenSayukiFiles();
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    EXPECT_EQ(SceneAs<CGNameEntry>()->GetPlace(), 0);
    ASSERT_EQ(Frame({VK_ESCAPE}), 1);
    Settle();
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_RANKING; }, 200)) << Errors();
    std::set<std::string> files = Files("SaveData/Sayuki");
    EXPECT_EQ(files.size(), 10u);
    EXPECT_EQ(files.count("old9.rnk"), 0u) << "the tenth place went";
    EXPECT_EQ(files.count("old0.rnk"), 1u);
}

TEST_F(NameEntryScene, AFailedWriteKeepsTheTenthPlaceAndTheRankingFollows)
{
    TenSayukiFiles();
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_EQ(Frame({VK_ESCAPE}), 1);
    Settle();
    // Every name the new file could take in the next minute is a folder: made
    // after the slow start, just before the few frames that write the file.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 2; t < now + 60; ++t) {
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
        fs::create_directories(std::string("SaveData/Sayuki/SAYUKI_000000500000_") + stamp + ".rnk/x");
    }
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_RANKING; }, 200)) << Errors();
    EXPECT_TRUE(fs::exists("SaveData/Sayuki/old9.rnk")) << "the old tenth is kept";
    EXPECT_EQ(Count(Errors(), "ランキングデータの更新に失敗しました"), 1u) << Errors();
    EXPECT_NE(SceneAs<CGRanking>(), nullptr);
}

TEST_F(NameEntryPixels, TheLettersShowWhereTheNameIsTyped)
{
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    // A frame in the blink's dark half: nothing at the first name position.
    ASSERT_TRUE(Until([&] { return Input()->GetFrame() % 32 == 20; }, 40));
    const auto before = Pixels();
    Tap('Z');  // "A"
    ASSERT_EQ(Input()->GetLength(), 1);
    ASSERT_TRUE(Until([&] { return Input()->GetFrame() % 32 == 20; }, 40));
    const auto after = Pixels();
    // The name is drawn at (280, 150) scaled 1.5 with an advance of 110.
    auto changed = [&](int x0, int x1) {
        int n = 0;
        for (int y = 150; y < 190; ++y)
            for (int x = x0; x < x1; ++x) n += At(before, x, y) != At(after, x, y);
        return n;
    };
    EXPECT_GT(changed(280, 320), 40) << "the A appeared";
    EXPECT_EQ(changed(390, 430), 0) << "the second place stays empty";
}

// ---- ranking and replay select ----

TEST_F(MenuTest, WithoutFilesTheReplaySelectShowsDefaultsAndRefuses)
{
    GameRules.STARTING_STAGE = STAGE_SELECT_REPLAY;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGRanking* r = SceneAs<CGRanking>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(Until([&] { return r->GetStep() == 3; }, 100));
    EXPECT_EQ(r->IsCursorNoData(), 1);
    EXPECT_EQ(r->GetRankEntry(CHARACTER_SAYUKI, 0)->score, 100000);
    Tap('Z');
    EXPECT_EQ(r->GetStep(), 3) << "refused";
    // Kinds wrap both ways and put the cursor back on place 0.
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    EXPECT_EQ(r->GetPlace(), 2);
    Tap(VK_LEFT);
    EXPECT_EQ(r->GetKind(), CHARACTER_ZOUNDS);
    EXPECT_EQ(r->GetPlace(), 0);
    Tap(VK_LEFT);
    EXPECT_EQ(r->GetKind(), RANKING_KIND_ALL);
    Tap(VK_RIGHT);
    EXPECT_EQ(r->GetKind(), CHARACTER_ZOUNDS);
    // Escape leaves for the title.
    Tap(VK_ESCAPE);
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_TITLE; }, 100)) << Errors();
}

TEST_F(MenuTest, AChosenReplayGoesToTheCharacterSelectAsAReplay)
{
    WriteRankFile("SaveData/Sayuki/run.rnk", CHARACTER_SAYUKI, 0, Records(std::vector<Held>(40)));
    std::string bytes = ReadText("SaveData/Sayuki/run.rnk");
    RankData h;
    DecodeRankHeader(reinterpret_cast<const uint8_t*>(bytes.data()), h);
    h.score = 900000;
    EncodeRankHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
    WriteText("SaveData/Sayuki/run.rnk", bytes);
    GameRules.STARTING_STAGE = STAGE_SELECT_REPLAY;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGRanking* r = SceneAs<CGRanking>();
    ASSERT_TRUE(Until([&] { return r->GetStep() == 3; }, 100));
    EXPECT_EQ(r->IsCursorNoData(), 0);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_CHARACTER_SELECT; }, 100)) << Errors();
    EXPECT_EQ(State()->GetReplayType(), REPLAY_REPLAY);
    EXPECT_EQ(SceneAs<CGCharacterSelect>()->GetLinkCode(), STAGE_1);
}

TEST_F(MenuPixelTest, TheRankingTableShowsTheTenNamesInTheirColour)
{
    GameRules.STARTING_STAGE = STAGE_RANKING;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGRanking* r = SceneAs<CGRanking>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(Until([&] { return r->GetStep() == 3; }, 100));
    ASSERT_EQ(Frame(), 1);
    const auto px = Pixels();
    // Names in 0xFFF21C at (175, 90 + 38 i): yellow ink in every row's box.
    auto yellow = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = At(px, x, y);
                n += ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) > 180 && (c & 0xFF) < 90;
            }
        return n;
    };
    for (int i = 0; i < 10; ++i) EXPECT_GT(yellow(175, 90 + 38 * i, 230, 90 + 38 * i + 16), 10) << "row " << i;
    EXPECT_EQ(yellow(175, 470, 230, 480), 0) << "nothing below the tenth";
    EXPECT_EQ(yellow(310, 90, 600, 106), 0) << "the scores are white";
}

// ---- title ----

TEST_F(MenuPixelTest, TheTitleSelectorsBarFollowsTheCursor)
{
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGTitle* title = SceneAs<CGTitle>();
    ASSERT_TRUE(Until([&] { return title->GetSelector()->GetBarLength() == 300; }, 100));
    const auto atStart = Pixels();
    Tap(VK_UP);  // QUIT
    ASSERT_EQ(title->GetSelector()->GetCursor(), TITLE_QUIT);
    ASSERT_TRUE(Until([&] { return title->GetSelector()->GetBarLength() == 300; }, 100));
    const auto atQuit = Pixels();
    auto barDiffers = [&](int item) {
        int x = 0, y = 0;
        CGCmpTitleSelector::ItemPosition(item, &x, &y);
        // The bar from the cursor point (x - 25, y + 40) rightwards, 4 above.
        int n = 0;
        for (int dx = 20; dx < 280; dx += 5) n += At(atStart, x - 25 + dx, y + 36) != At(atQuit, x - 25 + dx, y + 36);
        return n;
    };
    EXPECT_GT(barDiffers(TITLE_START), 20);
    EXPECT_GT(barDiffers(TITLE_QUIT), 20);
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.IsEnd() == 1; }, 100)) << "QUIT ends the game after the fade";
    EXPECT_EQ(game.codes.back(), STAGE_NONE);
}

// ---- character select ----

TEST_F(MenuTest, ARightHeldAcrossTheSelectsDoesNotSwallowTheReplaysSwitch)
{
    // A replay whose first record switches right once and confirms.
    std::vector<Held> frames(80, Held{});
    for (int i = 0; i < 3; ++i) frames[i].directions = 8;
    frames[10].buttons = 1;
    WriteRankFile("SaveData/Sayuki/r.rnk", CHARACTER_SAYUKI, 0, Records(frames));
    game.stage1 = [](TestScene&, int32_t) { return 1; };
    GameRules.STARTING_STAGE = STAGE_CHARACTER_SELECT;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_EQ(Frame(), 1);
    // Live: right held when the select is left with button 1.
    Tap(VK_RIGHT);
    EXPECT_EQ(SceneAs<CGCharacterSelect>()->GetSelected(), CHARACTER_MISAKI);
    Tap(VK_RIGHT);
    Tap(VK_RIGHT);
    EXPECT_EQ(SceneAs<CGCharacterSelect>()->GetSelected(), CHARACTER_ZOUNDS) << "Hitomi wraps to Zounds";
    Tap(VK_LEFT);
    EXPECT_EQ(SceneAs<CGCharacterSelect>()->GetSelected(), CHARACTER_HITOMI);
    ASSERT_EQ(Frame({VK_RIGHT, 'X'}), 1);
    ASSERT_EQ(Frame({VK_RIGHT}), 1);
    EXPECT_EQ(State()->GetCharacter(), CHARACTER_ZOUNDS) << "the run state takes the character on show";
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_TITLE; }, 100, {VK_RIGHT})) << Errors();
    EXPECT_EQ(CGCharacterSelect::GetRepeatFlag(), 0);
    // The replay: its first record's switch counts.
    State()->SetReplay(REPLAY_REPLAY, "SaveData/Sayuki/r.rnk", 4, 3, 0);
    game.Scene()->SetNextStageCode(STAGE_CHARACTER_SELECT);
    game.Scene()->SetLinkCode(STAGE_1);
    ASSERT_EQ(Frame(), 1);
    ASSERT_EQ(game.Code(), STAGE_CHARACTER_SELECT);
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_1; }, 100)) << Errors();
    EXPECT_EQ(State()->GetCharacter(), CHARACTER_MISAKI);
    EXPECT_EQ(State()->GetReplayType(), REPLAY_REPLAY);
}

// ---- ending ----

TEST_F(MenuTest, TheEndingsPagesEndOnceTheirChipsHaveFaded)
{
    GameRules.STARTING_STAGE = STAGE_ENDING;
    GameRules.SELECTED_CHARACTER = CHARACTER_SAYUKI;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGEnding* ending = SceneAs<CGEnding>();
    ASSERT_NE(ending, nullptr);
    // The picture's time, shortened: the first page starts at once.
    ASSERT_TRUE(Until([&] { return ending->GetEventStep() == 2; }, 260));
    EndPictureFinished = 1;
    ASSERT_TRUE(Until([&] { return ending->GetEventStep() == 4; }, 5));
    EXPECT_EQ(ending->CountSpinChips(), 5);
    int frames = 0;
    ASSERT_TRUE(Until([&] { return ++frames, ending->GetEventStep() == 5; }, 900)) << Errors();
    EXPECT_GT(frames, 500 + 300);
    EXPECT_LT(frames, 500 + 360);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

// Each character's ending requests its own picture after 200 frames, from
// its own resource script read without a complaint.
TEST_F(MenuTest, EachCharacterHasItsOwnEndingPicture)
{
    GameRules.STARTING_STAGE = STAGE_ENDING;
    const struct {
        int32_t character;
        bool (*is)(CGComponent*);
    } cases[] = {
        {CHARACTER_ZOUNDS, [](CGComponent* c) { return dynamic_cast<CGCmpZoundsEnd*>(c) != nullptr; }},
        {CHARACTER_SAYUKI, [](CGComponent* c) { return dynamic_cast<CGCmpSayukiEnd*>(c) != nullptr; }},
        {CHARACTER_MISAKI, [](CGComponent* c) { return dynamic_cast<CGCmpMisakiEnd*>(c) != nullptr; }},
        {CHARACTER_HITOMI, [](CGComponent* c) { return dynamic_cast<CGCmpHitomiEnd*>(c) != nullptr; }},
    };
    for (const auto& k : cases) {
        GameRules.SELECTED_CHARACTER = k.character;
        ASSERT_EQ(game.Initialize(window), 1) << Errors();
        CGEnding* ending = SceneAs<CGEnding>();
        ASSERT_NE(ending, nullptr);
        EXPECT_GE(ending->GetMusic(), 0);
        ASSERT_TRUE(Until([&] { return ending->GetEventStep() == 2; }, 205)) << k.character;
        int pictures = 0, theirs = 0;
        CGComponentList* list = ending->GetMoveCategory(MOVE_EFFECT);
        for (CGComponent* c = list ? list->GetHead() : nullptr; c; c = c->GetNext()) {
            pictures += dynamic_cast<CGCmpEndPicture*>(c) != nullptr;
            theirs += k.is(c);
        }
        EXPECT_EQ(pictures, 1) << k.character;
        EXPECT_EQ(theirs, 1) << k.character;
        game.Release();
    }
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

// The picture's sequence: A fades in a step every fourth frame, then B two a
// frame, a hold of 200, B out a step every other frame, a hold of 100.
TEST(EndPicture, RunsItsFivePhasesAndSaysWhenItIsOver)
{
    EndPictureFinished = 0;
    CGCmpSayukiEnd picture;
    ASSERT_EQ(picture.Initialize(), 1);
    std::vector<int> firstFrameOf(6, -1);
    int frame = 0;
    for (; frame < 3000 && EndPictureFinished == 0; ++frame) {
        ASSERT_EQ(picture.Move(16, 1.0f), 1);
        if (firstFrameOf[picture.GetPhase()] == -1) firstFrameOf[picture.GetPhase()] = frame;
        if (picture.GetPhase() == 2) {
            EXPECT_EQ(picture.GetLevelA(), 255);
            EXPECT_EQ(picture.GetLevelB(), 255);
        }
    }
    EXPECT_EQ(EndPictureFinished, 1);
    EXPECT_EQ(picture.GetExist(), 0);
    EXPECT_EQ(firstFrameOf[1], 4 * 254);  // A is 1 after frame 0, 255 after frame 4 x 254
    EXPECT_EQ(firstFrameOf[2], 4 * 254 + 127);  // B's 128th step, in phase 1's first frame the first
    EXPECT_EQ(firstFrameOf[3] - firstFrameOf[2], 201);
    EXPECT_NEAR(firstFrameOf[4] - firstFrameOf[3], 510, 1);
    EXPECT_EQ(frame - firstFrameOf[4], 102);
    EndPictureFinished = 0;
}

// Without "BGM" in the ending's common script the ending runs silent: one
// line names the entry, and the scene neither fails nor touches the music.
TEST_F(MenuTest, AnEndingWithoutMusicRunsSilent)
{
    EditContent("Ending/EndingCommon.cfg", "Audio( BGM )");
    GameRules.STARTING_STAGE = STAGE_ENDING;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    CGEnding* ending = SceneAs<CGEnding>();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->GetMusic(), -1);
    ASSERT_TRUE(Until([&] { return ending->GetEventStep() == 2; }, 205)) << Errors();
    EXPECT_EQ(Count(Errors(), "[error]"), 1u) << Errors();
    EXPECT_EQ(Count(Errors(), "BGM"), 1u) << Errors();
}

}  // namespace

// ---- cursor repeat ----

// Each menu's cursor under a held direction: a tap of 100 ms (six frames of
// 16 ms) moves it one step; the title, the config panel, the select, the
// ranking and the replay select take no second step until the direction is
// let go, and the name entry's grid glides on, a cell each six frames, once
// the direction has been held past its first delay.
struct RepeatCase {
    const char* menu;
    int32_t start;
    int key;
    int longHold;   // frames of a long hold...
    int longSteps;  // ...and the steps it takes
};

class MenuRepeat : public MenuTest, public testing::WithParamInterface<RepeatCase> {
protected:
    bool Is(const char* menu) const { return std::string(GetParam().menu) == menu; }
    int32_t Position()
    {
        if (Is("title")) return SceneAs<CGTitle>()->GetSelector()->GetCursor();
        if (Is("config")) return SceneAs<CGTitle>()->GetConfigPanel()->GetCursor();
        if (Is("select")) return SceneAs<CGCharacterSelect>()->GetSelected();
        if (Is("nameentry")) return SceneAs<CGNameEntry>()->GetNameInput()->GetColumn();
        if (Is("ranking")) return SceneAs<CGRanking>()->GetKind();
        return SceneAs<CGRanking>()->GetPlace();
    }
    // Frames until the cursor takes input.
    bool Ready()
    {
        // A direction let go first: the guards may still hold from before.
        if (Is("title") || Is("select")) return Frame() == 1 && Frame() == 1;
        if (Is("config")) {
            Frame();
            Tap(VK_DOWN);
            Tap('Z');
            // The panel's repeat flags are set by its first frame of input.
            return Until([&] { return SceneAs<CGTitle>()->GetConfigPanel()->GetInputState() == CONFIG_INPUT; }, 100) &&
                   Frame() == 1;
        }
        if (Is("nameentry")) {
            CGCmpNameInput* in = SceneAs<CGNameEntry>()->GetNameInput();
            return Until([&] { return in->GetPos(AXIS_X) == CGCmpNameInput::CellX(in->GetColumn()); }, 80);
        }
        return Until([&] { return SceneAs<CGRanking>()->GetStep() == 3; }, 100);
    }
    // Steps the cursor takes with the key held for these frames, then let go.
    int32_t Steps(int frames)
    {
        const int32_t before = Position();
        for (int i = 0; i < frames; ++i) EXPECT_EQ(Frame({GetParam().key}), 1) << Errors();
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Frame(), 1) << Errors();
        return Position() - before;
    }
};

TEST_P(MenuRepeat, ATapMovesTheCursorOneStepAndAHoldAsTheMenuRepeats)
{
    GameRules.STARTING_STAGE = GetParam().start;
    GameRules.INITIAL_SCORE = 500000;  // the name entry's run ranks
    game.stage1 = [](TestScene&, int32_t) { return 1; };
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    ASSERT_TRUE(Ready()) << Errors();
    EXPECT_EQ(Steps(6), 1) << GetParam().menu << ": a tap of 100 ms";
    EXPECT_EQ(Steps(GetParam().longHold), GetParam().longSteps) << GetParam().menu << ": a hold of "
                                                                 << GetParam().longHold << " frames";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuRepeat,
                         testing::Values(RepeatCase{"title", STAGE_TITLE, VK_DOWN, 40, 1},
                                         RepeatCase{"config", STAGE_TITLE, VK_DOWN, 40, 1},
                                         RepeatCase{"select", STAGE_CHARACTER_SELECT, VK_RIGHT, 40, 1},
                                         RepeatCase{"nameentry", STAGE_NAME_ENTRY, VK_RIGHT, 40, 5},
                                         RepeatCase{"ranking", STAGE_RANKING, VK_RIGHT, 40, 1},
                                         RepeatCase{"replay", STAGE_SELECT_REPLAY, VK_DOWN, 40, 1}));
