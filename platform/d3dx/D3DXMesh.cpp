#include "platform/d3dx/D3DXMesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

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
    if (!device || faces == 0 || vertices == 0 || stride == 0 || (!wide && vertices > 65535) ||
        faces > 0x7FFFFFFFu / 12 || vertices > 0x7FFFFFFFu / stride)
        return D3DERR_INVALIDCALL;
    const D3DPOOL pool = (options & D3DXMESH_SYSTEMMEM) == D3DXMESH_SYSTEMMEM ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
    ID3DXMesh* m = new ID3DXMesh();
    m->m_device = device;
    device->AddRef();
    m->m_faces = faces;
    m->m_vertices = vertices;
    m->m_fvf = fvf;
    m->m_stride = stride;
    m->m_options = options;
    m->m_attributes.assign(faces, 0);
    HRESULT hr = device->CreateVertexBuffer(vertices * stride, 0, fvf, pool, &m->m_vb, nullptr);
    if (SUCCEEDED(hr))
        hr = device->CreateIndexBuffer(faces * 3 * (wide ? 4 : 2), 0, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, pool,
                                       &m->m_ib, nullptr);
    if (FAILED(hr)) {
        m->Release();
        return hr;
    }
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
            hr = m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, m_vertices, start * 3, f - start);
            if (FAILED(hr)) return hr;
        }
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(DWORD flags, void** data)
{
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
    std::copy(attributes, attributes + faces, m->m_attributes.begin());
    *mesh = m;
    return D3D_OK;
}

namespace {

// The faces across each edge: corners at equal positions are one point, and
// each edge pairs with the first face not yet paired that runs it the other
// way (consistently wound neighbours), else the same way.
std::vector<DWORD> Adjacency(const XMeshData& data)
{
    const uint32_t faces = data.FaceCount();
    // One number per distinct position (-0 and 0 alike).
    std::vector<uint32_t> point(data.vertexCount);
    std::map<std::array<uint32_t, 3>, uint32_t> points;
    for (uint32_t v = 0; v < data.vertexCount; ++v) {
        float p[3];
        std::memcpy(p, data.vertices.data() + static_cast<size_t>(v) * data.vertexSize, 12);
        std::array<uint32_t, 3> bits;
        for (int k = 0; k < 3; ++k) {
            if (p[k] == 0.0f) p[k] = 0.0f;
            std::memcpy(&bits[k], &p[k], 4);
        }
        point[v] = points.emplace(bits, v).first->second;
    }
    std::vector<DWORD> adjacency(static_cast<size_t>(faces) * 3, 0xFFFFFFFFu);
    // The edges running from one point to another (face * 3 + edge, in face
    // order) and how many at the front are paired: a fan of faces on one edge
    // is paired in one pass, never searched again and again.
    struct Run {
        std::vector<uint32_t> edges;
        size_t paired = 0;
    };
    std::unordered_map<uint64_t, Run> runs;
    auto key = [](uint32_t a, uint32_t b) { return (uint64_t{a} << 32) | b; };
    auto corner = [&](uint32_t f, uint32_t k) { return point[data.indices[3 * f + k % 3]]; };
    for (uint32_t f = 0; f < faces; ++f)
        for (uint32_t k = 0; k < 3; ++k) runs[key(corner(f, k), corner(f, k + 1))].edges.push_back(3 * f + k);
    auto unpaired = [&](Run& r, uint32_t f) -> uint32_t {
        while (r.paired < r.edges.size() && adjacency[r.edges[r.paired]] != 0xFFFFFFFFu) ++r.paired;
        for (size_t i = r.paired; i < r.edges.size() && i < r.paired + 3; ++i)
            if (r.edges[i] / 3 != f && adjacency[r.edges[i]] == 0xFFFFFFFFu) return r.edges[i];
        return 0xFFFFFFFFu;
    };
    for (uint32_t f = 0; f < faces; ++f)
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = corner(f, k), b = corner(f, k + 1);
            if (adjacency[3 * f + k] != 0xFFFFFFFFu || a == b) continue;
            for (uint64_t look : {key(b, a), key(a, b)}) {
                auto it = runs.find(look);
                const uint32_t other = it == runs.end() ? 0xFFFFFFFFu : unpaired(it->second, f);
                if (other == 0xFFFFFFFFu) continue;
                adjacency[3 * f + k] = other / 3;
                adjacency[other] = f;
                break;
            }
        }
    return adjacency;
}

} // namespace

HRESULT D3DXLoadMeshFromXA(const char* file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                           ID3DXMesh** mesh)
{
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
    if (!LoadXMeshFile(file, data, g_lastLoadError)) return D3DXERR_INVALIDDATA;
    ID3DXMesh* m = nullptr;
    HRESULT hr = ID3DXMesh::Create(options, data.fvf, device, data.vertices.data(), data.vertexCount,
                                   data.indices.data(), data.attributes.data(), data.FaceCount(), &m);
    if (FAILED(hr)) {
        g_lastLoadError = (options & D3DXMESH_32BIT) || data.vertexCount <= 65535
                              ? "the device refused the mesh"
                              : "more than 65535 vertices for 16-bit indices";
        return hr;
    }
    if (adjacency) {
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

const char* D3DXGetLastLoadError()
{
    return g_lastLoadError.c_str();
}
