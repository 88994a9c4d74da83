/*
 * Reads DoGA L2P scene text into a CGMapData and draws it through the graphics control.
 * CGL2PParser walks the token list it gets from CVELTRA2: Exec expects top-level fram blocks,
 * OnFram dispatches each command, and the transform commands update one CGL2PElement per block.
 * Each obj command copies the current state of that element into a CGMapElement, looks the part
 * name up in the 3D-object and attribute tables, and appends the result to the map. The tables,
 * map and scale are set after Initialize, because Initialize resets them. CGMapData::Draw then
 * draws every element with an optional parent matrix and alpha.
 */
#include "media/map/MapData.h"

#include "media/map/DoGATokens.h"

#include <cstdlib>
#include <cstring>

#include "base/LogFile.h"
#include "media/graphics/DGControl.h"

namespace {

// Degrees to radians in single precision, as DoGA files are written.
constexpr float kDegree = 0.0174532924f;

// A null text gives 0, and atof also gives 0 for text that is not a number, so a malformed value
// reads as zero instead of failing.
float ToFloat(const CGStr& token) { return token.GetText() ? static_cast<float>(std::atof(token.GetText())) : 0.0f; }

} // namespace

// ---- CGMapElement

CGMapElement::CGMapElement() { Initialize(); }

CGMapElement::CGMapElement(const CGMapElement& other) : CUtils() { *this = other; }

// Field-by-field copy. The nine transform values are copied with memcpy because they are a plain
// float array.
CGMapElement& CGMapElement::operator=(const CGMapElement& other)
{
    if (&other == this) return *this;
    m_matrix = other.m_matrix;
    std::memcpy(m_values, other.m_values, sizeof m_values);
    m_name = other.m_name;
    m_index = other.m_index;
    m_mirrored = other.m_mirrored;
    m_attribute = other.m_attribute;
    return *this;
}

CGMapElement::~CGMapElement() = default;

// Resets to an identity transform, zeroed values, index 0, not mirrored and the default attribute
// (visible, not billboard, lit).
int CGMapElement::Initialize()
{
    D3DXMatrixIdentity(&m_matrix);
    for (float& v : m_values) v = 0.0f;
    m_name.Clear();
    m_index = 0;
    m_mirrored = 0;
    m_attribute.Initialize();
    return 1;
}

int CGMapElement::Set(const D3DXMATRIX& matrix, const float values[9])
{
    m_matrix = matrix;
    std::memcpy(m_values, values, sizeof m_values);
    return 1;
}

// Indices 0 to 5 are position x, y, z and rotation x, y, z. Any other k gives 0.
float CGMapElement::GetValue(int32_t k) const { return k >= 0 && k < 6 ? m_values[k] : 0.0f; }

// k 0 to 2 maps to m_values[6..8], so GetScale(1) is the y scale. Out of range gives 0.
float CGMapElement::GetScale(int32_t k) const { return k >= 0 && k < 3 ? m_values[6 + k] : 0.0f; }

// Returns 1 when the element is drawn and also when it is deliberately skipped (hidden, or index
// below zero). It returns 0 only when the control is missing, the lighting switch fails or the
// draw call fails.
int CGMapElement::Draw(const D3DXMATRIX* matrix, int alpha)
{
    CDGControl* dg = GetDGControl();
    if (!dg) {
        PrintError("CGMapElement::Draw : DGControl オブジェクトを取得できませんでした。\n");
        return 0;
    }
    if (!m_attribute.IsVisible()) return 1;
    // A part without a 3D object of its name was reported at load; it shows nothing.
    if (m_index < 0) return 1;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // A null parent matrix means the element is placed by its own transform alone.
    const D3DXMATRIX* m = matrix ? matrix : &identity;
    // A mirrored part has an odd number of negative scales, which flips its triangle winding, so
    // culling is reversed while it draws.
    if (m_mirrored) dg->SetReverseCullMode(1);
    int lighting = dg->GetLightingState();
    // Lighting is switched off only when the attribute asks for it and lighting is currently on,
    // and only then is it restored afterwards.
    bool lightOff = m_attribute.IsNoLight() && lighting == 1;
    // If lighting cannot be switched off, the cull mode is restored before returning, so the
    // failure leaves no state behind.
    if (lightOff && !dg->SetLightingState(0)) {
        if (m_mirrored) dg->SetCullMode(1);
        return 0;
    }
    int ok;
    // Billboards ignore m_matrix. Only the stored position is moved by the parent matrix, and the
    // rotation and scale slots are passed to the billboard call directly.
    if (m_attribute.IsBillBoard()) {
        D3DXVECTOR3 p(m_values[0], m_values[1], m_values[2]), q;
        D3DXVec3TransformCoord(&q, &p, m);
        ok = dg->DrawBillBoardAxisZ(m_index, q.x, q.y, q.z, m_values[3], m_values[4], 0.0f, alpha, m_values[6],
                                    m_values[7], m_values[8], 1.0f);
    } else {
        // D3DX uses row vectors, so the element's own transform is applied first and the parent
        // matrix second.
        D3DXMATRIX world = m_matrix * *m;
        ok = dg->Draw3DObject(m_index, alpha, &world);
    }
    // The states are put back even after a failed draw, so one bad part cannot
    // leave the rest of the scene unlit or culled the wrong way.
    if (lightOff) dg->SetLightingState(lighting);
    if (m_mirrored) dg->SetCullMode(1);
    return ok ? 1 : 0;
}

