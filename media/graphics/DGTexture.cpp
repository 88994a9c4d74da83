/*
 * Holds one Direct3D texture and its level-0 surface, made from an image file, as a render target,
 * or as a CPU-lockable movie texture. Load, CreateForRenderTarget and CreateForMovie first release
 * everything, then record the kind, file name, colour key, device info and the counted size. After
 * PrepareReset has dropped the interfaces, Reset uses that record to make the same texture again.
 * Two lists map local slot numbers to global sprite and graphic numbers; a freed slot holds -1 and
 * is reused by the next add.
 */
#include "media/graphics/DGTexture.h"
#include "media/graphics/DGControl.h"

#include "base/LogFile.h"
#include "base/Veltra2.h"
#include "platform/d3d/ImageFile.h"

#include <cstring>
#include <new>

CDGTexture::CDGTexture()
    : m_kind(kImage), m_preLoad(0), m_pTexture(nullptr), m_pSurface(nullptr), m_info{}, m_countedWidth(0),
      m_countedHeight(0), m_fileName(nullptr), m_colorKey(0), m_pDeviceInfo(nullptr), m_spriteNumbers(10),
      m_graphicNumbers(10)
{
}

CDGTexture::~CDGTexture()
{
    Release();
}

void CDGTexture::ForgetIfCurrent()
{
    // The device may still hold the texture on stage 0; the layer then binds
    // anew rather than trusting a pointer to a texture that is gone.
    if (m_pDeviceInfo && m_pTexture && m_pDeviceInfo->pCurrentTexture == m_pTexture) {
        // Stage 0 is cleared on the device as well as in the record, so the device does not keep
        // drawing from a texture that is about to be released.
        if (m_pDeviceInfo->pDevice) m_pDeviceInfo->pDevice->SetTexture(0, nullptr);
        m_pDeviceInfo->pCurrentTexture = nullptr;
    }
}

int CDGTexture::Load(_DGDeviceInfo* pDeviceInfo, const char* file, D3DCOLOR colorKey, BOOL preLoad,
                     uint64_t maxPixels, bool* overLimit)
{
    // Releasing first also clears the name and both numbering lists, so a reload starts from an
    // empty texture.
    Release();
    m_kind = kImage;
    m_preLoad = preLoad ? 1 : 0;
    m_pDeviceInfo = pDeviceInfo;
    // A null file name is stored as an empty string, so m_fileName is never null after this point.
    size_t len = file ? strlen(file) : 0;
    m_fileName = new (std::nothrow) char[len + 1];
    if (!m_fileName) {
        PrintError("CDGTexture::Load : ファイル名用のバッファを確保できませんでした。\n");
        return 0;
    }
    if (file) memcpy(m_fileName, file, len);
    m_fileName[len] = '\0';
    if (!LoadTextureFile(pDeviceInfo, m_fileName, colorKey, preLoad, maxPixels, overLimit)) {
        // When the caller passed overLimit and the picture was over the limit, the caller reports
        // the bound, so no second message is logged here.
        if (!overLimit || !*overLimit) PrintError("CDGTexture::Load : テクスチャの読み込みに失敗しました。\n");
        return 0;
    }
    // The colour key and counted size are recorded only on success. A picture first read at
    // 800x600 limits each later reset to 480000 pixels.
    m_colorKey = colorKey;
    m_countedWidth = m_info.Width;
    m_countedHeight = m_info.Height;
    return 1;
}

int CDGTexture::LoadTextureFile(_DGDeviceInfo* pDeviceInfo, const char* file, D3DCOLOR colorKey, BOOL preLoad,
                                uint64_t maxPixels, bool* overLimit)
{
    IDirect3DDevice9* dev = pDeviceInfo ? pDeviceInfo->pDevice : nullptr;
    // The flag is cleared up front, so a value left true by an earlier call is never read as this
    // call's outcome.
    if (overLimit) *overLimit = false;
    // The texture takes the image's own size: drawing code divides texel
    // positions by the image size, so a padded texture would sample wrongly.
    HRESULT hr = dev ? D3DXCreateTextureFromFileExA(dev, file, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                                    D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                    D3DX_FILTER_NONE, D3DX_FILTER_NONE, colorKey, &m_info, nullptr,
                                                    &m_pTexture, maxPixels)
                     : D3DERR_INVALIDCALL;
    // Refused from the header for want of room: the caller names its bound.
    const bool refused = hr == D3DERR_OUTOFVIDEOMEMORY && uint64_t{m_info.Width} * m_info.Height > maxPixels;
    // Without overLimit, an over-limit refusal continues to the general failure path below and is
    // logged there as a file fault.
    if (refused && overLimit) {
        *overLimit = true;
        m_pTexture = nullptr;
        m_info = D3DXIMAGE_INFO{};
        return 0;
    }
    if (FAILED(hr)) {
        PrintError("CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。\n");
        // The reader's own words when the file was the trouble.
        const bool fileFault = hr == D3DXERR_INVALIDDATA || hr == D3DERR_NOTAVAILABLE || refused;
        PrintError("CDGTexture::LoadTextureFile : ファイル[%s] : %s\n", file ? file : "",
                   fileFault && !LastImageProblem().empty() ? LastImageProblem().c_str()
                                                            : "テクスチャを作成できませんでした。");
        if (fileFault && LastImageProblemIsBound()) NoteFileRefusal(file, LastImageProblem());
        m_pTexture = nullptr;
        m_info = D3DXIMAGE_INFO{};
        return 0;
    }
    // The surface of level 0 keeps its own reference; Release and PrepareReset release it before
    // the texture.
    if (preLoad) m_pTexture->PreLoad();
    if (FAILED(m_pTexture->GetSurfaceLevel(0, &m_pSurface))) {
        PrintError("CDGTexture::LoadTextureFile : テクスチャのサーフェスのインターフェイスを取得できませんでした。\n");
        m_pTexture->Release();
        m_pTexture = nullptr;
        m_pSurface = nullptr;
        m_info = D3DXIMAGE_INFO{};
        return 0;
    }
    return 1;
}

