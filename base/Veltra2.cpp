/*
 * Turns a script file into one flat list of tokens held in three parallel vectors, then reads that
 * list by index. Each reader method takes the index where its item starts and returns the index
 * after it, or -1 after printing a message. LoadFile appends tokens line by line, so Initialize or
 * SetTokenHeader must set the delimiters first. Faults are also recorded process-wide under one
 * mutex: a refusal noted by NoteFileRefusal is attached to the next NoteScriptFault only when both
 * concern the same file. TakeInBlockTop indexes top-level blocks, and OpenBlock, BlockToken and
 * UnknownWord drive ReadBlock's entry loop.
 */
#include "base/Veltra2.h"

#include "base/LogFile.h"
#include "base/NumText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

namespace {
// Each character here splits tokens; Initialize installs them, and a reader built without
// Initialize has none until SetTokenHeader is called.
const char kDefaultDelimiters[] = " \t\n#{}(),=!+-*/<>";

// Exact equality of NUL-ended texts; false when either pointer is null, so an out-of-range
// TokenText never matches.
bool TextIs(const char* token, const char* text)
{
    // Tokens and the texts they are held to are short: compared here, not by a call.
    if (!token || !text) return false;
    // Stops at the first differing byte; reaching a shared NUL means both texts ended together.
    // For "rnd" against "rn", the third step compares 'd' with '\0' and returns false.
    for (;; ++token, ++text) {
        if (*token != *text) return false;
        if (*token == '\0') return true;
    }
}

std::mutex& FaultLock()
{
    // A function-local static is built on first use, so the lock exists before any caller reaches
    // it, even during static initialization.
    static std::mutex lock;
    return lock;
}

CScriptFault& Fault()
{
    // Only the last noted fault is kept; each NoteScriptFault overwrites it.
    static CScriptFault fault;
    return fault;
}

// The refusal noted for the fault that is to follow: file and reason.
std::pair<std::string, std::string>& Refusal()
{
    // Read and cleared only by NoteScriptFault, so a refusal lasts until the next fault, whatever
    // file that fault names.
    static std::pair<std::string, std::string> refusal;
    return refusal;
}
}  // namespace

std::string CScriptFault::Text(std::string (*shown)(const std::string&)) const
{
    // Each name passes through `shown` separately when it is given; the line number is never
    // shaped.
    auto name = [shown](const std::string& n) { return shown ? shown(n) : n; };
    if (file.empty()) return name(subject);
    std::string text = subject.empty() ? name(file) : name(subject) + " : " + name(file);
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + a temporary
    // string for an overlapping copy.
    if (line > 0) text.append("(").append(std::to_string(line)).append(")");
    return text;
}

void NoteScriptFault(const char* file, int32_t line, const char* subject)
{
    std::lock_guard<std::mutex> lock(FaultLock());
    // Null pointers become empty strings, so the comparisons below never see null.
    CScriptFault fault{file ? file : "", line, subject ? subject : "", ""};
    auto& [refused, reason] = Refusal();
    // The reason carries over only when the refusal names the file this fault is about: the
    // subject when present, else the file. An empty refused name never matches.
    if (!refused.empty() && refused == (fault.subject.empty() ? fault.file : fault.subject)) fault.reason = reason;
    // Cleared whether or not it matched, so a refusal noted for one file cannot attach to a later
    // fault.
    refused.clear();
    reason.clear();
    Fault() = std::move(fault);
}

void NoteFileRefusal(const char* file, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(FaultLock());
    // Replaces any earlier refusal that no fault has taken yet.
    Refusal() = {file ? file : "", reason};
}

CScriptFault LastScriptFault()
{
    std::lock_guard<std::mutex> lock(FaultLock());
    // The copy is made while the lock is held, so the caller gets a consistent snapshot while
    // other threads keep noting faults.
    return Fault();
}

CVELTRA2::CVELTRA2() = default;

CVELTRA2::~CVELTRA2()
{
    Clear();
}

