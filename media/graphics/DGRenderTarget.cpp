#include "media/graphics/DGRenderTarget.h"
#include "media/graphics/2DObject.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"

#include "base/LogFile.h"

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
    m_texture = new (std::nothrow) CDGTexture;
    if (!m_texture) {
        PrintError("CDGRenderTarget::CreateByTexture : テクスチャオブジェクトの作成に失敗しました。\n");
        return 0;
    }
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
    RECT src{0, 0, m_usedWidth - 1, m_usedHeight - 1};
    D3DCOLOR colour = (static_cast<uint32_t>(alpha) << 24) + 0xFFFFFFu;
    return m_quad->Draw(pDeviceInfo, &src, 0, 0, 0.0f, static_cast<float>(width) / static_cast<float>(m_usedWidth),
                        static_cast<float>(height) / static_cast<float>(m_usedHeight), colour, 0.0f);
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

int CDGRenderTarget::Release()
{
    m_name.Clear();
    DropSurfaceAndTexture();
    m_pDeviceInfo = nullptr;
    m_kind = kSurface;
    m_usedLeft = m_usedTop = m_usedWidth = m_usedHeight = m_allocWidth = m_allocHeight = 0;
    return 1;
}
