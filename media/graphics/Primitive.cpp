/*
 * Implements primitives drawn through a Direct3D 9 device. CPrimitive holds the draw type, the
 * point size and an unowned texture. It also supplies the steps both kinds share: binding the
 * texture, rewriting vertex alpha and turning a vertex or index count into a primitive count.
 * CAPrimitive keeps vertices as raw bytes and 32-bit indices in growable arrays, and draws them
 * from memory with the UP draw calls. CBPrimitive keeps them in managed vertex and index buffers
 * of fixed capacity, mirrors each added element into a system-memory copy, and rebuilds the
 * buffers from that copy when PrepareReset is followed by Reset; its accessors lock buffers
 * lazily, and Draw unlocks them before the device reads them.
 */
#include "media/graphics/Primitive.h"
#include "media/graphics/DGTexture.h"

#include "base/LogFile.h"

#include <cstring>
#include <new>
#include <type_traits>

// ---------------------------------------------------------------- CPrimitive

CPrimitive::CPrimitive() : m_type(kTriangleList), m_pointSize(1.0f), m_texture(nullptr) {}

CPrimitive::~CPrimitive() = default;

// Sums the sizes of the elements that precede the diffuse colour in fixed-function vertex order.
// The position takes 12 bytes for XYZ, 16 with RHW or one blend weight, and 4 more for each
// further weight; then come a 12-byte normal and a 4-byte point size. For example,
// XYZ|NORMAL|DIFFUSE gives 12 + 12 = 24.
int CPrimitive::DiffuseOffset(DWORD fvf)
{
    if (!(fvf & D3DFVF_DIFFUSE)) return -1;
    int off;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: off = 12; break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZB1: off = 16; break;
    case D3DFVF_XYZB2: off = 20; break;
    case D3DFVF_XYZB3: off = 24; break;
    case D3DFVF_XYZB4: off = 28; break;
    case D3DFVF_XYZB5: off = 32; break;
    // -2 is kept apart from -1 so that SetAlpha can log an unknown position code rather than treat
    // it as a format without colour.
    default: return -2;
    }
    if (fvf & D3DFVF_NORMAL) off += 12;
    if (fvf & D3DFVF_PSIZE) off += 4;
    return off;
}

int CPrimitive::SetAlpha(void* vertices, int alpha)
{
    int off = DiffuseOffset(GetFVF());
    if (off == -2) {
        PrintError("CPrimitive::SetAlpha : PositionCodeが不正です\n");
        return 0;
    }
    // A format without a diffuse colour has no alpha to set.
    if (off < 0) return 1;
    int size = GetVertexSize();
    // The colour must lie inside one vertex stride: an offset of 24 needs at least 28 bytes per
    // vertex.
    if (off + 4 > size) {
        PrintError("CPrimitive::SetAlpha : 頂点サイズが頂点フォーマットより小さすぎます。\n");
        return 0;
    }
    // A null array is accepted only when there are no vertices to write.
    if (!vertices) return GetVertexCount() == 0 ? 1 : 0;
    auto* bytes = static_cast<uint8_t*>(vertices);
    // Alpha goes in the top byte of the ARGB colour, so alpha 0x80 gives 0x80000000.
    uint32_t a = static_cast<uint32_t>(alpha) << 24;
    for (int i = 0, n = GetVertexCount(); i < n; ++i) {
        uint32_t c;
        // memcpy is used because a vertex stride does not guarantee that the colour is 4-byte
        // aligned.
        memcpy(&c, bytes + static_cast<size_t>(i) * size + off, 4);
        // Keeps the RGB bytes and replaces only the alpha, so 0x12345678 with alpha 0x80 becomes
        // 0x80345678.
        c = a | (c & 0x00FFFFFF);
        memcpy(bytes + static_cast<size_t>(i) * size + off, &c, 4);
    }
    return 1;
}

int CPrimitive::SetType(int type)
{
    m_type = type;
    return 1;
}

int CPrimitive::SetPointSize(float size)
{
    m_pointSize = size;
    return 1;
}

// Forgets only the texture; the type and point size survive a Clear.
int CPrimitive::Clear()
{
    m_texture = nullptr;
    return 1;
}

int CPrimitive::SetTexture(CDGTexture* texture)
{
    m_texture = texture;
    return 1;
}

