// The message box's picture, laid out and painted by the program itself in
// the fonts of the graphics layer (FreeType, the face through fontconfig).
// SDL's own box under X draws with the server's core fonts, which show no
// Japanese on a current desktop, and runs in a process of its own that a
// quit signal does not reach; MessageBoxA (Window.h) shows this picture in a
// window of the program's own instead.
//
// Layout, in pixels: the icon (if the type asks for one) and the text lines
// on white, the buttons right-aligned on a grey strip below; the box as wide
// as its longest line (a line wider than the box may be is wrapped, at a
// space where it has one), its caption or its buttons need, and no taller
// than it may be: the lines that do not fit are left out, the last one shown
// ending in a mark (…), so that the first line and the buttons always show.
#pragma once
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFontRaster;

// The face (a template's, so a proportional one) and the em height of the
// box's texts.
constexpr const char* kMessageBoxFace = "MS UI Gothic";
constexpr int kMessageBoxTextHeight = -16;
// Creates the raster the box draws its texts with.
bool CreateMessageBoxFont(CFontRaster& raster);

// What a box of this type gives when the program is asked to quit while it
// is up (or before it shows): Cancel, No, or the one OK.
int MessageBoxQuitId(UINT type);

class MessageBoxView {
public:
    struct Button {
        int id;             // IDOK, IDCANCEL, IDYES, IDNO
        const char* label;  // code page 932
        char key;           // the letter that presses it, or 0
        int x, y, w, h;
    };

    MessageBoxView();
    ~MessageBoxView();
    MessageBoxView(const MessageBoxView&) = delete;
    MessageBoxView& operator=(const MessageBoxView&) = delete;

    // Text and caption are code page 932; `type` is MB_* (Window.h);
    // `maxWidth` and `maxHeight` the largest the box may be (at least 200 x 100
    // for a whole line and the buttons). False when no face can be had.
    bool Layout(const char* text, const char* caption, UINT type, int maxWidth, int maxHeight);
    int Width() const { return m_width; }
    // Whether the text was cut to fit the height.
    bool Cut() const { return m_cut; }
    int Height() const { return m_height; }
    const std::vector<Button>& Buttons() const { return m_buttons; }
    // The text as laid out, one entry a line.
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The index of the button under a point, or -1.
    int ButtonAt(int x, int y) const;
    // What Escape and the window's close give: the Cancel or the one OK
    // button; 0 when the box has neither (Yes / No must be answered).
    int CancelId() const;

    // The picture, Width() x Height() pixels of 0xAARRGGBB, rows top first:
    // `focused` is the button that Enter presses, `pressed` the one held
    // down by the mouse (-1 for none).
    void Paint(std::vector<uint32_t>& argb, int focused, int pressed) const;

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
    std::vector<std::string> m_lines;
    std::vector<Button> m_buttons;
    int m_icon = 0;  // MB_ICON* or 0
    int m_iconX = 0, m_iconY = 0;
    int m_textX = 0, m_textY = 0, m_lineHeight = 0;
    int m_stripY = 0;
    int m_width = 0, m_height = 0;
    bool m_cut = false;
};
