// The device: reset and present, scenes and clears, the Direct3D state it
// records, draws and the resources it creates.
#include "platform/d3d/DeviceInternal.h"

#include <algorithm>
#include <cmath>

using namespace d3dgl;

IDirect3DDevice9::~IDirect3DDevice9() = default;

ULONG IDirect3DDevice9::AddRef()
{
    // The count is kept in the implementation object.
    return ++m_impl->refs;
}

// When the last reference goes, bindings are dropped and the device is marked zombie. destroy runs
// here only if no created resource is still counted in children; otherwise the implementation is
// left in place for those resources.
ULONG IDirect3DDevice9::Release()
{
    ULONG left = --m_impl->refs;
    if (left == 0) {
        D3DDeviceImpl* d = m_impl;
        d->unbindAll();
        d->zombie = true;
        if (d->children.load() == 0) d->destroy();
    }
    return left;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    // Returns whatever HRESULT is stored in lost, for example D3DERR_DEVICENOTRESET after an
    // injected Reset failure.
    return m_impl->lost.load();
}

void IDirect3DDevice9::SetLostStateForTest(HRESULT state)
{
    // Test hook. The stored value is what TestCooperativeLevel, Present, EndScene and Reset then
    // see.
    m_impl->lost = state;
}

void IDirect3DDevice9::FailNextResetForTest()
{
    // The flag is consumed by the next Reset, which then fails once.
    m_impl->failNextReset = true;
}

int IDirect3DDevice9::GetDefaultPoolCountForTest()
{
    // Number of live default-pool resources. Reset refuses while it is nonzero.
    return m_impl->defaultPool.load();
}

D3DFillCounts IDirect3DDevice9::GetFillCountsForTest()
{
    return m_impl->fill;
}

namespace d3dgl {

// Completes present parameters in place. In windowed mode, zero sizes come from the hosted
// drawable or the SDL window, and an unknown format comes from the desktop. Returns false for a
// format that can't be rendered, a zero size (such as a fullscreen request with no size), or a
// depth format other than D16, D24X8 or D24S8. A back buffer count of 0 becomes 1.
bool fillParams(D3DPRESENT_PARAMETERS& pp, WinWindow* hwnd, D3DFORMAT desktop)
{
    if (pp.Windowed) {
        int w = 0, h = 0;
        if (HostedGLSurface* hosted = GetHostedSurface(hwnd))
            hosted->GetDrawableSize(&w, &h);
        else
            SDL_GetWindowSize(GetSDLWindow(hwnd), &w, &h);
        if (pp.BackBufferWidth == 0) pp.BackBufferWidth = static_cast<UINT>(w);
        if (pp.BackBufferHeight == 0) pp.BackBufferHeight = static_cast<UINT>(h);
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = desktop;
    }
    if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (!renderableFormat(pp.BackBufferFormat)) return false;
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) return false;
    if (pp.EnableAutoDepthStencil && pp.AutoDepthStencilFormat != D3DFMT_D16 &&
        pp.AutoDepthStencilFormat != D3DFMT_D24X8 && pp.AutoDepthStencilFormat != D3DFMT_D24S8)
        return false;
    if (pp.BackBufferCount == 0) pp.BackBufferCount = 1;
    return true;
}

// Desktop format of SDL display 0. If SDL fails, or the format is unknown, 24-bit packed or
// 10-bit, X8R8G8B8 is used instead.
D3DFORMAT desktopFormat()
{
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DFMT_X8R8G8B8;
    D3DFORMAT f = formatFromSDL(m.format);
    return f == D3DFMT_UNKNOWN || f == D3DFMT_R8G8B8 || f == D3DFMT_A2R10G10B10 ? D3DFMT_X8R8G8B8 : f;
}

