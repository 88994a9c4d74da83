/*
 * Emulates the GDI text calls on top of CGlyphRenderer. A device context holds a device, the
 * selected font, the background mode and the text colour; a font handle holds only its
 * description's bytes. Rasters live in a process-wide cache keyed by those bytes, and renderers in
 * one keyed by raster and device, so handles with equal descriptions share glyphs, and a handle
 * outlives GdiFlushFontCache because TextOutA rebuilds a missing raster from its key.
 */
#include "platform/d3dx/Gdi.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/d3dx/D3DXFont.h"

struct HDC__ {
    IDirect3DDevice9* device = nullptr;
    HFONT font = nullptr;
    int bkMode = OPAQUE;
    COLORREF textColour = 0;
};

struct HFONT__ {
    std::string key; // the description's bytes
};

namespace {

// Rasters by description, glyph textures by raster and device. Main thread
// only, like every drawing call.
struct Cache {
    std::map<std::string, std::unique_ptr<CFontRaster>> rasters;
    std::map<std::pair<const CFontRaster*, IDirect3DDevice9*>, std::unique_ptr<CGlyphRenderer>> renderers;
};

Cache& TheCache()
{
    static Cache* cache = new Cache; // kept to the end: textures must not outlive the GL context at exit
    return *cache;
}

constexpr size_t kMaxFonts = 32;

std::string KeyOf(const LOGFONTA& f)
{
    LOGFONTA k = f;
    // Bytes after the terminator must not make two equal names differ.
    size_t n = strnlen(f.lfFaceName, LF_FACESIZE - 1);
    std::memset(k.lfFaceName, 0, sizeof k.lfFaceName);
    std::memcpy(k.lfFaceName, f.lfFaceName, n);
    return std::string(reinterpret_cast<const char*>(&k), sizeof k);
}

std::unique_ptr<CFontRaster> MakeRaster(const std::string& key)
{
    LOGFONTA k;
    std::memcpy(&k, key.data(), sizeof k);
    auto raster = std::make_unique<CFontRaster>();
    if (!raster->Create(k.lfHeight, k.lfWidth, k.lfWeight, k.lfItalic != 0, k.lfFaceName)) return nullptr;
    return raster;
}

} // namespace

HDC GdiCreateDeviceDC(IDirect3DDevice9* device)
{
    if (!device) return nullptr;
    HDC dc = new HDC__;
    dc->device = device;
    return dc;
}

BOOL GdiReleaseDeviceDC(HDC dc)
{
    delete dc;
    return TRUE;
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) return nullptr;
    std::string key = KeyOf(*font);
    Cache& c = TheCache();
    if (!c.rasters.count(key)) {
        // The 33rd distinct description flushes every raster and renderer, not just one; older
        // handles rebuild theirs on their next TextOutA.
        if (c.rasters.size() >= kMaxFonts) GdiFlushFontCache();
        auto raster = MakeRaster(key);
        if (!raster) return nullptr;
        c.rasters.emplace(key, std::move(raster));
    }
    // Each call makes a new handle even for a known description; such handles share the cached
    // raster.
    HFONT f = new HFONT__;
    f->key = std::move(key);
    return f;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc) return nullptr;
    HFONT old = dc->font;
    dc->font = static_cast<HFONT>(object);
    return old;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object) return FALSE;
    delete static_cast<HFONT>(object);
    return TRUE;
}

int SetBkMode(HDC dc, int mode)
{
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->textColour;
    // The top byte is dropped, keeping only red, green and blue.
    dc->textColour = colour & 0xFFFFFF;
    return old;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count)
{
    if (!dc || !dc->font || !text) return FALSE;
    Cache& c = TheCache();
    auto r = c.rasters.find(dc->font->key);
    if (r == c.rasters.end()) { // flushed since the font was made
        auto raster = MakeRaster(dc->font->key);
        if (!raster) return FALSE;
        r = c.rasters.emplace(dc->font->key, std::move(raster)).first;
    }
    CFontRaster& raster = *r->second;
    // operator[] inserts an empty slot on first use, filled on the next line.
    auto& renderer = c.renderers[{&raster, dc->device}];
    if (!renderer) renderer = std::make_unique<CGlyphRenderer>(dc->device);
    if (count < 0) count = static_cast<int>(std::strlen(text));
    // The 1 by 1 rectangle only anchors the top-left corner; with DT_NOCLIP the text runs past it.
    RECT rect{x, y, x + 1, y + 1};
    // The DT_CALCRECT pass grows the rectangle to the text's cells, which the device then clears
    // to opaque white.
    if (dc->bkMode == OPAQUE) {
        RECT cells = rect;
        renderer->Draw(raster, text, count, &cells, DT_CALCRECT | DT_SINGLELINE, 0);
        D3DRECT box{cells.left, cells.top, cells.right, cells.bottom};
        dc->device->Clear(1, &box, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    }
    const COLORREF t = dc->textColour;
    const D3DCOLOR colour = D3DCOLOR_ARGB(255, GetRValue(t), GetGValue(t), GetBValue(t));
    // An empty string counts as success even though nothing is drawn.
    return renderer->Draw(raster, text, count, &rect, DT_NOCLIP | DT_SINGLELINE, colour) > 0 || count == 0;
}

void GdiFlushFontCache()
{
    Cache& c = TheCache();
    // Renderers go first, so none outlives the raster whose address forms its key.
    c.renderers.clear();
    c.rasters.clear();
}
