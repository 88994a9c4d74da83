// The name entry of the game program, windowed on an X server of the test's
// own, typed on as a person types: xdotool presses a key, waits tens of
// milliseconds and lets it go, while the game runs its frames at its own
// pace. What the game saw each frame is read from the input lines that "/T"
// writes to debug.log; the name typed is read from the ranking file. A run
// whose ranking file cannot be written goes on to the ranking, which says so
// on the window (read back from the X server) and leaves the old files whole.
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/scenes/NameEntry.h"
#include "tests/support/Files.h"
#include "tests/support/GameOnX.h"
#include "tests/support/GameRun.h"
#include "tests/support/Offscreen.h"
#include "tests/support/Wait.h"
#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace mzgame;
using namespace mztest;

// The directions and button 0 as one poll of the input controller saw them.
struct PollLine {
    int right = 0, left = 0, up = 0, down = 0, button0 = 0;
};

// The input lines of debug.log written after the text `after`.
std::vector<PollLine> PollsAfter(const std::string& after)
{
    const std::string log = ReadLog("debug.log");
    std::vector<PollLine> polls;
    size_t at = log.find(after);
    if (at == std::string::npos) return polls;
    const std::string mark = "DIControl :";
    while ((at = log.find(mark, at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        if (end == std::string::npos) break;  // a line still being written
        // "DIControl : R:%d L:%d U:%d D:%d A:%d ...": the digits after each colon.
        std::vector<int> values;
        for (size_t i = at + mark.size(); i < end; ++i)
            if (log[i] == ':' && i + 1 < end) values.push_back(std::atoi(log.c_str() + i + 1));
        if (values.size() >= 5) polls.push_back({values[0], values[1], values[2], values[3], values[4]});
        at = end;
    }
    return polls;
}

constexpr const char* kSceneUp = "CGNameEntry::Initialize : Initializing NameEntry.";

// The game program on the test's own X server, at the name entry.
class GameWindow : public GameOnX {
protected:
    // Starts the game, windowed with "/T", in the working folder laid out
    // before, and waits until the name entry takes input with the focus on
    // its window.
    void Launch()
    {
        ASSERT_NO_FATAL_FAILURE(Start({"/W", "/T"}));

        // The window on the screen with the keyboard's focus.
        ASSERT_TRUE(WaitUntil([&] { return Running() && !(window = VisibleWindow("Orbisel")).empty(); }))
            << "no game window: " << Ending();
        ASSERT_TRUE(Focus(window)) << "the game window does not take the focus";
        // The scene takes input from its first frame: some frames run.
        ASSERT_NO_FATAL_FAILURE(SceneFrames(kSceneUp, 10));
        ASSERT_NO_FATAL_FAILURE(AtItsPace());
    }

    // Waits until the game runs no more frames than its 16 ms period allows:
    // after a slow stretch (the scene's start on a busy machine) the pacer
    // runs frames back to back until its schedule is met, and a tap of 80 ms
    // there is seen for dozens of frames, a held key to the scene.
    void AtItsPace()
    {
        ASSERT_TRUE(WaitUntil([&] {
            const size_t before = PollsAfter(kSceneUp).size();
            const long start = MonotonicMs();
            const timespec sample{0, 160000000};
            nanosleep(&sample, nullptr);
            const long ms = MonotonicMs() - start;
            return !Running() || PollsAfter(kSceneUp).size() - before <= static_cast<size_t>(ms / 16 + 2);
        })) << "the game never ran at its pace";
        ASSERT_TRUE(Running()) << Ending();
    }

    // Waits until the game has seen the key down and then, let go, for enough
    // frames that a second step of the cursor would have been taken.
    void SeenAndLetGo(size_t before, int PollLine::*key)
    {
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<PollLine> p = PollsAfter(kSceneUp);
            size_t lastDown = 0;
            for (size_t i = before; i < p.size(); ++i)
                if (p[i].*key) lastDown = i + 1;
            return !Running() || (lastDown > 0 && p.size() >= lastDown + kSettleFrames);
        })) << "the game never saw the key";
        ASSERT_TRUE(Running()) << Ending();
    }

    // Waits until the scene that logs `up` when it starts has run this many frames.
    void SceneFrames(const char* up, size_t frames)
    {
        ASSERT_TRUE(WaitUntil([&] { return !Running() || PollsAfter(up).size() >= frames; }))
            << "no " << frames << " frames after \"" << up << "\": " << ReadLog("error.log");
        ASSERT_TRUE(Running()) << Ending();
    }

    // A tap; `frames`, when given, gets the frames the game saw the key down.
    void Tap(const std::string& key, int ms, int PollLine::*seen, size_t* frames = nullptr)
    {
        const size_t before = PollsAfter(kSceneUp).size();
        ASSERT_EQ(Xdo(TapArgs(key, ms)), 0);
        SeenAndLetGo(before, seen);
        if (!frames) return;
        const std::vector<PollLine> p = PollsAfter(kSceneUp);
        *frames = 0;
        for (size_t i = before; i < p.size(); ++i) *frames += p[i].*seen ? 1 : 0;
    }

    void Hold(const std::string& key, int frames, int PollLine::*seen)
    {
        const size_t before = PollsAfter(kSceneUp).size();
        ASSERT_EQ(Xdo({"keydown", key}), 0);
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<PollLine> p = PollsAfter(kSceneUp);
            int down = 0;
            for (size_t i = before; i < p.size(); ++i) down += p[i].*seen;
            return !Running() || down >= frames;
        }));
        ASSERT_EQ(Xdo({"keyup", key}), 0);
        SeenAndLetGo(before, seen);
    }

    // Frames after a key's release before the next step: more than a glide
    // from cell to cell takes.
    static constexpr size_t kSettleFrames = 30;

    std::string window;
};

