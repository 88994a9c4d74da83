// Line reader and tokenizer of the configuration language, and the token record
// of the block reader.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/Utils.h"

// Reads a text file line by line (any length, LF or CRLF) and splits each line
// into tokens: quoted text (kind 1), numbers, words up to a delimiter, and single
// delimiter characters (kind 0). "#" outside quotes ends the line.
class CLineRead : public CUtils {
public:
    // The largest file Open takes: a hundred times the largest script the game
    // ships (76 KB). A block reader holds about 30 bytes of tokens for each
    // byte of a script in the worst case (a token a byte), so a file of 64 MB
    // took 2 GB; one at this bound stays within a few hundred megabytes.
    static constexpr int64_t kMaxScriptBytes = 8ll << 20;

    CLineRead();
    ~CLineRead() override;

    int Open(const char* path);
    // Reads from a stream this object did not open (it is forgotten by Detach).
    int Attach(FILE* stream);
    int Close();
    int Detach();
    int SetTokenHeader(const char* delimiters);
    int SetBufferSize(int32_t size);
    // 1 for a line read (and split when asked); 0 at the end of the file or on a
    // failure, which IsEnd tells apart.
    int Read(int split);
    int TokenDivide();
    // The open file's size in bytes, or -1 when it has none (a pipe).
    int64_t GetFileSize() const;
    int GetTokenCount() const { return static_cast<int>(m_tokenStarts.size()); }
    const char* GetToken(int32_t index) const;
    int GetTokenType(int32_t index) const { return m_types[static_cast<size_t>(index)]; }
    // The line's token texts as one block (each text ends in a NUL; bytes gets
    // the block's size) and where the text of token index begins in it. No checks.
    const char* GetTokenTexts(size_t& bytes) const
    {
        bytes = m_tokenText.size();
        return m_tokenText.data();
    }
    size_t GetTokenStart(int32_t index) const { return m_tokenStarts[static_cast<size_t>(index)]; }
    double GetTokenDouble(int32_t index) const;
    int AddToken(const char* text, int32_t type);
    void ClearTokens();
    void Release();

    // Lines read so far; the current line's number after a successful Read.
    int32_t GetLineCount() const { return m_lineCount; }
    // 1 when the last Read returned 0 because the file ended, 0 after a failure.
    int IsEnd() const { return m_atEnd; }
    const char* GetLine() const { return m_line.c_str(); }

private:
    int m_ownsFile;
    FILE* m_file;
    char* m_path;
    char* m_delimiters;
    std::string m_line;
    int32_t m_bufferSize;
    // The line's tokens: their texts one after another, each ending in a NUL, and
    // where each begins; kept from line to line so reading allocates nothing.
    int AddTokenText(const char* text, size_t length, int32_t type);
    std::string m_tokenText;
    std::vector<size_t> m_tokenStarts;
    std::vector<int32_t> m_types;
    int32_t m_lineCount;
    int m_atEnd;
    bool m_isDelimiter[256];
};
