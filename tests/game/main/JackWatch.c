// Preloaded into the game by its tests. Records every JACK client the process
// opens and holds each thread the JACK library starts JACKWATCH_DELAY_MS
// before it runs, as a loaded machine may: the library's test of a server
// gives up on its message thread after about a second and frees the object
// the thread still runs on. Lines go to the file JACKWATCH_LOG:
//   loaded                 the watch is in a process
//   open <client name>     a jack_client_open call
//   held                   a thread of the library created, held back
//   released               such a thread let run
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

__attribute__((constructor)) static void announce(void)
{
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
    if (dladdr(__builtin_return_address(0), &caller) && caller.dli_fname && strstr(caller.dli_fname, "/libjack.so")) {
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