// The bound texture is cached in the device info, so a run of primitives sharing one texture calls
// SetTexture once.
int CPrimitive::BindTexture(_DGDeviceInfo* pDeviceInfo, CDGTexture* texture, const char* failMessage)
{
    IDirect3DTexture9* t = texture ? texture->GetTexture() : nullptr;
    if (t) {
        if (t != pDeviceInfo->pCurrentTexture) {
            pDeviceInfo->pCurrentTexture = t;
            if (FAILED(pDeviceInfo->pDevice->SetTexture(0, t))) {
                PrintError("%s", failMessage);
                // The cache is emptied on failure so that the next call retries SetTexture rather
                // than assuming the texture is bound.
                pDeviceInfo->pCurrentTexture = nullptr;
                return 0;
            }
        }
        return 1;
    }
    // Untextured: whatever was drawn before must not tint this primitive.
    pDeviceInfo->pDevice->SetTexture(0, nullptr);
    pDeviceInfo->pCurrentTexture = nullptr;
    return 1;
}

// count is the number of indices when there are any, otherwise the number of vertices. The counts
// follow the Direct3D definitions: 7 in a triangle list gives 2 triangles with the leftover vertex
// ignored, and 7 in a line strip gives 6 lines.
bool CPrimitive::PrepareDraw(_DGDeviceInfo* pDeviceInfo, int count, D3DPRIMITIVETYPE& type, UINT& primitives,
                             bool& sprites)
{
    switch (m_type) {
    case kPointList: type = D3DPT_POINTLIST, primitives = static_cast<UINT>(count); break;
    case kLineList: type = D3DPT_LINELIST, primitives = static_cast<UINT>(count / 2); break;
    // An empty strip yields zero rather than -1 wrapping to a huge UINT.
    case kLineStrip: type = D3DPT_LINESTRIP, primitives = static_cast<UINT>(count > 0 ? count - 1 : 0); break;
    case kTriangleList: type = D3DPT_TRIANGLELIST, primitives = static_cast<UINT>(count / 3); break;
    default:
        // Both kinds log this line under CAPrimitive, as it has always been logged.
        PrintError("CAPrimitive::Draw : 指定された描画タイプは不正です。\n");
        return false;
    }
    // Sprites are used only for a textured point list; the caller must switch them off after
    // drawing, which is why `sprites` is reported back.
    if (m_type == kPointList && m_texture) {
        PointSprites(pDeviceInfo, true);
        sprites = true;
    }
    return true;
}

// Point scaling is always turned off, so the point size is in screen pixels.
void CPrimitive::PointSprites(_DGDeviceInfo* pDeviceInfo, bool on)
{
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    d->SetRenderState(D3DRS_POINTSPRITEENABLE, on ? TRUE : FALSE);
    d->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    if (on) {
        DWORD v;
        // D3DRS_POINTSIZE takes the float's bit pattern in a DWORD, so the bits are copied rather
        // than converted; 1.0f is passed as its IEEE bits, not as 1.
        memcpy(&v, &m_pointSize, 4);
        d->SetRenderState(D3DRS_POINTSIZE, v);
    }
}

// ---------------------------------------------------------------- CAPrimitive

CAPrimitive::CAPrimitive() : m_vertexSize(0), m_fvf(0), m_bytes(10), m_indices(10), m_vertexCount(0) {}

CAPrimitive::~CAPrimitive() = default;

// Drops the format as well, so the next AddVertex may set a new size and FVF.
int CAPrimitive::Clear()
{
    CPrimitive::Clear();
    m_vertexSize = 0;
    m_fvf = 0;
    m_vertexCount = 0;
    m_bytes.RemoveAll();
    m_indices.RemoveAll();
    return 1;
}

// The first vertex of an empty primitive sets the format; every later one must match it exactly in
// size and FVF.
int CAPrimitive::CheckFormat(const _DGVertexData* v, const char* sizeMessage, const char* formatMessage)
{
    if (!v || !v->data || v->vertexSize <= 0) {
        PrintError("%s", sizeMessage);
        return 0;
    }
    if (m_vertexCount == 0 && m_bytes.GetCount() == 0) return 1;
    if (v->vertexSize != m_vertexSize) {
        PrintError("%s", sizeMessage);
        return 0;
    }
    if (v->fvf != m_fvf) {
        PrintError("%s", formatMessage);
        return 0;
    }
    return 1;
}

// Returns the new vertex's number, or -1 on a rejected format or a failed append.
int CAPrimitive::AddVertex(const _DGVertexData* v)
{
    if (!CheckFormat(v, "AddVertex::CAPrimitive : 異なるサイズの頂点データは登録できません。\n",
                     "AddVertex::CAPrimitive : 異なるフォーマットの頂点データは登録できません。\n"))
        return -1;
    if (m_vertexCount == 0) {
        m_vertexSize = v->vertexSize;
        m_fvf = v->fvf;
    }
    int32_t start = m_bytes.GetCount();
    const auto* src = static_cast<const uint8_t*>(v->data);
    for (int i = 0; i < v->vertexSize; ++i) {
        if (m_bytes.Add(src[i]) < 0) {
            // The bytes already appended for this vertex are cut off, so m_bytes always holds a
            // whole number of vertices.
            m_bytes.Truncate(start);
            PrintError("CAPrimitive::AddVertex : 配列に情報を追加できませんでした。\n");
            return -1;
        }
    }
    // Post-increment returns the number before counting, 0 for the first vertex.
    return m_vertexCount++;
}

