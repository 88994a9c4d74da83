// The GDI text subset, drawn through the same glyph renderer as the D3DX
// fonts: a device context stands for the device's current render target; a
// font comes from a LOGFONTA; TextOutA draws CP932 text with its top-left
// corner at (x, y) in the text colour (no alpha: text is opaque).
#pragma once
#include "platform/d3d/D3D9.h"
#include "platform/d3d/Gdi.h"

typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

#define TRANSPARENT 1
#define OPAQUE 2
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL

#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

struct HFONT__;
typedef HFONT__* HFONT;
typedef void* HGDIOBJ;

// The device context of a render target: what a surface's GetDC gives. Null
// without a device.
HDC GdiCreateDeviceDC(IDirect3DDevice9* device);
// Gives the context back (a surface's ReleaseDC); any font selected stays the
// caller's to delete.
BOOL GdiReleaseDeviceDC(HDC dc);

// Null when no face can be found or sized for the description.
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Selecting a font returns the previous one (null at first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Both return the previous value; OPAQUE (the default) fills the text's cells
// with white first.
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// FALSE without a font or when the device refuses the draw.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);

// Fonts are rasterised once per description and device and kept; this lets
// the kept glyph textures go (before the device is reset or given up).
void GdiFlushFontCache();
