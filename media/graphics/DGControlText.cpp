// Text windows of the layer, the GDI device context, and the part of the
// reset and of the table clean-up that belongs to sprites, graphics and text.
#include "media/graphics/DGControlBody.h"
#include "media/graphics/Sprite.h"
#include "media/graphics/TextWindow.h"

#include <new>

void CDGControlBody::DeleteLaterTables()
{
    // Each table is emptied with RemoveAll after its entries are deleted, and the font cache is
    // flushed once all text windows are gone.
    for (int32_t i = 0; i < m_sprites.GetCount(); ++i) delete *m_sprites.GetAt(i);
    m_sprites.RemoveAll();
    for (int32_t i = 0; i < m_graphics.GetCount(); ++i) delete *m_graphics.GetAt(i);
    m_graphics.RemoveAll();
    for (int32_t i = 0; i < m_textWindows.GetCount(); ++i) delete *m_textWindows.GetAt(i);
    m_textWindows.RemoveAll();
    GdiFlushFontCache();
}

int CDGControlBody::PrepareResetTextWindows()
{
    // The font cache is flushed before any window prepares; the loop stops at the first failure,
    // so later windows are left unprepared and 0 is returned.
    GdiFlushFontCache();
    for (int32_t i = 0; i < m_textWindows.GetCount(); ++i) {
        CTextWindow* w = *m_textWindows.GetAt(i);
        if (w && !w->PrepareReset()) {
            PrintError("CDGControlBody::Reset : TextWindow[%d]のPrepareReset()に失敗しました。\n", i);
            return 0;
        }
    }
    return 1;
}

int CDGControlBody::ResetTextWindows()
{
    for (int32_t i = 0; i < m_textWindows.GetCount(); ++i) {
        CTextWindow* w = *m_textWindows.GetAt(i);
        // Each filled window is reset with this layer's device info; as above, the first failure
        // ends the loop with 0.
        if (w && !w->Reset(&m_info)) {
            PrintError("CDGControlBody::Reset : TextWindow[%d]のReset()に失敗しました。\n", i);
            return 0;
        }
    }
    return 1;
}

CTextWindow* CDGControlBody::GetTW(int index)
{
    // Returns null without logging for a bad index or an empty slot, so each caller below logs its
    // own message.
    return index >= 0 && index < m_textWindows.GetCount() ? *m_textWindows.GetAt(index) : nullptr;
}

int CDGControlBody::AddTW(const char* name)
{
    auto* w = new (std::nothrow) CTextWindow;
    if (!w) {
        PrintError("CDGControlBody::AddTW : テキストウィンドウを追加できませんでした。\n");
        return -1;
    }
    return StoreResource(m_textWindows, m_twNames, w, name,
                         "CDGControl::AddTW : テキストウィンドウを配列に追加できませんでした。\n");
}

int CDGControlBody::RemoveTW(int index)
{
    // Results match checkSlot's mapping in the other removes: 0 for a bad index, 1 for an empty
    // slot or a done removal.
    if (index < 0) {
        PrintError("CDGControlBody::RemoveTW : 負のインデックス番号が指定されました。\n");
        return 0;
    }
    if (index >= m_textWindows.GetCount()) {
        PrintError("CDGControlBody::RemoveTextWindow : 指定されたインデックス番号が大きすぎます。\n");
        return 0;
    }
    CTextWindow*& w = *m_textWindows.GetAt(index);
    if (!w) return 1;
    Unregister(m_twNames, w->GetName(), index);
    w->Release();
    delete w;
    w = nullptr;
    return 1;
}

// This overload gives the font as size and style values; the one below takes a D3DX font
// description, and both return 0 for a missing window or a failed Initialize.
int CDGControlBody::InitializeTW(int window, const RECT* rect, int lineSize, int width, int height, BOOL bold,
                                 BOOL italic, const char* faceName)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CTextWindow::InitializeTW : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    if (!w->Initialize(&m_info, rect, lineSize, width, height, bold, italic, faceName)) {
        PrintError("CTextWindow::InitializeTW : テキストウィンドウの初期化に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::InitializeTW(int window, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CTextWindow::InitializeTW : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    if (!w->Initialize(&m_info, rect, lineSize, font)) {
        PrintError("CTextWindow::InitializeTW : テキストウィンドウの初期化に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::AddTWString(int window, const char* format, ...)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CDGControlBody::AddTWString : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    // The variable arguments are passed on as a va_list, and va_end runs before the result is
    // checked, so the list is closed on both outcomes.
    va_list args;
    va_start(args, format);
    int r = w->AddStringV(format, args);
    va_end(args);
    if (!r) PrintError("CDGControlBody::AddTWString : テキストウィンドウに文字列を追加できませんでした。\n");
    return r;
}

int CDGControlBody::CatTWString(int window, const char* format, ...)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CDGControlBody::CatTWString : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    va_list args;
    va_start(args, format);
    int r = w->CatStringV(format, args);
    va_end(args);
    if (!r) PrintError("CDGControlBody::CatTWString : テキストウィンドウに文字列を追加できませんでした。\n");
    return r;
}

int CDGControlBody::GetCharHeight(int window)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CDGControlBody::GetCharHeight : テキストウィンドウを取得できませんでした。\n");
        // -1 keeps a failure apart from any height the window returns.
        return -1;
    }
    return w->GetCharHeight();
}

