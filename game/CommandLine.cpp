/*
 * Turns a command line into GameSwitches, setting each field when a substring search finds any of
 * that field's spellings. A null line is searched as empty, so every field keeps its default.
 */
#include "game/CommandLine.h"

#include <cstring>
#include <initializer_list>

namespace {

bool hasAny(const char* text, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        if (strstr(text, k)) return true;
    }
    return false;
}

} // namespace

GameSwitches ReadGameSwitches(const char* cmdLine)
{
    GameSwitches s;
    const char* text = cmdLine ? cmdLine : "";
    if (hasAny(text, {"/F", "/f", "-F", "-f"})) s.fullScreen = 1;
    if (hasAny(text, {"/W", "/w", "-W", "-w"})) s.fullScreen = 0;
    // This switch and the next have no dash spelling, so "-nv" and "-t" set nothing.
    if (hasAny(text, {"/NV", "/nv"})) s.refreshAny = true;
    if (hasAny(text, {"/t", "/T"})) s.verbose = true;
    if (hasAny(text, {"/V", "/v", "-V", "-v"})) s.version = true;
    if (hasAny(text, {"/A", "/a", "-A", "-a"})) s.debugDraw = true;
    return s;
}