int CAPrimitive::SetVertex(int n, const _DGVertexData* v)
{
    // "SetVertex::CAPrimitive", backwards, is how these lines have always been logged; kept.
    if (!CheckFormat(v, "SetVertex::CAPrimitive : 異なるサイズの頂点データは登録できません。\n",
                     "SetVertex::CAPrimitive : 異なるフォーマットの頂点データは登録できません。\n"))
        return 0;
    if (n < 0 || n >= m_vertexCount) {
        PrintError("SetVertex::CAPrimitive : 頂点データへのポインタを設定できませんでした。\n");
        return 0;
    }
    // Vertex n starts at byte n * m_vertexSize of the flat array; vertex 3 of 32-byte vertices
    // starts at byte 96.
    memcpy(m_bytes.GetAt(n * m_vertexSize), v->data, static_cast<size_t>(m_vertexSize));
    return 1;
}

// Returns the position of the new index, or a negative value when the append failed.
int CAPrimitive::AddIndex(int32_t value)
{
    int32_t i = m_indices.Add(value);
    if (i < 0) PrintError("CAPrimitive::AddIndex : インデックス情報を追加できませんでした。\n");
    return i;
}

void* CAPrimitive::GetVertex(int n)
{
    if (n < 0) {
        PrintError("CAPrimitive::GetVertex : 負の添え字が指定されました。\n");
        return nullptr;
    }
    if (n >= m_vertexCount) {
        PrintError("CAPrimitive::GetVertex : 指定された添え字が大きすぎます。\n");
        return nullptr;
    }
    return m_bytes.GetAt(n * m_vertexSize);
}

void* CAPrimitive::GetVertexArray()
{
    return m_vertexCount ? m_bytes.GetAt(0) : nullptr;
}

// Searches the index list from the end, so the last position holding `value` wins, and returns the
// vertex numbered by that position.
void* CAPrimitive::GetIndexedVertex(int32_t value)
{
    for (int32_t i = m_indices.GetCount() - 1; i >= 0; --i)
        if (*m_indices.GetAt(i) == value) return GetVertex(i);
    PrintError("CAPrimitive::GetIndexedVertex : インデックス番号が見つかりませんでした。\n");
    return nullptr;
}

int32_t CAPrimitive::GetIndex(int n)
{
    if (n < 0 || n >= m_indices.GetCount()) {
        PrintError("CAPrimitive::GetIndex : 指定された添え字番号が大きすぎます。\n");
        // 0 is also a valid index, so a caller cannot tell this failure from a stored 0.
        return 0;
    }
    return *m_indices.GetAt(n);
}

int32_t* CAPrimitive::GetIndexArray()
{
    return m_indices.GetCount() ? m_indices.GetAt(0) : nullptr;
}

// The texture pointer is shared, not copied, because the base class does not own it.
CPrimitive* CAPrimitive::Duplicate()
{
    auto* p = new (std::nothrow) CAPrimitive;
    if (!p) {
        PrintError("CAPrimitive::Duplicate : 新規にオブジェクトを作成できませんでした。\n");
        return nullptr;
    }
    // The arrays are copied before the scalars, so a failed copy leaves nothing to undo but the
    // delete.
    if (!p->m_bytes.Copy(m_bytes) || !p->m_indices.Copy(m_indices)) {
        PrintError("CAPrimitive::Duplicate : オブジェクトの内容を複製できませんでした。\n");
        delete p;
        return nullptr;
    }
    p->m_type = m_type;
    p->m_pointSize = m_pointSize;
    p->m_texture = m_texture;
    p->m_vertexSize = m_vertexSize;
    p->m_fvf = m_fvf;
    p->m_vertexCount = m_vertexCount;
    return p;
}

