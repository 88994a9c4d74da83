// A mesh loaded from an X file, its materials bound to textures of the layer,
// and the axis and scale edits made after loading, kept so that the mesh is
// rebuilt the same after a device reset.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "media/graphics/DGControl.h"
#include "platform/d3dx/D3DXMesh.h"

class CDGTexture;

class CDGMesh : public CUtils {
public:
    CDGMesh();
    ~CDGMesh() override;

    virtual int Release();
    virtual int PrepareReset();
    virtual int Reset(_DGDeviceInfo* pDeviceInfo);
    virtual int Load(_DGDeviceInfo* pDeviceInfo, int reset, const char* file);
    // A mesh marked simplified. It is not reduced: the one mesh carries every
    // edit and is what is drawn.
    virtual int LoadSP(_DGDeviceInfo* pDeviceInfo, int reset, const char* file);
    virtual CDGMesh* Duplicate();
    virtual int Draw(_DGDeviceInfo* pDeviceInfo, int alpha);
    virtual int GetFaceCount();
    virtual int GetMaterialCount();
    virtual const char* GetTextureFilename(int material);
    virtual int SetTexture(int material, CDGTexture* texture);
    virtual int AxisReverse(int replay, int axis);
    virtual int AxisReplace(int replay, int axisA, int axisB);
    virtual int Scaling(float factor);

    const CGStr& GetName() const { return m_name; }
    int IsSimplified() const { return m_simplified; }
    float GetScale() const { return m_scale; }
    ID3DXMesh* GetMeshInterface() const { return m_pMeshIF; }
    CDGTexture* GetBoundTexture(int material) const;
    // The texture is going away: no material keeps it.
    void ForgetTexture(CDGTexture* texture);

private:
    // One edit, replayed in the order it was made.
    struct Edit {
        enum Kind : int32_t { Reverse, Replace, Scale } kind;
        int32_t a, b;
        float factor;
    };
    // Walks every vertex's position (and normal when there is one).
    template <typename F>
    int EditVertices(const char* lockMessage, const char* unlockMessage, F edit);
    int ScaleVertices(float factor);
    int CopyMembers(CDGMesh* target);
    D3DXMATERIAL* Materials() const;

    CGStr m_name;
    int m_simplified;
    float m_scale;
    CDArray<Edit> m_edits;
    ID3DXMesh* m_pMeshIF;
    ID3DXBuffer* m_pAdjacency;
    ID3DXBuffer* m_pMaterials;
    ID3DXBuffer* m_pEffectInstances;
    int m_materialCount;
    CDArray<CDGTexture*> m_aryTexture;
};
