// The unit of 3D drawing: primitives drawn together with one world matrix and
// one alpha.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "media/graphics/DGControl.h"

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
    virtual int GetPolygonCount();

    int AddPrimitive();
    int AddBPrimitive(_DGDeviceInfo* pDeviceInfo, int capacity);
    CPrimitive* GetPrimitive(int n);
    int RemovePrimitive(int n);
    int SetPrimitiveType(int n, int type);
    int SetPrimitivePointSize(int n, float size);
    int PrepareReset();
    int Reset(_DGDeviceInfo* pDeviceInfo);
    int Release();

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }

private:
    int StorePrimitive(CPrimitive* p, const char* failMessage);

    CGStr m_name;
    CDArray<CPrimitive*> m_primitives;
};
