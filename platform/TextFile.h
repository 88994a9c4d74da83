// Text-mode reading: lines of any length, LF or CRLF (a CR before LF is dropped);
// whole-file replacement for the writers of the player's and author's files.
#pragma once
#include <cstdio>
#include <string>

enum class TextLineResult { Line, End, Error };

// Reads the next line without its line end. A last line without a line feed is
// still a line. Error means the stream failed; what was read is discarded.
TextLineResult ReadTextLine(FILE* fp, std::string& line);

// Writes bytes into a new file beside path and renames it over path only once
// every write, the flush and the close succeeded, so the old file stays whole
// on a full disk or an unwritable folder. On failure the new file is removed,
// errno tells the failing step and *step (when given) names it: "open",
// "write", "close" or "rename".
bool ReplaceFileWhole(const std::string& path, const std::string& bytes, const char** step = nullptr);
