// Turns a file name as written in data (either separator, any letter case)
// into a path that exists on disk, relative names staying relative.
#pragma once
#include <string>

// Separators become '/'. When the exact path does not exist, each component is
// matched without regard to ASCII letter case. Names in data are code page 932
// and files on disk are named in UTF-8: when the name as written finds nothing,
// its UTF-8 form is tried the same way. When nothing matches, the normalised
// name is returned, so the caller's open fails with its own message. Every
// reader of files named in data goes through here.
std::string ResolvePath(const char* name);

#include <cstdio>

// fopen that opens only regular files, and never waits: a FIFO, a device or a
// folder where a file is expected fails at once (errno EINVAL, EISDIR for a
// folder, or ENXIO for a FIFO without a reader) instead of blocking the game
// in the open or in its first read. Modes as fopen's ("r", "wb", "a+" ...).
FILE* OpenRegularFile(const char* path, const char* mode);

// OpenRegularFile through ResolvePath.
FILE* OpenResolved(const char* name, const char* mode);
