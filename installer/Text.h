// Our narrow literals are code page 932; widgets and file names are UTF-8.
#pragma once
#include <string>
#include <vector>

std::string U8(const char* cp932);
// printf with a code page 932 format and UTF-8 arguments.
std::string FormatU8(const char* cp932Format, ...) __attribute__((format(printf, 1, 2)));
std::string JoinU8(const std::vector<std::string>& parts, const std::string& separator);
