// The application object through its real frame loop: a run's scripted input
// is recorded from the character select on, written when the title comes
// back, saved with a ranking entry, then read back from disk by a fresh
// process of this program and played back record for record.
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/app/Tarvo.h"
#include "game/app/TarvoConfig.h"
#include "game/app/TarvoState.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/win/Keyboard.h"
#include "scene/script/PropManager.h"
#include "tests/game/scenes/GameSceneKit.h"
#include "tests/support/ChildSignals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace gamescene;

namespace {

constexpr int kStageFrames = 60;

// Everything the scene saw of the input in one frame.
uint32_t Observe()
{
    uint32_t v = 0;
    for (int b = 0; b < 5; ++b) {
        if (g_DIControl.GetButtonHold(b)) v |= 1u << b;
        if (g_DIControl.GetButtonPush(b)) v |= 1u << (8 + b);
    }
    v |= (g_DIControl.IsUp() ? 1u : 0u) << 16 | (g_DIControl.IsDown() ? 1u : 0u) << 17 |
         (g_DIControl.IsLeft() ? 1u : 0u) << 18 | (g_DIControl.IsRight() ? 1u : 0u) << 19;
    return v;
}

// A run in four scenes: the title goes to the select, the select starts the
// run, stage 1 plays kStageFrames frames, the ranking goes back to the title.
class ScriptedTarvo : public CGTarvo {
public:
    std::vector<uint32_t> seen;       // what stage 1 saw, frame by frame
    std::vector<int32_t> codes;       // every scene built
    const char* replayFile = nullptr; // the title picks this replay when set
    int32_t replayType = REPLAY_REPLAY;
    RankData header;

    CGStageCommon* PrepareTitle() override { return Scene(STAGE_TITLE, true, [this](TestScene& s, int32_t) {
        if (replayFile) {
            CGTarvoState::GetInstance()->SetReplay(replayType, replayFile, header.jikiLeft, header.credits, header.rank);
        }
        s.SetLinkCode(STAGE_1);
        return s.SetNextStageCode(STAGE_CHARACTER_SELECT);
    }); }
    CGStageCommon* PrepareCharacterSelect() override { return Scene(STAGE_CHARACTER_SELECT, false, [](TestScene& s, int32_t) {
        CGTarvoState* state = CGTarvoState::GetInstance();
        if (state->GetReplayType() == REPLAY_NONE) state->Initialize(CHARACTER_SAYUKI);
        else state->InitializeToReplay(CHARACTER_SAYUKI);
        return s.SetNextStageCode(s.GetLinkCode());
    }); }
    CGStageCommon* PrepareStage1() override { return Scene(STAGE_1, false, [this](TestScene& s, int32_t) {
        seen.push_back(Observe());
        if (static_cast<int>(s.steps.size()) >= kStageFrames) s.SetNextStageCode(STAGE_RANKING);
        return 1;
    }); }
    CGStageCommon* PrepareRanking() override { return Scene(STAGE_RANKING, true, [](TestScene& s, int32_t) {
        return s.SetNextStageCode(STAGE_TITLE);
    }); }
    CGStageCommon* PrepareSelectReplay() override { return Scene(STAGE_SELECT_REPLAY, true, [](TestScene&, int32_t) { return 1; }); }

private:
    CGStageCommon* Scene(int32_t code, bool engineFrame, std::function<int(TestScene&, int32_t)> script)
    {
        codes.push_back(code);
        auto* scene = new TestScene();
        scene->engineFrame = engineFrame;
        scene->script = std::move(script);
        return scene;
    }
};

// Keys of stage-1 frame i: shots in bursts, turns now and then, directions.
void PressKeysOfFrame(int i)
{
    ClearForcedKeys();
    if ((i / 7) % 2 == 0) SetForcedKeyState('Z', true);
    if (i % 11 == 0) SetForcedKeyState('X', true);
    if (i % 17 < 3) SetForcedKeyState('C', true);
    if (i % 13 < 5) SetForcedKeyState(VK_UP, true);
    if (i % 19 > 12) SetForcedKeyState(VK_LEFT, true);
}

class TarvoReplay : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameRules();
        CGTarvoState::ReleaseInstance();
        WriteContent();
        WriteText("Tarvo.cfg", "TrrigerSettings { Trriger( Shot ) = ( 0 , Z ) Trriger( Sub ) = ( 1 , X )\r\n"
                               " Trriger( Weapon ) = ( 2 , C ) Trriger( Pause ) = ( 3 , P ) Trriger( Skip ) = ( 4 , V ) }\r\n"
                               "InputSemantics { Semantics( Player1 ) = ( Shot , Sub , Weapon , Pause , Skip ) }\r\n");
        fs::create_directories("SaveData");
        window = mztest::MakeWindow(160, 96);
        ASSERT_NE(window, nullptr);
        CGScreenMode* s = GetScreenMode();
        s->SetWidth(160);
        s->SetHeight(96);
        s->SetSurfaceWidth(800);
        s->SetSurfaceHeight(480);
        s->SetDestRect(0, 0, 160, 96);
        GetSoundUnit()->SetWindow(window);
        ASSERT_EQ(GetSoundUnit()->Initialize(128), 1);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        ClearForcedKeys();
    }
    void TearDown() override
    {
        ClearForcedKeys();
        game.Release();
        GetSoundUnit()->Release();
        ReleaseScreenMode();
        if (window) DestroyGameWindow(window);
        CGTarvoState::ReleaseInstance();
        CGTarvoConfig::ReleaseInstance();
        CGPropManager::ReleaseInstance();
    }
    // Frames until the game has come back to the title after stage 1.
    void RunToTheTitle()
    {
        for (int i = 0; i < 400; ++i) {
            PressKeysOfFrame(static_cast<int>(game.seen.size()));
            ASSERT_EQ(game.OnOneFrame(), 1);
            if (game.codes.size() >= 5) return;  // title, select, stage 1, ranking, title
        }
        FAIL() << "the run never came back to the title";
    }

    HWND window = nullptr;
    ScriptedTarvo game;
};

