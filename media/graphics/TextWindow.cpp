/*
 * Keeps a fixed ring of text lines that scrolls upwards, and draws them as one block inside a
 * rectangle. Initialize builds a font from a description, sizes the lines from the rectangle
 * height and the character height, and calls Release on any failure. AddString rotates in a fresh
 * bottom line, and CatString appends to that line. Both cut text to whole CP932 characters, so no
 * line ends in half a double-byte character. Fonts come from D3DX, or, when the device asks for
 * GDI text, are rebuilt from the stored LOGFONT on each DrawString.
 */
#include "media/graphics/TextWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/LogFile.h"
#include "platform/Cp932.h"

namespace {

// Length of the longest prefix of text (at most limit bytes) that ends on a
// whole CP932 character.
size_t WholeCharacters(const char* text, size_t limit)
{
    // A lead byte counts two bytes and any other byte one. Example: "A" followed by a lead byte,
    // with limit 2, gives 1, because the two-byte character would end past the limit.
    size_t i = 0;
    while (i < limit && text[i]) {
        size_t len = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        // A lead byte directly before the terminator is half a character and is dropped as well.
        if (i + len > limit || (len == 2 && !text[i + 1])) break;
        i += len;
    }
    return i;
}

// A line cut by the buffer's end may end in half a character: drop that half.
void CutBrokenTail(char* line)
{
    // Applied after vsnprintf, which truncates by bytes and can split a double-byte character at
    // the buffer's end.
    line[WholeCharacters(line, std::strlen(line))] = '\0';
}

} // namespace

CTextWindow::CTextWindow()
    : m_lineCount(0), m_lineSize(0), m_charHeight(0), m_lines(nullptr), m_rect{0, 0, 0, 0}, m_format(0),
      m_colour(0xFFFFFFFF), m_font(nullptr), m_gdiText(0)
{
    std::memset(&m_logFont, 0, sizeof m_logFont);
}

CTextWindow::~CTextWindow()
{
    Release();
}

void CTextWindow::FreeLines()
{
    if (m_lines) {
        // SetSize value-initialises the pointer array, so entries it never filled are null and
        // delete[] on them does nothing.
        for (int i = 0; i < m_lineCount; ++i) delete[] m_lines[i];
        delete[] m_lines;
    }
    m_lines = nullptr;
    m_lineCount = 0;
    m_lineSize = 0;
}

int CTextWindow::Release()
{
    m_name.Clear();
    FreeLines();
    if (m_font) m_font->Release();
    m_font = nullptr;
    m_charHeight = 0;
    m_rect = RECT{0, 0, 0, 0};
    m_format = 0;
    m_colour = 0xFFFFFFFF;
    std::memset(&m_logFont, 0, sizeof m_logFont);
    m_gdiText = 0;
    return 1;
}

