// Whole runs for the tests of this folder: a live run from the title to the
// ranking under the autopilot, a playback of a ranked run chosen in the
// replay select, and what each leaves behind.
#pragma once
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/app/TarvoState.h"
#include "game/scenes/NameEntry.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace wholerun {

using namespace mzgame;
using mztest::ReadLog;
using mztest::ReadText;
using mztest::WriteText;

inline const char* const kNames[] = {"ZNS", "SYK", "MSK", "HTM"};

// The committed runs: one ranking file and its frame checksums per character.
inline fs::path RunsDir()
{
    return fs::path(MZ_SOURCE_DIR) / "tests/game/whole/runs";
}
inline fs::path CommittedReplay(int32_t character)
{
    return RunsDir() / (std::string(kCharacterFolders[character]) + ".rnk");
}
inline fs::path CommittedSums(int32_t character)
{
    return RunsDir() / (std::string(kCharacterFolders[character]) + ".sums");
}

// What a run left: the scenes it built, the checksums of its frames, the CPU
// time of each frame by scene, and how it ended.
struct Outcome {
    std::vector<int32_t> codes;
    std::vector<FrameSum> sums;
    // Frames a scene ran, and the frame that built it (loading its files)
    // apart, as the frame that ends a scene builds the next one.
    std::map<int32_t, std::vector<double>> cpuMs;
    std::map<int32_t, double> buildMs;
    int frames = 0;
    bool failed = false;
    int64_t score = -1;        // the run's score when the name entry closed
    std::string name;          // the name typed there
    int32_t place = -1;        // the place it showed
    std::string errors;        // error.log
};

// Frames of the application with a player until done(run, sums) or a frame fails.
template <class Player, class Done>
Outcome Play(Player& player, Done done, int maxFrames)
{
    Outcome out;
    GameRun run;
    if (!run.Start()) {
        out.failed = true;
        out.errors = ReadLog("error.log");
        return out;
    }
    RunSums sums;
    // MZ_WHOLE_TRACE=1 prints each scene and script step as the run reaches it.
    const bool trace = std::getenv("MZ_WHOLE_TRACE") != nullptr;
    int32_t lastCode = -1, lastStep = -1, lastPause = -1;
    for (int i = 0; i < maxFrames; ++i) {
        const int32_t code = run.Code();
        const size_t built = run.Game() ? run.Game()->codes.size() : 0;
        const Keys keys = player.Next(run);
        const bool ok = run.Frame(keys);
        out.frames = i + 1;
        if (run.Game()->codes.size() != built) out.buildMs[run.Code()] = std::max(out.buildMs[run.Code()], run.LastCpuMs());
        else out.cpuMs[code].push_back(run.LastCpuMs());
        sums.After(run, code);
        if (trace && run.Scene() &&
            (run.Code() != lastCode || run.Scene()->GetEventStep() != lastStep || run.Scene()->GetPause() != lastPause)) {
            lastCode = run.Code();
            lastStep = run.Scene()->GetEventStep();
            lastPause = run.Scene()->GetPause();
            std::printf("frame %d: scene %d step %d (scene frame %d, pause %d)\n", i, lastCode, lastStep,
                        run.SceneFrames(), run.Scene()->GetPause());
        }
        if (run.Code() == STAGE_NAME_ENTRY) {
            auto* entry = dynamic_cast<CGNameEntry*>(run.Scene());
            if (entry && entry->GetNameInput() && entry->GetNameInput()->GetInputState() != 0) {
                out.name = entry->GetNameInput()->GetName();
                out.place = entry->GetPlace();
                out.score = CGTarvoState::GetInstance()->GetScore();
            }
        }
        if (!ok) {
            out.failed = !run.Game()->IsEnd();
            break;
        }
        if (done(run, sums)) break;
    }
    out.codes = run.Game()->codes;
    out.sums = std::move(sums.sums);
    run.Stop();
    out.errors = ReadLog("error.log");
    return out;
}

// Back at the title after the ranking.
inline bool BackAtTheTitle(GameRun& run, const RunSums&)
{
    const auto& c = run.Game()->codes;
    return c.size() > 2 && c.back() == STAGE_TITLE;
}

