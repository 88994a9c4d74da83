/*
 * Reads a text stream one line at a time and splits each line into tokens. The stream is either
 * opened by the reader, through Open and Close, or lent to it, through Attach and Detach. Tokens
 * are quoted strings (type 1), and numbers, words or single delimiters (type 0). They are stored
 * end to end with terminating NULs in one string, with separate offset and type arrays kept the
 * same length. Each Read clears the previous line's tokens, so a pointer from GetToken is valid
 * only until the next Read or added token. Release returns the reader to its constructed defaults.
 */
#include "base/LineRead.h"

#include "base/LogFile.h"
#include "base/NumText.h"
#include "base/Veltra2.h"
#include "platform/Cp932.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/stat.h>

namespace {
// Each byte here ends a word and, met on its own, becomes a one-byte token. At the start of a
// token, blanks are skipped and '#' ends the line.
const char kDefaultDelimiters[] = " \t\n#{}(),=!+-*/<>";
constexpr int32_t kDefaultBufferSize = 2048;

char* CopyText(const char* text)
{
    return text ? strdup(text) : nullptr;
}
}

CLineRead::CLineRead()
    : m_ownsFile(0), m_file(nullptr), m_path(nullptr), m_delimiters(nullptr),
      m_bufferSize(kDefaultBufferSize), m_lineCount(0), m_atEnd(0), m_isDelimiter()
{
    m_line.reserve(kDefaultBufferSize);
    SetTokenHeader(kDefaultDelimiters);
}

CLineRead::~CLineRead()
{
    Release();
    std::free(m_delimiters);
    m_delimiters = nullptr;
}

int CLineRead::Open(const char* path)
{
    if (m_file) {
        PrintError("CLineRead::Open : すでにファイルが開かれています。\n");
        return 0;
    }
    if (!path) {
        PrintError("CLineRead::Open : ファイル[%s]を開けませんでした。\n", "(null)");
        return 0;
    }
    // The name is copied before the file is opened, so a failed copy leaves no stream to close.
    // The copy replaces m_path only after every check passes.
    char* copy = CopyText(path);
    if (!copy) {
        PrintError("CLineRead::Open : ファイル名を保存するためのメモリが確保できませんでした。\n");
        return 0;
    }
    FILE* fp = OpenResolved(path, "r");
    if (!fp) {
        PrintError("CLineRead::Open : ファイル[%s]を開けませんでした。\n", path);
        std::free(copy);
        return 0;
    }
    struct stat st;
    // Files larger than kMaxScriptBytes are refused, logged and noted. If fstat fails, the size
    // check is skipped.
    if (fstat(fileno(fp), &st) == 0 && st.st_size > kMaxScriptBytes) {
        char size[128];
        std::snprintf(size, sizeof size, "%lld バイトあり、スクリプトとして読める大きさ(%lld バイト)を超えています。",
                      static_cast<long long>(st.st_size), static_cast<long long>(kMaxScriptBytes));
        PrintError("CLineRead::Open : ファイル[%s]は %s\n", path, size);
        NoteFileRefusal(path, std::string("ファイルは ") + size);
        std::fclose(fp);
        std::free(copy);
        return 0;
    }
    std::free(m_path);
    m_path = copy;
    m_file = fp;
    // This marks the stream as owned, so Close and Release will fclose it.
    m_ownsFile = 1;
    m_atEnd = 0;
    return 1;
}

int CLineRead::Attach(FILE* stream)
{
    if (m_file) {
        PrintError("CLineRead::Open : すでにファイルが開かれています。\n");
        return 0;
    }
    // A null stream is refused without logging.
    if (!stream) return 0;
    m_file = stream;
    m_ownsFile = 0;
    m_atEnd = 0;
    return 1;
}

int CLineRead::Close()
{
    if (!m_file) return 0;
    // Only a stream this object opened may be closed here. An attached stream must be detached,
    // and closing it is left to whoever attached it.
    if (!m_ownsFile) {
        PrintError("CLineRead::Close : このファイルは、このオブジェクトが開いたものではありません。\n");
        return 0;
    }
    // The state is cleared even when fclose fails, so the reader can open another file. The result
    // still reports the failure.
    int failed = std::fclose(m_file);
    m_file = nullptr;
    m_ownsFile = 0;
    std::free(m_path);
    m_path = nullptr;
    return failed ? 0 : 1;
}