// Any earlier font is released first, so on failure m_font is null rather than stale.
int CTextWindow::CreateFont(_DGDeviceInfo* pDeviceInfo, const D3DXFONT_DESCA* d)
{
    if (m_font) m_font->Release();
    m_font = nullptr;
    if (!pDeviceInfo || !d) {
        PrintError("CTextWindow::CreateFont : フォント作成に失敗しました。\n");
        return 0;
    }
    std::memset(&m_logFont, 0, sizeof m_logFont);
    m_logFont.lfHeight = d->Height;
    m_logFont.lfWidth = static_cast<LONG>(d->Width);
    m_logFont.lfWeight = static_cast<LONG>(d->Weight);
    m_logFont.lfItalic = d->Italic ? 1 : 0;
    m_logFont.lfCharSet = d->CharSet;
    m_logFont.lfOutPrecision = d->OutputPrecision;
    m_logFont.lfQuality = d->Quality;
    m_logFont.lfPitchAndFamily = d->PitchAndFamily;
    // The LOGFONT is stored for every mode: GDI drawing and Reset both rebuild their fonts from
    // it.
    CopyFaceName(m_logFont.lfFaceName, d->FaceName);
    m_charHeight = d->Height;
    m_gdiText = pDeviceInfo->gdiText;
    // In GDI text mode no D3DX font is made; m_font stays null.
    if (m_gdiText) return 1;
    D3DXFONT_DESCA desc = *d;
    // The face name is passed as it was stored in the LOGFONT, so the D3DX font and a later GDI
    // font are asked for the same name.
    CopyFaceName(desc.FaceName, m_logFont.lfFaceName);
    if (!pDeviceInfo->pDevice || FAILED(D3DXCreateFontIndirectA(pDeviceInfo->pDevice, &desc, &m_font))) {
        m_font = nullptr;
        PrintError("CTextWindow::CreateFont : フォント作成に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CTextWindow::Initialize(_DGDeviceInfo* pDeviceInfo, const RECT* rect, int lineSize, int width, int height,
                            BOOL bold, BOOL italic, const char* faceName)
{
    D3DXFONT_DESCA d{};
    d.Height = height;
    d.Width = static_cast<UINT>(width);
    // Only exactly 1 counts as bold; any other non-zero BOOL gives a normal weight.
    d.Weight = bold == 1 ? FW_BOLD : FW_NORMAL;
    d.MipLevels = D3DX_DEFAULT;
    d.Italic = italic;
    d.CharSet = DEFAULT_CHARSET;
    d.OutputPrecision = OUT_DEVICE_PRECIS;
    CopyFaceName(d.FaceName, faceName);
    return Init(pDeviceInfo, rect, lineSize, &d);
}

int CTextWindow::Initialize(_DGDeviceInfo* pDeviceInfo, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font)
{
    return Init(pDeviceInfo, rect, lineSize, font);
}

int CTextWindow::Init(_DGDeviceInfo* pDeviceInfo, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font)
{
    if (!CreateFont(pDeviceInfo, font)) {
        PrintError("CTextWindow::Initialize : フォントを作成できませんでした。\n");
        Release();
        return 0;
    }
    m_rect = rect ? *rect : RECT{0, 0, 0, 0};
    // A negative (character) height or a rectangle upside down gives no line.
    int lines = m_charHeight > 0 ? (m_rect.bottom - m_rect.top) / m_charHeight : 0;
    if (lines <= 0) {
        PrintError("CTextWindow::Initialize : 描画矩形が小さすぎます。\n");
        Release();
        return 0;
    }
    if (!SetSize(lines, lineSize)) {
        PrintError("CTextWindow::Initialize : サイズ設定に失敗しました。\n");
        Release();
        return 0;
    }
    return 1;
}

int CTextWindow::SetSize(int lines, int size)
{
    FreeLines();
    // Zero lines is accepted and leaves no buffers, so AddString and CatString then refuse.
    if (lines == 0) return 1;
    if (size <= 0) {
        PrintError("CTextWindow::SetSize : 文字列バッファのサイズが０です。\n");
        return 0;
    }
    if (lines < 0) {
        PrintError("CTextWindow::SetSize : ポインタ配列が確保できませんでした。\n");
        return 0;
    }
    m_lines = new (std::nothrow) char*[static_cast<size_t>(lines)]();
    if (!m_lines) {
        PrintError("CTextWindow::SetSize : ポインタ配列が確保できませんでした。\n");
        return 0;
    }
    // The count is set before the buffers are made, so FreeLines can free the ones already
    // allocated if a later allocation fails.
    m_lineCount = lines;
    m_lineSize = size;
    for (int i = 0; i < lines; ++i) {
        m_lines[i] = new (std::nothrow) char[static_cast<size_t>(size)]();
        if (!m_lines[i]) {
            PrintError("CTextWindow::SetSize : 文字列バッファを確保できませんでした。\n");
            FreeLines();
            return 0;
        }
    }
    return 1;
}

int CTextWindow::AddString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = AddStringV(format, args);
    va_end(args);
    return r;
}

int CTextWindow::CatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = CatStringV(format, args);
    va_end(args);
    return r;
}

