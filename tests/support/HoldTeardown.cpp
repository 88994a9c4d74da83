// Preloaded into the game by tests: its first SDL_DestroyWindow (the close of
// a box, or the teardown's window) is held for ever, after a line to the file
// that MZ_HOLD_MARK names. Only the program's own calls come here; SDL's
// internal ones do not.
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

struct SDL_Window;

extern "C" __attribute__((visibility("default"))) void SDL_DestroyWindow(SDL_Window*)
{
    static std::atomic<bool> once{false};
    if (once.exchange(true)) return;
    if (const char* mark = std::getenv("MZ_HOLD_MARK")) {
        const int fd = open(mark, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            (void)!write(fd, "held\n", 5);
            close(fd);
        }
    }
    for (;;) pause();
}
