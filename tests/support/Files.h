// Whole files as text or bytes, and counting in captured text: the small file
// work every test does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mztest {

namespace fs = std::filesystem;

// The whole file; empty when it cannot be read.
std::string ReadText(const fs::path& path);
// A log file (UTF-8 on disk) as code page 932, the program's own text, so it
// compares with the program's literals; the bytes as they are when they are
// no UTF-8.
std::string ReadLog(const fs::path& path);
std::vector<uint8_t> ReadBytes(const fs::path& path);
// Replaces the file with exactly these bytes.
bool WriteText(const fs::path& path, std::string_view bytes);
bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes);

// How often `what` occurs in `text`, overlaps included.
size_t Count(std::string_view text, std::string_view what);
// Line feeds in `text`.
int LineCount(std::string_view text);

}  // namespace mztest
