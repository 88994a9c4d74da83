// The block: "VostrelSetting" "{" { "Mover" "(" name ")" "{" settings "}" } "}".
// Settings come in any order, the last one wins; a repeated Mover entry starts
// again from the class defaults. The frame counts are clamped to what the
// editor's fields allow, so a file cannot make a still preview run for ever.
#include "editor/core/VLXSettingReader.h"

#include <cmath>

#include "base/LogFile.h"

namespace {
// Handed to SetTokenHeader by Initialize.
const char kDelimiters[] = " \t\n#{}(),=!<>";

// Gives "" for an empty string, so the %s of an error message never gets a null pointer.
const char* Text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

// For example, -5 becomes 0, 20000000 becomes 10000000 and 600 stays 600.
int32_t ClampFrame(int32_t frame)
{
    if (frame < 0) return 0;
    return frame > CVLXSetting::kMaxFrameLimit ? CVLXSetting::kMaxFrameLimit : frame;
}
}  // namespace

CGVLXSettingReader::CGVLXSettingReader()
{
    // Initialize sets the bucket count again after its Clear.
    m_table.SetBucketCount(10);
}

CGVLXSettingReader::~CGVLXSettingReader() {}

// The order is Clear, then the base Initialize, then the table and token header; the first step
// that fails logs its message and returns 0.
int CGVLXSettingReader::Initialize()
{
    if (!Clear()) {
        PrintError("CGVLXSettingReader::Initialize : オブジェクトの内容を破棄できませんでした。\n");
        return 0;
    }
    if (!CVELTRA2::Initialize()) {
        PrintError("CGVLXSettingReader::Initialize : CVELTRA2 の初期化に失敗しました。\n");
        return 0;
    }
    if (!m_table.SetBucketCount(10) || !SetTokenHeader(kDelimiters)) {
        PrintError("CGVLXSettingReader::Initialize : トークンヘッダを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

// The block search runs first and looks for this single name. A negative result from
// ExecVostrelSetting is the only failure; otherwise it is the index past the block's "}".
int CGVLXSettingReader::Exec()
{
    CDObjArray<CGStr> names(1);
    names.Add(CGStr("VostrelSetting"));
    if (!TakeInBlockTop(names, 1)) {
        PrintError("CGVLXSettingReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n");
        return 0;
    }
    if (ExecVostrelSetting(m_blockTable.Find("VostrelSetting")) < 0) {
        PrintError("CGVLXSettingReader::Exec : VostrelSetting ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

// Returns the token index just past the block's closing "}", or -1. Each Mover handler returns the
// index where the next entry starts. blockLine names the block's line in the Mover error message.
int32_t CGVLXSettingReader::ExecVostrelSetting(int32_t index)
{
    const int32_t blockLine = GetLine(index);
    int32_t i = JudgeToken(index, "{");
    if (i < 0) return -1;
    for (;;) {
        CGStr token;
        // Running out of tokens before the closing "}" counts as an unexpected end of file.
        if (i >= GetTokenCount()) {
            PrintError("CGVLXSettingReader::ExecVostrelSetting : 不正なEOFが検出されました。\n");
            return -1;
        }
        if (GetToken(i, token) < 0) return -1;
        // An empty block "{ }" is accepted and reads no movers.
        if (token == "}") return i + 1;
        if (token == "Mover") {
            int32_t next = OnVostrelSettingMover(i);
            if (next < 0) {
                PrintError("CGVLXSettingReader::ExecVostrelSetting : %s(%d):Mover の設定に失敗しました。\n",
                           Text(m_fileName), blockLine);
                return -1;
            }
            i = next;
            continue;
        }
        PrintError("CGVLXSettingReader::ExecVostrelSetting : %d行目 不正なコマンド [%s] が指定されています。\n",
                   GetLine(i), Text(token));
        return -1;
    }
}

int32_t CGVLXSettingReader::OnVostrelSettingMover(int32_t index)
{
    // Tokens are matched whole, so "ReferCube" and "ViewReferCube" cannot be mistaken for each
    // other, and the order of the entries makes no difference.
    static const struct {
        const char* word;
        Handler handler;
    } kKeywords[] = {
        {"PixelRatio", &CGVLXSettingReader::OnMoverPixelRatio},
        {"ViewReferCube", &CGVLXSettingReader::OnMoverViewReferCube},
        {"ViewClipArea", &CGVLXSettingReader::OnMoverViewClipArea},
        {"ReferCube", &CGVLXSettingReader::OnMoverReferCube},
        {"MaxFrame", &CGVLXSettingReader::OnMoverMaxFrame},
        {"MinFrame", &CGVLXSettingReader::OnMoverMinFrame},
        {"StartPosition", &CGVLXSettingReader::OnMoverStartPosition},
        {"JikiPosition", &CGVLXSettingReader::OnMoverJikiPosition},
        {"TransformMatrix", &CGVLXSettingReader::OnMoverTransformMatrix},
        {"ViewModel", &CGVLXSettingReader::OnMoverViewModel},
    };
    // The line of the Mover word names the entry in every setting error below.
    const int32_t moverLine = GetLine(index);
    CGStr name;
    int32_t i = JudgeToken(index, "Mover");
    // Each JudgeToken returns the index past the matched token or a negative value; the chain
    // stops at the first miss.
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetToken(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    // The table cannot hold an entry without a name.
    if (name.GetLength() == 0 || !m_table.SetAt(name, CVLXSetting()) || !m_table.Contains(name)) return -1;
    // The handlers write straight into the table entry; nothing is added to the table while this
    // reference is held.
    CVLXSetting& setting = m_table.Find(name);
    if ((i = JudgeToken(i, "{")) < 0) return -1;
    for (;;) {
        if (i >= GetTokenCount()) {
            PrintError("CGVLXSettingReader::OnVostrelSettingMover : 不正なEOFが検出されました。\n");
            return -1;
        }
        CGStr token;
        if (GetToken(i, token) < 0) return -1;
        // An entry with no settings, "Mover(a) { }", keeps the class defaults.
        if (token == "}") return i + 1;
        bool known = false;
        for (const auto& k : kKeywords) {
            if (token != k.word) continue;
            known = true;
            // The handler gets the keyword's own index and checks the keyword again itself.
            int32_t next = (this->*k.handler)(i, setting);
            if (next < 0) {
                PrintError("CGVLXSettingReader::OnVostrelSettingMover : %s(%d):%s の設定に失敗しました。\n",
                           Text(m_fileName), moverLine, k.word);
                return -1;
            }
            i = next;
            break;
        }
        // An unknown word fails the whole block; nothing is skipped over.
        if (!known) {
            PrintError("CGVLXSettingReader::OnVostrelSettingMover : %d行目 不正なコマンド [%s] が指定されています。\n",
                       GetLine(i), Text(token));
            return -1;
        }
    }
}

// For example, "ReferCube( -1,2,3 , 4,5,6 )" fills six values. On a failure some values may
// already be written, so callers apply them only when the result is 0 or more.
int32_t CGVLXSettingReader::ReadFloats(int32_t index, const char* keyword, float* values, int n)
{
    int32_t i = JudgeToken(index, keyword);
    if (i < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (i = JudgeToken(i, ",")) < 0) return -1;
        if ((i = GetFloat(i, values[k])) < 0) return -1;
    }
    return JudgeToken(i, ")");
}

int32_t CGVLXSettingReader::ReadInt(int32_t index, const char* keyword, int32_t& value)
{
    int32_t i = JudgeToken(index, keyword);
    // Reads an integer followed by the closing parenthesis; the result is the index past ")".
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetLong(i, value)) < 0) return -1;
    return JudgeToken(i, ")");
}

int32_t CGVLXSettingReader::ReadBool(int32_t index, const char* keyword, int32_t& value)
{
    int32_t i = JudgeToken(index, keyword);
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetBool(i, value)) < 0) return -1;
    return JudgeToken(i, ")");
}

int32_t CGVLXSettingReader::OnMoverPixelRatio(int32_t index, CVLXSetting& s)
{
    float v = 0.0f;
    int32_t i = ReadFloats(index, "PixelRatio", &v, 1);
    // A failed parse leaves the setting unchanged; every handler below follows the same rule.
    if (i >= 0) s.SetPixelRatio(v);
    return i;
}

int32_t CGVLXSettingReader::OnMoverViewReferCube(int32_t index, CVLXSetting& s)
{
    int32_t v = 0;
    int32_t i = ReadBool(index, "ViewReferCube", v);
    if (i >= 0) s.SetViewReferCube(v);
    return i;
}

int32_t CGVLXSettingReader::OnMoverViewClipArea(int32_t index, CVLXSetting& s)
{
    int32_t v = 0;
    int32_t i = ReadBool(index, "ViewClipArea", v);
    if (i >= 0) s.SetViewClipArea(v);
    return i;
}

int32_t CGVLXSettingReader::OnMoverReferCube(int32_t index, CVLXSetting& s)
{
    float v[6];
    int32_t i = ReadFloats(index, "ReferCube", v, 6);
    if (i >= 0) {
        // The file gives the three minimums, then the three maximums, and the setters reorder each
        // pair. So "ReferCube(5,0,0 , -5,0,0)" still gives X from -5 to 5.
        s.SetReferCubeX(v[0], v[3]);
        s.SetReferCubeY(v[1], v[4]);
        s.SetReferCubeZ(v[2], v[5]);
    }
    return i;
}

int32_t CGVLXSettingReader::OnMoverMaxFrame(int32_t index, CVLXSetting& s)
{
    int32_t v = 0;
    int32_t i = ReadInt(index, "MaxFrame", v);
    // Clamped on read, so for example MaxFrame(-3) is stored as 0.
    if (i >= 0) s.SetMaxFrame(ClampFrame(v));
    return i;
}

int32_t CGVLXSettingReader::OnMoverMinFrame(int32_t index, CVLXSetting& s)
{
    int32_t v = 0;
    int32_t i = ReadInt(index, "MinFrame", v);
    if (i >= 0) s.SetMinFrame(ClampFrame(v));
    return i;
}

int32_t CGVLXSettingReader::OnMoverStartPosition(int32_t index, CVLXSetting& s)
{
    float v[6];
    int32_t i = ReadFloats(index, "StartPosition", v, 6);
    if (i >= 0) s.SetStartPosition(v[0], v[1], v[2], v[3], v[4], v[5]);
    return i;
}

int32_t CGVLXSettingReader::OnMoverJikiPosition(int32_t index, CVLXSetting& s)
{
    float v[6];
    int32_t i = ReadFloats(index, "JikiPosition", v, 6);
    if (i >= 0) s.SetJikiPosition(v[0], v[1], v[2], v[3], v[4], v[5]);
    return i;
}

int32_t CGVLXSettingReader::OnMoverTransformMatrix(int32_t index, CVLXSetting& s)
{
    D3DXMATRIX m;
    // The 16 floats fill the matrix's contiguous storage in row-major order, as GenerateScript
    // writes it.
    int32_t i = ReadFloats(index, "TransformMatrix", &m.m[0][0], 16);
    if (i < 0) return -1;
    // An eye on the target would give a NaN view.
    if (std::sqrt(m._41 * m._41 + m._42 * m._42 + m._43 * m._43) == 0.0f) m._43 = 640.0f;
    // Only a translation of exactly zero length is replaced. Components so small that their
    // squares underflow, such as 1e-30, also count as zero.
    s.SetTransformMatrix(&m);
    return i;
}

int32_t CGVLXSettingReader::OnMoverViewModel(int32_t index, CVLXSetting&)
{
    // Tuples of six floats are read and dropped; at least one is required.
    int32_t i = JudgeToken(index, "ViewModel");
    if (i < 0 || (i = JudgeToken(i, "{")) < 0) return -1;
    // Takes the form "ViewModel { (a,b,c,d,e,f) , (a,b,c,d,e,f) }": a "}" right after a tuple ends
    // the list, otherwise a "," must follow.
    for (;;) {
        float v[6];
        if ((i = JudgeToken(i, "(")) < 0) return -1;
        for (int k = 0; k < 6; ++k) {
            if (k > 0 && (i = JudgeToken(i, ",")) < 0) return -1;
            if ((i = GetFloat(i, v[k])) < 0) return -1;
        }
        if ((i = JudgeToken(i, ")")) < 0) return -1;
        CGStr token;
        if (GetToken(i, token) < 0) return -1;
        if (token == "}") return i + 1;
        if ((i = JudgeToken(i, ",")) < 0) return -1;
    }
}
