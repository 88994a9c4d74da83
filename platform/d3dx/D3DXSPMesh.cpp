/*
 * Builds a simplification mesh by copying a mesh's indices, vertices and per-face materials out of
 * its buffers, with a separate copy of each vertex for every material that uses it. ReduceFaces
 * then rewrites only the index list with meshoptimizer, working on the positions of those copies,
 * while the copies and their materials stay as built. CloneMesh compacts the vertices the
 * remaining faces still use, orders the faces by material and builds an ordinary mesh from them.
 * Each call that allocates turns std::bad_alloc into E_OUTOFMEMORY.
 */
#include <meshoptimizer.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "platform/d3dx/D3DXMesh.h"

ULONG ID3DXSPMesh::AddRef()
{
    return ++m_refs;
}

ULONG ID3DXSPMesh::Release()
{
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

DWORD ID3DXSPMesh::GetNumVertices() const
{
    // Counts the distinct indices in the face list, so copies that no face uses after a reduction
    // are not counted.
    std::vector<bool> used(m_vertexCount);
    for (uint32_t i : m_indices) used[i] = true;
    return static_cast<DWORD>(std::count(used.begin(), used.end(), true));
}

HRESULT D3DXCreateSPMesh(ID3DXMesh* mesh, const DWORD* adjacency, const D3DXATTRIBUTEWEIGHTS* attributeWeights,
                         const FLOAT* vertexWeights, ID3DXSPMesh** spMesh)
{
    if (spMesh) *spMesh = nullptr;
    // Positions must be exactly three floats, which are read as the first 12 bytes of each vertex.
    if (!mesh || !adjacency || !spMesh || attributeWeights || vertexWeights ||
        (mesh->GetFVF() & D3DFVF_POSITION_MASK) != D3DFVF_XYZ)
        return D3DERR_INVALIDCALL;
    const DWORD faces = mesh->GetNumFaces(), vertices = mesh->GetNumVertices(), stride = mesh->GetNumBytesPerVertex();
    // The adjacency is only range-checked: each entry must be a face number or 0xFFFFFFFF; its
    // content is not used further.
    for (DWORD i = 0; i < faces * 3; ++i)
        if (adjacency[i] >= faces && adjacency[i] != 0xFFFFFFFFu) return D3DERR_INVALIDCALL;
    try {
        std::vector<uint32_t> indices(static_cast<size_t>(faces) * 3);
        std::vector<DWORD> attributes(faces);
        std::vector<uint8_t> source(static_cast<size_t>(vertices) * stride);
        void* p = nullptr;
        HRESULT hr = mesh->LockIndexBuffer(D3DLOCK_READONLY, &p);
        if (FAILED(hr)) return hr;
        // 16-bit indices are widened, so everything after this works on 32-bit indices only.
        if (mesh->GetOptions() & D3DXMESH_32BIT) {
            std::memcpy(indices.data(), p, indices.size() * 4);
        } else {
            std::copy_n(static_cast<const uint16_t*>(p), indices.size(), indices.begin());
        }
        mesh->UnlockIndexBuffer();
        hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, &p);
        if (FAILED(hr)) return hr;
        std::memcpy(source.data(), p, source.size());
        mesh->UnlockVertexBuffer();
        DWORD* attr = nullptr;
        hr = mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attr);
        if (FAILED(hr)) return hr;
        std::copy_n(attr, faces, attributes.begin());
        mesh->UnlockAttributeBuffer();

        // A vertex that faces of several materials use gets a copy per
        // material, in the order the faces first use it.
        std::map<std::pair<uint32_t, DWORD>, uint32_t> copies;
        std::vector<DWORD> material;
        std::vector<uint8_t> split;
        for (DWORD f = 0; f < faces; ++f)
            for (int c = 0; c < 3; ++c) {
                uint32_t& v = indices[3 * f + c];
                // An index past the vertex count fails the call; nothing is locked at that point.
                if (v >= vertices) return D3DERR_INVALIDCALL;
                const auto next = static_cast<uint32_t>(material.size());
                // Example: vertex 5, used first by a face of material 0 and then by one of
                // material 2, gets two copies, and each face's corner is renumbered to the copy of
                // its own material. Vertices no face uses are not copied.
                auto [it, added] = copies.emplace(std::make_pair(v, attributes[f]), next);
                if (added) {
                    material.push_back(attributes[f]);
                    const uint8_t* from = source.data() + static_cast<size_t>(v) * stride;
                    split.insert(split.end(), from, from + stride);
                }
                v = it->second;
            }
        auto* sp = new ID3DXSPMesh();
        sp->m_fvf = mesh->GetFVF();
        sp->m_stride = stride;
        sp->m_options = mesh->GetOptions();
        sp->m_vertexCount = static_cast<DWORD>(material.size());
        sp->m_material = std::move(material);
        sp->m_vertices = std::move(split);
        sp->m_indices = std::move(indices);
        *spMesh = sp;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ID3DXSPMesh::ReduceFaces(DWORD faces)
{
    // A target of 0 is taken as 1. A target at or above the current count leaves the mesh
    // unchanged, so faces removed by an earlier call never come back.
    faces = std::max<DWORD>(faces, 1);
    if (faces >= GetNumFaces()) return D3D_OK;
    try {
        // The simplifier joins vertices whose positions are equal bit for
        // bit: -0 must meet 0 as it does in the loader's adjacency.
        std::vector<float> positions(static_cast<size_t>(m_vertexCount) * 3);
        for (size_t v = 0; v < m_vertexCount; ++v) std::memcpy(&positions[3 * v], &m_vertices[v * m_stride], 12);
        for (float& c : positions)
            if (c == 0.0f) c = 0.0f;
        std::vector<uint32_t> reduced(m_indices.size());
        // No error bound: as far as the collapses can go.
        const size_t n = meshopt_simplify(reduced.data(), m_indices.data(), m_indices.size(), positions.data(),
                                          m_vertexCount, 12, static_cast<size_t>(faces) * 3, FLT_MAX, 0, nullptr);
        // An empty result would leave no faces, so the old list is kept.
        if (n == 0) return D3D_OK;
        reduced.resize(n);
        // Only the index list changes, so a later call simplifies further from this result over
        // the same vertex copies.
        m_indices = std::move(reduced);
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ID3DXSPMesh::CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                               ID3DXMesh** clone)
{
    if (clone) *clone = nullptr;
    if (declaration || !device || !clone) return D3DERR_INVALIDCALL;
    try {
        // The vertices the faces use, in their order, and the faces by material.
        std::vector<uint32_t> remap(m_vertexCount, 0xFFFFFFFFu);
        // Used vertices are marked with 0, then numbered in vertex order. Example: of four copies
        // with only 1 and 3 used, 1 becomes 0, 3 becomes 1, and used ends at 2.
        for (uint32_t i : m_indices) remap[i] = 0;
        std::vector<uint8_t> vertices;
        uint32_t used = 0;
        for (uint32_t v = 0; v < m_vertexCount; ++v) {
            if (remap[v] == 0xFFFFFFFFu) continue;
            remap[v] = used++;
            const uint8_t* from = m_vertices.data() + static_cast<size_t>(v) * m_stride;
            vertices.insert(vertices.end(), from, from + m_stride);
        }
        const DWORD faces = GetNumFaces();
        std::vector<uint32_t> order(faces);
        for (uint32_t f = 0; f < faces; ++f) order[f] = f;
        // A face's corners all have its material (see D3DXCreateSPMesh).
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            // The stable sort keeps faces of one material in their current order.
            return m_material[m_indices[3 * a]] < m_material[m_indices[3 * b]];
        });
        std::vector<uint32_t> indices(static_cast<size_t>(faces) * 3);
        std::vector<DWORD> attributes(faces);
        for (uint32_t f = 0; f < faces; ++f) {
            for (int c = 0; c < 3; ++c) indices[3 * f + c] = remap[m_indices[3 * order[f] + c]];
            attributes[f] = m_material[m_indices[3 * order[f]]];
        }
        // The clone's options decide its index width and pool; without D3DXMESH_32BIT, more than
        // 65535 used vertices make ID3DXMesh::Create fail.
        return ID3DXMesh::Create(options, m_fvf, device, vertices.data(), used, indices.data(), attributes.data(),
                                 faces, clone);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
