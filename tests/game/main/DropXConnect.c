// Preloaded into the game by tests: the first MZ_DROP_X_CONNECTS connections
// to an X server's socket are refused, as a server that drops a client as it
// opens leaves it; each one refused adds a line to the file MZ_DROP_X_MARK names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static atomic_int g_dropped;

static int IsXServer(const struct sockaddr* addr, socklen_t len)
{
    if (!addr || addr->sa_family != AF_UNIX || len <= sizeof(sa_family_t)) return 0;
    const struct sockaddr_un* un = (const struct sockaddr_un*)addr;
    // An abstract name starts with a zero byte.
    const size_t n = len - sizeof(sa_family_t);
    char path[sizeof un->sun_path + 1];
    memcpy(path, un->sun_path, n < sizeof un->sun_path ? n : sizeof un->sun_path);
    path[n < sizeof un->sun_path ? n : sizeof un->sun_path] = 0;
    const char* name = path[0] ? path : path + 1;
    return strstr(name, ".X11-unix/X") != NULL;
}

__attribute__((visibility("default"))) int connect(int fd, const struct sockaddr* addr, socklen_t len)
{
    static int (*real)(int, const struct sockaddr*, socklen_t);
    if (!real) real = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    const char* limit = getenv("MZ_DROP_X_CONNECTS");
    if (limit && IsXServer(addr, len) && atomic_fetch_add(&g_dropped, 1) < atoi(limit)) {
        const char* mark = getenv("MZ_DROP_X_MARK");
        const int out = mark ? open(mark, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
        if (out >= 0) {
            (void)!write(out, "dropped\n", 8);
            close(out);
        }
        errno = ECONNREFUSED;
        return -1;
    }
    return real(fd, addr, len);
}