int CDGControlBody::DrawTW(int window)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CDGControlBody::DrawTW : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    if (!w->Draw(&m_info)) {
        PrintError("CDGControl::DrawTW : テキストウィンドウの描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::DrawString(int window, const char* text, int x, int y, D3DCOLOR colour)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CDGControlBody::DrawString : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    if (!w->DrawString(&m_info, text, x, y, colour)) {
        PrintError("CDGControl::DrawString : テキストウィンドウの描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::DrawStringShadow(int window, const char* text, int x, int y, D3DCOLOR colour, D3DCOLOR shadow)
{
    CTextWindow* w = GetTW(window);
    if (!w) {
        PrintError("CDGControlBody::DrawStringShadow : テキストウィンドウを取得できませんでした。\n");
        return 0;
    }
    if (!w->DrawStringShadow(&m_info, text, x, y, colour, shadow)) {
        PrintError("CDGControl::DrawStringShadow : テキストウィンドウの描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- GDI

// The context draws on the device's current target, which is render target 0.
// Our surfaces count the device's own reference to its target, so a release
// that leaves references is normal here and not taken for a leak.
HDC CDGControl::GetDC(_DGDeviceInfo* pDeviceInfo)
{
    if (!pDeviceInfo) {
        PrintError("CDGControl::GetDC : pDeviceInfo に NULL が指定されました。\n");
        return nullptr;
    }
    if (!pDeviceInfo->pDevice) {
        PrintError("CDGControl::GetDC : 初期化前に呼び出されました。\n");
        return nullptr;
    }
    // GetRenderTarget adds a reference to target 0; it serves here only as a check that the device
    // has a target, and it is released as soon as the DC exists.
    IDirect3DSurface9* target = nullptr;
    if (FAILED(pDeviceInfo->pDevice->GetRenderTarget(0, &target))) {
        PrintError("CDGControl::GetDC : バックバッファを取得できませんでした。\n");
        return nullptr;
    }
    // The context is created from the device itself, not from the fetched surface.
    HDC dc = GdiCreateDeviceDC(pDeviceInfo->pDevice);
    // Released whether or not a DC was made, so the reference taken above is never kept.
    target->Release();
    if (!dc) PrintError("CDGControl::GetDC : HDCを取得できませんでした。\n");
    return dc;
}

int CDGControl::ReleaseDC(_DGDeviceInfo* pDeviceInfo, HDC dc)
{
    if (!pDeviceInfo) {
        PrintError("CDGControl::ReleaseDC : pDeviceInfo に NULL が指定されました。\n");
        return 0;
    }
    // A null DC counts as success, with nothing to free.
    if (!dc) return 1;
    GdiReleaseDeviceDC(dc); // ours to free whatever the device says
    // The device is checked only after the DC is freed, so a DC is released even with no device,
    // though 0 is returned.
    if (!pDeviceInfo->pDevice) {
        PrintError("CDGControl::ReleaseDC : 初期化前に呼び出されました。\n");
        return 0;
    }
    IDirect3DSurface9* target = nullptr;
    // The same fetch and release as in GetDC; it only reports a missing target and does not touch
    // the DC, which is already freed.
    if (FAILED(pDeviceInfo->pDevice->GetRenderTarget(0, &target))) {
        PrintError("CDGControl::ReleaseDC : バックバッファを取得できませんでした。\n");
        return 0;
    }
    target->Release();
    return 1;
}

HDC CDGControlBody::GetDC()
{
    return CDGControl::GetDC(&m_info);
}

int CDGControlBody::ReleaseDC(HDC dc)
{
    return CDGControl::ReleaseDC(&m_info, dc);
}
