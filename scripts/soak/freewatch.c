// A write-after-free watch for the soak, preloaded into the game alone
// (GAME_PRELOAD): every freed block of up to 4 KB is filled with a pattern and
// held back in a ring (FREEWATCH_ENTRIES, a million by default) before it
// really goes; a block whose pattern changed by then was written after its
// free, by any library, instrumented or not. Each such block is reported to
// FREEWATCH_LOG (else standard error) with its changed bytes and the caller
// of its free, or the whole stack of the free with FREEWATCH_BT=1.
// FREEWATCH_KEEP=1 leaves each freed block's bytes as they were and keeps a
// copy to compare instead: a late write that first reads the block (a mutex's
// unlock reads its kind, and writes nothing into a kind the pattern garbled)
// then writes as it does in a program without the watch. The ring is checked
// as a whole when the process ends, by exit or by _exit.
//
//   cc -O2 -shared -fPIC -o freewatch.so freewatch.c -lpthread -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <malloc.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <fcntl.h>
#include <errno.h>

extern void* __libc_malloc(size_t);
extern void __libc_free(void*);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void* __libc_valloc(size_t);
extern void* __libc_pvalloc(size_t);

#define DEPTH 14
#define MAXN 4096
#define PAT 0xA5
typedef struct { void* p; unsigned char* copy; uint32_t n; uint16_t nbt; uint16_t tid; void* bt[DEPTH]; } Ent;
static Ent* ring;
static size_t cap, head, count;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static __thread int inhook;
static int outfd = 2;
static int ready;
static int fullbt;
static int keep;
// The unwinder's own code: it frees with its lock held (__deregister_frame,
// when a JIT drops its code), and a backtrace there would wait on that lock.
static uintptr_t unwinder_lo, unwinder_hi;
static int finished, checked;
static unsigned long reports;

static void report(Ent* e)
{
    unsigned char* b = e->p;
    char line[512];
    int len = snprintf(line, sizeof line, "FREEWATCH pid %d: block %p size %u changed after free (freed by tid %u):",
                       getpid(), e->p, e->n, e->tid);
    write(outfd, line, len);
    int shown = 0;
    for (uint32_t i = 0; i < e->n && shown < 24; ++i) {
        unsigned char was = e->copy ? e->copy[i] : PAT;
        if (b[i] != was) {
            len = e->copy ? snprintf(line, sizeof line, " [%u]=%02x (was %02x)", i, b[i], was)
                          : snprintf(line, sizeof line, " [%u]=%02x", i, b[i]);
            write(outfd, line, len);
            ++shown;
        }
    }
    write(outfd, "\n", 1);
    backtrace_symbols_fd(e->bt, e->nbt, outfd);
    write(outfd, "----\n", 5);
}

static int changed(const Ent* e)
{
    const unsigned char* b = e->p;
    if (e->copy) return memcmp(b, e->copy, e->n) != 0;
    for (uint32_t i = 0; i < e->n; ++i)
        if (b[i] != PAT) return 1;
    return 0;
}

static void check_and_release(Ent* e)
{
    if (changed(e) && __atomic_fetch_add(&reports, 1, __ATOMIC_RELAXED) < 200) report(e);
    __libc_free(e->copy);
    __libc_free(e->p);
}

static int find_object(struct dl_phdr_info* info, size_t size, void* data)
{
    uintptr_t at = (uintptr_t)data, lo = UINTPTR_MAX, hi = 0;
    (void)size;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* ph = &info->dlpi_phdr[i];
        if (ph->p_type != PT_LOAD) continue;
        uintptr_t a = info->dlpi_addr + ph->p_vaddr;
        if (a < lo) lo = a;
        if (a + ph->p_memsz > hi) hi = a + ph->p_memsz;
    }
    if (at < lo || at >= hi) return 0;
    unwinder_lo = lo;
    unwinder_hi = hi;
    return 1;
}

__attribute__((constructor)) static void init(void)
{
    inhook = 1;
    const char* c = getenv("FREEWATCH_ENTRIES");
    cap = c ? strtoul(c, 0, 10) : (1u << 20);
    ring = __libc_calloc(cap, sizeof(Ent));
    const char* f = getenv("FREEWATCH_LOG");
    if (f) { int fd = open(f, O_WRONLY | O_CREAT | O_APPEND, 0644); if (fd >= 0) outfd = fd; }
    const char* bt_env = getenv("FREEWATCH_BT");
    fullbt = bt_env && *bt_env == '1';
    const char* keep_env = getenv("FREEWATCH_KEEP");
    keep = keep_env && *keep_env == '1';
    void* bt[4];
    backtrace(bt, 4);  // loads the unwinder now
    void* gcc = dlopen("libgcc_s.so.1", RTLD_LAZY | RTLD_NOLOAD);
    void* unwinder = gcc ? dlsym(gcc, "_Unwind_Find_FDE") : NULL;
    if (unwinder) dl_iterate_phdr(find_object, unwinder);
    ready = ring != 0;
    inhook = 0;
}

