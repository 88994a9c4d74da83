/*
 * Draws text through the device as textured quads, one per glyph, and wraps that in a
 * reference-counted font object. The font's raster supplies glyph metrics and atlas pages; the
 * glyph renderer splits the text into lines, places and clips each glyph, groups the quads by
 * atlas page, then uploads any changed page to a managed texture and draws each page's quads with
 * one call. The device state a draw changes is saved before and restored after it.
 * D3DXCreateFontIndirectA returns a font only when its raster is made.
 */
#include "platform/d3dx/D3DXFont.h"

#include <algorithm>
#include <cstring>

namespace {

// Vertices come in screen space (x, y, z, rhw) with a colour and one texture coordinate, the order
// Vertex is filled in below.
constexpr DWORD kTextFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The device state a text draw changes, put back afterwards so the caller's
// state (and the layer's idea of the bound texture) stays true.
class SavedState {
public:
    explicit SavedState(IDirect3DDevice9* d) : m_d(d)
    {
        // Every state SetTextStates changes is read here so the destructor can put back exactly
        // those.
        d->GetFVF(&m_fvf);
        d->GetTexture(0, &m_texture);
        for (size_t i = 0; i < std::size(kRender); ++i) d->GetRenderState(kRender[i], &m_render[i]);
        for (size_t i = 0; i < std::size(kStage); ++i) d->GetTextureStageState(0, kStage[i], &m_stage[i]);
        for (size_t i = 0; i < std::size(kSampler); ++i) d->GetSamplerState(0, kSampler[i], &m_sampler[i]);
    }
    ~SavedState()
    {
        m_d->SetFVF(m_fvf);
        // The texture is bound again before this object's reference to it is dropped, so the
        // device holds it throughout.
        m_d->SetTexture(0, m_texture);
        if (m_texture) m_texture->Release();
        for (size_t i = 0; i < std::size(kRender); ++i) m_d->SetRenderState(kRender[i], m_render[i]);
        for (size_t i = 0; i < std::size(kStage); ++i) m_d->SetTextureStageState(0, kStage[i], m_stage[i]);
        for (size_t i = 0; i < std::size(kSampler); ++i) m_d->SetSamplerState(0, kSampler[i], m_sampler[i]);
    }

    // These lists decide which states are saved; a state set in SetTextStates but missing here
    // stays changed for the caller.
    static constexpr D3DRENDERSTATETYPE kRender[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,   D3DRS_DESTBLEND,
                                                     D3DRS_BLENDOP,          D3DRS_ZENABLE,    D3DRS_CULLMODE,
                                                     D3DRS_ALPHATESTENABLE,  D3DRS_FOGENABLE};
    static constexpr D3DTEXTURESTAGESTATETYPE kStage[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2,
                                                          D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
    static constexpr D3DSAMPLERSTATETYPE kSampler[] = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_ADDRESSU,
                                                       D3DSAMP_ADDRESSV};

private:
    IDirect3DDevice9* m_d;
    DWORD m_fvf = 0;
    IDirect3DTexture9* m_texture = nullptr;
    DWORD m_render[std::size(kRender)]{};
    DWORD m_stage[std::size(kStage)]{};
    DWORD m_sampler[std::size(kSampler)]{};
};

// Coverage alpha is blended over the target with depth, culling, alpha test and fog off, and
// colour and alpha are each the texture times the vertex colour; point sampling keeps glyph texels
// sharp and clamping stops reads past a page's edge from wrapping.
void SetTextStates(IDirect3DDevice9* d)
{
    d->SetFVF(kTextFVF);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE); // text lies over everything
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

} // namespace

CGlyphRenderer::CGlyphRenderer(IDirect3DDevice9* device) : m_device(device) {}

CGlyphRenderer::~CGlyphRenderer()
{
    for (IDirect3DTexture9* t : m_pages)
        if (t) t->Release();
}

// Returns the texture for an atlas page, creating it on first use and uploading it again whenever
// the page is dirty; null for a page outside the atlas or when creation or upload fails.
IDirect3DTexture9* CGlyphRenderer::PageTexture(CFontRaster& raster, int page)
{
    if (page < 0 || page >= raster.GetAtlas().PageCount()) return nullptr;
    // Slots grow on demand and stay null until that page is first drawn.
    if (static_cast<size_t>(page) >= m_pages.size()) m_pages.resize(page + 1, nullptr);
    CGlyphAtlas::Page& p = raster.GetAtlas().GetPage(page);
    const UINT size = CGlyphAtlas::kPageSize;
    if (!m_pages[page]) {
        if (FAILED(m_device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pages[page], nullptr)))
            return nullptr;
        // A new texture holds nothing yet, so the page is forced through the upload below.
        p.dirty = true;
    }
    if (p.dirty) {
        // White with the glyph coverage as alpha: the vertex colour tints it.
        m_upload.resize(static_cast<size_t>(size) * size);
        // Coverage 128, for example, gives 0x80FFFFFF.
        for (size_t i = 0; i < m_upload.size(); ++i) m_upload[i] = (static_cast<uint32_t>(p.alpha[i]) << 24) | 0xFFFFFFu;
        // On failure dirty stays set, so the next draw tries the upload again.
        if (FAILED(D3DTextureUpload(m_pages[page], m_upload.data(), size, size))) return nullptr;
        p.dirty = false;
    }
    return m_pages[page];
}

