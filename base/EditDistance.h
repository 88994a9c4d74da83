// How far apart two words are, for naming the word a misspelt one meant.
#pragma once
#include <cstddef>
#include <string>

// The fewest insertions, deletions and replacements of bytes that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b);