// Any alpha other than 255 is written into the stored vertices for this draw and then set back to
// 255, so the stored colours are treated as opaque.
int CAPrimitive::Draw(_DGDeviceInfo* pDeviceInfo, int alpha)
{
    if (!pDeviceInfo || !pDeviceInfo->pDevice) return 0;
    if (!BindTexture(pDeviceInfo, "CAPrimitive::Draw : テクスチャの設定に失敗しました。\n")) return 0;
    void* vertices = GetVertexArray();
    bool alphaChanged = false;
    if (alpha != 255) {
        if (!SetAlpha(vertices, alpha)) {
            PrintError("CAPrimitive::Draw : α値の設定に失敗しました。\n");
            return 0;
        }
        alphaChanged = true;
    }
    int result = 1;
    bool sprites = false;
    // Indices, when present, decide how many primitives are drawn; otherwise the vertices do.
    int count = m_indices.GetCount() ? m_indices.GetCount() : m_vertexCount;
    D3DPRIMITIVETYPE type;
    UINT primitives;
    if (!PrepareDraw(pDeviceInfo, count, type, primitives, sprites)) {
        result = 0;
    } else {
        HRESULT hr;
        // With indices, the full vertex count is the range the 32-bit indices may address.
        if (m_indices.GetCount())
            hr = pDeviceInfo->pDevice->DrawIndexedPrimitiveUP(type, 0, static_cast<UINT>(m_vertexCount), primitives,
                                                              GetIndexArray(), D3DFMT_INDEX32, vertices,
                                                              static_cast<UINT>(m_vertexSize));
        else
            hr = pDeviceInfo->pDevice->DrawPrimitiveUP(type, primitives, vertices, static_cast<UINT>(m_vertexSize));
        if (FAILED(hr)) {
            // "CAPrimtive" is this line as it has always been logged; kept.
            PrintError("CAPrimtive::Draw : 描画に失敗しました。\n");
            result = 0;
        }
    }
    // Alpha is restored even after a failed draw, so the vertices are not left faded.
    if (alphaChanged && !SetAlpha(vertices, 255)) {
        PrintError("CAPrimitive::Draw : αの値を元に戻せませんでした。\n");
        result = 0;
    }
    // Sprites are switched off only when PrepareDraw switched them on.
    if (sprites) PointSprites(pDeviceInfo, false);
    return result;
}

// ---------------------------------------------------------------- CBPrimitive

CBPrimitive::CBPrimitive(_DGDeviceInfo* pDeviceInfo, int capacity)
    : m_device(nullptr), m_vertexSize(0), m_fvf(0), m_capacity(capacity > 0 ? capacity : 0)
{
    // A null device is logged but the object is still built; Create then refuses to make buffers.
    SetDevice(pDeviceInfo);
}

CBPrimitive::~CBPrimitive()
{
    // Clear releases both buffers and both restore copies.
    Clear();
}

int CBPrimitive::SetDevice(_DGDeviceInfo* pDeviceInfo)
{
    m_device = pDeviceInfo ? pDeviceInfo->pDevice : nullptr;
    if (!m_device) {
        PrintError("CBPrimitive::CBPrimitive : IDirect3DDevice9を登録できませんでした。\n");
        return 0;
    }
    return 1;
}

int CBPrimitive::Clear()
{
    CPrimitive::Clear();
    ReleaseVertexBuffer();
    ReleaseIndexBuffer();
    m_vertexSize = 0;
    m_fvf = 0;
    return 1;
}

// Unlocks first if the buffer is locked. The buffer and the copy are freed even when that unlock
// fails, and only the result reports it.
template <typename S>
int CBPrimitive::Release(S& store, int (CBPrimitive::*unlock)(), const char* op)
{
    int ok = 1;
    if (store.lock && !(this->*unlock)()) {
        PrintError("CBPrimitive::%s : ロック解除できませんでした。\n", op);
        ok = 0;
    }
    if (store.buffer) store.buffer->Release();
    store.buffer = nullptr;
    delete[] store.copy;
    store.copy = nullptr;
    store.count = 0;
    store.lock = 0;
    return ok;
}

int CBPrimitive::ReleaseVertexBuffer()
{
    return Release(m_vertices, &CBPrimitive::UnLockVertex, "ReleaseVertexBuffer");
}

int CBPrimitive::ReleaseIndexBuffer()
{
    return Release(m_indices, &CBPrimitive::UnLockIndex, "ReleaseIndexBuffer");
}

// State 1 is read and 2 is write. Asking for the state already held does nothing, while switching
// between read and write goes through an unlock and a fresh lock.
template <typename S>
int CBPrimitive::Lock(S& store, int state, int (CBPrimitive::*unlock)(), const char* op, const char* kind)
{
    if (!store.buffer) {
        PrintError("CBPrimitive::%s : %sバッファ構築前に呼ばれました。\n", op, kind);
        return 0;
    }
    if (store.lock == state) return 1;
    if (store.lock && !(this->*unlock)()) {
        PrintError("CBPrimitive::%s : アンロックに失敗しました。\n", op);
        return 0;
    }
    void* p = nullptr;
    // Offset and size 0 lock the whole buffer; the flags are the same for reading and writing, so
    // the state only records the intent.
    if (FAILED(store.buffer->Lock(0, 0, &p, 0))) return 0;
    store.locked = static_cast<decltype(store.locked)>(p);
    store.lock = state;
    return 1;
}

