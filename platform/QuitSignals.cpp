#include "platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_signal{0};
std::atomic<bool> g_taken{false};
std::atomic<int> g_status{0};
sem_t g_arrived;
static_assert(std::atomic<int>::is_always_lock_free, "the handler may touch only lock-free atomics");

std::mutex g_saveLock;
std::condition_variable g_saveDone;
int g_saves = 0;

// Only what a signal handler may do: note the signal, wake the watch.
void OnQuitSignal(int signal)
{
    int none = 0;
    if (g_signal.compare_exchange_strong(none, signal)) sem_post(&g_arrived);
}

void Watch(sigset_t taken, int graceMs, void (*lastWords)(int, int), int saveBoundMs)
{
    // The one thread the signals reach: their handler interrupts only this
    // thread's waits, which carry on.
    pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
    while (sem_wait(&g_arrived) != 0 && errno == EINTR) {
    }
    timespec left{graceMs / 1000, (graceMs % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    if (lastWords) lastWords(g_signal.load(), graceMs);
    // Saves may still begin while this waits; once none is under way the lock
    // is kept to the end, so none begins that could not finish.
    std::unique_lock<std::mutex> lock(g_saveLock);
    g_saveDone.wait_for(lock, std::chrono::milliseconds(saveBoundMs), [] { return g_saves == 0; });
    _exit(g_status.load());
}

}  // namespace

void EndOnQuitSignals(int graceMs, void (*lastWords)(int, int), int saveBoundMs)
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The process has ended only once every thread has run to its end, and
    // the last one frees its memory. Mesa's shader disk cache writes from a
    // thread it puts at the lowest priority; on a busy machine such a thread
    // waits seconds for the processor, at the program's normal end (Mesa
    // joins it) and at the forced one alike. Without the cache no thread of
    // the program runs below its own priority; the user may still ask for it.
    if (!std::getenv("MESA_SHADER_CACHE_DISABLE") && !std::getenv("MESA_GLSL_CACHE_DISABLE"))
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // Installed before SDL starts, these keep SDL from installing its own
    // (it takes only signals left at their default).
    sem_init(&g_arrived, 0, 0);
    sigset_t taken;
    sigemptyset(&taken);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
        sigaddset(&taken, signal);
    }
    // A handler run on any other thread would end the wait that thread is in
    // (a timed wait ends early, and GStreamer reads that as a failed state
    // change), so this thread and all it starts keep them blocked.
    pthread_sigmask(SIG_BLOCK, &taken, nullptr);
    std::thread(Watch, taken, graceMs, lastWords, saveBoundMs).detach();
}

int GetQuitSignal()
{
    return g_signal.load();
}

bool TakeQuitRequest()
{
    return g_signal.load() != 0 && !g_taken.exchange(true);
}

void SetQuitStatus(int status)
{
    g_status.store(status);
}

SaveUnderWay::SaveUnderWay()
{
    std::lock_guard<std::mutex> lock(g_saveLock);
    ++g_saves;
}

SaveUnderWay::~SaveUnderWay()
{
    std::lock_guard<std::mutex> lock(g_saveLock);
    --g_saves;
    g_saveDone.notify_all();
}
