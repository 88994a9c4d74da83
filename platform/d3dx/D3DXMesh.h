// The D3DX mesh subset: a mesh in the device's vertex and index buffers with
// a material number per triangle, drawn by subset, its loading from X files
// (XMesh.h says how the vertex buffer is built) and its simplification.
#pragma once
#include "platform/d3d/D3DX9.h"

#include <atomic>
#include <vector>

#define D3DXMESH_32BIT 0x001
#define D3DXMESH_SYSTEMMEM 0x110
#define D3DXMESH_MANAGED 0x220

// A block of memory handed out by D3DX functions.
class ID3DXBuffer {
public:
    explicit ID3DXBuffer(size_t size) : m_data(size) {}
    ULONG AddRef();
    ULONG Release();
    void* GetBufferPointer() { return m_data.data(); }
    DWORD GetBufferSize() const { return static_cast<DWORD>(m_data.size()); }

private:
    ~ID3DXBuffer() = default;
    std::atomic<ULONG> m_refs{1};
    std::vector<uint8_t> m_data;
};

struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    LPSTR pTextureFilename; // null when the material names no texture
};

class ID3DXMesh {
public:
    ULONG AddRef();
    ULONG Release();
    DWORD GetNumFaces() const { return m_faces; }
    DWORD GetNumVertices() const { return m_vertices; }
    DWORD GetFVF() const { return m_fvf; }
    DWORD GetNumBytesPerVertex() const { return m_stride; }
    DWORD GetOptions() const { return m_options; }
    HRESULT GetDevice(IDirect3DDevice9** device);
    // Draws the triangles whose material number is attribId (sets the vertex
    // format, stream and indices on the device).
    HRESULT DrawSubset(DWORD attribId);
    HRESULT LockVertexBuffer(DWORD flags, void** data);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(DWORD flags, void** data);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data);
    HRESULT UnlockAttributeBuffer();

    // A mesh of that size on the device, buffers zeroed.
    static HRESULT Create(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** mesh);
    // The same, filled: `vertices` holds vertexCount vertices of the format,
    // `indices` three per face and `attributes` one material per face.
    static HRESULT Create(DWORD options, DWORD fvf, IDirect3DDevice9* device, const void* vertices, DWORD vertexCount,
                          const uint32_t* indices, const DWORD* attributes, DWORD faces, ID3DXMesh** mesh);

private:
    ID3DXMesh() = default;
    ~ID3DXMesh();

    std::atomic<ULONG> m_refs{1};
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DVertexBuffer9* m_vb = nullptr;
    IDirect3DIndexBuffer9* m_ib = nullptr;
    std::vector<DWORD> m_attributes;
    DWORD m_faces = 0, m_vertices = 0, m_fvf = 0, m_stride = 0, m_options = 0;
};

HRESULT D3DXCreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** mesh);

// Loads every mesh of an X file (text, binary, compressed) merged into one.
// The adjacency holds three DWORDs per face: the face across each edge
// (corners 0-1, 1-2, 2-0), 0xFFFFFFFF where there is none; faces meet where
// their corners lie at the same positions, whatever their normals or texture
// coordinates. Effect instances are not produced: that out pointer, when
// given, receives null. Without a 32-bit option a mesh of more than 65535
// vertices fails, as 16-bit indices cannot address it. The reason of a failure
// is in D3DXGetLastLoadError.
HRESULT D3DXLoadMeshFromXA(const char* file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                           ID3DXMesh** mesh);
const char* D3DXGetLastLoadError();

// Vertex declarations and attribute weights are not provided: the calls that
// take them accept only null.
struct D3DVERTEXELEMENT9;
struct D3DXATTRIBUTEWEIGHTS;

// A simplification mesh: a copy of a mesh whose faces are reduced by edge
// collapses onto vertices it already has (meshoptimizer), so every vertex
// that is left keeps its normal and texture coordinates. Vertices are split
// where faces of different materials meet, so that every face keeps its
// material and the split stays closed as the faces on both sides shrink.
class ID3DXSPMesh {
public:
    ULONG AddRef();
    ULONG Release();
    DWORD GetNumFaces() const { return static_cast<DWORD>(m_indices.size() / 3); }
    DWORD GetNumVertices() const; // those the faces use
    DWORD GetOptions() const { return m_options; }
    // Collapses edges until at most `faces` faces are left or no collapse is
    // possible, however much the shape changes. The faces never go below one:
    // when the simplifier would leave none, the mesh stays as it was.
    HRESULT ReduceFaces(DWORD faces);
    // A mesh of the faces left and the vertices they use, in the vertex
    // format of the source (declaration null), sorted by material.
    HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** clone);

private:
    friend HRESULT D3DXCreateSPMesh(ID3DXMesh*, const DWORD*, const D3DXATTRIBUTEWEIGHTS*, const FLOAT*,
                                    ID3DXSPMesh**);
    ID3DXSPMesh() = default;
    ~ID3DXSPMesh() = default;

    std::atomic<ULONG> m_refs{1};
    std::vector<uint8_t> m_vertices; // the source's vertices, split by material
    std::vector<DWORD> m_material;   // per vertex
    std::vector<uint32_t> m_indices; // three per face left
    DWORD m_vertexCount = 0, m_fvf = 0, m_stride = 0, m_options = 0;
};

// A simplification mesh of `mesh`. The adjacency (three DWORDs per face, as the
// loader gives it) is required and checked; the simplifier finds which faces
// meet by their positions. Weights are not supported: both must be null.
HRESULT D3DXCreateSPMesh(ID3DXMesh* mesh, const DWORD* adjacency, const D3DXATTRIBUTEWEIGHTS* attributeWeights,
                         const FLOAT* vertexWeights, ID3DXSPMesh** spMesh);