// Lays out and draws text in rect, or with DT_CALCRECT only measures it; returns the height of the
// text (lines times cell height), or 0 for bad input or when any page fails to draw.
INT CGlyphRenderer::Draw(CFontRaster& raster, const char* text, INT count, RECT* rect, DWORD format, D3DCOLOR color)
{
    if (!text || !rect || !raster.IsCreated()) return 0;
    // A negative count means the text runs to its NUL; otherwise at most count bytes, fewer if a
    // NUL comes first.
    size_t len = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
    // A line feed or carriage return is never a trail byte, so bytes can be scanned.
    std::vector<Line>& lines = m_lines;
    lines.clear();
    const bool single = (format & DT_SINGLELINE) != 0;
    size_t start = 0;
    // Going on to i == len closes the last line, so empty text still gives one empty line and text
    // ending in a line feed gives a last empty line; DT_SINGLELINE keeps it all on one line.
    for (size_t i = 0; i <= len; ++i) {
        if (i == len || (!single && text[i] == '\n')) {
            lines.push_back({start, i, 0});
            start = i + 1;
        }
    }
    // Sums glyph advances; NextGlyph moves pos past one character, and carriage returns and line
    // feeds take no space.
    auto measure = [&](const Line& l) {
        int w = 0;
        size_t pos = l.begin;
        while (pos < l.end) {
            if (text[pos] == '\r' || text[pos] == '\n') {
                ++pos;
                continue;
            }
            w += raster.NextGlyph(text, l.end, pos).advance;
        }
        return w;
    };
    // Widths place right-aligned and centred lines and size a measured rectangle;
    // left-aligned text is laid out without them.
    int widest = 0;
    if (format & (DT_CALCRECT | DT_RIGHT | DT_CENTER))
        for (Line& l : lines) widest = std::max(widest, l.width = measure(l));
    const int cell = raster.GetCellHeight();
    // Example: cell 16 and three lines give total 48.
    const int total = cell * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        // The top-left corner stays and the rectangle is sized to the widest line and all the
        // lines; nothing is drawn.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    // Example: top 0, bottom 100 and total 48 give y = 52 at the bottom and 26 when centred.
    if (format & DT_BOTTOM)
        y = rect->bottom - total;
    else if (format & DT_VCENTER)
        y = (rect->top + rect->bottom - total) / 2;
    const bool clip = !(format & DT_NOCLIP);
    const float inv = 1.0f / CGlyphAtlas::kPageSize;
    std::vector<std::vector<Vertex>>& perPage = m_quads;
    // Per-page lists are reused across calls and only cleared, so their storage is kept.
    for (auto& q : perPage) q.clear();
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_RIGHT)
            x = rect->right - l.width;
        else if (format & DT_CENTER)
            x = (rect->left + rect->right - l.width) / 2;
        size_t pos = l.begin;
        while (pos < l.end) {
            if (text[pos] == '\r' || text[pos] == '\n') {
                ++pos;
                continue;
            }
            const GlyphInfo& g = raster.NextGlyph(text, l.end, pos);
            // A glyph with no bitmap or no atlas page only moves the pen.
            if (g.width > 0 && g.page >= 0) {
                int x1 = x + g.left, y1 = y + g.top, x2 = x1 + g.width, y2 = y1 + g.height;
                int gx = g.x, gy = g.y;
                // Clipping trims the quad to rect and moves the atlas corner by the same amount,
                // so the part shown keeps its own texels instead of the whole glyph being
                // squeezed.
                if (clip) {
                    int cx1 = std::max(x1, static_cast<int>(rect->left)), cy1 = std::max(y1, static_cast<int>(rect->top));
                    int cx2 = std::min(x2, static_cast<int>(rect->right)), cy2 = std::min(y2, static_cast<int>(rect->bottom));
                    gx += cx1 - x1, gy += cy1 - y1;
                    x1 = cx1, y1 = cy1, x2 = cx2, y2 = cy2;
                }
                // A glyph wholly outside rect is empty here and skipped, but its advance still
                // counts.
                if (x2 > x1 && y2 > y1) {
                    // Texel centres on pixel centres (pixel centres are whole coordinates).
                    float u1 = (gx + 0.5f) * inv, v1 = (gy + 0.5f) * inv;
                    float u2 = (gx + (x2 - x1) + 0.5f) * inv, v2 = (gy + (y2 - y1) + 0.5f) * inv;
                    float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
                    float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
                    // Two triangles, tl tr bl and bl tr br, six vertices per glyph.
                    Vertex tl{fx1, fy1, 0, 1, color, u1, v1}, tr{fx2, fy1, 0, 1, color, u2, v1};
                    Vertex bl{fx1, fy2, 0, 1, color, u1, v2}, br{fx2, fy2, 0, 1, color, u2, v2};
                    // Grouping by page lets each page be bound once and drawn with a single call.
                    if (static_cast<size_t>(g.page) >= perPage.size()) perPage.resize(g.page + 1);
                    auto& q = perPage[g.page];
                    q.insert(q.end(), {tl, tr, bl, bl, tr, br});
                }
            }
            x += g.advance;
        }
        y += cell;
    }

    bool ok = true;
    {
        // State is saved before it is changed and restored when saved leaves this block, before
        // the result is returned, also when a page fails.
        SavedState saved(m_device);
        SetTextStates(m_device);
        for (size_t page = 0; page < perPage.size(); ++page) {
            const auto& q = perPage[page];
            if (q.empty()) continue;
            // Pages are uploaded here, after every glyph of the text has been looked up.
            IDirect3DTexture9* tex = PageTexture(raster, static_cast<int>(page));
            // A failing page makes the result 0 but the other pages are still drawn; six vertices
            // per glyph make q.size() / 3 triangles.
            if (!tex || FAILED(m_device->SetTexture(0, tex)) ||
                FAILED(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(q.size() / 3), q.data(),
                                                 sizeof(Vertex))))
                ok = false;
        }
    }
    return ok ? total : 0;
}

