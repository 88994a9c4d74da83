// Block reader base: a whole script of the configuration language as a token
// list, with the token operations every block reader is built from. Handlers
// take the index where their entry begins and return the index after it, or -1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/LineRead.h"
#include "base/RndNum.h"
#include "base/Utils.h"

// How one "{" ... "}" block of a reader begins and reports its faults. The
// messages name `where`, the reader's own function, and end in the fixed texts
// of every reader: "開始ブレースがありません。", "不正なEOFが検出されました。",
// "%d行目 不正なコマンド [%s] が指定されています。" and "トークンの取得に失敗しました。".
enum class BlockOpen {
    Judge,  // "{" at the index, checked by JudgeToken (its message)
    Brace,  // "{" at the index, or "開始ブレースがありません。"
    Inside,  // the "{" is already read: entries begin at the index
};
enum class BlockEnd {
    Quiet,  // tokens running out: GetToken's message alone
    Eof,  // ... then "不正なEOF"
    TokenFailure,  // ... then "トークンの取得に失敗しました。"
};
struct CBlockTexts {
    const char* where;
    BlockOpen open = BlockOpen::Judge;
    BlockEnd end = BlockEnd::Quiet;
    // An empty token (an empty quote) is "不正なEOF"; otherwise an unknown word.
    bool emptyIsEof = true;
    // An unknown word is reported and passed over instead of ending the block.
    bool skipUnknown = false;
    // Named instead of `where` in the brace or the unknown-word message, for a
    // reader whose text names another function there.
    const char* braceWhere = nullptr;
    const char* unknownWhere = nullptr;
};

// One entry word of a block and what reads the entry: a member
// int32_t (Reader::*)(int32_t index, extra...) or a function
// int32_t (*)(Reader&, int32_t index, extra...), returning the index after the
// entry or -1.
template <typename Read>
struct CBlockWord {
    const char* word;
    Read read;
};

// The reader class of an entry reader.
template <typename Read>
struct CBlockReaderOf;
template <typename R, typename... A>
struct CBlockReaderOf<int32_t (R::*)(A...)> {
    using Type = R;
};
template <typename R, typename... A>
struct CBlockReaderOf<int32_t (*)(R&, A...)> {
    using Type = R;
};

// The last fault a script reader reported with its place, kept for the
// program that must tell its user which file stopped it (its box).
struct CScriptFault {
    std::string file;
    int32_t line = 0;     // 0: the file as a whole
    std::string subject;  // the file a line named and that could not be read, or empty
    std::string reason;   // why that file (the subject, else the file) was refused by a bound, or empty
    // "file(line)", "file", or "subject : file(line)"; empty when none was noted.
    // `shown`, when given, shapes each name (a box shortens long ones).
    std::string Text(std::string (*shown)(const std::string&) = nullptr) const;
};
// The fault takes the reason last noted for the file it concerns (its subject,
// else its file); any other reason noted before it is dropped.
void NoteScriptFault(const char* file, int32_t line, const char* subject = nullptr);
CScriptFault LastScriptFault();
// Why a file was refused by one of the bounds on what files of its kind hold,
// in a reader's own words, for the fault about it that follows.
void NoteFileRefusal(const char* file, const std::string& reason);

class CVELTRA2 : public CUtils {
public:
    CVELTRA2();
    ~CVELTRA2() override;

    // Default: writes every token to standard output ("%8d : [%s]\n", line and text).
    virtual int Exec();

    // Clear, default delimiters " \t\n#{}(),=!+-*/<>", block table of 10 buckets.
    // A fresh reader has no delimiters: call this (or SetTokenHeader) before loading.
    int Initialize();
    int Clear();
    int SetTokenHeader(const char* delimiters);
    // Appends the file's tokens to those held. 0 when the file cannot be opened or
    // a line cannot be read or split (the tokens before it stay).
    int Load(const CGStr& path);
    int LoadFile(const char* path);

    int32_t GetTokenCount() const { return static_cast<int32_t>(m_tokens.size()); }
    int32_t GetToken(int32_t index, CGStr& text) const;
    int32_t GetTokenType(int32_t index) const;
    int32_t GetLine(int32_t index) const;
    int32_t IsToken(int32_t index, const char* text) const;
    int32_t IsToken(int32_t index, const CGStr& text) const { return IsToken(index, text.GetText()); }
    int32_t JudgeToken(int32_t index, const char* expected) const;
    int32_t JudgeToken(int32_t index, const CGStr& expected) const { return JudgeToken(index, expected.GetText()); }