int CVELTRA2::Exec()
{
    // Prints each token's 1-based line and its text; always returns 1.
    for (int32_t i = 0; i < GetTokenCount(); ++i) std::printf("%8d : [%s]\n", GetLine(i), TokenText(i));
    return 1;
}

int CVELTRA2::Initialize()
{
    // Clearing first drops the tokens of earlier loads, whereas LoadFile appends.
    Clear();
    m_tokenHeader = kDefaultDelimiters;
    // Initialize reports whatever SetBucketCount returns.
    return m_blockTable.SetBucketCount(10);
}

// Empties text, tokens and kinds together, which keeps the three vectors the same length. It also
// forgets the delimiters, so Initialize or SetTokenHeader is needed again before loading.
int CVELTRA2::Clear()
{
    m_fileName.Clear();
    m_tokenHeader.Clear();
    m_text.clear();
    m_tokens.clear();
    m_kinds.clear();
    m_blockTable.RemoveAll();
    return 1;
}

int CVELTRA2::SetTokenHeader(const char* delimiters)
{
    m_tokenHeader = delimiters;
    return 1;
}

int CVELTRA2::Load(const CGStr& path)
{
    return LoadFile(path.GetText());
}

int CVELTRA2::LoadFile(const char* path)
{
    CLineRead reader;
    // The reader takes the delimiters current at this call; changing them later affects only later
    // loads.
    reader.SetTokenHeader(m_tokenHeader.GetText());
    if (!reader.Open(path)) {
        NoteScriptFault(path, 0);
        return 0;
    }
    // Set before reading, so FaultPlace in later reads names the most recently loaded file, even
    // while tokens from earlier loads are held.
    m_fileName = path;
    // Room for the whole script at once (about a token per four bytes), so the
    // blocks are not copied as they grow; a smaller reserve only costs a copy.
    const int64_t size = reader.GetFileSize();
    // Reserve failures are swallowed, because the inserts below grow the vectors anyway. A
    // 1200-byte file reserves 1500 more text bytes and 400 more token and kind slots.
    if (size > 0) {
        try {
            const size_t bytes = static_cast<size_t>(size);
            m_text.reserve(m_text.size() + bytes + bytes / 4);
            m_tokens.reserve(m_tokens.size() + bytes / 3);
            m_kinds.reserve(m_kinds.size() + bytes / 3);
        } catch (const std::exception&) {
        }
    }
    while (reader.Read(1)) {
        // The line count after the read is the line these tokens came from; it is stored with each
        // of them.
        const int32_t line = reader.GetLineCount();
        const int32_t count = reader.GetTokenCount();
        if (count == 0) continue;
        // The line's texts are already one block of NUL-ended texts: copied whole.
        size_t bytes = 0;
        const char* texts = reader.GetTokenTexts(bytes);
        // The old sizes are kept so that a failure rolls back to exactly the state before this
        // line.
        const size_t start = m_text.size();
        const size_t held = m_tokens.size();
        try {
            // Offsets are 32 bits: a script of over 4 GB of token text is refused.
            if (start + bytes > UINT32_MAX) throw std::bad_alloc();
            m_text.insert(m_text.end(), texts, texts + bytes);
            for (int32_t i = 0; i < count; ++i) {
                int32_t type = reader.GetTokenType(i);
                // Kinds other than 0 (plain) and 1 (quoted) fold to -1, which fits int8_t.
                if (type != 0 && type != 1) type = -1;
                // GetTokenStart is the token's offset within the line's block, and adding start
                // makes it an offset into m_text. Line offsets 0 and 4, with 100 bytes already
                // held, become 100 and 104.
                m_tokens.push_back(Token{static_cast<uint32_t>(start + reader.GetTokenStart(i)), line});
                m_kinds.push_back(static_cast<int8_t>(type));
            }
        } catch (const std::bad_alloc&) {
            // The line is dropped whole; the lines before it stay.
            m_text.resize(start);
            m_tokens.resize(held);
            m_kinds.resize(held);
            NoteScriptFault(path, line);
            PrintError("CVELTRA2::Load : %s(%d):トークンを追加できませんでした。\n", path, line);
            reader.Close();
            return 0;
        }
    }
    if (!reader.IsEnd()) {
        // An unclosed quote or a read error: the rest of the file would be lost silently.
        NoteScriptFault(path, reader.GetLineCount() + 1);
        PrintError("CVELTRA2::Load : %s(%d):ファイルを最後まで読み込めませんでした。\n", path,
                   reader.GetLineCount() + 1);
        reader.Close();
        return 0;
    }
    // The load's result is whatever Close returns.
    return reader.Close();
}

