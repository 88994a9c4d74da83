// Names of media files as scripts write them (code page 932, either separator,
// any letter case) turned into paths on disk, whose names are UTF-8.
#pragma once
#include <string>

std::string ResolveMediaPath(const char* name);
