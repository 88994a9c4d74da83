/*
 * Files components into uniform grids, one registered per move category, so that the components
 * near an area can be gathered without testing them all. Initialize sets a grid's extent and
 * cells, and Clear empties the cells but keeps the grid. AddList and AddComponent then put each
 * filing box of a component into every cell it overlaps, in the mesh registered for that
 * component's own category. GetComponentList gathers a range of cells and drops repeated
 * components.
 */
#include "scene/core/BGMesh.h"

#include <algorithm>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"

namespace {

// Not owned: SetBGMesh stores the pointer, and a mesh's destructor clears its own slots.
CGBGMesh* g_meshes[MOVE_CATEGORY_COUNT] = {};

#if !defined(__SSE2__)
// Truncated cell index of the quotient t = (v - origin) / size, kept within
// -1..count so that no float outside the integer range is converted (a
// zero-size grid gives infinities or NaN, and NaN gives -1).
int32_t CellIndex(float t, float count)
{
    // With count 10, t = 12.5 gives 10 and t = -3 gives -1, both one step outside the grid, where
    // GetCellRange's clamp moves them back in or leaves an empty range.
    float u = t > -1.0f ? t : -1.0f;
    u = u < count ? u : count;
    return static_cast<int32_t>(u);
}
#endif

}  // namespace

CGBGMesh* GetBGMesh(int32_t category)
{
    if (category < 0 || category >= MOVE_CATEGORY_COUNT) return nullptr;
    return g_meshes[category];
}

// Ignores an out-of-range category; null unregisters.
void SetBGMesh(int32_t category, CGBGMesh* mesh)
{
    if (category >= 0 && category < MOVE_CATEGORY_COUNT) g_meshes[category] = mesh;
}

CGBGMesh::CGBGMesh()
    : m_x0(0), m_y0(0), m_x1(0), m_y1(0), m_width(0), m_height(0), m_cellWidth(0), m_cellHeight(0), m_columns(0),
      m_rows(0)
{
}

CGBGMesh::~CGBGMesh()
{
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) {
        if (g_meshes[c] == this) g_meshes[c] = nullptr;
    }
}

// On failure it logs and returns 0, leaving the grid as it was; an extent of zero passes and gives
// zero-size cells, whose infinite or NaN quotients Cells clamps.
int CGBGMesh::Initialize(float x0, float y0, float x1, float y1, int32_t columns, int32_t rows)
{
    if (x1 - x0 < 0.0f) {
        PrintError("CGBGMesh::Initialize : Ｘ方向サイズ指定に誤りがあります。\n");
        return 0;
    }
    if (y1 - y0 < 0.0f) {
        PrintError("CGBGMesh::Initialize : Ｙ方向サイズ指定に誤りがあります。\n");
        return 0;
    }
    if (columns < 1 || rows < 1) {
        PrintError("CGBGMesh::Initialize : 分割数[%d , %d]が不正です。\n", columns, rows);
        return 0;
    }
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_width = x1 - x0;
    m_height = y1 - y0;
    m_columns = columns;
    m_rows = rows;
    // With x0 = 0, x1 = 100 and 10 columns each cell is 10 wide, so x = 47 falls in column 4.
    m_cellWidth = m_width / static_cast<float>(columns);
    m_cellHeight = m_height / static_cast<float>(rows);
    // Row-major, cell (c, r) at r * columns + c; reassigning drops everything filed before.
    m_cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), std::vector<CGComponent*>());
    // A cell's first 30 entries need no reallocation.
    for (auto& cell : m_cells) cell.reserve(30);
    return 1;
}

int CGBGMesh::Clear()
{
    for (auto& cell : m_cells) cell.clear();
    return 1;
}

int32_t CGBGMesh::GetCellCount(int32_t column, int32_t row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return 0;
    return static_cast<int32_t>(m_cells[static_cast<size_t>(row) * m_columns + column].size());
}