// In fullscreen, looks for a mode of display 0 with the back buffer's size and, if a rate is
// given, that refresh rate. Only the first match is tried. If none matches or setting it fails,
// the window falls back to desktop fullscreen. Windowed parameters leave the window alone.
void applyWindowMode(SDL_Window* window, const D3DPRESENT_PARAMETERS& pp)
{
    if (pp.Windowed) return;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        if (m.w == static_cast<int>(pp.BackBufferWidth) && m.h == static_cast<int>(pp.BackBufferHeight) &&
            (pp.FullScreen_RefreshRateInHz == 0 || m.refresh_rate == static_cast<int>(pp.FullScreen_RefreshRateInHz))) {
            if (SDL_SetWindowDisplayMode(window, &m) == 0 &&
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
                return;
            break;
        }
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace d3dgl

// All checks run before any state changes: the injected failure, the lost state, outstanding
// resources, then the parameters. The back buffer may carry one reference for the device, plus one
// more while it is the current render target; any extra means a caller still holds it. After the
// checks the render target reference is dropped, state is reset and a new back buffer is created.
// Only then does the device count as not lost.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params)
{
    D3DDeviceImpl* d = m_impl;
    if (!params) return D3DERR_INVALIDCALL;
    if (d->failNextReset) {
        d->failNextReset = false;
        // The injected failure also marks a working device as needing a reset, the state a failed
        // Reset leaves it in.
        if (d->lost.load() == D3D_OK) d->lost = D3DERR_DEVICENOTRESET;
        return D3DERR_INVALIDCALL;
    }
    // A device that is still lost can't be reset; only DEVICENOTRESET or OK gets past this check.
    if (d->lost.load() == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
    // As on Windows: every resource of the default pool must be gone, and no
    // one may hold the back buffer.
    if (d->defaultPool.load() != 0 ||
        (d->backBuffer && d->backBuffer->m_refs.load() > 1 + (d->target == d->backBuffer)))
        return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS pp = *params;
    if (d->hosted) pp.Windowed = TRUE;  // a hosted surface lives inside its host's window
    // fillParams works on a copy, so a rejected call leaves the device and the caller's struct
    // unchanged.
    if (!fillParams(pp, d->hwnd, desktopFormat())) return D3DERR_INVALIDCALL;
    // Batched draws go to the old target before it is released.
    d->flushBatch();
    d->makeCurrent();
    if (d->target) d->target->Release();
    d->target = nullptr;
    d->pp = pp;
    *params = pp;
    if (!d->hosted) applyWindowMode(d->window, pp);
    d->resetState();
    if (!d->createBackBuffer()) return D3DERR_OUTOFVIDEOMEMORY;
    // Vsync is on unless the interval is IMMEDIATE. Hosted surfaces are skipped here.
    if (!d->hosted) SDL_GL_SetSwapInterval(pp.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    d->inScene = false;
    d->lost = D3D_OK;
    return D3D_OK;
}

// Copies the back buffer into window framebuffer 0 and swaps. The source and destination
// rectangles and the override window are ignored. When the drawable differs in size from the back
// buffer, the picture is scaled with its aspect kept and centred. The blits rebind both
// framebuffers, so bindTarget restores the device's render target at the end.
HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, WinWindow*, const void*)
{
    D3DDeviceImpl* d = m_impl;
    if (d->lost.load() != D3D_OK) return D3DERR_DEVICELOST;
    if (d->inScene) return D3DERR_INVALIDCALL;
    d->flushBatch();
    d->makeCurrent();
    int ww = 0, wh = 0;
    d->drawableSize(&ww, &wh);
    int bw = static_cast<int>(d->pp.BackBufferWidth), bh = static_cast<int>(d->pp.BackBufferHeight);
    int dw = ww, dh = wh, dx = 0, dy = 0;
    // Example: a 1000x600 window and an 800x600 back buffer. 1000*600 > 600*800, so dw =
    // 600*800/600 = 800, dh stays 600, dx = 100 and dy = 0: black bars of 100 pixels on the left
    // and right.
    if (ww != bw || wh != bh) {
        // Scaled into the window with its shape kept; the rest stays black.
        if (static_cast<int64_t>(ww) * bh > static_cast<int64_t>(wh) * bw) dw = wh * bw / bh;
        else dh = ww * bh / bw;
        dx = (ww - dw) / 2;
        dy = (wh - dh) / 2;
    } else {
        dw = bw, dh = bh;
    }
    // A copy waiting for the back buffer goes into the window from its source;
    // into a window of another size, the picture is put together first.
    if (d->pendingCopy.source && (ww != bw || wh != bh)) d->makePendingCopy();
    // Draws into the window and reads from the back buffer's FBO. The scissor is switched off so
    // the clear and the blits reach the whole window.
    d->gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    d->gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d->backBuffer->m_fbo);
    glDisable(GL_SCISSOR_TEST);
    // The black around a picture scaled into the window; a picture of the
    // window's size covers it all.
    if (dw != ww || dh != wh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The fill counters record pixels written; tests read them through GetFillCountsForTest.
        d->fill.colorCleared += static_cast<uint64_t>(ww) * static_cast<uint64_t>(wh);
    }
    // Rows of the back buffer are stored top first; the window's bottom first.
    if (const IDirect3DSurface9* source = d->pendingCopy.source) {
        // At window size with a pending copy, the back buffer outside the copy's destination goes
        // over as four strips: above, below, left and right. Then the copy's source fills the
        // destination directly. Empty strips are skipped, and wh is passed to blit for the row
        // flip.
        const RECT& t = d->pendingCopy.to;
        const RECT around[4] = {{0, 0, bw, t.top}, {0, t.bottom, bw, bh}, {0, t.top, t.left, t.bottom},
                                {t.right, t.top, bw, t.bottom}};
        for (const RECT& r : around)
            if (r.right > r.left && r.bottom > r.top) d->blit(d->backBuffer->m_fbo, r, 0, r, wh, GL_NEAREST);
        d->blit(source->m_fbo, d->pendingCopy.from, 0, t, wh, GL_NEAREST);
    } else {
        // Destination y runs from wh - dy down to wh - dy - dh, which flips the rows. Linear
        // filtering is used only when the picture is scaled.
        d->gl.BlitFramebuffer(0, 0, bw, bh, dx, wh - dy, dx + dw, wh - dy - dh, GL_COLOR_BUFFER_BIT,
                              dw == bw && dh == bh ? GL_NEAREST : GL_LINEAR);
        d->fill.copied += static_cast<uint64_t>(std::max(dw, 0)) * static_cast<uint64_t>(std::max(dh, 0));
    }
    if (d->videoOn && bw > 0 && bh > 0) {
        // The movie's window lies over the client area, so it goes on last,
        // placed and scaled like the back buffer.
        const RECT& r = d->videoDest;
        // The video rectangle is in back buffer pixels and is mapped like the back buffer: x' = dx
        // + x*dw/bw. In the 1000x600 example, a left edge of 200 lands at 100 + 200 = 300.
        int x0 = dx + static_cast<int>(static_cast<int64_t>(r.left) * dw / bw);
        int x1 = dx + static_cast<int>(static_cast<int64_t>(r.right) * dw / bw);
        int y0 = dy + static_cast<int>(static_cast<int64_t>(r.top) * dh / bh);
        int y1 = dy + static_cast<int>(static_cast<int64_t>(r.bottom) * dh / bh);
        d->gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d->videoFbo);
        d->gl.BlitFramebuffer(0, 0, static_cast<GLint>(d->videoW), static_cast<GLint>(d->videoH), x0, wh - y0, x1,
                              wh - y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        d->fill.copied += static_cast<uint64_t>(std::abs(x1 - x0)) * static_cast<uint64_t>(std::abs(y1 - y0));
    }
    if (d->hosted)
        d->hosted->SwapBuffers();
    else
        SDL_GL_SwapWindow(d->window);
    // Present rebound the framebuffers for its blits, so the render target is bound again.
    d->bindTarget();
    return D3D_OK;
}

// Uploads one BGR video frame into a texture read through its own framebuffer; Present draws it
// over the picture at dest. A null frame only turns the overlay off. Storage is reallocated and
// reattached when the frame size changes; otherwise the pixels are replaced in place.
HRESULT IDirect3DDevice9::SetVideoWindowFrame(const BYTE* bgr, UINT width, UINT height, const RECT* dest)
{
    D3DDeviceImpl* d = m_impl;
    if (!bgr) {
        d->videoOn = false;
        return D3D_OK;
    }
    if (!dest || width == 0 || height == 0 || width > static_cast<UINT>(d->maxTextureSize) ||
        height > static_cast<UINT>(d->maxTextureSize))
        return D3DERR_INVALIDCALL;
    d->flushBatch();
    d->makeCurrent();
    if (!d->videoTex) glGenTextures(1, &d->videoTex);
    if (!d->videoFbo) d->gl.GenFramebuffers(1, &d->videoFbo);
    glBindTexture(GL_TEXTURE_2D, d->videoTex);
    // BGR rows are tightly packed, and a row of 3 pixels is 9 bytes, not a multiple of 4. Unpack
    // alignment is therefore 1 during the upload and set back to 4 after it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (width != d->videoW || height != d->videoH) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGR,
                     GL_UNSIGNED_BYTE, bgr);
        d->videoW = width;
        d->videoH = height;
        // Attaching the texture rebinds the read framebuffer, so the device's target is bound
        // again afterwards.
        d->gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d->videoFbo);
        d->gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d->videoTex, 0);
        d->bindTarget();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGR,
                        GL_UNSIGNED_BYTE, bgr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The device's own texture binding is sent again at the next draw.
    d->boundTex = d->videoTex;
    d->videoDest = *dest;
    d->videoOn = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    if (swapChain != 0 || index != 0 || !surface || !m_impl->backBuffer) return D3DERR_INVALIDCALL;
    // The caller gets an extra reference and must release it; otherwise Reset refuses.
    m_impl->backBuffer->m_refs++;
    *surface = m_impl->backBuffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
    if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
    *mode = m_impl->mode;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    // Scenes can't nest.
    if (m_impl->inScene) return D3DERR_INVALIDCALL;
    m_impl->inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!m_impl->inScene) return D3DERR_INVALIDCALL;
    // Batched draws are flushed and the scene ends even when the device is lost; GL is flushed
    // only when it is not lost.
    m_impl->flushBatch();
    m_impl->inScene = false;
    if (m_impl->lost.load() == D3D_OK) {
        m_impl->makeCurrent();
        glFlush();
    }
    return D3D_OK;
}

