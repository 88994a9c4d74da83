/*
 * Paints into a row-major buffer of float RGBA pixels, and every shape ends in Blend, which clips
 * and composites source-over. Most shapes turn a signed distance into a one-pixel coverage ramp
 * through Coverage. Circles and rings use a soft ramp instead, and polygons count four samples per
 * pixel. Text is rasterised from a cache of font rasters into a scratch coverage layer, and only
 * that layer is blended. WritePng rounds the buffer to 8-bit ARGB words and writes them through
 * libpng's simplified API.
 */
#include "content/tools/ArtCanvas.h"

#include <algorithm>
#include <cmath>

#include <png.h>

#include "platform/d3dx/FontFace.h"

// Example: 0x336699 has alpha byte 0, so it becomes the opaque (0.2, 0.4, 0.6, 1); a fully
// transparent colour cannot come from here and needs WithAlpha.
Rgba Hex(uint32_t argb)
{
    uint32_t a = argb >> 24;
    if (a == 0) a = 255;
    return {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f, a / 255.0f};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    // t is clamped, so values outside 0..1 give a or b rather than extrapolating; t 0.25 from
    // black to white gives 0.25 in every colour channel.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float a)
{
    c.a = a;
    return c;
}

// Bounds and clip both start as the whole canvas, and every pixel starts as transparent black
// because Rgba members default to 0.
Canvas::Canvas(int w, int h)
    : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h), m_bounds{0, 0, float(w), float(h)}, m_clip(m_bounds)
{
}

void Canvas::SetBounds(const Box& b)
{
    // The clip resets to the new bounds, so any clip set earlier is dropped.
    m_bounds = b;
    m_clip = b;
}

