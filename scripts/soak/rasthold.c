// A forced window for the software renderer's fence race, preloaded: a
// thread whose name starts with RASTHOLD_THREADS ("llvmpipe-", the
// renderer's rasterizer threads, by default) is held between each
// pthread_cond_broadcast and its next pthread_mutex_unlock, with the mutex
// still locked, for RASTHOLD_US microseconds (2000) at most. A rasterizer
// thread signalling a fence is held there; a main thread that frees a fence
// it saw finished without taking that mutex frees it under the held thread,
// whose unlock then writes into the freed block (freewatch.c, preloaded after
// this one with FREEWATCH_KEEP=1, reports the write; with tcache and fastbins
// off, GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0, the
// allocator trips over it).
//
// The hold ends, or is not made, while another thread waits for that mutex
// (a second signaller of the same fence, or a thread waiting on the fence
// properly, which takes the mutex before it goes on); it ends early once the
// block holding the mutex has been freed (the unlock then follows the free at
// once, whichever thread count the renderer has), or when the process's main
// thread, the one that draws and frees fences, waits on a condition itself
// (it can free nothing until it wakes, and may be waiting for the held
// thread's work): the renderer is held up no more than it takes.
//
//   cc -O2 -shared -fPIC -o rasthold.so rasthold.c -ldl
//   LD_PRELOAD=./rasthold.so:./freewatch.so FREEWATCH_KEEP=1 PROGRAM
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

extern void __libc_free(void*);

typedef int (*CondFn)(pthread_cond_t*);
typedef int (*MutexFn)(pthread_mutex_t*);
typedef void (*FreeFn)(void*);
typedef int (*WaitFn)(pthread_cond_t*, pthread_mutex_t*);
typedef int (*TimedWaitFn)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);

static CondFn real_broadcast;
static MutexFn real_lock, real_unlock;
static FreeFn next_free;
static WaitFn real_wait;
static TimedWaitFn real_timedwait;
static long hold_us = 2000;
static const char* prefix = "llvmpipe-";

// A slot for each held thread: the mutex it holds, and whether its hold may end.
#define SLOTS 64
static _Atomic(pthread_mutex_t*) held[SLOTS];
static atomic_int release[SLOTS];
static atomic_int slots_taken, holding;
// The mutex each thread waits for (to lock it, or on a condition with it), a
// slot a thread.
#define WAITERS 512
static _Atomic(pthread_mutex_t*) waiting[WAITERS];
static atomic_int waiters_taken;
static __thread int waiter = -1;
// 0 not looked at yet, 1 a thread to hold, 2 any other
static __thread int kind;
static __thread int armed;
static __thread int slot = -1;

