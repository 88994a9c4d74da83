// The engine of mz_fuzz: seeds, mutations, coverage feedback, limits and
// findings. Built without coverage: only the readers are measured.
//
// Usage: mz_fuzz <driver> [options] [file or folder...], or mz_fuzz --list
//   --seeds DIR      files below DIR whose names match the driver's patterns
//   --runs N         stop after N mutated inputs
//   --seconds S      stop after S seconds
//   --seed N         the mutation sequence (fixed for repeatable runs)
//   --time-limit S   one input may take S seconds of processor time (default 10)
//   --memory-limit M one input may hold M MiB of heap (default 2048)
//   --max-length N   longest mutated input (default the driver's)
//   --corpus DIR     save inputs that reached new edges there
//   --artifacts DIR  where a finding's input is saved (default .)
//   --replay         run the seeds once each, no mutations
// Files and folders named on the command line are seeds taken whole (every
// file, whatever its name): the regression inputs of earlier findings.
// A finding (sanitizer report, crash, uncaught exception, time or memory over
// its limit) saves the input as <kind>-<driver>-<hash> and ends the run with a
// non-zero status. The last line reports the inputs run.
#include "fuzz/Coverage.h"
#include "fuzz/Fuzz.h"
#include "platform/RendererThreads.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The sanitizers' interface, present only in a sanitizer build.
extern "C" {
void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*)) __attribute__((weak));
size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
void __sanitizer_print_stack_trace() __attribute__((weak));
}

// Any sanitizer report is a finding; leaks are not looked for (libraries such
// as Mesa keep theirs until exit). A smaller quarantine and shorter allocation
// stacks keep the inputs flowing. The environment may still say otherwise.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:quarantine_size_mb=16:malloc_context_size=8";
}

// UBSan has a runtime of its own that never calls the death callback; an abort
// reaches the handler that saves the input.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:abort_on_error=1:print_stacktrace=1";
}

namespace {

std::vector<FuzzDriver>& Drivers()
{
    static std::vector<FuzzDriver> drivers;
    return drivers;
}

// ------------------------------------------------------------ random numbers

// xorshift64*: the fuzzer's own sequence, apart from the game's generator.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // 0 to n - 1 (n > 0).
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    bool OneIn(size_t n) { return Below(n) == 0; }
};

// ------------------------------------------------------------ the run's state

struct Settings {
    const FuzzDriver* driver = nullptr;
    long long runs = -1;
    double seconds = -1;
    uint64_t seed = 0;
    double timeLimit = 10;
    size_t memoryLimitMb = 2048;
    size_t maxLength = 0;
    std::string corpusDir;
    std::string artifactsDir = ".";
    bool replay = false;
    std::vector<std::string> patternDirs;
    std::vector<std::string> wholePaths;
};

Settings g_settings;
std::string g_folder;

// What a finding reports from a signal handler or another thread: plain
// buffers and atomics only.
const uint8_t* volatile g_input = nullptr;
volatile size_t g_inputSize = 0;
char g_artifactPrefix[4096];
std::atomic<int64_t> g_runStart{0}; // steady clock in ns; 0 between inputs
std::atomic<int64_t> g_runCpuStart{0}; // the main thread's processor time then
clockid_t g_mainCpuClock;
std::atomic<bool> g_reported{false};
std::atomic<size_t> g_heapBase{0};
size_t g_memoryLimit = 0;

