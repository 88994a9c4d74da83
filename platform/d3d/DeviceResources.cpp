// Surfaces, textures and buffers: the device's resources, each holding a
// reference on the device.
#include "platform/d3d/DeviceInternal.h"

using namespace d3dgl;

// ---------------------------------------------------------------- surface

IDirect3DSurface9::~IDirect3DSurface9()
{
    // A surface that is the source of the copy still owed to the back buffer has that copy made
    // (or given up) now, while its pixels still exist to be read.
    if (m_dev && m_dev->pendingCopy.source == this) m_dev->makePendingCopy();
    // Only a surface that owns its GL objects deletes them here; the texture destructor clears
    // m_ownsGL on its level 0 and deletes that surface's framebuffer and depth itself, leaving the
    // colour texture to the texture.
    if (m_ownsGL && m_dev) {
        // Waiting draws go to GL before any object they may read or target is deleted.
        m_dev->flushBatch();
        m_dev->makeCurrent();
        // The record forgets this surface as render target and bindTarget rebinds, so GL is not
        // left drawing into a framebuffer about to be deleted.
        if (m_dev->target == this) {
            m_dev->target = nullptr;
            m_dev->bindTarget();
        }
        if (m_fbo) m_dev->gl.DeleteFramebuffers(1, &m_fbo);
        if (m_depth) m_dev->gl.DeleteRenderbuffers(1, &m_depth);
        if (m_colorTex) glDeleteTextures(1, &m_colorTex);
        // The cache of the bound texture is cleared, so a later texture that GL gives the same
        // name is bound again rather than taken as already bound.
        if (m_dev->boundTex == m_colorTex) m_dev->boundTex = 0;
        // Only surfaces counted into defaultPool when made take themselves out of it.
        if (m_counted) m_dev->defaultPool--;
    }
}

ULONG IDirect3DSurface9::AddRef()
{
    // A level of a texture has no count of its own: references on it keep the whole texture alive,
    // and its release may delete the texture.
    if (m_container) return m_container->AddRef();
    return ++m_refs;
}

