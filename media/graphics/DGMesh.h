// A mesh loaded from an X file, its materials bound to textures of the layer,
// optionally drawn through a simplified copy, and the axis and scale edits
// made after loading, kept so that the mesh is rebuilt the same after a
// device reset.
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
    // Load, then reduced as far as the simplifier goes: the simplified copy is
    // what is drawn and counted.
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

    // Marks the mesh simplified and builds the simplified copy of the loaded
    // mesh with at most `faces` faces, or as few as the simplifier can make.
    int SimplifyFaces(_DGDeviceInfo* pDeviceInfo, int faces);

    const CGStr& GetName() const { return m_name; }
    int IsSimplified() const { return m_simplified; }
    float GetScale() const { return m_scale; }
    ID3DXMesh* GetMeshInterface() const { return m_pMeshIF; }
    ID3DXMesh* GetSimpleMeshInterface() const { return m_pSimpleMeshIF; }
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
    // Walks every vertex's position (and normal when there is one), in the
    // loaded mesh and in the simplified copy alike.
    template <typename F>
    int EditVertices(const char* lockMessage, const char* unlockMessage, F edit);
    // The simplified copy when there is one, else the loaded mesh.
    ID3DXMesh* DrawnMesh() const { return m_pSimpleMeshIF ? m_pSimpleMeshIF : m_pMeshIF; }
    int ScaleVertices(float factor);
    // Releases every interface and buffer, whoever else holds them.
    void DropInterfaces();
    int CopyMembers(CDGMesh* target);
    D3DXMATERIAL* Materials() const;

    CGStr m_name;
    int m_simplified;
    float m_scale;
    CDArray<Edit> m_edits;
    ID3DXMesh* m_pMeshIF;
    ID3DXMesh* m_pSimpleMeshIF;
    ID3DXSPMesh* m_pSPMeshIF;
    ID3DXBuffer* m_pAdjacency;
    ID3DXBuffer* m_pMaterials;
    ID3DXBuffer* m_pEffectInstances;
    int m_materialCount;
    CDArray<CDGTexture*> m_aryTexture;
};