int CBPrimitive::ReadLockVertex()
{
    return Lock(m_vertices, 1, &CBPrimitive::UnLockVertex, "ReadLockVertex", "頂点");
}

int CBPrimitive::WriteLockVertex()
{
    return Lock(m_vertices, 2, &CBPrimitive::UnLockVertex, "WriteLockVertex", "頂点");
}

int CBPrimitive::ReadLockIndex()
{
    return Lock(m_indices, 1, &CBPrimitive::UnLockIndex, "ReadLockIndex", "インデックス");
}

int CBPrimitive::WriteLockIndex()
{
    return Lock(m_indices, 2, &CBPrimitive::UnLockIndex, "WriteLockIndex", "インデックス");
}

template <typename S>
int CBPrimitive::Unlock(S& store, const char* op, const char* kind)
{
    if (!store.buffer) {
        PrintError("CBPrimitive::%s : %sバッファが存在しません。\n", op, kind);
        return 0;
    }
    // Unlocking an unlocked buffer succeeds, which lets UnLock be called at any time.
    if (!store.lock) return 1;
    if (FAILED(store.buffer->Unlock())) {
        PrintError("CBPrimitive::%s : アンロックに失敗しました。\n", op);
        return 0;
    }
    store.lock = 0;
    store.locked = nullptr;
    return 1;
}

int CBPrimitive::UnLockVertex()
{
    return Unlock(m_vertices, "UnLockVertex", "頂点");
}

int CBPrimitive::UnLockIndex()
{
    return Unlock(m_indices, "UnLockIndex", "インデックス");
}

// Tries both buffers even when the first fails, and reports 0 if either failed.
int CBPrimitive::UnLock()
{
    int ok = 1;
    if (m_vertices.buffer && !UnLockVertex()) {
        PrintError("CBPrimitive::UnLock : 頂点バッファをアンロックできませんでした。\n");
        ok = 0;
    }
    if (m_indices.buffer && !UnLockIndex()) {
        PrintError("CBPrimitive::UnLock : インデックスバッファをアンロックできませんでした。\n");
        ok = 0;
    }
    return ok;
}

// A format change discards both buffers and their copies, because their byte sizes depend on the
// vertex size.
int CBPrimitive::SetFormat(int vertexSize, DWORD fvf)
{
    ReleaseVertexBuffer();
    ReleaseIndexBuffer();
    m_vertexSize = vertexSize;
    m_fvf = fvf;
    return 1;
}

// With `restore` set, the existing copy and count are kept so that Reset can refill the new
// buffer. Otherwise a zeroed copy replaces any old one and the count starts over.
template <typename S, typename Make>
int CBPrimitive::Create(S& store, size_t elements, int restore, Make make, const char* exists, const char* failed,
                        const char* noCopy)
{
    using T = std::remove_pointer_t<decltype(store.copy)>;
    if (store.buffer) {
        PrintError("%s", exists);
        return 0;
    }
    // The vertex store counts bytes and the index store counts int32s. With capacity 100 and
    // 24-byte vertices, that is a 2400-byte vertex buffer and 800 indices in 3200 bytes; zero
    // capacity or zero vertex size makes no buffer.
    if (!m_device || elements == 0 || FAILED(make(static_cast<UINT>(elements * sizeof(T)), &store.buffer))) {
        // Nulls the out pointer in case the failed call left a value in it.
        store.buffer = nullptr;
        PrintError("%s", failed);
        return 0;
    }
    if (!restore) {
        delete[] store.copy;
        store.copy = new (std::nothrow) T[elements]();
        if (!store.copy) {
            PrintError("%s", noCopy);
            store.buffer->Release();
            store.buffer = nullptr;
            return 0;
        }
        store.count = 0;
        store.lock = 0;
    }
    return 1;
}

// The FVF is passed on to the device, so SetFormat must run before this.
int CBPrimitive::CreateVertexBuffer(int restore)
{
    auto make = [this](UINT bytes, IDirect3DVertexBuffer9** buffer) {
        return m_device->CreateVertexBuffer(bytes, 0, m_fvf, D3DPOOL_MANAGED, buffer, nullptr);
    };
    return Create(m_vertices, VertexBytes(), restore, make, "CBPrimitive::CreateVertexBuffer : 頂点バッファはすでに構築されています。\n",
                  "CBPrimitive::CreateVertexBuffer : 頂点バッファの作成に失敗しました。\n",
                  "CBPrimitive::CreateVertexBuffer : リストア用バッファを確保できませんでした。\n");
}