std::string CVELTRA2::FaultPlace(int32_t index, bool lineShown) const
{
    const char* file = ScriptName();
    if (!*file) return "";
    const int32_t count = GetTokenCount();
    const int32_t line = index < 0 || count == 0 ? 0 : GetLine(std::min(index, count - 1));
    NoteScriptFault(file, line);
    // With lineShown, the caller prints the line itself, so only the file and a space are
    // returned.
    if (lineShown) return std::string(file) + " ";
    return line > 0 ? std::string(file) + "(" + std::to_string(line) + "):" : std::string(file) + ":";
}

int32_t CVELTRA2::TextOf(int32_t index, const char*& text) const
{
    // On both failures text stays "" rather than null, so callers may read it; success returns
    // index + 1 for chaining.
    text = "";
    if (index < 0) {
        PrintError("CVELTRA2::GetToken : %s指定されたインデックスが負です。\n", FaultPlace(index).c_str());
        return -1;
    }
    if (index >= GetTokenCount()) {
        // Mostly a script cut short: named with the line its tokens end on.
        PrintError("CVELTRA2::GetToken : %s指定されたインデックス番号が大きすぎます。\n", FaultPlace(index).c_str());
        return -1;
    }
    text = TokenText(index);
    return index + 1;
}

int32_t CVELTRA2::GetToken(int32_t index, CGStr& text) const
{
    const char* token;
    const int32_t next = TextOf(index, token);
    text = token;
    return next;
}

int32_t CVELTRA2::GetTokenType(int32_t index) const
{
    // -1 when out of range, without a message.
    return (index >= 0 && index < GetTokenCount()) ? m_kinds[static_cast<size_t>(index)] : -1;
}

int32_t CVELTRA2::GetLine(int32_t index) const
{
    return (index >= 0 && index < GetTokenCount()) ? m_tokens[static_cast<size_t>(index)].line : -1;
}

int32_t CVELTRA2::IsToken(int32_t index, const char* text) const
{
    const char* token;
    if (TextOf(index, token) < 0) return -1;
    // Unlike JudgeToken, a mismatch is silent; only an index out of range prints, through TextOf.
    return TextIs(token, text) ? index + 1 : -1;
}

int32_t CVELTRA2::JudgeToken(int32_t index, const char* expected) const
{
    const char* token;
    if (TextOf(index, token) < 0) {
        // A failed fetch prints twice: TextOf's index message, then this one.
        PrintError("CVELTRA2::JudgeToken : %sトークンの取得に失敗しました。\n", FaultPlace(index).c_str());
        return -1;
    }
    if (!TextIs(token, expected)) {
        // Records the fault at the mismatching token's line before printing.
        NoteScriptFault(ScriptName(), GetLine(index));
        PrintError("CVELTRA2::JudgeToken : %s(%d):[%s]が予想される所に[%s]が記述されています。\n", ScriptName(),
                   GetLine(index), expected ? expected : "", token);
        return -1;
    }
    return index + 1;
}