ULONG IDirect3DSurface9::Release()
{
    if (m_container) return m_container->Release();
    // The back buffer passes kept = true, so its count may reach zero without deleting it while
    // the device still holds it.
    return D3DDeviceImpl::releaseChild(this, m_refs, m_dev, m_dev && m_dev->backBuffer == this);
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // One lock at a time, and only on a surface with a framebuffer, since the pixels are read back
    // from GL.
    if (!locked || m_locked || !m_fbo || !m_dev) return D3DERR_INVALIDCALL;
    // GL is only called from the thread that created the device (recorded in CreateDevice).
    if (std::this_thread::get_id() != m_dev->thread) return D3DERR_INVALIDCALL;
    // No rect means the whole surface, e.g. {0, 0, 640, 480} for 640 x 480; a given rect must lie
    // inside and be non-empty.
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(m_desc.Width), static_cast<LONG>(m_desc.Height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(m_desc.Width) ||
        r.bottom > static_cast<LONG>(m_desc.Height) || r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    // A format the row conversion has no size for cannot be locked.
    UINT bpp = D3DFormatBytes(m_desc.Format);
    if (!bpp) return D3DERR_INVALIDCALL;
    UINT w = static_cast<UINT>(r.right - r.left), h = static_cast<UINT>(r.bottom - r.top);
    // The owed copy touching this surface is made and waiting draws are sent first, so what is
    // read back holds everything drawn so far.
    m_dev->beforeSurfaceChange(this);
    m_dev->flushBatch();
    m_dev->makeCurrent();
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    m_dev->gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // Four-byte pixels with pack alignment 4 give tightly packed rows, one 32-bit ARGB word a
    // pixel in the argb vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(r.left, r.top, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE,
                 argb.data());
    // Reading bound this surface's framebuffer; the device's own target is bound again for the
    // draws that follow.
    m_dev->bindTarget();
    // The lock copy is in the surface's format with no row padding: a 100-pixel-wide rect of a
    // 2-byte format has a pitch of 200.
    m_lockBits.resize(static_cast<size_t>(w) * h * bpp);
    for (UINT y = 0; y < h; ++y)
        D3DRowFromARGB(m_desc.Format, &argb[static_cast<size_t>(y) * w], &m_lockBits[static_cast<size_t>(y) * w * bpp],
                       w);
    m_locked = true;
    // A read-only lock skips the upload in UnlockRect.
    m_lockReadOnly = (flags & D3DLOCK_READONLY) != 0;
    m_lockRect = r;
    locked->Pitch = static_cast<INT>(w * bpp);
    locked->pBits = m_lockBits.data();
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    if (!m_lockReadOnly) {
        // Written pixels make what the surface knew of its cleared colour no longer hold.
        m_colorCleared.valid = false;
        UINT w = static_cast<UINT>(m_lockRect.right - m_lockRect.left);
        UINT h = static_cast<UINT>(m_lockRect.bottom - m_lockRect.top);
        UINT bpp = D3DFormatBytes(m_desc.Format);
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
        for (UINT y = 0; y < h; ++y)
            D3DRowToARGB(m_desc.Format, &m_lockBits[static_cast<size_t>(y) * w * bpp],
                         &argb[static_cast<size_t>(y) * w], w);
        // Draws already waiting are sent before the texture changes, so they use the pixels they
        // were given.
        m_dev->flushBatch();
        m_dev->makeCurrent();
        glBindTexture(GL_TEXTURE_2D, m_colorTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, m_lockRect.left, m_lockRect.top, static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        // glBindTexture changed GL's binding, so the device's cache of it follows.
        m_dev->boundTex = m_colorTex;
    }
    // The lock copy is freed, not just emptied, as a surface may be locked once and kept long.
    m_lockBits.clear();
    m_lockBits.shrink_to_fit();
    return D3D_OK;
}

// ---------------------------------------------------------------- texture

IDirect3DTexture9::~IDirect3DTexture9()
{
    // As for a surface: the copy owed from level 0 is made before level 0 goes.
    if (m_level0 && m_dev->pendingCopy.source == m_level0) m_dev->makePendingCopy();
    if (m_tex || m_level0) m_dev->flushBatch();
    if (m_level0) {
        // Level 0 is detached from the texture and marked as not owning GL, so its destructor
        // deletes none of the GL objects handled here.
        m_level0->m_container = nullptr;
        if (m_level0->m_fbo) {
            m_dev->makeCurrent();
            if (m_dev->target == m_level0) {
                m_dev->target = nullptr;
                m_dev->bindTarget();
            }
            m_dev->gl.DeleteFramebuffers(1, &m_level0->m_fbo);
            if (m_level0->m_depth) m_dev->gl.DeleteRenderbuffers(1, &m_level0->m_depth);
        }
        m_level0->m_ownsGL = false;
        delete m_level0;
    }
    if (m_tex) {
        m_dev->makeCurrent();
        // The device's current texture and bound-texture cache stop pointing at what is deleted.
        if (m_dev->texture == this) m_dev->texture = nullptr;
        if (m_dev->boundTex == m_tex) m_dev->boundTex = 0;
        glDeleteTextures(1, &m_tex);
    }
    if (m_pool == D3DPOOL_DEFAULT) m_dev->defaultPool--;
}

ULONG IDirect3DTexture9::AddRef()
{
    return ++m_refs;
}

ULONG IDirect3DTexture9::Release()
{
    return D3DDeviceImpl::releaseChild(this, m_refs, m_dev);
}

DWORD IDirect3DTexture9::GetLevelCount()
{
    return m_levels;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{m_format, D3DRTYPE_SURFACE, m_usage, m_pool, D3DMULTISAMPLE_NONE, 0, m_width, m_height};
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (level != 0 || !surface) return D3DERR_INVALIDCALL;
    // GetSurfaceLevel hands out a reference, and a level's count is the texture's.
    AddRef();
    *surface = m_level0;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level != 0 || !locked) return D3DERR_INVALIDCALL;
    // A default-pool texture can only be locked when dynamic.
    if (m_pool == D3DPOOL_DEFAULT && !(m_usage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(m_width) || r.bottom > static_cast<LONG>(m_height) ||
        r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    // m_copyLock stays held from here until UnlockRect, so an upload on another thread never reads
    // a half-written copy.
    m_copyLock.lock();
    if (m_locked) {
        m_copyLock.unlock();
        return D3DERR_INVALIDCALL;
    }
    m_locked = true;
    UINT bpp = D3DFormatBytes(m_format);
    // The pitch is a whole row of the copy and pBits points at the rect's first pixel: width 256
    // at 4 bytes, rect from (10, 2), gives offset 2 * 1024 + 40 = 2088.
    locked->Pitch = static_cast<INT>(m_width * bpp);
    locked->pBits = m_copy.data() + static_cast<size_t>(r.top) * m_width * bpp + static_cast<size_t>(r.left) * bpp;
    return D3D_OK;  // the copy stays locked until UnlockRect
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level != 0) return D3DERR_INVALIDCALL;
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    // The copy is marked for upload; on the device's thread it goes now, on any other thread it
    // waits for UploadPending there (PreLoad).
    m_dirty = true;
    m_copyLock.unlock();
    if (std::this_thread::get_id() == m_dev->thread) UploadPending();
    return D3D_OK;
}

void IDirect3DTexture9::PreLoad()
{
    if (std::this_thread::get_id() == m_dev->thread) UploadPending();
}

void IDirect3DTexture9::UploadPending()
{
    // m_dirty is only cleared once the lock is held: when another thread holds it or the copy is
    // locked, the texture stays dirty and a later call uploads.
    if (!m_dirty) return;
    // Another thread may be writing a frame: draw what was uploaded before.
    std::unique_lock<std::mutex> guard(m_copyLock, std::try_to_lock);
    if (!guard.owns_lock() || m_locked) return;
    m_dirty = false;
    // The copy is converted to ARGB under the lock, which is then released before the GL calls so
    // a writer is not held up by the upload.
    std::vector<uint32_t> argb(static_cast<size_t>(m_width) * m_height);
    UINT bpp = D3DFormatBytes(m_format);
    for (UINT y = 0; y < m_height; ++y)
        D3DRowToARGB(m_format, &m_copy[static_cast<size_t>(y) * m_width * bpp], &argb[static_cast<size_t>(y) * m_width],
                     m_width);
    guard.unlock();
    m_dev->flushBatch();
    m_dev->makeCurrent();
    glBindTexture(GL_TEXTURE_2D, m_tex);
    m_dev->boundTex = m_tex;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_BGRA,
                    GL_UNSIGNED_BYTE, argb.data());
}

