// The ranking folders of a full SaveData: 4 characters x 12 ranking files, each
// carrying a 30-minute replay (108,000 records of 20 bytes behind its header).
// Listing, validating and sorting them all (what every scene does when it
// starts) against a plain read of the same 72-byte headers, and against reading
// the whole files, which the manager never does.
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFilesPerCharacter = 12;
// Each file carries kRecords records of 20 bytes after its header, so 108,000 × 20 = 2,160,000
// bytes of records per file.
constexpr size_t kRecords = 108000;

// Relative paths of the written files, in creation order; the plain reads walk this list, and main
// checks whether it is empty to decide on cleanup.
std::vector<std::string> g_files;

void MakeSaveData()
{
    // Every benchmark calls this; the flag lets only the first call write, so g_files never holds
    // a path twice.
    static bool made = false;
    if (made) return;
    made = true;
    fs::path dir = fs::temp_directory_path() / ("mz_bench_ranking_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // From here the relative SaveData paths land in the temporary directory, and main later finds
    // that directory through the current path.
    fs::current_path(dir);
    // One block of identical bytes follows every header, so files differ only in their headers.
    std::vector<char> records(kRecords * 20, '\x5a');
    const char* names[] = {"Zounds", "Sayuki", "Misaki", "Hitomi"};
    for (int c = 0; c < 4; ++c) {
        fs::create_directories(std::string("SaveData/") + names[c]);
        for (int i = 0; i < kFilesPerCharacter; ++i) {
            RankData d;
            std::memcpy(d.magic, RANK_MAGIC, sizeof d.magic);
            std::memcpy(d.name, "ABC", 4);
            // Scores vary by file and character: i = 2, c = 1 gives (10 + 1) % 12 = 11, so
            // 1,000,000 + 7,919 × 11 = 1,087,109.
            d.score = 1000000 + 7919 * ((i * 5 + c) % 12);
            d.character = c;
            std::snprintf(d.date, sizeof d.date, "201008%02d021530", i + 1);
            d.records = 1;
            d.rank = i % 10;
            uint8_t header[RANK_HEADER_BYTES];
            EncodeRankHeader(d, header);
            std::string path = std::string("SaveData/") + names[c] + "/R" + std::to_string(i) + ".rnk";
            FILE* fp = std::fopen(path.c_str(), "wb");
            std::fwrite(header, 1, sizeof header, fp);
            std::fwrite(records.data(), 1, records.size(), fp);
            std::fclose(fp);
            g_files.push_back(path);
        }
    }
}

void BM_TakeInRankDataFile(benchmark::State& state)
{
    MakeSaveData();
    for (auto _ : state) {
        // A new manager each iteration, so nothing read earlier is reused; the score is passed to
        // DoNotOptimize so the listing's result is consumed.
        CGRankManager manager;
        manager.Initialize();
        benchmark::DoNotOptimize(manager.TakeInRankDataFile());
        benchmark::DoNotOptimize(manager.GetTotalRankData(0)->score);
    }
    state.counters["files"] = static_cast<double>(g_files.size());
}
BENCHMARK(BM_TakeInRankDataFile)->Unit(benchmark::kMicrosecond);

void BM_PlainHeaderRead(benchmark::State& state)
{
    MakeSaveData();
    uint8_t header[RANK_HEADER_BYTES];
    for (auto _ : state) {
        for (const std::string& path : g_files) {
            FILE* fp = std::fopen(path.c_str(), "rb");
            // Only the header bytes are read, with no decoding or sorting: the floor for the
            // manager's listing.
            benchmark::DoNotOptimize(std::fread(header, 1, sizeof header, fp));
            std::fclose(fp);
        }
    }
}
BENCHMARK(BM_PlainHeaderRead)->Unit(benchmark::kMicrosecond);

void BM_PlainWholeFileRead(benchmark::State& state)
{
    MakeSaveData();
    // One whole file in size, the header plus 2,160,000 record bytes, so one fread reads a file to
    // its end.
    std::vector<char> buffer(RANK_HEADER_BYTES + kRecords * 20);
    for (auto _ : state) {
        for (const std::string& path : g_files) {
            FILE* fp = std::fopen(path.c_str(), "rb");
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), fp));
            std::fclose(fp);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()) *
                            static_cast<int64_t>(g_files.size()));
}
BENCHMARK(BM_PlainWholeFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Taken before any benchmark runs, since MakeSaveData moves the working directory.
    fs::path start = fs::current_path();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Empty when no selected benchmark built the data; the directory is then unchanged and nothing
    // is removed. Otherwise the process steps back out before deleting the directory it stands in.
    if (!g_files.empty()) {
        fs::path dir = fs::current_path();
        fs::current_path(start);
        fs::remove_all(dir);
    }
    return 0;
}
