/*
 * Owns a mesh loaded from an X file, together with its adjacency, material and effect buffers, an
 * optional progressive mesh with the simplified copy cloned from it, and one texture binding per
 * material. Load and LoadSP create the interfaces. AxisReverse, AxisReplace and Scaling edit
 * vertices in place and record each edit in m_edits. After PrepareReset has released every
 * interface for a device reset, Reset reloads the file by its stored name and replays those edits
 * in order. Draw renders the mesh that DrawnMesh returns, one subset at a time, through the
 * texture cache in the shared device info. Duplicate shares the mesh interfaces and copies the
 * buffers.
 */
#include "media/graphics/DGMesh.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/LogFile.h"
#include "media/graphics/DGTexture.h"

// The scale starts at 1 and every interface pointer starts null, the same state Release restores.
CDGMesh::CDGMesh()
    : m_simplified(0), m_scale(1.0f), m_edits(10), m_pMeshIF(nullptr), m_pSimpleMeshIF(nullptr), m_pSPMeshIF(nullptr),
      m_pAdjacency(nullptr), m_pMaterials(nullptr), m_pEffectInstances(nullptr), m_materialCount(0), m_aryTexture(10)
{
}

// The qualified call runs this class's Release, which drops every interface and clears the
// bindings and the edit history.
CDGMesh::~CDGMesh()
{
    CDGMesh::Release();
}

// The returned pointer points into m_pMaterials and is only valid while that buffer is held. Draw
// changes the records in place through it.
D3DXMATERIAL* CDGMesh::Materials() const
{
    return m_pMaterials ? static_cast<D3DXMATERIAL*>(m_pMaterials->GetBufferPointer()) : nullptr;
}

namespace {

// Releases the interface and nulls the field. It returns the reference count left, or 0 for null,
// which PrepareReset checks.
template <typename T>
ULONG Drop(T*& p)
{
    ULONG left = p ? p->Release() : 0;
    p = nullptr;
    return left;
}

// Adds a reference, so each owner can Drop its own pointer on its own.
template <typename T>
T* Share(T* p)
{
    if (p) p->AddRef();
    return p;
}

// Copies from byte for byte into a new buffer of the same size. from must not be null, and null
// comes back when allocation fails. Pointers stored inside the bytes still point into the source,
// which CopyMembers corrects for materials.
ID3DXBuffer* CopyBuffer(ID3DXBuffer* from)
{
    const DWORD size = from->GetBufferSize();
    auto* copy = new (std::nothrow) ID3DXBuffer(size);
    if (copy) std::memcpy(copy->GetBufferPointer(), from->GetBufferPointer(), size);
    return copy;
}

} // namespace

// Drops all six interfaces and buffers but leaves the texture bindings, the name and the edits
// alone.
void CDGMesh::DropInterfaces()
{
    Drop(m_pMeshIF), Drop(m_pSimpleMeshIF), Drop(m_pSPMeshIF);
    Drop(m_pAdjacency), Drop(m_pMaterials), Drop(m_pEffectInstances);
}

// Clearing m_edits as well means a later Reset replays nothing from before this call.
int CDGMesh::Release()
{
    DropInterfaces();
    m_materialCount = 0;
    m_name.Clear();
    m_scale = 1.0f;
    m_simplified = 0;
    m_edits.RemoveAll();
    m_aryTexture.RemoveAll();
    return 1;
}