HRESULT D3DTextureUpload(IDirect3DTexture9* t, const uint32_t* argb, UINT width, UINT height)
{
    // Only a whole picture of the texture's exact size, and not into a render target.
    if (!t || !argb || width != t->m_width || height != t->m_height || (t->m_usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    // As for locks, GL is only called on the device's thread.
    if (std::this_thread::get_id() != t->m_dev->thread) return D3DERR_INVALIDCALL;
    UINT bpp = D3DFormatBytes(t->m_format);
    std::vector<uint32_t> converted;
    const uint32_t* pixels = argb;
    if (t->m_format != D3DFMT_A8R8G8B8) {
        // Through the texture's own format, so what is drawn is what it can hold.
        converted.resize(static_cast<size_t>(width) * height);
        std::vector<uint8_t> row(static_cast<size_t>(width) * bpp);
        for (UINT y = 0; y < height; ++y) {
            D3DRowFromARGB(t->m_format, argb + static_cast<size_t>(y) * width, row.data(), width);
            D3DRowToARGB(t->m_format, row.data(), &converted[static_cast<size_t>(y) * width], width);
        }
        pixels = converted.data();
    }
    // The lockable copy takes the new pixels too and is no longer dirty, so a later UploadPending
    // does not put the older copy back over this upload.
    if (!t->m_copy.empty()) {
        std::lock_guard<std::mutex> guard(t->m_copyLock);
        for (UINT y = 0; y < height; ++y)
            D3DRowFromARGB(t->m_format, argb + static_cast<size_t>(y) * width,
                           &t->m_copy[static_cast<size_t>(y) * width * bpp], width);
        t->m_dirty = false;
    }
    t->m_dev->flushBatch();
    t->m_dev->makeCurrent();
    glBindTexture(GL_TEXTURE_2D, t->m_tex);
    // The cache follows the binding made just above.
    t->m_dev->boundTex = t->m_tex;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                    GL_UNSIGNED_BYTE, pixels);
    return D3D_OK;
}

// ---------------------------------------------------------------- buffers

D3DMemoryBuffer::~D3DMemoryBuffer()
{
    // Default-pool buffers take themselves out of the count the device keeps of them.
    if (m_pool == D3DPOOL_DEFAULT) m_dev->defaultPool--;
}

IDirect3DVertexBuffer9::~IDirect3DVertexBuffer9()
{
    // The device forgets the stream it would read vertices from, so it holds no pointer to a
    // deleted buffer.
    if (m_dev->stream == this) m_dev->stream = nullptr;
}

IDirect3DIndexBuffer9::~IDirect3DIndexBuffer9()
{
    // Likewise for the bound index buffer.
    if (m_dev->indices == this) m_dev->indices = nullptr;
}

ULONG D3DMemoryBuffer::AddRef()
{
    return ++m_refs;
}

ULONG D3DMemoryBuffer::Release()
{
    return D3DDeviceImpl::releaseChild(this, m_refs, m_dev);
}

HRESULT D3DMemoryBuffer::Lock(UINT offset, UINT size, void** data, DWORD)
{
    // Lock hands out the memory itself. The range test subtracts instead of adding so offset +
    // size cannot wrap: in a 100-byte buffer, offset 90 and size 20 is refused as 20 > 10. Flags
    // are ignored.
    if (!data || offset > m_data.size() || size > m_data.size() - offset) return D3DERR_INVALIDCALL;
    *data = m_data.data() + offset;
    return D3D_OK;
}

HRESULT D3DMemoryBuffer::Unlock()
{
    // With the memory handed out directly, there is nothing to write back.
    return D3D_OK;
}