void Canvas::SetClip(const Box& b)
{
    // The clip is the intersection with the bounds, and a box wholly outside them gets zero width
    // or height, which rejects every pixel. Example: bounds 0,0,100,100 and box -10,20,50,200 give
    // 0,20,40,80.
    float x0 = std::max(b.x, m_bounds.x), y0 = std::max(b.y, m_bounds.y);
    float x1 = std::min(b.x + b.w, m_bounds.x + m_bounds.w), y1 = std::min(b.y + b.h, m_bounds.y + m_bounds.h);
    m_clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Canvas::ClearClip()
{
    m_clip = m_bounds;
}

void Canvas::Set(int x, int y, const Rgba& c)
{
    // This writes without blending. The canvas test follows the clip test because SetBounds
    // accepts boxes reaching past the canvas.
    if (x < m_clip.x || y < m_clip.y || x >= m_clip.x + m_clip.w || y >= m_clip.y + m_clip.h) return;
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    m_px[static_cast<size_t>(y) * m_w + x] = c;
}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage)
{
    if (x < m_clip.x || y < m_clip.y || x >= m_clip.x + m_clip.w || y >= m_clip.y + m_clip.h) return;
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    // Straight (not premultiplied) source-over: the new alpha is a + da(1 - a), and the colour is
    // the alpha-weighted mix divided by it. Example: white at a 0.5 over opaque black gives alpha
    // 1 and grey 0.5; over a transparent pixel it gives alpha 0.5 and stays white, since the old
    // colour has weight 0.
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = m_px[static_cast<size_t>(y) * m_w + x];
    float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::Shade(const Box& b, const std::function<Rgba(float, float)>& f)
{
    // Pixels are rounded outward to cover every pixel the box touches, and u, v are the pixel
    // centres' positions across the box. A box 1 pixel or less across gets 0.5 on that axis.
    // Example: x 10, w 4 covers columns 10..13 with u 0.125, 0.375, 0.625 and 0.875.
    int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
    int x1 = int(std::ceil(b.x + b.w)), y1 = int(std::ceil(b.y + b.h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float u = b.w > 1 ? (x + 0.5f - b.x) / b.w : 0.5f, v = b.h > 1 ? (y + 0.5f - b.y) / b.h : 0.5f;
            Blend(x, y, f(u, v));
        }
}

void Canvas::Fill(const Box& b, const Rgba& c)
{
    // Through Shade every touched pixel gets full coverage, so fractional box edges are painted as
    // whole pixels.
    Shade(b, [&](float, float) { return c; });
}

namespace {

// Signed distance from a point to a rounded box (negative inside).
float RoundBoxDistance(const Box& b, float radius, float px, float py)
{
    // hx and hy are the half-sizes of the inner box whose corners are the arc centres. Example:
    // box 0,0,20,10 with radius 2 at its centre gives dx -8, dy -3 and a result of -3 - 2 = -5,
    // the distance to the top edge.
    float hx = b.w / 2 - radius, hy = b.h / 2 - radius;
    float dx = std::fabs(px - b.cx()) - hx, dy = std::fabs(py - b.cy()) - hy;
    float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - radius;
}

} // namespace

void Canvas::RoundRect(const Box& b, float radius, const Rgba& fill)
{
    // The scan runs one pixel past the box on each side, so the outer half of the edge ramp is
    // reached.
    for (int y = int(b.y) - 1; y <= int(b.y + b.h) + 1; ++y)
        for (int x = int(b.x) - 1; x <= int(b.x + b.w) + 1; ++x)
            Blend(x, y, fill, Coverage(RoundBoxDistance(b, radius, x + 0.5f, y + 0.5f)));
}

void Canvas::RoundFrame(const Box& b, float radius, float width, const Rgba& c)
{
    for (int y = int(b.y) - 1; y <= int(b.y + b.h) + 1; ++y)
        for (int x = int(b.x) - 1; x <= int(b.x + b.w) + 1; ++x) {
            float d = RoundBoxDistance(b, radius, x + 0.5f, y + 0.5f);
            // The band lies inside the outline: |d + width/2| - width/2 is negative for d from
            // -width to 0, so width 2 covers the two pixels just inside the edge.
            Blend(x, y, c, Coverage(std::fabs(d + width / 2) - width / 2));
        }
}

void Canvas::Frame(const Box& b, float width, const Rgba& c)
{
    // The side strips start below the top strip and end above the bottom one, so with whole-pixel
    // boxes no corner is blended twice.
    Fill({b.x, b.y, b.w, width}, c);
    Fill({b.x, b.y + b.h - width, b.w, width}, c);
    Fill({b.x, b.y + width, width, b.h - 2 * width}, c);
    Fill({b.x + b.w - width, b.y + width, width, b.h - 2 * width}, c);
}

void Canvas::Circle(float cx, float cy, float r, const Rgba& c, float soft)
{
    for (int y = int(cy - r) - 2; y <= int(cy + r) + 2; ++y)
        for (int x = int(cx - r) - 2; x <= int(cx + r) + 2; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            // The coverage fades over soft pixels centred on the rim: with soft 1, a pixel centre
            // on the radius gets 0.5.
            Blend(x, y, c, std::clamp(0.5f - d / soft, 0.0f, 1.0f));
        }
}

void Canvas::Ring(float cx, float cy, float r, float width, const Rgba& c, float soft)
{
    for (int y = int(cy - r - width) - 2; y <= int(cy + r + width) + 2; ++y)
        for (int x = int(cx - r - width) - 2; x <= int(cx + r + width) + 2; ++x) {
            // d is measured from the circle of radius r, less half the width, so the band is
            // centred on r; r 10 with width 4 covers radii 8 to 12.
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) - width / 2;
            Blend(x, y, c, std::clamp(0.5f - d / soft, 0.0f, 1.0f));
        }
}

void Canvas::Glow(float cx, float cy, float r, const Rgba& c)
{
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            // t falls linearly from 1 at the centre to 0 at r and is squared, so halfway out the
            // colour blends at a quarter of its alpha.
            float t = 1.0f - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (t > 0) Blend(x, y, c, t * t);
        }
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Rgba& c)
{
    for (int y = int(cy - ry) - 2; y <= int(cy + ry) + 2; ++y)
        for (int x = int(cx - rx) - 2; x <= int(cx + rx) + 2; ++x) {
            float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            float k = std::sqrt(u * u + v * v);
            // k is the radius in units of the ellipse. Scaling k - 1 by the shorter radius gives
            // the true pixel distance on the short axis and a smaller one along the long axis, so
            // the long ends get a wider edge ramp.
            float d = (k - 1.0f) * std::min(rx, ry);
            Blend(x, y, c, Coverage(d));
        }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Rgba& c)
{
    float minx = std::min(x0, x1) - width, maxx = std::max(x0, x1) + width;
    float miny = std::min(y0, y1) - width, maxy = std::max(y0, y1) + width;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = int(miny) - 1; y <= int(maxy) + 1; ++y)
        for (int x = int(minx) - 1; x <= int(maxx) + 1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t projects the pixel centre onto the segment and is clamped to its ends, which gives
            // round caps. A zero-length segment draws a dot of diameter width.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float d = std::hypot(px - t * dx, py - t * dy) - width / 2;
            Blend(x, y, c, Coverage(d));
        }
}