    int32_t GetLong(int32_t index, int32_t& value) const;
    int32_t GetFloat(int32_t index, float& value) const;
    int32_t GetDWORD(int32_t index, uint32_t& value) const;
    int32_t GetBool(int32_t index, int32_t& value) const;
    int32_t GetRndLong(int32_t index, CGRndNum<int32_t>& value) const;
    int32_t GetRndFloat(int32_t index, CGRndNum<float>& value) const;
    int32_t GetRndBool(int32_t index, CGRndNum<int>& value) const;

    // The one block loop: the entries of the block at `index` up to its "}", each
    // read by the member its first word names in `words`. The index after "}",
    // or -1 once a fault was reported; when an entry's reader failed, `failed`
    // (if given) gets its word, for the reader's own message. `extra` goes to
    // every entry's reader after the index.
    template <typename Read, size_t N, typename... Extra>
    int32_t ReadBlock(int32_t index, const CBlockTexts& texts, const CBlockWord<Read> (&words)[N], const char** failed,
                      Extra&... extra)
    {
        auto& reader = static_cast<typename CBlockReaderOf<Read>::Type&>(*this);
        if (failed) *failed = nullptr;
        int32_t i = OpenBlock(index, texts);
        while (i >= 0) {
            const char* token;
            const int step = BlockToken(i, texts, token);
            if (step == kBlockClosed) return i + 1;
            if (step == kBlockFault) return -1;
            const CBlockWord<Read>* entry = nullptr;
            for (const CBlockWord<Read>& w : words) {
                if (w.word[0] == token[0] && std::strcmp(token, w.word) == 0) {
                    entry = &w;
                    break;
                }
            }
            if (!entry) {
                if (!UnknownWord(i, texts, token)) return -1;
                ++i;
                continue;
            }
            const int32_t next = std::invoke(entry->read, reader, i, extra...);
            if (next < 0) {
                if (failed) *failed = entry->word;
                return -1;
            }
            i = next;
        }
        return -1;
    }

    int32_t GetCloseBraceIndex(int32_t index) const;
    // Records, for each wanted top-level block name, the index of its "{" in the
    // block table (a later block of the same name wins).
    int TakeInBlockTop(const CDObjArray<CGStr>& names, int requireAll);
    int HasBlock(const char* name) const { return m_blockTable.Contains(name); }
    int HasBlock(const CGStr& name) const { return m_blockTable.Contains(name); }

    const CGStr& GetFileName() const { return m_fileName; }
    // The file's name, "" when none was loaded.
    const char* ScriptName() const { return m_fileName.GetText() ? m_fileName.GetText() : ""; }

protected:
    // A number's token after an optional "-" token; the index after it, or -1.
    int32_t NumberText(int32_t index, const char*& token, bool& negative) const;
    // GetToken without the copy: the token's text (kept as long as the tokens
    // are), or "" after GetToken's message; the index after it, or -1.
    int32_t TextOf(int32_t index, const char*& text) const;
    // The text of the token at index, or null (silently) when out of range.
    const char* TokenText(int32_t index) const
    {
        return (index >= 0 && index < GetTokenCount()) ? m_text.data() + m_tokens[static_cast<size_t>(index)].text
                                                       : nullptr;
    }

    CGStr m_fileName;
    CGStr m_tokenHeader;

private:
    // The place of a fault at token `index` for its message, noted as the last
    // script fault: "file(line):" (past the end: the line where the tokens ran
    // out; a negative index: "file:"), or with `lineShown` "file " before a
    // text that shows the line itself. "" for a reader without a file.
    std::string FaultPlace(int32_t index, bool lineShown = false) const;

    enum { kBlockEntry, kBlockClosed, kBlockFault };
    // The index of the first entry, or -1 (reported).
    int32_t OpenBlock(int32_t index, const CBlockTexts& texts) const;
    // The token at i: an entry's first word, the closing "}", or a fault (reported).
    int BlockToken(int32_t i, const CBlockTexts& texts, const char*& token) const;
    // Reports a word no entry is for; 1 when the block goes on past it.
    int UnknownWord(int32_t i, const CBlockTexts& texts, const char* token) const;


    // Every token's text one after another, each ending in a NUL, and for each
    // token where its text begins and its 1-based line, and apart its kind (0
    // plain, 1 quoted, -1 other): a few blocks for the whole script instead of
    // several per token, and as few fresh pages as the text needs.
    struct Token {
        uint32_t text;
        int32_t line;
    };
    std::vector<char> m_text;
    std::vector<Token> m_tokens;
    std::vector<int8_t> m_kinds;

protected:
    // Top-level block name -> index of its "{".
    CGHash<int32_t> m_blockTable;
};
