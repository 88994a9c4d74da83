// The signals of a program a test starts, as a shell gives them to a program
// run in the foreground: every one at its default and none blocked, whatever
// the test program was started with. A shell's `&` leaves SIGINT and SIGQUIT
// ignored, nohup SIGHUP, and an ignored signal stays ignored across exec: the
// game would never hear the quit a test sends it.
#pragma once
#include <signal.h>
#include <spawn.h>

namespace mztest {

// Adds the defaults to attributes for posix_spawn (flags set before are kept).
inline void DefaultChildSignals(posix_spawnattr_t* attr)
{
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(attr, &all);
    posix_spawnattr_setsigmask(attr, &none);
    short flags = 0;
    posix_spawnattr_getflags(attr, &flags);
    posix_spawnattr_setflags(attr, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
}

// The same in a child made by fork, before it runs its part.
inline void DefaultSignalsInThisChild()
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) sigaction(s, &fallback, nullptr);  // SIGKILL and SIGSTOP refuse: no matter
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace mztest