void Canvas::Polygon(const std::vector<std::pair<float, float>>& pts, const Rgba& c)
{
    if (pts.size() < 3) return;
    float minx = pts[0].first, maxx = minx, miny = pts[0].second, maxy = miny;
    for (auto& p : pts) {
        minx = std::min(minx, p.first), maxx = std::max(maxx, p.first);
        miny = std::min(miny, p.second), maxy = std::max(maxy, p.second);
    }
    auto inside = [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            float xi = pts[i].first, yi = pts[i].second, xj = pts[j].first, yj = pts[j].second;
            // Even-odd crossing test: each edge that straddles height y and lies right of x flips
            // the state. The straddle test also keeps yj - yi away from zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    // Four samples a pixel for soft edges.
    for (int y = int(miny) - 1; y <= int(maxy) + 1; ++y)
        for (int x = int(minx) - 1; x <= int(maxx) + 1; ++x) {
            int n = 0;
            for (float sy : {0.25f, 0.75f})
                for (float sx : {0.25f, 0.75f}) n += inside(x + sx, y + sy);
            // The coverage is the count of sample points inside over 4, so two inside give half
            // coverage.
            if (n) Blend(x, y, c, n / 4.0f);
        }
}

namespace {

CFontRaster* Font(int size, bool bold)
{
    // One raster is kept per size and weight for the life of the program. A failed Create is
    // forgotten, so the next call tries again, and callers treat null as no text.
    static std::map<std::pair<int, bool>, std::unique_ptr<CFontRaster>> fonts;
    auto& f = fonts[{size, bold}];
    if (!f) {
        f = std::make_unique<CFontRaster>();
        if (!f->Create(size, 0, bold ? 700 : 400, false, "IPAGothic")) {
            f.reset();
            return nullptr;
        }
    }
    return f.get();
}

} // namespace

int Canvas::TextWidth(const std::string& text, int size, bool bold)
{
    CFontRaster* f = Font(size, bold);
    return f ? f->MeasureWidth(text.data(), text.size()) : 0;
}

void Canvas::Text(const std::string& text, float x, float y, int size, const Rgba& c, int align, bool bold,
                  const Rgba* outline, float outlineWidth)
{
    CFontRaster* f = Font(size, bold);
    if (!f) return;
    int w = f->MeasureWidth(text.data(), text.size());
    // pen is the left edge of the text: align 1 centres the measured width on x, align 2 ends it
    // at x, and any other value starts at x.
    float pen = align == 1 ? x - w / 2.0f : align == 2 ? x - w : x;
    // Glyph coverage in a scratch layer, so that the outline goes under every glyph.
    int lw = w + 8, lh = size + 8;
    // The layer has a 4-pixel margin on every side for the outline, and glyph pixels beyond it are
    // dropped. Where glyphs overlap, the larger coverage is kept, not the sum.
    std::vector<float> cover(static_cast<size_t>(lw) * lh, 0.0f);
    size_t pos = 0;
    int px = 4;
    while (pos < text.size()) {
        const GlyphInfo g = f->NextGlyph(text.data(), text.size(), pos);
        if (g.width > 0) {
            const CGlyphAtlas::Page& page = f->GetAtlas().GetPage(g.page);
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    int tx = px + g.left + gx, ty = 4 + g.top + gy;
                    if (tx < 0 || ty < 0 || tx >= lw || ty >= lh) continue;
                    float a = page.alpha[static_cast<size_t>(g.y + gy) * CGlyphAtlas::kPageSize + g.x + gx] / 255.0f;
                    cover[static_cast<size_t>(ty) * lw + tx] = std::max(cover[static_cast<size_t>(ty) * lw + tx], a);
                }
        }
        // The advance also applies to glyphs without pixels, such as spaces.
        px += g.advance;
    }
    // Layer pixel (4, 4) lands on the rounded pen and y.
    int ox = int(std::lround(pen)) - 4, oy = int(std::lround(y)) - 4;
    if (outline) {
        int r = int(std::ceil(outlineWidth));
        // The coverage is dilated: each layer pixel takes the strongest neighbour within
        // outlineWidth, weighted down over the last half pixel. Example: width 1.5 gives r 2, and
        // neighbours up to distance 2 count with weight min(1, 2 - d). All of it is blended before
        // any glyph.
        for (int ty = 0; ty < lh; ++ty)
            for (int tx = 0; tx < lw; ++tx) {
                float m = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        int sx = tx + dx, sy = ty + dy;
                        if (sx < 0 || sy < 0 || sx >= lw || sy >= lh) continue;
                        float d = std::hypot(float(dx), float(dy));
                        if (d > outlineWidth + 0.5f) continue;
                        m = std::max(m, cover[static_cast<size_t>(sy) * lw + sx] * std::min(1.0f, outlineWidth + 0.5f - d));
                    }
                if (m > 0) Blend(ox + tx, oy + ty, *outline, m);
            }
    }
    for (int ty = 0; ty < lh; ++ty)
        for (int tx = 0; tx < lw; ++tx) {
            float a = cover[static_cast<size_t>(ty) * lw + tx];
            if (a > 0) Blend(ox + tx, oy + ty, c, a);
        }
}

