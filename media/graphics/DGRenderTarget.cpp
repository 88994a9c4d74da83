/*
 * Wraps one off-screen render target that the layer draws into instead of the back buffer. It is
 * either a plain surface made by the device (CreateBySurface) or the level-0 surface of a
 * CDGTexture (Create). Only the texture kind gets a C2DObject quad, which DrawRenderPolygon uses
 * to draw the picture back scaled and tinted by alpha. When the device's states would make that
 * quad a plain copy, CopyAsDrawn uses StretchRect instead. The fields record the kind and the
 * allocated size. This lets PrepareReset release the surface before a device reset and lets Reset
 * make it again afterwards.
 */
#include "media/graphics/DGRenderTarget.h"
#include "media/graphics/2DObject.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"

#include "base/LogFile.h"
#include "platform/d3d/PixelFormat.h"

#include <new>

CDGRenderTarget::CDGRenderTarget()
    : m_kind(kSurface), m_usedLeft(0), m_usedTop(0), m_usedWidth(0), m_usedHeight(0), m_allocWidth(0),
      m_allocHeight(0), m_pDeviceInfo(nullptr), m_surface(nullptr), m_texture(nullptr), m_quad(nullptr)
{
}

CDGRenderTarget::~CDGRenderTarget()
{
    Release();
}

// For the texture kind, m_surface is the texture's own level-0 surface, so only the surface kind
// releases it here; deleting m_texture releases the texture kind's surface. The quad goes first
// because it was created with m_texture.
void CDGRenderTarget::DropSurfaceAndTexture()
{
    delete m_quad;
    m_quad = nullptr;
    if (m_kind == kSurface && m_surface) m_surface->Release();
    m_surface = nullptr;
    delete m_texture;
    m_texture = nullptr;
}

int CDGRenderTarget::CreateBySurface(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    if (!pDeviceInfo) {
        PrintError("CDGRenderTarget::CreateBySurface : 指定された DeviceInfo が NULL です。\n");
        return 0;
    }
    if (!pDeviceInfo->pDevice) {
        PrintError("CDGRenderTarget::CreateBySurface : DGControl の初期化前に呼び出されました。\n");
        return 0;
    }
    // Anything held from an earlier Create or CreateBySurface is dropped first, so a failed call
    // leaves the object empty rather than half-replaced.
    DropSurfaceAndTexture();
    m_pDeviceInfo = pDeviceInfo;
    const D3DPRESENT_PARAMETERS& pp = pDeviceInfo->presentParameters;
    if (width <= 0 || height <= 0 ||
        FAILED(pDeviceInfo->pDevice->CreateRenderTarget(static_cast<UINT>(width), static_cast<UINT>(height),
                                                        pp.BackBufferFormat, pp.MultiSampleType, pp.MultiSampleQuality,
                                                        TRUE, &m_surface, nullptr))) {
        m_surface = nullptr;
        PrintError("CDGRenderTarget::CreateBySurface : RenderTargetを作成できませんでした。\n");
        return 0;
    }
    m_kind = kSurface;
    m_usedLeft = m_usedTop = 0;
    // The used area follows the screen mode when there is one, not the requested size. For
    // example, asking for 1024x1024 on a 800x600 screen allocates 1024x1024 but uses 800x600.
    CGScreenMode* screen = GetScreenMode();
    m_usedWidth = screen ? screen->GetWidth() : width;
    m_usedHeight = screen ? screen->GetHeight() : height;
    m_allocWidth = width;
    m_allocHeight = height;
    return 1;
}