static void watch_free(void* p, void* caller)
{
    if (!p) return;
    if (!ready || inhook) { __libc_free(p); return; }
    size_t n = malloc_usable_size(p);
    if (n > MAXN) { __libc_free(p); return; }
    inhook = 1;
    Ent e;
    e.p = p; e.n = (uint32_t)n; e.tid = (uint16_t)gettid();
    uintptr_t from = (uintptr_t)caller;
    if (fullbt && !(from >= unwinder_lo && from < unwinder_hi)) e.nbt = (uint16_t)backtrace(e.bt, DEPTH);
    else { e.bt[0] = caller; e.nbt = 1; }
    e.copy = NULL;
    if (keep) {
        e.copy = __libc_malloc(n ? n : 1);
        if (e.copy) memcpy(e.copy, p, n);
        else memset(p, PAT, n);
    } else {
        memset(p, PAT, n);
    }
    Ent old; int have = 0;
    pthread_mutex_lock(&lock);
    if (finished) {  // the ring has been checked: blocks go at once
        pthread_mutex_unlock(&lock);
        __libc_free(e.copy);
        __libc_free(p);
        inhook = 0;
        return;
    }
    if (count == cap) { old = ring[head]; have = 1; } else ++count;
    ring[head] = e;
    head = (head + 1) % cap;
    pthread_mutex_unlock(&lock);
    if (have) check_and_release(&old);
    inhook = 0;
}

void free(void* p) { watch_free(p, __builtin_return_address(0)); }
void cfree(void* p) { watch_free(p, __builtin_return_address(0)); }
void* malloc(size_t n) { return __libc_malloc(n); }
void* calloc(size_t a, size_t b) { return __libc_calloc(a, b); }
void* memalign(size_t a, size_t n) { return __libc_memalign(a, n); }
void* aligned_alloc(size_t a, size_t n) { return __libc_memalign(a, n); }
void* valloc(size_t n) { return __libc_valloc(n); }
void* pvalloc(size_t n) { return __libc_pvalloc(n); }
int posix_memalign(void** out, size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* realloc(void* p, size_t n)
{
    if (!p) return __libc_malloc(n);
    if (n == 0) { watch_free(p, __builtin_return_address(0)); return NULL; }
    size_t old = malloc_usable_size(p);
    void* q = __libc_malloc(n);
    if (!q) return NULL;
    memcpy(q, p, old < n ? old : n);
    watch_free(p, __builtin_return_address(0));
    return q;
}
void* reallocarray(void* p, size_t a, size_t b)
{
    size_t n;
    if (__builtin_mul_overflow(a, b, &n)) { errno = ENOMEM; return NULL; }
    return realloc(p, n);
}

// Once, at the end, whichever way it comes. The ring is taken out of use
// first and checked without the lock: a report looks up symbols under the
// loader's lock, which a thread freeing inside dlclose holds while it waits
// for this one.
static void check_all(void)
{
    if (!ready) return;
    inhook = 1;
    pthread_mutex_lock(&lock);
    int first = !finished;
    finished = 1;
    size_t n = count, at = head;
    pthread_mutex_unlock(&lock);
    if (!first) {
        // An _exit while exit's check runs waits for it to finish.
        while (!__atomic_load_n(&checked, __ATOMIC_ACQUIRE)) {
            struct timespec t = {0, 1000000};
            nanosleep(&t, NULL);
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Ent* e = &ring[(at + cap - n + i) % cap];
        if (changed(e) && __atomic_fetch_add(&reports, 1, __ATOMIC_RELAXED) < 200) report(e);
    }
    char line[128];
    int len = snprintf(line, sizeof line, "FREEWATCH pid %d: end, %lu reports\n", getpid(), reports);
    write(outfd, line, len);
    __atomic_store_n(&checked, 1, __ATOMIC_RELEASE);
}

__attribute__((destructor)) static void fini(void) { check_all(); }

void _exit(int status)
{
    check_all();
    void (*real)(int) = (void (*)(int))dlsym(RTLD_NEXT, "_exit");
    real(status);
    __builtin_unreachable();
}
void _Exit(int status) { _exit(status); }
