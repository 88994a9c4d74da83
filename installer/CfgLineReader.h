// Line tokenizer of "installer.cfg": a line that begins with '%' holds a
// keyword and items separated by blanks and tabs; an item that begins with '#'
// starts a comment. Every other line is skipped. The file is code page 932;
// keyword and items are handed out in UTF-8.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class CCfgLineReader {
public:
    // Reads from file, which the caller opens and closes.
    explicit CCfgLineReader(FILE* file);
    virtual ~CCfgLineReader();

    // The longest line read: no real line comes near it, and a file without line
    // ends (a device, a file of zeros) is not read without end.
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    // Reads and splits the next line: 1 when a line was read (with or without
    // a keyword), 0 at the end of the file, on a read error, for a line longer
    // than kMaxLineBytes or when memory runs out.
    int ReadLine();
    // Why the last ReadLine returned 0 when the end was not the reason: a
    // read error (errno kept) or a line too long.
    enum Failure { kNone, kReadError, kLineTooLong };
    Failure GetFailure() const { return m_failure; }
    int GetReadError() const { return m_readError; }
    // Lines read so far, the last one included.
    unsigned GetLineNumber() const { return m_lineNumber; }
    // The keyword of the last line; null for a skipped line.
    const char* GetKeyword() const;
    // The item at index; null when the line has fewer items.
    const char* GetItem(unsigned index) const;
    unsigned GetItemCount() const { return static_cast<unsigned>(m_items.size()); }

private:
    FILE* m_file;
    Failure m_failure = kNone;
    int m_readError = 0;
    unsigned m_lineNumber = 0;
    bool m_hasKeyword = false;
    std::string m_keyword;
    std::vector<std::string> m_items;
};
