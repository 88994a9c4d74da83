// One texture of the layer's texture table: an image file, a render target's
// texture or a movie texture; it also numbers the sprites and graphics cut from it.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "platform/d3d/D3DX9.h"

#include <cstdint>

struct _DGDeviceInfo;

class CDGTexture : public CUtils {
public:
    enum Kind { kImage = 0, kRenderTarget = 1, kMovie = 2 };

    CDGTexture();
    ~CDGTexture() override;

    // maxPixels: a picture of more pixels is refused from its file's header,
    // before any pixel is decoded; then *overLimit is set and the caller names
    // its bound (without overLimit the refusal is logged here).
    int Load(_DGDeviceInfo* pDeviceInfo, const char* file, D3DCOLOR colorKey, BOOL preLoad,
             uint64_t maxPixels = UINT64_MAX, bool* overLimit = nullptr);
    int LoadTextureFile(_DGDeviceInfo* pDeviceInfo, const char* file, D3DCOLOR colorKey, BOOL preLoad,
                        uint64_t maxPixels = UINT64_MAX, bool* overLimit = nullptr);
    int CreateForRenderTarget(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int CreateRenderTarget(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int CreateForMovie(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int CreateMovieTexture(_DGDeviceInfo* pDeviceInfo, int width, int height);
    int LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags);
    int UnlockRect();
    int Release();
    int PrepareReset();
    int Reset();

    int AddSpriteIndex(int32_t global);
    int32_t GetSpriteIndex(int local);
    int RemoveSPIndex(int32_t global);
    int AddGraphicIndex(int32_t global);
    int32_t GetGraphicIndex(int local);
    int RemoveGRPIndex(int32_t global);
    int GetSpriteCount() const { return m_spriteNumbers.GetCount(); }
    int GetGraphicCount() const { return m_graphicNumbers.GetCount(); }

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }
    IDirect3DSurface9* GetSurface() const { return m_pSurface; }
    const D3DXIMAGE_INFO& GetImageInfo() const { return m_info; }
    UINT GetWidth() const { return m_info.Width; }
    UINT GetHeight() const { return m_info.Height; }
    // The size it was made or first read at: what a reset makes again, and the
    // room it holds, also while a failed reset has left it without pixels.
    uint64_t GetCountedPixels() const { return uint64_t{m_countedWidth} * m_countedHeight; }
    const char* GetFileName() const { return m_fileName; }

private:
    int CreateBlank(_DGDeviceInfo* pDeviceInfo, int width, int height, DWORD usage, D3DPOOL pool,
                    const char* createMessage, const char* surfaceMessage);
    void ForgetIfCurrent();
    int CreateOfKind(_DGDeviceInfo* pDeviceInfo, int kind, int width, int height);

    CGStr m_name;
    int m_kind;
    int m_preLoad;
    IDirect3DTexture9* m_pTexture;
    IDirect3DSurface9* m_pSurface;
    D3DXIMAGE_INFO m_info;
    UINT m_countedWidth;
    UINT m_countedHeight;
    char* m_fileName;
    D3DCOLOR m_colorKey;
    _DGDeviceInfo* m_pDeviceInfo;
    CDArray<int32_t> m_spriteNumbers;
    CDArray<int32_t> m_graphicNumbers;
};
