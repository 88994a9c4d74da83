// The D3DX font subset: a font made from a description (face name in CP932)
// that draws CP932 text on the device's current render target, glyphs from
// FreeType kept in textures. The GDI text stand-in draws through the same
// renderer (DrawCp932Text).
#pragma once
#include "platform/d3d/D3DX9.h"

#include <atomic>
#include <memory>
#include <vector>

#include "platform/d3dx/FontFace.h"

#ifndef DT_TOP
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#endif

#define DEFAULT_CHARSET 1
#define OUT_DEVICE_PRECIS 5
#define FW_NORMAL 400
#define FW_BOLD 700

class ID3DXSprite; // batching is never asked for: always null

// Glyph textures of one raster and the quads that draw a text with them.
class CGlyphRenderer {
public:
    explicit CGlyphRenderer(IDirect3DDevice9* device);
    ~CGlyphRenderer();
    CGlyphRenderer(const CGlyphRenderer&) = delete;
    CGlyphRenderer& operator=(const CGlyphRenderer&) = delete;

    // Draws text (CP932, count bytes or up to the terminator when negative)
    // laid out in rect by the DT_ flags; returns the height of the text, 0 on
    // failure. DT_CALCRECT measures into rect without drawing.
    INT Draw(CFontRaster& raster, const char* text, INT count, RECT* rect, DWORD format, D3DCOLOR color);

    // Texture for an atlas page, refreshed when the page changed.
    IDirect3DTexture9* PageTexture(CFontRaster& raster, int page);

private:
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR color;
        float u, v;
    };
    struct Line {
        size_t begin, end;
        int width;
    };

    IDirect3DDevice9* m_device;
    std::vector<IDirect3DTexture9*> m_pages;
    std::vector<uint32_t> m_upload; // page pixels as ARGB
    // Kept from draw to draw, so drawing a text allocates nothing once they
    // have grown, and the device is handed the same vertex array again.
    std::vector<Line> m_lines;
    std::vector<std::vector<Vertex>> m_quads; // per atlas page
};

class ID3DXFont {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT GetDevice(IDirect3DDevice9** device);
    HRESULT GetDescA(D3DXFONT_DESCA* desc);
    INT DrawTextA(ID3DXSprite* sprite, const char* text, INT count, RECT* rect, DWORD format, D3DCOLOR color);
    // The glyph textures are in the managed pool and outlive a reset.
    HRESULT OnLostDevice() { return D3D_OK; }
    HRESULT OnResetDevice() { return D3D_OK; }

    CFontRaster& GetRaster() { return m_raster; }

private:
    friend HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9*, const D3DXFONT_DESCA*, ID3DXFont**);
    ID3DXFont(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc);
    ~ID3DXFont();

    std::atomic<ULONG> m_refs{1};
    IDirect3DDevice9* m_device;
    D3DXFONT_DESCA m_desc;
    CFontRaster m_raster;
    CGlyphRenderer m_renderer;
};

// Fails with D3DERR_INVALIDCALL when no face can be found or sized.
HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font);
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        const char* faceName, ID3DXFont** font);