// The cells under a box, before they are pulled onto the grid: from may be
// -1 and to may be the count.
[[gnu::always_inline]] inline CGBGMesh::Span CGBGMesh::Cells(float x0, float y0, float x1, float y1) const
{
    const float columns = static_cast<float>(m_columns);
    const float rows = static_cast<float>(m_rows);
    Span s;
#if defined(__SSE2__)
    // All four at once: each lane rounds as its own division would, and max
    // and min give the scalar CellIndex's results (a NaN lane gives -1).
    const __m128 v = _mm_setr_ps(x0, y0, x1, y1);
    const __m128 origin = _mm_setr_ps(m_x0, m_y0, m_x0, m_y0);
    const __m128 size = _mm_setr_ps(m_cellWidth, m_cellHeight, m_cellWidth, m_cellHeight);
    __m128 t = _mm_max_ps(_mm_div_ps(_mm_sub_ps(v, origin), size), _mm_set1_ps(-1.0f));
    t = _mm_min_ps(t, _mm_setr_ps(columns, rows, columns, rows));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s.v), _mm_cvttps_epi32(t));
#else
    s.v[0] = CellIndex((x0 - m_x0) / m_cellWidth, columns);
    s.v[1] = CellIndex((y0 - m_y0) / m_cellHeight, rows);
    s.v[2] = CellIndex((x1 - m_x0) / m_cellWidth, columns);
    s.v[3] = CellIndex((y1 - m_y0) / m_cellHeight, rows);
#endif
    return s;
}

void CGBGMesh::GetCellRange(float x0, float y0, float x1, float y1, int32_t& colFrom, int32_t& colTo, int32_t& rowFrom,
                            int32_t& rowTo) const
{
    const Span s = Cells(x0, y0, x1, y1);
    // With 10 columns, a box from x = 120 to 130 gives 10 and 10, so colFrom 10 exceeds colTo 9
    // and loops over the range do nothing.
    colFrom = std::max(s.v[0], 0);
    rowFrom = std::max(s.v[1], 0);
    colTo = std::min(s.v[2], m_columns - 1);
    rowTo = std::min(s.v[3], m_rows - 1);
}

void CGBGMesh::GetCellRange(const CGComponent* component, CGHitAreaModel* model, int32_t& colFrom, int32_t& colTo,
                            int32_t& rowFrom, int32_t& rowTo) const
{
    // Entries 0 and 1 of the filing box are its low corner and 3 and 4 its high one, relative to
    // the component's global position.
    const float* b = model->GetFilingBox(*component->GetCoordinate());
    float gx = component->GetGlobalPos(0);
    float gy = component->GetGlobalPos(1);
    GetCellRange(b[0] + gx, b[1] + gy, b[3] + gx, b[4] + gy, colFrom, colTo, rowFrom, rowTo);
}

[[gnu::always_inline]] inline void CGBGMesh::FileBox(CGComponent* component, const float* box, float gx, float gy)
{
    const Span s = Cells(box[0] + gx, box[1] + gy, box[3] + gx, box[4] + gy);
    const int32_t c0 = std::max(s.v[0], 0);
    const int32_t r0 = std::max(s.v[1], 0);
    const int32_t c1 = std::min(s.v[2], m_columns - 1);
    const int32_t r1 = std::min(s.v[3], m_rows - 1);
    for (int32_t r = r0; r <= r1; ++r) {
        std::vector<CGComponent*>* row = &m_cells[static_cast<size_t>(r) * m_columns];
        for (int32_t c = c0; c <= c1; ++c) row[c].push_back(component);
    }
}

// Returns 1 also when nothing is filed (null or non-existing component, no registered mesh, an
// uninitialized grid, no models); 0 only when a slave's filing fails.
int CGBGMesh::AddComponent(CGComponent* component)
{
    if (!component || component->GetExist() == 0) return 1;
    for (int32_t i = 0; i < component->GetSlaveCount(); ++i) {
        CGComponent* slave = component->GetSlave(i);
        if (slave && !AddComponent(slave)) {
            PrintError("CGBGMesh::AddComponent : スレイブコンポーネントの登録に失敗しました。\n");
            return 0;
        }
    }
    CGBGMesh* mesh = GetBGMesh(component->GetMoveCategory());
    const int32_t models = component->GetHitAreaModelCount();
    if (!mesh || mesh->m_cells.empty() || models <= 0) return 1;
    const float gx = component->GetGlobalPos(AXIS_X);
    const float gy = component->GetGlobalPos(AXIS_Y);
    // Each model is filed on its own, so a component may sit in one cell several times;
    // RemoveRepeats drops the repeats when gathering.
    for (int32_t m = 0; m < models; ++m) {
        CGHitAreaModel* model = component->GetHitAreaModel(m);
        if (model) mesh->FileBox(component, model->GetFilingBox(*component->GetCoordinate()), gx, gy);
    }
    return 1;
}

