// Fonts for the D3DX font and GDI text stand-ins: face names resolved through
// fontconfig, glyphs rasterised with FreeType from code page 932 text and kept
// in alpha atlas pages that the graphics side puts into textures.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontMatch.h"

// Alpha pages the glyph bitmaps are packed into.
class CGlyphAtlas {
public:
    static constexpr int kPageSize = 512;

    struct Page {
        std::vector<uint8_t> alpha = std::vector<uint8_t>(kPageSize * kPageSize, 0);
        bool dirty = true; // set when pixels changed since the last ClearDirty
        int shelfY = 1, shelfHeight = 0, cursorX = 1;
    };

    // Finds room for a w x h bitmap (one empty texel around it); false when
    // the bitmap is larger than a page.
    bool Place(int w, int h, int& page, int& x, int& y);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const Page& GetPage(int i) const { return m_pages[i]; }
    Page& GetPage(int i) { return m_pages[i]; }
    void Clear() { m_pages.clear(); }

private:
    std::vector<Page> m_pages;
};

struct GlyphInfo {
    int left = 0;    // bitmap x relative to the pen
    int top = 0;     // bitmap y relative to the top of the cell
    int width = 0;   // bitmap size; 0 for blank glyphs
    int height = 0;
    int advance = 0; // pen movement in pixels
    int page = -1;   // atlas place
    int x = 0, y = 0;
};

// One face at one size, as a LOGFONT describes it: a positive height is the
// cell height, a negative one the character (em) height, 0 a default; width 0
// keeps the face's own proportions, otherwise it is the width of a digit.
class CFontRaster {
public:
    CFontRaster();
    ~CFontRaster();
    CFontRaster(const CFontRaster&) = delete;
    CFontRaster& operator=(const CFontRaster&) = delete;

    bool Create(int height, int width, int weight, bool italic, const char* faceNameCp932);
    void Release();
    bool IsCreated() const;

    int GetCellHeight() const { return m_cellHeight; }
    int GetAscent() const { return m_ascent; }
    const FontMatch& GetMatch() const { return m_match; }

    // Decodes the character at text[pos] (one byte, or a lead and trail byte)
    // and returns its glyph, rasterised and placed in the atlas on first use;
    // pos moves past the character. A lead byte without a valid trail byte is
    // one broken character. Never null.
    const GlyphInfo& NextGlyph(const char* text, size_t len, size_t& pos);

    // Pixel width of a CP932 string (up to len bytes, no line breaks).
    int MeasureWidth(const char* text, size_t len);

    CGlyphAtlas& GetAtlas() { return m_atlas; }

private:
    const GlyphInfo& Lookup(uint32_t code);
    GlyphInfo Render(uint32_t code);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    FontMatch m_match;
    int m_cellHeight = 0;
    int m_ascent = 0;
    CGlyphAtlas m_atlas;
    GlyphInfo m_single[256];
    bool m_singleDone[256];
    std::unordered_map<uint32_t, GlyphInfo> m_double;
};

// Copies a CP932 face name into a 32-byte field, cut on a character boundary
// so that it keeps its terminator (at most 31 bytes).
void CopyFaceName(char (&dst)[32], const char* src);
