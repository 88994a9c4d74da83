// A text window: a font plus a rectangle of scrolling text lines, drawn with
// a D3DX font, or through a device context in GDI text mode.
#pragma once
#include <cstdarg>

#include "base/Utils.h"
#include "media/graphics/DGControl.h"
#include "platform/d3dx/D3DXFont.h"
#include "platform/d3dx/Gdi.h"

class CTextWindow : public CUtils {
public:
    CTextWindow();
    ~CTextWindow() override;

    int Initialize(_DGDeviceInfo* pDeviceInfo, const RECT* rect, int lineSize, int width, int height, BOOL bold,
                   BOOL italic, const char* faceName);
    int Initialize(_DGDeviceInfo* pDeviceInfo, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font);
    int CreateFont(_DGDeviceInfo* pDeviceInfo, const D3DXFONT_DESCA* font);
    int SetSize(int lines, int size);
    int AddString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int CatString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int AddStringV(const char* format, va_list args);
    int CatStringV(const char* format, va_list args);
    int Draw(_DGDeviceInfo* pDeviceInfo);
    int DrawString(_DGDeviceInfo* pDeviceInfo, const char* text, int x, int y, D3DCOLOR colour);
    int DrawStringShadow(_DGDeviceInfo* pDeviceInfo, const char* text, int x, int y, D3DCOLOR colour, D3DCOLOR shadow);
    int PrepareReset();
    int Reset(_DGDeviceInfo* pDeviceInfo);
    int Release();

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }
    int GetCharHeight() const { return m_charHeight; }
    int GetLineCount() const { return m_lineCount; }
    // Line n (0 the oldest), null outside the window.
    const char* GetLine(int n) const { return n >= 0 && n < m_lineCount ? m_lines[n] : nullptr; }
    const LOGFONTA& GetFontDesc() const { return m_logFont; }

private:
    int Init(_DGDeviceInfo* pDeviceInfo, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font);
    int DrawGdi(_DGDeviceInfo* pDeviceInfo, const char* text, int x, int y, D3DCOLOR colour);
    void FreeLines();

    CGStr m_name;
    int m_lineCount;
    int m_lineSize;
    int m_charHeight;
    char** m_lines;
    RECT m_rect;
    int m_format;
    D3DCOLOR m_colour;
    LOGFONTA m_logFont;
    ID3DXFont* m_font;
    int m_gdiText; // the mode the font was made for
};
