// Clears and copies, each made only where it is needed: what a surface holds
// after a clear is remembered, so the same clear again costs nothing; a depth
// clear is made part by part where draws that use depth land; and a copy
// into the back buffer waits, so that the present can take that part of the
// picture from its source instead of copying it twice.
#include "platform/d3d/DeviceInternal.h"

#include <algorithm>
#include <cmath>

using namespace d3dgl;

namespace {

bool isEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool covers(const RECT& outer, const RECT& inner)
{
    return isEmpty(inner) || (outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
                              outer.bottom >= inner.bottom);
}

RECT intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT boundsOf(const RECT& a, const RECT& b)
{
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

uint64_t area(const RECT& r)
{
    return isEmpty(r) ? 0 : static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
}

RECT viewportRect(const D3DVIEWPORT9& v)
{
    return RECT{static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                static_cast<LONG>(v.Y + v.Height)};
}

RECT wholeOf(const D3DSURFACE_DESC& d)
{
    return RECT{0, 0, static_cast<LONG>(d.Width), static_cast<LONG>(d.Height)};
}

uint32_t depthBits(float z)
{
    return floatToDword(std::clamp(z, 0.0f, 1.0f));
}

}  // namespace

void D3DDeviceImpl::blit(GLuint fromFbo, const RECT& from, GLuint toFbo, const RECT& to, int toHeight, GLenum filter)
{
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fromFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, toFbo);
    glDisable(GL_SCISSOR_TEST);
    // A window's rows run bottom first (toHeight its height); surfaces' top first.
    const GLint y0 = toHeight ? toHeight - to.top : to.top, y1 = toHeight ? toHeight - to.bottom : to.bottom;
    gl.BlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, y0, to.right, y1, GL_COLOR_BUFFER_BIT,
                       filter);
    fill.copied += area(to);
    dirtyViewport = true;
}

void D3DDeviceImpl::makePendingCopy()
{
    IDirect3DSurface9* source = pendingCopy.source;
    if (!source) return;
    pendingCopy.source = nullptr;
    if (lost.load() != D3D_OK || !backBuffer) return;
    flushBatch();
    makeCurrent();
    blit(source->m_fbo, pendingCopy.from, backBuffer->m_fbo, pendingCopy.to, 0, GL_NEAREST);
    backBuffer->m_colorCleared.valid = false;
    bindTarget();
}

namespace {

// The part of the viewport a draw may touch, from its vertices (as the device
// transforms them, with room for rounding); the whole viewport when a vertex
// lies at or behind the eye.
RECT drawBounds(const D3DDeviceImpl& d, const uint8_t* vertices, UINT stride, UINT count)
{
    const RECT whole = viewportRect(d.vp);
    if (count == 0) return RECT{};
    float m[16];
    if (!d.layout.rhw) {
        multiply(d.world, d.view, m);
        multiply(m, d.proj, m);
    }
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (UINT i = 0; i < count; ++i) {
        float p[3];
        memcpy(p, vertices + static_cast<size_t>(i) * stride, sizeof p);
        float x = p[0], y = p[1];
        if (!d.layout.rhw) {
            const float cx = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
            const float cy = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
            const float cw = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
            if (!(cw > 1e-4f)) return whole;
            x = static_cast<float>(d.vp.X) + (cx / cw + 1.0f) * 0.5f * static_cast<float>(d.vp.Width);
            y = static_cast<float>(d.vp.Y) + (1.0f - cy / cw) * 0.5f * static_cast<float>(d.vp.Height);
        }
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f) return whole;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // Points and wide lines reach past their vertices.
    const float pad = 2.0f + std::max(1.0f, dwordToFloat(d.rs[D3DRS_POINTSIZE]));
    const RECT r{static_cast<LONG>(std::floor(x0 - pad)), static_cast<LONG>(std::floor(y0 - pad)),
                 static_cast<LONG>(std::ceil(x1 + pad)), static_cast<LONG>(std::ceil(y1 + pad))};
    return intersect(r, whole);
}

}  // namespace

void D3DDeviceImpl::clearDepth(const RECT& r, uint32_t z)
{
    if (isEmpty(r)) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    glClearDepth(dwordToFloat(z));
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    fill.depthCleared += area(r);
    dirtyViewport = dirtyStates = true;
}

// The owed depth clear of the bound target s made over `want` besides what
// was made already: the made part grows to the bounds of both, its new part
// cleared as up to four bands (nothing there has been drawn since the clear
// was owed, as every draw using depth has been inside the made part).
void D3DDeviceImpl::payDepth(IDirect3DSurface9* s, const RECT& want)
{
    IDirect3DSurface9::Cleared& owed = s->m_depthOwed;
    if (!owed.valid) return;
    const IDirect3DSurface9::Cleared& known = s->m_depthCleared;
    if (known.valid && known.value == owed.value && covers(known.rect, owed.rect)) {
        owed.valid = false;
        return;
    }
    const RECT paid = s->m_depthPaid;
    const RECT grown = intersect(boundsOf(paid, intersect(want, owed.rect)), owed.rect);
    if (covers(paid, grown)) return;
    flushBatch();
    makeCurrent();
    if (isEmpty(paid)) {
        clearDepth(grown, owed.value);
    } else {
        clearDepth(RECT{grown.left, grown.top, grown.right, paid.top}, owed.value);
        clearDepth(RECT{grown.left, paid.bottom, grown.right, grown.bottom}, owed.value);
        clearDepth(RECT{grown.left, paid.top, paid.left, paid.bottom}, owed.value);
        clearDepth(RECT{paid.right, paid.top, grown.right, paid.bottom}, owed.value);
    }
    s->m_depthPaid = grown;
    if (covers(grown, owed.rect)) {
        owed.valid = false;
        s->m_depthCleared = IDirect3DSurface9::Cleared{true, owed.rect, owed.value};
    }
}

