/*
 * Draws a line of text with the message box's font into a mask of ink, then slides that mask over
 * every place in a grabbed window picture and scores each place by how much ink the two share.
 * ShowsLines renders each line once and then grabs the window again on each try of WaitUntil until
 * every line reaches 0.9 somewhere. The scores are rewritten on each try, so after a timeout they
 * hold the last grab's values.
 */
#include "tests/support/BoxText.h"

#include "platform/d3dx/FontFace.h"
#include "platform/win/MessageBox.h"
#include "tests/support/Wait.h"

#include <algorithm>
#include <cstdint>

namespace mztest {

namespace {

// Whether a pixel of a window's picture is dark: the ink of its text.
bool Ink(const WindowPicture& g, int px, int py)
{
    const uint32_t c = g.argb[static_cast<size_t>(py) * g.w + px];
    // Ink is a red, green and blue sum below 384, an average under 128, with alpha ignored: grey
    // 0x7F7F7F sums to 381 and counts as ink.
    return ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) < 3 * 128;
}

}  // namespace

Reference Render(const std::string& text)
{
    Reference r;
    CFontRaster font;
    // Without the box font the reference stays 0 by 0 with no ink, and BestMatch then returns 0
    // for it.
    if (!CreateMessageBoxFont(font)) return r;
    r.japanese = font.GetMatch().japanese;
    r.w = font.MeasureWidth(text.data(), text.size());
    r.h = font.GetCellHeight();
    r.ink.assign(static_cast<size_t>(r.w) * r.h, false);
    size_t pos = 0;
    int pen = 0;
    while (pos < text.size()) {
        const GlyphInfo& g = font.NextGlyph(text.data(), text.size(), pos);
        // A glyph with no width or no atlas page, such as a space, draws nothing but still moves
        // the pen.
        if (g.width > 0 && g.page >= 0) {
            const CGlyphAtlas::Page& page = font.GetAtlas().GetPage(g.page);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const int tx = pen + g.left + x, ty = g.top + y;
                    // Glyph pixels that fall outside the measured cell are clipped, and only atlas
                    // alpha of 128 or more counts as ink.
                    if (tx >= 0 && ty >= 0 && tx < r.w && ty < r.h &&
                        page.alpha[static_cast<size_t>(g.y + y) * CGlyphAtlas::kPageSize + g.x + x] >= 128)
                        r.ink[static_cast<size_t>(ty) * r.w + tx] = true;
                }
        }
        pen += g.advance;
    }
    return r;
}

double BestMatch(const WindowPicture& g, const Reference& r)
{
    double best = 0;
    for (int oy = 0; oy + r.h <= g.h; ++oy)
        for (int ox = 0; ox + r.w <= g.w; ++ox) {
            int both = 0, either = 0;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    const bool a = r.ink[static_cast<size_t>(y) * r.w + x], b = Ink(g, ox + x, oy + y);
                    both += a && b;
                    either += a || b;
                }
            // Places where neither side has ink are skipped, so there is no division by zero: 45
            // shared of 50 inked scores 0.9. A reference larger than the picture tries no place
            // and scores 0.
            if (either > 0) best = std::max(best, static_cast<double>(both) / either);
        }
    return best;
}

bool ShowsLines(unsigned long window, const std::vector<std::string>& lines, WindowPicture& grab, std::vector<double>* scores)
{
    std::vector<Reference> refs;
    for (const std::string& l : lines) refs.push_back(Render(l));
    return WaitUntil([&] {
        // scores must not be null; it is reset on every try.
        scores->assign(refs.size(), 0.0);
        if (!GrabWindow(window, grab)) return false;
        bool all = true;
        // The score is assigned before `&& all`, so every line gets its score even after one has
        // already failed.
        for (size_t i = 0; i < refs.size(); ++i) all = ((*scores)[i] = BestMatch(grab, refs[i])) >= 0.9 && all;
        return all;
    });
}

}  // namespace mztest
