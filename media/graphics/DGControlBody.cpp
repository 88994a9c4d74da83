// The layer object, device creation and the life of the device.
#include "media/graphics/DGControlBody.h"

#include "media/av/DShowControl.h"
#include "media/graphics/3DObject.h"
#include "media/graphics/DGLight.h"
#include "media/graphics/DGRenderTarget.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"

#include "base/LogFile.h"

#include <cstring>
#include <new>

namespace {

// The one layer instance. GetDGControl creates it on first use, and ReleaseDGControl deletes it
// and sets this back to null.
CDGControlBody* g_layer = nullptr;

// Pairs a display format with its printable name, which SelectFullScreenDisplayMode writes to the
// log when it picks a mode.
struct FormatName {
    D3DFORMAT format;
    const char* name;
};

// Array order is preference order, because SelectFullScreenDisplayMode tries the formats from the
// front. The literal 7 in that method is this array's length, so the two must change together.
// With force16bit the search starts at index 2, here D3DFMT_X8R8G8B8.
const FormatName kFormats[] = {
    {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8"}, {D3DFMT_R8G8B8, "D3DFMT_R8G8B8"},     {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5"}, {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5"}, {D3DFMT_R5G6B5, "D3DFMT_R5G6B5"},
    {D3DFMT_A2R10G10B10, "D3DFMT_A2R10G10B10"},
};

// Used instead of kFormats when GDI text is on. The literal 4 in SelectFullScreenDisplayMode is
// this array's length. With force16bit the search starts at index 2, here D3DFMT_X1R5G5B5.
const FormatName kGdiFormats[] = {
    {D3DFMT_R8G8B8, "D3DFMT_R8G8B8"},
    {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5"},
    {D3DFMT_R5G6B5, "D3DFMT_R5G6B5"},
};

// Accepts the same four formats that kGdiFormats lists. InitializeCore uses it to reject a
// windowed desktop mode or chosen mode that GDI text could not use.
bool gdiFormat(D3DFORMAT f)
{
    return f == D3DFMT_R8G8B8 || f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5;
}

} // namespace

CDGControl::~CDGControl() = default;

// Uses nothrow new, so an allocation failure makes this return null instead of throwing. Every
// later call returns the same object until ReleaseDGControl.
CDGControl* GetDGControl()
{
    if (!g_layer) g_layer = new (std::nothrow) CDGControlBody;
    return g_layer;
}

void ReleaseDGControl()
{
    delete g_layer;
    g_layer = nullptr;
}

// ClearObject then empties every resource array and gives each of the nine name tables 10 buckets.
CDGControlBody::CDGControlBody()
    : m_objects(10), m_textures(10), m_sprites(10), m_graphics(10), m_textWindows(10), m_lights(10),
      m_renderTargets(10), m_maps(10), m_paraWorlds(10)
{
    ClearObject();
}

CDGControlBody::~CDGControlBody()
{
    // Lets deleting the layer, as ReleaseDGControl does, free every resource, the device and the
    // Direct3D object.
    Release();
}

// Returns every field to its no-device state. The memset zeroes the device pointers and modes in
// m_info before InitializeTransforms sets up the transforms.
void CDGControlBody::ClearObject()
{
    m_window = nullptr;
    m_width = m_height = 0;
    m_resizable = 0;
    memset(&m_info, 0, sizeof m_info);
    InitializeTransforms();
    m_objects.RemoveAll();
    m_textures.RemoveAll();
    m_sprites.RemoveAll();
    m_graphics.RemoveAll();
    m_textWindows.RemoveAll();
    m_lights.RemoveAll();
    m_renderTargets.RemoveAll();
    m_maps.RemoveAll();
    m_paraWorlds.RemoveAll();
    m_lightingState = 0;
    m_currentRenderTarget = -1;
    m_lockedTexture = -1;
    // The nine name tables, one per resource kind. Each gets 10 buckets.
    for (CGHash<int32_t>* h : {&m_objectNames, &m_textureNames, &m_spriteNames, &m_graphicNames, &m_twNames,
                               &m_lightNames, &m_renderTargetNames, &m_mapNames, &m_paraWorldNames})
        h->SetBucketCount(10);
}

int CDGControlBody::Initialize(HWND window, BOOL fullScreen, int width, int height, int refreshRate, int coordMode,
                               BOOL force16bit, BOOL gdiText, BOOL stencilDepth16bit, const RECT* destRect)
{
    // A non-resizable layer makes ReSizeWindow refuse, because the flip swap effect is chosen
    // here.
    m_resizable = 0;
    return InitializeCore(window, fullScreen, width, height, refreshRate, coordMode, force16bit, gdiText,
                          stencilDepth16bit, destRect, D3DSWAPEFFECT_FLIP);
}

int CDGControlBody::InitializeResizable(HWND window, int width, int height, int coordMode, BOOL gdiText,
                                        BOOL stencilDepth16bit, const RECT* destRect)
{
    // Marking the layer resizable before InitializeCore lets ReSizeWindow run Reset at a new
    // back-buffer size later.
    m_resizable = 1;
    return InitializeCore(window, FALSE, width, height, 0, coordMode, FALSE, gdiText, stencilDepth16bit, destRect,
                          D3DSWAPEFFECT_COPY);
}

// The order is: coordinate mode, OS version, Direct3D object, display mode, GDI format check,
// present parameters, device trials, viewport, render state. It stores the window and size only
// once a device exists.
int CDGControlBody::InitializeCore(HWND window, BOOL fullScreen, int width, int height, int refreshRate,
                                   int coordMode, BOOL force16bit, BOOL gdiText, BOOL stencilDepth16bit,
                                   const RECT* destRect, D3DSWAPEFFECT swapEffect)
{
    PrintMessage("CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");
    // This is checked before any Direct3D object exists, so its failure has nothing to release.
    if (!SetCoordMode(coordMode)) {
        PrintError("CDGControlBody::InitializeCore : 座標系の指定に失敗しました。\n");
        return 0;
    }
    m_info.osVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    GetVersionExA(&m_info.osVersion);
    m_info.gdiText = gdiText ? 1 : 0;
    // The Win32 Windows platform family always gets GDI text, even when gdiText was FALSE.
    if (m_info.osVersion.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) m_info.gdiText = 1;
    m_info.alphaMode = 0;

    m_info.pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_info.pD3D) {
        PrintError("CDGControlBody::InitializeCore : IDirect3D9インターフェイスの取得に失敗しました。\n");
        return 0;
    }
    // Every failure from here on goes through this lambda. It releases the Direct3D object, nulls
    // both pointers and returns 0, so the layer is left as if initialization had never started.
    auto fail = [this]() {
        if (m_info.pD3D) m_info.pD3D->Release();
        m_info.pD3D = nullptr;
        m_info.pDevice = nullptr;
        return 0;
    };
    D3DDISPLAYMODE mode{};
    bool windowed = !fullScreen;
    // When no full-screen mode matches, the code does not fail. It switches to windowed and reads
    // the desktop mode on the next line.
    if (fullScreen && !SelectFullScreenDisplayMode(width, height, refreshRate, force16bit, &mode)) {
        PrintError("CDGControlBody::InitializeCore : 使用可能なディスプレイモードが見つかりませんでした。ウィンドウモードで試行します。\n");
        windowed = true;
    }
    // In windowed use the back buffer must share the desktop's format, so the adapter's current
    // mode supplies it.
    if (windowed && FAILED(m_info.pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        PrintError("CDGControlBody::InitializeCore : ディスプレイモードの取得に失敗しました。\n");
        return fail();
    }
    m_info.displayMode = mode;
    // For example, a windowed desktop in D3DFMT_A2R10G10B10 fails here when GDI text is on,
    // because gdiFormat accepts only the four formats it lists.
    if (m_info.gdiText && !gdiFormat(mode.Format)) {
        // "Bocy" is this line as it has always been logged; kept.
        PrintError("CDGControlBocy::InitializeCore : ＧＤＩテキストを利用できない画面モードです。\n");
        return fail();
    }
    D3DPRESENT_PARAMETERS& pp = m_info.presentParameters;
    memset(&pp, 0, sizeof pp);
    // The back buffer takes the caller's width and height, not the chosen mode's size; the two
    // match anyway in full-screen, because SelectFullScreenDisplayMode only accepts modes of
    // exactly that size.
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.BackBufferFormat = mode.Format;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.SwapEffect = swapEffect;
    pp.hDeviceWindow = window;
    pp.Windowed = windowed ? TRUE : FALSE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = stencilDepth16bit ? D3DFMT_D16 : D3DFMT_D24X8;
    // In Direct3D 9, GetDC on a back buffer needs a lockable back buffer, so GDI text asks for
    // one. Otherwise the depth buffer may be discarded after each present.
    pp.Flags = m_info.gdiText ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    // A value of 0 asks for the default rate. The refresh rate of the mode chosen in
    // SelectFullScreenDisplayMode is not copied here.
    pp.FullScreen_RefreshRateInHz = 0;
    pp.PresentationInterval = 0;

    // Nine trials: each device type (HAL, then REF, then SW) with hardware, mixed and then
    // software vertex processing. Both loops stop at the first device created.
    const D3DDEVTYPE types[3] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF, D3DDEVTYPE_SW};
    const DWORD behaviours[3] = {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                 D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED};
    for (int t = 0; t < 3 && !m_info.pDevice; ++t) {
        for (int b = 0; b < 3 && !m_info.pDevice; ++b) {
            PrintMessage("CDGControlBody::InitializeCore : デバイス作成試行[%d][%d]...", t, b);
            // CreateDevice may write back into the parameters it receives, so each trial gets a
            // fresh copy of pp.
            D3DPRESENT_PARAMETERS trial = pp;
            IDirect3DDevice9* dev = nullptr;
            if (SUCCEEDED(m_info.pD3D->CreateDevice(D3DADAPTER_DEFAULT, types[t], window, behaviours[b], &trial, &dev))) {
                m_info.pDevice = dev;
                PrintMessage("成功\n");
            } else {
                PrintMessage("失敗\n");
            }
        }
    }
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::InitializeCore : デバイスの作成に失敗しました。\n");
        return fail();
    }
    PrintMessage("CDGControlBody::InitializeCore : デバイスの作成に成功しました。\n");
    // Converts edges to an origin and a size. For example, a rectangle of 80,60,720,540 gives x
    // 80, y 60, width 640, height 480. InitializeRenderState runs next and may replace this
    // viewport with the screen mode's rectangle.
    if (destRect)
        m_info.viewport = D3DVIEWPORT9{static_cast<DWORD>(destRect->left), static_cast<DWORD>(destRect->top),
                                       static_cast<DWORD>(destRect->right - destRect->left),
                                       static_cast<DWORD>(destRect->bottom - destRect->top), 0.0f, 1.0f};
    else
        m_info.viewport = D3DVIEWPORT9{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    // A render-state failure is only logged. InitializeCore still returns 1 with the device kept.
    if (!InitializeRenderState()) PrintError("CDGControlBody::InitializeCore : RenderState設定に失敗しました。\n");
    m_window = window;
    m_width = width;
    m_height = height;
    m_currentRenderTarget = -1;
    return 1;
}

// Returns 1 with *out set, or 0. Within each format an exact refresh rate wins at once; otherwise
// the last mode of that size is taken before the next format is tried. So asking for 640x480 at 60
// takes a 640x480 mode at 75 in an earlier format over one at 60 in a later format.
int CDGControlBody::SelectFullScreenDisplayMode(int width, int height, int refreshRate, BOOL force16bit,
                                                D3DDISPLAYMODE* out)
{
    const FormatName* list = m_info.gdiText ? kGdiFormats : kFormats;
    int count = m_info.gdiText ? 4 : 7;
    for (int f = force16bit ? 2 : 0; f < count; ++f) {
        D3DFORMAT format = list[f].format;
        D3DDISPLAYMODE fallback{};
        bool haveFallback = false;
        UINT n = m_info.pD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
        for (UINT i = 0; i < n; ++i) {
            D3DDISPLAYMODE m{};
            // An enumeration failure ends the whole search with 0. InitializeCore then continues
            // windowed.
            if (FAILED(m_info.pD3D->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &m))) {
                PrintError("CDGControlBody::SelectFullScreenDisplayMode : デバイス列挙に失敗しました。\n");
                return 0;
            }
            if (m.Width != static_cast<UINT>(width) || m.Height != static_cast<UINT>(height)) continue;
            if (m.RefreshRate == static_cast<UINT>(refreshRate)) {
                *out = m;
                PrintMessage("CDGControlBody::SelectFullScreenDisplayMode : %s - ( %d , %d ) , %d を選択\n",
                             list[f].name, width, height, static_cast<int>(m.RefreshRate));
                return 1;
            }
            fallback = m;
            haveFallback = true;
        }
        if (haveFallback) {
            *out = fallback;
            PrintMessage("CDGControlBody::SelectFullScreenDisplayMode : %s - ( %d , %d ) , %d を選択\n", list[f].name,
                         width, height, static_cast<int>(fallback.RefreshRate));
            return 1;
        }
    }
    return 0;
}

