// The unit of 3D drawing: primitives drawn together with one world matrix and
// one alpha.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "media/graphics/DGControl.h"

class CDGMesh;
class CDGTexture;
class CPrimitive;

class C3DObject : public CUtils {
public:
    C3DObject();
    ~C3DObject() override;

    virtual int Draw(_DGDeviceInfo* pDeviceInfo, int alpha, const D3DXMATRIX* world);
    virtual int Draw(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, int alpha, const D3DXMATRIX* m);
    virtual int Draw(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, float rx, float ry, float rz, int alpha,
                     float sx, float sy, float sz, float scale);
    virtual int Draw(_DGDeviceInfo* pDeviceInfo);
    // Turned so that the object's +Z axis faces the camera horizontally, or
    // about Z towards it (3DObjectMesh.cpp).
    virtual int DrawBillBoard(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, int alpha, float sx, float sy,
                              float sz, float scale, const _DGTransforms* camera);
    virtual int DrawBillBoardAxisZ(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, float rx, float ry, float rz,
                                   int alpha, float sx, float sy, float sz, float scale, const _DGTransforms* camera);
    virtual int GetPolygonCount();

    int AddPrimitive();
    int AddBPrimitive(_DGDeviceInfo* pDeviceInfo, int capacity);
    CPrimitive* GetPrimitive(int n);
    int RemovePrimitive(int n);
    int SetPrimitiveType(int n, int type);
    int SetPrimitivePointSize(int n, float size);
    // Meshes (3DObjectMesh.cpp).
    int AddMesh(_DGDeviceInfo* pDeviceInfo, const char* file);
    int AddSPMesh(_DGDeviceInfo* pDeviceInfo, const char* file);
    CDGMesh* GetMesh(int n);
    int RemoveMesh(int n);
    int GetMeshCount() const { return m_meshes.GetCount(); }
    // The texture is going away: no primitive or mesh keeps drawing from it.
    void ForgetTexture(CDGTexture* texture);
    int PrepareReset();
    int Reset(_DGDeviceInfo* pDeviceInfo);
    int Release();

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }

private:
    int StorePrimitive(CPrimitive* p, const char* failMessage);
    int StoreMesh(CDGMesh* mesh, int simplified, _DGDeviceInfo* pDeviceInfo, const char* file);
    int DrawMeshes(_DGDeviceInfo* pDeviceInfo, int alpha);
    int PrepareResetMeshes();
    int ResetMeshes(_DGDeviceInfo* pDeviceInfo);
    int MeshFaceCount();
    void ReleaseMeshes();

    CGStr m_name;
    CDArray<CPrimitive*> m_primitives;
    CDArray<CDGMesh*> m_meshes;
};