int CBPrimitive::CreateIndexBuffer(int restore)
{
    auto make = [this](UINT bytes, IDirect3DIndexBuffer9** buffer) {
        return m_device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, buffer, nullptr);
    };
    return Create(m_indices, IndexCapacity(), restore, make, "CBPrimitive::CreateIndexBuffer : インデックスバッファは既に存在します。\n",
                  "CBPrimitive::CreateIndexBuffer : Indexバッファの作成に失敗しました。\n",
                  "CBPrimitive::CreateIndexBuffer : リストア用バッファを確保できませんでした。\n");
}

// The first vertex fixes the format and creates both buffers at full capacity; every later vertex
// must match that format.
int CBPrimitive::AddVertex(const _DGVertexData* v)
{
    if (!v || !v->data || v->vertexSize <= 0) {
        PrintError("CBPrimitive::AddVertex : 状態を設定できませんでした。\n");
        return -1;
    }
    if (!m_vertices.buffer) {
        if (!SetFormat(v->vertexSize, v->fvf)) {
            PrintError("CBPrimitive::AddVertex : 状態を設定できませんでした。\n");
            return 0;
        }
        if (!CreateVertexBuffer(0)) {
            PrintError("CBPrimitive::AddVertex : 頂点バッファの作成に失敗しました。\n");
            return -1;
        }
        if (!CreateIndexBuffer(0)) {
            PrintError("CBPrimitive::AddVertex : インデックスバッファの作成に失敗しました。\n");
            return -1;
        }
    } else if (v->vertexSize != m_vertexSize || v->fvf != m_fvf) {
        PrintError("CBPrimitive::AddVertex : 異なる形式の頂点データは登録できません。\n");
        return -1;
    }
    // The buffers and their copies hold `capacity` vertices and no more.
    if (m_vertices.count >= m_capacity) {
        PrintError("CBPrimitive::AddVertex : 頂点数が容量を超えています。\n");
        return -1;
    }
    // Only a write lock is reused; a read lock left by a getter is exchanged for a write lock.
    if (m_vertices.lock != 2 && !WriteLockVertex()) {
        PrintError("CBPrimitive::AddVertex : 書き込みロックに失敗しました。\n");
        return -1;
    }
    // Vertex 5 of 24-byte vertices lands at byte 120, both in the locked buffer and in the copy.
    size_t at = static_cast<size_t>(m_vertices.count) * m_vertexSize;
    memcpy(m_vertices.locked + at, v->data, static_cast<size_t>(m_vertexSize));
    memcpy(m_vertices.copy + at, v->data, static_cast<size_t>(m_vertexSize));
    return m_vertices.count++;
}

int CBPrimitive::AddIndex(int32_t value)
{
    if (!m_indices.buffer) {
        PrintError("CBPrimitive::AddIndex : インデックスバッファが存在しません。\n");
        return -1;
    }
    // Up to eight indices are allowed per vertex of capacity, matching IndexCapacity.
    if (m_indices.count >= m_capacity * 8) {
        PrintError("CBPrimitive::AddIndex : インデックス数が容量を超えています。\n");
        return -1;
    }
    if (m_indices.lock != 2 && !WriteLockIndex()) {
        PrintError("CBPrimitive::AddIndex : 書き込みロックに失敗しました。\n");
        return -1;
    }
    m_indices.locked[m_indices.count] = value;
    m_indices.copy[m_indices.count] = value;
    return m_indices.count++;
}

// Takes a read lock and keeps it, so the pointer stays valid only until the buffer is unlocked,
// for example by Draw or UnLock.
void* CBPrimitive::GetVertex(int n)
{
    if (!m_vertices.buffer) {
        PrintError("CBPrimitive::GetVertex : 頂点バッファが構築されていません。\n");
        return nullptr;
    }
    if (n < 0 || n >= m_vertices.count) return nullptr;
    // Any lock already held, read or write, is reused.
    if (!m_vertices.lock && !ReadLockVertex()) {
        PrintError("CBPrimitive::GetVertex : 読み込みロックに失敗しました。\n");
        return nullptr;
    }
    return m_vertices.locked + static_cast<size_t>(n) * m_vertexSize;
}

void* CBPrimitive::GetVertexArray()
{
    if (!m_vertices.buffer) return nullptr;
    if (!m_vertices.lock && !ReadLockVertex()) {
        PrintError("CBPrimitive::GetVertexArray : 読み込みロックに失敗しました。\n");
        return nullptr;
    }
    return m_vertices.locked;
}

