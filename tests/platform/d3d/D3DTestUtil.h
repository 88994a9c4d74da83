// Shared by the graphics tests: a hidden GL window on the offscreen driver, a
// device on it, pixel read-back and small image files written on the spot.
#pragma once
#include "platform/d3d/D3DX9.h"
#include "platform/win/Window.h"

#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace d3dtest {

inline HWND MakeWindow(int w, int h)
{
    // Positional initialisation: the values must follow WinWindowDesc's member order.
    WinWindowDesc desc{"MzTest", "test", w, h, false, true, nullptr};
    return CreateGameWindow(desc);
}

inline D3DPRESENT_PARAMETERS WindowedParams(HWND hwnd, UINT w, UINT h)
{
    // Zero-initialised, so every field not set below is 0.
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = w;
    pp.BackBufferHeight = h;
    // A 32-bit format, which ReadSurface relies on when it copies Width * 4 bytes per row.
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    pp.hDeviceWindow = hwnd;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    return pp;
}

// Pixels of a surface (or the current render target), 0xAARRGGBB, rows top first.
inline std::vector<uint32_t> ReadSurface(IDirect3DSurface9* s)
{
    D3DSURFACE_DESC d{};
    s->GetDesc(&d);
    // Sized before locking; if the lock fails an empty vector is returned instead, so callers can
    // detect failure by its size.
    std::vector<uint32_t> out(static_cast<size_t>(d.Width) * d.Height);
    D3DLOCKED_RECT lr{};
    if (FAILED(s->LockRect(&lr, nullptr, D3DLOCK_READONLY))) return {};
    // Rows are copied one at a time because Pitch may be larger than Width * 4.
    for (UINT y = 0; y < d.Height; ++y)
        memcpy(&out[static_cast<size_t>(y) * d.Width], static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
               d.Width * 4);
    s->UnlockRect();
    return out;
}

inline std::vector<uint32_t> ReadTarget(IDirect3DDevice9* dev)
{
    IDirect3DSurface9* s = nullptr;
    if (FAILED(dev->GetRenderTarget(0, &s))) return {};
    auto px = ReadSurface(s);
    // GetRenderTarget adds a reference to the surface, which is released here once the pixels are
    // copied.
    s->Release();
    return px;
}

// In 0xAARRGGBB a shift of 0 gives blue, 8 green, 16 red and 24 alpha.
inline int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// Colours equal within tol on red, green and blue.
inline bool Near(uint32_t a, uint32_t b, int tol)
{
    // Alpha is not compared. Example: 0xFF102030 and 0x00112233 with tol 3 differ by 1, 2 and 3
    // and still match.
    for (int s : {0, 8, 16})
        if (std::abs(Channel(a, s) - Channel(b, s)) > tol) return false;
    return true;
}

inline std::string TempPath(const std::string& name)
{
    // Relative to the current working directory.
    return std::string("./") + name;
}

inline bool WritePng(const std::string& path, UINT w, UINT h, const std::vector<uint32_t>& argb, bool alpha)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    // On a little-endian machine each 0xAARRGGBB word lies in memory as B, G, R, A, so with alpha
    // the words can be copied unchanged.
    img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> bytes;
    if (alpha) {
        bytes.resize(argb.size() * 4);
        memcpy(bytes.data(), argb.data(), bytes.size());
    } else {
        // Without alpha, each pixel is packed into 3 bytes B, G, R, and its alpha byte is dropped.
        for (uint32_t p : argb) {
            bytes.push_back(static_cast<uint8_t>(p));
            bytes.push_back(static_cast<uint8_t>(p >> 8));
            bytes.push_back(static_cast<uint8_t>(p >> 16));
        }
    }
    // A row stride of 0 lets libpng derive it from the width and format; a nonzero result means
    // success.
    return png_image_write_to_file(&img, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

inline bool WriteJpeg(const std::string& path, UINT w, UINT h, const std::vector<uint32_t>& argb)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    // jpeg_set_defaults puts 2 x 2 sampling on the first component; resetting it to 1 x 1 keeps
    // colour at full resolution so BlockPattern's edges stay sharp.
    c.comp_info[0].h_samp_factor = 1;  // no chroma subsampling
    c.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(w * 3);
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) {
            // argb is read as w * h pixels, top row first, and must hold at least that many.
            uint32_t p = argb[y * w + x];
            // JCS_RGB expects red, green, blue order, so red comes from bits 16 to 23.
            row[x * 3] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p);
        }
        JSAMPROW r = row.data();
        // One scanline per call.
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    fclose(f);
    return true;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    // fwrite is skipped for an empty vector; a short write or a failing fclose both make the
    // result false.
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return out;
}

// A two-colour 16 x 16 block pattern survives JPEG at quality 100 almost unchanged.
inline std::vector<uint32_t> BlockPattern(UINT w, UINT h, uint32_t a, uint32_t b)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) px[y * w + x] = ((x / 16 + y / 16) & 1) ? b : a;
    return px;
}

struct TLVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// A screen-space position with rhw, then a diffuse colour and one texture coordinate pair, in the
// same order as TLVertex's fields.
constexpr DWORD kTLFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two triangles covering x1..x2, y1..y2 (exclusive ends), clockwise on screen.
inline void Quad(TLVertex out[6], float x1, float y1, float x2, float y2, D3DCOLOR c, float u1 = 0, float v1 = 0,
                 float u2 = 1, float v2 = 1, float z = 0)
{
    // rhw is 1 at every corner, so texture coordinates interpolate without perspective.
    TLVertex tl{x1, y1, z, 1, c, u1, v1}, tr{x2, y1, z, 1, c, u2, v1}, bl{x1, y2, z, 1, c, u1, v2},
        br{x2, y2, z, 1, c, u2, v2};
    // Triangles tl, tr, bl and bl, tr, br share the tr-bl diagonal and both run clockwise on a
    // screen with y pointing down.
    out[0] = tl, out[1] = tr, out[2] = bl, out[3] = bl, out[4] = tr, out[5] = br;
}

} // namespace d3dtest