void D3DDeviceImpl::beforeDraw(const uint8_t* vertices, UINT stride, UINT count)
{
    IDirect3DSurface9* s = target;
    if (!s) return;
    beforeSurfaceChange(s);
    const bool depth = rs[D3DRS_ZENABLE] && s->m_depth;
    if (depth && s->m_depthOwed.valid) payDepth(s, drawBounds(*this, vertices, stride, count));
    s->m_colorCleared.valid = false;
    if (depth && rs[D3DRS_ZWRITEENABLE]) s->m_depthCleared.valid = false;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD)
{
    D3DDeviceImpl* d = m_impl;
    IDirect3DSurface9* s = d->target;
    if ((count && !rects) || !s) return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !s->m_depth) return D3DERR_INVALIDCALL;
    if (flags & D3DCLEAR_STENCIL) return D3DERR_INVALIDCALL;
    if (d->lost.load() != D3D_OK) return D3D_OK;
    d->flushBatch();
    const RECT view = viewportRect(d->vp);
    std::vector<RECT> parts;
    if (count == 0) parts.push_back(view);
    for (DWORD i = 0; i < count; ++i) {
        const RECT r = intersect(RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, view);
        if (!isEmpty(r)) parts.push_back(r);
    }
    // A copy waiting for the back buffer and cleared over before anyone saw it
    // need never be made; one from this surface is made before it changes.
    if (s == d->pendingCopy.source) d->makePendingCopy();
    if (d->pendingCopy.source && s == d->backBuffer && (flags & D3DCLEAR_TARGET)) {
        if (parts.size() == 1 && covers(parts[0], d->pendingCopy.to))
            d->dropPendingCopy();
        else
            d->makePendingCopy();
    }
    d->makeCurrent();
    if (flags & D3DCLEAR_TARGET) {
        IDirect3DSurface9::Cleared& known = s->m_colorCleared;
        // Cleared to this colour already, nothing drawn since (the present's
        // clear and the next frame's).
        if (!(count == 0 && known.valid && known.value == color && covers(known.rect, view))) {
            float c[4];
            colorToFloats(color, c);
            glClearColor(c[0], c[1], c[2], c[3]);
            glEnable(GL_SCISSOR_TEST);
            for (const RECT& r : parts) {
                glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
                glClear(GL_COLOR_BUFFER_BIT);
                d->fill.colorCleared += area(r);
            }
            known = IDirect3DSurface9::Cleared{count == 0, view, color};
            d->dirtyViewport = true;
        }
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        const uint32_t bits = depthBits(z);
        IDirect3DSurface9::Cleared& owed = s->m_depthOwed;
        // One rectangle is owed; an owed clear it covers is given up, any
        // other made first.
        const bool one = parts.size() == 1;
        if (owed.valid && !(one && covers(parts[0], owed.rect))) d->payDepth(s, owed.rect);
        if (one) {
            owed = IDirect3DSurface9::Cleared{true, parts[0], bits};
            s->m_depthPaid = RECT{};
        } else {
            for (const RECT& r : parts) d->clearDepth(r, bits);
            s->m_depthCleared.valid = false;
        }
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                      const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    D3DDeviceImpl* d = m_impl;
    if (!source || !dest || source == dest || !source->m_fbo || !dest->m_fbo || source->m_dev != d ||
        dest->m_dev != d)
        return D3DERR_INVALIDCALL;
    const RECT from = sourceRect ? *sourceRect : wholeOf(source->m_desc);
    const RECT to = destRect ? *destRect : wholeOf(dest->m_desc);
    if (isEmpty(from) || isEmpty(to) || !covers(wholeOf(source->m_desc), from) ||
        !covers(wholeOf(dest->m_desc), to))
        return D3DERR_INVALIDCALL;
    if (d->lost.load() != D3D_OK) return D3D_OK;
    d->flushBatch();
    d->makePendingCopy();
    const bool sameSize = from.right - from.left == to.right - to.left && from.bottom - from.top == to.bottom - to.top;
    if (dest == d->backBuffer && sameSize) {
        d->pendingCopy = D3DDeviceImpl::PendingCopy{source, from, to};
        return D3D_OK;
    }
    d->makeCurrent();
    d->blit(source->m_fbo, from, dest->m_fbo, to, 0, sameSize || filter != D3DTEXF_LINEAR ? GL_NEAREST : GL_LINEAR);
    dest->m_colorCleared.valid = false;
    d->bindTarget();
    return D3D_OK;
}
