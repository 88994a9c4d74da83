// Preloaded into the game by game_main_test: the main thread's call number
// MZ_MEDIA_HOLD_AT of gst_element_get_state (a wait on a media pipeline) is
// held, waiting on a condition as the call itself does, from the moment it
// writes "held" into the folder MZ_MEDIA_HOLD_DIR until a file "released"
// appears there (a minute at most); then the call goes on. A signal sent in
// between lands in that wait however slow the machine.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef int (*GetState)(void*, int*, int*, unsigned long long);

static int g_calls;

static int Exists(const char* dir, const char* name)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    return access(path, F_OK) == 0;
}

__attribute__((visibility("default"))) int gst_element_get_state(void* element, int* state, int* pending,
                                                                 unsigned long long timeout)
{
    static GetState real;
    if (!real) real = (GetState)dlsym(RTLD_NEXT, "gst_element_get_state");
    const char* at = getenv("MZ_MEDIA_HOLD_AT");
    const char* dir = getenv("MZ_MEDIA_HOLD_DIR");
    if (at && dir && gettid() == getpid() && ++g_calls == atoi(at)) {
        char path[4096];
        snprintf(path, sizeof path, "%s/held", dir);
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
        pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
        pthread_cond_t wake = PTHREAD_COND_INITIALIZER;
        pthread_mutex_lock(&lock);
        for (int i = 0; i < 12000 && !Exists(dir, "released"); ++i) {
            struct timespec until;
            clock_gettime(CLOCK_REALTIME, &until);
            until.tv_nsec += 5000000;
            if (until.tv_nsec >= 1000000000) {
                until.tv_nsec -= 1000000000;
                ++until.tv_sec;
            }
            pthread_cond_timedwait(&wake, &lock, &until);
        }
        pthread_mutex_unlock(&lock);
    }
    return real(element, state, pending, timeout);
}