int CDGTexture::CreateBlank(_DGDeviceInfo* pDeviceInfo, int width, int height, DWORD usage, D3DPOOL pool,
                            const char* createMessage, const char* surfaceMessage)
{
    IDirect3DDevice9* dev = pDeviceInfo ? pDeviceInfo->pDevice : nullptr;
    // One mip level in the back buffer's format. A zero or negative size fails before any device
    // call.
    if (!dev || width <= 0 || height <= 0 ||
        FAILED(D3DXCreateTexture(dev, static_cast<UINT>(width), static_cast<UINT>(height), 1, usage,
                                 pDeviceInfo->presentParameters.BackBufferFormat, pool, &m_pTexture))) {
        PrintError("%s", createMessage);
        m_pTexture = nullptr;
        return 0;
    }
    // No image file describes this texture, so the info is filled in here: the size, depth 0, one
    // mip level, and the display mode's format.
    m_info = D3DXIMAGE_INFO{static_cast<UINT>(width), static_cast<UINT>(height), 0, 1,
                            pDeviceInfo->displayMode.Format, D3DRTYPE_TEXTURE, D3DXIFF_DIB};
    // The counted size is set before the surface is fetched, and the failure path below does not
    // clear it.
    m_countedWidth = m_info.Width;
    m_countedHeight = m_info.Height;
    if (FAILED(m_pTexture->GetSurfaceLevel(0, &m_pSurface))) {
        PrintError("%s", surfaceMessage);
        m_pTexture->Release();
        m_pTexture = nullptr;
        m_pSurface = nullptr;
        m_info = D3DXIMAGE_INFO{};
        return 0;
    }
    return 1;
}

int CDGTexture::CreateOfKind(_DGDeviceInfo* pDeviceInfo, int kind, int width, int height)
{
    Release();
    m_kind = kind;
    m_colorKey = 0;
    m_pDeviceInfo = pDeviceInfo;
    // Any kind other than kMovie is made as a render target. On failure, Release returns the
    // object to an empty kImage texture.
    int ok = kind == kMovie ? CreateMovieTexture(pDeviceInfo, width, height) : CreateRenderTarget(pDeviceInfo, width, height);
    if (!ok) Release();
    return ok;
}

int CDGTexture::CreateForRenderTarget(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    return CreateOfKind(pDeviceInfo, kRenderTarget, width, height);
}

int CDGTexture::CreateRenderTarget(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    // A render target has to live in the default pool, which a device reset destroys, so
    // PrepareReset and Reset must bracket every reset.
    return CreateBlank(pDeviceInfo, width, height, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                       "CDGTexture::CreateRenderTarget : テクスチャの作成に失敗しました。\n",
                       "CDGTexture::CreateRenderTarget : テクスチャサーフェスの取得に失敗しました。\n");
}

int CDGTexture::CreateForMovie(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    return CreateOfKind(pDeviceInfo, kMovie, width, height);
}

int CDGTexture::CreateMovieTexture(_DGDeviceInfo* pDeviceInfo, int width, int height)
{
    // The managed pool lets LockRect write frames from the CPU. PrepareReset still releases it,
    // and Reset makes it blank again.
    return CreateBlank(pDeviceInfo, width, height, 0, D3DPOOL_MANAGED,
                       "CDGTexture::CreateMovieTexture : テクスチャの作成に失敗しました。\n",
                       "CDGTexture::CreateMovieTexture : テクスチャサーフェスの取得に失敗しました。\n");
}

