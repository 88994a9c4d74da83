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
// A quit signal's forced end waits for it (SaveUnderWay). Temporaries of the
// same file left by a process that has ended are removed first.
bool ReplaceFileWhole(const std::string& path, const std::string& bytes, const char** step = nullptr);

// For writers whose every save makes a file of a new name, so that no later
// save of the same name would find an earlier one's temporary: removes, in
// folder, the temporaries "<name><suffix>.tmp<pid>_<n>" of any file of the
// kind whose process has ended. Other files and live saves' temporaries stay.
void RemoveStaleTemporariesOfKind(const std::string& folder, const std::string& suffix);

// For tests: called with the temporary's name once its bytes are written and
// before it replaces the file, so a save can be held in progress.
void HoldReplaceFileForTest(void (*hold)(const std::string& temporary));
