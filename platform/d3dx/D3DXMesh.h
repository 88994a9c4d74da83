// The D3DX mesh subset: a mesh in the device's vertex and index buffers with
// a material number per triangle, drawn by subset, and its loading from X
// files (XMesh.h says how the vertex buffer is built).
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
// Adjacency and effect instances are not produced: their out pointers, when
// given, receive null. Without a 32-bit option a mesh of more than 65535
// vertices fails, as 16-bit indices cannot address it. The reason of a failure
// is in D3DXGetLastLoadError.
HRESULT D3DXLoadMeshFromXA(const char* file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                           ID3DXMesh** mesh);
const char* D3DXGetLastLoadError();