int CDGTexture::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags)
{
    // Only movie textures are locked. Locking always takes level 0, the one level that CreateBlank
    // makes.
    if (m_kind != kMovie) {
        PrintError("CDGTexture::LockRect : このテクスチャの種類はロックできません。\n");
        return 0;
    }
    if (!m_pSurface || !m_pTexture) {
        PrintError("CDGTexture::LockRect : m_pSurfaceがNULLです。\n");
        return 0;
    }
    if (!lockedRect || FAILED(m_pTexture->LockRect(0, lockedRect, rect, flags))) {
        PrintError("CDGTexture::LockRect : ロックに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGTexture::UnlockRect()
{
    if (m_kind != kMovie) {
        PrintError("CDGTexture::UnlockRect : このテクスチャの種類はロックできません。\n");
        return 0;
    }
    if (!m_pTexture || FAILED(m_pTexture->UnlockRect(0))) {
        PrintError("CDGTexture::UnlockRect : アンロックに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGTexture::Release()
{
    m_name.Clear();
    m_kind = kImage;
    m_preLoad = 0;
    ForgetIfCurrent();
    if (m_pSurface) m_pSurface->Release();
    m_pSurface = nullptr;
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    m_info = D3DXIMAGE_INFO{};
    m_countedWidth = m_countedHeight = 0;
    delete[] m_fileName;
    m_fileName = nullptr;
    m_pDeviceInfo = nullptr;
    m_colorKey = 0;
    m_spriteNumbers.RemoveAll();
    m_graphicNumbers.RemoveAll();
    return 1;
}

int CDGTexture::PrepareReset()
{
    ForgetIfCurrent();
    if (m_pSurface) m_pSurface->Release();
    m_pSurface = nullptr;
    // Release returns the remaining reference count. A non-zero count means something else still
    // holds the texture; this is logged, but the pointer is dropped anyway.
    if (m_pTexture && m_pTexture->Release() != 0)
        PrintError("CDGTexture::PrepareReset : テクスチャのリリースに失敗しました。\n");
    m_pTexture = nullptr;
    return 1;
}

int CDGTexture::Reset()
{
    // A failed load clears m_info; the counted size stays for the next reset.
    int w = static_cast<int>(m_countedWidth), h = static_cast<int>(m_countedHeight);
    // An image is read again from the recorded file. The other two kinds come back blank at their
    // counted size, without their earlier pixels.
    switch (m_kind) {
    case kImage:
        // Counted at its size when it was loaded: a file grown since is not taken.
        return LoadTextureFile(m_pDeviceInfo, m_fileName, m_colorKey, m_preLoad, GetCountedPixels());
    case kRenderTarget:
        return CreateRenderTarget(m_pDeviceInfo, w, h);
    case kMovie:
        return CreateMovieTexture(m_pDeviceInfo, w, h);
    default:
        PrintError("CDGTexture::Reset : 不正なタイプ（%d）が指定されました。\n", m_kind);
        return 0;
    }
}

namespace {

// The first freed slot (-1) is reused, otherwise the number is appended. For example, adding 9 to
// {5, -1, 7} stores it in slot 1 and returns 1. A negative index from Add is logged and passed
// back.
int addNumber(CDArray<int32_t>& list, int32_t global, const char* message)
{
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (*list.GetAt(i) == -1) {
            *list.GetAt(i) = global;
            return i;
        }
    }
    int32_t i = list.Add(global);
    if (i < 0) PrintError("%s", message);
    return i;
}

// Out-of-range local numbers log and give -1. A freed slot also gives -1, without a log.
int32_t getNumber(CDArray<int32_t>& list, int local, const char* negative, const char* tooLarge)
{
    if (local < 0) {
        PrintError("%s", negative);
        return -1;
    }
    if (local >= list.GetCount()) {
        PrintError("%s", tooLarge);
        return -1;
    }
    return *list.GetAt(local);
}

// Only the first matching slot is freed, and it is marked -1 rather than removed, so every other
// local number keeps its position. For the same reason the count getters include freed slots.
int removeNumber(CDArray<int32_t>& list, int32_t global, const char* message)
{
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (*list.GetAt(i) == global) {
            *list.GetAt(i) = -1;
            return 1;
        }
    }
    PrintError("%s", message);
    return 0;
}

} // namespace

int CDGTexture::AddSpriteIndex(int32_t global)
{
    return addNumber(m_spriteNumbers, global, "CDGTexture::AddSpriteIndex : 配列に要素を追加できませんでした。\n");
}

int32_t CDGTexture::GetSpriteIndex(int local)
{
    return getNumber(m_spriteNumbers, local, "CDGTexture::GetSpriteIndex : インデックスに負の値が指定されました。\n",
                     "CDGTexture::GetSpriteIndex : インデックス番号が大きすぎます。\n");
}

int CDGTexture::RemoveSPIndex(int32_t global)
{
    return removeNumber(m_spriteNumbers, global, "CDGTexture::RemoveSPIndex : 指定されたスプライトは登録されていません。\n");
}

int CDGTexture::AddGraphicIndex(int32_t global)
{
    return addNumber(m_graphicNumbers, global, "CDGTexture::AddGraphicIndex : 配列に要素を追加できませんでした。\n");
}

int32_t CDGTexture::GetGraphicIndex(int local)
{
    return getNumber(m_graphicNumbers, local, "CDGTexture::GetGraphicIndex : インデックスに負の値が指定されました。\n",
                     "CDGTexture::GetGraphicIndex : インデックス番号が大きすぎます。\n");
}

int CDGTexture::RemoveGRPIndex(int32_t global)
{
    return removeNumber(m_graphicNumbers, global,
                        "CDGTexture::RemoveGRPIndex : 指定された仮想グラフィック画面は登録されていません。\n");
}