class NameEntryKeys : public GameWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameWindow::SetUp());
        // A run that ranks, straight into the name entry.
        LayOut(ScreenOnlyRules("STARTING_STAGE NAMEENTRY\r\nINITIAL_SCORE 500000\r\n"));
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
};

TEST_F(NameEntryKeys, ATapOfUpTo120MsMovesOneCellAndAHeldKeyGlidesOn)
{
    // A of the first row; each letter is taken with Z (button 0). A tap is a
    // tap only when the X server lets the key go in time: one busy enough to
    // hold the release past the glide's first delay gives a held key, on
    // which the game rightly glides, so the name is typed again in a new game.
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        size_t first = 0, second = 0;
        ASSERT_NO_FATAL_FAILURE(Tap("Right", 80, &PollLine::right, &first));
        ASSERT_NO_FATAL_FAILURE(Tap("z", 60, &PollLine::button0));  // B
        ASSERT_NO_FATAL_FAILURE(Tap("Right", 120, &PollLine::right, &second));
        if (std::max(first, second) <= static_cast<size_t>(CGCmpNameInput::kRepeatDelay)) break;
        ASSERT_LT(attempt, kTries) << "in " << kTries << " games the X server never let a tap of Right go within "
                                   << CGCmpNameInput::kRepeatDelay << " frames (the last game saw them for " << first
                                   << " and " << second << ")";
        End();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    Tap("z", 60, &PollLine::button0);  // C
    // Held for about a second: on after the first delay to the row's end.
    Hold("Right", 60, &PollLine::right);
    Tap("z", 60, &PollLine::button0);  // J; the cursor goes to END
    Tap("z", 60, &PollLine::button0);

    fs::path file;
    ASSERT_TRUE(WaitUntil([&] {
        for (const char* folder : kCharacterFolders)
            for (const auto& e : fs::directory_iterator(fs::path("SaveData") / folder))
                if (e.path().extension() == ".rnk") file = e.path();
        return !file.empty() || !Running();
    })) << "no ranking file was written";
    ASSERT_FALSE(file.empty()) << ReadLog("error.log");
    // The file is written beside its name and renamed once whole.
    RankData entry;
    CGRankManager ranks;
    ASSERT_EQ(ranks.ReadSingleRankDataFile(file.string().c_str(), &entry), 1);
    EXPECT_STREQ(entry.name, "BCJ") << "80 ms and 120 ms taps of Right, then Right held";
}

// ---- a ranking file that cannot be written ----

// A small tmpfs over a folder for the test's life.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, const char* size) : m_at(at)
    {
        fs::create_directories(at);
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    fs::path m_at;
    bool m_mounted = false;
};

// The shipped screen: an 800 x 600 window showing the 800 x 480 picture at 0, 60.
const char kShippedScreen[] =
    "SCREEN_WIDTH 800\r\nSCREEN_HEIGHT 600\r\nVIEW_WIDTH 800\r\nVIEW_HEIGHT 480\r\n"
    "SURFACE_WIDTH 800\r\nSURFACE_HEIGHT 480\r\n";
constexpr int kPictureTop = 60;

