/*
 * Turns code page 932 text into glyph bitmaps at the size a LOGFONT-style description asks for.
 * Create resolves a face through ResolveFontFace, opens it with FreeType, derives the em size and
 * cell metrics, and decides whether bold or slant must be synthesised. NextGlyph decodes one or
 * two bytes into a code, Lookup caches one GlyphInfo per code, and Render rasterises on first use
 * and packs the bitmap into CGlyphAtlas pages. Release, which Create runs first, drops the face,
 * the atlas and every cached glyph together.
 */
#include "platform/d3dx/FontFace.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/Cp932.h"

namespace {

// One FreeType library for the process, made on first call; a failed init is kept as null and
// never retried, so every later Create fails.
FT_Library FreeType()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

bool IsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Unicode of one CP932 code (one byte, or lead << 8 | trail); '?' when the
// code page has no such character.
char32_t CodeToUnicode(uint32_t code)
{
    std::string bytes;
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    size_t pos = 0;
    char32_t u = Cp932NextCodePoint(bytes, pos);
    return (u == 0xFFFD || pos != bytes.size()) ? U'?' : u;
}

} // namespace

void CopyFaceName(char (&dst)[32], const char* src)
{
    std::memset(dst, 0, sizeof dst);
    if (!src) return;
    size_t i = 0;
    while (src[i]) {
        size_t len = (IsCp932LeadByte(static_cast<unsigned char>(src[i])) && src[i + 1]) ? 2 : 1;
        // A lead byte followed by a non-NUL byte moves as one two-byte unit, and a unit that would
        // pass byte 31 stops the copy: with 30 bytes copied, a two-byte character would need 32,
        // so the name stays 30 bytes long.
        if (i + len > 31) break;
        std::memcpy(dst + i, src + i, len);
        i += len;
    }
}

// Shelf packing: glyphs go left to right on a shelf as tall as its tallest glyph, shelves stack
// downward, and a new page starts when a shelf would pass the bottom; only the last page receives
// glyphs.
bool CGlyphAtlas::Place(int w, int h, int& page, int& x, int& y)
{
    if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
    if (m_pages.empty()) m_pages.emplace_back();
    Page* p = &m_pages.back();
    // Example: cursorX 495 and a 20-wide glyph need 516 > 512, so the next shelf starts one texel
    // below the tallest glyph of this one.
    if (p->cursorX + w + 1 > kPageSize) { // next shelf
        p->shelfY += p->shelfHeight + 1;
        p->shelfHeight = 0;
        p->cursorX = 1;
    }
    if (p->shelfY + h + 1 > kPageSize) {
        m_pages.emplace_back();
        p = &m_pages.back();
    }
    page = static_cast<int>(m_pages.size()) - 1;
    x = p->cursorX;
    y = p->shelfY;
    p->cursorX += w + 1;
    if (h > p->shelfHeight) p->shelfHeight = h;
    return true;
}

struct CFontRaster::Impl {
    FT_Face face = nullptr;
    bool emboldenSynth = false;
    bool obliqueSynth = false;
    ~Impl()
    {
        if (face) FT_Done_Face(face);
    }
};

CFontRaster::CFontRaster()
{
    std::memset(m_singleDone, 0, sizeof m_singleDone);
}

CFontRaster::~CFontRaster() = default;

void CFontRaster::Release()
{
    m_impl.reset();
    m_match = FontMatch();
    m_cellHeight = m_ascent = 0;
    m_atlas.Clear();
    std::memset(m_singleDone, 0, sizeof m_singleDone);
    m_double.clear();
}

bool CFontRaster::IsCreated() const
{
    return m_impl != nullptr;
}