TEST_F(TarvoReplay, ARecordedRunPlaysBackRecordForRecordInAFreshProcess)
{
    // An old recording left behind is not this run's.
    WriteText("SaveData/Replay.dat", std::string(40, 'x'));
    ASSERT_EQ(game.Initialize(window), 1);
    EXPECT_FALSE(fs::exists("SaveData/Replay.dat"));
    RunToTheTitle();
    ASSERT_EQ(game.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1, STAGE_RANKING,
                                                STAGE_TITLE}));
    // The title after the run wrote the records: every poll from the select on.
    std::string records = ReadText("SaveData/Replay.dat");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.size() % 20, 0u);
    EXPECT_GE(records.size() / 20, static_cast<size_t>(kStageFrames));
    ASSERT_EQ(game.seen.size(), static_cast<size_t>(kStageFrames));

    RankData header;
    std::memcpy(header.magic, RANK_MAGIC, sizeof header.magic);
    std::memcpy(header.name, "ABC", 4);
    header.jikiLeft = GameRules.DEFAULT_JIKI_LEFT;
    header.credits = GameRules.DEFAULT_CREDIT_LAST;
    header.character = CHARACTER_SAYUKI;
    header.score = 4321;
    header.loaded = 1;
    CGRankManager ranks;
    ASSERT_EQ(ranks.CreateRankDataFile(CHARACTER_SAYUKI, &header), 1);
    EXPECT_EQ(ReadText(header.path).substr(RANK_HEADER_BYTES), records);

    // What this run saw, for the other process to compare with.
    std::string seen(reinterpret_cast<const char*>(game.seen.data()), game.seen.size() * sizeof(uint32_t));
    WriteText("seen.bin", seen);
    WriteText("replay.txt", header.path);

    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=TarvoReplay.PlaybackInAFreshProcess";
    std::vector<char*> argv{exe.data(), filter.data(), nullptr};
    std::string here = "MZ_REPLAY_FOLDER=" + fs::current_path().string();
    std::vector<std::string> envText{here};
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    mztest::DefaultChildSignals(&attr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), env.data());
    posix_spawnattr_destroy(&attr);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the playback process failed";
    EXPECT_EQ(ReadText("played.bin"), seen);
}

// A demo whose file has gone goes back to the title at once, a replay to the
// replay select: the character select never waits for a player who is not there.
TEST_F(TarvoReplay, APlaybackThatCannotStartBuildsTheTitleOrTheReplaySelect)
{
    game.replayFile = "SaveData/DemoData.rnk";
    game.replayType = REPLAY_DEMO;
    ASSERT_EQ(game.Initialize(window), 1);
    ASSERT_EQ(game.OnOneFrame(), 1);
    // The select is made, then dropped for the title.
    EXPECT_EQ(game.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_TITLE}));
    EXPECT_EQ(CGTarvoState::GetInstance()->GetReplayType(), REPLAY_NONE);

    game.replayType = REPLAY_REPLAY;
    ASSERT_EQ(game.OnOneFrame(), 1);
    EXPECT_EQ(game.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_TITLE,
                                                STAGE_CHARACTER_SELECT, STAGE_SELECT_REPLAY}));
    EXPECT_EQ(g_DIControl.IsPlaying(), 0);
    EXPECT_EQ(g_DIControl.IsRecording(), 0);
}

// The other half, run by the test above in its own process.
TEST_F(TarvoReplay, PlaybackInAFreshProcess)
{
    const char* folder = std::getenv("MZ_REPLAY_FOLDER");
    if (!folder) GTEST_SKIP() << "run by ARecordedRunPlaysBackRecordForRecordInAFreshProcess";
    fs::current_path(folder);
    std::string file = ReadText("replay.txt");
    CGRankManager ranks;
    ASSERT_EQ(ranks.ReadSingleRankDataFile(file.c_str(), &game.header), 1);
    game.replayFile = file.c_str();
    ASSERT_EQ(game.Initialize(window), 1);
    for (int i = 0; i < 400 && game.codes.size() < 5; ++i) {
        ClearForcedKeys();  // nothing is pressed: every frame comes from the file
        ASSERT_EQ(game.OnOneFrame(), 1);
    }
    ASSERT_EQ(game.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1, STAGE_RANKING, STAGE_TITLE}));
    EXPECT_EQ(CGTarvoState::GetInstance()->GetReplayType(), REPLAY_NONE);
    EXPECT_EQ(g_DIControl.IsPlaying(), 0);
    WriteText("played.bin", std::string(reinterpret_cast<const char*>(game.seen.data()), game.seen.size() * sizeof(uint32_t)));
}

}  // namespace
