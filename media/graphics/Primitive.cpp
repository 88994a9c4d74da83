#include "media/graphics/Primitive.h"
#include "media/graphics/DGTexture.h"

#include "base/LogFile.h"

#include <cstring>
#include <new>

// ---------------------------------------------------------------- CPrimitive

CPrimitive::CPrimitive() : m_type(kTriangleList), m_pointSize(1.0f), m_texture(nullptr) {}

CPrimitive::~CPrimitive() = default;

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
    if (off + 4 > size) {
        PrintError("CPrimitive::SetAlpha : 頂点サイズが頂点フォーマットより小さすぎます。\n");
        return 0;
    }
    if (!vertices) return GetVertexCount() == 0 ? 1 : 0;
    auto* bytes = static_cast<uint8_t*>(vertices);
    uint32_t a = static_cast<uint32_t>(alpha) << 24;
    for (int i = 0, n = GetVertexCount(); i < n; ++i) {
        uint32_t c;
        memcpy(&c, bytes + static_cast<size_t>(i) * size + off, 4);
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

int CPrimitive::BindTexture(_DGDeviceInfo* pDeviceInfo, CDGTexture* texture, const char* failMessage)
{
    IDirect3DTexture9* t = texture ? texture->GetTexture() : nullptr;
    if (t) {
        if (t != pDeviceInfo->pCurrentTexture) {
            pDeviceInfo->pCurrentTexture = t;
            if (FAILED(pDeviceInfo->pDevice->SetTexture(0, t))) {
                PrintError("%s", failMessage);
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

bool CPrimitive::DeviceType(int count, D3DPRIMITIVETYPE& type, UINT& primitives) const
{
    switch (m_type) {
    case kPointList: type = D3DPT_POINTLIST, primitives = static_cast<UINT>(count); return true;
    case kLineList: type = D3DPT_LINELIST, primitives = static_cast<UINT>(count / 2); return true;
    case kLineStrip: type = D3DPT_LINESTRIP, primitives = static_cast<UINT>(count > 0 ? count - 1 : 0); return true;
    case kTriangleList: type = D3DPT_TRIANGLELIST, primitives = static_cast<UINT>(count / 3); return true;
    default: return false;
    }
}

void CPrimitive::PointSprites(_DGDeviceInfo* pDeviceInfo, bool on)
{
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    d->SetRenderState(D3DRS_POINTSPRITEENABLE, on ? TRUE : FALSE);
    d->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    if (on) {
        DWORD v;
        memcpy(&v, &m_pointSize, 4);
        d->SetRenderState(D3DRS_POINTSIZE, v);
    }
}

// ---------------------------------------------------------------- CAPrimitive

CAPrimitive::CAPrimitive() : m_vertexSize(0), m_fvf(0), m_bytes(10), m_indices(10), m_vertexCount(0) {}

CAPrimitive::~CAPrimitive() = default;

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
            m_bytes.Truncate(start);
            PrintError("CAPrimitive::AddVertex : 配列に情報を追加できませんでした。\n");
            return -1;
        }
    }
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
    memcpy(m_bytes.GetAt(n * m_vertexSize), v->data, static_cast<size_t>(m_vertexSize));
    return 1;
}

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
        return 0;
    }
    return *m_indices.GetAt(n);
}

int32_t* CAPrimitive::GetIndexArray()
{
    return m_indices.GetCount() ? m_indices.GetAt(0) : nullptr;
}