void Canvas::TextFit(const std::string& text, const Box& b, int maxSize, const Rgba& c, bool bold, const Rgba* outline,
                     int align)
{
    // The size starts at the smaller of maxSize and the box height. It drops by one while the text
    // is wider than the box less a margin on each side (3 with an outline, 1 without), and it
    // never drops below 6, even if the text still does not fit.
    int size = std::min(maxSize, int(b.h));
    float margin = outline ? 3.0f : 1.0f;
    while (size > 6 && TextWidth(text, size, bold) > b.w - 2 * margin) --size;
    float x = align == 1 ? b.cx() : align == 0 ? b.x + margin : b.x + b.w - margin;
    Text(text, x, b.cy() - size / 2.0f, size, c, align, bold, outline);
}

void Canvas::Bleed(const Box& b)
{
    // The box is truncated to whole pixels; an empty box or a negative corner leaves the canvas
    // unchanged.
    const int x0 = int(b.x), y0 = int(b.y), w = int(b.w), h = int(b.h);
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0) return;
    auto at = [&](int x, int y) -> Rgba& { return m_px[static_cast<size_t>(y) * m_w + x]; };
    const int right = x0 + w, bottom = y0 + h;
    // The column is copied before the row, and the row runs up to x = right. The corner therefore
    // takes the box's bottom-right pixel through the column just copied.
    if (right < m_w)
        for (int y = y0; y < bottom && y < m_h; ++y) at(right, y) = at(right - 1, y);
    if (bottom < m_h)
        for (int x = x0; x <= right && x < m_w; ++x) at(x, bottom) = at(x, bottom - 1);
}

void Canvas::MirrorCopy(const Box& from, const Box& to)
{
    // Through a copy, so that a box can be mirrored onto itself.
    const int w = int(from.w), h = int(from.h);
    // Source pixels off the canvas stay transparent black in the copy, and destination pixels off
    // the canvas are skipped; clip and bounds play no part. Example: from x 0, w 4 to x 10, column
    // 0 lands on 13 and column 3 on 10.
    std::vector<Rgba> src(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = int(from.x) + x, sy = int(from.y) + y;
            if (sx >= 0 && sy >= 0 && sx < m_w && sy < m_h) src[static_cast<size_t>(y) * w + x] = m_px[static_cast<size_t>(sy) * m_w + sx];
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = int(to.x) + w - 1 - x, dy = int(to.y) + y;
            if (dx >= 0 && dy >= 0 && dx < m_w && dy < m_h) m_px[static_cast<size_t>(dy) * m_w + dx] = src[static_cast<size_t>(y) * w + x];
        }
}

bool Canvas::WritePng(const std::string& path) const
{
    // Channels are clamped to 0..1 and rounded to 8 bits. A pixel whose alpha rounds to 0 is
    // written as all zero, so transparent areas keep no colour.
    std::vector<uint32_t> argb(m_px.size());
    for (size_t i = 0; i < m_px.size(); ++i) {
        const Rgba& p = m_px[i];
        auto q = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        uint32_t a = q(p.a);
        argb[i] = a == 0 ? 0 : (a << 24) | (q(p.r) << 16) | (q(p.g) << 8) | q(p.b);
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(m_w);
    img.height = static_cast<png_uint_32>(m_h);
    img.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words in little-endian memory
    // Row stride 0 lets libpng compute the rows from the width. The result is false when the file
    // cannot be written.
    return png_image_write_to_file(&img, path.c_str(), 0, argb.data(), 0, nullptr) != 0;
}