// The notice's light red, anti-aliased or not; nothing else on the ranking
// (yellow names, white scores, lavender labels, the blue backdrop) is.
bool NoticeRed(uint32_t c)
{
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return r >= 160 && r - g >= 60 && r - b >= 60;
}

// What the system answers the ranking file's save.
class UnsavedRanking : public GameWindow, public testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        End();
        disk.reset();
    }
    std::unique_ptr<SmallDisk> disk;
};

// The name entered, the run's file cannot be written (Sayuki's folder is a
// file, or a full disk): the ranking still comes, says so above its rows in
// the game's font, error.log gives the system's reason, and every file the
// player had stays as it was, with no temporary beside them.
TEST_P(UnsavedRanking, TheRankingSaysTheRunWasNotSavedAndTheOldFilesStayWhole)
{
    const int error = GetParam();
    const fs::path folder = "SaveData/Sayuki";
    // Sayuki's folder as a layout makes it, whatever an earlier case of this process left there.
    fs::remove_all(folder);
    LayOut(ScreenOnlyRules(std::string(kShippedScreen) +
                           "STARTING_STAGE NAMEENTRY\r\nSELECTED_CHARACTER SAYUKI\r\nINITIAL_SCORE 500000\r\n"));
    // The blur buffers back at the virtual screen's size, as shipped.
    for (const auto& e : fs::directory_iterator(fs::path(MZ_RUN_DIR) / "Resource/Common"))
        fs::copy_file(e.path(), "Resource/Common" / e.path().filename(), fs::copy_options::overwrite_existing);
    std::map<std::string, std::string> kept;  // the player's files and their bytes
    if (error == ENOTDIR) {
        fs::remove_all(folder);
        ASSERT_TRUE(WriteText(folder, "a file where the folder should be"));
        kept[folder.string()] = ReadText(folder);
    } else {
        disk = std::make_unique<SmallDisk>(folder, "64k");
        if (!disk->Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
        // A full table: the new score would push out the tenth.
        for (int place = 0; place < RANK_PLACES; ++place) {
            RankData d;
            std::memcpy(d.magic, RANK_MAGIC, sizeof d.magic);
            std::memcpy(d.name, "OLD", 4);
            d.score = 10000 * (RANK_PLACES - place);
            d.character = CHARACTER_SAYUKI;
            std::snprintf(d.date, sizeof d.date, "2024010100000%d", place);
            d.rank = place;
            std::string bytes(RANK_HEADER_BYTES, '\0');
            EncodeRankHeader(d, reinterpret_cast<uint8_t*>(bytes.data()));
            ASSERT_TRUE(WriteText(folder / ("SAYUKI_old" + std::to_string(place) + ".rnk"), bytes));
        }
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
        filler.close();
        for (const auto& e : fs::directory_iterator(folder)) kept[e.path().string()] = ReadText(e.path());
    }
    ASSERT_NO_FATAL_FAILURE(Launch());

    // "AAA" (the cursor then rests on END) and END.
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(Tap("z", 60, &PollLine::button0));
    // Well past the ranking's fade-in.
    ASSERT_NO_FATAL_FAILURE(SceneFrames("CGRanking::Initialize : Initializing Ranking.", 120));

    WindowPicture shown;
    ASSERT_TRUE(GrabWindow(std::strtoul(window.c_str(), nullptr, 10), shown));
    ASSERT_EQ(shown.w, 800);
    ASSERT_EQ(shown.h, 600);
    const std::vector<uint32_t>& px = shown.argb;
    EXPECT_TRUE(WritePng("ranking-unsaved.png", 800, 600, px, false));
    // Right of the table's label, above the line under the title; none of it
    // elsewhere, so it covers no row.
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            if (!NoticeRed(px[static_cast<size_t>(y + kPictureTop) * 800 + x])) continue;
            (x >= 540 && y >= 30 && y < 68 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 300) << "no notice on the ranking (ranking-unsaved.png)";
    EXPECT_EQ(outside, 0) << "ranking-unsaved.png";

    const std::string log = ReadLog("error.log");
    EXPECT_NE(log.find(std::string("(") + std::strerror(error) + ")"), std::string::npos) << log;
    for (const auto& [path, bytes] : kept) EXPECT_EQ(ReadText(path), bytes) << path;
    if (fs::is_directory(folder)) {
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}),
                  static_cast<std::ptrdiff_t>(kept.size()))
            << "a new file or a temporary was left";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, UnsavedRanking, testing::Values(ENOTDIR, ENOSPC));

}  // namespace
