/*
 * Implements reference-counted buffer and mesh objects. A mesh is built in two steps: the sized
 * Create checks the limits and allocates zeroed device buffers, then the filling Create copies the
 * vertices, copies or narrows the indices and stores one material number per face. The X-file
 * loader parses into XMeshData and builds the mesh from it. On request it also works out edge
 * adjacency from the same parsed data, and packs the materials and their texture names into one
 * buffer. Each load clears the shared last-error string and may set it; D3DXGetLastLoadError reads
 * it back.
 */
#include "platform/d3dx/D3DXMesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/d3dx/XMesh.h"

namespace {
std::string g_lastLoadError; // main thread only, like every D3DX call
} // namespace

ULONG ID3DXBuffer::AddRef()
{
    return ++m_refs;
}

ULONG ID3DXBuffer::Release()
{
    // The object deletes itself at zero, so the returned count is all the caller may use
    // afterwards.
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

ULONG ID3DXMesh::AddRef()
{
    return ++m_refs;
}

ULONG ID3DXMesh::Release()
{
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// Each member is released only if it was made, so a mesh whose buffer creation failed part way is
// torn down by this same path.
ID3DXMesh::~ID3DXMesh()
{
    if (m_vb) m_vb->Release();
    if (m_ib) m_ib->Release();
    if (m_device) m_device->Release();
}

HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9** device)
{
    if (!device) return D3DERR_INVALIDCALL;
    *device = m_device;
    // The caller gets its own reference and must release it.
    m_device->AddRef();
    return D3D_OK;
}

HRESULT ID3DXMesh::Create(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** mesh)
{
    if (!mesh) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    const bool wide = (options & D3DXMESH_32BIT) != 0;
    UINT stride = D3DXGetFVFVertexSize(fvf);
    // These limits keep every byte size within 31 bits: 12 bytes per face is the largest index
    // size (three 32-bit indices), and 16-bit indices can name at most 65535 vertices. Example: a
    // 32-byte vertex allows at most 0x7FFFFFFF / 32 = 67108863 vertices.
    if (!device || faces == 0 || vertices == 0 || stride == 0 || (!wide && vertices > 65535) ||
        faces > 0x7FFFFFFFu / 12 || vertices > 0x7FFFFFFFu / stride)
        return D3DERR_INVALIDCALL;
    // Both bits of D3DXMESH_SYSTEMMEM must be set to pick system memory; every other option,
    // D3DXMESH_MANAGED included, gives the managed pool.
    const D3DPOOL pool = (options & D3DXMESH_SYSTEMMEM) == D3DXMESH_SYSTEMMEM ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
    ID3DXMesh* m = new ID3DXMesh();
    // The device is referenced before the buffers are made, so that Release on failure balances it
    // through the destructor.
    m->m_device = device;
    device->AddRef();
    m->m_faces = faces;
    m->m_vertices = vertices;
    m->m_fvf = fvf;
    m->m_stride = stride;
    m->m_options = options;
    // Every face starts in subset 0.
    m->m_attributes.assign(faces, 0);
    HRESULT hr = device->CreateVertexBuffer(vertices * stride, 0, fvf, pool, &m->m_vb, nullptr);
    if (SUCCEEDED(hr))
        hr = device->CreateIndexBuffer(faces * 3 * (wide ? 4 : 2), 0, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, pool,
                                       &m->m_ib, nullptr);
    // Release deletes the half-built mesh; the destructor frees whichever buffer was created,
    // along with the device reference.
    if (FAILED(hr)) {
        m->Release();
        return hr;
    }
    // When a lock fails, zeroing is skipped without error and that buffer stays as the device
    // created it.
    void* p = nullptr;
    if (SUCCEEDED(m->m_vb->Lock(0, 0, &p, 0))) {
        std::memset(p, 0, static_cast<size_t>(vertices) * stride);
        m->m_vb->Unlock();
    }
    if (SUCCEEDED(m->m_ib->Lock(0, 0, &p, 0))) {
        std::memset(p, 0, static_cast<size_t>(faces) * 3 * (wide ? 4 : 2));
        m->m_ib->Unlock();
    }
    *mesh = m;
    return D3D_OK;
}

HRESULT D3DXCreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** mesh)
{
    return ID3DXMesh::Create(faces, vertices, options, fvf, device, mesh);
}

