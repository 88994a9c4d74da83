// Preloaded into the content check by content_check_cli_test: the first open
// of a path ending in MZ_OPEN_HOLD is held from the moment it writes "held"
// into the folder MZ_OPEN_HOLD_DIR, for a minute at most; then the open goes
// on. A signal sent in between lands in the middle of that read however slow
// the machine.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// Set to 1 by the first path that matches, and never cleared, so only one open in the whole
// process is ever held; every later match, on any thread, passes straight through.
static atomic_int g_held;

// Returns at once unless both variables are set and the path ends with the tail. For example, tail
// "x.cfg" and path "/a/x.cfg" give n = 8 and t = 5, so the comparison starts at path + 3.
static void HoldAt(const char* path)
{
    const char* tail = getenv("MZ_OPEN_HOLD");
    const char* dir = getenv("MZ_OPEN_HOLD_DIR");
    if (!path || !tail || !dir) return;
    const size_t n = strlen(path), t = strlen(tail);
    // atomic_exchange hands back the old value: the first matching caller sees 0 and goes on to
    // hold, and each later one sees 1 and returns.
    if (n < t || strcmp(path + n - t, tail) != 0 || atomic_exchange(&g_held, 1)) return;
    char note[4096];
    snprintf(note, sizeof note, "%s/held", dir);
    // The file is created empty: its name is the signal to the test. A failure to create it is
    // ignored and the hold still happens.
    const int fd = open(note, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
    struct timespec now, end;
    // The deadline is 60 seconds on the monotonic clock, so a change to the wall clock can neither
    // shorten nor stretch the hold.
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += 60;
    // Sleeps in 1 ms steps until the deadline. A signal that cuts a nanosleep short only ends that
    // step; the loop checks the time again and goes on waiting.
    do {
        struct timespec ms = {0, 1000000};
        nanosleep(&ms, NULL);
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (now.tv_sec < end.tv_sec || (now.tv_sec == end.tv_sec && now.tv_nsec < end.tv_nsec));
}

// Pointer types matching the real entries, so that the next definitions found by dlsym can be
// called through them.
typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);
typedef FILE* (*FopenFn)(const char*, const char*);

// Each entry to a file by name: held when it is the one, then passed on.
#define MODE_OF(flags)                                                                     \
    mode_t mode = 0;                                                                       \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {                           \
        va_list args;                                                                      \
        va_start(args, flags);                                                             \
        mode = (mode_t)va_arg(args, int);                                                  \
        va_end(args);                                                                      \
    }
// The real entry is looked up once with RTLD_NEXT and cached. The mode is read from the variadic
// arguments only when O_CREAT or O_TMPFILE asks for one; O_TMPFILE shares bits with O_DIRECTORY,
// so it is tested with ==. The hold comes before the real open, so the caller blocks before the
// file is touched.
#define HELD_OPEN(name)                                                                    \
    __attribute__((visibility("default"))) int name(const char* path, int flags, ...)     \
    {                                                                                      \
        static OpenFn real;                                                                \
        if (!real) real = (OpenFn)dlsym(RTLD_NEXT, #name);                                 \
        MODE_OF(flags)                                                                     \
        HoldAt(path);                                                                      \
        return real(path, flags, mode);                                                    \
    }
// The path is matched by its text alone, so a path relative to dir that ends with the tail is held
// as well.
#define HELD_OPENAT(name)                                                                  \
    __attribute__((visibility("default"))) int name(int dir, const char* path, int flags, ...) \
    {                                                                                      \
        static OpenAtFn real;                                                              \
        if (!real) real = (OpenAtFn)dlsym(RTLD_NEXT, #name);                               \
        MODE_OF(flags)                                                                     \
        HoldAt(path);                                                                      \
        return real(dir, path, flags, mode);                                               \
    }
// fopen takes no mode bits; the hold still comes before the real call.
#define HELD_FOPEN(name)                                                                   \
    __attribute__((visibility("default"))) FILE* name(const char* path, const char* how)  \
    {                                                                                      \
        static FopenFn real;                                                               \
        if (!real) real = (FopenFn)dlsym(RTLD_NEXT, #name);                                \
        HoldAt(path);                                                                      \
        return real(path, how);                                                            \
    }

// Both the plain names and the 64-bit names are replaced, so the hold happens whichever of them
// the program calls.
HELD_OPEN(open)
HELD_OPEN(open64)
HELD_OPENAT(openat)
HELD_OPENAT(openat64)
HELD_FOPEN(fopen)
HELD_FOPEN(fopen64)