int64_t ClockNs(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t NowNs()
{
    return ClockNs(CLOCK_MONOTONIC);
}

void Say(const char* text)
{
    ssize_t r = write(2, text, strlen(text));
    (void)r;
}

// Saves the current input once and tells where: async-signal-safe.
void Report(const char* kind, const char* what)
{
    if (g_reported.exchange(true)) return;
    const uint8_t* data = g_input;
    size_t size = g_inputSize;
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; data && i < size; ++i) hash = (hash ^ data[i]) * 0x100000001B3ull;
    char path[4200];
    size_t n = strlen(g_artifactPrefix);
    memcpy(path, g_artifactPrefix, n);
    for (const char* k = kind; *k && n < 4150; ++k) path[n++] = *k;
    path[n++] = '-';
    for (const char* d = g_settings.driver ? g_settings.driver->name : "?"; *d && n < 4170; ++d) path[n++] = *d;
    path[n++] = '-';
    for (int i = 15; i >= 0; --i) path[n++] = "0123456789abcdef"[(hash >> (4 * i)) & 15];
    path[n] = '\0';
    Say("\n==mz_fuzz== ");
    Say(what);
    Say("\n==mz_fuzz== input saved to ");
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        size_t done = 0;
        while (data && done < size) {
            ssize_t w = write(fd, data + done, size - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        close(fd);
        Say(path);
    } else {
        Say("(nowhere: the artifacts folder cannot be written)");
    }
    Say("\n");
}

void OnDeath()
{
    Report("crash", "sanitizer report");
}

void OnSignal(int sig)
{
    Report("crash", sig == SIGABRT ? "abort (an assertion or an uncaught exception)" : "fatal signal");
    signal(sig, SIG_DFL);
    raise(sig);
}

size_t HeapInUse()
{
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    // Without a sanitizer: the resident set, from /proc.
    long pages = 0, resident = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void OnMalloc(const volatile void*, size_t size)
{
    if (size > g_memoryLimit && g_runStart.load(std::memory_order_relaxed) != 0) {
        char what[96];
        snprintf(what, sizeof what, "one allocation of %zu bytes, over the memory limit", size);
        Report("oom", what);
        if (__sanitizer_print_stack_trace) __sanitizer_print_stack_trace();
        _exit(71);
    }
}

void OnFree(const volatile void*) {}

// Watches the input being run: its time and the heap it holds. The time limit
// counts the processor time the input takes, so a busy machine does not make
// findings of its own; ten times as long in real time catches a stuck wait.
void Watchdog()
{
    const int64_t limit = static_cast<int64_t>(g_settings.timeLimit * 1e9);
    for (;;) {
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        int64_t start = g_runStart.load(), cpuStart = g_runCpuStart.load();
        if (!start) continue;
        bool over = ClockNs(g_mainCpuClock) - cpuStart > limit || NowNs() - start > 10 * limit;
        if (over && g_runStart.load() == start) {
            Report("timeout", "an input ran past the time limit");
            _exit(70);
        }
        size_t heap = HeapInUse(), base = __sanitizer_get_current_allocated_bytes ? g_heapBase.load() : 0;
        if (g_runStart.load() == start && heap > base && heap - base > g_memoryLimit) {
            Report("oom", "an input held more heap than the memory limit");
            _exit(71);
        }
    }
}

// ------------------------------------------------------------ coverage

uint8_t g_virgin[kCoverageMapSize];
size_t g_edges = 0;

uint8_t Bucket(uint8_t count)
{
    if (count <= 3) return count == 3 ? 4 : count;
    if (count <= 7) return 8;
    if (count <= 15) return 16;
    if (count <= 31) return 32;
    if (count <= 127) return 64;
    return 128;
}

// Folds the last input's counters into what was seen: true for anything new.
bool NewCoverage()
{
    bool found = false;
    const uint64_t* words = reinterpret_cast<const uint64_t*>(mz_coverage_map);
    for (size_t w = 0; w < kCoverageMapSize / 8; ++w) {
        if (!words[w]) continue;
        for (size_t i = w * 8; i < w * 8 + 8; ++i) {
            uint8_t c = mz_coverage_map[i];
            if (!c) continue;
            uint8_t b = Bucket(c);
            if (b & ~g_virgin[i]) {
                if (!g_virgin[i]) ++g_edges;
                g_virgin[i] |= b;
                found = true;
            }
        }
    }
    return found;
}

long long g_executed = 0;

// The input being run, copied where a finding's report can read it from another
// thread: reserved once, so its storage never moves while a report may read it.
FuzzBytes g_current;

bool RunOne(const FuzzBytes& input)
{
    // A report in progress reads the last input: wait for it to end the process.
    while (g_reported.load()) pause();
    if (input.size() > g_current.capacity()) g_current.reserve(input.size());
    g_current.assign(input.begin(), input.end());
    g_input = g_current.data();
    g_inputSize = g_current.size();
    memset(mz_coverage_map, 0, kCoverageMapSize);
    mz_coverage_previous = 0;
    if (__sanitizer_get_current_allocated_bytes) g_heapBase = __sanitizer_get_current_allocated_bytes();
    g_runCpuStart = ClockNs(CLOCK_THREAD_CPUTIME_ID);
    g_runStart = NowNs();
    g_settings.driver->run(input.data(), input.size());
    g_runStart = 0;
    ++g_executed;
    return NewCoverage();
}

// ------------------------------------------------------------ seeds

bool MatchOne(const char* pattern, const char* name)
{
    if (!*pattern) return !*name;
    if (*pattern == '*') return MatchOne(pattern + 1, name) || (*name && MatchOne(pattern, name + 1));
    return *name && tolower(static_cast<unsigned char>(*pattern)) == tolower(static_cast<unsigned char>(*name)) &&
           MatchOne(pattern + 1, name + 1);
}

bool MatchesPatterns(const std::string& name, const char* patterns)
{
    std::string all = patterns;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        if (MatchOne(all.substr(start, end - start).c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

constexpr size_t kLargestSeed = 4u << 20;

void AddFile(const fs::path& p, std::vector<FuzzBytes>& out)
{
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > kLargestSeed) return;
    std::ifstream in(p, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AddPath(const fs::path& p, const char* patterns, std::vector<FuzzBytes>& out)
{
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && (!patterns || MatchesPatterns(it->path().filename().string(), patterns)))
                files.push_back(it->path());
        std::sort(files.begin(), files.end()); // the same order on every machine
        for (const fs::path& f : files) AddFile(f, out);
    } else if (!patterns || MatchesPatterns(p.filename().string(), patterns)) {
        AddFile(p, out);
    }
}

// Words of the seeds (names, numbers, quoted text) for the dictionary.
void HarvestWords(const FuzzBytes& seed, std::set<std::string>& words)
{
    auto wordChar = [](uint8_t c) { return isalnum(c) || c == '_' || c == '.' || c == '-' || c >= 0x80; };
    size_t i = 0;
    while (i < seed.size() && words.size() < 4096) {
        if (!wordChar(seed[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < seed.size() && wordChar(seed[j])) ++j;
        if (j - i >= 2 && j - i <= 32) words.emplace(reinterpret_cast<const char*>(&seed[i]), j - i);
        i = j;
    }
}

// ------------------------------------------------------------ mutations

const char* const kTextNumbers[] = {"0", "1", "-1", "2", "255", "256", "-128", "32767", "32768", "-32769", "65535",
                                    "65536", "16384", "16385", "46341", "2147483647", "-2147483648", "2147483648",
                                    "4294967295", "4294967296", "-4294967296", "9223372036854775807",
                                    "99999999999999999999", "1e39", "-1e39", "1e-50", "3.4e38", "1e308", "0.5", "-0.0",
                                    "nan", "inf", "center"};
const char* const kTextPieces[] = {"{", "}", "(", ")", ",", "=", ";", "\n", "\r\n", "'", "\"", "#", "/*", "*/", " "};
const uint32_t kInteresting[] = {0,     1,      2,          3,          4,          7,          8,         15,
                                 16,    31,     32,         63,         64,         100,        127,       128,
                                 255,   256,    512,        1000,       1024,       4096,       16384,     16385,
                                 32767, 32768,  65535,      65536,      0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE,
                                 0xFF,  0x8000, 0xFFFFFF00, 0x00FFFFFF};

class Mutator {
public:
    Mutator(Rng& rng, std::vector<FuzzBytes>& corpus, std::vector<std::string>& words, size_t maxLength)
        : m_rng(rng), m_corpus(corpus), m_words(words), m_max(maxLength)
    {
    }

    void Mutate(FuzzBytes& d)
    {
        int stack = 1 << m_rng.Below(5);
        for (int k = 0; k < stack; ++k) MutateOnce(d);
        if (d.size() > m_max) d.resize(m_max);
    }

private:
    size_t Pos(const FuzzBytes& d) { return d.empty() ? 0 : m_rng.Below(d.size()); }
    size_t Len(size_t most) { return 1 + m_rng.Below(std::max<size_t>(1, std::min<size_t>(most, m_rng.OneIn(4) ? 4096 : 32))); }

    void Put(FuzzBytes& d, size_t at, uint32_t v, int bytes, bool bigEndian)
    {
        for (int i = 0; i < bytes && at + i < d.size(); ++i)
            d[at + i] = static_cast<uint8_t>(v >> (8 * (bigEndian ? bytes - 1 - i : i)));
    }

    void Insert(FuzzBytes& d, size_t at, const uint8_t* b, size_t n)
    {
        if (d.size() + n > m_max) return;
        d.insert(d.begin() + static_cast<long>(at), b, b + n);
    }

    void InsertText(FuzzBytes& d, size_t at, const std::string& s, bool overwrite)
    {
        const auto* b = reinterpret_cast<const uint8_t*>(s.data());
        if (overwrite && at + s.size() <= d.size()) std::copy(b, b + s.size(), d.begin() + static_cast<long>(at));
        else Insert(d, at, b, s.size());
    }

    const std::string& Word()
    {
        static const std::string none;
        return m_words.empty() ? none : m_words[m_rng.Below(m_words.size())];
    }

    void MutateOnce(FuzzBytes& d)
    {
        switch (m_rng.Below(18)) {
        case 0: // one bit
            if (!d.empty()) d[Pos(d)] ^= static_cast<uint8_t>(1u << m_rng.Below(8));
            break;
        case 1: // one byte
            if (!d.empty()) d[Pos(d)] = static_cast<uint8_t>(m_rng.Next());
            break;
        case 2:
        case 3: { // an interesting value, 1, 2 or 4 bytes, either byte order
            if (d.empty()) break;
            int bytes = 1 << m_rng.Below(3);
            Put(d, Pos(d), kInteresting[m_rng.Below(std::size(kInteresting))], bytes, m_rng.OneIn(2));
            break;
        }
        case 4: { // a small step on a 1, 2 or 4-byte value
            if (d.empty()) break;
            size_t at = Pos(d);
            int bytes = 1 << m_rng.Below(3);
            bool big = m_rng.OneIn(2);
            uint32_t v = 0;
            for (int i = 0; i < bytes && at + i < d.size(); ++i) v |= uint32_t(d[at + i]) << (8 * (big ? bytes - 1 - i : i));
            v += static_cast<uint32_t>(static_cast<int32_t>(m_rng.Below(71)) - 35);
            Put(d, at, v, bytes, big);
            break;
        }
        case 5: { // delete a block
            if (d.empty()) break;
            size_t at = Pos(d), n = std::min(Len(d.size()), d.size() - at);
            d.erase(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + n));
            break;
        }
        case 6: { // copy a block of its own elsewhere, inserted or over
            if (d.empty()) break;
            size_t from = Pos(d), n = std::min(Len(d.size()), d.size() - from);
            FuzzBytes block(d.begin() + static_cast<long>(from), d.begin() + static_cast<long>(from + n));
            size_t to = m_rng.Below(d.size() + 1);
            if (m_rng.OneIn(2)) Insert(d, to, block.data(), block.size());
            else
                for (size_t i = 0; i < n && to + i < d.size(); ++i) d[to + i] = block[i];
            break;
        }
        case 7: { // random bytes, or one byte repeated
            size_t n = Len(64);
            FuzzBytes b(n);
            uint8_t fill = static_cast<uint8_t>(m_rng.Next());
            bool same = m_rng.OneIn(2);
            for (auto& x : b) x = same ? fill : static_cast<uint8_t>(m_rng.Next());
            Insert(d, m_rng.Below(d.size() + 1), b.data(), b.size());
            break;
        }
        case 8: { // splice with another input
            const FuzzBytes& other = m_corpus[m_rng.Below(m_corpus.size())];
            if (other.empty()) break;
            size_t cut = m_rng.Below(d.size() + 1), from = m_rng.Below(other.size());
            d.resize(cut);
            d.insert(d.end(), other.begin() + static_cast<long>(from), other.end());
            break;
        }
        case 9:
        case 10: // a word of the dictionary, inserted or over
            InsertText(d, m_rng.Below(d.size() + 1), Word(), m_rng.OneIn(2));
            break;
        case 11: // a piece of the scripts' syntax
            InsertText(d, m_rng.Below(d.size() + 1), kTextPieces[m_rng.Below(std::size(kTextPieces))], false);
            break;
        case 12:
        case 13: { // a number of the text replaced by an edge case
            if (d.empty()) break;
            size_t at = Pos(d);
            while (at < d.size() && !isdigit(d[at])) ++at;
            if (at == d.size()) break;
            size_t start = at, end = at;
            while (start > 0 && (isdigit(d[start - 1]) || d[start - 1] == '-' || d[start - 1] == '.')) --start;
            while (end < d.size() && (isdigit(d[end]) || d[end] == '.' || d[end] == 'e')) ++end;
            d.erase(d.begin() + static_cast<long>(start), d.begin() + static_cast<long>(end));
            InsertText(d, start, kTextNumbers[m_rng.Below(std::size(kTextNumbers))], false);
            break;
        }
        case 14: { // a whole line repeated or dropped
            if (d.empty()) break;
            size_t at = Pos(d), start = at, end = at;
            while (start > 0 && d[start - 1] != '\n') --start;
            while (end < d.size() && d[end] != '\n') ++end;
            if (end < d.size()) ++end;
            FuzzBytes line(d.begin() + static_cast<long>(start), d.begin() + static_cast<long>(end));
            if (m_rng.OneIn(2)) d.erase(d.begin() + static_cast<long>(start), d.begin() + static_cast<long>(end));
            else
                for (size_t k = 1 + m_rng.Below(4); k > 0; --k) Insert(d, start, line.data(), line.size());
            break;
        }
        case 15: // cut short
            if (!d.empty()) d.resize(m_rng.Below(d.size()));
            break;
        case 16: { // a byte that is a code page 932 lead byte, or a trail byte that looks like syntax
            static const uint8_t special[] = {0x81, 0x9F, 0xE0, 0xFC, 0x5C, 0x7B, 0x7D, 0x7C, 0x00, 0x0D, 0x0A};
            if (!d.empty()) d[Pos(d)] = special[m_rng.Below(std::size(special))];
            break;
        }
        default: { // a byte shuffled within a short range
            if (d.size() < 2) break;
            size_t a = Pos(d), b = std::min(d.size() - 1, a + m_rng.Below(8));
            std::swap(d[a], d[b]);
            break;
        }
        }
    }

    Rng& m_rng;
    std::vector<FuzzBytes>& m_corpus;
    std::vector<std::string>& m_words;
    size_t m_max;
};

// ------------------------------------------------------------ the program

void Usage()
{
    fprintf(stderr, "usage: mz_fuzz <driver> [--seeds DIR] [--runs N] [--seconds S] [--seed N] [--time-limit S]\n"
                    "       [--memory-limit MiB] [--max-length N] [--corpus DIR] [--artifacts DIR] [--replay] [path...]\n"
                    "drivers:");
    for (const FuzzDriver& d : Drivers()) fprintf(stderr, " %s", d.name);
    fprintf(stderr, "\n");
}

bool ParseArguments(int argc, char** argv)
{
    if (argc < 2) return false;
    for (const FuzzDriver& d : Drivers())
        if (strcmp(d.name, argv[1]) == 0) g_settings.driver = &d;
    if (!g_settings.driver) return false;
    g_settings.seed = static_cast<uint64_t>(NowNs());
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--replay") g_settings.replay = true;
        else if (a.rfind("--", 0) != 0) g_settings.wholePaths.push_back(fs::absolute(a).string());
        else if (!(v = value())) return false;
        else if (a == "--seeds") g_settings.patternDirs.push_back(fs::absolute(v).string());
        else if (a == "--runs") g_settings.runs = atoll(v);
        else if (a == "--seconds") g_settings.seconds = atof(v);
        else if (a == "--seed") g_settings.seed = strtoull(v, nullptr, 10);
        else if (a == "--time-limit") g_settings.timeLimit = atof(v);
        else if (a == "--memory-limit") g_settings.memoryLimitMb = static_cast<size_t>(atoll(v));
        else if (a == "--max-length") g_settings.maxLength = static_cast<size_t>(atoll(v));
        else if (a == "--corpus") g_settings.corpusDir = fs::absolute(v).string();
        else if (a == "--artifacts") g_settings.artifactsDir = v;
        else return false;
    }
    return true;
}

void SaveToCorpus(const FuzzBytes& input)
{
    if (g_settings.corpusDir.empty()) return;
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t b : input) hash = (hash ^ b) * 0x100000001B3ull;
    char name[32];
    snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    std::ofstream(fs::path(g_settings.corpusDir) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

void RemoveFolder()
{
    std::error_code ec;
    if (!g_folder.empty()) fs::remove_all(g_folder, ec);
}

} // namespace

bool RegisterFuzzDriver(const FuzzDriver& driver)
{
    Drivers().push_back(driver);
    return true;
}

const std::string& FuzzFolder()
{
    return g_folder;
}

std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = g_folder + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        if (size) fwrite(data, 1, size, f);
        fclose(f);
    }
    return path;
}

int main(int argc, char** argv)
{
    KeepRendererOnCallingThread();
    std::sort(Drivers().begin(), Drivers().end(),
              [](const FuzzDriver& a, const FuzzDriver& b) { return strcmp(a.name, b.name) < 0; });
    if (argc == 2 && strcmp(argv[1], "--list") == 0) {
        for (const FuzzDriver& d : Drivers()) printf("%s\n", d.name);
        return 0;
    }
    // The build's list of drivers to run in CI, checked against the program's.
    if (argc >= 2 && strcmp(argv[1], "--expect") == 0) {
        std::set<std::string> expected(argv + 2, argv + argc), actual;
        for (const FuzzDriver& d : Drivers()) actual.insert(d.name);
        for (const std::string& n : actual)
            if (!expected.count(n)) fprintf(stderr, "mz_fuzz: driver %s is not run by the build\n", n.c_str());
        for (const std::string& n : expected)
            if (!actual.count(n)) fprintf(stderr, "mz_fuzz: no driver %s\n", n.c_str());
        return expected == actual ? 0 : 1;
    }
    if (!ParseArguments(argc, argv)) {
        Usage();
        return 2;
    }
    const FuzzDriver& driver = *g_settings.driver;
    if (!g_settings.maxLength) g_settings.maxLength = driver.maxLength;
    g_memoryLimit = g_settings.memoryLimitMb << 20;
    std::string prefix = fs::absolute(g_settings.artifactsDir).string() + "/";
    if (prefix.size() >= sizeof g_artifactPrefix - 64) prefix = "./";
    strcpy(g_artifactPrefix, prefix.c_str());
    if (!g_settings.corpusDir.empty()) fs::create_directories(g_settings.corpusDir);

    // Seeds: built in code, folders filtered by the driver's patterns, paths taken whole.
    std::vector<FuzzBytes> seeds;
    if (driver.seeds) seeds = driver.seeds();
    for (const std::string& d : g_settings.patternDirs) AddPath(d, driver.seedPatterns, seeds);
    for (const std::string& p : g_settings.wholePaths) AddPath(p, nullptr, seeds);
    if (!g_settings.corpusDir.empty()) AddPath(g_settings.corpusDir, nullptr, seeds);

    // A private working folder: readers that write (logs, saved settings) write there.
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mz_fuzz.XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    if (!made || chdir(made) != 0) {
        fprintf(stderr, "mz_fuzz: no working folder\n");
        return 2;
    }
    g_folder = made;
    atexit(RemoveFolder);

    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(OnDeath);
    if (__sanitizer_install_malloc_and_free_hooks) __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    // A sanitizer handles the faults it knows; an abort it leaves alone.
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        if (sig == SIGABRT || !__sanitizer_set_death_callback) signal(sig, OnSignal);
    pthread_getcpuclockid(pthread_self(), &g_mainCpuClock);
    std::thread(Watchdog).detach();

    g_current.reserve(std::max(g_settings.maxLength, kLargestSeed));
    if (driver.init) driver.init();
    const int64_t started = NowNs();
    auto elapsed = [&] { return static_cast<double>(NowNs() - started) / 1e9; };

    std::vector<FuzzBytes> corpus, unique;
    std::set<std::string> harvested;
    std::set<uint64_t> seen;
    long long seedRuns = 0;
    for (const FuzzBytes& s : seeds) {
        uint64_t hash = 0xCBF29CE484222325ull;
        for (uint8_t b : s) hash = (hash ^ b) * 0x100000001B3ull;
        if (!seen.insert(hash ^ s.size()).second) continue;
        HarvestWords(s, harvested);
        ++seedRuns;
        unique.push_back(s);
        if (RunOne(s) || corpus.empty()) corpus.push_back(s);
    }
    // Readers built without coverage hooks report no edges: plain mutation of every seed.
    if (g_edges == 0) corpus = std::move(unique);
    if (corpus.empty()) corpus.push_back(FuzzBytes());

    long long mutated = 0;
    if (!g_settings.replay) {
        std::vector<std::string> words(driver.words.begin(), driver.words.end());
        words.insert(words.end(), harvested.begin(), harvested.end());
        for (const char* n : kTextNumbers) words.emplace_back(n);
        Rng rng(g_settings.seed);
        Mutator mutator(rng, corpus, words, g_settings.maxLength);
        double nextStatus = 10;
        while ((g_settings.runs < 0 || mutated < g_settings.runs) &&
               (g_settings.seconds < 0 || elapsed() < g_settings.seconds)) {
            FuzzBytes input = corpus[rng.Below(corpus.size())];
            mutator.Mutate(input);
            ++mutated;
            if (RunOne(input)) {
                SaveToCorpus(input);
                corpus.push_back(std::move(input));
            }
            if (g_settings.seconds >= 30 && elapsed() >= nextStatus) {
                fprintf(stderr, "mz_fuzz %s: %lld inputs, %zu edges, corpus %zu, %.0f s\n", driver.name, g_executed,
                        g_edges, corpus.size(), elapsed());
                nextStatus += 60;
            }
        }
    }
    double t = elapsed();
    printf("mz_fuzz %s: %lld inputs run (%lld seeds, %lld mutated) in %.1f s, %.0f a second; %zu edges, corpus %zu\n",
           driver.name, g_executed, seedRuns, mutated, t, t > 0 ? static_cast<double>(g_executed) / t : 0.0, g_edges,
           corpus.size());
    return 0;
}
