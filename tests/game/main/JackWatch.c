// Preloaded into the game by its tests. Records every JACK client the process
// opens and holds each thread the JACK library starts JACKWATCH_DELAY_MS
// before it runs, as a loaded machine may: the library's test of a server
// gives up on its message thread after about a second and frees the object
// the thread still runs on. With JACKWATCH_HOLD_GRAPH=N the process's Nth
// media graph (a playbin) waits before it is made until the file JACKWATCH_GO
// exists (a minute at most), and only the threads created after that are held
// back. Lines go to the file JACKWATCH_LOG:
//   loaded                 the watch is in a process
//   open <client name>     a jack_client_open call
//   held                   a thread of the library created, held back
//   released               such a thread let run
//   graph <n>              the nth playbin made
//   waits, goes            the graph held, and let go
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*CreateFn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
typedef void* (*OpenFn)(const char*, int, int*, ...);

enum { kJackServerName = 0x04 };  // jack_options_t's JackServerName

static void record(const char* what, const char* detail)
{
    const char* path = getenv("JACKWATCH_LOG");
    if (!path) return;
    char line[256];
    int n = snprintf(line, sizeof line, "%s%s%s\n", what, detail ? " " : "", detail ? detail : "");
    if (n <= 0) return;
    if (n >= (int)sizeof line) n = (int)sizeof line - 1;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t w = write(fd, line, (size_t)n);
    (void)w;
    close(fd);
}

// Threads are held back from the start unless a graph is to wait first.
static int g_late;

static int Late(void)
{
    return __atomic_load_n(&g_late, __ATOMIC_ACQUIRE);
}

__attribute__((constructor)) static void announce(void)
{
    g_late = getenv("JACKWATCH_HOLD_GRAPH") ? 0 : 1;
    record("loaded", NULL);
}

void* jack_client_open(const char* name, int options, int* status, ...)
{
    record("open", name);
    // The library came in with the plugin that calls it, outside the global scope.
    void* lib = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD);
    OpenFn real = lib ? (OpenFn)dlsym(lib, "jack_client_open") : NULL;
    if (lib) dlclose(lib);
    if (!real) {
        if (status) *status = 0x01;  // JackFailure
        return NULL;
    }
    if (options & kJackServerName) {
        va_list ap;
        va_start(ap, status);
        const char* server = va_arg(ap, const char*);
        va_end(ap);
        return real(name, options, status, server);
    }
    return real(name, options, status);
}

typedef void* (*MakeFn)(const char*, const char*);
typedef int (*SetStateFn)(void*, int);

enum { kGstStateNull = 1, kMaxGraphs = 256 };

// The playbins made and not yet closed, by number less one (a closed one's
// memory may come back as another element).
static void* g_graphs[kMaxGraphs];

void* gst_element_factory_make(const char* factory, const char* name)
{
    static MakeFn real;
    static int graphs;
    if (!real) real = (MakeFn)dlsym(RTLD_NEXT, "gst_element_factory_make");
    if (factory && strcmp(factory, "playbin") == 0) {
        const int n = __atomic_add_fetch(&graphs, 1, __ATOMIC_ACQ_REL);
        char number[16];
        snprintf(number, sizeof number, "%d", n);
        record("graph", number);
        const char* hold = getenv("JACKWATCH_HOLD_GRAPH");
        const char* go = getenv("JACKWATCH_GO");
        if (hold && go && atoi(hold) == n) {
            record("waits", NULL);
            for (int i = 0; i < 12000 && access(go, F_OK) != 0; ++i) {
                struct timespec step = {0, 5000000L};
                nanosleep(&step, NULL);
            }
            __atomic_store_n(&g_late, 1, __ATOMIC_RELEASE);
            record("goes", NULL);
        }
        void* made = real(factory, name);
        if (n <= kMaxGraphs) __atomic_store_n(&g_graphs[n - 1], made, __ATOMIC_RELEASE);
        return made;
    }
    return real(factory, name);
}

int gst_element_set_state(void* element, int state)
{
    static SetStateFn real;
    if (!real) real = (SetStateFn)dlsym(RTLD_NEXT, "gst_element_set_state");
    int n = 0;
    for (int i = 0; element && state == kGstStateNull && i < kMaxGraphs && !n; ++i) {
        if (__atomic_load_n(&g_graphs[i], __ATOMIC_ACQUIRE) == element) n = i + 1;
    }
    if (!n) return real(element, state);
    char number[16];
    snprintf(number, sizeof number, "%d", n);
    record("close", number);
    const int r = real(element, state);
    record("closed", number);
    __atomic_store_n(&g_graphs[n - 1], NULL, __ATOMIC_RELEASE);
    return r;
}

struct Held {
    void* (*start)(void*);
    void* arg;
};

static void* runLate(void* p)
{
    struct Held held = *(struct Held*)p;
    free(p);
    const char* text = getenv("JACKWATCH_DELAY_MS");
    long ms = text ? atol(text) : 0;
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    record("released", NULL);
    return held.start(held.arg);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    static CreateFn real;
    if (!real) real = (CreateFn)dlsym(RTLD_NEXT, "pthread_create");
    Dl_info caller;
    if (Late() && dladdr(__builtin_return_address(0), &caller) && caller.dli_fname &&
        strstr(caller.dli_fname, "/libjack.so")) {
        struct Held* held = malloc(sizeof *held);
        if (held) {
            held->start = start;
            held->arg = arg;
            record("held", NULL);
            int r = real(thread, attr, runLate, held);
            if (r != 0) free(held);
            return r;
        }
    }
    return real(thread, attr, start, arg);
}
