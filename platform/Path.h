// Turns a file name as written in data (either separator, any letter case)
// into a path that exists on disk, relative names staying relative.
#pragma once
#include <string>

// Separators become '/'. When the exact path does not exist, each component is
// matched without regard to ASCII letter case. When nothing matches, the
// normalised name is returned, so the caller's open fails with its own message.
std::string ResolvePath(const char* name);

// fopen through ResolvePath.
#include <cstdio>
FILE* OpenResolved(const char* name, const char* mode);