// ---- CGMapData

CGMapData::CGMapData() : m_elements(10) {}

// Initialize empties the element array, so destruction and re-initialization share one path.
CGMapData::~CGMapData() { Initialize(); }

int CGMapData::Initialize()
{
    m_elements.Reset(10);
    return 1;
}

int CGMapData::AddMapElement(const CGMapElement& element)
{
    if (m_elements.Add(element) < 0) {
        PrintError("CGMapData::AddMapElement : MapElement を追加できませんでした。\n");
        return 0;
    }
    return 1;
}

// Returns null for an out-of-range index. The pointer refers into the array and is only valid
// while the array is unchanged.
CGMapElement* CGMapData::GetMapElement(int32_t i) const
{
    return i >= 0 && i < m_elements.GetCount() ? m_elements.GetAt(i) : nullptr;
}

// A failed element is logged and skipped, and the loop continues. The method returns 1 even if
// every element fails.
int CGMapData::Draw(const D3DXMATRIX* matrix, int alpha)
{
    for (int32_t i = 0; i < m_elements.GetCount(); ++i) {
        if (!m_elements.GetAt(i)->Draw(matrix, alpha))
            PrintError("CGMapData::Draw : [%d]番目のMapElementの描画に失敗しました。\n", i);
    }
    return 1;
}

// ---- CGL2PElement

CGL2PElement::~CGL2PElement() = default;

// Both matrices start at identity so that Move and Scale can multiply into them. Scale values
// start at 1, not 0.
int CGL2PElement::Reset()
{
    D3DXMatrixIdentity(&m_moveMatrix);
    D3DXMatrixIdentity(&m_scaleMatrix);
    m_name.Clear();
    for (int k = 0; k < 3; ++k) {
        m_move[k] = 0.0f;
        m_rot[k] = 0.0f;
        m_scale[k] = 1.0f;
    }
    return 1;
}

// Translations accumulate in m_moveMatrix, so mov(1 0 0) followed by mov(2 0 0) moves by 3. m_move
// keeps only the last call's values, here (2, 0, 0).
int CGL2PElement::Move(float x, float y, float z)
{
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, x, y, z);
    m_moveMatrix = m_moveMatrix * t;
    m_move[0] = x;
    m_move[1] = y;
    m_move[2] = z;
    return 1;
}

// Scales multiply like moves: scal(2 2 2) then scal(3 3 3) gives 6 in the matrix, while m_scale
// holds only (3, 3, 3).
int CGL2PElement::Scale(float x, float y, float z)
{
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, x, y, z);
    m_scaleMatrix = m_scaleMatrix * s;
    m_scale[0] = x;
    m_scale[1] = y;
    m_scale[2] = z;
    return 1;
}

// Rotations are not accumulated. The last rotx, roty or rotz value per axis is used. The order is
// scale, then rotate about X, Y, Z, then translate.
D3DXMATRIX CGL2PElement::GetMatrix() const
{
    D3DXMATRIX rx, ry, rz;
    D3DXMatrixRotationX(&rx, m_rot[0]);
    D3DXMatrixRotationY(&ry, m_rot[1]);
    D3DXMatrixRotationZ(&rz, m_rot[2]);
    return m_scaleMatrix * rx * ry * rz * m_moveMatrix;
}