int CDGRenderTarget::Create(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    if (!pDeviceInfo) {
        PrintError("CDGRenderTarget::Create : 指定された DeviceInfo が NULL です。\n");
        return 0;
    }
    if (!pDeviceInfo->pDevice) {
        PrintError("CDGRenderTarget::Create : DGControl の初期化前に呼び出されました。\n");
        return 0;
    }
    DropSurfaceAndTexture();
    m_pDeviceInfo = pDeviceInfo;
    // The nothrow allocation yields null on failure, which is checked here instead of by catching
    // an exception.
    m_texture = new (std::nothrow) CDGTexture;
    if (!m_texture) {
        PrintError("CDGRenderTarget::CreateByTexture : テクスチャオブジェクトの作成に失敗しました。\n");
        return 0;
    }
    // The kind is set before the texture exists. It is always kTexture by the time
    // PreparePrimitive runs, because GetRenderTargetSize reads the texture's size only for this
    // kind.
    m_kind = kTexture;
    if (!m_texture->CreateForRenderTarget(pDeviceInfo, width, height)) {
        PrintError("CDGRenderTarget::Create : RenderTargetを作成できませんでした。\n");
        DropSurfaceAndTexture();
        return 0;
    }
    m_surface = m_texture->GetSurface();
    if (!m_surface) {
        PrintError("CDGRenderTarget::Create : RenderTargetを取得できませんでした。\n");
        DropSurfaceAndTexture();
        return 0;
    }
    m_usedLeft = m_usedTop = 0;
    m_usedWidth = m_allocWidth = width;
    m_usedHeight = m_allocHeight = height;
    // The quad is built last because PreparePrimitive sizes it from the texture that has just been
    // created.
    if (!PreparePrimitive(pDeviceInfo)) {
        PrintError("CDGRenderTarget::Create : 描画用ポリゴンを作成できませんでした。\n");
        DropSurfaceAndTexture();
        return 0;
    }
    return 1;
}

int CDGRenderTarget::PreparePrimitive(_DGDeviceInfo* pDeviceInfo)
{
    if (!pDeviceInfo) {
        PrintError("CDGRenderTarget::PreparePrimitive : デバイス情報に NULL が指定されました。\n");
        return 0;
    }
    SIZE size{};
    if (!GetRenderTargetSize(&size)) {
        PrintError("CDGRenderTarget::PreparePrimitive : 描画先のサイズの取得に失敗しました。\n");
        return 0;
    }
    delete m_quad;
    m_quad = new (std::nothrow) C2DObject;
    if (!m_quad || !m_quad->Create(pDeviceInfo, m_texture)) {
        delete m_quad;
        m_quad = nullptr;
        return 0;
    }
    // The rectangle's right and bottom edges are inclusive. A 640x480 target gives {0, 0, 639,
    // 479}.
    m_quad->SetRect(RECT{0, 0, size.cx - 1, size.cy - 1});
    m_quad->SetCenter(0, 0);
    return 1;
}

int CDGRenderTarget::GetRenderTargetSize(SIZE* pSize)
{
    if (!pSize) {
        PrintError("CDGRenderTarget::GetRenderTargetSize : pSizeにNULLが指定されました。\n");
        return 0;
    }
    // The surface kind reports the allocated size read back from the device. This can differ from
    // m_usedWidth and m_usedHeight, which CreateBySurface takes from the screen mode.
    if (m_kind == kSurface) {
        D3DSURFACE_DESC d{};
        if (!m_surface || FAILED(m_surface->GetDesc(&d))) {
            PrintError("CDGRenderTarget::GetRenderTargetSize : サーフェス情報の取得に失敗しました。\n");
            return 0;
        }
        pSize->cx = static_cast<LONG>(d.Width);
        pSize->cy = static_cast<LONG>(d.Height);
        return 1;
    }
    if (m_kind == kTexture && m_texture) {
        pSize->cx = static_cast<LONG>(m_texture->GetWidth());
        pSize->cy = static_cast<LONG>(m_texture->GetHeight());
        return 1;
    }
    PrintError("CDGRenderTarget::SetAsRenderTarget : 不正なタイプ(%d)が指定されました。\n", m_kind);
    return 0;
}