int32_t CVELTRA2::NumberText(int32_t index, const char*& token, bool& negative) const
{
    // "-" is a default delimiter, so a minus sign is its own token; it is stepped over and the
    // number is read from the next token. "-" "5" at index 3 gives token "5", negative true and
    // index 5.
    int32_t next = TextOf(index, token);
    if (next < 0) return -1;
    negative = std::strcmp(token, "-") == 0;
    return negative ? TextOf(next, token) : next;
}

int32_t CVELTRA2::GetLong(int32_t index, int32_t& value) const
{
    const char* token;
    bool negative = false;
    int32_t next = NumberText(index, token, negative);
    if (next < 0) return -1;
    int64_t v;
    // Hex is recognised only by a lowercase "0x" prefix; anything else goes to the decimal parser.
    if (std::strncmp(token, "0x", 2) == 0) {
        v = static_cast<int32_t>(ParseHex32(token));  // eight F digits give -1
    } else {
        v = ParseDecimalInteger(token);
        if (v == INT64_MIN) v = INT64_MIN + 1;  // so that negation stays defined
    }
    // The sign is applied in 64 bits before narrowing to 32.
    value = ClampToInt32(negative ? -v : v);
    return next;
}

int32_t CVELTRA2::GetFloat(int32_t index, float& value) const
{
    const char* token;
    bool negative = false;
    int32_t next = NumberText(index, token, negative);
    if (next < 0) return -1;
    double d = ParseDecimalDouble(token);
    if (negative) d = -d;
    // A finite value beyond float's range becomes an infinity of its sign, so the conversion below
    // stays defined: 1e39 becomes +inf.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        d = d > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    value = static_cast<float>(d);
    return next;
}

int32_t CVELTRA2::GetDWORD(int32_t index, uint32_t& value) const
{
    const char* token;
    int32_t next = TextOf(index, token);
    if (next < 0) return -1;
    // Hex takes all 32 bits directly. A separate "-" token is not stepped over here, as it is in
    // GetLong.
    if (std::strncmp(token, "0x", 2) == 0) {
        value = ParseHex32(token);
        return next;
    }
    // Through a 64-bit integer to the low 32 bits; out of range (or NaN) is clamped
    // first, as the conversion itself would be undefined.
    double d = ParseDecimalDouble(token);
    int64_t wide;
    if (std::isnan(d)) {
        wide = 0;
    } else if (d >= 9223372036854775807.0) {
        wide = INT64_MAX;
    } else if (d <= -9223372036854775808.0) {
        wide = INT64_MIN;
    } else {
        wide = static_cast<int64_t>(d);
    }
    // Values wrap through the 64-bit pattern: -1 becomes 0xFFFFFFFF, and 4294967297 becomes 1.
    value = static_cast<uint32_t>(static_cast<uint64_t>(wide));
    return next;
}

int32_t CVELTRA2::GetBool(int32_t index, int32_t& value) const
{
    const char* token;
    if (TextOf(index, token) < 0) return -1;
    // Only the exact uppercase words are accepted.
    if (std::strcmp(token, "TRUE") == 0) {
        value = 1;
    } else if (std::strcmp(token, "FALSE") == 0) {
        value = 0;
    } else {
        PrintError("CVELTRA2::GetBool : %s[%d]行目 TRUE/FALSE が予想される所に[%s]が記述されています。\n",
                   FaultPlace(index, true).c_str(), GetLine(index), token);
        return -1;
    }
    return index + 1;
}

