// A list of vertices, optionally indexed, drawn with one draw call: in system
// memory (CAPrimitive) or in vertex and index buffers (CBPrimitive).
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "media/graphics/DGControl.h"

class CDGTexture;

class CPrimitive : public CUtils {
public:
    enum Type { kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4 };

    CPrimitive();
    ~CPrimitive() override;
    // Writes alpha into the diffuse colour of every vertex of `vertices`.
    virtual int SetAlpha(void* vertices, int alpha);
    virtual int SetType(int type);
    virtual int SetPointSize(float size);
    virtual int Clear();
    virtual int PrepareReset() = 0;
    virtual int Reset() = 0;
    virtual int AddVertex(const _DGVertexData* vertex) = 0;
    virtual int AddIndex(int32_t value) = 0;
    virtual int SetTexture(CDGTexture* texture);
    virtual int GetVertexSize() = 0;
    virtual DWORD GetFVF() = 0;
    virtual void* GetVertex(int n) = 0;
    virtual void* GetVertexArray() = 0;
    virtual void* GetIndexedVertex(int32_t value) = 0;
    virtual int32_t GetIndex(int n) = 0;
    virtual int32_t* GetIndexArray() = 0;
    virtual int GetVertexCount() = 0;
    virtual int GetIndexCount() = 0;
    virtual CPrimitive* Duplicate() = 0;
    virtual int UnLock() = 0;
    virtual int Draw(_DGDeviceInfo* pDeviceInfo, int alpha) = 0;

    int GetType() const { return m_type; }
    float GetPointSize() const { return m_pointSize; }
    CDGTexture* GetTexture() const { return m_texture; }

    // Offset of the diffuse colour in a vertex of this format, -1 without one,
    // -2 for a position code we do not know.
    static int DiffuseOffset(DWORD fvf);

    // Binds texture on stage 0, or none (forgetting the cached one).
    static int BindTexture(_DGDeviceInfo* pDeviceInfo, CDGTexture* texture, const char* failMessage);

protected:
    int BindTexture(_DGDeviceInfo* pDeviceInfo, const char* failMessage)
    {
        return BindTexture(pDeviceInfo, m_texture, failMessage);
    }
    // Primitive type and count for the device from `count` vertices or indices,
    // point sprites switched on for a textured point list (`sprites` set);
    // false, logged, for an unknown type.
    bool PrepareDraw(_DGDeviceInfo* pDeviceInfo, int count, D3DPRIMITIVETYPE& type, UINT& primitives, bool& sprites);
    void PointSprites(_DGDeviceInfo* pDeviceInfo, bool on);

    int m_type;
    float m_pointSize;
    CDGTexture* m_texture;  // not owned
};

class CAPrimitive : public CPrimitive {
public:
    CAPrimitive();
    ~CAPrimitive() override;
    int Clear() override;
    int PrepareReset() override { return 1; }
    int Reset() override { return 1; }
    int AddVertex(const _DGVertexData* vertex) override;
    int AddIndex(int32_t value) override;
    int GetVertexSize() override { return m_vertexSize; }
    DWORD GetFVF() override { return m_fvf; }
    void* GetVertex(int n) override;
    void* GetVertexArray() override;
    void* GetIndexedVertex(int32_t value) override;
    int32_t GetIndex(int n) override;
    int32_t* GetIndexArray() override;
    int GetVertexCount() override { return m_vertexCount; }
    int GetIndexCount() override { return m_indices.GetCount(); }
    CPrimitive* Duplicate() override;
    int UnLock() override { return 1; }
    int Draw(_DGDeviceInfo* pDeviceInfo, int alpha) override;
    virtual int SetVertex(int n, const _DGVertexData* vertex);

private:
    int CheckFormat(const _DGVertexData* vertex, const char* sizeMessage, const char* formatMessage);

    int m_vertexSize;
    DWORD m_fvf;
    CDArray<uint8_t> m_bytes;
    CDArray<int32_t> m_indices;
    int m_vertexCount;
};

class CBPrimitive : public CPrimitive {
public:
    CBPrimitive(_DGDeviceInfo* pDeviceInfo, int capacity);
    ~CBPrimitive() override;
    int Clear() override;
    int PrepareReset() override;
    int Reset() override;
    int AddVertex(const _DGVertexData* vertex) override;
    int AddIndex(int32_t value) override;
    int GetVertexSize() override { return m_vertexSize; }
    DWORD GetFVF() override { return m_fvf; }
    void* GetVertex(int n) override;
    void* GetVertexArray() override;
    void* GetIndexedVertex(int32_t value) override;
    int32_t GetIndex(int n) override;
    int32_t* GetIndexArray() override;
    int GetVertexCount() override { return m_vertices.count; }
    int GetIndexCount() override { return m_indices.count; }
    CPrimitive* Duplicate() override;
    int UnLock() override;
    int Draw(_DGDeviceInfo* pDeviceInfo, int alpha) override;

    virtual int SetDevice(_DGDeviceInfo* pDeviceInfo);
    virtual int ReleaseVertexBuffer();
    virtual int ReleaseIndexBuffer();
    virtual int ReadLockVertex();
    virtual int WriteLockVertex();
    virtual int ReadLockIndex();
    virtual int WriteLockIndex();
    virtual int UnLockVertex();
    virtual int UnLockIndex();
    virtual int GetVertexLockState() { return m_vertices.lock; }
    virtual int GetIndexLockState() { return m_indices.lock; }
    virtual int SetFormat(int vertexSize, DWORD fvf);
    virtual int CreateVertexBuffer(int restore);
    virtual int CreateIndexBuffer(int restore);

    int GetCapacity() const { return m_capacity; }

private:
    // A Direct3D buffer with the copy it is rebuilt from after a reset, the
    // pointer while it is locked, the lock state (0 unlocked, 1 read, 2 write)
    // and how many elements were added.
    template <typename Buffer, typename T>
    struct Store {
        Buffer* buffer = nullptr;
        T* copy = nullptr;
        T* locked = nullptr;
        int lock = 0;
        int count = 0;
    };

    // The steps the vertex and the index buffer share: `unlock` is the buffer's
    // own unlock operation, `op` the operation that logs and `kind` the buffer
    // as the texts name it ("頂点", "インデックス").
    template <typename S>
    int Release(S& store, int (CBPrimitive::*unlock)(), const char* op);
    template <typename S>
    int Lock(S& store, int state, int (CBPrimitive::*unlock)(), const char* op, const char* kind);
    template <typename S>
    static int Unlock(S& store, const char* op, const char* kind);
    // The buffer of `elements` that `make` creates and, unless restoring, a new
    // zeroed copy of it.
    template <typename S, typename Make>
    int Create(S& store, size_t elements, int restore, Make make, const char* exists, const char* failed,
               const char* noCopy);
    int CopyMembers(CBPrimitive* target);
    size_t VertexBytes() const { return static_cast<size_t>(m_capacity) * static_cast<size_t>(m_vertexSize); }
    size_t IndexCapacity() const { return static_cast<size_t>(m_capacity) * 8; }

    IDirect3DDevice9* m_device;
    int m_vertexSize;
    DWORD m_fvf;
    int m_capacity;
    Store<IDirect3DVertexBuffer9, uint8_t> m_vertices;
    Store<IDirect3DIndexBuffer9, int32_t> m_indices;
};
