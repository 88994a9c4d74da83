/*
 * Builds height-lookup geometry from DoGA SUF files and answers which triangle lies under a point.
 * CGSUFParser reads "obj suf name { atr name prim type ( numbers ) ... }" blocks and splits each
 * polygon into a fan of CGParaPoly triangles, which it adds to a CGParaObj that owns them through
 * pointers. CGParaWorld keeps triangles of its own and must be prepared in order: MakeNormals,
 * then MakePolyBoundingBox, then MakeBGMesh. That fills a grid of cells holding pointers to those
 * triangles. FindPoly uses the cell under x, y to pick the highest upward-facing triangle below z.
 */
#include "media/map/ParaWorld.h"

#include "media/map/DoGATokens.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "base/LogFile.h"
#include "media/graphics/DGControl.h"

// ---- CGParaPoly

CGParaPoly::CGParaPoly(const CGParaPoly& other) : CUtils() { *this = other; }

// Copies the vertices and the derived normal and box as they are, without recomputing them.
CGParaPoly& CGParaPoly::operator=(const CGParaPoly& other)
{
    for (int k = 0; k < 3; ++k) m_p[k] = other.m_p[k];
    m_min = other.m_min;
    m_max = other.m_max;
    m_normal = other.m_normal;
    return *this;
}

CGParaPoly::~CGParaPoly() = default;

int CGParaPoly::Initialize()
{
    for (auto& p : m_p) p = D3DXVECTOR3();
    m_min = m_max = m_normal = D3DXVECTOR3();
    return 1;
}

int CGParaPoly::SetVertex(int32_t i, float x, float y, float z)
{
    if (i < 0 || i > 2) {
        PrintError("CGParaPoly::SetVertex : 不正番号 %d が指定されました。\n", i);
        return 0;
    }
    m_p[i] = D3DXVECTOR3(x, y, z);
    return 1;
}

// The normal is (p2 - p1) x (p1 - p0) and is not normalized. For p0 (0,0,0), p1 (0,1,0), p2
// (1,0,0) it is (0,0,1), so triangles wound this way in x, y face +z.
int CGParaPoly::MakeNormal()
{
    D3DXVECTOR3 a = m_p[2] - m_p[1], b = m_p[1] - m_p[0];
    D3DXVec3Cross(&m_normal, &a, &b);
    return 1;
}

// The sign tells which side of the plane the point is on. The size grows with the normal's length
// because the normal is not unit length.
float CGParaPoly::GetPlaneValue(float x, float y, float z) const
{
    D3DXVECTOR3 v(x, y, z);
    return D3DXVec3Dot(&m_normal, &v) - D3DXVec3Dot(&m_normal, &m_p[0]);
}

// A point is outside if, for any edge, the cross product of the edge with the vector to the point
// is positive. For (0,0),(0,1),(1,0) and point (0.2, 0.2) the three values are -0.2, -0.6 and
// -0.2, so it is inside. Points on an edge count as inside, and the opposite winding rejects every
// interior point.
int CGParaPoly::ContainsXY(float x, float y) const
{
    for (int k = 0; k < 3; ++k) {
        const D3DXVECTOR3& s = m_p[k];
        const D3DXVECTOR3& t = m_p[(k + 1) % 3];
        float ex = t.x - s.x, ey = t.y - s.y;
        float dx = x - s.x, dy = y - s.y;
        float a = ex * dy;
        float b = dx * ey;
        if (a - b > 0.0f) return 0;
    }
    return 1;
}

// Solves the plane n·p = n·p0 for z. With normal (0,0,2) and p0.z = 5, d = 10 and z = 10/2 = 5 at
// any x, y. A vertical plane (normal z of 0) fails.
int CGParaPoly::GetHeight(float& z, float x, float y) const
{
    if (m_normal.z == 0.0f) return 0;
    float d = D3DXVec3Dot(&m_normal, &m_p[0]);
    float nx = m_normal.x * x;
    float ny = m_normal.y * y;
    z = -(nx + ny - d) / m_normal.z;
    return 1;
}