bool CFontRaster::Create(int height, int width, int weight, bool italic, const char* faceNameCp932)
{
    Release();
    FT_Library lib = FreeType();
    if (!lib) return false;
    FontMatch match;
    if (!ResolveFontFace(faceNameCp932, weight, italic, match)) return false;
    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(lib, match.file.c_str(), match.index, &impl->face) != 0) {
        impl->face = nullptr;
        return false;
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    // The cell is the face's Windows ascent plus descent.
    double upem = face->units_per_EM;
    double asc = face->ascender, desc = -face->descender;
    // FreeType marks a missing OS/2 table with version 0xFFFF; the Windows metrics are used only
    // when they sum above 0.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) asc = os2->usWinAscent, desc = os2->usWinDescent;
    }
    if (asc + desc <= 0) asc = upem * 0.88, desc = upem * 0.12;
    double emY, cell;
    // With upem 2048, ascent 1854 and descent 434 (sum 2288): height 20 keeps cell 20 and gives
    // emY 17.9; height -16 gives emY 16 and cell floor(17.875 + 0.5) = 18; height 0 sizes the em
    // for a 16-pixel cell.
    if (height > 0) {
        cell = height;
        emY = height * upem / (asc + desc);
    } else {
        emY = height < 0 ? -height : 16.0 * upem / (asc + desc);
        cell = std::floor(emY * (asc + desc) / upem + 0.5);
    }
    double emX = emY;
    // A positive width sizes the horizontal em so the digit 0 advances by width pixels: a
    // 1139-unit advance and width 8 give emX 8 × 2048 / 1139 ≈ 14.4; without a digit half an em is
    // assumed.
    if (width > 0) {
        double ref = 0;
        FT_UInt zero = FT_Get_Char_Index(face, '0');
        if (zero && FT_Load_Glyph(face, zero, FT_LOAD_NO_SCALE) == 0) ref = face->glyph->metrics.horiAdvance;
        if (ref <= 0) ref = upem / 2;
        emX = width * upem / ref;
    }
    // Sizes are 26.6 fixed point at 72 dpi, so one point is one pixel.
    if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                         static_cast<FT_F26Dot6>(std::lround(emY * 64)), 72, 72) != 0)
        return false;
    // fontconfig reports a synthesised weight and slant as the face's own, so
    // ask the face.
    match.boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    match.italicFace = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    impl->emboldenSynth = weight >= 600 && !match.boldFace;
    impl->obliqueSynth = italic && !match.italicFace;
    m_cellHeight = static_cast<int>(cell);
    m_ascent = static_cast<int>(std::floor(cell * asc / (asc + desc) + 0.5));
    m_match = match;
    m_impl = std::move(impl);
    return true;
}

GlyphInfo CFontRaster::Render(uint32_t code)
{
    GlyphInfo g;
    if (!m_impl) return g;
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, CodeToUnicode(code));
    FT_Int32 flags = FT_LOAD_DEFAULT;
    // Slanting needs an outline, so embedded bitmaps are skipped while oblique synthesis is on.
    if (m_impl->obliqueSynth) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (m_impl->obliqueSynth) FT_GlyphSlot_Oblique(slot);
    if (m_impl->emboldenSynth) FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    // Rounds the 26.6 advance to whole pixels: 600 becomes (600 + 32) >> 6 = 9.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    // Blank glyphs such as a space keep their advance but get no atlas place, so page stays -1; a
    // bitmap too large for a page ends the same way.
    if (bm.width == 0 || bm.rows == 0) return g;
    int page, x, y;
    if (!m_atlas.Place(static_cast<int>(bm.width), static_cast<int>(bm.rows), page, x, y)) return g;
    CGlyphAtlas::Page& p = m_atlas.GetPage(page);
    for (unsigned row = 0; row < bm.rows; ++row) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        uint8_t* dst = p.alpha.data() + static_cast<size_t>(y + row) * CGlyphAtlas::kPageSize + x;
        for (unsigned col = 0; col < bm.width; ++col) {
            // Mono bitmaps unpack one bit per pixel, high bit first; gray ones with fewer levels
            // scale to 0..255, so with 16 levels the value 15 becomes 255.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[col] = static_cast<uint8_t>(bm.num_grays == 256 ? src[col] : src[col] * 255 / (bm.num_grays - 1));
        }
    }
    p.dirty = true;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    // FreeType measures the bitmap top up from the baseline; subtracting it from the ascent
    // measures from the cell top, e.g. ascent 15 and bitmap top 12 give 3.
    g.top = m_ascent - slot->bitmap_top;
    g.page = page;
    g.x = x;
    g.y = y;
    return g;
}

// Each code is rendered at most once, failures included: an empty GlyphInfo is cached and returned
// again. References stay valid until Release, as array slots and unordered_map elements do not
// move on insertion.
const GlyphInfo& CFontRaster::Lookup(uint32_t code)
{
    if (code < 256) {
        if (!m_singleDone[code]) {
            m_single[code] = Render(code);
            m_singleDone[code] = true;
        }
        return m_single[code];
    }
    auto it = m_double.find(code);
    if (it == m_double.end()) it = m_double.emplace(code, Render(code)).first;
    return it->second;
}

const GlyphInfo& CFontRaster::NextGlyph(const char* text, size_t len, size_t& pos)
{
    unsigned char c = static_cast<unsigned char>(text[pos]);
    uint32_t code = c;
    // Requires pos < len. A lead byte pairs only with a trail byte inside len; otherwise it is
    // taken alone as a one-byte code.
    if (IsCp932LeadByte(c) && pos + 1 < len && IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
        code = (static_cast<uint32_t>(c) << 8) | static_cast<unsigned char>(text[pos + 1]);
        pos += 2;
    } else {
        pos += 1;
    }
    return Lookup(code);
}

int CFontRaster::MeasureWidth(const char* text, size_t len)
{
    int w = 0;
    size_t pos = 0;
    while (pos < len && text[pos]) w += NextGlyph(text, len, pos).advance;
    return w;
}