// On a load failure nothing in the object changes. With reset 0 the bindings are rebuilt, one null
// per material, and the file name is stored for Reset. With reset 1 both are kept. A null device
// pointer is passed on to D3DX as it stands.
int CDGMesh::Load(_DGDeviceInfo* pDeviceInfo, int reset, const char* file)
{
    IDirect3DDevice9* device = pDeviceInfo ? pDeviceInfo->pDevice : nullptr;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer *adjacency = nullptr, *materials = nullptr, *effects = nullptr;
    DWORD count = 0;
    if (FAILED(D3DXLoadMeshFromXA(file, D3DXMESH_MANAGED, device, &adjacency, &materials, &effects, &count, &mesh))) {
        PrintError("CDGMesh::Load : オブジェクト[%s]の読み込みに失敗しました。\n", file ? file : "");
        PrintError("CDGMesh::Load : 原因＞%s\n", D3DXGetLastLoadError());
        return 0;
    }
    if (!reset) {
        m_aryTexture.RemoveAll();
        // One entry per material, so binding i lines up with subset i in Draw.
        for (DWORD i = 0; i < count; ++i) {
            if (m_aryTexture.Add(nullptr) < 0) {
                PrintError("DGMesh::Load : m_aryTexture にメンバを追加できませんでした。\n");
                // The comma operator releases all four new interfaces before the early return.
                Drop(mesh), Drop(adjacency), Drop(materials), Drop(effects);
                m_aryTexture.RemoveAll();
                return 0;
            }
        }
        m_name.Set(file);
    }
    // A reset keeps the bindings and the name; the earlier interfaces are
    // gone, a simplified copy of the earlier mesh with them.
    DropInterfaces();
    // The new interfaces are only installed once loading and binding have both succeeded. The
    // references D3DX returned pass straight to the fields.
    m_pMeshIF = mesh;
    m_pAdjacency = adjacency;
    m_pMaterials = materials;
    m_pEffectInstances = effects;
    m_materialCount = static_cast<int>(count);
    return 1;
}

