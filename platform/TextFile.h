// Text-mode reading: lines of any length, LF or CRLF (a CR before LF is dropped).
#pragma once
#include <cstdio>
#include <string>

enum class TextLineResult { Line, End, Error };

// Reads the next line without its line end. A last line without a line feed is
// still a line. Error means the stream failed; what was read is discarded.
TextLineResult ReadTextLine(FILE* fp, std::string& line);