// Back at the replay select after the replayed name entry.
inline bool BackAtTheReplaySelect(GameRun& run, const RunSums&)
{
    const auto& c = run.Game()->codes;
    return c.size() > 2 && c.back() == STAGE_SELECT_REPLAY && c[c.size() - 2] == STAGE_NAME_ENTRY;
}

// A live run of one character under the autopilot.
inline Outcome LiveRun(int32_t character, int maxFrames)
{
    Autopilot pilot(character, kNames[character]);
    return Play(pilot, BackAtTheTitle, maxFrames);
}

// A ranking file of the character's folder, chosen in the replay select and
// played to its end.
inline Outcome Playback(int32_t character, int32_t place, int maxFrames)
{
    ReplayChooser chooser(character, place);
    return Play(chooser, BackAtTheReplaySelect, maxFrames);
}

// The same, stopped once the run has passed this many frames.
inline Outcome PlaybackUntil(int32_t character, int32_t place, size_t frames)
{
    ReplayChooser chooser(character, place);
    return Play(
        chooser, [frames](GameRun& run, const RunSums& sums) { return sums.sums.size() > frames || BackAtTheReplaySelect(run, sums); },
        200000);
}

// The one ranking file in the character's folder, or empty.
inline fs::path RankFileOf(int32_t character)
{
    fs::path found;
    for (const auto& e : fs::directory_iterator(fs::path("SaveData") / kCharacterFolders[character]))
        if (e.path().extension() == ".rnk") found = e.path();
    return found;
}

inline RankData Header(const fs::path& file)
{
    RankData h;
    CGRankManager ranks;
    ranks.ReadSingleRankDataFile(file.string().c_str(), &h);
    return h;
}

// A ranking file's bytes with the date of its header blanked.
inline std::string WithoutDate(const fs::path& file)
{
    std::string bytes = ReadText(file);
    if (bytes.size() < static_cast<size_t>(RANK_HEADER_BYTES)) return bytes;
    RankData h;
    DecodeRankHeader(reinterpret_cast<const uint8_t*>(bytes.data()), h);
    std::fill(std::begin(h.date), std::end(h.date), '\0');
    EncodeRankHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

// Scenes of a whole run: the title, the select, the six stages, the ending,
// the name entry, the ranking and the title again.
inline std::vector<int32_t> WholeRunScenes()
{
    return {STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1, STAGE_2, STAGE_3, STAGE_4, STAGE_5, STAGE_6,
            STAGE_ENDING, STAGE_NAME_ENTRY, STAGE_RANKING, STAGE_TITLE};
}

// Where two runs part, told for a person.
inline std::string DescribeDifference(const std::vector<FrameSum>& want, const std::vector<FrameSum>& got)
{
    const int at = FirstDifference(want, got);
    if (at < 0) return "no difference";
    char text[200];
    auto at_of = [&](const std::vector<FrameSum>& v) {
        return static_cast<size_t>(at) < v.size() ? v[static_cast<size_t>(at)] : FrameSum{};
    };
    const FrameSum w = at_of(want), g = at_of(got);
    std::snprintf(text, sizeof text,
                  "first difference at frame %d of %zu/%zu: expected scene %d step %d, got scene %d step %d", at,
                  want.size(), got.size(), w.code, w.step, g.code, g.step);
    return text;
}

inline const char* SceneName(int32_t code)
{
    static const char* const names[] = {"none",    "operatable", "title",   "config",  "select",
                                        "stage 1", "stage 2",    "stage 3", "stage 4", "stage 5",
                                        "stage 6", "ending",     "name entry", "ranking", "replays"};
    return code >= 0 && code <= STAGE_SELECT_REPLAY ? names[code] : "?";
}

// Per scene, the CPU time of its frames (median, 99th percentile, maximum)
// and of the frame that built it, with the run's peak resident memory.
inline std::string FrameTimeTable(const Outcome& run)
{
    std::string out = "scene        frames  median ms  p99 ms  max ms  build ms\n";
    char line[160];
    for (const auto& [code, times] : run.cpuMs) {
        std::vector<double> ms = times;
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) {
            return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
        };
        const auto b = run.buildMs.find(code);
        std::snprintf(line, sizeof line, "%-11s %7zu %10.2f %7.2f %7.2f %9.1f\n", SceneName(code), ms.size(),
                      ms.empty() ? 0.0 : at(0.5), ms.empty() ? 0.0 : at(0.99), ms.empty() ? 0.0 : ms.back(),
                      b == run.buildMs.end() ? 0.0 : b->second);
        out += line;
    }
    std::snprintf(line, sizeof line, "%d frames, %zu in the run, peak resident %ld kB\n", run.frames, run.sums.size(),
                  PeakRssKb());
    return out + line;
}