// Batched draws go to the old target first. If the new target is the source of a waiting copy,
// that copy is made first. The new surface is referenced before the old one is released, so
// setting the current target again never frees it.
HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    D3DDeviceImpl* d = m_impl;
    if (index != 0 || !surface || !surface->m_fbo) return D3DERR_INVALIDCALL;
    d->flushBatch();
    // Drawing into the source of a copy still waiting would change it.
    if (surface == d->pendingCopy.source) d->makePendingCopy();
    surface->AddRef();
    if (d->target) d->target->Release();
    d->target = surface;
    d->makeCurrent();
    d->bindTarget();
    // As on Windows, the viewport becomes the whole new target.
    d->vp = D3DVIEWPORT9{0, 0, surface->m_desc.Width, surface->m_desc.Height, 0.0f, 1.0f};
    // Viewport, matrices and states are marked to be sent again against the new target.
    d->dirtyViewport = d->dirtyMatrices = d->dirtyStates = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (index != 0 || !surface || !m_impl->target) return D3DERR_INVALIDCALL;
    m_impl->target->AddRef();
    *surface = m_impl->target;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* v)
{
    D3DDeviceImpl* d = m_impl;
    if (!v || !d->target) return D3DERR_INVALIDCALL;
    // Rejects an empty viewport, one reaching past the target (the sums are 64-bit so a large X
    // can't wrap), and a depth range outside 0..1 or inverted.
    if (v->Width == 0 || v->Height == 0 || static_cast<uint64_t>(v->X) + v->Width > d->target->m_desc.Width ||
        static_cast<uint64_t>(v->Y) + v->Height > d->target->m_desc.Height || v->MinZ < 0.0f || v->MaxZ > 1.0f ||
        v->MinZ > v->MaxZ)
        return D3DERR_INVALIDCALL;
    // The same viewport again (every 3D object sets it) changes nothing.
    if (memcmp(&d->vp, v, sizeof *v) == 0) return D3D_OK;
    // The flush comes before the change, so batched draws keep the viewport they were made with.
    d->flushBatch();
    d->vp = *v;
    d->dirtyViewport = d->dirtyMatrices = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* v)
{
    if (!v) return D3DERR_INVALIDCALL;
    *v = m_impl->vp;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m)
{
    D3DDeviceImpl* d = m_impl;
    if (!m) return D3DERR_INVALIDCALL;
    // Only world, view and projection are stored, each as sixteen floats; any other state fails.
    float* dst = state == D3DTS_WORLD ? d->world
        : state == D3DTS_VIEW         ? d->view
        : state == D3DTS_PROJECTION   ? d->proj
                                      : nullptr;
    if (!dst) return D3DERR_INVALIDCALL;
    // An unchanged matrix returns early and marks nothing dirty.
    if (memcmp(dst, &m->m[0][0], 16 * sizeof(float)) == 0) return D3D_OK;
    memcpy(dst, &m->m[0][0], 16 * sizeof(float));
    d->dirtyMatrices = true;
    d->transformsChanged = true;
    // A new view also marks the lights to be sent again.
    if (state == D3DTS_VIEW) d->dirtyLights = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m)
{
    D3DDeviceImpl* d = m_impl;
    const float* src = state == D3DTS_WORLD ? d->world
        : state == D3DTS_VIEW               ? d->view
        : state == D3DTS_PROJECTION         ? d->proj
                                            : nullptr;
    if (!m || !src) return D3DERR_INVALIDCALL;
    memcpy(&m->m[0][0], src, 16 * sizeof(float));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    D3DDeviceImpl* d = m_impl;
    if (!validRenderState(state)) return D3DERR_INVALIDCALL;
    // Point sizes follow the distance only through vertex processing we do not have.
    if (state == D3DRS_POINTSCALEENABLE && value) return D3DERR_INVALIDCALL;
    if (d->rs[state] == value) return D3D_OK;
    d->rs[state] = value;
    d->dirtyStates = true;
    d->stateChanged();
    // Specular enable also marks the lights, and the texture factor marks the texture environment,
    // so those are resent too.
    if (state == D3DRS_SPECULARENABLE) d->dirtyLights = true;
    if (state == D3DRS_TEXTUREFACTOR) d->dirtyTexEnv = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || !validRenderState(state)) return D3DERR_INVALIDCALL;
    *value = m_impl->rs[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    D3DDeviceImpl* d = m_impl;
    // Operations are limited to DISABLE..ADD plus SUBTRACT. Arguments are limited to a selector up
    // to TFACTOR with only the COMPLEMENT and ALPHAREPLICATE modifiers. Stages past 0 accept only
    // DISABLE for their operations, and changes to them mark nothing dirty.
    if (stage >= 8 || type < D3DTSS_COLOROP || type > D3DTSS_ALPHAARG2) return D3DERR_INVALIDCALL;
    // One texture stage is drawn; the later ones can only stay switched off.
    if (stage > 0 && (type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) && value != D3DTOP_DISABLE)
        return D3DERR_INVALIDCALL;
    if (type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) {
        if (value < D3DTOP_DISABLE || (value > D3DTOP_ADD && value != D3DTOP_SUBTRACT)) return D3DERR_INVALIDCALL;
    } else {
        DWORD sel = value & D3DTA_SELECTMASK;
        if (sel > D3DTA_TFACTOR || (value & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)))
            return D3DERR_INVALIDCALL;
    }
    if (d->tss[stage][type] == value) return D3D_OK;
    d->tss[stage][type] = value;
    if (stage == 0) {
        d->dirtyTexEnv = true;
        d->stateChanged();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (!value || stage >= 8 || type < D3DTSS_COLOROP || type > D3DTSS_ALPHAARG2) return D3DERR_INVALIDCALL;
    *value = m_impl->tss[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    // Only address and filter states are accepted: addresses from WRAP to CLAMP, filters up to
    // LINEAR. Only sampler 0 marks state changed.
    if (sampler >= 8) return D3DERR_INVALIDCALL;
    switch (type) {
    case D3DSAMP_ADDRESSU:
    case D3DSAMP_ADDRESSV:
        if (value < D3DTADDRESS_WRAP || value > D3DTADDRESS_CLAMP) return D3DERR_INVALIDCALL;
        break;
    case D3DSAMP_MAGFILTER:
    case D3DSAMP_MINFILTER:
    case D3DSAMP_MIPFILTER:
        if (value > D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
        break;
    default: return D3DERR_INVALIDCALL;
    }
    if (m_impl->samp[sampler][type] == value) return D3D_OK;
    m_impl->samp[sampler][type] = value;
    if (sampler == 0) m_impl->stateChanged();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    if (!value || sampler >= 8 || type >= 16) return D3DERR_INVALIDCALL;
    *value = m_impl->samp[sampler][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material) return D3DERR_INVALIDCALL;
    // A byte compare of the whole struct skips unchanged materials.
    if (memcmp(&m_impl->material, material, sizeof *material) == 0) return D3D_OK;
    m_impl->material = *material;
    m_impl->dirtyMaterial = true;
    m_impl->transformsChanged = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material)
{
    if (!material) return D3DERR_INVALIDCALL;
    *material = m_impl->material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light)
{
    // index is not bounded; lights is keyed by it, so any index creates or replaces its slot. An
    // existing slot keeps its enabled flag.
    if (!light) return D3DERR_INVALIDCALL;
    // Directional lights are all the layer has; a zero direction lights nothing.
    if (light->Type != D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
    const D3DVECTOR& v = light->Direction;
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return D3DERR_INVALIDCALL;
    m_impl->lights[index].light = *light;
    m_impl->dirtyLights = true;
    m_impl->transformsChanged = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light)
{
    auto it = m_impl->lights.find(index);
    if (!light || it == m_impl->lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

// Enabling an index that was never set creates the default light: white diffuse, pointing along
// +z. Disabling an unset index is a no-op. At most eight lights can be on: a ninth enable fails,
// while re-enabling a light that is already on is allowed.
HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable)
{
    D3DDeviceImpl* d = m_impl;
    auto it = d->lights.find(index);
    if (it == d->lights.end()) {
        if (!enable) return D3D_OK;
        // A light enabled before it was set is Direct3D's default light.
        LightSlot s;
        s.light.Type = D3DLIGHT_DIRECTIONAL;
        s.light.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
        s.light.Direction = D3DVECTOR{0, 0, 1};
        it = d->lights.emplace(index, s).first;
    }
    if (enable && !it->second.enabled) {
        int on = 0;
        for (auto& kv : d->lights) on += kv.second.enabled ? 1 : 0;
        if (on >= 8) return D3DERR_INVALIDCALL;  // GL draws eight lights at most
    }
    it->second.enabled = enable != FALSE;
    d->dirtyLights = true;
    d->transformsChanged = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD index, BOOL* enable)
{
    auto it = m_impl->lights.find(index);
    if (!enable || it == m_impl->lights.end()) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
    D3DDeviceImpl* d = m_impl;
    // Only stage 0 holds a texture. Null on stages 1-7 succeeds and changes nothing.
    if (stage >= 8 || (stage > 0 && texture)) return D3DERR_INVALIDCALL;
    if (stage > 0 || texture == d->texture) return D3D_OK;
    // The new texture is referenced before the old one is released, so swapping in the same
    // pointer is harmless.
    if (texture) texture->AddRef();
    if (d->texture) d->texture->Release();
    d->texture = texture;
    d->stateChanged();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DTexture9** texture)
{
    if (stage >= 8 || !texture) return D3DERR_INVALIDCALL;
    *texture = stage == 0 ? m_impl->texture : nullptr;
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    // The layout is parsed once here and cached with the FVF. An unchanged FVF returns early.
    FvfLayout l = parseFvf(fvf);
    if (!l.ok) return D3DERR_INVALIDCALL;
    if (m_impl->fvf == fvf) return D3D_OK;
    m_impl->fvf = fvf;
    m_impl->layout = l;
    m_impl->stateChanged();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* fvf)
{
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = m_impl->fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    D3DDeviceImpl* d = m_impl;
    // Only stream 0 exists. Offset and stride are not checked here; DrawPrimitive checks them
    // against the buffer size.
    if (stream != 0) return D3DERR_INVALIDCALL;
    if (buffer) buffer->AddRef();
    if (d->stream) d->stream->Release();
    d->stream = buffer;
    d->streamOffset = offset;
    d->streamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    D3DDeviceImpl* d = m_impl;
    if (buffer) buffer->AddRef();
    if (d->indices) d->indices->Release();
    d->indices = buffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    D3DDeviceImpl* d = m_impl;
    if (!d->stream || d->streamStride == 0) return D3DERR_INVALIDCALL;
    UINT n = vertexCountOf(type, primitiveCount);
    // The whole range must fit, computed in 64 bits: with stride 24, n = 6 vertices, start 0 and
    // offset 0, the buffer must hold at least 144 bytes.
    uint64_t end = d->streamOffset + (static_cast<uint64_t>(startVertex) + n) * d->streamStride;
    if (end > d->stream->m_data.size()) return D3DERR_INVALIDCALL;
    const uint8_t* v = d->stream->m_data.data() + d->streamOffset + static_cast<size_t>(startVertex) * d->streamStride;
    return d->draw(type, primitiveCount, v, d->streamStride, n, nullptr, D3DFMT_UNKNOWN);
}

// Checks the index range against the index buffer, and every index against the vertices left after
// offset + baseVertex*stride. minIndex and numVertices are ignored; draw receives every vertex
// available from the base.
HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT numVertices,
                                               UINT startIndex, UINT primitiveCount)
{
    D3DDeviceImpl* d = m_impl;
    if (!d->stream || !d->indices || d->streamStride == 0 || baseVertex < 0) return D3DERR_INVALIDCALL;
    UINT n = vertexCountOf(type, primitiveCount);
    // 32-bit indices take 4 bytes; any other format is read as 2.
    UINT isz = d->indices->m_format == D3DFMT_INDEX32 ? 4 : 2;
    if ((static_cast<uint64_t>(startIndex) + n) * isz > d->indices->m_data.size()) return D3DERR_INVALIDCALL;
    const uint8_t* idx = d->indices->m_data.data() + static_cast<size_t>(startIndex) * isz;
    uint64_t avail = d->stream->m_data.size() -
        std::min<uint64_t>(d->stream->m_data.size(),
                           d->streamOffset + static_cast<uint64_t>(baseVertex) * d->streamStride);
    // Example: a 1000-byte buffer, offset 0, base 10 and stride 20 give avail = 800 and count =
    // 40, so only indices 0..39 pass.
    UINT count = static_cast<UINT>(avail / d->streamStride);
    // Every index must name a vertex inside the buffer.
    for (UINT i = 0; i < n; ++i) {
        uint32_t v = 0;
        if (isz == 4) memcpy(&v, idx + i * 4, 4);
        else {
            uint16_t s;
            memcpy(&s, idx + i * 2, 2);
            v = s;
        }
        if (v >= count) return D3DERR_INVALIDCALL;
    }
    (void)numVertices;
    const uint8_t* vb = d->stream->m_data.data() + d->streamOffset + static_cast<size_t>(baseVertex) * d->streamStride;
    return d->draw(type, primitiveCount, vb, d->streamStride, count, idx, d->indices->m_format);
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    // Nothing is checked here; the pointer, stride and count go straight to draw.
    return m_impl->draw(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride,
                        vertexCountOf(type, primitiveCount), nullptr, D3DFMT_UNKNOWN);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT, UINT numVertices, UINT primitiveCount,
                                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                                 UINT stride)
{
    // A user vertex pointer has no size of its own, so every index is checked against the caller's
    // numVertices instead.
    if (!indices || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    UINT n = vertexCountOf(type, primitiveCount);
    for (UINT i = 0; i < n; ++i) {
        uint32_t v;
        if (indexFormat == D3DFMT_INDEX32) memcpy(&v, static_cast<const uint8_t*>(indices) + i * 4, 4);
        else {
            uint16_t s;
            memcpy(&s, static_cast<const uint8_t*>(indices) + i * 2, 2);
            v = s;
        }
        if (v >= numVertices) return D3DERR_INVALIDCALL;
    }
    return m_impl->draw(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride, numVertices, indices,
                        indexFormat);
}

// Checks size, format, pool and render-target rules: a render target must be in the default pool
// with a renderable format. The level count is ignored. The GL texture starts zero-filled, and a
// GL error from that allocation becomes out of memory. Managed, system-memory and dynamic textures
// also get a CPU copy of their pixels.
HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*)
{
    D3DDeviceImpl* d = m_impl;
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || !D3DFormatBytes(format)) return D3DERR_INVALIDCALL;
    if (width > static_cast<UINT>(d->maxTextureSize) || height > static_cast<UINT>(d->maxTextureSize))
        return D3DERR_INVALIDCALL;
    bool rt = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if (rt && (pool != D3DPOOL_DEFAULT || !renderableFormat(format))) return D3DERR_INVALIDCALL;
    if (pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    d->flushBatch();
    d->makeCurrent();
    auto* t = new IDirect3DTexture9;
    t->m_dev = d;
    t->m_width = width;
    t->m_height = height;
    t->m_levels = 1;  // one level: sampling is by point, without mip levels
    (void)levels;
    t->m_usage = usage;
    t->m_format = format;
    t->m_pool = pool;
    // Default-pool textures are counted so Reset refuses while they exist. Every texture also
    // counts as a child, and the device is not destroyed on its last Release while children
    // remain.
    if (pool == D3DPOOL_DEFAULT) d->defaultPool++;
    d->children++;
    glGenTextures(1, &t->m_tex);
    glBindTexture(GL_TEXTURE_2D, t->m_tex);
    // Keeps the device's record of the bound texture in step with GL.
    d->boundTex = t->m_tex;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    t->m_glMin = t->m_glMag = GL_NEAREST;
    t->m_glWrapS = t->m_glWrapT = GL_REPEAT;
    // Clears older errors so the check below sees only the allocation's.
    glGetError();
    // One zero uint32 per pixel matches GL_BGRA with GL_UNSIGNED_BYTE, four bytes per pixel.
    std::vector<uint32_t> zero(static_cast<size_t>(width) * height, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glColorFormat(format)), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, zero.data());
    if (glGetError() != GL_NO_ERROR) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // The level-0 surface shares the texture's GL name. Render-target textures also get a
    // framebuffer attached to it.
    auto* s = new IDirect3DSurface9;
    s->m_dev = d;
    s->m_container = t;
    s->m_desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width, height};
    s->m_colorTex = t->m_tex;
    t->m_level0 = s;
    if (rt) {
        if (!d->attachFramebuffer(s, true)) {
            t->Release();
            return D3DERR_OUTOFVIDEOMEMORY;
        }
    } else if (pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC)) {
        // The copy holds width*height*bytes per pixel: a 64x64 texture at 4 bytes per pixel gets
        // 16384 bytes.
        t->m_copy.assign(static_cast<size_t>(width) * height * D3DFormatBytes(format), 0);
    }
    *texture = t;
    return D3D_OK;
}