namespace {
// A plain number, or rnd ( a , b , c ) with each number read by `read`. The value
// is set only when the whole form has been read, so a broken form leaves it as it was.
template <typename T, typename ReadNumber>
int32_t ReadRnd(const CVELTRA2& r, int32_t i, CGRndNum<T>& value, bool isRnd, ReadNumber read)
{
    T a{}, b{}, c{};
    // The plain form stores the number with zeros for the other two.
    if (!isRnd) {
        if ((i = read(i, a)) < 0) return -1;
        value.Set(a, 0, 0);
        return i;
    }
    // The random form must be exactly rnd ( a , b , c ); any mismatch is reported by JudgeToken or
    // the number reader and returns -1.
    if ((i = r.JudgeToken(i, "rnd")) < 0) return -1;
    if ((i = r.JudgeToken(i, "(")) < 0) return -1;
    if ((i = read(i, a)) < 0) return -1;
    if ((i = r.JudgeToken(i, ",")) < 0) return -1;
    if ((i = read(i, b)) < 0) return -1;
    if ((i = r.JudgeToken(i, ",")) < 0) return -1;
    if ((i = read(i, c)) < 0) return -1;
    if ((i = r.JudgeToken(i, ")")) < 0) return -1;
    value.Set(a, b, c);
    return i;
}
}  // namespace

int32_t CVELTRA2::GetRndLong(int32_t index, CGRndNum<int32_t>& value) const
{
    // The form is chosen by the token at index. Out of range, TokenText is null and TextIs treats
    // it as not "rnd", so the plain path reports the fault.
    return ReadRnd(*this, index, value, TextIs(TokenText(index), "rnd"),
                   [this](int32_t i, int32_t& v) { return GetLong(i, v); });
}

int32_t CVELTRA2::GetRndFloat(int32_t index, CGRndNum<float>& value) const
{
    return ReadRnd(*this, index, value, TextIs(TokenText(index), "rnd"),
                   [this](int32_t i, float& v) { return GetFloat(i, v); });
}