int CDGRenderTarget::SetAsRenderTarget(_DGDeviceInfo* pDeviceInfo)
{
    if (!pDeviceInfo) {
        PrintError("CDGRenderTarget::SetAsRenderTarget : 指定された DeviceInfo が NULL です。\n");
        return 0;
    }
    if (!pDeviceInfo->pDevice) {
        PrintError("CDGRenderTarget::SetAsRenderTarget : 初期化前に呼び出されました。\n");
        return 0;
    }
    if (!m_surface || FAILED(pDeviceInfo->pDevice->SetRenderTarget(0, m_surface))) {
        PrintError("CDGRenderTarget::SetAsRenderTarget : SetRenderTarget() に失敗しました。\n");
        return 0;
    }
    SIZE size{};
    if (!GetRenderTargetSize(&size)) {
        PrintError("CDGRenderTarget::SetAsRenderTarget : 描画先のサイズ取得に失敗しました。\n");
        return 0;
    }
    // The viewport is recorded in the device info as well as set on the device. CopyAsDrawn later
    // reads that recorded X and Y as the place to copy to.
    pDeviceInfo->viewport = D3DVIEWPORT9{0, 0, static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy), 0.0f, 1.0f};
    if (FAILED(pDeviceInfo->pDevice->SetViewport(&pDeviceInfo->viewport))) {
        PrintError("CDGRenderTarget::SetAsRenderTarget : ビューポートを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

int CDGRenderTarget::DrawRenderPolygon(_DGDeviceInfo* pDeviceInfo, int width, int height, int alpha)
{
    if (!m_quad) return 0;
    if (m_usedWidth == 0) {
        PrintError("CDGRenderTarget::DrawRenderPolygon : 描画先の幅が0です。\n");
        return 0;
    }
    if (m_usedHeight == 0) {
        PrintError("CDGRenderTarget::DrawRenderPolygon : 描画先の高さが0です。\n");
        return 0;
    }
    // The copy path is tried only for an opaque draw at exactly the used size. If CopyAsDrawn
    // declines or fails, the quad is drawn as usual, so the caller sees the same result either
    // way.
    if (alpha == 255 && width == m_usedWidth && height == m_usedHeight && CopyAsDrawn(pDeviceInfo)) return 1;
    RECT src{0, 0, m_usedWidth - 1, m_usedHeight - 1};
    // Alpha goes in the top byte over opaque white. For example, alpha 128 gives 0x80FFFFFF, which
    // scales only the texel's alpha.
    D3DCOLOR colour = (static_cast<uint32_t>(alpha) << 24) + 0xFFFFFFu;
    // The scale is the requested size over the used size. Drawing a 640x480 used area at 1280x720
    // gives scale factors of 2.0 and 1.5.
    return m_quad->Draw(pDeviceInfo, &src, 0, 0, 0.0f, static_cast<float>(width) / static_cast<float>(m_usedWidth),
                        static_cast<float>(height) / static_cast<float>(m_usedHeight), colour, 0.0f);
}

namespace {

// The states under which the quad of an opaque picture at its own size puts
// every texel as it is, as a copy does: one texture stage passing the
// texel (times opaque white), alpha 1 blended as replacing, no fog, no alpha
// test that could drop it, its clockwise triangles kept, texels read by point.
bool QuadDrawsAsCopy(IDirect3DDevice9* d)
{
    auto rs = [d](D3DRENDERSTATETYPE s) {
        DWORD v = 0;
        d->GetRenderState(s, &v);
        return v;
    };
    auto tss = [d](D3DTEXTURESTAGESTATETYPE s) {
        DWORD v = 0;
        d->GetTextureStageState(0, s, &v);
        return v;
    };
    auto samp = [d](D3DSAMPLERSTATETYPE s) {
        DWORD v = 0;
        d->GetSamplerState(0, s, &v);
        return v;
    };
    // Fog or an alpha test other than ALWAYS could change or drop texels. Clockwise culling would
    // drop the quad's clockwise triangles altogether.
    if (rs(D3DRS_FOGENABLE) || (rs(D3DRS_ALPHATESTENABLE) && rs(D3DRS_ALPHAFUNC) != D3DCMP_ALWAYS) ||
        rs(D3DRS_CULLMODE) == D3DCULL_CW)
        return false;
    // With source alpha 1, SRCALPHA or ONE on the source side, together with INVSRCALPHA or ZERO
    // on the destination side under ADD, writes exactly the source. Any other blend would mix in
    // what is already there.
    if (rs(D3DRS_ALPHABLENDENABLE) &&
        (rs(D3DRS_BLENDOP) != D3DBLENDOP_ADD ||
         (rs(D3DRS_SRCBLEND) != D3DBLEND_SRCALPHA && rs(D3DRS_SRCBLEND) != D3DBLEND_ONE) ||
         (rs(D3DRS_DESTBLEND) != D3DBLEND_INVSRCALPHA && rs(D3DRS_DESTBLEND) != D3DBLEND_ZERO)))
        return false;
    // The quad lies at depth 0. LESSEQUAL or ALWAYS pass against any stored depth in 0 to 1, while
    // other compare functions could reject pixels.
    if (rs(D3DRS_ZENABLE) && rs(D3DRS_ZFUNC) != D3DCMP_LESSEQUAL && rs(D3DRS_ZFUNC) != D3DCMP_ALWAYS) return false;
    // Point sampling at the picture's own size reads each texel once. Linear filtering could blend
    // neighbouring texels, which a copy would not do.
    if (samp(D3DSAMP_MAGFILTER) != D3DTEXF_POINT || samp(D3DSAMP_MINFILTER) != D3DTEXF_POINT) return false;
    // White and opaque vertices: the texel, or the texel times one.
    auto texel = [](DWORD a) { return a == D3DTA_TEXTURE; };
    auto white = [](DWORD a) { return a == D3DTA_DIFFUSE || a == D3DTA_CURRENT; };
    const DWORD c1 = tss(D3DTSS_COLORARG1), c2 = tss(D3DTSS_COLORARG2);
    // Stage 0's colour must be the texel alone, or the texel times the diffuse or current colour,
    // which is white here.
    switch (tss(D3DTSS_COLOROP)) {
    case D3DTOP_SELECTARG1:
        if (!texel(c1)) return false;
        break;
    case D3DTOP_SELECTARG2:
        if (!texel(c2)) return false;
        break;
    case D3DTOP_MODULATE:
        if (!((texel(c1) && white(c2)) || (white(c1) && texel(c2)))) return false;
        break;
    default: return false;
    }
    // Opaque either way: the picture has no alpha and the vertices are opaque.
    const DWORD a1 = tss(D3DTSS_ALPHAARG1), a2 = tss(D3DTSS_ALPHAARG2);
    auto opaque = [&](DWORD a) { return texel(a) || white(a); };
    // An alpha op that takes only the texel or the vertex alpha gives 1, because CopyAsDrawn has
    // already required a format without alpha and DrawRenderPolygon passes alpha 255.
    switch (tss(D3DTSS_ALPHAOP)) {
    case D3DTOP_SELECTARG1: return opaque(a1);
    case D3DTOP_SELECTARG2: return opaque(a2);
    case D3DTOP_MODULATE: return opaque(a1) && opaque(a2);
    default: return false;
    }
}

}  // namespace

int CDGRenderTarget::CopyAsDrawn(_DGDeviceInfo* pDeviceInfo)
{
    IDirect3DDevice9* d = pDeviceInfo ? pDeviceInfo->pDevice : nullptr;
    // Only a texture target drawn from its top-left corner qualifies, since the source rectangle
    // below starts at 0,0.
    if (!d || m_kind != kTexture || !m_surface || m_usedLeft != 0 || m_usedTop != 0) return 0;
    D3DSURFACE_DESC desc{};
    // A texture format with alpha is refused, because its texels' alpha could make the blend not
    // replace the destination.
    if (FAILED(m_surface->GetDesc(&desc)) || D3DFormatHasAlpha(desc.Format) || !QuadDrawsAsCopy(d)) return 0;
    IDirect3DSurface9* target = nullptr;
    // GetRenderTarget adds a reference to the current target. That reference is released below
    // whether or not the copy is made.
    if (FAILED(d->GetRenderTarget(0, &target))) return 0;
    D3DVIEWPORT9 vp{};
    d->GetViewport(&vp);
    // The quad would be drawn at the recorded viewport origin. For example, X=100, Y=50 with a
    // 640x480 used area gives a destination of {100, 50, 740, 530}.
    const LONG x = static_cast<LONG>(pDeviceInfo->viewport.X), y = static_cast<LONG>(pDeviceInfo->viewport.Y);
    const RECT from{0, 0, m_usedWidth, m_usedHeight};
    const RECT to{x, y, x + m_usedWidth, y + m_usedHeight};
    // The quad is cut to the viewport; the copy is made only where it is not.
    bool copied = target != m_surface && to.left >= static_cast<LONG>(vp.X) && to.top >= static_cast<LONG>(vp.Y) &&
        to.right <= static_cast<LONG>(vp.X + vp.Width) && to.bottom <= static_cast<LONG>(vp.Y + vp.Height) &&
        SUCCEEDED(d->StretchRect(m_surface, &from, target, &to, D3DTEXF_POINT));
    // The quad lies at depth 0, where the test passes everywhere.
    DWORD z = 0, write = 0;
    d->GetRenderState(D3DRS_ZENABLE, &z);
    d->GetRenderState(D3DRS_ZWRITEENABLE, &write);
    // StretchRect leaves the depth buffer untouched, while the quad would have written depth 0
    // there when depth is enabled and written. Clearing that rectangle to 0 reproduces the quad's
    // effect on depth.
    if (copied && z && write) {
        const D3DRECT r{to.left, to.top, to.right, to.bottom};
        d->Clear(1, &r, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
    }
    target->Release();
    return copied ? 1 : 0;
}

int CDGRenderTarget::ReSize(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    if (!pDeviceInfo) {
        PrintError("CDGRenderTarget::ReSize : 指定された DeviceInfo が NULL です。\n");
        return 0;
    }
    if (!pDeviceInfo->pDevice) {
        PrintError("CDGRenderTarget::ReSize : DGControl の初期化前に呼び出されました。\n");
        return 0;
    }
    // A new size that still fits inside the allocated texture from the used origin only changes
    // the used area. For example, a 1024x768 texture taking 800x600 keeps the texture, while
    // 1280x720 makes a new one. The surface kind has no m_texture, so it is always made again.
    if (m_texture && width > 0 && height > 0 &&
        m_usedLeft + width - 1 < static_cast<int>(m_texture->GetWidth()) &&
        m_usedTop + height - 1 < static_cast<int>(m_texture->GetHeight())) {
        m_usedWidth = width;
        m_usedHeight = height;
        return 1;
    }
    if (m_kind == kTexture) {
        if (!Create(pDeviceInfo, width, height)) {
            PrintError("CDGRenderTarget::ReSize : RenderTarget(Texture)の再作成に失敗しました。\n");
            return 0;
        }
        return 1;
    }
    if (!CreateBySurface(pDeviceInfo, width, height)) {
        PrintError("CDGRenderTarget::ReSize : RenderTargetの再作成に失敗しました。\n");
        return 0;
    }
    return 1;
}

// The surface kind's surface is released before the device reset. The texture kind hands its
// surface to the texture's own PrepareReset. The result is 1 even when the texture could not
// prepare, and that case is only logged.
int CDGRenderTarget::PrepareReset()
{
    if (m_kind == kSurface && m_surface) m_surface->Release();
    m_surface = nullptr;
    if (m_texture && !m_texture->PrepareReset())
        PrintError("CDGRenderTarget::PrepareReset : 描画先テクスチャのリセット準備に失敗しました。\n");
    return 1;
}

int CDGRenderTarget::Reset()
{
    // The texture is made again first, because the texture kind's surface pointer has to be taken
    // from the new texture.
    if (m_texture && !m_texture->Reset()) {
        PrintError("CDGRenderTarget::Reset : 描画先テクスチャのリセットに失敗しました。\n");
        return 0;
    }
    if (m_kind == kTexture) {
        m_surface = m_texture ? m_texture->GetSurface() : nullptr;
        if (!m_surface) {
            PrintError("CDGRenderTarget::Reset : RenderTargetTextureでRenderTargetを取得できませんでした。\n");
            return 0;
        }
        return 1;
    }
    // The surface kind is remade at its allocated size, without multisampling.
    if (!m_pDeviceInfo || !m_pDeviceInfo->pDevice ||
        FAILED(m_pDeviceInfo->pDevice->CreateRenderTarget(static_cast<UINT>(m_allocWidth),
                                                          static_cast<UINT>(m_allocHeight),
                                                          m_pDeviceInfo->presentParameters.BackBufferFormat,
                                                          D3DMULTISAMPLE_NONE, 0, TRUE, &m_surface,
                                                          nullptr))) {
        m_surface = nullptr;
        PrintError("CDGRenderTarget::Reset : RenderTargetSurfaceでRenderTargetを取得できませんでした。\n");
        return 0;
    }
    return 1;
}

// Leaves an empty surface-kind target with all sizes zero. The destructor relies on this, and
// GetPixelCount then reports 0.
int CDGRenderTarget::Release()
{
    m_name.Clear();
    DropSurfaceAndTexture();
    m_pDeviceInfo = nullptr;
    m_kind = kSurface;
    m_usedLeft = m_usedTop = m_usedWidth = m_usedHeight = m_allocWidth = m_allocHeight = 0;
    return 1;
}