int CGBGMesh::AddList(CGComponent* head)
{
    for (CGComponent* comp = head; comp; comp = comp->GetNext()) {
        if (comp->GetExist() == 0) continue;
        // Most members have one model and no slaves: filed here without the
        // general walk.
        CGBGMesh* mesh;
        CGHitAreaModel* model;
        // Any slave, a model count other than one, no mesh, an unset grid or a null model sends
        // the member through AddComponent; each assignment runs only once the tests before it
        // pass.
        if (comp->GetSlaveCount() != 0 || comp->GetHitAreaModelCount() != 1 ||
            !(mesh = GetBGMesh(comp->GetMoveCategory())) || mesh->m_cells.empty() ||
            !(model = comp->GetHitAreaModel(0))) {
            if (!AddComponent(comp)) return 0;
            continue;
        }
        const float gx = comp->GetGlobalPos(AXIS_X);
        const float gy = comp->GetGlobalPos(AXIS_Y);
        mesh->FileBox(comp, model->GetFilingBox(*comp->GetCoordinate()), gx, gy);
    }
    return 1;
}

// The range is clamped to the grid, so an inverted or wholly outside range gives an empty list.
int CGBGMesh::GetComponentList(int32_t colFrom, int32_t colTo, int32_t rowFrom, int32_t rowTo, int32_t reset,
                               CDArray<CGComponent*>& out)
{
    out.TruncateKeepBuffer(0);
    if (colFrom < 0) colFrom = 0;
    if (rowFrom < 0) rowFrom = 0;
    if (colTo > m_columns - 1) colTo = m_columns - 1;
    if (rowTo > m_rows - 1) rowTo = m_rows - 1;
    for (int32_t r = rowFrom; r <= rowTo; ++r) {
        for (int32_t c = colFrom; c <= colTo; ++c) {
            for (CGComponent* comp : m_cells[static_cast<size_t>(r) * m_columns + c]) {
                // On failure out keeps what was gathered so far, repeats included.
                if (out.Add(comp) < 0) {
                    PrintError("CGBGMesh::GetComponentList : コンポーネントを配列に追加できませんでした。\n");
                    return 0;
                }
            }
        }
    }
    RemoveRepeats(out);
    // Only reset == 1 clears hit flags, once per distinct component after deduplication.
    if (reset == 1) {
        for (int32_t i = 0; i < out.GetCount(); ++i) (*out.GetAt(i))->SetHitFlag(0);
    }
    return 1;
}

void CGBGMesh::RemoveRepeats(CDArray<CGComponent*>& list)
{
    // A component filed in several cells (or by several models) is one
    // candidate: keep its first place only. Those seen wait in an open hash
    // table of at least twice the list's size (cells hold no nulls).
    const int32_t n = list.GetCount();
    if (n < 2) return;
    // n = 5 gives 4, 8, then 16, the first power of two at least 10; with the table at most half
    // full, probing always finds a free slot.
    size_t size = 4;
    while (size < static_cast<size_t>(n) * 2) size *= 2;
    m_seen.assign(size, nullptr);
    const size_t mask = size - 1;
    int32_t w = 0;
    for (int32_t i = 0; i < n; ++i) {
        CGComponent* comp = *list.GetAt(i);
        // Multiplicative hash of the pointer without its low four bits, taking product bits from
        // 24 up.
        size_t h = ((reinterpret_cast<uintptr_t>(comp) >> 4) * 0x9E3779B97F4A7C15ull >> 24) & mask;
        while (m_seen[h] && m_seen[h] != comp) h = (h + 1) & mask;
        // w never passes i, so compaction in place keeps each component's first place.
        if (m_seen[h] == comp) continue;
        m_seen[h] = comp;
        *list.GetAt(w++) = comp;
    }
    list.TruncateKeepBuffer(w);
}
