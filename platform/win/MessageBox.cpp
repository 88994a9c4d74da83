/*
 * Lays out and paints a message box into an ARGB pixel buffer, using the program's own font raster
 * and code page 932 text. Layout builds the fonts and picks the icon and buttons from the low
 * bytes of type. It wraps the text into the lines that fit maxWidth and maxHeight, marks a cut,
 * and stores every position and size. Paint only draws from what Layout stored, so Layout must run
 * first; without fonts, Paint leaves the background fill alone. ButtonAt and CancelId answer from
 * the same stored buttons.
 */
#include "platform/win/MessageBox.h"

#include "platform/Cp932.h"
#include "platform/FontMatch.h"
#include "platform/d3dx/FontFace.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMargin = 20;       // around the message
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;      // between the icon and the text
constexpr int kLineGap = 4;       // between two lines of text
constexpr int kStripPad = 12;     // around the buttons
constexpr int kButtonGap = 8;
constexpr int kButtonMinWidth = 88;
constexpr int kMinWidth = 200;
constexpr int kCaptionRoom = 96;  // beside the caption: the window manager's buttons
// Ends the last line shown of a text too long for the box (code page 932).
constexpr const char kCutMark[] = "\x81\x63";  // the ellipsis

// Opaque colours as 0xAARRGGBB; Blend mixes the low three bytes and sets alpha to 0xFF.
constexpr uint32_t kMessageFill = 0xFFFFFFFF;
constexpr uint32_t kStripFill = 0xFFF0F0F0;
constexpr uint32_t kTextColour = 0xFF000000;
constexpr uint32_t kButtonFill = 0xFFE1E1E1;
constexpr uint32_t kButtonBorder = 0xFFADADAD;
constexpr uint32_t kFocusBorder = 0xFF0078D7;
constexpr uint32_t kPressedFill = 0xFFCCE4F7;
constexpr uint32_t kPressedBorder = 0xFF005499;

bool CreateFace(CFontRaster& raster, int height, int weight)
{
    // A template's face, so that a proportional one stands in for a
    // proportional name; asked for again by its family.
    std::string face = kMessageBoxFace;
    // When the template's face does not resolve, or its family name cannot be written in code page
    // 932, the face name kMessageBoxFace itself is asked for.
    FontMatch match;
    std::string family;
    if (ResolveTemplateFace(kMessageBoxFace, match) && !match.family.empty() && Utf8ToCp932(match.family, family))
        face = family;
    return raster.Create(height, 0, weight, false, face.c_str());
}