static void resolve(void)
{
    // The broadcast every program links against today, not the old ABI's.
    if (!real_broadcast) real_broadcast = (CondFn)dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2");
    if (!real_broadcast) real_broadcast = (CondFn)dlsym(RTLD_NEXT, "pthread_cond_broadcast");
    if (!real_lock) real_lock = (MutexFn)dlsym(RTLD_NEXT, "pthread_mutex_lock");
    if (!real_unlock) real_unlock = (MutexFn)dlsym(RTLD_NEXT, "pthread_mutex_unlock");
    if (!next_free) next_free = (FreeFn)dlsym(RTLD_NEXT, "free");
    if (!real_wait) real_wait = (WaitFn)dlvsym(RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2");
    if (!real_wait) real_wait = (WaitFn)dlsym(RTLD_NEXT, "pthread_cond_wait");
    if (!real_timedwait)
        real_timedwait = (TimedWaitFn)dlvsym(RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2");
    if (!real_timedwait) real_timedwait = (TimedWaitFn)dlsym(RTLD_NEXT, "pthread_cond_timedwait");
}

__attribute__((constructor)) static void init(void)
{
    const char* us = getenv("RASTHOLD_US");
    if (us) hold_us = strtol(us, NULL, 10);
    const char* p = getenv("RASTHOLD_THREADS");
    if (p && *p) prefix = p;
    resolve();
}

static long now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

// Ends the holds on mutexes in [from, to).
static void release_in(const char* from, const char* to)
{
    for (int i = 0; i < SLOTS; ++i) {
        const char* m = (const char*)atomic_load(&held[i]);
        if (m && m >= from && m < to) atomic_store(&release[i], 1);
    }
}

static void release_all(void)
{
    for (int i = 0; i < SLOTS; ++i)
        if (atomic_load(&held[i])) atomic_store(&release[i], 1);
}

static int waited_on(pthread_mutex_t* mutex)
{
    const int n = atomic_load(&waiters_taken);
    for (int i = 0; i < n && i < WAITERS; ++i)
        if (atomic_load(&waiting[i]) == mutex) return 1;
    return 0;
}

static void begin_wait(pthread_mutex_t* mutex)
{
    if (waiter < 0 && atomic_load(&waiters_taken) < WAITERS) waiter = atomic_fetch_add(&waiters_taken, 1);
    if (waiter >= 0 && waiter < WAITERS) atomic_store(&waiting[waiter], mutex);
}

static void end_wait(void)
{
    if (waiter >= 0 && waiter < WAITERS) atomic_store(&waiting[waiter], NULL);
}

// The main thread's wait ends the holds.
static void begin_cond_wait(pthread_mutex_t* mutex)
{
    begin_wait(mutex);
    if (atomic_load(&holding) > 0 && gettid() == getpid()) release_all();
}

int pthread_cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex)
{
    if (!real_wait) resolve();
    begin_cond_wait(mutex);
    int r = real_wait(cond, mutex);
    end_wait();
    return r;
}

int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* until)
{
    if (!real_timedwait) resolve();
    begin_cond_wait(mutex);
    int r = real_timedwait(cond, mutex, until);
    end_wait();
    return r;
}

int pthread_cond_broadcast(pthread_cond_t* cond)
{
    if (!real_broadcast) resolve();
    if (kind == 0) {
        char name[16] = "";
        prctl(PR_GET_NAME, name, 0, 0, 0);
        kind = strncmp(name, prefix, strlen(prefix)) == 0 ? 1 : 2;
    }
    int r = real_broadcast(cond);
    if (kind == 1) armed = 1;
    return r;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (!real_lock) resolve();
    begin_wait(mutex);
    int r = real_lock(mutex);
    end_wait();
    return r;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    if (!real_unlock) resolve();
    if (armed) {
        armed = 0;
        if (waited_on(mutex)) return real_unlock(mutex);
        if (slot < 0 && atomic_load(&slots_taken) < SLOTS) slot = atomic_fetch_add(&slots_taken, 1);
        const int s = slot >= 0 && slot < SLOTS ? slot : -1;
        if (s >= 0) {
            atomic_store(&release[s], 0);
            atomic_store(&held[s], mutex);
            atomic_fetch_add(&holding, 1);
        }
        const long end = now_us() + hold_us;
        while (now_us() < end && !(s >= 0 && atomic_load(&release[s])) && !waited_on(mutex)) {
            struct timespec t = {0, 20000};
            nanosleep(&t, NULL);
        }
        if (s >= 0) {
            atomic_store(&held[s], NULL);
            atomic_fetch_sub(&holding, 1);
        }
    }
    return real_unlock(mutex);
}

void free(void* p)
{
    if (!next_free) {
        __libc_free(p);  // while the loader looks the names up
        return;
    }
    if (!p || atomic_load(&holding) == 0) {
        next_free(p);
        return;
    }
    // The held thread goes on only once the block is gone (and a watch
    // preloaded after this one has taken its picture of it).
    const size_t n = malloc_usable_size(p);
    next_free(p);
    release_in((const char*)p, (const char*)p + n);
}