// Requires the vertices to be final. Scaling and SetVertex do not update the box.
int CGParaPoly::MakeBoundingBox()
{
    m_min = m_max = m_p[0];
    for (int k = 1; k < 3; ++k) {
        m_min.x = std::fmin(m_min.x, m_p[k].x);
        m_min.y = std::fmin(m_min.y, m_p[k].y);
        m_min.z = std::fmin(m_min.z, m_p[k].z);
        m_max.x = std::fmax(m_max.x, m_p[k].x);
        m_max.y = std::fmax(m_max.y, m_p[k].y);
        m_max.z = std::fmax(m_max.z, m_p[k].z);
    }
    return 1;
}

// Only the vertices change. Normal and box must be rebuilt afterwards.
int CGParaPoly::Scaling(float s)
{
    for (auto& p : m_p) p = p * s;
    return 1;
}

// Draws the triangle with three fixed colour arguments, independent of the map data.
int CGParaPoly::Draw()
{
    CDGControl* dg = GetDGControl();
    if (!dg) {
        PrintError("CGParaPoly::Draw : DGControl オブジェクトを取得できませんでした。\n");
        return 0;
    }
    const float points[9] = {m_p[0].x, m_p[0].y, m_p[0].z, m_p[1].x, m_p[1].y, m_p[1].z, m_p[2].x, m_p[2].y, m_p[2].z};
    if (!dg->DrawTriangle(points, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF)) {
        PrintError("CGParaPoly::Draw : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

// ---- CGParaObj

CGParaObj::CGParaObj(const CGParaObj& other) : CUtils(), m_polys(10) { CopyMembers(other); }

// Self-assignment is skipped. A failed copy is only logged and leaves this object partly filled.
CGParaObj& CGParaObj::operator=(const CGParaObj& other)
{
    if (&other != this && !CopyMembers(other))
        PrintError("CGParaObj::operator= : オブジェクトの内容を複製できませんでした。\n");
    return *this;
}

// Initialize deletes every owned triangle, so the destructor frees them.
CGParaObj::~CGParaObj() { Initialize(); }

// The array holds owning raw pointers. Each one is deleted before the array is emptied.
int CGParaObj::Initialize()
{
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) delete *m_polys.GetAt(i);
    m_polys.RemoveAll();
    return 1;
}

// Ownership passes to this object only when the returned index is not negative.
int32_t CGParaObj::AddParaPoly(CGParaPoly* poly) { return m_polys.Add(poly); }

CGParaPoly* CGParaObj::GetParaPoly(int32_t i) const
{
    if (i < 0) {
        PrintError("CGParaPoly::GetParaPoly : 負のインデックス[%d]が指定されました。\n", i);
        return nullptr;
    }
    if (i >= m_polys.GetCount()) {
        PrintError("CGParaPoly::GetParaPoly : 不正なインデックス[%d]が指定されました。\n", i);
        return nullptr;
    }
    return *m_polys.GetAt(i);
}

int CGParaObj::Scaling(float s)
{
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) (*m_polys.GetAt(i))->Scaling(s);
    return 1;
}

// The upper-left 3x3 block of a copy is transposed before use, while the bottom translation row is
// kept as given. Each vertex is then transformed. The normal and box are not updated.
int CGParaObj::Transform(const D3DXMATRIX& matrix)
{
    D3DXMATRIX m = matrix;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = matrix.m[c][r];
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) {
        CGParaPoly* p = *m_polys.GetAt(i);
        for (int k = 0; k < 3; ++k) {
            D3DXVECTOR3 v = p->GetVertex(k), out;
            D3DXVec3TransformCoord(&out, &v, &m);
            p->SetVertex(k, out.x, out.y, out.z);
        }
    }
    return 1;
}

// Deep copy: each triangle is duplicated, and each copy must land at the same index as its source.
// On a failure the copies made so far stay owned by this object.
int CGParaObj::CopyMembers(const CGParaObj& other)
{
    if (&other == this) return 1;
    Initialize();
    for (int32_t i = 0; i < other.m_polys.GetCount(); ++i) {
        CGParaPoly* copy = new (std::nothrow) CGParaPoly(**other.m_polys.GetAt(i));
        if (!copy) {
            PrintError("CGParaObj::CopyMembers : ParaPolyオブジェクトの作成に失敗しました。\n");
            return 0;
        }
        int32_t index = AddParaPoly(copy);
        if (index != i) {
            // A copy added at a wrong but valid index already belongs to the array, so only a
            // failed add is deleted here.
            if (index < 0) delete copy;
            PrintError("CGParaObj::CopyMembers : ロジックエラー 追加後のインデックス[%d]がオリジナルのインデックス[%d]と異なります。\n",
                       index, i);
            return 0;
        }
    }
    return 1;
}

