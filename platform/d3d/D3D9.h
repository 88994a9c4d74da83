// The Direct3D 9 device subset of the graphics layer, drawn with OpenGL 2.1
// (fixed function) through SDL's GL context on the game window.
//
// Conventions owned here, once: depth 0..1 and the pixel-centre rule of
// Direct3D, the viewport's y running down, clockwise front faces as seen on
// the screen, ARGB colours, lights given in world space, clears limited to the
// viewport. Every colour buffer (back buffer, render targets) is stored top row
// first, as Direct3D lays it out, so textures drawn into and sampled back agree.
//
// Objects are reference counted like their Windows namesakes; Release returns
// the references left. Only the thread that created the device may call it,
// except TestCooperativeLevel and the lock and unlock of a lockable texture,
// which any thread may call (a movie's streaming thread fills a texture).
#pragma once
#include "platform/d3d/D3D9Types.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class IDirect3DDevice9;
class IDirect3DTexture9;
struct D3DDeviceImpl;

class IDirect3DSurface9 {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT GetDesc(D3DSURFACE_DESC* desc);
    // Render targets and the back buffer: the pixels are read back; a lock
    // without D3DLOCK_READONLY writes them back at UnlockRect. Main thread only.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

private:
    friend class IDirect3DDevice9;
    friend class IDirect3DTexture9;
    friend struct D3DDeviceImpl;
    IDirect3DSurface9() = default;
    ~IDirect3DSurface9();

    std::atomic<ULONG> m_refs{1};
    D3DDeviceImpl* m_dev = nullptr;
    IDirect3DTexture9* m_container = nullptr;  // a texture level shares its texture's count
    D3DSURFACE_DESC m_desc{};
    unsigned m_colorTex = 0;  // GL texture holding the pixels
    unsigned m_fbo = 0;       // framebuffer when it can be drawn into
    unsigned m_depth = 0;     // its own depth buffer
    bool m_ownsGL = false;
    bool m_counted = false;  // a default-pool resource of its own
    bool m_locked = false;
    bool m_lockReadOnly = false;
    RECT m_lockRect{};
    std::vector<uint8_t> m_lockBits;
    // What the device knows of the pixels (DeviceFill.cpp): a part of the
    // colour or the depth buffer holding one cleared value, nothing drawn
    // there since; and a depth clear not made yet, made where depth is used.
    struct Cleared {
        bool valid = false;
        RECT rect{};
        uint32_t value = 0;  // the colour, or the bits of the depth
    };
    Cleared m_colorCleared, m_depthCleared;
    Cleared m_depthOwed;   // valid: the clear owed over rect
    RECT m_depthPaid{};    // the part of the owed rect cleared so far
};

class IDirect3DTexture9 {
public:
    ULONG AddRef();
    ULONG Release();
    DWORD GetLevelCount();
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    // Textures of the managed and system pools (and dynamic ones) lock into a
    // memory copy; the copy reaches GL at unlock on the device's thread, or at
    // the next draw that uses the texture when another thread unlocked it.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    void PreLoad();

private:
    friend class IDirect3DDevice9;
    friend class IDirect3DSurface9;
    friend struct D3DDeviceImpl;
    friend HRESULT D3DTextureUpload(IDirect3DTexture9*, const uint32_t*, UINT, UINT);
    IDirect3DTexture9() = default;
    ~IDirect3DTexture9();
    void UploadPending();

    std::atomic<ULONG> m_refs{1};
    D3DDeviceImpl* m_dev = nullptr;
    UINT m_width = 0, m_height = 0, m_levels = 1;
    DWORD m_usage = 0;
    D3DFORMAT m_format = D3DFMT_UNKNOWN;
    D3DPOOL m_pool = D3DPOOL_DEFAULT;
    unsigned m_tex = 0;
    IDirect3DSurface9* m_level0 = nullptr;
    // Memory copy of a lockable texture, in its own format, row after row.
    std::mutex m_copyLock;
    std::vector<uint8_t> m_copy;
    bool m_locked = false;
    bool m_dirty = false;
    // Sampler settings last given to the GL texture.
    unsigned m_glMag = 0, m_glMin = 0, m_glWrapS = 0, m_glWrapT = 0;
};

// Fills level 0 of a texture from 32-bit ARGB pixels (width x height, rows
// top first), converting to the texture's format. Any pool; main thread.
HRESULT D3DTextureUpload(IDirect3DTexture9* texture, const uint32_t* argb, UINT width, UINT height);