int CTextWindow::AddStringV(const char* format, va_list args)
{
    if (!m_lines) {
        PrintError("CTextWindow::AddString : サイズ初期化前です。\n");
        return 0;
    }
    // The pointers shift up one place and the oldest buffer is reused as the newest: with 3 lines,
    // [a, b, c] becomes [b, c, a], and a is then cleared.
    char* oldest = m_lines[0];
    std::memmove(m_lines, m_lines + 1, sizeof(char*) * static_cast<size_t>(m_lineCount - 1));
    m_lines[m_lineCount - 1] = oldest;
    std::fill_n(oldest, m_lineSize, '\0');
    if (format) {
        // vsnprintf writes at most m_lineSize - 1 characters plus the terminator, cutting longer
        // output.
        std::vsnprintf(oldest, static_cast<size_t>(m_lineSize), format, args);
        CutBrokenTail(oldest);
    }
    return 1;
}

int CTextWindow::CatStringV(const char* format, va_list args)
{
    if (!m_lines) {
        PrintError("CTextWindow::CatString : サイズ初期化前です。\n");
        return 0;
    }
    char* text = new (std::nothrow) char[static_cast<size_t>(m_lineSize)]();
    if (!text) {
        PrintError("CTextWindow::CatString : 文字列用バッファを作成できませんでした。\n");
        return 0;
    }
    if (format) std::vsnprintf(text, static_cast<size_t>(m_lineSize), format, args);
    // Only what still fits the line, in whole characters.
    char* line = m_lines[m_lineCount - 1];
    size_t used = std::strlen(line);
    // used is at most m_lineSize - 1 because every line is kept terminated. Example: size 8 and
    // "abcde" leave room for 2 bytes.
    size_t room = static_cast<size_t>(m_lineSize) - 1 - used;
    size_t n = WholeCharacters(text, room);
    std::memcpy(line + used, text, n);
    line[used + n] = '\0';
    delete[] text;
    return 1;
}

int CTextWindow::Draw(_DGDeviceInfo*)
{
    if (!m_font) {
        PrintError("CTextWindow : 初期化前です。\n");
        return 0;
    }
    if (m_charHeight == 0) {
        PrintError("CTextWindow::Draw : フォーマット指定がされていないか、文字高さに 0 が指定されました。\n");
        return 0;
    }
    // Each line gives at most m_lineSize - 1 bytes, and each line but the last adds a newline.
    // Example: 3 lines of size 8 need at most 3 * 7 + 2 + 1 = 24 bytes, exactly the buffer.
    const size_t size = static_cast<size_t>(m_lineSize) * static_cast<size_t>(m_lineCount);
    char* text = new (std::nothrow) char[size]();
    if (!text) {
        PrintError("CTextWindow : テキスト用一時バッファを確保できませんでした。\n");
        return 0;
    }
    size_t pos = 0;
    for (int i = 0; i < m_lineCount; ++i) {
        size_t len = strnlen(m_lines[i], static_cast<size_t>(m_lineSize) - 1);
        std::memcpy(text + pos, m_lines[i], len);
        pos += len;
        if (i + 1 < m_lineCount) text[pos++] = '\n';
    }
    text[pos] = '\0';
    RECT r = m_rect;
    // A copy of the rectangle is passed, so m_rect itself is never handed to the drawing call.
    m_font->DrawTextA(nullptr, text, -1, &r, static_cast<DWORD>(m_format), m_colour);
    delete[] text;
    return 1;
}

int CTextWindow::DrawString(_DGDeviceInfo* pDeviceInfo, const char* text, int x, int y, D3DCOLOR colour)
{
    if (!pDeviceInfo || !text) return 0;
    // The coordinates are relative to the viewport and are moved into it for both GDI and D3DX
    // drawing.
    x += static_cast<int>(pDeviceInfo->viewport.X);
    y += static_cast<int>(pDeviceInfo->viewport.Y);
    if (pDeviceInfo->gdiText) return DrawGdi(pDeviceInfo, text, x, y, colour);
    if (!m_font) {
        PrintError("CTextWindow::DrawString : 初期化前です。\n");
        return 0;
    }
    // A 1 x 1 rectangle with DT_NOCLIP only places the text at (x, y); nothing is clipped to it.
    RECT r{x, y, x + 1, y + 1};
    m_font->DrawTextA(nullptr, text, -1, &r, DT_NOCLIP, colour);
    return 1;
}

