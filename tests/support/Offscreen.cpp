/*
 * Gives tests Direct3D 9 devices on hidden offscreen-driver windows, reads their surfaces back as
 * 32-bit pixels, compares colours, writes small PNG and JPEG files and builds quads.
 * OffscreenDevice::Open calls Close first, so reopening an object releases its earlier device,
 * Direct3D object and window.
 */
#include "tests/support/Offscreen.h"

#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace mztest {

HWND MakeWindow(int w, int h, WNDPROC proc)
{
    // The overwrite flag 0 keeps a driver already set in the environment; only an unset variable
    // becomes offscreen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return CreateGameWindow(WinWindowDesc{"MzTest", "test", w, h, false, true, proc});
}

D3DPRESENT_PARAMETERS WindowedParams(HWND hwnd, UINT w, UINT h)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = w;
    pp.BackBufferHeight = h;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    pp.hDeviceWindow = hwnd;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    return pp;
}

bool OffscreenDevice::Open(UINT w, UINT h, DWORD flags)
{
    Close();
    window = MakeWindow(static_cast<int>(w), static_cast<int>(h));
    if (!window) return false;
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) return false;
    D3DPRESENT_PARAMETERS pp = WindowedParams(window, w, h);
    // Any result other than D3D_OK leaves device null, so Open returns false.
    if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, flags, &pp, &device) != D3D_OK) device = nullptr;
    return device != nullptr;
}

ULONG OffscreenDevice::Close()
{
    ULONG left = 0;
    // The device is released before the Direct3D object that made it; its remaining count lets a
    // test spot references still held.
    if (device) left = device->Release();
    device = nullptr;
    if (d3d) d3d->Release();
    d3d = nullptr;
    if (window) DestroyGameWindow(window);
    window = nullptr;
    return left;
}

IDirect3DDevice9* SharedTestDevice()
{
    // Opened on the first call and never deleted; if Open failed, every call returns null.
    static OffscreenDevice* shared = [] {
        auto* d = new OffscreenDevice;
        d->Open(64, 48, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
        return d;
    }();
    return shared->device;
}

std::vector<uint32_t> ReadSurface(IDirect3DSurface9* s)
{
    D3DSURFACE_DESC d{};
    s->GetDesc(&d);
    std::vector<uint32_t> out(static_cast<size_t>(d.Width) * d.Height);
    D3DLOCKED_RECT lr{};
    // A surface that cannot be locked gives an empty vector, not a zero-filled one.
    if (FAILED(s->LockRect(&lr, nullptr, D3DLOCK_READONLY))) return {};
    // Copied row by row because Pitch, the locked stride in bytes, can exceed Width * 4; a 64-wide
    // surface copies 256 bytes per row.
    for (UINT y = 0; y < d.Height; ++y)
        memcpy(&out[static_cast<size_t>(y) * d.Width],
               static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch, d.Width * 4);
    s->UnlockRect();
    return out;
}

std::vector<uint32_t> ReadTarget(IDirect3DDevice9* dev)
{
    IDirect3DSurface9* s = nullptr;
    if (FAILED(dev->GetRenderTarget(0, &s))) return {};
    auto px = ReadSurface(s);
    s->Release();
    return px;
}

bool Near(uint32_t a, uint32_t b, int tol)
{
    // Shifts 0, 8 and 16 are blue, green and red; alpha is ignored, so 0x00102030 and 0xFF142630
    // are near with tol 10.
    for (int s : {0, 8, 16})
        if (std::abs(Channel(a, s) - Channel(b, s)) > tol) return false;
    return true;
}

bool WritePng(const std::string& path, UINT w, UINT h, const std::vector<uint32_t>& argb, bool alpha)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> bytes;
    // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, the order
    // PNG_FORMAT_BGRA wants; without alpha each pixel gives its low three bytes, blue first.
    if (alpha) {
        bytes.resize(argb.size() * 4);
        memcpy(bytes.data(), argb.data(), bytes.size());
    } else {
        for (uint32_t p : argb) {
            bytes.push_back(static_cast<uint8_t>(p));
            bytes.push_back(static_cast<uint8_t>(p >> 8));
            bytes.push_back(static_cast<uint8_t>(p >> 16));
        }
    }
    return png_image_write_to_file(&img, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

bool WriteJpeg(const std::string& path, UINT w, UINT h, const std::vector<uint32_t>& argb)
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
    // Set after jpeg_set_defaults, which would otherwise overwrite them.
    c.comp_info[0].h_samp_factor = 1;
    c.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(w * 3);
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) {
            // Repacked as R, G, B bytes for JCS_RGB; alpha is dropped.
            uint32_t p = argb[y * w + x];
            row[x * 3] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    fclose(f);
    return true;
}

std::vector<uint32_t> BlockPattern(UINT w, UINT h, uint32_t a, uint32_t b)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) px[y * w + x] = ((x / 16 + y / 16) & 1) ? b : a;
    return px;
}

void Quad(TLVertex out[6], float x1, float y1, float x2, float y2, D3DCOLOR c, float u1, float v1, float u2, float v2,
          float z)
{
    TLVertex tl{x1, y1, z, 1, c, u1, v1}, tr{x2, y1, z, 1, c, u2, v1}, bl{x1, y2, z, 1, c, u1, v2},
        br{x2, y2, z, 1, c, u2, v2};
    // The two triangles tl-tr-bl and bl-tr-br share the tr-bl diagonal.
    out[0] = tl, out[1] = tr, out[2] = bl, out[3] = bl, out[4] = tr, out[5] = br;
}

}  // namespace mztest