int64_t CLineRead::GetFileSize() const
{
    struct stat st;
    // Returns -1 with no stream, when fstat fails, or for anything that is not a regular file,
    // such as a pipe.
    if (!m_file || fstat(fileno(m_file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

int CLineRead::Detach()
{
    if (!m_file) return 0;
    if (m_ownsFile) {
        PrintError("CLineRead::Detach : このファイルはこのオブジェクトが開いたものです。Closeする必要があります。\n");
        return 0;
    }
    m_file = nullptr;
    return 1;
}

int CLineRead::SetTokenHeader(const char* delimiters)
{
    // A null argument empties the set. A word then runs through spaces and ends only at a carriage
    // return, a NUL or the line's end.
    char* copy = nullptr;
    if (delimiters) {
        copy = CopyText(delimiters);
        if (!copy) {
            PrintError("CLineRead::SetTokenHeader : メモリ領域を確保できませんでした。\n");
            return 0;
        }
    }
    std::free(m_delimiters);
    m_delimiters = copy;
    // The flags are indexed by unsigned byte value, so the word scan tests each byte with one
    // lookup.
    std::memset(m_isDelimiter, 0, sizeof m_isDelimiter);
    if (m_delimiters) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(m_delimiters); *p; ++p) {
            m_isDelimiter[*p] = true;
        }
    }
    return 1;
}

int CLineRead::SetBufferSize(int32_t size)
{
    // Lines are read whole whatever their length; the size is the initial room.
    if (size < 1) {
        PrintError("CLineRead::SetBufferSize : バッファを確保できませんでした。\n");
        return 0;
    }
    m_bufferSize = size;
    // The old room is released first so that a smaller size takes effect, not just a larger one.
    m_line.clear();
    m_line.shrink_to_fit();
    m_line.reserve(static_cast<size_t>(size));
    return 1;
}

int CLineRead::Read(int split)
{
    // This flag is reset on every call, so IsEnd reports only the latest Read. ReadFile relies on
    // that to tell a clean end from a failed line.
    m_atEnd = 0;
    if (!m_file) {
        PrintError("CLineRead::Read : ファイルストリームが関連づけられていません。\n");
        return 0;
    }
    // Tokens are cleared before reading, so a failed or final Read leaves none from the previous
    // line.
    ClearTokens();
    switch (ReadTextLine(m_file, m_line)) {
    case TextLineResult::End:
        m_atEnd = 1;
        return 0;
    case TextLineResult::Error:
        PrintError("CLineRead::Read : %d行目の読み込みに失敗しました。\n", m_lineCount + 1);
        return 0;
    case TextLineResult::Line:
        break;
    }
    // With split 0 the line is read and counted but not tokenized, so there are no tokens.
    if (split && !TokenDivide()) {
        PrintError("CLineRead::Read : トークン分割に失敗しました。\n");
        PrintError("CLineRead::Read :  → %s\n", m_line.c_str());
        return 0;
    }
    // A line is counted only on success, so the messages use m_lineCount + 1 for the line that
    // failed.
    ++m_lineCount;
    return 1;
}

int CLineRead::TokenDivide()
{
    if (m_bufferSize < 1) {
        PrintError("CLineRead::TokenDivide : 文字列バッファのサイズが指定されていません。\n");
        return 0;
    }
    const char* text = m_line.data();
    const size_t end = m_line.size();
    size_t p = 0;
    for (;;) {
        // Carriage returns separate like blanks, so no token ever carries one.
        while (p < end && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n' || text[p] == '\0')) ++p;
        // A '#' at the start of a token ends the line. A default-delimiter word also stops before
        // a '#', so ab#c yields only "ab"; inside quotes a '#' is kept.
        if (p >= end || text[p] == '#') return 1;

        int32_t type = 0;
        size_t first = p, length = 0;
        unsigned char c = static_cast<unsigned char>(text[p]);
        // The quotes are dropped and everything between them is kept, delimiters included, and may
        // be empty. There is no escape, so a quoted token cannot contain a quote.
        if (c == '\'') {
            size_t close = p + 1;
            while (close < end && text[close] != '\'') ++close;
            if (close >= end) {
                PrintError("CLineRead::TokenDivide : 文字列が１行内で閉じていません。\n");
                return 0;
            }
            first = p + 1;
            length = close - p - 1;
            type = 1;
            p = close + 1;
        } else if ((c >= '0' && c <= '9') || c == '.') {
            size_t q = p;
            if (c == '0' && p + 1 < end && text[p + 1] == 'x') {
                q = p + 2;
                while (q < end && std::strchr("0123456789ABCDEFabcdef", text[q]) && text[q] != '\0') ++q;
            } else {
                while (q < end && ((text[q] >= '0' && text[q] <= '9') || text[q] == '.')) ++q;
            }
            length = q - p;
            p = q;
        } else {
            // A word runs to the first delimiter, scanned as code page 932: the second
            // byte of a double-byte character is never taken for a delimiter.
            size_t q = p;
            while (q < end) {
                unsigned char b = static_cast<unsigned char>(text[q]);
                if (IsCp932LeadByte(b)) {
                    // A lead byte that is the line's last byte is taken alone.
                    q += (q + 1 < end) ? 2 : 1;
                    continue;
                }
                if (m_isDelimiter[b] || b == '\r' || b == '\0') break;
                ++q;
            }
            if (q == p) q = p + 1;  // a delimiter on its own
            length = q - p;
            p = q;
        }
        // The token text still lies inside m_line; AddTokenText copies it out.
        if (!AddTokenText(text + first, length, type)) {
            PrintError("CLineRead::TokenDivide : トークンを追加できませんでした。\n");
            return 0;
        }
    }
}

const char* CLineRead::GetToken(int32_t index) const
{
    if (index < 0) {
        PrintError("CLineRead::GetToken : インデックスに負の値が設定されました。\n");
        return nullptr;
    }
    if (index >= GetTokenCount()) {
        PrintError("CLineRead::GetToken : インデックスの値が大きすぎます。\n");
        return nullptr;
    }
    // Offsets are stored instead of pointers because m_tokenText may reallocate as tokens are
    // appended.
    return m_tokenText.data() + m_tokenStarts[static_cast<size_t>(index)];
}

double CLineRead::GetTokenDouble(int32_t index) const
{
    const char* token = GetToken(index);
    if (!token) {
        PrintError("CLineRead::GetTokenDouble : トークンを取得できませんでした。\n");
        return 0.0;
    }
    return ParseDecimalDouble(token);
}

int CLineRead::AddToken(const char* text, int32_t type)
{
    // A null text becomes an empty token.
    if (!text) text = "";
    return AddTokenText(text, std::strlen(text), type);
}

int CLineRead::AddTokenText(const char* text, size_t length, int32_t type)
{
    // The offset and type arrays must stay the same length. Each failure path below undoes
    // whatever was appended before it, so the arrays stay matched.
    if (m_tokenStarts.size() != m_types.size()) {
        PrintError("CLineRead::AddToken : ロジックエラー。文字列とタイプのインデックスが一致しませんでした。\n");
        return 0;
    }
    const size_t start = m_tokenText.size();
    try {
        m_tokenText.append(text, length);
        m_tokenText.push_back('\0');
    } catch (const std::bad_alloc&) {
        m_tokenText.resize(start);
        PrintError("CLineRead::AddToken : メモリを確保できませんでした。\n");
        return 0;
    }
    try {
        m_tokenStarts.push_back(start);
    } catch (const std::bad_alloc&) {
        m_tokenText.resize(start);
        PrintError("CLineRead::AddToken : トークンを配列に追加できませんでした。\n");
        return 0;
    }
    try {
        m_types.push_back(type);
    } catch (const std::bad_alloc&) {
        m_tokenText.resize(start);
        m_tokenStarts.pop_back();
        PrintError("CLineRead::AddToken : トークンタイプを追加できませんでした。\n");
        return 0;
    }
    return 1;
}

void CLineRead::ClearTokens()
{
    m_tokenText.clear();
    m_tokenStarts.clear();
    m_types.clear();
}

void CLineRead::Release()
{
    if (m_file) {
        if (m_ownsFile) {
            // Owned streams are closed. Attached ones are only let go, never closed.
            Close();
        } else {
            Detach();
        }
    }
    std::free(m_path);
    m_path = nullptr;
    ClearTokens();
    m_lineCount = 0;
    m_atEnd = 0;
    // Buffer size and delimiters return to their defaults, so a released reader behaves like a new
    // one. Failures here are only logged.
    if (!SetBufferSize(kDefaultBufferSize)) {
        PrintError("CLineRead::Release : 文字列バッファの再設定に失敗しました。\n");
    }
    if (!SetTokenHeader(kDefaultDelimiters)) {
        PrintError("CLineRead::Release : トークンヘッダの再設定に失敗しました。\n");
    }
}
