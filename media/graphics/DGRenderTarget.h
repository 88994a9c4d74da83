// An off-screen surface to draw into instead of the back buffer; backed by a
// texture, it is drawn back as one stretched, translucent quad.
#pragma once
#include "base/Utils.h"
#include "media/graphics/DGControl.h"

class C2DObject;
class CDGTexture;

class CDGRenderTarget : public CUtils {
public:
    enum Kind { kSurface = 0, kTexture = 1 };

    CDGRenderTarget();
    ~CDGRenderTarget() override;

    int CreateBySurface(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int Create(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int PreparePrimitive(_DGDeviceInfo* pDeviceInfo);
    int GetRenderTargetSize(SIZE* pSize);
    int SetAsRenderTarget(_DGDeviceInfo* pDeviceInfo);
    int DrawRenderPolygon(_DGDeviceInfo* pDeviceInfo, int width, int height, int alpha);
    // The quad of the whole picture at its own size and full alpha, when the
    // device's states make it a copy, made as one; 0 when it is not one.
    int CopyAsDrawn(_DGDeviceInfo* pDeviceInfo);
    int ReSize(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int PrepareReset();
    int Reset();
    int Release();

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    int GetUsedWidth() const { return m_usedWidth; }
    int GetUsedHeight() const { return m_usedHeight; }
    CDGTexture* GetTexture() const { return m_texture; }
    IDirect3DSurface9* GetSurface() const { return m_surface; }
    // The pixels it holds, its texture's or its surface's.
    int64_t GetPixelCount() const
    {
        return m_texture || m_surface ? int64_t{m_allocWidth} * m_allocHeight : 0;
    }

private:
    void DropSurfaceAndTexture();

    CGStr m_name;
    int m_kind;
    int m_usedLeft, m_usedTop;
    int m_usedWidth, m_usedHeight;
    int m_allocWidth, m_allocHeight;
    _DGDeviceInfo* m_pDeviceInfo;
    IDirect3DSurface9* m_surface;
    CDGTexture* m_texture;
    C2DObject* m_quad;
};
