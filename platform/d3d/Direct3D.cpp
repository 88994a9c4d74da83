// The Direct3D object: adapters, display modes and device creation.
#include "platform/d3d/DeviceInternal.h"

using namespace d3dgl;

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    // Only a caller built against this SDK version gets the object.
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    // SDL's video subsystem is started when it is not yet; failure gives no object.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return new IDirect3D9;
}

ULONG IDirect3D9::AddRef()
{
    return ++m_refs;
}

ULONG IDirect3D9::Release()
{
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

UINT IDirect3D9::GetAdapterCount()
{
    // A single adapter; the methods below refuse any adapter other than 0.
    return 1;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    SDL_DisplayMode m;
    // The desktop mode of display 0, with the format desktopFormat reports.
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_NOTAVAILABLE;
    mode->Width = static_cast<UINT>(m.w);
    mode->Height = static_cast<UINT>(m.h);
    mode->RefreshRate = static_cast<UINT>(m.refresh_rate);
    mode->Format = desktopFormat();
    return D3D_OK;
}

UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    // Counts with the same filter as EnumAdapterModes, so each index below the count names one
    // mode.
    if (adapter != 0) return 0;
    UINT n = 0;
    int total = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < total; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0 && formatFromSDL(m.format) == format && m.w > 0 && m.h > 0) ++n;
    }
    return n;
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out)
{
    if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
    UINT n = 0;
    int total = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < total; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0 || formatFromSDL(m.format) != format || m.w <= 0 || m.h <= 0) continue;
        // mode counts only matching modes: with SDL modes 0 to 5 of which 1 and 4 match, mode 1
        // gives SDL mode 4.
        if (n++ == mode) {
            *out = D3DDISPLAYMODE{static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate),
                                  format};
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, WinWindow* focusWindow, DWORD,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device)
{
    if (!device || !params || adapter != 0) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    // The device window of the parameters, else the focus window.
    WinWindow* hwnd = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    HostedGLSurface* hosted = GetHostedSurface(hwnd);
    SDL_Window* window = GetSDLWindow(hwnd);
    // Without a hosted surface, the window must be an SDL window made for OpenGL.
    if (!hosted && (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))) return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS pp = *params;
    pp.hDeviceWindow = hwnd;
    // A hosted surface is always drawn into windowed.
    if (hosted) pp.Windowed = TRUE;
    // The parameters are completed (and checked) before any context exists, so a refusal has
    // nothing to undo.
    if (!fillParams(pp, hwnd, desktopFormat())) return D3DERR_INVALIDCALL;

    SDL_GLContext ctx = nullptr;
    if (hosted) {
        if (!hosted->MakeCurrent()) return D3DERR_NOTAVAILABLE;
    } else {
        // A compatibility 2.1 context, as the device gives GL its fixed-function state and client
        // arrays.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        ctx = SDL_GL_CreateContext(window);
        if (!ctx) return D3DERR_NOTAVAILABLE;
    }
    auto* d = new D3DDeviceImpl;
    d->window = window;
    d->hwnd = hwnd;
    d->context = ctx;
    d->hosted = hosted;
    d->thread = std::this_thread::get_id();
    // Without the GL entry points the device cannot work: the context and record are deleted and
    // nothing is returned.
    if (!d->gl.loadAll(hosted)) {
        if (ctx) SDL_GL_DeleteContext(ctx);
        delete d;
        return D3DERR_NOTAVAILABLE;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d->maxTextureSize);
    auto* dev = new IDirect3DDevice9;
    dev->m_impl = d;
    d->self = dev;
    d->pp = pp;
    SDL_DisplayMode dm;
    // Windowed, the display mode is the desktop's size with the back-buffer format; full screen it
    // is the requested size and rate.
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
        d->mode = D3DDISPLAYMODE{static_cast<UINT>(dm.w), static_cast<UINT>(dm.h), static_cast<UINT>(dm.refresh_rate),
                                 pp.BackBufferFormat};
    }
    if (!pp.Windowed)
        d->mode =
            D3DDISPLAYMODE{pp.BackBufferWidth, pp.BackBufferHeight, pp.FullScreen_RefreshRateInHz, pp.BackBufferFormat};
    if (!hosted) applyWindowMode(window, pp);
    // Alignment 4 matches rows of 4-byte pixels, which surface and texture transfers also set
    // before each use.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    d->resetState();
    // A device that cannot make its back buffer is torn down through destroy, marked zombie as a
    // released device would be.
    if (!d->createBackBuffer()) {
        d->zombie = true;
        d->destroy();
        return D3DERR_NOTAVAILABLE;
    }
    // Immediate presentation turns off waiting for vertical sync; any other interval waits.
    if (!hosted) SDL_GL_SetSwapInterval(pp.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    *params = pp;
    *device = dev;
    return D3D_OK;
}

UINT D3DXGetFVFVertexSize(DWORD fvf)
{
    FvfLayout l = parseFvf(fvf);
    // An unreadable vertex format has size 0.
    return l.ok ? l.stride : 0;
}