// ---- CGParaWorld

CGParaWorld::CGParaWorld() : m_polys(5000), m_grid(10) { Initialize(); }

CGParaWorld::~CGParaWorld() { Initialize(); }

// Clears the grid before the triangles, because cells point into m_polys.
int CGParaWorld::Initialize()
{
    m_name.Clear();
    m_grid.RemoveAll();
    m_polys.Reset(5000);
    m_min = m_max = D3DXVECTOR3();
    return 1;
}

int CGParaWorld::AddParaPoly(const CGParaPoly& poly)
{
    if (m_polys.Add(poly) < 0) {
        PrintError("CGParaWorld::AddParaPoly : ParaPoly を追加できませんでした。\n");
        return 0;
    }
    return 1;
}

// Must run before FindPoly, which tests and uses each triangle's normal.
int CGParaWorld::MakeNormals()
{
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) m_polys.GetAt(i)->MakeNormal();
    return 1;
}

// The world box starts from the first triangle's box, not from zero, so a world whose points are
// all positive gets the correct minimum. With no triangles the world box is left as it was.
int CGParaWorld::MakePolyBoundingBox()
{
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) {
        CGParaPoly* p = m_polys.GetAt(i);
        p->MakeBoundingBox();
        if (i == 0) {
            m_min = D3DXVECTOR3(p->GetMinX(), p->GetMinY(), p->GetMinZ());
            m_max = D3DXVECTOR3(p->GetMaxX(), p->GetMaxY(), p->GetMaxZ());
            continue;
        }
        m_min.x = std::fmin(m_min.x, p->GetMinX());
        m_min.y = std::fmin(m_min.y, p->GetMinY());
        m_min.z = std::fmin(m_min.z, p->GetMinZ());
        m_max.x = std::fmax(m_max.x, p->GetMaxX());
        m_max.y = std::fmax(m_max.y, p->GetMaxY());
        m_max.z = std::fmax(m_max.z, p->GetMaxZ());
    }
    return 1;
}

namespace {

// The cell of v on an axis of n cells from lo to hi. A zero (or unusable)
// extent and values outside fall into a border cell; the float is compared
// before conversion, so no out-of-range conversion can happen.
int32_t CellOf(float v, float lo, float hi, int32_t n)
{
    // Example with lo 0, hi 100 and n 10: 35 gives cell 3, 100 gives 9, -5 gives 0, and a NaN also
    // gives 0, since !(q >= 0) is true for NaN.
    if (n < 1) return 0;
    float width = (hi - lo) / static_cast<float>(n);
    if (!(width > 0.0f) || !std::isfinite(width)) return 0;
    float q = (v - lo) / width;
    if (!(q >= 0.0f)) return 0;
    if (q >= static_cast<float>(n)) return n - 1;
    int32_t c = static_cast<int32_t>(q);
    return c < n ? c : n - 1;
}

} // namespace

