// Fuzz drivers for the readers of outside files, and the small engine that runs
// them: mutations of seed inputs, kept when they reach new edges of the
// readers' code (GCC's -fsanitize-coverage=trace-pc, counted in Coverage.cpp),
// with a time and a memory limit per input. One program, mz_fuzz, holds every
// driver; its first argument names one (usage atop FuzzEngine.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzBytes = std::vector<uint8_t>;

struct FuzzDriver {
    const char* name;
    // File names under the seed folders this reader takes: ';'-separated
    // patterns with '*' wildcards, matched without regard to letter case.
    const char* seedPatterns;
    // Runs one input through the reader. Whatever it allocates is released
    // before it returns, so memory stays flat from input to input.
    void (*run)(const uint8_t* data, size_t size);
    // Optional: called once before the first input.
    void (*init)() = nullptr;
    // Optional: seeds built in code, as the tests build their fixtures.
    std::vector<FuzzBytes> (*seeds)() = nullptr;
    // Words worth inserting: keywords, magic numbers.
    std::vector<std::string> words = {};
    // Longest input the mutations make.
    size_t maxLength = 16384;
};

// Adds a driver to the program's table (call from a static initialiser).
bool RegisterFuzzDriver(const FuzzDriver& driver);

// A private folder for the run, made at start and removed at exit.
const std::string& FuzzFolder();
// Writes the input to a file of that name in FuzzFolder and returns its path.
std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size);