int32_t CBPrimitive::GetIndex(int n)
{
    // 0 is returned both on failure and for a stored 0.
    if (!m_indices.buffer || n < 0 || n >= m_indices.count) return 0;
    if (!m_indices.lock && !ReadLockIndex()) {
        PrintError("CBPrimitive::GetIndex : インデックスバッファをロックできませんでした。\n");
        return 0;
    }
    return m_indices.locked[n];
}

int32_t* CBPrimitive::GetIndexArray()
{
    if (!m_indices.buffer) return nullptr;
    if (!m_indices.lock && !ReadLockIndex()) {
        PrintError("CBPrimitive::GetIndexArray : 読み込みロックに失敗しました。\n");
        return nullptr;
    }
    return m_indices.locked;
}

// Searches from the front, so the first position holding `value` wins, and returns the vertex
// numbered by that position.
void* CBPrimitive::GetIndexedVertex(int32_t value)
{
    if (!m_vertices.buffer || (!m_vertices.lock && !ReadLockVertex())) {
        PrintError("CBPrimitive::GetIndexedVertex : 頂点バッファを読み込みロックできませんでした。\n");
        return nullptr;
    }
    if (!m_indices.buffer || (!m_indices.lock && !ReadLockIndex())) {
        PrintError("CBPrimitive::GetIndexedVertex : インデックスバッファを読み込みロックできませんでした。\n");
        return nullptr;
    }
    for (int i = 0; i < m_indices.count; ++i)
        if (m_indices.locked[i] == value) return GetVertex(i);
    PrintError("CBPrimitive::GetIndexedVertex : インデックスが見つかりませんでした。\n");
    return nullptr;
}

// The target gets fresh buffers filled from this object's restore copies rather than from its
// device buffers, so the source need not be locked.
int CBPrimitive::CopyMembers(CBPrimitive* t)
{
    t->m_type = m_type;
    t->m_pointSize = m_pointSize;
    t->m_texture = m_texture;
    // Without a vertex buffer no format exists yet, so only the base settings are copied.
    if (!m_vertices.buffer) return 1;
    if (!t->SetFormat(m_vertexSize, m_fvf)) {
        PrintError("CBPrimitive::CopyMembers : 条件を設定できませんでした。\n");
        return 0;
    }
    if (!t->CreateVertexBuffer(0)) {
        PrintError("CBPrimitive::CopyMembers : 頂点バッファを新規作成できませんでした。\n");
        return 0;
    }
    if (!t->WriteLockVertex()) {
        PrintError("CBPrimitive::CopyMembers : 頂点バッファの内容を複製できませんでした。\n");
        return 0;
    }
    // The whole capacity is copied, zeroed tail included; this fits because the target was built
    // with the same m_capacity.
    memcpy(t->m_vertices.locked, m_vertices.copy, VertexBytes());
    memcpy(t->m_vertices.copy, m_vertices.copy, VertexBytes());
    t->m_vertices.count = m_vertices.count;
    if (!t->CreateIndexBuffer(0)) {
        PrintError("CBPrimitive::CopyMembers : インデックスバッファを新規作成できませんでした。\n");
        return 0;
    }
    if (!t->WriteLockIndex()) {
        PrintError("CBPrimitive::CopyMembers : インデックスバッファの内容を複製できませんでした。\n");
        return 0;
    }
    memcpy(t->m_indices.locked, m_indices.copy, IndexCapacity() * sizeof(int32_t));
    memcpy(t->m_indices.copy, m_indices.copy, IndexCapacity() * sizeof(int32_t));
    t->m_indices.count = m_indices.count;
    // The target is left unlocked so that it can be drawn at once.
    return t->UnLock();
}

CPrimitive* CBPrimitive::Duplicate()
{
    // Only pDevice is read by SetDevice, so a zeroed device info carrying this object's device is
    // enough.
    _DGDeviceInfo info{};
    info.pDevice = m_device;
    auto* p = new (std::nothrow) CBPrimitive(&info, m_capacity);
    if (!p) {
        PrintError("CBPrimitive::Duplicate : 新規オブジェクトを作成できませんでした。\n");
        return nullptr;
    }
    if (!CopyMembers(p)) {
        PrintError("CBPrimitive::Duplicate : オブジェクトの内容を複製できませんでした。\n");
        delete p;
        return nullptr;
    }
    return p;
}