CPrimitive* CAPrimitive::Duplicate()
{
    auto* p = new (std::nothrow) CAPrimitive;
    if (!p) {
        PrintError("CAPrimitive::Duplicate : 新規にオブジェクトを作成できませんでした。\n");
        return nullptr;
    }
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
    int count = m_indices.GetCount() ? m_indices.GetCount() : m_vertexCount;
    D3DPRIMITIVETYPE type;
    UINT primitives;
    if (!DeviceType(count, type, primitives)) {
        PrintError("CAPrimitive::Draw : 指定された描画タイプは不正です。\n");
        result = 0;
    } else {
        if (m_type == kPointList && m_texture) {
            PointSprites(pDeviceInfo, true);
            sprites = true;
        }
        HRESULT hr;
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
    if (alphaChanged && !SetAlpha(vertices, 255)) {
        PrintError("CAPrimitive::Draw : αの値を元に戻せませんでした。\n");
        result = 0;
    }
    if (sprites) PointSprites(pDeviceInfo, false);
    return result;
}

// ---------------------------------------------------------------- CBPrimitive

CBPrimitive::CBPrimitive(_DGDeviceInfo* pDeviceInfo, int capacity)
    : m_device(nullptr), m_vertexSize(0), m_fvf(0), m_capacity(capacity > 0 ? capacity : 0), m_vertexBuffer(nullptr),
      m_vertexCopy(nullptr), m_lockedVertices(nullptr), m_vertexLock(0), m_vertexCount(0), m_indexBuffer(nullptr),
      m_indexCopy(nullptr), m_lockedIndices(nullptr), m_indexLock(0), m_indexCount(0)
{
    SetDevice(pDeviceInfo);
}

CBPrimitive::~CBPrimitive()
{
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

int CBPrimitive::ReleaseVertexBuffer()
{
    int ok = 1;
    if (m_vertexLock && !UnLockVertex()) {
        PrintError("CBPrimitive::ReleaseVertexBuffer : ロック解除できませんでした。\n");
        ok = 0;
    }
    if (m_vertexBuffer) m_vertexBuffer->Release();
    m_vertexBuffer = nullptr;
    delete[] m_vertexCopy;
    m_vertexCopy = nullptr;
    m_vertexCount = 0;
    m_vertexLock = 0;
    return ok;
}

int CBPrimitive::ReleaseIndexBuffer()
{
    int ok = 1;
    if (m_indexLock && !UnLockIndex()) {
        PrintError("CBPrimitive::ReleaseIndexBuffer : ロック解除できませんでした。\n");
        ok = 0;
    }
    if (m_indexBuffer) m_indexBuffer->Release();
    m_indexBuffer = nullptr;
    delete[] m_indexCopy;
    m_indexCopy = nullptr;
    m_indexCount = 0;
    m_indexLock = 0;
    return ok;
}

int CBPrimitive::LockVertex(int state, const char* noBuffer, const char* unlockFailed)
{
    if (!m_vertexBuffer) {
        PrintError("%s", noBuffer);
        return 0;
    }
    if (m_vertexLock == state) return 1;
    if (m_vertexLock && !UnLockVertex()) {
        PrintError("%s", unlockFailed);
        return 0;
    }
    void* p = nullptr;
    if (FAILED(m_vertexBuffer->Lock(0, 0, &p, 0))) return 0;
    m_lockedVertices = static_cast<uint8_t*>(p);
    m_vertexLock = state;
    return 1;
}

int CBPrimitive::LockIndex(int state, const char* noBuffer, const char* unlockFailed)
{
    if (!m_indexBuffer) {
        PrintError("%s", noBuffer);
        return 0;
    }
    if (m_indexLock == state) return 1;
    if (m_indexLock && !UnLockIndex()) {
        PrintError("%s", unlockFailed);
        return 0;
    }
    void* p = nullptr;
    if (FAILED(m_indexBuffer->Lock(0, 0, &p, 0))) return 0;
    m_lockedIndices = static_cast<int32_t*>(p);
    m_indexLock = state;
    return 1;
}

int CBPrimitive::ReadLockVertex()
{
    return LockVertex(1, "CBPrimitive::ReadLockVertex : 頂点バッファ構築前に呼ばれました。\n",
                      "CBPrimitive::ReadLockVertex : アンロックに失敗しました。\n");
}

int CBPrimitive::WriteLockVertex()
{
    return LockVertex(2, "CBPrimitive::WriteLockVertex : 頂点バッファ構築前に呼ばれました。\n",
                      "CBPrimitive::WriteLockVertex : アンロックに失敗しました。\n");
}

int CBPrimitive::ReadLockIndex()
{
    return LockIndex(1, "CBPrimitive::ReadLockIndex : インデックスバッファ構築前に呼ばれました。\n",
                     "CBPrimitive::ReadLockIndex : アンロックに失敗しました。\n");
}

int CBPrimitive::WriteLockIndex()
{
    return LockIndex(2, "CBPrimitive::WriteLockIndex : インデックスバッファ構築前に呼ばれました。\n",
                     "CBPrimitive::WriteLockIndex : アンロックに失敗しました。\n");
}

namespace {

template <typename Buffer, typename T>
int unlockBuffer(Buffer* buffer, int& state, T*& locked, const char* missing, const char* failed)
{
    if (!buffer) {
        PrintError("%s", missing);
        return 0;
    }
    if (!state) return 1;
    if (FAILED(buffer->Unlock())) {
        PrintError("%s", failed);
        return 0;
    }
    state = 0;
    locked = nullptr;
    return 1;
}

} // namespace

int CBPrimitive::UnLockVertex()
{
    return unlockBuffer(m_vertexBuffer, m_vertexLock, m_lockedVertices, "CBPrimitive::UnLockVertex : 頂点バッファが存在しません。\n",
                        "CBPrimitive::UnLockVertex : アンロックに失敗しました。\n");
}

int CBPrimitive::UnLockIndex()
{
    return unlockBuffer(m_indexBuffer, m_indexLock, m_lockedIndices, "CBPrimitive::UnLockIndex : インデックスバッファが存在しません。\n",
                        "CBPrimitive::UnLockIndex : アンロックに失敗しました。\n");
}

int CBPrimitive::UnLock()
{
    int ok = 1;
    if (m_vertexBuffer && !UnLockVertex()) {
        PrintError("CBPrimitive::UnLock : 頂点バッファをアンロックできませんでした。\n");
        ok = 0;
    }
    if (m_indexBuffer && !UnLockIndex()) {
        PrintError("CBPrimitive::UnLock : インデックスバッファをアンロックできませんでした。\n");
        ok = 0;
    }
    return ok;
}

int CBPrimitive::SetFormat(int vertexSize, DWORD fvf)
{
    ReleaseVertexBuffer();
    ReleaseIndexBuffer();
    m_vertexSize = vertexSize;
    m_fvf = fvf;
    return 1;
}

int CBPrimitive::CreateVertexBuffer(int restore)
{
    if (m_vertexBuffer) {
        PrintError("CBPrimitive::CreateVertexBuffer : 頂点バッファはすでに構築されています。\n");
        return 0;
    }
    UINT bytes = static_cast<UINT>(m_capacity) * static_cast<UINT>(m_vertexSize);
    if (!m_device || bytes == 0 ||
        FAILED(m_device->CreateVertexBuffer(bytes, 0, m_fvf, D3DPOOL_MANAGED, &m_vertexBuffer, nullptr))) {
        m_vertexBuffer = nullptr;
        PrintError("CBPrimitive::CreateVertexBuffer : 頂点バッファの作成に失敗しました。\n");
        return 0;
    }
    if (!restore) {
        delete[] m_vertexCopy;
        m_vertexCopy = new (std::nothrow) uint8_t[bytes]();
        if (!m_vertexCopy) {
            PrintError("CBPrimitive::CreateVertexBuffer : リストア用バッファを確保できませんでした。\n");
            m_vertexBuffer->Release();
            m_vertexBuffer = nullptr;
            return 0;
        }
        m_vertexCount = 0;
        m_vertexLock = 0;
    }
    return 1;
}

int CBPrimitive::CreateIndexBuffer(int restore)
{
    if (m_indexBuffer) {
        PrintError("CBPrimitive::CreateIndexBuffer : インデックスバッファは既に存在します。\n");
        return 0;
    }
    UINT count = static_cast<UINT>(m_capacity) * 8;
    if (!m_device || count == 0 ||
        FAILED(m_device->CreateIndexBuffer(count * 4, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &m_indexBuffer, nullptr))) {
        m_indexBuffer = nullptr;
        PrintError("CBPrimitive::CreateIndexBuffer : Indexバッファの作成に失敗しました。\n");
        return 0;
    }
    if (!restore) {
        delete[] m_indexCopy;
        m_indexCopy = new (std::nothrow) int32_t[count]();
        if (!m_indexCopy) {
            PrintError("CBPrimitive::CreateIndexBuffer : リストア用バッファを確保できませんでした。\n");
            m_indexBuffer->Release();
            m_indexBuffer = nullptr;
            return 0;
        }
        m_indexCount = 0;
        m_indexLock = 0;
    }
    return 1;
}

int CBPrimitive::AddVertex(const _DGVertexData* v)
{
    if (!v || !v->data || v->vertexSize <= 0) {
        PrintError("CBPrimitive::AddVertex : 状態を設定できませんでした。\n");
        return -1;
    }
    if (!m_vertexBuffer) {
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
    if (m_vertexCount >= m_capacity) {
        PrintError("CBPrimitive::AddVertex : 頂点数が容量を超えています。\n");
        return -1;
    }
    if (m_vertexLock != 2 && !WriteLockVertex()) {
        PrintError("CBPrimitive::AddVertex : 書き込みロックに失敗しました。\n");
        return -1;
    }
    size_t at = static_cast<size_t>(m_vertexCount) * m_vertexSize;
    memcpy(m_lockedVertices + at, v->data, static_cast<size_t>(m_vertexSize));
    memcpy(m_vertexCopy + at, v->data, static_cast<size_t>(m_vertexSize));
    return m_vertexCount++;
}

int CBPrimitive::AddIndex(int32_t value)
{
    if (!m_indexBuffer) {
        PrintError("CBPrimitive::AddIndex : インデックスバッファが存在しません。\n");
        return -1;
    }
    if (m_indexCount >= m_capacity * 8) {
        PrintError("CBPrimitive::AddIndex : インデックス数が容量を超えています。\n");
        return -1;
    }
    if (m_indexLock != 2 && !WriteLockIndex()) {
        PrintError("CBPrimitive::AddIndex : 書き込みロックに失敗しました。\n");
        return -1;
    }
    m_lockedIndices[m_indexCount] = value;
    m_indexCopy[m_indexCount] = value;
    return m_indexCount++;
}

void* CBPrimitive::GetVertex(int n)
{
    if (!m_vertexBuffer) {
        PrintError("CBPrimitive::GetVertex : 頂点バッファが構築されていません。\n");
        return nullptr;
    }
    if (n < 0 || n >= m_vertexCount) return nullptr;
    if (!m_vertexLock && !ReadLockVertex()) {
        PrintError("CBPrimitive::GetVertex : 読み込みロックに失敗しました。\n");
        return nullptr;
    }
    return m_lockedVertices + static_cast<size_t>(n) * m_vertexSize;
}

void* CBPrimitive::GetVertexArray()
{
    if (!m_vertexBuffer) return nullptr;
    if (!m_vertexLock && !ReadLockVertex()) {
        PrintError("CBPrimitive::GetVertexArray : 読み込みロックに失敗しました。\n");
        return nullptr;
    }
    return m_lockedVertices;
}

int32_t CBPrimitive::GetIndex(int n)
{
    if (!m_indexBuffer || n < 0 || n >= m_indexCount) return 0;
    if (!m_indexLock && !ReadLockIndex()) {
        PrintError("CBPrimitive::GetIndex : インデックスバッファをロックできませんでした。\n");
        return 0;
    }
    return m_lockedIndices[n];
}

int32_t* CBPrimitive::GetIndexArray()
{
    if (!m_indexBuffer) return nullptr;
    if (!m_indexLock && !ReadLockIndex()) {
        PrintError("CBPrimitive::GetIndexArray : 読み込みロックに失敗しました。\n");
        return nullptr;
    }
    return m_lockedIndices;
}

void* CBPrimitive::GetIndexedVertex(int32_t value)
{
    if (!m_vertexBuffer || (!m_vertexLock && !ReadLockVertex())) {
        PrintError("CBPrimitive::GetIndexedVertex : 頂点バッファを読み込みロックできませんでした。\n");
        return nullptr;
    }
    if (!m_indexBuffer || (!m_indexLock && !ReadLockIndex())) {
        PrintError("CBPrimitive::GetIndexedVertex : インデックスバッファを読み込みロックできませんでした。\n");
        return nullptr;
    }
    for (int i = 0; i < m_indexCount; ++i)
        if (m_lockedIndices[i] == value) return GetVertex(i);
    PrintError("CBPrimitive::GetIndexedVertex : インデックスが見つかりませんでした。\n");
    return nullptr;
}

int CBPrimitive::CopyMembers(CBPrimitive* t)
{
    t->m_type = m_type;
    t->m_pointSize = m_pointSize;
    t->m_texture = m_texture;
    if (!m_vertexBuffer) return 1;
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
    size_t bytes = static_cast<size_t>(m_capacity) * m_vertexSize;
    memcpy(t->m_lockedVertices, m_vertexCopy, bytes);
    memcpy(t->m_vertexCopy, m_vertexCopy, bytes);
    t->m_vertexCount = m_vertexCount;
    if (!t->CreateIndexBuffer(0)) {
        PrintError("CBPrimitive::CopyMembers : インデックスバッファを新規作成できませんでした。\n");
        return 0;
    }
    if (!t->WriteLockIndex()) {
        PrintError("CBPrimitive::CopyMembers : インデックスバッファの内容を複製できませんでした。\n");
        return 0;
    }
    memcpy(t->m_lockedIndices, m_indexCopy, static_cast<size_t>(m_capacity) * 8 * 4);
    memcpy(t->m_indexCopy, m_indexCopy, static_cast<size_t>(m_capacity) * 8 * 4);
    t->m_indexCount = m_indexCount;
    return t->UnLock();
}

CPrimitive* CBPrimitive::Duplicate()
{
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

int CBPrimitive::Draw(_DGDeviceInfo* pDeviceInfo, int alpha)
{
    if (!pDeviceInfo || !pDeviceInfo->pDevice || !m_vertexBuffer) return 0;
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    bool alphaChanged = false;
    if (alpha != 255) {
        if (!WriteLockVertex()) {
            PrintError("CBPrimitive::Draw : 書き込みロックできませんでした。\n");
            return 0;
        }
        if (!SetAlpha(m_lockedVertices, alpha)) {
            // "CGBPrimitive" is how the alpha lines have always been logged; kept.
            PrintError("CGBPrimitive::Draw : αを設定できませんでした。\n");
            return 0;
        }
        alphaChanged = true;
    }
    int result = UnLock();
    bool sprites = false;
    if (result && !BindTexture(pDeviceInfo, "CBPrimitive::Draw : テクスチャを設定できませんでした。\n")) result = 0;
    if (result && FAILED(d->SetStreamSource(0, m_vertexBuffer, 0, static_cast<UINT>(m_vertexSize)))) {
        PrintError("CBPrimitive::Draw : SetStreamSourceに失敗しました。\n");
        result = 0;
    }
    if (result) {
        int count = m_indexCount ? m_indexCount : m_vertexCount;
        D3DPRIMITIVETYPE type;
        UINT primitives;
        if (!DeviceType(count, type, primitives)) {
            PrintError("CAPrimitive::Draw : 指定された描画タイプは不正です。\n");
            result = 0;
        } else {
            if (m_type == kPointList && m_texture) {
                PointSprites(pDeviceInfo, true);
                sprites = true;
            }
            if (m_indexCount) {
                if (FAILED(d->SetIndices(m_indexBuffer))) {
                    PrintError("CBPrimitive::Draw : SetIndicies に失敗しました。\n");
                    result = 0;
                } else if (FAILED(d->DrawIndexedPrimitive(type, 0, 0, static_cast<UINT>(m_vertexCount), 0, primitives))) {
                    PrintError("CBPrimitive::Draw : 描画に失敗しました。\n");
                    result = 0;
                }
            } else if (FAILED(d->DrawPrimitive(type, 0, primitives))) {
                PrintError("CBPrimitive::Draw : 描画に失敗しました。\n");
                result = 0;
            }
        }
    }
    if (alphaChanged) {
        if (!WriteLockVertex() || !SetAlpha(m_lockedVertices, 255)) {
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

int CBPrimitive::PrepareReset()
{
    UnLock();
    if (m_vertexBuffer && m_vertexBuffer->Release() != 0)
        PrintError("CBPrimitive::PrepareReset : 頂点バッファの解放に失敗しました。\n");
    m_vertexBuffer = nullptr;
    if (m_indexBuffer && m_indexBuffer->Release() != 0)
        PrintError("CBPrimitive::PrepareReset : インデックスバッファの解放に失敗しました。\n");
    m_indexBuffer = nullptr;
    return 1;
}

int CBPrimitive::Reset()
{
    if (!m_vertexCopy) return 1;  // nothing was ever added
    if (!CreateVertexBuffer(1)) {
        PrintError("CBPrimitive::Reset : 頂点バッファの再構築に失敗しました。\n");
        return 0;
    }
    if (!WriteLockVertex()) {
        PrintError("CBPrimitive::Reset : 頂点バッファのロックに失敗しました。\n");
        return 0;
    }
    memcpy(m_lockedVertices, m_vertexCopy, static_cast<size_t>(m_capacity) * m_vertexSize);
    if (!CreateIndexBuffer(1)) {
        PrintError("CBPrimitive::Reset : インデックスバッファの再構築に失敗しました。\n");
        return 0;
    }
    if (!WriteLockIndex()) {
        PrintError("CBPrimitive::Reset : インデックスバッファのロックに失敗しました。\n");
        return 0;
    }
    memcpy(m_lockedIndices, m_indexCopy, static_cast<size_t>(m_capacity) * 8 * 4);
    if (!UnLock()) {
        PrintError("CBPrimitive::Reset : アンロックに失敗しました。\n");
        return 0;
    }
    return 1;
}
