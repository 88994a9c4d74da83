// Reading a generated property script of about 1 MB into the property manager:
// the token load alone, and the whole read, each with the ratio of its CPU time
// to a plain read and non-allocating split of the same bytes (PlainTokenizer.h), (load, blocks, charts copied to the
// manager, names resolved against a graphics layer holding the patterns).
#include "media/graphics/DGControl.h"
#include "scene/script/PropManager.h"
#include "scene/script/PropReader.h"
#include "bench/PlainTokenizer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The property reader's own delimiters: no arithmetic signs.
const char kDelimiters[] = " \t\n#{}(),=!<>";
// Each unit adds one script component, one time-chart mover, one solid drawer and one chart to the
// script, so a full read leaves 450 charts in the manager, which the read benchmark checks after
// its loop.
const int kUnits = 450;  // one enemy each: property, mover, drawer, chart

// Builds one ReplicatorEneShot command for a unit's chart. Its first value runs from 30 to 79, as
// 30 plus the unit modulo 50. It names the next unit's component, wrapping from Enemy_449 to
// Enemy_0, so each reference points at a component the script defines.
std::string Replicator(int unit)
{
    std::string s = "\t\tReplicatorEneShot( " + std::to_string(30 + unit % 50) + "\r\n\t\t\t, 3 , 20 , 5 , 1\r\n" +
                    "\t\t\t, -1 , Enemy_" + std::to_string((unit + 1) % kUnits) + "\r\n";
    // Three groups, each of three random-valued lines and one three-value line, all ending in CRLF
    // as the rest of the script does.
    for (int group = 0; group < 3; ++group) {
        for (int line = 0; line < 3; ++line) {
            s += "\t\t\t, 0.000000 , rnd( 1.000000 , 2.000000 , -1.000000 ) , 0.000000 , 0.000000 , 0.000000 , "
                 "0.000000\r\n";
        }
        s += "\t\t\t, 1.000000 , 0.000000 , 0.000000\r\n";
    }
    return s + "\t\t\t) as Slave( FALSE ) , PlayWav( Shot )\r\n";
}

// Written once per run, in the editor's layout.
const std::string& ScriptPath()
{
    // The lambda runs on the first call only, so both benchmarks and main share one file. The four
    // sections are built side by side and joined in property, mover, drawer, chart order, each
    // closed by its own brace.
    static std::string path = [] {
        std::string props = "ComponentProperty{\r\n", movers = "MoverDesc{\r\n", drawers = "DrawerDesc{\r\n",
                    charts = "MovTimeChart{\r\n";
        for (int u = 0; u < kUnits; ++u) {
            const std::string n = std::to_string(u);
            props += "\tScriptComponent( Enemy_" + n + " ){\r\n\t\tMover( Move_" + n + " )\r\n\t\tDrawer( Body_" + n +
                     " )\r\n\t\tHitAreaModel( BOUNDARYBOX , -12.000000 , -12.000000 , -20.000000 , 12.000000 , "
                     "12.000000 , 20.000000 )\r\n\t\tEnableDamaging( TRUE )\r\n\t\tEnableAttacking( TRUE )\r\n"
                     "\t\tShield( 30 )\r\n\t\tPower( 10 )\r\n\t\tScore( 100 )\r\n\t}\r\n\r\n";
            movers += "\tTimeChart( Move_" + n + " )\t= ( Chart_" + n + " )\r\n";
            // Patterns cycle through Model_0 to Model_49, the same 50 names the read benchmark
            // registers as 3D objects, so name resolution can find each one.
            drawers += "\tSolid( Body_" + n + " )\t= {\r\n\t\tFirstPattern\t= Model_" + std::to_string(u % 50) +
                       "\r\n\t\tScale\t\t\t= ( 1.000000 , 1.000000 , 1.000000 , 1.000000 )\r\n"
                       "\t\tLayer\t\t\t= '３Ｄオブジェクト'\r\n\t\tPatternCount\t= 1\r\n\t\tPatternInterval\t= 1\r\n"
                       "\t\tForceCoord\t\t= ( FALSE , FALSE , FALSE , FALSE , FALSE , FALSE )\r\n"
                       "\t\tForceCoordValue\t= ( 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 )"
                       "\r\n\t}\r\n";
            charts += "\tMTCData( Chart_" + n + " ){\r\n\t\t# <<< 初期化 >>>\r\n"
                      "\t\tSetPos( Initialize , X , 440.000000 )\r\n"
                      "\t\tSetVel( Initialize , X , -3.000000 )\r\n"
                      "\t\tSetVel( Initialize , Y , rnd( 0.000000 , 1.000000 , -0.500000 ) )\r\n"
                      "\t\tSetShield( Initialize , rnd( 30 , 10 , 0 ) )\r\n"
                      "\t\t# <<< タイムチャート >>>\r\n"
                      "\t\tAddVel( 60 , X , 1.500000 )\r\n"
                      "\t\tSetAcc( 60 to 90 , Y , 0.050000 )\r\n"
                      "\t\tVelTo( 120 to Infinite , X , -4.000000 , 0.100000 )\r\n" +
                      Replicator(u) +
                      "\t\tPosToByAcc( 200 to 260 , Rz , 3.141593 , 0.010000 , TRUE )\r\n"
                      "\t\tSetExist( 600 , FALSE )\r\n"
                      "\t\tClipAreaX( -460.000000 , 460.000000 )\r\n"
                      "\t\tRotSequence( Y , X , Z )\r\n\t}\r\n\r\n";
        }
        std::string text = props + "}\r\n\r\n" + movers + "}\r\n\r\n" + drawers + "}\r\n\r\n" + charts + "}\r\n";
        // mkstemp replaces the six X's with a unique suffix and creates the file; if that fails,
        // the run aborts.
        char name[] = "/tmp/bench_propreaderXXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) std::abort();
        FILE* fp = fdopen(fd, "wb");
        std::fwrite(text.data(), 1, text.size(), fp);
        std::fclose(fp);
        // The file stays on disk; main deletes it after the benchmarks have run.
        return std::string(name);
    }();
    return path;
}