// Counts negative diagonal entries of the accumulated scale matrix. scal(-1 1 1) gives 1
// (mirrored), and scal(-1 -1 1) gives 0, because two flips cancel out.
int32_t CGL2PElement::IsMirrored() const
{
    int negative = 0;
    for (int k = 0; k < 4; ++k)
        if (m_scaleMatrix.m[k][k] < 0.0f) ++negative;
    return negative % 2;
}

// Takes the state as it is at the moment of the call. Any mov, rot or scal read after an obj does
// not reach that obj's element.
CGMapElement CGL2PElement::GetMapElement(CGHash<int32_t>* objects) const
{
    CGMapElement e;
    const float values[9] = {m_move[0], m_move[1], m_move[2], m_rot[0], m_rot[1], m_rot[2],
                             m_scale[0], m_scale[1], m_scale[2]};
    e.Set(GetMatrix(), values);
    e.SetMirrored(IsMirrored());
    // With no table, or a name missing from it, the index is -1, and CGMapElement::Draw skips such
    // elements.
    e.SetIndex(objects && objects->Contains(m_name) ? objects->Find(m_name) : -1);
    e.SetName(m_name.GetText());
    return e;
}

// ---- CGL2PParser

CGL2PParser::CGL2PParser() : m_attributes(nullptr), m_map(nullptr), m_scale(1.0f), m_objects(nullptr) {}

CGL2PParser::~CGL2PParser() = default;

// Clear and the base Initialize run first. The tables and map are then set to null, so the setters
// must be called after this.
int CGL2PParser::Initialize()
{
    Clear();
    if (!CVELTRA2::Initialize()) {
        PrintError("CGL2PParser::Initialize : CVELTRA2 の初期化に失敗しました。\n");
        return 0;
    }
    m_attributes = nullptr;
    m_map = nullptr;
    m_scale = 1.0f;
    m_objects = nullptr;
    m_reportedUnknown.SetBucketCount(10);
    // These characters split tokens. The file's braces, parentheses and comparison signs therefore
    // arrive as tokens of their own.
    return SetTokenHeader(" \t\n#{}(),=!<>");
}

int32_t CGL2PParser::GetNextToken(int32_t i, CGStr& text) const
{
    return NextDoGAToken(*this, i, text, false);
}