int32_t CVELTRA2::GetRndBool(int32_t index, CGRndNum<int>& value) const
{
    int32_t a = 0, b = 0;
    // The random form here takes two values, rnd ( a , b ), and stores 0 as the third.
    if (!TextIs(TokenText(index), "rnd")) {
        int32_t next = GetBool(index, a);
        if (next < 0) return -1;
        value.Set(a, 0, 0);
        return next;
    }
    int32_t i = index;
    if ((i = JudgeToken(i, "rnd")) < 0) return -1;
    if ((i = JudgeToken(i, "(")) < 0) return -1;
    if ((i = GetBool(i, a)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0) return -1;
    if ((i = GetBool(i, b)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    value.Set(a, b, 0);
    return i;
}

int32_t CVELTRA2::GetCloseBraceIndex(int32_t index) const
{
    const char* first;
    // Counts nesting over unquoted one-character brace tokens; quoted tokens are skipped, so a
    // quoted "{" does not nest. For { a { b } } from index 0, depth reaches 2 at the inner brace
    // and the outer "}" is returned.
    if (TextOf(index, first) < 0 || std::strcmp(first, "{") != 0) return -1;
    int32_t depth = 1;
    const int32_t count = GetTokenCount();
    for (int32_t i = index + 1; i < count; ++i) {
        if (GetTokenType(i) == 1) continue;
        const char* text = TokenText(i);
        if (text[0] == '{' && text[1] == '\0') {
            ++depth;
        } else if (text[0] == '}' && text[1] == '\0') {
            if (depth == 1) return i;
            --depth;
        }
    }
    const char* none;
    // Fetching at count prints TextOf's past-the-end message before this one.
    TextOf(count, none);
    // "VELTRA2" without its C is this line as it has always been logged; kept.
    PrintError("VELTRA2::GetCloseBraceIndex : %sトークン取得に失敗しました。\n", FaultPlace(index).c_str());
    return -1;
}

int CVELTRA2::TakeInBlockTop(const CDObjArray<CGStr>& names, int requireAll)
{
    if (!m_blockTable.SetBucketCount(10)) return 0;
    const int32_t count = GetTokenCount();
    int32_t k = 0;
    while (k < count) {
        const char* text = TokenText(k);
        if (!text) {
            PrintError("CVELTRA2::TakeInBlockTop : %sトークンの取得に失敗しました。\n", FaultPlace(k).c_str());
            return 0;
        }
        bool wanted = false;
        // Names are tried in order and the loop stops at the first match; null entries are passed
        // over.
        for (int32_t n = 0; n < names.GetCount() && !wanted; ++n) {
            const CGStr* name = names.GetAt(n);
            wanted = name && *name == text;
        }
        if (wanted) {
            // Stored before the brace is checked, so a name whose "{" is missing is still in the
            // table when 0 is returned.
            m_blockTable.SetAt(text, k + 1);
            if (JudgeToken(k + 1, "{") < 0) return 0;
            int32_t close = GetCloseBraceIndex(k + 1);
            if (close < 0) {
                PrintError("CVELTRA2::TakeInBlockTop : %s閉じブレースを検出できませんでした。\n", FaultPlace(k + 1).c_str());
                return 0;
            }
            // Scanning resumes after the block, so names inside it are never taken as top level.
            k = close + 1;
        } else if (GetTokenType(k) == 0 && std::strcmp(text, "{") == 0) {
            int32_t close = GetCloseBraceIndex(k);
            if (close < 0) {
                PrintError("CVELTRA2::TakeInBlockTop : %s閉じブレースを検出できませんでした。\n", FaultPlace(k).c_str());
                return 0;
            }
            k = close + 1;
        } else {
            ++k;
        }
    }
    if (requireAll) {
        int result = 1;
        // Reports every missing name, not just the first, before returning 0.
        for (int32_t n = 0; n < names.GetCount(); ++n) {
            const CGStr* name = names.GetAt(n);
            if (name && !m_blockTable.Contains(*name)) {
                // A negative index makes the place "file:" with no line.
                PrintError("CVELTRA2::TakeInBlockTop : %sブロック[%s]が存在しません。\n", FaultPlace(-1).c_str(),
                           name->GetText());
                result = 0;
            }
        }
        return result;
    }
    return 1;
}

int32_t CVELTRA2::OpenBlock(int32_t index, const CBlockTexts& texts) const
{
    // Inside returns the index unchanged. Brace checks quietly with IsToken and prints its own
    // message, naming braceWhere when it is set.
    switch (texts.open) {
    case BlockOpen::Judge: return JudgeToken(index, "{");
    case BlockOpen::Brace:
        if (IsToken(index, "{") < 0) {
            PrintError("%s : %s開始ブレースがありません。\n", texts.braceWhere ? texts.braceWhere : texts.where,
                       FaultPlace(index).c_str());
            return -1;
        }
        return index + 1;
    case BlockOpen::Inside: break;
    }
    return index;
}

int CVELTRA2::BlockToken(int32_t i, const CBlockTexts& texts, const char*& token) const
{
    // A failed fetch ends the block, with an extra message only under TokenFailure, and a "}"
    // closes it. An empty token is an EOF fault when emptyIsEof is set, or after a failed fetch
    // under Eof, where TextOf left the token as "".
    const bool got = TextOf(i, token) >= 0;
    if (!got && texts.end == BlockEnd::TokenFailure) {
        PrintError("%s : %sトークンの取得に失敗しました。\n", texts.where, FaultPlace(i).c_str());
        return kBlockFault;
    }
    if (!got && texts.end == BlockEnd::Quiet) return kBlockFault;
    if (std::strcmp(token, "}") == 0) return kBlockClosed;
    if (token[0] == '\0' && (texts.emptyIsEof || !got)) {
        PrintError("%s : %s不正なEOFが検出されました。\n", texts.where, FaultPlace(i).c_str());
        return kBlockFault;
    }
    return kBlockEntry;
}

int CVELTRA2::UnknownWord(int32_t i, const CBlockTexts& texts, const char* token) const
{
    PrintError("%s : %s%d行目 不正なコマンド [%s] が指定されています。\n",
               texts.unknownWhere ? texts.unknownWhere : texts.where, FaultPlace(i, true).c_str(), GetLine(i), token);
    // skipUnknown decides whether ReadBlock steps past the word (1) or stops with -1 (0).
    return texts.skipUnknown ? 1 : 0;
}