HRESULT ID3DXMesh::DrawSubset(DWORD attribId)
{
    HRESULT hr = m_device->SetFVF(m_fvf);
    if (SUCCEEDED(hr)) hr = m_device->SetStreamSource(0, m_vb, 0, m_stride);
    if (SUCCEEDED(hr)) hr = m_device->SetIndices(m_ib);
    if (FAILED(hr)) return hr;
    // One draw per run of consecutive triangles of the subset.
    DWORD f = 0;
    while (f < m_faces) {
        while (f < m_faces && m_attributes[f] != attribId) ++f;
        DWORD start = f;
        while (f < m_faces && m_attributes[f] == attribId) ++f;
        if (f > start) {
            // The whole vertex range is declared, since which vertices a run uses is not tracked.
            hr = m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, m_vertices, start * 3, f - start);
            if (FAILED(hr)) return hr;
        }
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(DWORD flags, void** data)
{
    // Offset and size 0 lock the whole buffer.
    return m_vb->Lock(0, 0, data, flags);
}

HRESULT ID3DXMesh::UnlockVertexBuffer()
{
    return m_vb->Unlock();
}

HRESULT ID3DXMesh::LockIndexBuffer(DWORD flags, void** data)
{
    return m_ib->Lock(0, 0, data, flags);
}

HRESULT ID3DXMesh::UnlockIndexBuffer()
{
    return m_ib->Unlock();
}

// The flags are ignored and the pointer points into the mesh's own vector, so writes take effect
// at once. The pointer stays valid for the mesh's life, because the vector is never resized after
// Create.
HRESULT ID3DXMesh::LockAttributeBuffer(DWORD flags, DWORD** data)
{
    if (!data) return D3DERR_INVALIDCALL;
    *data = m_attributes.data();
    return D3D_OK;
}

HRESULT ID3DXMesh::UnlockAttributeBuffer()
{
    return D3D_OK;
}

HRESULT ID3DXMesh::Create(DWORD options, DWORD fvf, IDirect3DDevice9* device, const void* vertices,
                          DWORD vertexCount, const uint32_t* indices, const DWORD* attributes, DWORD faces,
                          ID3DXMesh** mesh)
{
    ID3DXMesh* m = nullptr;
    // Sizes, limits and pool are settled by the sized Create; this overload only fills the
    // buffers.
    HRESULT hr = Create(faces, vertexCount, options, fvf, device, &m);
    if (FAILED(hr)) return hr;
    void* p = nullptr;
    hr = m->LockVertexBuffer(0, &p);
    if (SUCCEEDED(hr)) {
        std::memcpy(p, vertices, static_cast<size_t>(vertexCount) * m->m_stride);
        hr = m->UnlockVertexBuffer();
    }
    if (SUCCEEDED(hr)) hr = m->LockIndexBuffer(0, &p);
    if (SUCCEEDED(hr)) {
        const size_t count = static_cast<size_t>(faces) * 3;
        // A 16-bit mesh takes each index narrowed; the sized Create has already refused more than
        // 65535 vertices for it.
        if (options & D3DXMESH_32BIT) {
            std::memcpy(p, indices, count * 4);
        } else {
            uint16_t* out = static_cast<uint16_t*>(p);
            for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(indices[i]);
        }
        hr = m->UnlockIndexBuffer();
    }
    if (FAILED(hr)) {
        m->Release();
        return hr;
    }
    // Attributes go in last, once both buffers are filled; `attributes` must hold `faces` entries.
    std::copy(attributes, attributes + faces, m->m_attributes.begin());
    *mesh = m;
    return D3D_OK;
}

namespace {

// The faces across each edge: corners at equal positions are one point, and
// each edge pairs with the first face not yet paired that runs it the other
// way (consistently wound neighbours), else the same way. Sorting keeps the
// memory to a few words per edge and a fan of faces on one edge linear.
std::vector<DWORD> Adjacency(const XMeshData& data)
{
    const uint32_t faces = data.FaceCount(), vertices = data.vertexCount;
    // One number per distinct position (-0 and 0 alike).
    std::vector<std::array<uint32_t, 3>> bits(vertices);
    for (uint32_t v = 0; v < vertices; ++v) {
        float p[3];
        std::memcpy(p, data.vertices.data() + static_cast<size_t>(v) * data.vertexSize, 12);
        for (int k = 0; k < 3; ++k) {
            // -0 compares equal to 0, so this makes it +0 and both get the same bits.
            if (p[k] == 0.0f) p[k] = 0.0f;
            std::memcpy(&bits[v][k], &p[k], 4);
        }
    }
    std::vector<uint32_t> order(vertices), point(vertices);
    for (uint32_t v = 0; v < vertices; ++v) order[v] = v;
    // Sorting by bits groups equal positions, and the stable sort keeps each group in vertex
    // order. Every vertex therefore maps to the lowest vertex index at its position. Example:
    // vertices 0 and 2 at one position give point[0] = point[2] = 0.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return bits[a] < bits[b]; });
    for (uint32_t i = 0; i < vertices; ++i)
        point[order[i]] = i > 0 && bits[order[i]] == bits[order[i - 1]] ? point[order[i - 1]] : order[i];
    // Frees the bits before the edge arrays are built.
    bits = {};

    // Every edge (face * 3 + corner) by its two points, in edge order.
    auto from = [&](uint32_t e) { return point[data.indices[e]]; };
    // Corner 2 closes the triangle back to corner 0: edge 5 (face 1, corner 2) runs to the corner
    // at index 3.
    auto to = [&](uint32_t e) { return point[data.indices[e % 3 == 2 ? e - 2 : e + 1]]; };
    struct Half {
        uint32_t lo, hi, edge;
    };
    std::vector<Half> halves(static_cast<size_t>(faces) * 3);
    for (uint32_t e = 0; e < faces * 3; ++e)
        halves[e] = {std::min(from(e), to(e)), std::max(from(e), to(e)), e};
    // Sorting by the unordered pair puts all edges between two points together, in edge order
    // within each pair.
    std::sort(halves.begin(), halves.end(), [](const Half& a, const Half& b) {
        return std::tie(a.lo, a.hi, a.edge) < std::tie(b.lo, b.hi, b.edge);
    });

    constexpr DWORD kNone = 0xFFFFFFFFu;
    std::vector<DWORD> adjacency(static_cast<size_t>(faces) * 3, kNone);
    std::vector<uint32_t> runs[2]; // the edges of one pair of points, by direction
    for (size_t i = 0, j; i < halves.size(); i = j) {
        for (j = i; j < halves.size() && halves[j].lo == halves[i].lo && halves[j].hi == halves[i].hi;) ++j;
        // Edges whose ends are one point, and pairs of points that only one edge runs, get no
        // neighbour.
        if (halves[i].lo == halves[i].hi || j - i < 2) continue;
        runs[0].clear(), runs[1].clear();
        // runs[0] holds the edges going from lo to hi, runs[1] those going back.
        for (size_t m = i; m < j; ++m) runs[from(halves[m].edge) != halves[m].lo].push_back(halves[m].edge);
        size_t next[2] = {0, 0};
        for (size_t m = i; m < j; ++m) {
            const uint32_t e = halves[m].edge;
            if (adjacency[e] != kNone) continue;
            const int way = from(e) != halves[m].lo;
            // The opposite direction is tried first, then the same one.
            for (int want : {1 - way, way}) {
                const std::vector<uint32_t>& run = runs[want];
                // n only moves forward past paired edges, since an edge once paired stays paired;
                // this keeps a pair of points with many edges linear.
                size_t& n = next[want];
                while (n < run.size() && adjacency[run[n]] != kNone) ++n;
                size_t c = n; // past this face's own edge
                while (c < run.size() && (adjacency[run[c]] != kNone || run[c] / 3 == e / 3)) ++c;
                // Edges of the same face are skipped, so a face with two corners at one point is
                // never its own neighbour. When a run has no candidate, the other direction is
                // tried.
                if (c == run.size()) continue;
                // Example: face 0 runs a to b on edge 0 and face 1 runs b to a on edge 4. Edge 0
                // tries want 1, finds edge 4, and sets adjacency[0] = 1 and adjacency[4] = 0.
                adjacency[e] = run[c] / 3;
                adjacency[run[c]] = e / 3;
                break;
            }
        }
    }
    return adjacency;
}

} // namespace

HRESULT D3DXLoadMeshFromXA(const char* file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                           ID3DXMesh** mesh)
{
    // Outputs are nulled first so that every failure leaves them null; numMaterials is written
    // only on success.
    if (adjacency) *adjacency = nullptr;
    if (materials) *materials = nullptr;
    if (effectInstances) *effectInstances = nullptr;
    if (mesh) *mesh = nullptr;
    g_lastLoadError.clear();
    if (!file || !device || !mesh) {
        g_lastLoadError = "invalid call";
        return D3DERR_INVALIDCALL;
    }
    XMeshData data;
    // The parser is given g_lastLoadError to hold its reason.
    if (!LoadXMeshFile(file, data, g_lastLoadError)) return D3DXERR_INVALIDDATA;
    ID3DXMesh* m = nullptr;
    HRESULT hr = ID3DXMesh::Create(options, data.fvf, device, data.vertices.data(), data.vertexCount,
                                   data.indices.data(), data.attributes.data(), data.FaceCount(), &m);
    if (FAILED(hr)) {
        // 16-bit indices with more than 65535 vertices are what the sized Create refuses; every
        // other failure is reported as the device refusing.
        g_lastLoadError = (options & D3DXMESH_32BIT) || data.vertexCount <= 65535
                              ? "the device refused the mesh"
                              : "more than 65535 vertices for 16-bit indices";
        return hr;
    }
    if (adjacency) {
        // Adjacency is worked out from the parsed data, in the same face order as the mesh.
        std::vector<DWORD> adj = Adjacency(data);
        ID3DXBuffer* buf = new ID3DXBuffer(adj.size() * sizeof(DWORD));
        std::memcpy(buf->GetBufferPointer(), adj.data(), adj.size() * sizeof(DWORD));
        *adjacency = buf;
    }
    if (materials) {
        // The records, then their texture names, in one block as D3DX returns them.
        size_t size = data.materials.size() * sizeof(D3DXMATERIAL);
        for (const XMaterial& x : data.materials)
            if (x.hasTexture) size += x.textureFilename.size() + 1;
        ID3DXBuffer* buf = new ID3DXBuffer(size);
        auto* out = static_cast<D3DXMATERIAL*>(buf->GetBufferPointer());
        // Names start right after the last record, each ending in a NUL, and the records point
        // into the same buffer, so the names live as long as it does. Example: two materials, one
        // with a five-character texture name, take 2 * sizeof(D3DXMATERIAL) + 6 bytes.
        char* names = reinterpret_cast<char*>(out + data.materials.size());
        for (size_t i = 0; i < data.materials.size(); ++i) {
            const XMaterial& x = data.materials[i];
            D3DMATERIAL9& d = out[i].MatD3D;
            d.Diffuse = {x.diffuse.r, x.diffuse.g, x.diffuse.b, x.diffuse.a};
            d.Ambient = {x.ambient.r, x.ambient.g, x.ambient.b, x.ambient.a};
            d.Specular = {x.specular.r, x.specular.g, x.specular.b, x.specular.a};
            d.Emissive = {x.emissive.r, x.emissive.g, x.emissive.b, x.emissive.a};
            d.Power = x.power;
            out[i].pTextureFilename = nullptr;
            if (x.hasTexture) {
                std::memcpy(names, x.textureFilename.c_str(), x.textureFilename.size() + 1);
                out[i].pTextureFilename = names;
                names += x.textureFilename.size() + 1;
            }
        }
        *materials = buf;
    }
    if (numMaterials) *numMaterials = static_cast<DWORD>(data.materials.size());
    *mesh = m;
    return D3D_OK;
}

// The pointer is into the shared string and stays valid only until the next load changes it.
const char* D3DXGetLastLoadError()
{
    return g_lastLoadError.c_str();
}
