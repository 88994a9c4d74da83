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

// fopen through ResolvePath.
#include <cstdio>
FILE* OpenResolved(const char* name, const char* mode);