// Pixels a device has written besides its draws: those its clears set, apiece
// in the colour and the depth buffer, and those it copied (the present's
// picture into the window among them).
struct D3DFillCounts {
    uint64_t colorCleared = 0;
    uint64_t depthCleared = 0;
    uint64_t copied = 0;
};

// Vertex and index buffers live in memory; draws read them from there.
class D3DMemoryBuffer {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

protected:
    friend class IDirect3DDevice9;
    friend struct D3DDeviceImpl;
    D3DMemoryBuffer() = default;
    virtual ~D3DMemoryBuffer();
    std::atomic<ULONG> m_refs{1};
    D3DDeviceImpl* m_dev = nullptr;
    D3DPOOL m_pool = D3DPOOL_MANAGED;
    std::vector<uint8_t> m_data;
};

class IDirect3DVertexBuffer9 : public D3DMemoryBuffer {
    friend class IDirect3DDevice9;
    friend struct D3DDeviceImpl;
    ~IDirect3DVertexBuffer9() override;
};

class IDirect3DIndexBuffer9 : public D3DMemoryBuffer {
    friend class IDirect3DDevice9;
    friend struct D3DDeviceImpl;
    ~IDirect3DIndexBuffer9() override;
    D3DFORMAT m_format = D3DFMT_INDEX16;
};

class IDirect3D9;

class IDirect3DDevice9 {
public:
    ULONG AddRef();
    ULONG Release();

    HRESULT TestCooperativeLevel();
    HRESULT Reset(D3DPRESENT_PARAMETERS* params);
    HRESULT Present(const RECT* source, const RECT* dest, WinWindow* window, const void* dirty);
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface);
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode);

    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    // Copies between render targets and the back buffer (colour only; the
    // filter only matters when the sizes differ). A copy into the back buffer
    // at its own size is made when something looks at or changes the back
    // buffer or changes the source; the present takes that part of the
    // picture from the source itself.
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value);
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value);
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT GetMaterial(D3DMATERIAL9* material);
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
    HRESULT GetLight(DWORD index, D3DLIGHT9* light);
    HRESULT LightEnable(DWORD index, BOOL enable);
    HRESULT GetLightEnable(DWORD index, BOOL* enable);
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DTexture9** texture);

    HRESULT SetFVF(DWORD fvf);
    HRESULT GetFVF(DWORD* fvf);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared);
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD quality, BOOL lockable, IDirect3DSurface9** surface, HANDLE* shared);

    // The picture of a movie shown in the window (a video window over the
    // client area): rows of BGR bytes, top row first, shown in dest (back-buffer
    // coordinates) above everything drawn, from the next Present on. A null
    // frame takes it away. Main thread only.
    HRESULT SetVideoWindowFrame(const BYTE* bgr, UINT width, UINT height, const RECT* dest);

    // Test hooks. A GL context is never lost, so tests put the device into the
    // lost state (D3DERR_DEVICELOST: not yet resettable; D3DERR_DEVICENOTRESET:
    // resettable; D3D_OK: back to normal) and can make the next Reset fail.
    void SetLostStateForTest(HRESULT state);
    void FailNextResetForTest();
    // Resources of the default pool alive now; Reset refuses while any is.
    int GetDefaultPoolCountForTest();
    // The pixels written so far besides draws.
    D3DFillCounts GetFillCountsForTest();

private:
    friend class IDirect3D9;
    friend struct D3DDeviceImpl;
    IDirect3DDevice9() = default;
    ~IDirect3DDevice9();
    D3DDeviceImpl* m_impl = nullptr;
};

class IDirect3D9 {
public:
    ULONG AddRef();
    ULONG Release();
    UINT GetAdapterCount();
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out);
    // Only the hardware device type exists; the reference and software types
    // answer D3DERR_NOTAVAILABLE.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, WinWindow* focusWindow, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);

private:
    friend IDirect3D9* Direct3DCreate9(UINT);
    IDirect3D9() = default;
    std::atomic<ULONG> m_refs{1};
};

// Initialises SDL's video part when needed; null when it cannot.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

// Size in bytes of one vertex of a flexible vertex format; 0 for a format the
// device cannot draw.
UINT D3DXGetFVFVertexSize(DWORD fvf);