// The live run's ranking file played back by a new process of this program,
// through its test case childTest (which calls PlayParentsRun): every
// frame's checksum, the score, the name and the place must be the live run's.
inline void ReplayInANewProcess(int32_t character, const Outcome& live, const std::string& childTest)
{
    WriteText("live.sums", FormatSums(live.sums));
    const int status = RunChild(childTest, {"MZ_WHOLE_PARENT=" + fs::current_path().string(),
                                            "MZ_WHOLE_CHARACTER=" + std::to_string(character)});
    ASSERT_EQ(status, 0) << "the playback process failed";
    const std::vector<FrameSum> played = ParseSums(ReadText("played.sums"));
    EXPECT_EQ(FirstDifference(live.sums, played), -1) << DescribeDifference(live.sums, played);
    EXPECT_EQ(ReadText("played.txt"),
              std::to_string(live.score) + " " + kNames[character] + " " + std::to_string(live.place));
}

// The child's half: the parent's ranking file in a fresh working folder with
// these rules, chosen in the replay select and played to its end; what it
// showed goes back to the parent's folder.
inline void PlayParentsRun(const std::string& rules, int maxFrames)
{
    const char* parent = std::getenv("MZ_WHOLE_PARENT");
    const char* which = std::getenv("MZ_WHOLE_CHARACTER");
    if (!parent || !which) GTEST_SKIP() << "run by the live run's test";
    const int32_t character = std::atoi(which);
    const fs::path from = fs::path(parent);
    LayOut(rules);
    fs::path file;
    for (const auto& e : fs::directory_iterator(from / "SaveData" / kCharacterFolders[character]))
        if (e.path().extension() == ".rnk") file = e.path();
    ASSERT_FALSE(file.empty());
    fs::copy_file(file, fs::path("SaveData") / kCharacterFolders[character] / file.filename());
    const RankData header = Header(file);
    const Outcome played = Playback(character, header.rank, maxFrames);
    ASSERT_FALSE(played.failed) << played.errors;
    EXPECT_EQ(played.errors, "");
    WriteText(from / "played.sums", FormatSums(played.sums));
    WriteText(from / "played.txt",
              std::to_string(played.score) + " " + played.name + " " + std::to_string(played.place));
    // A replay writes no ranking file.
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(fs::path("SaveData") / kCharacterFolders[character]))
        files += e.path().extension() == ".rnk" ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// The checks every live whole run passes: the scenes of a whole game, a
// clean error log, and a ranking file with this run's header and input.
inline void CheckLiveRun(int32_t character, const Outcome& live)
{
    EXPECT_EQ(live.codes, WholeRunScenes());
    EXPECT_EQ(live.errors, "");
    std::printf("%s", FrameTimeTable(live).c_str());
    const fs::path file = RankFileOf(character);
    ASSERT_FALSE(file.empty());
    const RankData header = Header(file);
    EXPECT_EQ(header.score, live.score);
    EXPECT_STREQ(header.name, kNames[character]);
    EXPECT_EQ(header.character, character);
    EXPECT_EQ(header.records, 1);
    EXPECT_EQ(header.rank, live.place);
    EXPECT_EQ(ReadText(file).substr(RANK_HEADER_BYTES), ReadText("SaveData/Replay.dat"));
}

}  // namespace wholerun