// Returns 1 when the tokens run out, including when only a comment remains or a comment is never
// closed. Returns 0 on the first top-level statement that is not a well-formed fram block.
int CGL2PParser::Exec()
{
    int32_t i = 0;
    while (i < GetTokenCount()) {
        CGStr t;
        int32_t at = GetNextToken(i, t);
        if (at < 0) {
            PrintError("CGL2PParser::Exec : トークンを取得できませんでした。\n");
            return 1;
        }
        if (t != "fram") {
            PrintError("CGL2PParser::Exec : 処理できませんでした。\n");
            PrintError("                    %d : %s\n", GetLine(at), t.GetText());
            return 0;
        }
        CGStr brace;
        // The token after fram is consumed as the opening brace whatever its text. OnFram then
        // starts reading right after it.
        int32_t open = GetNextToken(at + 1, brace);
        if (open < 0) {
            PrintError("CGL2PParser::Exec : OnFram で開始ブレースがありませんでした。\n");
            return 0;
        }
        i = OnFram(open + 1);
        if (i < 0) {
            PrintError("CGL2PParser::Exec : OnFram に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

// Returns the token index after the block's closing brace, or -1. Each call has its own element,
// so a nested block starts from identity and does not inherit its parent's transform.
int32_t CGL2PParser::OnFram(int32_t i)
{
    CGL2PElement element;
    for (;;) {
        CGStr t;
        int32_t at = GetNextToken(i, t);
        if (at < 0) {
            PrintError("CGL2PParser::OnFram : トークンを取得できませんでした。\n");
            return -1;
        }
        if (t == "}") return at + 1;
        // A nested brace recurses. Once the inner block returns, the outer block goes on with its
        // own element unchanged.
        if (t == "{") {
            i = OnFram(at + 1);
            if (i < 0) PrintError("CGL2PParser::OnFram : OnFramの再起呼び出しでエラーが発生しました。\n");
        } else if (t == "obj") {
            i = OnFramObj(at + 1, element);
            if (i < 0) PrintError("CGL2PParser::OnFram : obj コマンドに失敗しました。\n");
        } else if (t == "mov") {
            i = OnFramMov(at + 1, element);
            if (i < 0) PrintError("CGL2PParser::OnFram : mov コマンドの処理に失敗しました。\n");
        } else if (t == "rotx" || t == "roty" || t == "rotz") {
            int axis = t == "rotx" ? 0 : (t == "roty" ? 1 : 2);
            i = OnFramRot(at + 1, element, axis);
            if (i < 0) PrintError("CGL2PParser::OnFram : %s コマンドに失敗しました。\n", t.GetText());
        } else if (t == "scal") {
            i = OnFramScal(at + 1, element);
            if (i < 0) PrintError("CGL2PParser::OnFram : scal コマンドに失敗しました。\n");
        } else if (t == "light") {
            i = OnFramLight(at + 1);
            if (i < 0) PrintError("CGL2PParser::Exec : OnFramLight に失敗しました。\n");
        } else if (t == "eye") {
            i = OnFramEye(at + 1);
            if (i < 0) PrintError("CGL2PParser::OnFram : eye コマンドに失敗しました。\n");
        } else if (t == "target") {
            // Only the keyword is consumed. Any tokens that follow must themselves be commands
            // OnFram knows, or the block fails.
            i = at + 1;
        } else {
            PrintError("CGL2PParser::OnFram : 不正な文字列を発見しました。%d : [%s]\n", GetLine(at), t.GetText());
            return -1;
        }
        // Each handler has already logged its own message. Every failure ends the block, and with
        // it the whole Exec.
        if (i < 0) return -1;
    }
}

// Adds one map element per obj command, placed with the transform the block has so far. The same
// block can contain several objs with different placements.
int32_t CGL2PParser::OnFramObj(int32_t i, CGL2PElement& element)
{
    CGStr name;
    int32_t at = GetNextToken(i, name);
    if (at < 0) {
        PrintError("CGL2PParser::OnFram : トークンを取得できませんでした。\n");
        return -1;
    }
    element.SetName(name.GetText());
    CGMapElement e = element.GetMapElement(m_objects);
    // The missing-name warning is logged only once per name, however many times the part is used.
    if (e.GetIndex() < 0 && !m_reportedUnknown.Contains(name)) {
        // Index 0 would draw an unrelated model here; the part is left out instead.
        PrintError("CGL2PParser::OnFramObj : %d行目 パーツ [%s] の３Ｄオブジェクトが定義されていません。描画しません。\n",
                   GetLine(at), name.GetText());
        m_reportedUnknown.SetAt(name, 1);
    }
    // A name without an attribute entry keeps the default attribute: visible, not billboard, lit.
    if (m_attributes && m_attributes->Contains(name)) e.SetAttribute(m_attributes->Find(name));
    // A missing map is treated like a failed add, so Exec stops at the first obj if SetMapData was
    // not called.
    if (!m_map || !m_map->AddMapElement(e)) {
        PrintError("CGL2PParser::OnFramObj : MapElement を MapData に追加できませんでした。\n");
        return -1;
    }
    return at + 1;
}

int32_t CGL2PParser::OnFramMov(int32_t i, CGL2PElement& element)
{
    static const char* const kMissing[3] = {"CGL2PParser::OnFramMov : Ｘ値の取得に失敗しました。\n",
                                            "CGL2PParser::OnFramMov : Ｙ値の取得に失敗しました。\n",
                                            "CGL2PParser::OnFramMov : Ｚ値の取得に失敗しました。\n"};
    CGStr t;
    int32_t at = GetNextToken(i, t);
    if (at < 0) {
        PrintError("CGL2PParser::OnFramMov : トークンを取得できませんでした。\n");
        return -1;
    }
    if (t != "(") {
        PrintError("CGL2PParser::OnFramMov : 「(」が見つかりません。\n");
        return -1;
    }
    float v[3];
    for (int k = 0; k < 3; ++k) {
        at = GetNextToken(at + 1, t);
        if (at < 0 || t == ")") {
            PrintError("%s", kMissing[k]);
            return -1;
        }
        // Only translations are multiplied by the parser's scale. With scale 0.5, mov(10 0 4)
        // places the part at (5, 0, 2), while scal values and rotation angles are used as written.
        v[k] = ToFloat(t) * m_scale;
    }
    at = GetNextToken(at + 1, t);
    if (at < 0) {
        PrintError("CGL2PParser::OnFramMov : トークンを取得できませんでした。\n");
        return -1;
    }
    if (t != ")") {
        PrintError("CGL2PParser::OnFramMov : 閉じ括弧が見つかりません。\n");
        return -1;
    }
    element.Move(v[0], v[1], v[2]);
    return at + 1;
}

// An early ")" or a missing closing ")" both report the close message. The open message is used
// only when the first token is not "(".
int32_t CGL2PParser::ReadGroup(int32_t i, float* values, int count, const char* open, const char* close)
{
    CGStr t;
    int32_t at = GetNextToken(i, t);
    if (at < 0 || t != "(") {
        PrintError("%s", open);
        return -1;
    }
    for (int k = 0; k < count; ++k) {
        at = GetNextToken(at + 1, t);
        if (at < 0 || t == ")") {
            PrintError("%s", close);
            return -1;
        }
        values[k] = ToFloat(t);
    }
    at = GetNextToken(at + 1, t);
    if (at < 0 || t != ")") {
        PrintError("%s", close);
        return -1;
    }
    return at + 1;
}

// The axis must be 0, 1 or 2, because it indexes the message tables directly.
int32_t CGL2PParser::OnFramRot(int32_t i, CGL2PElement& element, int axis)
{
    static const char* const kOpen[3] = {"CGL2PParser::OnFramRotX : ( がありません。\n",
                                         "CGL2PParser::OnFramRotY : ( がありません。\n",
                                         "CGL2PParser::OnFramRotZ : ( がありません。\n"};
    static const char* const kClose[3] = {"CGL2PParser::OnFramRotX : ) がありません。\n",
                                          "CGL2PParser::OnFramRotY : ) がありません。\n",
                                          "CGL2PParser::OnFramRotZ : ) がありません。\n"};
    float degrees = 0.0f;
    int32_t next = ReadGroup(i, &degrees, 1, kOpen[axis], kClose[axis]);
    if (next < 0) return -1;
    // The file gives degrees: rotx(90) becomes about 1.5708 radians.
    float radians = degrees * kDegree;
    if (axis == 0) element.SetRotX(radians);
    else if (axis == 1) element.SetRotY(radians);
    else element.SetRotZ(radians);
    return next;
}

int32_t CGL2PParser::OnFramScal(int32_t i, CGL2PElement& element)
{
    // Defaults of 1 only fill the array; ReadGroup requires all three numbers or fails.
    float v[3] = {1, 1, 1};
    int32_t next = ReadGroup(i, v, 3, "CGL2PParser::OnFramScal : ( がありません。\n",
                             "CGL2PParser::OnFramScal : ) がありません。\n");
    if (next < 0) return -1;
    element.Scale(v[0], v[1], v[2]);
    return next;
}

// light pal ( rgb ( r g b ) x y z ): read and ignored.
int32_t CGL2PParser::OnFramLight(int32_t i)
{
    // Literal slots must match exactly, and null slots accept any token except a parenthesis. So
    // "pal ( rgb ( 1 1 1 ) 0 10 0 )" passes, while a missing number makes a ")" land in a null
    // slot and the method returns -1.
    static const char* const kShape[] = {"pal", "(", "rgb", "(", nullptr, nullptr, nullptr, ")",
                                         nullptr, nullptr, nullptr, ")"};
    CGStr t;
    // Starting one before i makes the first loop step read token i.
    int32_t at = i - 1;
    for (const char* expected : kShape) {
        at = GetNextToken(at + 1, t);
        if (at < 0) return -1;
        if (expected ? t != expected : (t == "(" || t == ")")) return -1;
    }
    return at + 1;
}

// Expects "eye deg ( value )". The value is read only to check the syntax and is then discarded.
int32_t CGL2PParser::OnFramEye(int32_t i)
{
    CGStr t;
    int32_t at = GetNextToken(i, t);
    if (at < 0 || t != "deg") {
        PrintError("CGL2PParser::OnFramEye : 想定外の文字列に遭遇しました。\n");
        return -1;
    }
    float value = 0.0f;
    return ReadGroup(at + 1, &value, 1, "CGL2PParser::OnFramEye : ( がありません。\n",
                     "CGL2PParser::OnFramEye : ) がありません。\n");
}