// Needs MakePolyBoundingBox first, because cell ranges come from each triangle's box and the world
// box. Any failure leaves the grid empty.
int CGParaWorld::MakeBGMesh(int32_t columns, int32_t rows)
{
    m_grid.RemoveAll();
    // Every lookup needs at least one cell.
    if (columns < 1 || rows < 1) {
        PrintError("CGParaWorld::MakeBGMesh : 分割数 (%d , %d) が不正です。1 以上を指定してください。\n", columns,
                   rows);
        return 0;
    }
    if (static_cast<int64_t>(columns) * rows > kMaxGridCells) {
        PrintError("CGParaWorld::MakeBGMesh : 分割数 (%d , %d) が上限(%d)を超えています。\n", columns, rows, kMaxGridCells);
        return 0;
    }
    // Counted before anything is built: big polygons in a fine grid multiply.
    int64_t entries = 0;
    // Each triangle goes into every cell its box overlaps. A 30 x 20 box in cells of 10 can span 4
    // x 3 = 12 cells.
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) {
        const CGParaPoly* p = m_polys.GetAt(i);
        const int64_t across = int64_t{CellOf(p->GetMaxX(), m_min.x, m_max.x, columns)} -
                               CellOf(p->GetMinX(), m_min.x, m_max.x, columns) + 1;
        const int64_t down = int64_t{CellOf(p->GetMaxY(), m_min.y, m_max.y, rows)} -
                             CellOf(p->GetMinY(), m_min.y, m_max.y, rows) + 1;
        entries += across > 0 && down > 0 ? across * down : 0;
    }
    if (entries > kMaxGridEntries) {
        PrintError("CGParaWorld::MakeBGMesh : 分割数 (%d , %d) ではセルに入るポリゴンの数(%lld)が上限(%lld)を超えています。\n",
                   columns, rows, static_cast<long long>(entries), static_cast<long long>(kMaxGridEntries));
        return 0;
    }
    // Rows and cells are checked against their expected indices, so GetAt(r)->GetAt(c) later
    // reaches the intended cell.
    for (int32_t y = 0; y < rows; ++y) {
        int32_t index = m_grid.Add(CDObjArray<Cell>(10));
        if (index != y) {
            PrintError("CGParaWorld::MakeBGMesh : ロジックエラー lIndexとlYが異なります\n");
            m_grid.RemoveAll();
            return 0;
        }
        CDObjArray<Cell>* row = m_grid.GetAt(y);
        for (int32_t x = 0; x < columns; ++x) {
            if (row->Add(Cell(10)) != x) {
                PrintError("CGParaWorld::MakeBGMesh : ロジックエラー lIndexとlXが異なります\n");
                m_grid.RemoveAll();
                return 0;
            }
        }
    }
    // Cells hold pointers into m_polys, so triangles added after this are not in the grid until
    // MakeBGMesh runs again.
    for (int32_t i = 0; i < m_polys.GetCount(); ++i) {
        CGParaPoly* p = m_polys.GetAt(i);
        int32_t c0 = GetColumn(p->GetMinX()), r0 = GetRow(p->GetMinY());
        int32_t c1 = GetColumn(p->GetMaxX()), r1 = GetRow(p->GetMaxY());
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) m_grid.GetAt(r)->GetAt(c)->Add(p);
    }
    return 1;
}


int32_t CGParaWorld::GetColumn(float x) const { return CellOf(x, m_min.x, m_max.x, GetColumnCount()); }

int32_t CGParaWorld::GetRow(float y) const { return CellOf(y, m_min.y, m_max.y, GetRowCount()); }

// Returns null when no grid has been built. Points outside the world box are clamped into border
// cells by CellOf.
CGParaWorld::Cell* CGParaWorld::GetCell(float x, float y) const
{
    if (GetRowCount() < 1 || GetColumnCount() < 1) return nullptr;
    CDObjArray<Cell>* row = m_grid.GetAt(GetRow(y));
    int32_t c = GetColumn(x);
    return c < row->GetCount() ? row->GetAt(c) : nullptr;
}

// A candidate must have its box reach down to z or below, contain x and y, have a normal with z of
// 0 or more, pass IsAbove, contain x, y inside the triangle and give a height. The highest height
// wins, and on equal heights the later triangle in the cell wins.
CGParaPoly* CGParaWorld::FindPoly(float x, float y, float z) const
{
    Cell* cell = GetCell(x, y);
    if (!cell) return nullptr;
    CGParaPoly* best = nullptr;
    float bestHeight = 0.0f;
    for (int32_t i = 0; i < cell->GetCount(); ++i) {
        CGParaPoly* p = *cell->GetAt(i);
        if (!(p->GetMinZ() <= z && p->GetMinX() <= x && x <= p->GetMaxX() && p->GetMinY() <= y &&
              y <= p->GetMaxY()))
            continue;
        if (p->GetNormal().z < 0.0f || !p->IsAbove(x, y, z) || !p->ContainsXY(x, y)) continue;
        float h = 0.0f;
        if (!p->GetHeight(h, x, y)) continue;
        if (!best || h >= bestHeight) {
            best = p;
            bestHeight = h;
        }
    }
    return best;
}

