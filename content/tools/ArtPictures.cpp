// Files painted as whole pictures: skies (wrapped round the back balls),
// ground tiles, ship skins, the select screen's character pictures, the menu
// backdrop, space, the noise overlay, stage 6's still frames and the endings.
#include <cmath>
#include <map>

#include "content/tools/ArtPaint.h"

namespace {

constexpr float kPi = 3.14159265f;

float Hash01(int x, int y, int seed)
{
    // The multiplications wrap modulo 2^32, which is defined for unsigned values, so negative
    // coordinates or seeds are hashed like any other. The same x, y and seed always give the same
    // result.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 982451653u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only the low 16 bits are kept, so the result lies in 0..1 inclusive, in steps of 1/65535.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise that wraps every `period` cells across x.
float Noise(float x, float y, int period, int seed)
{
    // Using floor rather than a cast keeps cells right for negative coordinates. For example, -0.5
    // gives cell -1 with fx 0.5.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // The double modulo maps any cell index into 0..period-1, so with period 8, cell -1 and cell 8
    // land on 7 and 0. Only x wraps; y is hashed as given. Period must be above zero.
    auto at = [&](int a, int b) { return Hash01(((a % period) + period) % period, b, seed); };
    // These are smoothstep weights, 3t² - 2t³, so the blend has no kink at cell edges. For
    // example, fx 0.5 gives 0.5 and fx 0.25 gives 0.156.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    float bot = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return top + (bot - top) * sy;
}

// Four octaves with amplitudes 0.5, 0.25, 0.125 and 0.0625, so the sum stays within 0..0.9375.
// Each octave's wrap period grows with its frequency (8, 16, 32, 64 for period 8), so u = 0 and u
// = 1 meet seamlessly. The octaves use seeds seed..seed+3.
float Fbm(float u, float v, int period, int seed)
{
    float sum = 0, amp = 0.5f, f = 1;
    for (int o = 0; o < 4; ++o, amp *= 0.5f, f *= 2)
        sum += amp * Noise(u * period * f, v * period * f, int(period * f), seed + o);
    return sum;
}

// Three hex colours for top, horizon and ground, a cloud strength used as a multiplier on cloud
// cover, and whether stars are scattered in the upper sky.
struct SkyLook {
    uint32_t zenith, horizon, ground;
    float clouds; // 0 none
    bool stars;
};

WholePicture Sky(const SkyLook& k, int seed)
{
    return {512, 256, [k, seed](Canvas& c) {
                c.Shade({0, 0, 512, 256}, [&](float u, float v) {
                    // Above the horizon, the exponent 1.6 keeps the zenith colour longer: at v =
                    // 0.25, (0.5)^1.6 is about 0.33. Below it, the square root reaches the ground
                    // colour fast: at v = 0.625, √0.25 gives 0.5.
                    Rgba col = v < 0.5f ? Mix(Hex(k.zenith), Hex(k.horizon), std::pow(v * 2, 1.6f))
                                        : Mix(Hex(k.horizon), Hex(k.ground), std::pow((v - 0.5f) * 2, 0.5f));
                    // Fbm wraps across u, so the sky's left and right edges match when it is
                    // wrapped round.
                    if (k.clouds > 0 && v < 0.52f) {
                        float n = Fbm(u, v * 0.5f, 8, seed);
                        // The sine term fades clouds towards the horizon. It is about 0.2 at the
                        // top, peaks near v = 0.23, and crosses zero near v = 0.49. By v = 0.52 it
                        // is about -0.16, which the max below clamps to no cloud.
                        float a = std::clamp((n - 0.5f) * 3.0f, 0.0f, 1.0f) * k.clouds * std::sin(v * kPi * 1.9f + 0.2f);
                        col = Mix(col, Hex(0xF4F8FF), std::max(0.0f, a));
                    }
                    // Stars are tested per pixel on the 512 x 256 grid, so about 0.7% of pixels in
                    // the top 45% turn white.
                    if (k.stars && v < 0.45f && Hash01(int(u * 512), int(v * 256), seed) > 0.993f) col = Hex(0xFFFFF0);
                    return col;
                });
            }};
}

// The two colours a and b are blended by noise, then the pattern number (0 for plain noise)
// overlays its marks. Tiles with equal seeds share the same noise, so the three hill tiles differ
// only in colour.
WholePicture Tile(uint32_t a, uint32_t b, int pattern, int seed)
{
    return {128, 128, [=](Canvas& c) {
                c.Shade({0, 0, 128, 128}, [&](float u, float v) {
                    float n = Fbm(u, v, 4, seed);
                    Rgba col = Mix(Hex(a), Hex(b), n);
                    switch (pattern) {
                    case 1: // rows of crops
                        // Every fourth of 16 bands, so four stripes 8 pixels tall on 128 pixels.
                        if (int(v * 16) % 4 == 0) col = Mix(col, Hex(b), 0.6f);
                        break;
                    case 2: // waves
                        // The sine minus 0.85 is positive only near the crests, giving six thin
                        // wavy lines across u, bent by the noise and capped at 0.6.
                        col = Mix(col, Hex(0xE0F4FF), std::clamp((std::sin((u * 6 + n * 2) * kPi * 2) - 0.85f) * 5, 0.0f, 0.6f));
                        break;
                    case 3: // street grid
                        if (u < 0.08f || v < 0.08f) col = Hex(0x303038);
                        // A dashed centre line is drawn on odd tenths of v, about 2.5 pixels wide.
                        if (std::fabs(u - 0.54f) < 0.01f && int(v * 10) % 2) col = Hex(0xE0E040);
                        break;
                    case 4: // city blocks
                        // Equal parities of 4 x 4 squares darken alternate 32-pixel blocks. The
                        // hash below then lights about 20% of 4-pixel cells as windows.
                        if (int(u * 4) % 2 == int(v * 4) % 2) col = Mix(col, Hex(0x202428), 0.5f);
                        if (Hash01(int(u * 32), int(v * 32), seed) > 0.8f) col = Mix(col, Hex(0xFFE080), 0.7f);
                        break;
                    case 5: // road
                        // The road covers u from 0.2 to 0.8, with a white centre dash on odd
                        // eighths of v.
                        if (std::fabs(u - 0.5f) < 0.3f) col = Hex(0x505058);
                        if (std::fabs(u - 0.5f) < 0.012f && int(v * 8) % 2) col = Hex(0xF0F0F0);
                        break;
                    case 6: // castle stones
                        // Mortar runs every 16 pixels down. Joints run every 16 pixels across,
                        // shifted 8 pixels on alternate 16-pixel rows, so the stones are laid in a
                        // brick bond.
                        if (int(v * 32) % 4 == 0 || (int(u * 64 + (int(v * 8) % 2) * 4) % 8 == 0))
                            col = Mix(col, Hex(0x202020), 0.6f);
                        break;
                    case 7: // glowing grid
                        // This pattern ignores both the noise and the colours a and b.
                        col = Hex(0x080418);
                        if (u < 0.03f || v < 0.03f || u > 0.97f || v > 0.97f) col = Hex(0x9040FF);
                        break;
                    default: break;
                    }
                    return col;
                });
            }};
}

WholePicture ShipSkin(uint32_t main, uint32_t trim)
{
    return {128, 128, [=](Canvas& c) {
                c.Shade({0, 0, 128, 128}, [&](float u, float v) { return Mix(Hex(0xF0F2F8), Hex(0xB8C0D0), v); });
                c.Fill({0, 52, 128, 24}, Hex(main));
                c.Fill({0, 48, 128, 4}, Hex(trim));
                c.Fill({0, 76, 128, 4}, Hex(trim));
                for (int i = 0; i < 8; ++i) c.Line(16.0f * i, 0, 16.0f * i, 48, 1, WithAlpha(Hex(0x8088A0), 0.5f));
            }};
}

// The select screen: one character's picture across 800 x 400, cut into
// halves by the script.
WholePicture SelectPicture(uint32_t dark, uint32_t main, const char* name, const char* who, const char* weapon)
{
    // The strings are copied now, because the lambda outlives this call and must not hold the char
    // pointers.
    std::string n = name, w = who, weap = weapon;
    return {1024, 512, [=](Canvas& c) {
                // The blend runs from 0.15 at the bottom left to 0.65 at the top right. Only 800 x
                // 400 of the 1024 x 512 picture is painted.
                c.Shade({0, 0, 800, 400}, [&](float u, float v) { return Mix(Hex(dark), Hex(main), 0.15f + 0.5f * u * (1 - v)); });
                // Twenty parallel lines leaning right, each 200 pixels further along at the top
                // than at the bottom.
                for (int i = 0; i < 20; ++i) c.Line(40.0f * i, 400, 40.0f * i + 200, 0, 2, WithAlpha(Hex(main), 0.25f));
                Rgba ink = Hex(0x101018), white = Hex(0xFFFFFF);
                // The portrait on the right half, the name and weapon on the left,
                // above and below the middle of the screen, where the scene's
                // fading mask shows its message.
                PaintPortrait(c, {460, 40, 330, 352}, w);
                c.TextFit(n, {30, 40, 400, 90}, 90, white, true, &ink, 0);
                c.TextFit(weap, {34, 250, 400, 40}, 30, Mix(Hex(main), white, 0.6f), true, &ink, 0);
                c.Line(30, 236, 420, 236, 3, white);
            }};
}

WholePicture MenuBack()
{
    return {512, 512, [](Canvas& c) {
                c.Shade({0, 0, 512, 512}, [](float u, float v) {
                    Rgba col = Mix(Hex(0x081030), Hex(0x183070), v * 0.8f + 0.1f * std::sin(u * kPi));
                    if (Hash01(int(u * 512), int(v * 512), 5) > 0.996f) col = Hex(0xFFFFFF);
                    return col;
                });
                // The centre (256, 620) lies below the 512-pixel picture, so only arcs of radius
                // 200 to 500 show.
                for (int i = 0; i < 6; ++i) c.Ring(256, 620, 200.0f + 60 * i, 1.5f, WithAlpha(Hex(0x60A0FF), 0.25f));
            }};
}

WholePicture Space()
{
    return {1024, 512, [](Canvas& c) {
                c.Shade({0, 0, 1024, 512}, [](float u, float v) {
                    float n = Fbm(u, v * 0.5f, 6, 31);
                    // There are two noise layers with different seeds: purple where the first
                    // passes 0.45, then blue where the second passes 0.55, the blue capped at 0.8.
                    Rgba col = Mix(Hex(0x04040C), Hex(0x3A1450), std::clamp((n - 0.45f) * 2.5f, 0.0f, 1.0f));
                    col = Mix(col, Hex(0x103860), std::clamp((Fbm(u, v * 0.5f, 6, 77) - 0.55f) * 2.0f, 0.0f, 0.8f));
                    if (Hash01(int(u * 1024), int(v * 512), 9) > 0.997f) col = Hex(0xFFFFFF);
                    return col;
                });
            }};
}

WholePicture Stars()
{
    return {1024, 512, [](Canvas& c) {
                // The fixed seed gives 140 dots, each with radius 0.8 to 2.6 and alpha 0.6 to 1.
                ArtRandom r(123);
                for (int i = 0; i < 140; ++i) {
                    float x = r.Unit() * 1024, y = r.Unit() * 512, s = 0.8f + r.Unit() * 1.8f;
                    c.Circle(x, y, s, WithAlpha(Hex(0xE8F0FF), 0.6f + 0.4f * r.Unit()));
                }
            }};
}

// Land covers the cells where noise passes 0.55, shading from green towards pale as it rises.
// Elsewhere, sea darkens to lighter blue downwards.
void Planet(Canvas& c, const Box& b)
{
    c.Shade(b, [](float u, float v) {
        float n = Fbm(u, v * 0.5f, 8, 51);
        Rgba sea = Mix(Hex(0x102C80), Hex(0x2A60C8), v);
        return n > 0.55f ? Mix(Hex(0x3A8040), Hex(0xD0D8C0), (n - 0.55f) * 3) : sea;
    });
}

WholePicture Noise()
{
    // Grey lines of random length and brightness: looks like a bad signal and
    // packs small.
    return {1024, 512, [](Canvas& c) {
                ArtRandom r(2024);
                for (int y = 0; y < 512; ++y) {
                    int x = 0;
                    while (x < 1024) {
                        // Each run is 4 to 63 pixels long, with grey g and alpha 0.35 to 0.75.
                        int run = 4 + r.Next() % 60;
                        float g = r.Unit();
                        Rgba col{g, g, g, 0.35f + 0.4f * r.Unit()};
                        // The min clips the last run of a row, so nothing is filled past x = 1024.
                        c.Fill({float(x), float(y), float(std::min(run, 1024 - x)), 1}, col);
                        x += run;
                    }
                }
            }};
}

WholePicture Film()
{
    // Five 128-pixel frames sit side by side, so only 640 of the 1024 pixels are painted. Circle
    // radius grows from 30 to 54 by frame.
    return {1024, 128, [](Canvas& c) {
                const uint32_t cols[5] = {0x80E0FF, 0xFF90C0, 0xA0FF90, 0xFFE080, 0xC0A0FF};
                for (int i = 0; i < 5; ++i) {
                    Box b{128.0f * i, 0, 128, 128};
                    c.Shade(b, [&](float u, float v) { return Mix(Hex(0x101020), Hex(cols[i]), 0.3f + 0.5f * (1 - v) * u); });
                    c.Circle(b.cx(), b.cy(), 30.0f + 6 * i, WithAlpha(Hex(cols[i]), 0.8f));
                    c.Frame(b, 4, Hex(0x202020));
                }
            }};
}

WholePicture StaffPicture(int stage)
{
    // Entry 0 is empty so that the stage number indexes directly. Stage must be 1 to 6, as the
    // loop that builds the table passes.
    static const SkyLook looks[7] = {{}, {0x3A78D8, 0xC8E4FF, 0x3A8040, 0.8f, false}, {0x2860C0, 0xB0E0FF, 0x1A4C90, 0.5f, false},
                                     {0x3A2060, 0xF09060, 0x303038, 0.3f, false}, {0x182850, 0xF0A050, 0x404830, 0.2f, false},
                                     {0x3A1810, 0xC08040, 0x5A4030, 0.2f, false}, {0x080418, 0x6030A0, 0x100830, 0.0f, true}};
    SkyLook k = looks[stage];
    return {512, 512, [k, stage](Canvas& c) {
                c.Shade({0, 0, 512, 512}, [&](float u, float v) {
                    // The horizon sits at v = 0.62. Below it, ground fades towards near-black,
                    // reaching a weight of 0.57 at the bottom.
                    Rgba col = v < 0.62f ? Mix(Hex(k.zenith), Hex(k.horizon), v / 0.62f) : Mix(Hex(k.ground), Hex(0x101010), (v - 0.62f) * 1.5f);
                    if (k.clouds > 0 && v < 0.55f) col = Mix(col, Hex(0xFFFFFF), std::clamp((Fbm(u, v, 4, stage) - 0.55f) * 3 * k.clouds, 0.0f, 0.8f));
                    if (k.stars && Hash01(int(u * 512), int(v * 512), stage) > 0.995f) col = Hex(0xFFFFFF);
                    return col;
                });
                // Four small ships crossing the picture.
                for (int i = 0; i < 4; ++i) {
                    // Four right-pointing arrowheads at x = 120, 200, 280 and 360, alternating
                    // between y = 170 and y = 200.
                    float x = 120.0f + 80 * i, y = 170.0f + 30 * (i % 2);
                    c.Polygon({{x + 30, y}, {x - 10, y - 12}, {x, y}, {x - 10, y + 12}}, Hex(0xF0F4FF));
                }
            }};
}

WholePicture EndingPicture(const char* who, uint32_t main)
{
    std::string w = who;
    return {512, 512, [w, main](Canvas& c) {
                // The warm top fades towards the character's colour, from weight 0.3 at the top to
                // 0.9 at the bottom. A pale disc sits at the upper right.
                c.Shade({0, 0, 512, 512}, [&](float u, float v) { return Mix(Hex(0xF8D0A0), Hex(main), 0.3f + 0.6f * v); });
                c.Circle(380, 140, 60, WithAlpha(Hex(0xFFF4D0), 0.9f), 4);
                PaintPortrait(c, {100, 140, 330, 352}, w);
            }};
}

const std::map<std::string, WholePicture>& Pictures()
{
    // The table is built once, on the first call, by initialising a function-local static, and
    // every later call reuses it. Keys are paths below Resource/Art/.
    static const std::map<std::string, WholePicture> table = [] {
        std::map<std::string, WholePicture> t;
        // Each sky has its own seed, 1 to 10, so no two cloud layers match.
        t["Sky/TitleSky.png"] = Sky({0x081848, 0x4A90E0, 0x203050, 0.6f, false}, 1);
        t["Sky/Sky1.png"] = Sky({0x2A68D0, 0xBCE0FF, 0x6A9A60, 0.9f, false}, 2);
        t["Sky/Sky2.png"] = Sky({0x1850B0, 0xA8D8FF, 0x2050A0, 0.6f, false}, 3);
        t["Sky/Sky3.png"] = Sky({0x2A1850, 0xF08858, 0x302030, 0.5f, false}, 4);
        t["Sky/Sky4Day.png"] = Sky({0x3070D0, 0xD0E8FF, 0x507040, 0.7f, false}, 5);
        t["Sky/Sky4Twilight.png"] = Sky({0x302060, 0xFF9850, 0x403030, 0.5f, false}, 6);
        t["Sky/Sky4Night.png"] = Sky({0x020410, 0x18285A, 0x080C18, 0.0f, true}, 7);
        t["Sky/Sky5.png"] = Sky({0x301010, 0xC06040, 0x402018, 0.4f, false}, 8);
        t["Sky/Sky5Road.png"] = Sky({0x604020, 0xF0C070, 0x806040, 0.3f, false}, 9);
        t["Sky/Sky5Castle.png"] = Sky({0x100818, 0x603070, 0x201020, 0.2f, true}, 10);
        t["Ground/Field.png"] = Tile(0x4C9A40, 0x2E6A28, 1, 1);
        t["Ground/School.png"] = Tile(0xE8E0D0, 0xB0A898, 4, 2);
        t["Ground/Sea.png"] = Tile(0x1A58B0, 0x0C3478, 2, 3);
        t["Ground/Reef.png"] = Tile(0x2AA0B0, 0x1A6880, 2, 4);
        t["Ground/Street.png"] = Tile(0x606068, 0x484850, 3, 5);
        t["Ground/Block.png"] = Tile(0x585C68, 0x30343C, 4, 6);
        t["Ground/Hill.png"] = Tile(0x5A8A3A, 0x3A5A28, 0, 7);
        t["Ground/HillTwilight.png"] = Tile(0x7A5A3A, 0x4A3020, 0, 7);
        t["Ground/HillNight.png"] = Tile(0x1A2838, 0x0A1018, 0, 7);
        t["Ground/Waste.png"] = Tile(0x8A6A40, 0x5A4028, 0, 8);
        t["Ground/Road.png"] = Tile(0x8A7A58, 0x6A5A40, 5, 9);
        t["Ground/Castle.png"] = Tile(0x707078, 0x505058, 6, 10);
        t["Ground/Grid.png"] = Tile(0x080418, 0x080418, 7, 11);
        t["Ship/ZoundsSkin.png"] = ShipSkin(0x3FB08A, 0x123A30);
        t["Ship/SayukiSkin.png"] = ShipSkin(0xE85A8C, 0x4A1228);
        t["Ship/MisakiSkin.png"] = ShipSkin(0x4C86F0, 0x12265A);
        // Swatches of the enemy meshes: hull, fin, eye, spare.
        t["Ship/EnemySkin.png"] = {64, 16, [](Canvas& c) {
                                       const uint32_t sw[4] = {0x8C1A28, 0x7038B0, 0xFFA020, 0x404040};
                                       for (int i = 0; i < 4; ++i) c.Fill({16.0f * i, 0, 16, 16}, Hex(sw[i]));
                                   }};
        t["Select/Zounds.png"] = SelectPicture(0x123A30, 0x3FB08A, "ZOUNDS", "Otoko", "SHOT / FORMATION / MINE");
        t["Select/Sayuki.png"] = SelectPicture(0x4A1228, 0xE85A8C, "SAYUKI", "Sayuki", "SHOT / LASER / BLADE");
        t["Select/Misaki.png"] = SelectPicture(0x12265A, 0x4C86F0, "MISAKI", "Misaki", "VALCAN / LASER / BOMB");
        t["Select/Hitomi.png"] = SelectPicture(0x503A0C, 0xF2B632, "HITOMI", "Hitomi", "SPREAD / LASER / DOLPHIN");
        t["Menu/Back.png"] = MenuBack();
        t["Space/Space.png"] = Space();
        t["Space/Stars.png"] = Stars();
        t["Space/Planet.png"] = {256, 128, [](Canvas& c) { Planet(c, {0, 0, 256, 128}); }};
        t["Space/Air.png"] = {128, 64, [](Canvas& c) { c.Fill({0, 0, 128, 64}, WithAlpha(Hex(0xA0D0FF), 0.5f)); }};
        t["Space/PlanetPic.png"] = {256, 128, [](Canvas& c) {
                                        c.Circle(64, 64, 60, Hex(0x2A60C8));
                                        c.Ring(192, 64, 60, 6, WithAlpha(Hex(0xA0D0FF), 0.6f), 4);
                                    }};
        t["Space/Noise.png"] = Noise();
        t["Stage6/Film.png"] = Film();
        // This adds Ending/Staff1.png to Ending/Staff6.png, one per stage.
        for (int i = 1; i <= 6; ++i) t["Ending/Staff" + std::to_string(i) + ".png"] = StaffPicture(i);
        t["Ending/Zounds.png"] = EndingPicture("Otoko", 0x3FB08A);
        t["Ending/Sayuki.png"] = EndingPicture("Sayuki", 0xE85A8C);
        t["Ending/Misaki.png"] = EndingPicture("Misaki", 0x4C86F0);
        t["Ending/Hitomi.png"] = EndingPicture("Hitomi", 0xF2B632);
        return t;
    }();
    return table;
}

} // namespace

bool FindWholePicture(const std::string& artPath, WholePicture& out)
{
    // On a miss, out is left untouched and false is returned. On a hit, the size and paint
    // function are copied into out.
    auto it = Pictures().find(artPath);
    if (it == Pictures().end()) return false;
    out = it->second;
    return true;
}