// The byte length, taken as the offset at the file's end. It sizes the tokenizer's buffer and
// feeds the throughput counters.
long FileSize(const std::string& path)
{
    FILE* fp = std::fopen(path.c_str(), "rb");
    std::fseek(fp, 0, SEEK_END);
    long size = std::ftell(fp);
    std::fclose(fp);
    return size;
}

void BM_LoadTokens(benchmark::State& state)
{
    const std::string& path = ScriptPath();
    int32_t tokens = 0;
    // Sized once to the whole file, so the buffer is reused rather than made inside the timed
    // region.
    std::vector<char> buffer(static_cast<size_t>(FileSize(path)));
    double readerSec = 0, floorSec = 0;
    int64_t floorTokens = 0;
    for (auto _ : state) {
        // The plain floor is timed first and the reader second. The reader is constructed after
        // t1, so its construction counts toward the reader; its destruction at the end of the
        // iteration falls outside both timings.
        const double t0 = mzbench::ThreadCpu();
        floorTokens = mzbench::ReadAndTokenize(path.c_str(), buffer, kDelimiters);
        const double t1 = mzbench::ThreadCpu();
        CGPropReader reader;
        reader.Initialize();
        if (!reader.LoadFile(path.c_str())) state.SkipWithError("load failed");
        tokens = reader.GetTokenCount();
        floorSec += t1 - t0;
        readerSec += mzbench::ThreadCpu() - t1;
    }
    // Counts come from the last iteration only. A mismatch means the two sides split the bytes
    // differently, so their CPU ratio would compare unlike work.
    if (floorTokens != tokens) state.SkipWithError("the plain tokenizer and the reader disagree");
    // A zero floor time would divide by zero, so the ratio reports 0 instead.
    state.counters["ratio"] = floorSec > 0 ? readerSec / floorSec : 0;
    // Each iteration reads the whole file once, so 100 iterations of a 1 MB file report about 100
    // MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FileSize(path));
    state.counters["tokens"] = tokens;
}

void BM_ReadPropertyScript(benchmark::State& state)
{
    const std::string& path = ScriptPath();
    CDGControl* layer = GetDGControl();
    // Registers the 50 model names before timing, so the drawers' FirstPattern names resolve
    // during Exec.
    for (int m = 0; m < 50; ++m) layer->Add3DObject(("Model_" + std::to_string(m)).c_str());
    CGPropManager* manager = CGPropManager::GetInstance();
    std::vector<char> buffer(static_cast<size_t>(FileSize(path)));
    double readerSec = 0, floorSec = 0;
    for (auto _ : state) {
        const double t0 = mzbench::ThreadCpu();
        benchmark::DoNotOptimize(mzbench::ReadAndTokenize(path.c_str(), buffer, kDelimiters));
        const double t1 = mzbench::ThreadCpu();
        // The manager is initialised each iteration inside the reader's timing, so each read
        // starts from an initialised manager and that cost is charged to the reader.
        manager->Initialize();
        CGPropReader reader;
        reader.Initialize();
        if (!reader.LoadFile(path.c_str()) || !reader.Exec()) state.SkipWithError("read failed");
        floorSec += t1 - t0;
        readerSec += mzbench::ThreadCpu() - t1;
    }
    state.counters["ratio"] = floorSec > 0 ? readerSec / floorSec : 0;
    // Checked against the manager as the last read left it.
    if (manager->GetMTCDataCount() != kUnits) state.SkipWithError("charts missing");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FileSize(path));
    state.counters["MB"] = static_cast<double>(FileSize(path)) / (1024.0 * 1024.0);
    CGPropManager::ReleaseInstance();
    ReleaseDGControl();
}

BENCHMARK(BM_LoadTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPropertyScript)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own, in place of the benchmark macro, so the generated script can be removed after
// the runs.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If no benchmark called ScriptPath, this call writes the script first and then removes it.
    std::remove(ScriptPath().c_str());
    return 0;
}
