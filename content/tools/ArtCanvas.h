// A small painting kit for the generated pictures: a float RGBA canvas with
// anti-aliased shapes, gradients, code page 932 text and a PNG writer. All of
// it is deterministic (no clock, no C rand), so a build makes the same bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/tools/XWriter.h"

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xAARRGGBB to a colour; alpha 0 in the word means opaque, so plain 0xRRGGBB works.
Rgba Hex(uint32_t argb);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba WithAlpha(Rgba c, float a);

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
    Box Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

// The generator's own random sequence (the project's 15-bit generator).
class ArtRandom {
public:
    explicit ArtRandom(uint32_t seed) : m_state(seed) {}
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }
    float Unit() { return static_cast<float>(Next()) / 32767.0f; }

private:
    uint32_t m_state;
};

class Canvas {
public:
    Canvas(int w, int h);
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // Painting is clipped to the clip box, which never leaves the bounds (the
    // whole canvas unless set): a painter's own clip stays inside its cell.
    void SetBounds(const Box& b);
    void SetClip(const Box& b);
    void ClearClip();

    void Blend(int x, int y, const Rgba& c, float coverage = 1.0f);
    void Set(int x, int y, const Rgba& c);
    // Calls f(u, v) for every pixel of b with u, v from 0 to 1 and blends the result.
    void Shade(const Box& b, const std::function<Rgba(float u, float v)>& f);
    void Fill(const Box& b, const Rgba& c);
    void RoundRect(const Box& b, float radius, const Rgba& fill);
    void RoundFrame(const Box& b, float radius, float width, const Rgba& c);
    void Frame(const Box& b, float width, const Rgba& c);
    void Circle(float cx, float cy, float r, const Rgba& c, float soft = 1.0f);
    void Ring(float cx, float cy, float r, float width, const Rgba& c, float soft = 1.0f);
    void Glow(float cx, float cy, float r, const Rgba& c); // radial falloff to transparent
    void Ellipse(float cx, float cy, float rx, float ry, const Rgba& c);
    void Line(float x0, float y0, float x1, float y1, float width, const Rgba& c);
    void Polygon(const std::vector<std::pair<float, float>>& pts, const Rgba& c);

    // Text in code page 932. The size is the cell height in pixels; align
    // 0 left, 1 centre, 2 right of x. y is the top of the line.
    int TextWidth(const std::string& text, int size, bool bold = true);
    void Text(const std::string& text, float x, float y, int size, const Rgba& c, int align = 0, bool bold = true,
              const Rgba* outline = nullptr, float outlineWidth = 1.5f);
    // The largest size up to maxSize at which the text fits the box, centred in it.
    void TextFit(const std::string& text, const Box& b, int maxSize, const Rgba& c, bool bold = true,
                 const Rgba* outline = nullptr, int align = 1);

    // Horizontal mirror of a box onto another of the same size.
    void MirrorCopy(const Box& from, const Box& to);
    // The box's last column copied into the column right of it and its last
    // row into the row below (corner included), where the canvas has them.
    void Bleed(const Box& b);

    bool WritePng(const std::string& path) const;

private:
    float Coverage(float d) const { return d <= -0.5f ? 1.0f : d >= 0.5f ? 0.0f : 0.5f - d; }
    int m_w, m_h;
    std::vector<Rgba> m_px;
    Box m_bounds;
    Box m_clip;
};