// The device must not read a locked buffer, so the alpha is written under a write lock that UnLock
// then closes.
int CBPrimitive::Draw(_DGDeviceInfo* pDeviceInfo, int alpha)
{
    if (!pDeviceInfo || !pDeviceInfo->pDevice || !m_vertices.buffer) return 0;
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    bool alphaChanged = false;
    if (alpha != 255) {
        if (!WriteLockVertex()) {
            PrintError("CBPrimitive::Draw : 書き込みロックできませんでした。\n");
            return 0;
        }
        if (!SetAlpha(m_vertices.locked, alpha)) {
            // "CGBPrimitive" is how the alpha lines have always been logged; kept.
            PrintError("CGBPrimitive::Draw : αを設定できませんでした。\n");
            return 0;
        }
        alphaChanged = true;
    }
    // UnLock runs even without an alpha change, which closes locks left by getters.
    int result = UnLock();
    bool sprites = false;
    if (result && !BindTexture(pDeviceInfo, "CBPrimitive::Draw : テクスチャを設定できませんでした。\n")) result = 0;
    if (result && FAILED(d->SetStreamSource(0, m_vertices.buffer, 0, static_cast<UINT>(m_vertexSize)))) {
        PrintError("CBPrimitive::Draw : SetStreamSourceに失敗しました。\n");
        result = 0;
    }
    if (result) {
        int count = m_indices.count ? m_indices.count : m_vertices.count;
        D3DPRIMITIVETYPE type;
        UINT primitives;
        if (!PrepareDraw(pDeviceInfo, count, type, primitives, sprites)) {
            result = 0;
        } else if (m_indices.count) {
            if (FAILED(d->SetIndices(m_indices.buffer))) {
                PrintError("CBPrimitive::Draw : SetIndicies に失敗しました。\n");
                result = 0;
            } else if (FAILED(d->DrawIndexedPrimitive(type, 0, 0, static_cast<UINT>(m_vertices.count), 0, primitives))) {
                PrintError("CBPrimitive::Draw : 描画に失敗しました。\n");
                result = 0;
            }
        } else if (FAILED(d->DrawPrimitive(type, 0, primitives))) {
            PrintError("CBPrimitive::Draw : 描画に失敗しました。\n");
            result = 0;
        }
    }
    // The restore writes 255, not the earlier values, and runs even after a failed draw.
    if (alphaChanged) {
        if (!WriteLockVertex() || !SetAlpha(m_vertices.locked, 255)) {
            PrintError("CGBPrimitive::Draw : αを再設定できませんでした。\n");
            result = 0;
        }
        if (!UnLock()) {
            PrintError("CBPrimitive::Draw : アンロックできませんでした。\n");
            result = 0;
        }
    }
    if (sprites) PointSprites(pDeviceInfo, false);
    return result;
}

// Frees only the device buffers; the copies, counts and format stay so that Reset can rebuild. A
// nonzero Release count means another reference remains, which is logged but not treated as a
// failure.
int CBPrimitive::PrepareReset()
{
    UnLock();
    if (m_vertices.buffer && m_vertices.buffer->Release() != 0)
        PrintError("CBPrimitive::PrepareReset : 頂点バッファの解放に失敗しました。\n");
    m_vertices.buffer = nullptr;
    if (m_indices.buffer && m_indices.buffer->Release() != 0)
        PrintError("CBPrimitive::PrepareReset : インデックスバッファの解放に失敗しました。\n");
    m_indices.buffer = nullptr;
    return 1;
}

int CBPrimitive::Reset()
{
    if (!m_vertices.copy) return 1;  // nothing was ever added
    // restore=1 keeps the copies and counts; the buffers are recreated at the same capacity
    // because the format was kept.
    if (!CreateVertexBuffer(1)) {
        PrintError("CBPrimitive::Reset : 頂点バッファの再構築に失敗しました。\n");
        return 0;
    }
    if (!WriteLockVertex()) {
        PrintError("CBPrimitive::Reset : 頂点バッファのロックに失敗しました。\n");
        return 0;
    }
    memcpy(m_vertices.locked, m_vertices.copy, VertexBytes());
    if (!CreateIndexBuffer(1)) {
        PrintError("CBPrimitive::Reset : インデックスバッファの再構築に失敗しました。\n");
        return 0;
    }
    if (!WriteLockIndex()) {
        PrintError("CBPrimitive::Reset : インデックスバッファのロックに失敗しました。\n");
        return 0;
    }
    memcpy(m_indices.locked, m_indices.copy, IndexCapacity() * sizeof(int32_t));
    // The buffers are left unlocked, ready for drawing.
    if (!UnLock()) {
        PrintError("CBPrimitive::Reset : アンロックに失敗しました。\n");
        return 0;
    }
    return 1;
}
