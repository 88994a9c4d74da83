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
    // Primitive type and count for the device; false for an unknown type.
    bool DeviceType(int count, D3DPRIMITIVETYPE& type, UINT& primitives) const;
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
    int GetVertexCount() override { return m_vertexCount; }
    int GetIndexCount() override { return m_indexCount; }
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
    virtual int GetVertexLockState() { return m_vertexLock; }
    virtual int GetIndexLockState() { return m_indexLock; }
    virtual int SetFormat(int vertexSize, DWORD fvf);
    virtual int CreateVertexBuffer(int restore);
    virtual int CreateIndexBuffer(int restore);

    int GetCapacity() const { return m_capacity; }

private:
    int LockVertex(int state, const char* noBuffer, const char* unlockFailed);
    int LockIndex(int state, const char* noBuffer, const char* unlockFailed);
    int CopyMembers(CBPrimitive* target);

    IDirect3DDevice9* m_device;
    int m_vertexSize;
    DWORD m_fvf;
    int m_capacity;
    IDirect3DVertexBuffer9* m_vertexBuffer;
    uint8_t* m_vertexCopy;
    uint8_t* m_lockedVertices;
    int m_vertexLock;
    int m_vertexCount;
    IDirect3DIndexBuffer9* m_indexBuffer;
    int32_t* m_indexCopy;
    int32_t* m_lockedIndices;
    int m_indexLock;
    int m_indexCount;
};
