// The game program's own frames, timed from outside: a preload that writes,
// at each SDL_GL_SwapWindow (the present of every frame), the monotonic clock
// and the process's CPU time in nanoseconds to FRAMECLOCK_LOG, a line a
// frame. bench/real_demo.py runs the game's attract demo under it.
//
//   cc -O2 -shared -fPIC -o frameclock.so frameclock.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFn)(void*);
static SwapFn real_swap;
static int fd = -1;

__attribute__((constructor)) static void init(void)
{
    const char* f = getenv("FRAMECLOCK_LOG");
    if (f) fd = open(f, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

static long long ns(clockid_t id)
{
    struct timespec t;
    clock_gettime(id, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SDL_GL_SwapWindow(void* window)
{
    if (!real_swap) real_swap = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real_swap(window);
    if (fd < 0) return;
    char line[64];
    int len = snprintf(line, sizeof line, "%lld %lld\n", ns(CLOCK_MONOTONIC), ns(CLOCK_PROCESS_CPUTIME_ID));
    if (len > 0 && write(fd, line, (size_t)len) < 0) {
        close(fd);
        fd = -1;
    }
}
