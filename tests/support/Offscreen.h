// Graphics on SDL's offscreen driver for tests and benchmarks: a hidden GL
// window, a device on it, pixels read back, and small images written on the
// spot. Pixels are 0xAARRGGBB, rows top first.
#pragma once
#include "platform/d3d/D3DX9.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mztest {

// A hidden window of the offscreen driver.
HWND MakeWindow(int w, int h, WNDPROC proc = nullptr);
// A windowed back buffer with a 24-bit depth buffer.
D3DPRESENT_PARAMETERS WindowedParams(HWND hwnd, UINT w, UINT h);

// A window, the Direct3D object and a device on them.
class OffscreenDevice {
public:
    OffscreenDevice() = default;
    ~OffscreenDevice() { Close(); }
    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;

    bool Open(UINT w, UINT h, DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING);
    // Releases all; the device's own count after its release (0 once nothing
    // else holds it).
    ULONG Close();

    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

// A 64 x 48 device made once per program and kept, for code that only needs
// a viewport to set or a device to hand on.
IDirect3DDevice9* SharedTestDevice();

// Pixels of a surface, or of the device's current render target.
std::vector<uint32_t> ReadSurface(IDirect3DSurface9* surface);
std::vector<uint32_t> ReadTarget(IDirect3DDevice9* device);

inline int Channel(uint32_t c, int shift)
{
    return static_cast<int>((c >> shift) & 255);
}
// Colours equal within tol on red, green and blue.
bool Near(uint32_t a, uint32_t b, int tol);

// A file of the test's folder.
inline std::string TempPath(const std::string& name)
{
    return std::string("./") + name;
}
bool WritePng(const std::string& path, UINT w, UINT h, const std::vector<uint32_t>& argb, bool alpha);
// Quality 100 without chroma subsampling.
bool WriteJpeg(const std::string& path, UINT w, UINT h, const std::vector<uint32_t>& argb);
// A two-colour 16 x 16 block pattern survives JPEG at quality 100 almost unchanged.
std::vector<uint32_t> BlockPattern(UINT w, UINT h, uint32_t a, uint32_t b);

struct TLVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kTLFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two triangles covering x1..x2, y1..y2 (exclusive ends), clockwise on screen.
void Quad(TLVertex out[6], float x1, float y1, float x2, float y2, D3DCOLOR c, float u1 = 0, float v1 = 0, float u2 = 1,
          float v2 = 1, float z = 0);

}  // namespace mztest
