/*
 * Reads an enemy map script into named sessions of timed enemy units, and then into session blocks
 * that place a copy of a session at a start frame. Exec reads the EneMapSession block first, so
 * every session is stored by name in m_sessions, and then reads the EneMap block, whose
 * SessionBlock entries look those names up. Inside a session, Appear adds units, and Wait and
 * ClipFrame only move the reader's m_lastFrame and m_clipFrame. Both values are reset at each
 * Session. Every parser takes a token index and returns the index after what it consumed, or a
 * negative value on failure. m_unitCount counts units across the whole map, block copies included.
 */
#include "scene/script/EneMap.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/LogFile.h"
#include "base/NumText.h"
#include "platform/Cp932.h"
#include "scene/script/PropManager.h"

namespace {

// Clamps a decimal token into int32 range, so a frame written as 3000000000 becomes INT32_MAX
// instead of wrapping. A null text is parsed as an empty string.
int32_t ToInt32(const CGStr& token)
{
    int64_t v = ParseDecimalInteger(token.GetText() ? token.GetText() : "");
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// At most 63 bytes, never half a CP932 character; a longer name is reported.
void CopyName(char (&out)[64], const CGStr& name, int32_t line)
{
    const char* s = name.GetText() ? name.GetText() : "";
    size_t n = 0;
    while (s[n]) {
        // A lead byte counts as two only when a trail byte follows it, so a lone lead byte just
        // before the terminator is copied as one byte and the scan never steps past the end.
        size_t width = IsCp932LeadByte(static_cast<unsigned char>(s[n])) && s[n + 1] ? 2 : 1;
        // Stops before any character that would pass byte 63, which keeps out[63] free for the
        // terminator. For example, 62 single bytes followed by a two-byte character give n = 62.
        if (n + width > 63) break;
        n += width;
    }
    std::memcpy(out, s, n);
    out[n] = '\0';
    // A non-zero s[n] means the loop stopped early, so the name was cut.
    if (s[n])
        PrintError("CGEneMapReader::OnEneMapSessionSessionAppear : %d行目 名前 [%s] が 63 バイトを超えるため切り詰めました。\n",
                   line, s);
}

const char* FileText(const CGStr& file)
{
    return file.GetText() ? file.GetText() : "";
}

// Units outlive their reader: they name its file through a copy kept for the
// process, one per map file.
const char* KeptFileName(const CGStr& file)
{
    // std::set stores each distinct file name once, and its nodes stay in place across later
    // inserts. The c_str() handed to units therefore stays valid for the rest of the process.
    static std::set<std::string> names;
    return names.insert(FileText(file)).first->c_str();
}

} // namespace

// ---- CGEneMapSession

CGEneMapSession::CGEneMapSession() : m_cursor(0), m_units(10), m_maxFrame(-1) {}

// m_units is built with the same argument as in the default constructor before operator= copies
// into it. The name, cursor and maximum frame then come from other.
CGEneMapSession::CGEneMapSession(const CGEneMapSession& other) : CUtils(), m_units(10) { *this = other; }

CGEneMapSession& CGEneMapSession::operator=(const CGEneMapSession& other)
{
    if (&other == this) return *this;
    m_name = other.m_name;
    m_cursor = other.m_cursor;
    m_units.Copy(other.m_units);
    m_maxFrame = other.m_maxFrame;
    return *this;
}

CGEneMapSession::~CGEneMapSession() { Release(); }

int CGEneMapSession::Initialize()
{
    Release();
    m_units.SetGrowBy(1024);
    return 1;
}

int CGEneMapSession::Release()
{
    m_name.Clear();
    m_cursor = 0;
    m_units.SetGrowBy(1024);
    return 1;
}

// m_maxFrame rises only when Add succeeds, so it holds the largest frameOffset stored, or its
// starting -1 while nothing has been added.
int32_t CGEneMapSession::AddUnit(const _ReqSheetEneMapUnit& unit)
{
    int32_t index = m_units.Add(unit);
    if (index >= 0 && unit.frameOffset > m_maxFrame) m_maxFrame = unit.frameOffset;
    return index;
}

// Copies the units out, stable-sorts the copy by frameOffset and writes it back in place. For
// example, offsets 30a, 10a, 30b, 10b become 10a, 10b, 30a, 30b.
int CGEneMapSession::SortUnits()
{
    std::vector<_ReqSheetEneMapUnit> units(static_cast<size_t>(m_units.GetCount()));
    for (int32_t i = 0; i < m_units.GetCount(); ++i) units[static_cast<size_t>(i)] = *m_units.GetAt(i);
    std::stable_sort(units.begin(), units.end(),
                     [](const _ReqSheetEneMapUnit& a, const _ReqSheetEneMapUnit& b) { return a.frameOffset < b.frameOffset; });
    for (int32_t i = 0; i < m_units.GetCount(); ++i) *m_units.GetAt(i) = units[static_cast<size_t>(i)];
    return 1;
}

// Returns null once NextUnit has moved the cursor past the last unit, or whenever the session is
// empty.
_ReqSheetEneMapUnit* CGEneMapSession::GetCurrentUnit() const
{
    return m_cursor >= 0 && m_cursor < m_units.GetCount() ? m_units.GetAt(m_cursor) : nullptr;
}

// Advances without a bound check, because GetCurrentUnit does the range check.
int CGEneMapSession::NextUnit()
{
    ++m_cursor;
    return 1;
}

// ---- CGEneMapSessionBlock

CGEneMapSessionBlock::~CGEneMapSessionBlock() = default;

int CGEneMapSessionBlock::Initialize()
{
    // -1 marks a block that has no start frame until SetStartFrame is called.
    m_startFrame = -1;
    return m_session.Initialize();
}

// ---- CGEneMapReader

CGEneMapReader::CGEneMapReader() : m_blocks(10), m_lastFrame(-1), m_clipFrame(-1), m_unitCount(0) {}

CGEneMapReader::~CGEneMapReader()
{
    m_sessions.RemoveAll();
    m_blocks.RemoveAll();
}

int CGEneMapReader::Initialize()
{
    if (!Clear()) {
        PrintError("CGEneMapReader::Initialize : オブジェクトの内容を破棄できませんでした。\n");
        return 0;
    }
    if (!CVELTRA2::Initialize()) {
        PrintError("CGEneMapReader::Initialize : CVELTRA2 の初期化に失敗しました。\n");
        return 0;
    }
    // The per-map frame and unit counters are reset between the base initialization and the token
    // setup, so a reused reader starts with no state left over from an earlier map.
    m_lastFrame = -1;
    m_clipFrame = -1;
    m_unitCount = 0;
    // The parsers below treat (, ), { and , as tokens of their own, and all four are in this set.
    if (!SetTokenHeader(" \t\n#{}(),=!<>")) {
        PrintError("CGEneMapReader::Initialize : トークンヘッダを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGEneMapReader::Exec()
{
    CDObjArray<CGStr> names(10);
    names.Add(CGStr("EneMap"));
    names.Add(CGStr("EneMapSession"));
    // Both block names must be present, so a file missing either one is refused before anything is
    // parsed.
    if (!TakeInBlockTop(names, 1) || !HasBlock("EneMap") || !HasBlock("EneMapSession")) {
        PrintError("CGEneMapReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n");
        return 0;
    }
    // Sessions must be read first, because OnEneMapSessionBlock looks each session up by name and
    // refuses one that is not yet defined.
    if (ExecEneMapSession(m_blockTable.Find("EneMapSession")) < 0) {
        PrintError("CGEneMapReader::Exec : EneMapSession ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    if (ExecEneMap(m_blockTable.Find("EneMap")) < 0) {
        PrintError("CGEneMapReader::Exec : EneMap ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

namespace {
using TopWord = CBlockWord<int32_t (CGEneMapReader::*)(int32_t)>;

// Both top blocks: entries of one word each; a failed entry is reported with
// the block's line, and always as a Session.
int32_t ReadTopBlock(CGEneMapReader& reader, int32_t index, const char* where, const TopWord (&words)[1])
{
    const char* failed = nullptr;
    int32_t next = reader.ReadBlock(index, CBlockTexts{where}, words, &failed);
    if (failed) {
        const char* file = reader.GetFileName().GetText();
        PrintError("%s : %s(%d):Session の設定に失敗しました。\n", where, file ? file : "", reader.GetLine(index));
    }
    return next;
}
}  // namespace

int32_t CGEneMapReader::ExecEneMapSession(int32_t index)
{
    static const TopWord kWords[] = {{"Session", &CGEneMapReader::OnEneMapSessionSession}};
    return ReadTopBlock(*this, index, "CGEneMapReader::ExecEneMapSession", kWords);
}

int32_t CGEneMapReader::OnEneMapSessionSession(int32_t i)
{
    CGStr name;
    if ((i = JudgeToken(i, "Session")) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetToken(i, name)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    // A fresh session is stored under the name and then looked up again. This way the Appear
    // handlers fill the copy held in m_sessions, not this local one.
    CGEneMapSession fresh;
    fresh.Initialize();
    fresh.SetName(name.GetText());
    if (!m_sessions.SetAt(name, fresh)) return -1;
    CGEneMapSession& session = m_sessions.Find(name);
    using Read = int32_t (*)(CGEneMapReader&, int32_t, CGEneMapSession&);
    // Wait and ClipFrame only change the reader's frame state, so only Appear uses the session it
    // adds units to.
    static const CBlockWord<Read> kWords[] = {
        {"Appear", [](CGEneMapReader& r, int32_t k, CGEneMapSession& s) { return r.OnEneMapSessionSessionAppear(k, s); }},
        {"Wait", [](CGEneMapReader& r, int32_t k, CGEneMapSession&) { return r.OnEneMapSessionSessionWait(k); }},
        {"ClipFrame", [](CGEneMapReader& r, int32_t k, CGEneMapSession&) { return r.OnEneMapSessionSessionClipFrame(k); }},
    };
    if (IsToken(i, "{") < 0) {
        PrintError("CGEneMapReader::OnEneMapSessionSession : 開始ブレースがありません。\n");
        return -1;
    }
    // Frame state belongs to one session. Without this reset, a Following or Wait here would count
    // from the previous session's last frame.
    m_lastFrame = -1;
    m_clipFrame = -1;
    CBlockTexts texts{"CGEneMapReader::OnEneMapSessionSession", BlockOpen::Inside};
    texts.emptyIsEof = false;
    const char* failed = nullptr;
    int32_t next = ReadBlock(i + 1, texts, kWords, &failed, session);
    if (failed) PrintError("CGEneMapReader::OnEneMapSessionSession : %s の設定に失敗しました。\n", failed);
    // Sorted only on success, after every Appear has run, so units written on later lines with
    // earlier frames still end up in frame order.
    if (next >= 0) session.SortUnits();
    return next;
}

// Frames are 32-bit values; the sums a script asks for are made in 64 bits and
// a result outside that range refuses the entry.
bool CGEneMapReader::FrameFits(int64_t frame, const char* op, int32_t line) const
{
    // For example, a last frame of INT32_MAX plus Wait(1) gives 2147483648 in 64 bits, and it is
    // refused rather than wrapped to a negative value.
    if (frame >= INT32_MIN && frame <= INT32_MAX) return true;
    PrintError("CGEneMapReader::%s : %s(%d):フレーム値(%lld)が扱える範囲を超えています。\n", op, FileText(m_fileName), line,
               static_cast<long long>(frame));
    return false;
}

// Units of the whole map, the copies each session block holds included.
bool CGEneMapReader::AddUnits(int64_t count, const char* op, int32_t line)
{
    // The count grows only when the sum stays within kMaxUnits, so a refused request leaves
    // m_unitCount unchanged.
    if (m_unitCount + count <= kMaxUnits) {
        m_unitCount += count;
        return true;
    }
    PrintError("CGEneMapReader::%s : %s(%d):敵の数が上限(%d)を超えています。\n", op, FileText(m_fileName), line, kMaxUnits);
    return false;
}

// Turns the first Appear argument into a frame offset. Following is one after the last unit's
// frame, ClipFrame is the stored clip frame, ClipOffset(n) is the clip frame plus n, and anything
// else is read as a number. For example, with a last frame of 40 and a clip frame of 100,
// Following gives 41 and ClipOffset(-5) gives 95.
int32_t CGEneMapReader::GetAppearCount(int32_t i, int32_t& frame)
{
    CGStr t;
    if (GetToken(i, t) < 0) return -1;
    const int32_t line = GetLine(i);
    if (t == "Following") {
        // -1 is the marker for no Appear yet in this session, so Following needs an earlier Appear
        // in the same session.
        if (m_lastFrame == -1) {
            PrintError("CGEneMapReader::GetAppearCount : %d行目 初回の Appear で Following が指定されました。\n", line);
            return -1;
        }
        if (!FrameFits(int64_t{m_lastFrame} + 1, "GetAppearCount", line)) return -1;
        frame = m_lastFrame + 1;
        return i + 1;
    }
    if (t == "ClipFrame" || t == "ClipOffset") {
        if (m_clipFrame == -1) {
            PrintError("CGEneMapReader::GetAppearCount : %d行目 ClipFrame 値保存前に、フレーム指定に ClipFrame が指定されました。\n",
                       line);
            return -1;
        }
        if (t == "ClipFrame") {
            frame = m_clipFrame;
            return i + 1;
        }
        int32_t offset = 0;
        // Steps past the ClipOffset word. The chain then returns the index after the closing
        // bracket.
        ++i;
        if ((i = JudgeToken(i, "(")) < 0 || (i = GetLong(i, offset)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
        if (!FrameFits(int64_t{m_clipFrame} + offset, "GetAppearCount", line)) return -1;
        frame = m_clipFrame + offset;
        return i;
    }
    // A plain number is clamped rather than range-checked, so this branch never fails.
    frame = ToInt32(t);
    return i + 1;
}

// The inc part is optional. Without it the step is 0 and the index comes back unmoved, so the
// caller goes straight on to the next token.
int32_t CGEneMapReader::GetIncLong(int32_t i, int32_t& value)
{
    value = 0;
    if (IsToken(i, "inc") < 0) return i;
    return GetLong(i + 1, value);
}

int32_t CGEneMapReader::GetIncFloat(int32_t i, float& value)
{
    value = 0.0f;
    if (IsToken(i, "inc") < 0) return i;
    return GetFloat(i + 1, value);
}

int32_t CGEneMapReader::GetForCount(int32_t i, int32_t& value)
{
    value = 1;
    // Defaults to one unit. The bound check lets an Appear that ends the token stream leave out
    // for.
    if (i >= GetTokenCount() || IsToken(i, "for") < 0) return i;
    return GetLong(i + 1, value);
}

// Parses Appear(frame [inc s], prop, item [(n, ...)], last, six floats each with an optional inc)
// [for count]. It then adds count units, where unit n sits at frame + n*s and each float is raised
// by n times its inc.
int32_t CGEneMapReader::OnEneMapSessionSessionAppear(int32_t i, CGEneMapSession& session)
{
    const int32_t line = GetLine(i);
    int32_t position = 0, step = 0, last = 0, count = 1;
    CGStr prop, item;
    std::vector<int32_t> indices;
    bool hasList = false;
    if ((i = JudgeToken(i, "Appear")) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetAppearCount(i, position)) < 0 ||
        (i = GetIncLong(i, step)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetToken(i, prop)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetToken(i, item)) < 0)
        return -1;
    // The optional list names which of the repeated units, counted from 0, carry the item. For
    // example, (0, 2) with for 4 gives the item to units 0 and 2, and -1 to units 1 and 3.
    if (IsToken(i, "(") >= 0) {
        hasList = true;
        int32_t v = 0;
        if ((i = GetLong(i + 1, v)) < 0) return -1;
        indices.push_back(v);
        for (;;) {
            CGStr t;
            if (GetToken(i, t) < 0) return -1;
            if (t == ")") {
                ++i;
                break;
            }
            if (t != ",") {
                PrintError("CGEneMapReader::OnEneMapSessionSessionAppear : %d行目 , が期待されるところに別のトークン[%s]が指定されています。\n",
                           GetLine(i + 1), t.GetText());
                return -1;
            }
            if ((i = GetLong(i + 1, v)) < 0) return -1;
            indices.push_back(v);
        }
    }
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, last)) < 0) return -1;
    // Filled in the order x, y, z, rx, ry, rz, the same order the loop below writes them.
    float values[6], steps[6];
    for (int k = 0; k < 6; ++k) {
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetFloat(i, values[k])) < 0 || (i = GetIncFloat(i, steps[k])) < 0)
            return -1;
    }
    if ((i = JudgeToken(i, ")")) < 0 || (i = GetForCount(i, count)) < 0) return -1;
    // A count of 0 or below passes this check and adds no units, and AddUnits then counts 0.
    if (count > kMaxAppearCount) {
        PrintError("CGEneMapReader::OnEneMapSessionSessionAppear : %s(%d):for の回数(%d)が上限(%d)を超えています。\n",
                   FileText(m_fileName), line, count, kMaxAppearCount);
        return -1;
    }
    // The frames run from the first to the last unit's, one step apart.
    const int64_t lastOffset = int64_t{position} + int64_t{count > 0 ? count - 1 : 0} * step;
    // For example, frame 100 inc 20 for 5 ends at 180. Both the last frame and the unit total are
    // checked before any unit is added.
    if (!FrameFits(lastOffset, "OnEneMapSessionSessionAppear", line) ||
        !AddUnits(count > 0 ? count : 0, "OnEneMapSessionSessionAppear", line))
        return -1;

    // Codes are looked up once per line. Without a prop manager both codes are -1, but the names
    // are still copied into each unit.
    CGPropManager* props = CGPropManager::GetInstance();
    const int32_t propCode = props ? props->GetPropIndex(prop.GetText()) : -1;
    const int32_t itemCode = props ? props->GetPropIndex(item.GetText()) : -1;
    // Zero-initialised once and reused. Every field that varies between units is rewritten on each
    // pass.
    _ReqSheetEneMapUnit unit{};
    unit.file = KeptFileName(m_fileName);
    unit.line = line;
    CopyName(unit.propName, prop, line);
    char itemName[64];
    CopyName(itemName, item, line);
    for (int32_t n = 0; n < count; ++n) {
        // Every offset lies between position and lastOffset, both already known to fit int32, so
        // this cast cannot wrap.
        unit.frameOffset = static_cast<int32_t>(int64_t{position} + int64_t{n} * step);
        // m_lastFrame follows the latest unit, so a later Following or Wait counts from this
        // line's final frame.
        m_lastFrame = unit.frameOffset;
        unit.propCode = propCode;
        float* fields[6] = {&unit.x, &unit.y, &unit.z, &unit.rx, &unit.ry, &unit.rz};
        for (int k = 0; k < 6; ++k) *fields[k] = values[k] + static_cast<float>(n) * steps[k];
        bool carries = !hasList || std::find(indices.begin(), indices.end(), n) != indices.end();
        unit.itemCode = carries ? itemCode : -1;
        if (carries) std::memcpy(unit.itemName, itemName, sizeof itemName);
        else unit.itemName[0] = '\0';
        // Only the final unit of the group carries the last flag.
        unit.lastOfGroup = n == count - 1 ? last : 0;
        if (session.AddUnit(unit) < 0) return -1;
    }
    return i;
}

// Moves the session's last frame by v without adding a unit. For example, a last frame of 50 and
// Wait(30) make a following Appear(Following, ...) land on 81.
int32_t CGEneMapReader::OnEneMapSessionSessionWait(int32_t i)
{
    int32_t v = 0;
    if (m_lastFrame == -1) {
        PrintError("CGEneMapReader::OnEneMapSessionSessionWait : %d行目 Appear 実行前に Wait が指定されました。\n",
                   GetLine(i + 1));
        return -1;
    }
    const int32_t line = GetLine(i);
    if ((i = JudgeToken(i, "Wait")) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetLong(i, v)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    if (!FrameFits(int64_t{m_lastFrame} + v, "OnEneMapSessionSessionWait", line)) return -1;
    m_lastFrame += v;
    return i;
}

// Stores a frame v+1 after the last one, for later ClipFrame and ClipOffset arguments. For
// example, a last frame of 50 and ClipFrame(10) store 61.
int32_t CGEneMapReader::OnEneMapSessionSessionClipFrame(int32_t i)
{
    int32_t v = 0;
    if (m_lastFrame == -1) {
        PrintError("CGEneMapReader::OnEneMapSessionSessionClipFrame : %d行目 Appear 実行前に ClipFrame が指定されました。\n",
                   GetLine(i + 1));
        return -1;
    }
    const int32_t line = GetLine(i);
    if ((i = JudgeToken(i, "ClipFrame")) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetLong(i, v)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    if (!FrameFits(int64_t{m_lastFrame} + v + 1, "OnEneMapSessionSessionClipFrame", line)) return -1;
    m_clipFrame = m_lastFrame + v + 1;
    return i;
}

int32_t CGEneMapReader::ExecEneMap(int32_t index)
{
    static const TopWord kWords[] = {{"SessionBlock", &CGEneMapReader::OnEneMapSessionBlock}};
    return ReadTopBlock(*this, index, "CGEneMapReader::ExecEneMap", kWords);
}

// Places a named session at a start frame. The start is either a number or Following, which begins
// one frame after the previous block's start plus its session's largest offset.
int32_t CGEneMapReader::OnEneMapSessionBlock(int32_t i)
{
    CGStr start, name;
    const int32_t line = GetLine(i);
    if ((i = JudgeToken(i, "SessionBlock")) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetToken(i, start)) < 0)
        return -1;
    int32_t frame;
    if (start == "Following") {
        int32_t n = m_blocks.GetCount();
        if (n == 0) {
            PrintError("CGEneMapReader::OnEneMapSessionBlock : %d行目 初回 SessionBlock で Following が指定されました。\n",
                       GetLine(i));
            return -1;
        }
        CGEneMapSessionBlock* previous = m_blocks.GetAt(n - 1);
        // A block without units counts as ending at its start.
        int32_t largest = previous->GetSession()->GetCount() > 0 ? previous->GetSession()->GetMaxFrame() : 0;
        // For example, a previous start of 200 with a largest offset of 180 puts this block at
        // 381.
        const int64_t next = int64_t{previous->GetStartFrame()} + largest + 1;
        if (!FrameFits(next, "OnEneMapSessionBlock", line)) return -1;
        frame = static_cast<int32_t>(next);
    } else {
        frame = ToInt32(start);
    }
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetToken(i, name)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    // A misspelt session would silently drop a wave and cut the block before it short.
    if (!m_sessions.Contains(name)) {
        NoteScriptFault(FileText(m_fileName), line, name.GetText());
        PrintError("CGEneMapReader::OnEneMapSessionBlock : %s(%d):セッション[%s]は定義されていません。\n",
                   FileText(m_fileName), line, name.GetText() ? name.GetText() : "");
        return -1;
    }
    // Each block holds a copy of its session's units.
    if (!AddUnits(m_sessions.Find(name).GetCount(), "OnEneMapSessionBlock", line)) return -1;
    CGEneMapSessionBlock block;
    block.Initialize();
    block.SetStartFrame(frame);
    block.SetSession(m_sessions.Find(name));
    if (m_blocks.Add(block) < 0) return -1;
    return i;
}
