// Paints the programs' icons beside them in the working folder, where the
// installer's desktop entries find them:
//   mz_gen_icons <working folder>
//   Marzolet.png  the game: a ship racing past a ringed planet, its shots ahead
//   Vostrel.png   the editor: a motion trace with its frame marks over an axis cross
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/ArtCanvas.h"

namespace {

constexpr int kSize = 128;
constexpr float kCorner = 22.0f;

// Coverage of the icon's rounded square at a pixel centre, soft over one pixel.
float Inside(float x, float y)
{
    const float lo = kCorner, hi = kSize - kCorner;
    const float dx = x < lo ? lo - x : (x > hi ? x - hi : 0.0f);
    const float dy = y < lo ? lo - y : (y > hi ? y - hi : 0.0f);
    const float d = std::sqrt(dx * dx + dy * dy) - kCorner;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// The rounded square filled top to bottom from one colour to the other.
void Backdrop(Canvas& c, uint32_t top, uint32_t bottom)
{
    c.Shade({0, 0, kSize, kSize}, [&](float u, float v) {
        Rgba col = Mix(Hex(top), Hex(bottom), v);
        col.a *= Inside(u * kSize, v * kSize);
        return col;
    });
}

void Game(Canvas& c)
{
    Backdrop(c, 0x0A1034, 0x3C1A56);
    ArtRandom rnd(19980807);
    for (int i = 0; i < 40; ++i) {
        const float x = 8 + rnd.Unit() * (kSize - 16), y = 8 + rnd.Unit() * (kSize - 16);
        c.Circle(x, y, 0.6f + rnd.Unit() * 0.8f, WithAlpha(Hex(0xFFFFF0), 0.4f + 0.6f * rnd.Unit()));
    }
    // The planet, lit from the upper left, inside its tilted ring: the ring's
    // far half goes behind the planet, its near half in front.
    auto ring = [&c](bool nearHalf) {
        const float tilt = -0.25f, rx = 38, ry = 9;
        for (int i = 0; i < 72; ++i) {
            const float a0 = 6.2831853f * i / 72, a1 = 6.2831853f * (i + 1) / 72;
            if ((std::sin(a0 + 0.04f) > 0) != nearHalf) continue;
            auto at = [&](float a) {
                return std::pair<float, float>{86 + rx * std::cos(a) * std::cos(tilt) - ry * std::sin(a) * std::sin(tilt),
                                               88 + rx * std::cos(a) * std::sin(tilt) + ry * std::sin(a) * std::cos(tilt)};
            };
            const auto [x0, y0] = at(a0);
            const auto [x1, y1] = at(a1);
            c.Line(x0, y0, x1, y1, 3.0f, WithAlpha(Hex(0xFFE0B0), nearHalf ? 0.9f : 0.6f));
        }
    };
    c.Glow(86, 88, 40, WithAlpha(Hex(0xFF9040), 0.35f));
    ring(false);
    c.Shade({56, 58, 60, 60}, [](float u, float v) {
        const float dx = u * 2 - 1, dy = v * 2 - 1, r = std::sqrt(dx * dx + dy * dy);
        Rgba col = Mix(Hex(0xFFC070), Hex(0x803010), std::clamp((dx + dy) * 0.5f + 0.5f, 0.0f, 1.0f));
        col.a = std::clamp((1.0f - r) * 30.0f, 0.0f, 1.0f);
        return col;
    });
    ring(true);
    // Shots streaking ahead of the ship.
    for (const float y : {38.0f, 50.0f}) c.Line(84, y, 116, y, 2.5f, Hex(0xFFF060));
    // The ship, nose to the right, its engine burning.
    c.Glow(32, 44, 11, WithAlpha(Hex(0xFF8030), 1.0f));
    c.Polygon({{90, 44}, {46, 22}, {56, 40}, {30, 44}, {56, 48}, {46, 66}}, Hex(0xE8F2FF));
    c.Polygon({{90, 44}, {56, 40}, {30, 44}, {56, 48}}, Hex(0x9AB4D8));
    c.Ellipse(66, 44, 8, 3.5f, Hex(0x30B8FF));
}

void Editor(Canvas& c)
{
    Backdrop(c, 0x26303E, 0x10161E);
    // The axis cross of the preview, lower left.
    c.Line(24, 104, 24, 80, 2.0f, Hex(0xE0E0E0));
    c.Line(24, 104, 48, 104, 2.0f, Hex(0xE0E0E0));
    // The trace: a climbing curve, a mark every frame, a larger one every tenth.
    std::vector<std::pair<float, float>> path;
    for (int i = 0; i <= 40; ++i) {
        const float t = i / 40.0f;
        path.push_back({28 + 80 * t, 88 - 56 * t + 18 * std::sin(t * 6.2831853f)});
    }
    for (size_t i = 0; i + 1 < path.size(); ++i)
        c.Line(path[i].first, path[i].second, path[i + 1].first, path[i + 1].second, 1.0f,
               WithAlpha(Hex(0xFFFFFF), 0.35f));
    auto diamond = [&c](float x, float y, float r, uint32_t colour) {
        c.Polygon({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}, Hex(colour));
    };
    for (size_t i = 1; i + 1 < path.size(); ++i)
        diamond(path[i].first, path[i].second, i % 10 == 0 ? 4.0f : 1.8f, i % 10 == 0 ? 0xFF8080 : 0xFFFFFF);
    diamond(path.front().first, path.front().second, 7.0f, 0x00FFFF);
    const auto [ex, ey] = path.back();
    c.Line(ex - 6, ey - 6, ex + 6, ey + 6, 3.0f, Hex(0xFFFF00));
    c.Line(ex + 6, ey - 6, ex - 6, ey + 6, 3.0f, Hex(0xFFFF00));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mz_gen_icons <working folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        void (*paint)(Canvas&);
    } icons[] = {{"Marzolet.png", Game}, {"Vostrel.png", Editor}};
    for (const auto& icon : icons) {
        Canvas c(kSize, kSize);
        icon.paint(c);
        if (!c.WritePng(folder + "/" + icon.name)) {
            std::fprintf(stderr, "mz_gen_icons: cannot write %s/%s\n", folder.c_str(), icon.name);
            return 1;
        }
    }
    return 0;
}