// Splits a paragraph into lines no wider than maxWidth: at the last space
// before the edge when there is one, else between two characters. Stops once
// `out` holds `limit` lines.
void Wrap(CFontRaster& font, const std::string& text, int maxWidth, size_t limit, std::vector<std::string>& out)
{
    // Worked example, each glyph 10 wide, maxWidth 100, text "abc defghij klm". The 'j' at byte 10
    // would reach 110, so the line breaks at the space at byte 3, giving "abc". Next comes
    // "defghij", where 'm' overflows and the space at byte 11 is the break. Last comes "klm".
    size_t start = 0;
    while (out.size() < limit) {
        size_t pos = start, lastSpace = std::string::npos, cut = std::string::npos;
        int width = 0;
        while (pos < text.size()) {
            const size_t at = pos;
            const int advance = font.NextGlyph(text.data(), text.size(), pos).advance;
            if (text[at] == ' ') lastSpace = at;
            // The check at > start keeps at least one character on every line, even one glyph
            // wider than maxWidth, so the loop always moves forward.
            if (width + advance > maxWidth && at > start) {
                cut = at;
                break;
            }
            width += advance;
        }
        // The rest fits, including an empty paragraph, which adds one empty line.
        if (cut == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        // A space at the line's own start is not a break point; only one space is skipped after
        // the break.
        if (lastSpace != std::string::npos && lastSpace > start) {
            out.push_back(text.substr(start, lastSpace - start));
            start = lastSpace + 1;
        } else {
            out.push_back(text.substr(start, cut - start));
            start = cut;
        }
    }
}

// The longest start of a line that leaves room for the mark within maxWidth,
// whole characters only, with the mark after it.
std::string CutWithMark(CFontRaster& font, const std::string& line, int maxWidth)
{
    // A room below zero, or a first glyph wider than room, leaves only the mark.
    const int room = maxWidth - font.MeasureWidth(kCutMark, std::strlen(kCutMark));
    size_t pos = 0, keep = 0;
    int width = 0;
    while (pos < line.size()) {
        width += font.NextGlyph(line.data(), line.size(), pos).advance;
        if (width > room) break;
        // keep is the byte just past the last whole glyph that fits, so a two-byte character is
        // never split.
        keep = pos;
    }
    return line.substr(0, keep) + kCutMark;
}

// Draws on the caller's row-major buffer of w by h pixels; every drawing call clips to it.
struct Canvas {
    std::vector<uint32_t>& px;
    int w, h;

    void Blend(int x, int y, uint32_t colour, int alpha)
    {
        // Pixels off the canvas and a zero alpha are ignored; alpha 255 replaces the pixel
        // outright.
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
        uint32_t& d = px[static_cast<size_t>(y) * w + x];
        if (alpha >= 255) {
            d = colour | 0xFF000000u;
            return;
        }
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int s = (colour >> shift) & 0xFF, t = (d >> shift) & 0xFF;
            // Per channel with rounding: source 0 over 255 at alpha 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127.
            out |= static_cast<uint32_t>((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
        }
        d = out;
    }
    void Fill(int x, int y, int fw, int fh, uint32_t colour)
    {
        // Overwrites without blending, clipped to the canvas.
        for (int j = std::max(y, 0); j < std::min(y + fh, h); ++j)
            for (int i = std::max(x, 0); i < std::min(x + fw, w); ++i) px[static_cast<size_t>(j) * w + i] = colour;
    }
    void Frame(int x, int y, int fw, int fh, int thick, uint32_t colour)
    {
        // Four bands thick pixels wide along the edges; they overlap at the corners.
        Fill(x, y, fw, thick, colour);
        Fill(x, y + fh - thick, fw, thick, colour);
        Fill(x, y, thick, fh, colour);
        Fill(x + fw - thick, y, thick, fh, colour);
    }
    // A line of code page 932 text whose cell's top is at y.
    void Text(CFontRaster& font, const std::string& text, int x, int y, uint32_t colour)
    {
        size_t pos = 0;
        int pen = x;
        while (pos < text.size()) {
            const GlyphInfo& g = font.NextGlyph(text.data(), text.size(), pos);
            // A glyph with no pixels or no atlas page, such as a space, only moves the pen.
            if (g.width > 0 && g.page >= 0) {
                const CGlyphAtlas::Page& page = font.GetAtlas().GetPage(g.page);
                // Coverage is read from the atlas page at the glyph's cell, with a row stride of
                // kPageSize, and placed at the glyph's left and top offsets from the pen and cell
                // top.
                for (int r = 0; r < g.height; ++r)
                    for (int c = 0; c < g.width; ++c)
                        Blend(pen + g.left + c, y + g.top + r, colour,
                              page.alpha[static_cast<size_t>(g.y + r) * CGlyphAtlas::kPageSize + g.x + c]);
            }
            pen += g.advance;
        }
    }
    // A shape given by an inside test on the pixel's plane, edges smoothed by
    // sampling each pixel 4 x 4 times.
    template <typename Inside>
    void Shape(int x, int y, int size, uint32_t colour, Inside inside)
    {
        // Sample points sit at the centres of a 4 x 4 grid. 16 hits give 255 and replace the
        // pixel; 8 hits give 127.
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) hits += inside(i + (sx + 0.5) / 4, j + (sy + 0.5) / 4) ? 1 : 0;
                Blend(x + i, y + j, colour, hits * 255 / 16);
            }
    }
};

}  // namespace

bool CreateMessageBoxFont(CFontRaster& raster)
{
    return CreateFace(raster, kMessageBoxTextHeight, 400);
}

struct MessageBoxView::Fonts {
    CFontRaster text;
    CFontRaster icon;  // the icon's sign
};

MessageBoxView::MessageBoxView() = default;
MessageBoxView::~MessageBoxView() = default;

