// Reading a generated multi-megabyte block script through the block reader
// (load plus a walk over every token) beside a plain fread of the same file,
// and beside the floor a reader could reach: the same fread into a kept buffer
// and a tokenizer that splits the bytes by the same rules without allocating
// (it must find as many tokens as the reader). The ratio counter is the
// reader's CPU time over that floor's.
#include "base/LogFile.h"
#include "base/Veltra2.h"
#include "bench/PlainTokenizer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Blocks of entries with numbers, names, quoted file names, random values and
// comments, about 4 MB in all; written once per run.
const std::string& ScriptPath()
{
    static std::string path = [] {
        char name[] = "/tmp/bench_blockreaderXXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) std::abort();
        FILE* fp = fdopen(fd, "w");
        unsigned seed = 12345;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        size_t written = 0;
        for (int block = 0; written < 4u * 1024 * 1024; ++block) {
            written += std::fprintf(fp, "# block %d\r\nComponentProperty%d {\r\n", block, block % 7);
            for (int entry = 0; entry < 40; ++entry) {
                written += std::fprintf(fp,
                                        "  Prop ( Enemy_%d_%d ) = ( 'Resource/Stage%d/model%u.x' , %u , -%u.%02u , "
                                        "rnd( %u , %u , -%u ) , rnd ( 0.5 , 1.25 , 0 ) , 0x%08X , TRUE ) # note\r\n",
                                        block, entry, block % 6 + 1, next() % 100, next() % 1000, next() % 100,
                                        next() % 100, next() % 50, next() % 20, next() % 10, next());
            }
            written += std::fprintf(fp, "  Nested { Inner ( '{' ) }\r\n}\r\n");
        }
        std::fclose(fp);
        return std::string(name);
    }();
    return path;
}

long FileSize(const std::string& path)
{
    FILE* fp = std::fopen(path.c_str(), "rb");
    std::fseek(fp, 0, SEEK_END);
    long size = std::ftell(fp);
    std::fclose(fp);
    return size;
}

void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = ScriptPath();
    long size = FileSize(path);
    std::vector<char> buffer(static_cast<size_t>(size));
    for (auto _ : state) {
        FILE* fp = std::fopen(path.c_str(), "rb");
        size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
        std::fclose(fp);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

void BM_BlockReader(benchmark::State& state)
{
    const std::string& path = ScriptPath();
    long size = FileSize(path);
    CDObjArray<CGStr> names(10);
    for (int i = 0; i < 7; ++i) names.Add(CGStr(("ComponentProperty" + std::to_string(i)).c_str()));
    int64_t tokens = 0;
    std::vector<char> buffer(static_cast<size_t>(size));
    double readerSec = 0, floorSec = 0;
    int64_t floorTokens = 0;
    for (auto _ : state) {
        const double t0 = mzbench::ThreadCpu();
        floorTokens = mzbench::ReadAndTokenize(path.c_str(), buffer);
        const double t1 = mzbench::ThreadCpu();
        CVELTRA2 reader;
        reader.Initialize();
        if (!reader.LoadFile(path.c_str())) state.SkipWithError("load failed");
        if (!reader.TakeInBlockTop(names, 1)) state.SkipWithError("block scan failed");
        CGStr text;
        size_t bytes = 0;
        for (int32_t i = 0; i < reader.GetTokenCount(); ++i) {
            reader.GetToken(i, text);
            bytes += static_cast<size_t>(text.GetLength()) + static_cast<size_t>(reader.GetLine(i) & 1);
        }
        benchmark::DoNotOptimize(bytes);
        tokens = reader.GetTokenCount();
        const double t2 = mzbench::ThreadCpu();
        floorSec += t1 - t0;
        readerSec += t2 - t1;
    }
    if (floorTokens != tokens) state.SkipWithError("the plain tokenizer and the reader disagree");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["floor_ms"] = floorSec / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = floorSec > 0 ? readerSec / floorSec : 0;
    state.counters["MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockReader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(ScriptPath().c_str());
    return 0;
}