// Runs after device creation and again after every device reset, because a reset loses the
// device's render state.
int CDGControlBody::InitializeRenderState()
{
    IDirect3DDevice9* d = m_info.pDevice;
    // Binding the back buffer first makes every later state apply to a frame that Flip presents.
    if (!SetRenderTargetAsBackBuffer()) {
        // "Bocy" is how these lines have always been logged; kept.
        PrintError("CDGControlBocy::InitializeRenderState : SetRenderTargetAsBackBuffer()に失敗しました。\n");
        return 0;
    }
    if (!SetCullMode(1)) {
        PrintError("CDGControlBocy::InitializeRenderState : 陰面処理の設定に失敗しました。\n");
        return 0;
    }
    if (FAILED(d->SetRenderState(D3DRS_LIGHTING, FALSE))) {
        PrintError("CDGControlBody::InitializeRenderState : ライティングの設定に失敗しました。\n");
        return 0;
    }
    m_lightingState = 0;
    // The device's depth test comes back on after a reset; make the kept mode agree.
    m_info.zBufferMode = -1;
    // With the kept mode at -1, asking for 1 always differs from the stored value.
    if (!SetZBufferMode(1)) {
        PrintError("CDGControlBocy::InitializeRenderState : Ｚバッファ使用／不使用の設定に失敗しました。\n");
        return 0;
    }
    // These blend and stage-0 states are set without checking results. Colour and alpha both come
    // from the texture multiplied by the vertex diffuse.
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // The same pattern as the depth mode: the kept value is set to 0 before SetAlphaMode is asked
    // for 1.
    m_info.alphaMode = 0;
    if (!SetAlphaMode(1)) {
        PrintError("CDGControlBody::InitializeRenderState : αブレンディングの設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::SetRenderTargetAsBackBuffer()
{
    IDirect3DDevice9* d = m_info.pDevice;
    IDirect3DSurface9* back = nullptr;
    // GetBackBuffer adds a reference. It is released right after SetRenderTarget, which holds its
    // own.
    if (!d || FAILED(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        PrintError("CDGControlBody::SetRenderTargetAsBackBuffer : バックバッファの取得に失敗しました。\n");
        return 0;
    }
    HRESULT hr = d->SetRenderTarget(0, back);
    back->Release();
    if (FAILED(hr)) {
        PrintError("CDGControlBody::SetRenderTargetAsBackBuffer : RenderTargetの設定に失敗しました。\n");
        return 0;
    }
    // When no screen mode exists, or it has no destination rectangle, the viewport stored at
    // creation stays.
    CGScreenMode* screen = GetScreenMode();
    const RECT* r = screen ? screen->GetDestRect() : nullptr;
    if (r)
        m_info.viewport = D3DVIEWPORT9{static_cast<DWORD>(r->left), static_cast<DWORD>(r->top),
                                       static_cast<DWORD>(r->right - r->left), static_cast<DWORD>(r->bottom - r->top),
                                       0.0f, 1.0f};
    m_currentRenderTarget = -1;
    return 1;
}

int CDGControlBody::IsDeviceReady()
{
    IDirect3DDevice9* d = m_info.pDevice;
    // Returns 1 only for D3D_OK. A lost device, one awaiting reset, or a null device gives 0.
    return d && d->TestCooperativeLevel() == D3D_OK ? 1 : 0;
}

int CDGControlBody::CanDeviceReset()
{
    IDirect3DDevice9* d = m_info.pDevice;
    if (!d) return 0;
    HRESULT hr = d->TestCooperativeLevel();
    if (hr == D3DERR_DEVICENOTRESET) return 1;
    // These results mean not yet: the device is fine, or still lost, or the call was made at a
    // wrong time, so the caller waits and asks again.
    if (hr == D3D_OK || hr == D3DERR_DEVICELOST || hr == D3DERR_INVALIDCALL) return 0;
    if (hr == D3DERR_DRIVERINTERNALERROR) {
        // Waiting would skip every frame for ever: the caller ends the loop.
        PrintError("CDGControlBody::CanDeviceReset : 内部ドライバエラーです。\n");
        return -1;
    }
    // Any other result is logged with its code and treated as wait.
    PrintError("CDGControlBody::CanDeviceReset : 想定しない結果が返りました。(%08X)\n", static_cast<unsigned>(hr));
    return 0;
}

int CDGControlBody::ReSizeWindow(int width, int height)
{
    if (!m_resizable) {
        PrintError("CDGControlBody::ReSizeWindow : 画面のリサイズを考慮しない方法で初期化されています。");
        return 0;
    }
    // The old size is kept so that a failed reset can put the parameters and the stored size back.
    // For example, 800x600 asked for 1024x768 ends at 800x600 when Reset returns 0.
    int oldW = m_width, oldH = m_height;
    D3DPRESENT_PARAMETERS& pp = m_info.presentParameters;
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    m_width = width;
    m_height = height;
    // The whole reset sequence: resources of the default pool must go first.
    if (!Reset()) {
        PrintError("CDGControlBody::ReSizeWindow : ウィンドウサイズの変更に失敗しました。\n");
        pp.BackBufferWidth = static_cast<UINT>(oldW);
        pp.BackBufferHeight = static_cast<UINT>(oldH);
        m_width = oldW;
        m_height = oldH;
        return 0;
    }
    return 1;
}

_DGDeviceInfo* CDGControlBody::GetDeviceInfo()
{
    return &m_info;
}

int CDGControlBody::GetBackBufferWidth()
{
    return static_cast<int>(m_info.presentParameters.BackBufferWidth);
}

int CDGControlBody::GetBackBufferHeight()
{
    return static_cast<int>(m_info.presentParameters.BackBufferHeight);
}

int CDGControlBody::Reset()
{
    // Release holds the same lock, and both hold it across all their steps. Because the lock is
    // recursive, code that already holds it may still call Reset.
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    IDirect3DDevice9* d = m_info.pDevice;
    if (!d) return 0;
    // The device's own bindings would keep resources alive through the reset.
    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    d->SetIndices(nullptr);
    // The back buffer becomes render target 0 again, so no render-target resource stays bound
    // while it drops its surfaces.
    IDirect3DSurface9* back = nullptr;
    if (SUCCEEDED(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        d->SetRenderTarget(0, back);
        back->Release();
    }
    // Textures, render targets, 3D objects and then text windows each drop their device-bound
    // part. The first failure returns 0 before the device is reset.
    for (int32_t i = 0; i < m_textures.GetCount(); ++i) {
        CDGTexture* t = *m_textures.GetAt(i);
        if (t && !t->PrepareReset()) {
            PrintError("CDGControlBody::Reset : DGTexture[%d]のPrepareReset()に失敗しました。\n", i);
            return 0;
        }
    }
    for (int32_t i = 0; i < m_renderTargets.GetCount(); ++i) {
        CDGRenderTarget* r = *m_renderTargets.GetAt(i);
        if (r && !r->PrepareReset()) {
            PrintError("CDGControlBody::Reset : DGRenderTarget[%d]のPrepareReset()に失敗しました。\n", i);
            return 0;
        }
    }
    for (int32_t i = 0; i < m_objects.GetCount(); ++i) {
        C3DObject* o = *m_objects.GetAt(i);
        if (o && !o->PrepareReset()) {
            PrintError("CDGControlBody::Reset : 3DObject[%d]のPrepareReset()に失敗しました。\n", i);
            return 0;
        }
    }
    if (!PrepareResetTextWindows()) return 0;
    m_info.pCurrentTexture = nullptr;
    // A copy again, since Reset may write into the parameters it gets. The kept parameters stay as
    // the layer set them.
    D3DPRESENT_PARAMETERS pp = m_info.presentParameters;
    HRESULT hr = d->Reset(&pp);
    if (FAILED(hr)) {
        PrintError("CDGControlBody::Reset : デバイスロストの状態からの復帰に失敗しました。\n");
        if (hr == D3DERR_DRIVERINTERNALERROR) PrintError("CDGControlBody::Reset : 内部ドライバエラーです。\n");
        else if (hr == D3DERR_DEVICELOST) PrintError("CDGControlBody::Reset : D3DERR_DEVICELOST を返しました。\n");
        else if (hr == D3DERR_DEVICENOTRESET) PrintError("CDGControlBody::Reset : D3DERR_DEVICENOTRESET を返しました。\n");
        else if (hr == D3DERR_INVALIDCALL) PrintError("CDGControlBody::Reset : メソッドの呼び出しが無効です。\n");
        else PrintError("CDGControlBody::Reset : 不明なエラー\n");
        return 0;
    }
    // After the device reset the sequence rebuilds: render state, lights, render targets,
    // textures, 3D objects and finally text windows. Each step needs the device that the earlier
    // steps restored.
    if (!InitializeRenderState()) {
        PrintError("CDGControlBody::Reset : RenderState設定に失敗しました。\n");
        return 0;
    }
    // Null slots of removed lights are skipped, and each light is reapplied by its index.
    for (int32_t i = 0; i < m_lights.GetCount(); ++i) {
        if (*m_lights.GetAt(i) && !ApplyLight(i)) {
            PrintError("CDGControlBody::Reset : ApplyLight[%d]に失敗しました。\n", i);
            return 0;
        }
    }
    for (int32_t i = 0; i < m_renderTargets.GetCount(); ++i) {
        CDGRenderTarget* r = *m_renderTargets.GetAt(i);
        if (r && !r->Reset()) {
            PrintError("CDGControlBody::Reset : DGRenderTarget[%d]のReset()に失敗しました。\n", i);
            return 0;
        }
    }
    for (int32_t i = 0; i < m_textures.GetCount(); ++i) {
        CDGTexture* t = *m_textures.GetAt(i);
        if (t && !t->Reset()) {
            PrintError("CDGControlBody::Reset : DGTexture[%d]のReset()に失敗しました。\n", i);
            return 0;
        }
    }
    for (int32_t i = 0; i < m_objects.GetCount(); ++i) {
        C3DObject* o = *m_objects.GetAt(i);
        // The 3D objects alone receive the device record when they rebuild.
        if (o && !o->Reset(&m_info)) {
            PrintError("CDGControlBody::Reset : 3DObject[%d]のReset()に失敗しました。\n", i);
            return 0;
        }
    }
    // The text windows come back last, and their result is Reset's result.
    return ResetTextWindows();
}

int CDGControlBody::Release()
{
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    // Resources first: their GL objects must go while the device still exists.
    RemoveAllRenderTargets();
    // Only RemoveAllResources decides the return value. The result of RemoveAllRenderTargets is
    // not checked.
    int result = RemoveAllResources();
    // The device is released before the Direct3D object that created it.
    if (m_info.pDevice) m_info.pDevice->Release();
    m_info.pDevice = nullptr;
    if (m_info.pD3D) m_info.pD3D->Release();
    m_info.pD3D = nullptr;
    m_info.coordMode = 0;
    m_info.pCurrentTexture = nullptr;
    m_window = nullptr;
    m_width = m_height = 0;
    m_resizable = 0;
    m_currentRenderTarget = -1;
    return result;
}

int CDGControlBody::StartToDraw()
{
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::StartToDraw : デバイスが取得されていません。\n");
        return 0;
    }
    // BeginScene fails, for example, when a scene is already open; the method then returns 0 and
    // the frame should not be drawn.
    if (FAILED(m_info.pDevice->BeginScene())) {
        PrintError("CDGControlBody::StartToDraw : 描画を開始できませんでした。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::EndToDraw()
{
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::EndToDraw : デバイスが取得されていません。\n");
        return 0;
    }
    if (FAILED(m_info.pDevice->EndScene())) {
        PrintError("CDGControlBody::StartToDraw : 描画を終了できませんでした。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::Clear()
{
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::Clear : デバイスが取得されていません。\n");
        return 0;
    }
    DWORD flags = D3DCLEAR_TARGET | (m_info.zBufferMode == 1 ? D3DCLEAR_ZBUFFER : 0);
    // Clears the whole target, with depth to 1.0 and stencil to 0. The device's result is not
    // checked.
    m_info.pDevice->Clear(0, nullptr, flags, 0xFF000000, 1.0f, 0);
    return 1;
}

int CDGControlBody::ClearZBuffer()
{
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::ClearZBuffer : デバイスが取得されていません。\n");
        return 0;
    }
    // Unlike Clear, this clears depth whatever the kept depth mode and reports the device's
    // result.
    if (FAILED(m_info.pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0))) {
        PrintError("CDGControlBody::ClearZBuffer : Zバッファをクリアできませんでした。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::Flip()
{
    IDirect3DDevice9* d = m_info.pDevice;
    if (!d) {
        PrintError("CDGControlBody::StartToDraw : デバイスが取得されていません。\n");
        return 0;
    }
    // A device that is not ready returns 1 without presenting. The frame is lost but the loop goes
    // on, and CanDeviceReset decides when to reset.
    if (!IsDeviceReady()) {
        PrintMessage("CDGControlBody::Flip : デバイスの描画準備が出来ていないため、処理をスキップします。\n");
        return 1;
    }
    // A movie playing in the window shows over the picture, as its video window would.
    int32_t movieWidth = 0, movieHeight = 0;
    RECT movieRect{};
    // With a window movie frame its pixels, size and rectangle go to the device. Without one,
    // nulls and zero sizes go instead.
    if (GetDShowControl()->GetWindowMovieFrame(m_movieFrame, movieWidth, movieHeight, movieRect))
        d->SetVideoWindowFrame(m_movieFrame.data(), static_cast<UINT>(movieWidth), static_cast<UINT>(movieHeight),
                               &movieRect);
    else
        d->SetVideoWindowFrame(nullptr, 0, 0, nullptr);
    // An internal driver error, an invalid call or an unknown code returns 0. A lost device or one
    // awaiting reset falls through to the clear and returns 1.
    HRESULT hr = d->Present(nullptr, nullptr, nullptr, nullptr);
    if (FAILED(hr)) {
        PrintMessage("CDGControlBody::Flip : フリップに失敗しました。Code=%08X\n", static_cast<unsigned>(hr));
        if (hr == D3DERR_DRIVERINTERNALERROR) {
            PrintError("CDGControlBody::Flip : 内部ドライバエラーです。\n");
            return 0;
        }
        if (hr == D3DERR_INVALIDCALL) {
            PrintError("CDGControlBody::Flip : メソッドの呼び出しが無効です。\n");
            return 0;
        }
        if (hr != D3DERR_DEVICELOST && hr != D3DERR_DEVICENOTRESET) {
            PrintError("CDGControlBody::Flip : 不明なエラー\n");
            return 0;
        }
    }
    // Clearing right after presenting readies the back buffer for the next frame. Depth is cleared
    // only when the kept mode is 1, as in Clear.
    DWORD flags = D3DCLEAR_TARGET | (m_info.zBufferMode == 1 ? D3DCLEAR_ZBUFFER : 0);
    if (FAILED(d->Clear(0, nullptr, flags, 0xFF000000, 1.0f, 0))) {
        PrintError("CDGControlBody::StartToDraw : バックバッファをクリアできませんでした。\n");
        return 0;
    }
    return 1;
}