// ---- CGSUFParser

CGSUFParser::CGSUFParser() : m_obj(nullptr) {}

CGSUFParser::~CGSUFParser() = default;

// m_obj is reset to null, so the target object has to be set again after each Initialize.
int CGSUFParser::Initialize()
{
    Clear();
    if (!CVELTRA2::Initialize()) {
        PrintError("CGSUFParser::Initialize : CVELTRA2 の初期化に失敗しました。\n");
        return 0;
    }
    m_obj = nullptr;
    m_attribute.Clear();
    if (!SetTokenHeader(" \t\n#{}(),=!<>")) {
        PrintError("CGSUFParser::Initialize : トークンヘッダを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

// With stopAtEmpty, an empty token ends the walk exactly like the end of input.
int32_t CGSUFParser::GetNextToken(int32_t i, CGStr& text) const
{
    return NextDoGAToken(*this, i, text, true);
}

// Returns 1 when tokens run out or an empty token is met, and 0 on any block that is not "obj suf
// name {" followed by a valid body.
int CGSUFParser::Exec()
{
    int32_t i = 0;
    while (i < GetTokenCount()) {
        CGStr t;
        int32_t at = GetNextToken(i, t);
        if (at < 0) {
            PrintError("CGSUFParser::Exec : トークンを取得できませんでした。\n");
            return 1;
        }
        if (t != "obj") {
            PrintError("CGSUFParser::Exec : 処理できませんでした。\n");
            PrintError("                    %d : %s\n", GetLine(at), t.GetText());
            return 0;
        }
        if ((at = GetNextToken(at + 1, t)) < 0) return 0;
        if (t != "suf") {
            PrintError("CGSUFParser::Exec : obj のあとに、対応していない指定[%s]が記述されています。\n", t.GetText());
            return 0;
        }
        if ((at = GetNextToken(at + 1, t)) < 0) return 0;  // the object's name, not used
        if ((at = GetNextToken(at + 1, t)) < 0) return 0;
        if (t != "{") {
            PrintError("CGSUFParser::Exec : obj コマンドで開始ブレースがありませんでした。\n");
            return 0;
        }
        i = OnObjSuf(at + 1);
        if (i < 0) {
            PrintError("CGSUFParser::Exec : OnObjSuf に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

// Returns the index after the closing brace. Any command other than atr or prim ends the block
// with -1.
int32_t CGSUFParser::OnObjSuf(int32_t i)
{
    for (;;) {
        CGStr t;
        int32_t at = GetNextToken(i, t);
        if (at < 0) {
            PrintError("CGSUFParser::OnObjSuf : トークンを取得できませんでした。\n");
            return -1;
        }
        if (t == "}") return at + 1;
        if (t == "atr") {
            i = OnObjSufAtr(at + 1);
            if (i < 0) {
                PrintError("CGSUFParser::OnObjSuf : OnObjSufAtr に失敗しました。\n");
                return -1;
            }
        } else if (t == "prim") {
            i = OnObjSufPrim(at + 1);
            if (i < 0) {
                PrintError("CGSUFParser::OnObjSuf : prim コマンドの処理中にエラーが発生しました。\n");
                return -1;
            }
        } else {
            PrintError("CGSUFParser::OnObjSuf : 不正なコマンド [%s] が指定されています。\n", t.GetText());
            return -1;
        }
    }
}

// Only the last atr name read is kept. It replaces any earlier one.
int32_t CGSUFParser::OnObjSufAtr(int32_t i)
{
    CGStr name;
    int32_t at = GetNextToken(i, name);
    if (at < 0) {
        PrintError("CGSUFParser::OnObjSufAtr : アトリビュート名を取得できませんでした。\n");
        return -1;
    }
    m_attribute = name;
    return at + 1;
}

int32_t CGSUFParser::OnObjSufPrim(int32_t i)
{
    CGStr type;
    int32_t at = GetNextToken(i, type);
    if (at < 0) {
        PrintError("CGSUFParser::OnObjSufPrim : トークンを取得できませんでした。\n");
        return -1;
    }
    // The number of values per vertex in each prim type. Only the first three, the position, are
    // kept.
    int per = 0;
    const char* open = nullptr;
    const char* failed = nullptr;
    if (type == "poly") {
        per = 3;
        open = "CGSUFParser::OnObjSufPrimPoly : %d行目 「(」がありません。\n";
        failed = "CGSUFParser::OnObjSufPrim : poly を処理できませんでした。\n";
    } else if (type == "uvpoly") {
        per = 5;
        open = "CGSUFParser::OnObjSufPrimUVPoly : %d行目 「(」がありません。\n";
        failed = "CGSUFParser::OnObjSufPrim : uvpoly を処理できませんでした。\n";
    } else if (type == "uvshade") {
        per = 8;
        open = "CGSUFParser::OnObjSufPrimUVShade : %d行目 「(」がありません。\n";
        failed = "CGSUFParser::OnObjSufPrim : uvshade を処理できませんでした。\n";
    } else {
        PrintError("CGSUFParser::OnObjSufPrim : [%s] %d行目 対応していない prim タイプ [%s] が指定されています。\n",
                   GetFileName().GetText() ? GetFileName().GetText() : "", GetLine(at), type.GetText());
        return -1;
    }
    // The vertex list lives for one prim statement, so each polygon is split on its own.
    CDArray<D3DXVECTOR3> vertices(10);
    int32_t next = ReadPrim(at + 1, per, open, vertices);
    if (next < 0) {
        PrintError("%s", failed);
        return -1;
    }
    if (!AddParaPolyToParaObj(vertices)) {
        PrintError("CGSUFParser::OnObjSufPrimPoly : ParaPoly設定に失敗しました。\n");
        PrintError("%s", failed);
        return -1;
    }
    return next;
}

// Example for uvpoly (5 per vertex): "( 0 0 0 1 1 2 0 0 1 1 )" gives two vertices, (0,0,0) and
// (2,0,0). Ending after 7 numbers leaves n at 2 and returns -1.
int32_t CGSUFParser::ReadPrim(int32_t i, int perVertex, const char* openMessage, CDArray<D3DXVECTOR3>& vertices)
{
    CGStr t;
    int32_t at = GetNextToken(i, t);
    if (at < 0) return -1;
    if (t != "(") {
        PrintError(openMessage, GetLine(at));
        return -1;
    }
    // Eight slots cover the largest prim type, and n is reset at perVertex, so writes stay inside
    // the array.
    float v[8];
    int n = 0;
    for (;;) {
        at = GetNextToken(at + 1, t);
        if (at < 0) return -1;
        if (t == ")") break;
        v[n++] = static_cast<float>(std::atof(t.GetText()));
        if (n == perVertex) {
            if (vertices.Add(D3DXVECTOR3(v[0], v[1], v[2])) < 0) return -1;
            n = 0;
        }
    }
    // A vertex cut short by ")" is a broken statement.
    return n == 0 ? at + 1 : -1;
}

// Fans the polygon from vertex 0 with triangles (w0, wi, wi-1), the reverse of file order. Five
// vertices give (w0,w2,w1), (w0,w3,w2) and (w0,w4,w3). Fewer than three vertices add nothing and
// still count as success.
int CGSUFParser::AddParaPolyToParaObj(const CDArray<D3DXVECTOR3>& w)
{
    const int32_t n = w.GetCount();
    if (n < 3) return 1;
    if (!m_obj) return 0;
    for (int32_t i = 2; i < n; ++i) {
        CGParaPoly* p = new (std::nothrow) CGParaPoly;
        if (!p) {
            PrintError("CGSUFParser::AddParaPolyToParaObj : ParaPoly オブジェクトを新規に作成できませんでした。\n");
            return 0;
        }
        // The triangle is added before its vertices are set. If the add fails, it is still this
        // method's to delete.
        if (m_obj->AddParaPoly(p) < 0) {
            PrintError("CGSUFParser::AddParaPolyToParaObj : ParaObj に ParaPoly を追加できませんでした。\n");
            delete p;
            return 0;
        }
        const D3DXVECTOR3 &a = *w.GetAt(0), &b = *w.GetAt(i - 1), &c = *w.GetAt(i);
        p->SetVertex(0, a.x, a.y, a.z);
        p->SetVertex(2, b.x, b.y, b.z);
        p->SetVertex(1, c.x, c.y, c.z);
    }
    return 1;
}