// A target of 1 face asks D3DX to reduce the copy as far as its simplification allows.
int CDGMesh::LoadSP(_DGDeviceInfo* pDeviceInfo, int reset, const char* file)
{
    if (!Load(pDeviceInfo, reset, file)) {
        PrintError("CDGMesh::LoadSP : メッシュの読み込みに失敗しました。\n");
        return 0;
    }
    if (!SimplifyFaces(pDeviceInfo, 1)) {
        PrintError("CDGMesh::LoadSP : メッシュの単純化に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGMesh::SimplifyFaces(_DGDeviceInfo* pDeviceInfo, int faces)
{
    // This flag is set before any step can fail, so from now on Reset goes through LoadSP.
    m_simplified = 1;
    Drop(m_pSimpleMeshIF), Drop(m_pSPMeshIF);
    IDirect3DDevice9* device = pDeviceInfo ? pDeviceInfo->pDevice : nullptr;
    const DWORD* adjacency = m_pAdjacency ? static_cast<const DWORD*>(m_pAdjacency->GetBufferPointer()) : nullptr;
    // Without a loaded mesh the call is skipped and reported as D3DERR_INVALIDCALL.
    HRESULT hr = m_pMeshIF ? D3DXCreateSPMesh(m_pMeshIF, adjacency, nullptr, nullptr, &m_pSPMeshIF)
                           : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        PrintError("DGMesh::SimplifyFaces : 単純化メッシュインターフェイスの生成に失敗しました。\n");
        if (hr == D3DERR_INVALIDCALL) PrintError("DGMesh::SimplifyFaces : 原因＞D3DERR_INVALIDCALL\n");
        if (hr == D3DXERR_CANNOTATTRSORT) PrintError("DGMesh::SimplifyFaces : 原因＞D3DXERR_CANNOTATTRSORT\n");
        if (hr == E_OUTOFMEMORY) PrintError("DGMesh::SimplifyFaces : 原因＞E_OUTOFMEMORY\n");
        return 0;
    }
    // std::max turns a negative count into 0 before the unsigned conversion, so -5 asks for 0
    // faces rather than a huge number.
    if (FAILED(m_pSPMeshIF->ReduceFaces(static_cast<DWORD>(std::max(faces, 0))))) {
        PrintError("DGMesh::SimplifyFaces : サーフェス数の減少に失敗しました。\n");
        Drop(m_pSPMeshIF);
        return 0;
    }
    // After success both the progressive mesh and its clone are held. The clone keeps the
    // progressive mesh's options and is created on the given device.
    if (FAILED(m_pSPMeshIF->CloneMesh(m_pSPMeshIF->GetOptions(), nullptr, device, &m_pSimpleMeshIF))) {
        PrintError("DGMesh::SimplifyFaces : メッシュインターフェイスの生成に失敗しました。\n");
        Drop(m_pSPMeshIF);
        return 0;
    }
    return 1;
}

// Every Drop runs while the array is built, in the listed order, so every pointer is nulled even
// when an earlier one still has references. A count above zero means another holder still has the
// interface, for example a Duplicate that shares the three meshes. Only the first such count is
// reported.
int CDGMesh::PrepareReset()
{
    struct {
        const char* what;
        ULONG left;
    } released[] = {
        {"m_pMeshIF", Drop(m_pMeshIF)},
        {"m_pSimpleMeshIF", Drop(m_pSimpleMeshIF)},
        {"m_pSPMeshIF", Drop(m_pSPMeshIF)},
        {"m_pAdjacency", Drop(m_pAdjacency)},
        {"m_pMaterials", Drop(m_pMaterials)},
        {"m_pEffectInstances", Drop(m_pEffectInstances)},
    };
    for (const auto& r : released) {
        if (r.left != 0) {
            PrintError("CDGMesh::PrepareReset : %sのリリースに失敗しました。\n", r.what);
            return 0;
        }
    }
    return 1;
}

// The reload uses reset 1, so the texture bindings and the stored name survive the reset.
int CDGMesh::Reset(_DGDeviceInfo* pDeviceInfo)
{
    if (m_simplified) {
        if (!LoadSP(pDeviceInfo, 1, m_name.GetText())) {
            PrintError("CDGMesh::Reset : リセット時にLoadSPで失敗しました。\n");
            return 0;
        }
    } else if (!Load(pDeviceInfo, 1, m_name.GetText())) {
        PrintError("CDGMesh::Reset : リセット時にLoadで失敗しました。\n");
        return 0;
    }
    // Every edit again in the order it was made, so that mirrorings and
    // scalings combine as they did the first time.
    int replaces = 0, reverses = 0;
    // Passing replay 1 stops AxisReplace and AxisReverse from recording the edit a second time.
    // ScaleVertices never records. The counters only number the failing edit in the log.
    for (int32_t i = 0; i < m_edits.GetCount(); ++i) {
        const Edit& e = *m_edits.GetAt(i);
        if (e.kind == Edit::Replace) {
            if (!AxisReplace(1, e.a, e.b)) {
                PrintError("CDGMesh::Reset : 軸交換[%d]で失敗しました。\n", replaces);
                return 0;
            }
            ++replaces;
        } else if (e.kind == Edit::Reverse) {
            if (!AxisReverse(1, e.a)) {
                PrintError("CDGMesh::Reset : 軸反転[%d]で失敗しました。\n", reverses);
                return 0;
            }
            ++reverses;
        } else if (!ScaleVertices(e.factor)) {
            PrintError("CDGMesh::Reset : スケーリングに失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

// Applies edit to the full mesh and to the simplified copy if there is one. The progressive mesh
// is left as it is. The position is taken as the first 12 bytes of each vertex. When the FVF has a
// normal, the normal is taken as the next 12 bytes and passed with true. memcpy moves the floats
// without assuming any alignment of the vertex bytes.
template <typename F>
int CDGMesh::EditVertices(const char* lockMessage, const char* unlockMessage, F edit)
{
    if (!m_pMeshIF) {
        PrintError("%s", lockMessage);
        return 0;
    }
    for (ID3DXMesh* mesh : {m_pMeshIF, m_pSimpleMeshIF}) {
        void* data = nullptr;
        if (!mesh) continue;
        if (FAILED(mesh->LockVertexBuffer(0, &data))) {
            PrintError("%s", lockMessage);
            return 0;
        }
        const DWORD stride = mesh->GetNumBytesPerVertex();
        const bool normals = (mesh->GetFVF() & D3DFVF_NORMAL) != 0;
        uint8_t* v = static_cast<uint8_t*>(data);
        for (DWORD i = 0; i < mesh->GetNumVertices(); ++i, v += stride) {
            float p[3], n[3];
            std::memcpy(p, v, 12);
            edit(p, false);
            std::memcpy(v, p, 12);
            if (normals) {
                std::memcpy(n, v + 12, 12);
                edit(n, true);
                std::memcpy(v + 12, n, 12);
            }
        }
        if (FAILED(mesh->UnlockVertexBuffer())) {
            PrintError("%s", unlockMessage);
            return 0;
        }
    }
    return 1;
}

int CDGMesh::AxisReverse(int replay, int axis)
{
    if (axis < 0 || axis > 2) return 0;
    // Normals are mirrored with the positions so lighting still matches the surface. Mirroring one
    // axis also reverses the triangle winding that culling sees.
    if (!EditVertices("CDGMesh::AxisReverse : 頂点バッファをロックできませんでした。\n",
                      "CDGMesh::AxisReverse : 頂点バッファをアンロックできませんでした。\n",
                      [axis](float* c, bool) { c[axis] = -c[axis]; }))
        return 0;
    // Only calls made outside a replay are recorded, so Reset can repeat them in order.
    if (!replay) m_edits.Add(Edit{Edit::Reverse, axis, 0, 0.0f});
    return 1;
}

int CDGMesh::AxisReplace(int replay, int axisA, int axisB)
{
    if (axisA < 0 || axisA > 2 || axisB < 0 || axisB > 2) return 0;
    if (!EditVertices("CDGMesh::AxisReplace : 頂点バッファをロックできませんでした。\n",
                      "CDGMesh::AxisReplace : 頂点バッファをアンロックできませんでした。\n",
                      [axisA, axisB](float* c, bool) { std::swap(c[axisA], c[axisB]); }))
        return 0;
    if (!replay) m_edits.Add(Edit{Edit::Replace, axisA, axisB, 0.0f});
    return 1;
}

// Scales positions only, leaving normals at their length, and records nothing. Scaling and Reset
// both use it.
int CDGMesh::ScaleVertices(float factor)
{
    return EditVertices("CDGMesh::Scaling : 頂点バッファをロックできませんでした。\n",
                        "CDGMesh::Scaling : 頂点バッファをアンロックできませんでした。\n",
                        [factor](float* c, bool normal) {
                            if (normal) return; // positions only
                            for (int k = 0; k < 3; ++k) c[k] *= factor;
                        });
}

int CDGMesh::Scaling(float factor)
{
    if (!ScaleVertices(factor)) return 0;
    // m_scale keeps only the last factor, while the vertex edits build up. Scaling by 2 and then
    // by 3 leaves vertices at 6 times their size and m_scale at 3.
    m_scale = factor;
    m_edits.Add(Edit{Edit::Scale, 0, 0, factor});
    return 1;
}

// alpha, from 0 to 255, scales each material's diffuse alpha for this draw only. A material alpha
// of 1.0 drawn with 128 gives 0.502. The stored value is put back straight after SetMaterial, so
// repeated draws never compound. Subset i is drawn with material i and binding i.
int CDGMesh::Draw(_DGDeviceInfo* pDeviceInfo, int alpha)
{
    ID3DXMesh* drawn = DrawnMesh();
    if (!pDeviceInfo || !pDeviceInfo->pDevice || !drawn) return 0;
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    D3DXMATERIAL* materials = Materials();
    if (!materials) return 0;
    for (int i = 0; i < m_materialCount; ++i) {
        D3DMATERIAL9& m = materials[i].MatD3D;
        const float keptAlpha = m.Diffuse.a;
        m.Diffuse.a = keptAlpha * static_cast<float>(alpha) / 255.0f;
        if (FAILED(d->SetMaterial(&m))) {
            m.Diffuse.a = keptAlpha;
            PrintError("CDGMesh::Draw : サブセット %d のマテリアル設定に失敗しました。\n", i);
            return 0;
        }
        m.Diffuse.a = keptAlpha;
        CDGTexture* bound = GetBoundTexture(i);
        IDirect3DTexture9* t = bound ? bound->GetTexture() : nullptr;
        // The texture is only rebound when it differs from the cache, which DrawLine and
        // DrawTriangle reset to null.
        if (t != pDeviceInfo->pCurrentTexture) {
            d->SetTexture(0, t);
            pDeviceInfo->pCurrentTexture = t;
        }
        if (FAILED(drawn->DrawSubset(static_cast<DWORD>(i)))) {
            PrintError("CDGMesh::Draw : サブセット %d の描画に失敗しました。\n", i);
            return 0;
        }
    }
    return 1;
}

int CDGMesh::GetFaceCount()
{
    // Counts the faces of the mesh Draw would use, or 0 when there is none.
    return DrawnMesh() ? static_cast<int>(DrawnMesh()->GetNumFaces()) : 0;
}

int CDGMesh::GetMaterialCount()
{
    return m_materialCount;
}

// Returns null when the index is out of range or when the material has no texture name or an empty
// one.
const char* CDGMesh::GetTextureFilename(int material)
{
    D3DXMATERIAL* materials = Materials();
    if (!materials || m_materialCount == 0) {
        PrintError("CDGMesh::GetTextureFilename : メッシュ読み込み前に呼び出されました。\n");
        return nullptr;
    }
    if (material < 0 || material >= m_materialCount) return nullptr;
    const char* name = materials[material].pTextureFilename;
    return name && *name ? name : nullptr;
}

int CDGMesh::SetTexture(int material, CDGTexture* texture)
{
    // The bounds come from the bindings, which only a load without reset builds. A negative index
    // gets the same message.
    if (material < 0 || material >= m_aryTexture.GetCount()) {
        PrintError("CDGMesh::SetTexture : 大きすぎるインデックス番号が指定されました。\n");
        return 0;
    }
    *m_aryTexture.GetAt(material) = texture;
    return 1;
}

CDGTexture* CDGMesh::GetBoundTexture(int material) const
{
    // A reload after a reset may report another material count than the
    // bindings were made for.
    return material >= 0 && material < m_aryTexture.GetCount() ? *m_aryTexture.GetAt(material) : nullptr;
}

// Nulls every binding that points at texture, so Draw never reaches it through a stale slot
// afterwards.
void CDGMesh::ForgetTexture(CDGTexture* texture)
{
    for (int32_t i = 0; i < m_aryTexture.GetCount(); ++i)
        if (*m_aryTexture.GetAt(i) == texture) *m_aryTexture.GetAt(i) = nullptr;
}

// The target is released first. A failure part way through leaves it partly filled. The meshes are
// shared by reference, while the adjacency and material buffers are copied.
int CDGMesh::CopyMembers(CDGMesh* target)
{
    target->Release();
    target->m_name = m_name;
    target->m_simplified = m_simplified;
    target->m_scale = m_scale;
    for (int32_t i = 0; i < m_edits.GetCount(); ++i)
        if (target->m_edits.Add(*m_edits.GetAt(i)) < 0) return 0;
    for (int32_t i = 0; i < m_aryTexture.GetCount(); ++i)
        if (target->m_aryTexture.Add(*m_aryTexture.GetAt(i)) < 0) return 0;
    // The meshes are shared, each in its own field.
    target->m_pMeshIF = Share(m_pMeshIF);
    target->m_pSimpleMeshIF = Share(m_pSimpleMeshIF);
    target->m_pSPMeshIF = Share(m_pSPMeshIF);
    target->m_materialCount = m_materialCount;
    if (m_pAdjacency && !(target->m_pAdjacency = CopyBuffer(m_pAdjacency))) return 0;
    if (m_pMaterials) {
        // A copy of the records and their names, the name pointers moved into it.
        ID3DXBuffer* copy = target->m_pMaterials = CopyBuffer(m_pMaterials);
        if (!copy) return 0;
        const uint8_t* from = static_cast<const uint8_t*>(m_pMaterials->GetBufferPointer());
        uint8_t* to = static_cast<uint8_t*>(copy->GetBufferPointer());
        auto* records = reinterpret_cast<D3DXMATERIAL*>(to);
        for (int i = 0; i < m_materialCount; ++i)
            if (records[i].pTextureFilename)
                records[i].pTextureFilename = reinterpret_cast<char*>(to) +
                                              (reinterpret_cast<const uint8_t*>(records[i].pTextureFilename) - from);
    }
    return 1;
}

// The copy shares the three mesh interfaces. While both objects hold them, PrepareReset on either
// one sees counts above zero.
CDGMesh* CDGMesh::Duplicate()
{
    auto* copy = new (std::nothrow) CDGMesh;
    if (!copy) {
        PrintError("CDGMesh::Duplicate : 新規にオブジェクトを作成できませんでした。\n");
        return nullptr;
    }
    if (!CopyMembers(copy)) {
        PrintError("CDGMesh::Duplicate : オブジェクトの内容を複製できませんでした。\n");
        delete copy;
        return nullptr;
    }
    return copy;
}
