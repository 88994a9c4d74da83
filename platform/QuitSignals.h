// SIGINT and SIGTERM as a quit request that nothing can hold up. Each becomes
// one WM_CLOSE at the next event pump, as SDL's quit request did, so the
// program ends through its own close path. Should it still run `graceMs`
// after the signal (a scene that loads for long without pumping events, a
// call that blocks), a thread of its own ends the process with status 0 (or
// the one given to SetQuitStatus), after `lastWords` (if given) has logged why and a save under way (see
// SaveUnderWay) has finished, waited for up to `saveBoundMs`. The program's
// files are written through new files renamed into place, so an end at any
// moment leaves each old or new, never half (a save cut at that bound leaves
// its temporary, which the file's next save removes; a ranking file's, the
// next ranking saved into its folder). A signal the program
// was started to ignore stays ignored.
//
// The forced end covers the program's teardown too (whatever the close path
// releases after the loop, exit handlers of libraries), so the process is
// gone within about the grace from the signal: no thread it starts may run
// below its own priority (one that waits for the processor is waited for),
// so Mesa's shader disk cache, whose writer is such a thread, is left off
// unless MESA_SHADER_CACHE_DISABLE says otherwise.
//
// Only that thread takes the signals: call this first in main, before any
// other thread starts, so every later thread inherits the signals blocked and
// no blocking call elsewhere (a media pipeline's wait, a sleep) is cut short.
#pragma once

void EndOnQuitSignals(int graceMs, void (*lastWords)(int signal, int graceMs) = nullptr, int saveBoundMs = 10000);
// The first quit signal received, or 0.
int GetQuitSignal();
// True once, for the first quit signal: the event pump turns it into WM_CLOSE.
bool TakeQuitRequest();
// The status the forced end gives. A program that is ending on a failure sets
// the failure's before it shows it (a message box a quit closes at once), so
// that a quit then, and a close path slower than the grace, still end with it;
// and one that leaves its loop sets the status it will end with before its
// teardown, which the forced end may cut.
void SetQuitStatus(int status);

// Held while a file is being saved: the forced end waits until none is held.
// One made after that blocks until the process has ended, so no save starts
// that could not finish.
class SaveUnderWay {
public:
    SaveUnderWay();
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
};