bool MessageBoxView::Layout(const char* text, const char* caption, UINT type, int maxWidth, int maxHeight)
{
    // The fonts are rebuilt on each call, so Paint always uses those of the last layout.
    m_fonts = std::make_unique<Fonts>();
    if (!CreateMessageBoxFont(m_fonts->text)) return false;
    CFontRaster& font = m_fonts->text;
    const int cell = font.GetCellHeight();

    // Only the four known icon values are kept; if the icon's face cannot be made, the box shows
    // no icon.
    m_icon = static_cast<int>(type & 0xF0);
    if (m_icon != MB_ICONERROR && m_icon != MB_ICONQUESTION && m_icon != MB_ICONWARNING &&
        m_icon != MB_ICONINFORMATION)
        m_icon = 0;
    if (m_icon && !CreateFace(m_fonts->icon, -24, 700)) m_icon = 0;

    // Only the low nibble chooses the buttons; any value other than OK-Cancel or Yes-No gives a
    // single OK. Positions and sizes are filled in below.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        m_buttons = {{IDOK, "OK", 0, 0, 0, 0, 0}, {IDCANCEL, "キャンセル", 0, 0, 0, 0, 0}};
        break;
    case MB_YESNO:
        m_buttons = {{IDYES, "はい(Y)", 'y', 0, 0, 0, 0}, {IDNO, "いいえ(N)", 'n', 0, 0, 0, 0}};
        break;
    default:
        m_buttons = {{IDOK, "OK", 0, 0, 0, 0, 0}};
        break;
    }
    const int buttonHeight = cell + 12;
    const int stripHeight = buttonHeight + 2 * kStripPad;

    // As many lines as the height leaves room for beside the margins and the
    // buttons' strip; one at least.
    m_lineHeight = cell + kLineGap;
    // The last line has no gap after it, hence the + kLineGap. Example: cell 16, so a line is 20
    // and the strip 52; a height of 400 gives (400 - 40 - 52 + 4) / 20 = 15 lines.
    const size_t maxLines =
        static_cast<size_t>(std::max(1, (maxHeight - 2 * kMargin - stripHeight + kLineGap) / m_lineHeight));
    const int textX = kMargin + (m_icon ? kIconSize + kIconGap : 0);
    // A text column is at least eight cells wide, even when that makes the box wider than
    // maxWidth.
    const int maxText = std::max(maxWidth - textX - kMargin, 8 * cell);
    m_lines.clear();
    const std::string all = text ? text : "";
    size_t start = 0;
    // One line past the room tells that the text goes on.
    while (m_lines.size() <= maxLines) {
        size_t end = all.find('\n', start);
        std::string paragraph = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        Wrap(font, paragraph, maxText, maxLines + 1, m_lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The extra line only signals the cut. It is dropped, and the last kept line is shortened to
    // hold the mark.
    m_cut = m_lines.size() > maxLines;
    if (m_cut) {
        m_lines.resize(maxLines);
        m_lines.back() = CutWithMark(font, m_lines.back(), maxText);
    }
    int textWidth = 0;
    for (const std::string& line : m_lines)
        textWidth = std::max(textWidth, font.MeasureWidth(line.data(), line.size()));
    const int textHeight = static_cast<int>(m_lines.size()) * m_lineHeight - kLineGap;
    // The body is the taller of the text and the icon; both are centred vertically in it.
    const int body = std::max(textHeight, m_icon ? kIconSize : 0);

    int buttonsWidth = 0;
    for (Button& b : m_buttons) {
        // Each button is its label's width plus 24, and never narrower than kButtonMinWidth.
        b.w = std::max(kButtonMinWidth, font.MeasureWidth(b.label, std::strlen(b.label)) + 24);
        b.h = buttonHeight;
        buttonsWidth += b.w + (buttonsWidth ? kButtonGap : 0);
    }
    // A long caption is cut by the window's frame, not made room for past the width.
    const std::string title = caption ? caption : "";
    // The caption asks for at most maxWidth, while the text and buttons may ask for more.
    const int captionWidth = std::min(font.MeasureWidth(title.data(), title.size()) + kCaptionRoom, maxWidth);
    m_width = std::max({textX + textWidth + kMargin, buttonsWidth + 2 * kStripPad, captionWidth, kMinWidth});
    m_textX = textX;
    m_textY = kMargin + (body - textHeight) / 2;
    m_iconX = kMargin;
    m_iconY = kMargin + (body - kIconSize) / 2;
    m_stripY = 2 * kMargin + body;
    m_height = m_stripY + stripHeight;
    // Buttons are right-aligned in the strip, in the order of m_buttons from left to right.
    int x = m_width - kStripPad - buttonsWidth;
    for (Button& b : m_buttons) {
        b.x = x;
        b.y = m_stripY + kStripPad;
        x += b.w + kButtonGap;
    }
    return true;
}

int MessageBoxView::ButtonAt(int x, int y) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        // Half-open rectangles, so a point on a shared edge belongs to one button only.
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return static_cast<int>(i);
    }
    return -1;
}