ID3DXFont::ID3DXFont(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc)
    : m_device(device), m_desc(desc), m_renderer(device)
{
    // The font holds a reference on the device for its lifetime, given back in the destructor.
    m_device->AddRef();
}

ID3DXFont::~ID3DXFont()
{
    m_device->Release();
}

ULONG ID3DXFont::AddRef()
{
    return ++m_refs;
}

ULONG ID3DXFont::Release()
{
    ULONG left = --m_refs;
    // Deleting the font also releases its device reference.
    if (left == 0) delete this;
    return left;
}

HRESULT ID3DXFont::GetDevice(IDirect3DDevice9** device)
{
    if (!device) return D3DERR_INVALIDCALL;
    *device = m_device;
    // The caller gets its own reference and must release it.
    m_device->AddRef();
    return D3D_OK;
}

HRESULT ID3DXFont::GetDescA(D3DXFONT_DESCA* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return D3D_OK;
}

// The sprite is not used; text is drawn straight through the device.
INT ID3DXFont::DrawTextA(ID3DXSprite*, const char* text, INT count, RECT* rect, DWORD format, D3DCOLOR color)
{
    return m_renderer.Draw(m_raster, text, count, rect, format, color);
}

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font)
{
    // *font is cleared before the other checks, so every later failure leaves it null.
    if (!font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    if (!device || !desc) return D3DERR_INVALIDCALL;
    D3DXFONT_DESCA d = *desc;
    // The copy is cut at its last byte so the raster always gets a terminated face name.
    d.FaceName[LF_FACESIZE - 1] = '\0';
    ID3DXFont* f = new ID3DXFont(device, d);
    if (!f->m_raster.Create(d.Height, static_cast<int>(d.Width), static_cast<int>(d.Weight), d.Italic != FALSE,
                            d.FaceName)) {
        // When the raster cannot be made, the font is released instead of returned.
        f->Release();
        return D3DERR_INVALIDCALL;
    }
    *font = f;
    return D3D_OK;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        const char* faceName, ID3DXFont** font)
{
    D3DXFONT_DESCA d{};
    d.Height = height;
    d.Width = width;
    d.Weight = weight;
    d.MipLevels = mipLevels;
    d.Italic = italic;
    // These fields are a byte each, so a value above 255 keeps only its low byte.
    d.CharSet = static_cast<BYTE>(charSet);
    d.OutputPrecision = static_cast<BYTE>(outputPrecision);
    d.Quality = static_cast<BYTE>(quality);
    d.PitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    CopyFaceName(d.FaceName, faceName);
    return D3DXCreateFontIndirectA(device, &d, font);
}