int CTextWindow::DrawGdi(_DGDeviceInfo* pDeviceInfo, const char* text, int x, int y, D3DCOLOR colour)
{
    D3DFORMAT f = pDeviceInfo->displayMode.Format;
    // GDI text is drawn only on these display formats; any other format returns 0 before the
    // device context is taken.
    if (f != D3DFMT_R8G8B8 && f != D3DFMT_X8R8G8B8 && f != D3DFMT_R5G6B5 && f != D3DFMT_X1R5G5B5) {
        PrintError("CTextWindow::DrawString : 画面モードが対応しないため、テキストを描画できません\n");
        return 0;
    }
    HDC dc = CDGControl::GetDC(pDeviceInfo);
    if (!dc) {
        PrintError("CTextWindow::DrawString : デバイスコンテキストの取得に失敗しました。\n");
        return 0;
    }
    HFONT font = CreateFontIndirectA(&m_logFont);
    if (!font) {
        PrintError("CTextWindow::DrawString : フォントの作成に失敗しました。\n");
    } else {
        // The old font, background mode and colour are put back in reverse order before the
        // context is released.
        HGDIOBJ oldFont = SelectObject(dc, font);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        // The colour's alpha has no place in GDI.
        COLORREF oldColour = SetTextColor(dc, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        if (!TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))))
            PrintError("CTextWindow::DrawString : フォントの描画に失敗しました。\n");
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    // The context is released even when font creation failed, and the call still returns 1.
    if (!CDGControl::ReleaseDC(pDeviceInfo, dc)) {
        PrintError("CTextWindow::DrawString : デバイスコンテキストの開放に失敗しました。\n");
        PrintError("                          無視して続行します。\n");
    }
    return 1;
}

int CTextWindow::DrawStringShadow(_DGDeviceInfo* pDeviceInfo, const char* text, int x, int y, D3DCOLOR colour,
                                  D3DCOLOR shadow)
{
    // Four copies one pixel left, right, up and down give an outline, and the text in its own
    // colour is drawn last so it lies on top.
    DrawString(pDeviceInfo, text, x - 1, y, shadow);
    DrawString(pDeviceInfo, text, x + 1, y, shadow);
    DrawString(pDeviceInfo, text, x, y - 1, shadow);
    DrawString(pDeviceInfo, text, x, y + 1, shadow);
    DrawString(pDeviceInfo, text, x, y, colour);
    return 1;
}

int CTextWindow::PrepareReset()
{
    // The font is released before a device reset and made again by Reset afterwards.
    if (m_font) m_font->Release();
    m_font = nullptr;
    return 1;
}

int CTextWindow::Reset(_DGDeviceInfo* pDeviceInfo)
{
    // A character height of 0 is left only by the constructor and by Release, so this case has no
    // font to rebuild.
    if (!pDeviceInfo || pDeviceInfo->gdiText || m_charHeight == 0) return 1; // GDI mode, or never initialised
    D3DXFONT_DESCA d{};
    d.Height = m_logFont.lfHeight;
    d.Width = static_cast<UINT>(m_logFont.lfWidth);
    // Any weight other than FW_BOLD comes back as FW_NORMAL, matching the two weights Initialize
    // can produce.
    d.Weight = m_logFont.lfWeight == FW_BOLD ? FW_BOLD : FW_NORMAL;
    d.MipLevels = D3DX_DEFAULT;
    d.Italic = m_logFont.lfItalic;
    d.CharSet = DEFAULT_CHARSET;
    d.OutputPrecision = OUT_DEVICE_PRECIS;
    CopyFaceName(d.FaceName, m_logFont.lfFaceName);
    if (!CreateFont(pDeviceInfo, &d)) {
        PrintError("CTextWindow::Reset : フォントの再構築に失敗しました。\n");
        return 0;
    }
    return 1;
}