int MessageBoxView::CancelId() const
{
    // A single button is the cancel answer itself. Yes-No has no Cancel button and gives 0.
    if (m_buttons.size() == 1) return m_buttons[0].id;
    for (const Button& b : m_buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    return 0;
}

int MessageBoxQuitId(UINT type)
{
    // Unlike CancelId, Yes-No gives IDNO here.
    switch (type & 0x0F) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

void MessageBoxView::Paint(std::vector<uint32_t>& argb, int focused, int pressed) const
{
    // The buffer is resized to the box and filled with the message colour before anything is
    // drawn.
    argb.assign(static_cast<size_t>(m_width) * m_height, kMessageFill);
    if (!m_fonts) return;
    Canvas canvas{argb, m_width, m_height};
    canvas.Fill(0, m_stripY, m_width, m_height - m_stripY, kStripFill);

    if (m_icon) {
        const double c = kIconSize / 2.0;
        // Blue by default, for information and question; error turns it red and warning draws an
        // amber triangle instead.
        uint32_t colour = 0xFF0078D7;  // information and question: blue
        const char* sign = m_icon == MB_ICONQUESTION ? "?" : "i";
        uint32_t signColour = 0xFFFFFFFF;
        if (m_icon == MB_ICONWARNING) {
            // A triangle standing on its base.
            canvas.Shape(m_iconX, m_iconY, kIconSize, 0xFFFFB900, [](double x, double y) {
                // Apex at y 2 and base at y 30; the half-width grows by (y - 2) * 15 / 28, from 0
                // up to 15 around x 16.
                return y >= 2 && y <= 30 && std::abs(x - 16) <= (y - 2) * 15 / 28;
            });
            sign = "!";
            signColour = 0xFF000000;
        } else {
            if (m_icon == MB_ICONERROR) {
                colour = 0xFFE81123;
                sign = "×";
            }
            canvas.Shape(m_iconX, m_iconY, kIconSize, colour,
                         [c](double x, double y) { return (x - c) * (x - c) + (y - c) * (y - c) <= (c - 0.5) * (c - 0.5); });
        }
        // The sign's ink centred (the triangle's a little low, in its body).
        size_t pos = 0;
        const GlyphInfo& g = m_fonts->icon.NextGlyph(sign, std::strlen(sign), pos);
        // The glyph's ink box, not its cell, is centred: its left offset and half its width are
        // taken off. The sign is moved 3 pixels down in the triangle.
        const int cx = m_iconX + kIconSize / 2, cy = m_iconY + kIconSize / 2 + (m_icon == MB_ICONWARNING ? 3 : 0);
        canvas.Text(m_fonts->icon, sign, cx - g.left - g.width / 2, cy - g.top - g.height / 2, signColour);
    }

    CFontRaster& font = m_fonts->text;
    const int cell = font.GetCellHeight();
    for (size_t i = 0; i < m_lines.size(); ++i)
        canvas.Text(font, m_lines[i], m_textX, m_textY + static_cast<int>(i) * m_lineHeight, kTextColour);

    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        const bool down = static_cast<int>(i) == pressed, focus = static_cast<int>(i) == focused;
        canvas.Fill(b.x, b.y, b.w, b.h, down ? kPressedFill : kButtonFill);
        // A pressed button gets the pressed border; otherwise a focused one gets a 2-pixel blue
        // frame. Labels are centred by measured width and by cell height.
        canvas.Frame(b.x, b.y, b.w, b.h, focus ? 2 : 1, down ? kPressedBorder : focus ? kFocusBorder : kButtonBorder);
        const std::string label = b.label;
        const int lw = font.MeasureWidth(label.data(), label.size());
        canvas.Text(font, label, b.x + (b.w - lw) / 2, b.y + (b.h - cell) / 2, kTextColour);
    }
}