// Vertex buffers live only in a CPU-side byte vector. Usage and fvf are ignored, and a zero length
// fails.
HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0 || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    auto* b = new IDirect3DVertexBuffer9;
    b->m_dev = m_impl;
    b->m_pool = pool;
    (void)fvf;
    b->m_data.assign(length, 0);
    if (pool == D3DPOOL_DEFAULT) m_impl->defaultPool++;
    m_impl->children++;
    *buffer = b;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    // Besides the vertex-buffer checks, the format must be 16- or 32-bit; the indexed draws read
    // it to pick the index size.
    if (!buffer || length == 0 || pool > D3DPOOL_SYSTEMMEM || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    auto* b = new IDirect3DIndexBuffer9;
    b->m_dev = m_impl;
    b->m_pool = pool;
    b->m_format = format;
    b->m_data.assign(length, 0);
    if (pool == D3DPOOL_DEFAULT) m_impl->defaultPool++;
    m_impl->children++;
    *buffer = b;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE, DWORD,
                                             BOOL, IDirect3DSurface9** surface, HANDLE*)
{
    D3DDeviceImpl* d = m_impl;
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Multisampling, quality and lockability are ignored.
    if (width == 0 || height == 0 || !renderableFormat(format) || width > static_cast<UINT>(d->maxTextureSize) ||
        height > static_cast<UINT>(d->maxTextureSize))
        return D3DERR_INVALIDCALL;
    d->flushBatch();
    d->makeCurrent();
    IDirect3DSurface9* s = d->newRenderSurface(width, height, format, true);
    if (!s) return D3DERR_OUTOFVIDEOMEMORY;
    // Standalone render targets always count as default-pool resources, and m_counted marks the
    // surface as one of them.
    d->defaultPool++;
    s->m_counted = true;
    d->children++;
    *surface = s;
    return D3D_OK;
}
