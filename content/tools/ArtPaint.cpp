// The look of the demo set, kept to one rule so that a player tells things
// apart at a glance: the player's side is white and cyan (ships, shots,
// lasers), enemies are dark red and violet with orange glows, enemy shots are
// hot pink with a white core, items are green or orange gems with a letter,
// explosions are yellow to orange. Each character has one colour used for her
// or his HUD, cards and portrait.
#include "content/tools/ArtPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Single-precision pi, so the angle maths below stays in float without conversions.
constexpr float kPi = 3.14159265f;

// A character's colour set. The name is the caption shown on masks and title backs; dark is used
// for plates and outlines, light for captions, and main for gradients and streaks.
struct Theme {
    const char* name;
    Rgba main, dark, light;
};

// Returns one of four static themes by letter. Any letter other than 'Z', 'S' or 'M' falls to the
// Hitomi theme, lower case included, which is why the TTBack_ path upper-cases its letter first.
const Theme& ThemeOf(char who)
{
    static const Theme z{"ZOUNDS", Hex(0x3FB08A), Hex(0x123A30), Hex(0xB8F0DA)};
    static const Theme s{"SAYUKI", Hex(0xE85A8C), Hex(0x4A1228), Hex(0xFFC8DC)};
    static const Theme m{"MISAKI", Hex(0x4C86F0), Hex(0x12265A), Hex(0xC4D8FF)};
    static const Theme h{"HITOMI", Hex(0xF2B632), Hex(0x503A0C), Hex(0xFFE6A8)};
    switch (who) {
    case 'Z': return z;
    case 'S': return s;
    case 'M': return m;
    default: return h;
    }
}

// Shared palette at namespace scope. Capture-less lambdas passed to Shade, such as the laser ones,
// can use these without capturing them.
const Rgba kWhite = Hex(0xFFFFFF), kBlack = Hex(0x000000), kInk = Hex(0x101018);
const Rgba kCyan = Hex(0x60E8FF), kPink = Hex(0xFF3FA8), kHudBlue = Hex(0x8CC8FF);

bool StartsWith(const std::string& s, const char* p)
{
    // rfind starting at position 0 can only match at the very start, so this is a prefix test that
    // never scans the rest of the string.
    return s.rfind(p, 0) == 0;
}

// The number a name ends in ("Shot02" -> 2), or 0.
int TrailingNumber(const std::string& s)
{
    // Walks back over the trailing digits: "Shot02" stops with i at 4, and atoi reads "02" as 2.
    // For "Shot" or "Jiki_Hitomi_Down", i stays at size() and the result is 0.
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    return i < s.size() ? std::atoi(s.c_str() + i) : 0;
}

// Fits text into the box at no more than max, drawn with an outline that defaults to the dark ink.
void Label(Canvas& c, const Box& b, const std::string& text, const Rgba& fg, const Rgba& outline = kInk, int max = 64)
{
    c.TextFit(text, b, max, fg, true, &outline);
}

// A translucent plate with a coloured edge and a caption.
void Banner(Canvas& c, const Box& b, const std::string& text, const Rgba& edge, const Rgba& fg = kWhite)
{
    // The corner radius is half the height, capped at 10. A 16-px plate becomes a pill with radius
    // 8, while a 40-px plate gets radius 10.
    float r = std::min(b.h / 2, 10.0f);
    // The fill is the ink tinted a quarter toward the edge colour, at 82% opacity, so the scene
    // shows through.
    c.RoundRect(b.Inset(1), r, WithAlpha(Mix(kInk, edge, 0.25f), 0.82f));
    c.RoundFrame(b.Inset(1), r, 2, edge);
    Label(c, b.Inset(4), text, fg, kInk);
}

void Digit(Canvas& c, const Box& b, int d, const Rgba& fg, const Rgba& outline)
{
    // Builds a one-character string, so d must be 0 to 9. Any other value yields a character that
    // is not a digit.
    char t[2] = {char('0' + d), 0};
    // The size limit is the cell height plus 2, letting the glyph fill the cell.
    c.TextFit(t, b, int(b.h) + 2, fg, true, &outline);
}

// A fireball at time t (0 birth, 1 gone): a white-yellow core, an orange
// body of puffs, cooling to a dark red rim as it fades.
void Fireball(Canvas& c, const Box& b, float t, const Rgba& core, const Rgba& body, uint32_t seed)
{
    // Seeded per call, so the puff layout depends only on the seed passed in. ExplodeS0 passes 11
    // plus the frame number.
    ArtRandom rnd(seed);
    float R = b.w / 2 - 1;
    // Size grows quickly at first and then levels off. At t = 0 it is 0.55 of the radius, at t =
    // 0.5 about 0.87, and at t = 1 it is 1.0.
    float grow = 0.55f + 0.45f * std::sqrt(t);
    // Opacity of the puffs falls as 1 − t², giving 0.75 at t = 0.5 and 0 at t = 1.
    float fade = 1.0f - t * t;
    for (int k = 0; k < 8; ++k) {
        // Each of the 8 puffs is offset from the centre by up to 30% of the grown radius, in a
        // random direction.
        float a = rnd.Unit() * 2 * kPi, d = rnd.Unit() * R * 0.3f * grow;
        // The body cools toward the rim colour 1.2 times as fast as t advances.
        Rgba col = Mix(body, Hex(0x802010), t * 1.2f);
        c.Circle(b.cx() + std::cos(a) * d, b.cy() + std::sin(a) * d, R * grow * (0.42f + 0.18f * rnd.Unit()),
                 WithAlpha(col, 0.95f * fade), 1.5f);
    }
    // The core glow is gone once t reaches about 0.77, where 1 − 1.3t hits zero.
    c.Glow(b.cx(), b.cy(), R * grow, WithAlpha(core, std::max(0.0f, 1.0f - 1.3f * t)));
    // The white centre shrinks with 1 − t and is fully transparent from t = 0.5 on.
    c.Circle(b.cx(), b.cy(), R * grow * 0.3f * (1 - t), WithAlpha(Hex(0xFFFFF0), std::max(0.0f, 1.0f - 2.0f * t)), 2);
}

// Draws a star polygon with points × 2 vertices that alternate between radius r and r × inner. The
// first vertex sits straight up, rotated by turn.
void Star(Canvas& c, float cx, float cy, float r, int points, float inner, const Rgba& col, float turn = 0)
{
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < points * 2; ++i) {
        // Consecutive vertices are π/points apart. With 4 points that is 45°, so 8 vertices close
        // the circle.
        float a = turn + kPi * i / points - kPi / 2, rr = i % 2 ? r * inner : r;
        p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.Polygon(p, col);
}

// A ship seen from above pointing right: the HUD's life icon and cut-ins.
void ShipIcon(Canvas& c, const Box& b, const Rgba& body, const Rgba& accent)
{
    // The shape is a dart: the nose sits at the right middle, the rear tips at the top and bottom,
    // and a notch at 30% of the width cuts in between them.
    float x = b.x, y = b.y, w = b.w, h = b.h;
    c.Polygon({{x + w * 0.98f, y + h * 0.5f}, {x + w * 0.15f, y + h * 0.05f}, {x + w * 0.3f, y + h * 0.5f},
               {x + w * 0.15f, y + h * 0.95f}},
              body);
    // A smaller triangle in the accent colour sits inside the body, pointing the same way.
    c.Polygon({{x + w * 0.7f, y + h * 0.5f}, {x + w * 0.4f, y + h * 0.36f}, {x + w * 0.4f, y + h * 0.64f}}, accent);
}

// ---------------------------------------------------------------- portraits

struct Look {
    // Colours for one portrait: hair, skin, eye colour and clothing.
    Rgba hair, skin, eyes, cloth;
    int style; // 0 long, 1 short, 2 twin tails, 3 helmet, 4 machine, 5 dolphin
};

// Matches exact, case-sensitive names. Any other name, "Iruka" included, gets the dolphin look
// with style 5.
Look LookOf(const std::string& who)
{
    if (who == "Sayuki") return {Hex(0x5A1A2E), Hex(0xFCE0CF), Hex(0xC0305A), Hex(0xE85A8C), 0};
    if (who == "Misaki") return {Hex(0x1E3C8C), Hex(0xF8DCCA), Hex(0x2C64D8), Hex(0x4C86F0), 1};
    if (who == "Hitomi") return {Hex(0xF0C050), Hex(0xFCE4D2), Hex(0x3A8C40), Hex(0xF2B632), 2};
    if (who == "Otoko") return {Hex(0x303438), Hex(0xE6C4A8), Hex(0x202020), Hex(0x3FB08A), 3};
    if (who == "Zounds") return {Hex(0x5C6470), Hex(0xA8B4C0), Hex(0xFF5030), Hex(0x3FB08A), 4};
    return {Hex(0x3A9CD0), Hex(0x8ED6F0), Hex(0x102030), Hex(0x3A9CD0), 5};
}

void Portrait(Canvas& c, const Box& b, const std::string& who)
{
    Look k = LookOf(who);
    // Portraits are laid out in a design space 240 units wide, measured from the box's horizontal
    // centre and its top edge.
    float cx = b.x + b.w * 0.5f, top = b.y;
    // With a 120-px box, s is 0.5, so Y(265) lands 132.5 px below the top. Callers that want the
    // whole figure give a box of 240:256 proportions.
    float s = b.w / 240.0f;
    auto X = [&](float v) { return cx + v * s; };
    auto Y = [&](float v) { return top + v * s; };
    // Clipped to the box so shoulders and hair cut off at the cell edge. Every return path below
    // clears the clip again, so later cells are not drawn clipped.
    c.SetClip(b);
    // The dolphin shares none of the human layers, so it is drawn whole and the function returns
    // early.
    if (k.style == 5) { // the dolphin, head and beak turned right
        c.Ellipse(X(-10), Y(150), 95 * s, 70 * s, k.hair);
        c.Ellipse(X(70), Y(175), 60 * s, 22 * s, k.hair);
        c.Ellipse(X(0), Y(185), 80 * s, 35 * s, k.skin);
        c.Polygon({{X(-60), Y(90)}, {X(-20), Y(40)}, {X(0), Y(95)}}, k.hair);
        c.Circle(X(30), Y(130), 11 * s, kWhite);
        c.Circle(X(33), Y(131), 6 * s, k.eyes);
        c.Line(X(60), Y(185), X(115), Y(180), 3 * s, Hex(0x1A4A60));
        c.ClearClip();
        return;
    }
    // shoulders and neck
    c.Ellipse(X(0), Y(265), 110 * s, 60 * s, k.cloth);
    c.Ellipse(X(0), Y(262), 40 * s, 22 * s, Mix(k.cloth, kWhite, 0.5f));
    // The neck is drawn slightly darker than the skin, so it reads as being behind the face.
    c.Fill({X(-16), Y(180), 32 * s, 50 * s}, Mix(k.skin, kBlack, 0.1f));
    // Back hair is drawn before the face, so the face ellipse covers its middle and only the sides
    // show.
    if (k.style == 0) c.Ellipse(X(0), Y(170), 92 * s, 110 * s, k.hair); // long hair behind
    if (k.style == 2) {                                                 // twin tails
        c.Ellipse(X(-88), Y(170), 26 * s, 70 * s, k.hair);
        c.Ellipse(X(88), Y(170), 26 * s, 70 * s, k.hair);
    }
    // The machine head replaces the face, fringe and eyes, so it returns before any of them are
    // drawn.
    if (k.style == 4) { // a machine's head: plates, a visor, one red eye
        c.RoundRect({X(-62), Y(60), 124 * s, 130 * s}, 22 * s, k.skin);
        c.RoundRect({X(-50), Y(105), 100 * s, 30 * s}, 10 * s, kInk);
        c.Glow(X(18), Y(120), 26 * s, k.eyes);
        c.Circle(X(18), Y(120), 6 * s, Hex(0xFFD0A0));
        c.Line(X(-62), Y(160), X(62), Y(160), 3 * s, k.hair);
        c.Fill({X(-8), Y(30), 16 * s, 32 * s}, k.hair);
        c.ClearClip();
        return;
    }
    // The face goes over the neck and back hair and under the fringe and eyes.
    c.Ellipse(X(0), Y(125), 62 * s, 74 * s, k.skin); // face
    // The helmet covers the forehead where the fringe would go, so this style also ends early,
    // with no eyes drawn.
    if (k.style == 3) {                              // helmet and visor
        c.Ellipse(X(0), Y(95), 72 * s, 62 * s, k.hair);
        c.RoundRect({X(-60), Y(100), 120 * s, 30 * s}, 10 * s, WithAlpha(Hex(0x40E0C0), 0.85f));
        c.Line(X(-20), Y(170), X(20), Y(170), 3 * s, Hex(0x8A5A40));
        c.ClearClip();
        return;
    }
    // hair over the forehead
    c.Ellipse(X(0), Y(78), 68 * s, 40 * s, k.hair);
    // The fringe's lower edge zigzags between y 120 and y 86, giving three points of hair over the
    // forehead.
    c.Polygon({{X(-66), Y(80)}, {X(-40), Y(120)}, {X(-20), Y(86)}, {X(0), Y(118)}, {X(20), Y(86)}, {X(42), Y(120)},
               {X(66), Y(80)}},
              k.hair);
    if (k.style == 1) { // short: cheeks framed
        c.Ellipse(X(-58), Y(130), 14 * s, 40 * s, k.hair);
        c.Ellipse(X(58), Y(130), 14 * s, 40 * s, k.hair);
    }
    // eyes, mouth
    for (float side : {-1.0f, 1.0f}) {
        c.Ellipse(X(side * 24), Y(132), 12 * s, 16 * s, kWhite);
        c.Ellipse(X(side * 24), Y(134), 9 * s, 13 * s, k.eyes);
        c.Circle(X(side * 24), Y(135), 4 * s, kInk);
        // The catch-light is offset by a fixed −3 rather than by side, so both eyes are lit from
        // the same side.
        c.Circle(X(side * 24 - 3), Y(129), 3 * s, kWhite);
        c.Line(X(side * 36), Y(112), X(side * 12), Y(114), 2.5f * s, Mix(k.hair, kBlack, 0.3f));
    }
    c.Line(X(-8), Y(170), X(8), Y(170), 2.5f * s, Hex(0xC06060));
    c.ClearClip();
}

// ---------------------------------------------------------------- figures

// Hitomi flying, frame 0 to 3 (a small bob of the arms).
void HitomiFigure(Canvas& c, const Box& b, int frame, bool down)
{
    Look k = LookOf("Hitomi");
    // The figure is laid out on a 64-unit grid centred in the cell.
    float s = b.w / 64.0f, cx = b.cx(), cy = b.cy();
    auto X = [&](float v) { return cx + v * s; };
    auto Y = [&](float v) { return cy + v * s; };
    // Arm lift per frame: frames 0, 1, 2 and 3 give 0, 1.5, 3 and 1.5. Any other frame number
    // gives 0.
    float bob = (frame == 1 || frame == 3) ? 1.5f : frame == 2 ? 3.0f : 0.0f;
    // The downed pose shows a body lying flat, the head at the left and a small star above it,
    // with no wings or limbs.
    if (down) {
        // An alpha of 1 keeps the darkened dress fully opaque.
        c.Ellipse(X(0), Y(4), 22 * s, 8 * s, WithAlpha(Mix(k.cloth, kBlack, 0.3f), 1));
        c.Circle(X(-18), Y(0), 9 * s, k.skin);
        c.Ellipse(X(-22), Y(-2), 10 * s, 8 * s, k.hair);
        Star(c, X(4), Y(-14), 8 * s, 4, 0.4f, Hex(0xFFFFA0));
        return;
    }
    c.Polygon({{X(-6), Y(-4)}, {X(10), Y(-2)}, {X(18), Y(16)}, {X(-14), Y(16)}}, k.cloth); // dress
    c.Line(X(-2), Y(16), X(-6), Y(28), 3 * s, k.skin);
    c.Line(X(6), Y(16), X(10), Y(28), 3 * s, k.skin);
    // The arm's end rises by the bob amount, so frame 2 holds it highest.
    c.Line(X(0), Y(0), X(18), Y(-2 - bob), 3 * s, k.skin);
    c.Ellipse(X(-14), Y(-12), 4 * s, 10 * s, k.hair);
    c.Circle(X(2), Y(-14), 10 * s, k.skin);
    c.Ellipse(X(0), Y(-20), 11 * s, 6 * s, k.hair);
    c.Circle(X(6), Y(-14), 2 * s, kInk);
}

// Hitomi's wings, frame 0 to 5 (up, level, down and back).
void Wing(Canvas& c, const Box& b, int frame)
{
    // Wing tilt per frame. Negative values raise the tips; the sequence goes up, level, down and
    // back through level.
    static const float lift[6] = {-0.9f, -0.4f, 0.1f, 0.6f, 0.1f, -0.4f};
    // The frame wraps modulo 6, so frame 7 uses lift[1]. The wing root sits 20% of the height
    // below the cell's centre.
    float cx = b.cx(), cy = b.cy() + b.h * 0.2f, L = b.w * 0.45f, a = lift[frame % 6];
    for (float side : {-1.0f, 1.0f}) {
        // Tip height follows the sine of the lift. At frame 0, with a = −0.9, the tip sits about
        // 0.47 L above the root, less a further 15% of the cell height.
        float tx = cx + side * L * std::cos(a * 0.6f), ty = cy + L * std::sin(a) * 0.6f - b.h * 0.15f;
        // Each wing is a triangle from root to tip, with a third point below it toward the body.
        c.Polygon({{cx, cy}, {tx, ty}, {cx + side * L * 0.5f, cy + b.h * 0.18f}}, WithAlpha(kWhite, 0.92f));
        c.Line(cx, cy, tx, ty, 2, Hex(0xA0D8FF));
    }
}

void Dolphin(Canvas& c, const Box& b, int frame, const Rgba& body)
{
    // The dolphin is laid out on a 96-unit grid centred in the cell.
    float s = b.w / 96.0f, cx = b.cx(), cy = b.cy();
    // The tail flap for frames 0, 1 and 2 is 0, 4 and 8; any other frame gives 0.
    float flap = (frame == 1) ? 4 : frame == 2 ? 8 : 0;
    c.Ellipse(cx, cy, 34 * s, 13 * s, body);
    c.Ellipse(cx + 36 * s, cy + 3 * s, 12 * s, 5 * s, body);
    c.Ellipse(cx + 2 * s, cy + 5 * s, 26 * s, 6 * s, Mix(body, kWhite, 0.6f));
    c.Polygon({{cx - 4 * s, cy - 10 * s}, {cx - 16 * s, cy - 24 * s}, {cx + 6 * s, cy - 11 * s}}, body);
    // The tail fin's two rear points close in by the flap amount. At flap 8 they span from −4 to
    // +4 units instead of ±12.
    c.Polygon({{cx - 30 * s, cy}, {cx - 46 * s, cy - 12 * s + flap * s}, {cx - 44 * s, cy + 12 * s - flap * s}}, body);
    c.Circle(cx + 20 * s, cy - 3 * s, 2.5f * s, kInk);
}

// ---------------------------------------------------------------- entries

struct Paint {
    // References to the caller's canvas, cell and name. A Paint must not outlive the call that
    // built it.
    Canvas& c;
    const Box& b;
    const std::string& name;
    // The frame or glyph number for sequences such as the score digits, explosions and letters.
    int index;
};

// Tests the name against each known entry in turn and paints the first match. Returning false lets
// PaintEntry try the next painter.
bool PaintCommon(Paint p)
{
    Canvas& c = p.c;
    const Box& b = p.b;
    const std::string& n = p.name;
    // The comma expression calls the void painter and then returns true. Each one-line case below
    // uses this form.
    if (n == "SCORE_") return Digit(c, b, p.index, kWhite, Hex(0x1A3A80)), true;
    if (n == "ESPSCORE_") return Digit(c, b, p.index, Hex(0xFFF080), Hex(0x603000)), true;
    if (n == "Clear_") return Digit(c, b, p.index, kWhite, kInk), true;
    if (n == "F_LEFT") return Label(c, b, "LEFT", kHudBlue), true;
    if (n == "F_LEFT_OBJECT") return ShipIcon(c, b.Inset(1), kWhite, kCyan), true;
    if (n == "F_SCORE") return Label(c, b, "SCORE", kHudBlue), true;
    if (n == "BOSS_Label") return Label(c, b, "BOSS", Hex(0xFF6050)), true;
    if (n == "BOSS_SQ") {
        c.Fill(b.Inset(1), Hex(0xFF5040));
        c.Frame(b, 1, Hex(0xFFD0C0));
        return true;
    }
    // "BOSS_FrameL" ends in "FrameL", not "Frame", so it never reaches PaintCharacter's Frame
    // rule.
    if (n == "BOSS_FrameL" || n == "BOSS_FrameR") return c.Fill(b, Hex(0xE0E0F0)), true;
    if (n == "BOSS_FrameM") {
        c.Fill({b.x, b.y, b.w, 2}, Hex(0xE0E0F0));
        c.Fill({b.x, b.y + b.h - 2, b.w, 2}, Hex(0xE0E0F0));
        // The middle piece has solid 2-px rims at the top and bottom, with a half-see-through band
        // between them.
        c.Fill({b.x, b.y + 2, b.w, b.h - 4}, WithAlpha(kInk, 0.5f));
        return true;
    }
    if (n == "BOSS_Gauge") return c.Shade(b, [](float, float v) { return Mix(Hex(0xFFB040), Hex(0xE02020), v); }), true;
    if (n == "BlackMask") return c.Fill(b, kBlack), true;
    if (n == "warn_left" || n == "warn_right") {
        bool right = n == "warn_right";
        c.RoundRect(b.Inset(2), 8, WithAlpha(Hex(0x400000), 0.8f));
        c.RoundFrame(b.Inset(2), 8, 3, Hex(0xFF3030));
        // The arrow sits 22 px in from the outer side. The sign of d flips its tip, so
        // warn_right's tip points right at ax + 12.
        float ax = right ? b.x + b.w - 22 : b.x + 22, d = right ? 12.0f : -12.0f;
        c.Polygon({{ax + d, b.cy()}, {ax - d, b.cy() - 12}, {ax - d, b.cy() + 12}}, Hex(0xFFD040));
        Label(c, {b.x + 36, b.y + 4, b.w - 72, b.h - 8}, "WARNING", Hex(0xFFD040), Hex(0x600000));
        return true;
    }
    // Built once on first use. Each banner message here gets the same edge and text colours.
    static const std::map<std::string, std::string> messages = {
        {"F_AutoBombReady", "AUTO BOMB READY"}, {"F_POWERUP", "POWER UP!"},   {"F_OptionGenerated", "OPTION GENERATED"},
        {"F_ReadyToBurn", "READY TO BURN"},     {"PowerUp", "POWER UP"},      {"MaxPower", "MAX POWER"}};
    if (auto it = messages.find(n); it != messages.end()) return Banner(c, b, it->second, Hex(0xFFD040), Hex(0xFFF4C0)), true;
    if (n == "StageClear") {
        c.RoundRect(b.Inset(2), 12, WithAlpha(Hex(0x0A1430), 0.9f));
        c.RoundFrame(b.Inset(2), 12, 2, kHudBlue);
        Label(c, {b.x + 8, b.y + 6, b.w - 16, 26}, "STAGE CLEAR", Hex(0xFFE070), Hex(0x402000));
        // Rows line up with the numbers the panel draws right of its centre.
        float cx = b.cx(), cy = b.cy();
        // Row offsets are from the panel centre. The CLEAR BONUS and ITEM BONUS rows sit above the
        // rule at cy + 14, and SCORE sits below it as the total.
        const std::pair<float, const char*> rows[] = {{-24, "CLEAR BONUS"}, {-8, "ITEM BONUS"}, {24, "SCORE"}};
        // Right-aligned text in a box whose right edge is b.x + 10 + (cx − 4 − b.x − 10) = cx − 4,
        // so each caption ends just left of centre.
        for (auto& r : rows) c.TextFit(r.second, {b.x + 10, cy + r.first, cx - 4 - b.x - 10, 14}, 13, kHudBlue, true, &kInk, 2);
        // The rule runs from cx + 8 to cx + 128 under the numbers, separating the bonus rows from
        // the SCORE row.
        c.Line(cx + 8, cy + 14, cx + 128, cy + 14, 1, WithAlpha(kHudBlue, 0.6f));
        return true;
    }
    if (n == "ClickToNext") return Label(c, b, "PUSH SHOT", kWhite), true;
    if (n == "GameOver") {
        float cx = b.cx(), cy = b.cy();
        c.RoundRect(b.Inset(2), 12, WithAlpha(Hex(0x200810), 0.9f));
        c.RoundFrame(b.Inset(2), 12, 2, Hex(0xFF5060));
        Label(c, {b.x + 8, b.y + 6, b.w - 16, 24}, "GAME OVER", Hex(0xFF6070));
        Label(c, {b.x + 8, b.y + 32, b.w - 16, 16}, "CONTINUE?", kWhite);
        // Boxes 48 × 20 are centred at (cx − 41, cy + 6) and (cx + 10, cy + 6). The choices here
        // are grey, and GO_Yes and GO_No are drawn over them to highlight one.
        c.TextFit("YES", {cx - 41 - 24, cy + 6 - 10, 48, 20}, 16, Hex(0x909090), true, &kInk);
        c.TextFit("NO", {cx + 10 - 24, cy + 6 - 10, 48, 20}, 16, Hex(0x909090), true, &kInk);
        // Right-aligned so CREDIT ends at cx + 38.
        c.TextFit("CREDIT", {b.x + 10, cy + 37, cx + 38 - b.x - 10, 14}, 13, kHudBlue, true, &kInk, 2);
        return true;
    }
    if (n == "GO_Yes" || n == "GO_No") {
        c.RoundRect(b.Inset(1), 6, Hex(0xC02030));
        Label(c, b.Inset(2), n == "GO_Yes" ? "YES" : "NO", Hex(0xFFF080));
        return true;
    }
    if (n == "Pause") return Label(c, b, "PAUSE", kWhite, kInk), true;
    if (n == "RetToGame") return Label(c, b, "RETURN TO GAME", kWhite, kInk), true;
    if (n == "GiveUpGame") return Label(c, b, "GIVE UP", kWhite, kInk), true;
    if (n == "MaskLogo") {
        Label(c, {b.x, b.y, b.w, b.h * 0.75f}, "ORBISEL", kWhite, Hex(0x2040A0));
        c.Line(b.x + 8, b.y + b.h * 0.82f, b.x + b.w - 8, b.y + b.h * 0.82f, 2, kCyan);
        return true;
    }
    if (StartsWith(n, "MaskCharacter")) {
        // The name's last letter picks the theme: "MaskCharacterS" gives Sayuki. Any letter
        // without its own theme gives Hitomi.
        const Theme& t = ThemeOf(n.back());
        // A slanted plate: the top edge is shifted right by about 20 px against the bottom edge.
        c.Polygon({{b.x + 20, b.y + 4}, {b.x + b.w - 2, b.y + 4}, {b.x + b.w - 22, b.y + b.h - 4}, {b.x + 2, b.y + b.h - 4}},
                  WithAlpha(t.dark, 0.85f));
        Label(c, b.Inset(8), t.name, t.light, t.dark);
        return true;
    }
    if (n == "MaskMessage") return Label(c, b, "GET READY", kWhite, Hex(0x2040A0)), true;
    if (n == "chara_desc") return Banner(c, b, "SORTIE", kCyan, kWhite), true;
    // Frame index over 16 gives t, so frame 8 is t = 0.5. The seed changes per frame too.
    if (n == "ExplodeS0") return Fireball(c, b, p.index / 16.0f, Hex(0xFFF060), Hex(0xFF8020), 11 + p.index), true;
    if (n == "ExplodeM0") { // the player's miss: white-blue sparks
        float t = p.index / 16.0f;
        c.Glow(b.cx(), b.cy(), b.w * 0.5f * (0.5f + 0.5f * t), WithAlpha(Hex(0x60B0FF), 1 - t));
        // A six-point burst that grows from 40% to 100% of its size and turns by t radians as it
        // fades.
        Star(c, b.cx(), b.cy(), b.w * 0.48f * (0.4f + 0.6f * t), 6, 0.3f, WithAlpha(kWhite, 1 - t * t), t);
        c.Ring(b.cx(), b.cy(), b.w * 0.45f * t, 2, WithAlpha(Hex(0xC0E8FF), 1 - t), 1.5f);
        return true;
    }
    if (n == "Muzzle0") {
        c.Glow(b.cx(), b.cy(), b.w * 0.45f, WithAlpha(kCyan, 0.8f));
        // Each frame enlarges the four-point flash by 4% of the width and turns it 0.4 radians
        // further.
        Star(c, b.cx(), b.cy(), b.w * (0.34f + 0.04f * p.index), 4, 0.25f, Hex(0xE8FFFF), p.index * 0.4f);
        return true;
    }
    if (n == "SmokeM") {
        // Frames run over eighths: frame 4 is t = 0.5, where the puffs are 35% of the width across
        // and at 17.5% opacity.
        float t = p.index / 8.0f;
        ArtRandom r(40 + p.index);
        for (int k = 0; k < 5; ++k)
            c.Circle(b.cx() + (r.Unit() - 0.5f) * 8, b.cy() + (r.Unit() - 0.5f) * 8, b.w * (0.25f + 0.2f * t),
                     WithAlpha(kWhite, 0.35f * (1 - t)), 4);
        return true;
    }
    if (n == "Pulse") return c.Ring(b.cx(), b.cy(), b.w * 0.38f, 6, WithAlpha(kWhite, 0.9f), 3), true;
    if (StartsWith(n, "Baloon")) {
        Box in = b.Inset(4);
        // n[6] is the character right after "Baloon". For the bare name "Baloon" it is the
        // string's terminating null, which gives the plain bubble.
        bool radio = n[6] == 'B', flash = n.find("Flash") != std::string::npos;
        if (radio) {
            c.Fill(in, WithAlpha(Hex(0x06200C), 0.88f));
            // Scanlines 1 px tall every 4 px across the panel.
            for (float y = in.y; y < in.y + in.h; y += 4) c.Fill({in.x, y, in.w, 1}, WithAlpha(Hex(0x1CC600), 0.12f));
            c.Frame(in, 3, flash ? Hex(0xFF4040) : Hex(0x1CC600));
        } else if (flash) {
            std::vector<std::pair<float, float>> pts;
            for (int i = 0; i < 36; ++i) {
                // 36 vertices alternate between the full and 88% radius, making a spiky ellipse.
                float a = 2 * kPi * i / 36, r = i % 2 ? 0.88f : 1.0f;
                pts.push_back({in.cx() + std::cos(a) * in.w / 2 * r, in.cy() + std::sin(a) * in.h / 2 * r});
            }
            c.Polygon(pts, Hex(0xFF8090));
            // The same outline shrunk to 94% across and 90% down around the centre forms the inner
            // face, leaving a coloured rim.
            for (auto& q : pts) q = {in.cx() + (q.first - in.cx()) * 0.94f, in.cy() + (q.second - in.cy()) * 0.9f};
            c.Polygon(pts, Hex(0xFFF8F0));
        } else {
            c.RoundRect(in, 26, Hex(0xFFB0C0));
            c.RoundRect(in.Inset(3), 24, Hex(0xFFFCF8));
        }
        return true;
    }
    if (n == "MiddlePulse") return c.Ring(b.cx(), b.cy(), b.w * 0.4f, 10, WithAlpha(Hex(0xFFE0A0), 0.9f), 6), true;
    if (n == "InvincibleField") {
        c.Circle(b.cx(), b.cy(), b.w * 0.46f, WithAlpha(Hex(0x60C0FF), 0.18f), 3);
        c.Ring(b.cx(), b.cy(), b.w * 0.44f, 3, WithAlpha(Hex(0xB0E8FF), 0.9f), 2);
        return true;
    }
    if (n == "ItemFlow" || n == "ItemPowerUp") {
        bool flow = n == "ItemFlow";
        Rgba col = flow ? Hex(0x50F070) : Hex(0xFF9A30);
        c.Glow(b.cx(), b.cy(), b.w * 0.5f, WithAlpha(col, 0.8f));
        float r = b.w * 0.36f;
        c.Polygon({{b.cx(), b.cy() - r}, {b.cx() + r, b.cy()}, {b.cx(), b.cy() + r}, {b.cx() - r, b.cy()}}, col);
        // The facet between the top, right and centre points is lightened halfway to white, as a
        // highlight.
        c.Polygon({{b.cx(), b.cy() - r}, {b.cx() + r, b.cy()}, {b.cx(), b.cy()}}, Mix(col, kWhite, 0.5f));
        c.TextFit(flow ? "F" : "P", b.Inset(8), 16, kWhite, true, &kInk);
        return true;
    }
    if (StartsWith(n, "Piece") || n == "Debris1") {
        // The seed comes from the trailing number, so "Piece3" gets its own shape. "Debris1" seeds
        // with 71.
        ArtRandom r(70 + TrailingNumber(n));
        std::vector<std::pair<float, float>> pts;
        // The piece has 3, 4 or 5 vertices.
        int k = 3 + r.Next() % 3;
        for (int i = 0; i < k; ++i) {
            // Vertices are spaced evenly, jittered by up to 0.5 radians, at 25% to 45% of the
            // width from the centre.
            float a = 2 * kPi * i / k + r.Unit() * 0.5f, d = b.w * (0.25f + 0.2f * r.Unit());
            pts.push_back({b.cx() + std::cos(a) * d, b.cy() + std::sin(a) * d});
        }
        c.Polygon(pts, n == "Debris1" ? Hex(0x8A3040) : Hex(0xA0A4B0));
        return true;
    }
    if (n == "ReplayMarkDemo" || n == "ReplayMarkReplay") {
        Banner(c, b, n == "ReplayMarkDemo" ? "DEMO" : "REPLAY", Hex(0xFF5050));
        return true;
    }
    if (StartsWith(n, "Boost") || n == "JikiTail") { // engine flame; Boost points left, the tail right
        int f = TrailingNumber(n);
        bool right = n == "JikiTail";
        // Length grows by a tenth of the width per frame. "Boost3" is 1.05 widths long, longer
        // than its cell.
        float len = b.w * (0.75f + 0.1f * f);
        // Boost flames start at the right edge and run left; the tail starts at the left edge and
        // runs right.
        float x0 = right ? b.x : b.x + b.w, dir = right ? 1.0f : -1.0f;
        c.Polygon({{x0, b.cy() - b.h * 0.35f}, {x0 + dir * len, b.cy()}, {x0, b.cy() + b.h * 0.35f}}, WithAlpha(Hex(0x4090FF), 0.8f));
        // A core at 60% of the length and half the height over the outer flame.
        c.Polygon({{x0, b.cy() - b.h * 0.18f}, {x0 + dir * len * 0.6f, b.cy()}, {x0, b.cy() + b.h * 0.18f}}, Hex(0xE0F8FF));
        return true;
    }
    return false;
}

// The second painter in PaintEntry's chain. It only sees names that PaintCommon turned down.
bool PaintCharacter(Paint p)
{
    Canvas& c = p.c;
    const Box& b = p.b;
    const std::string& n = p.name;
    static const std::map<std::string, std::string> labels = {
        {"SHIELDLabel", "SHIELD"}, {"ENERGYLabel", "ENERGY"}, {"EnergyLabel", "ENERGY"}, {"BOMBLabel", "BOMB"},
        {"BURNLabel", "BURN"},     {"ShieldLabel", "SHIELD"}, {"IkariLabel", "怒"},      {"FS_ImaginFlow", "IMAGIN FLOW"},
        {"FS_FBStock", "FLOW BREAK"}, {"FS_Power", "PWR"},   {"FS_Blade", "BLD"},       {"ReadyToBurn", "READY TO BURN"}};
    if (auto it = labels.find(n); it != labels.end()) return Label(c, b, it->second, kHudBlue), true;
    // Any name longer than five letters ending in "Frame" gets a dark see-through box with a light
    // 1-px frame. The size test keeps compare in range and excludes "Frame" itself.
    if (n.size() > 5 && (n.compare(n.size() - 5, 5, "Frame") == 0) && !StartsWith(n, "BOSS")) {
        c.Fill(b, WithAlpha(kInk, 0.55f));
        c.Frame(b, 1, Hex(0xD0E0FF));
        return true;
    }
    // The three FS gauges named here are excluded because they are drawn as frames or a solid fill
    // below.
    if (n.size() > 5 && n.compare(n.size() - 5, 5, "Gauge") == 0 && n != "FS_PowerGauge" && n != "FS_BladeGauge" &&
        n != "FS_FlowGauge") {
        // The default gauge colours; the name's prefix can override them for energy, burn and
        // Ikari gauges.
        Rgba a = Hex(0x40FF80), z = Hex(0x10A040);
        if (StartsWith(n, "ENERGY") || StartsWith(n, "Energy")) a = Hex(0x60D0FF), z = Hex(0x2060E0);
        if (StartsWith(n, "BURN")) a = Hex(0xFFE060), z = Hex(0xFF6020);
        if (StartsWith(n, "Ikari")) a = Hex(0xFF8060), z = Hex(0xC01020);
        // The colour blends from z to a along u. Where v is below 0.3 it is lifted 30% toward
        // white, as a shine along the top.
        c.Shade(b, [&](float u, float v) { return Mix(Mix(z, a, u), kWhite, v < 0.3f ? 0.3f : 0.0f); });
        return true;
    }
    if (n == "FS_FlowGauge" || n == "FS_BladeGauge") {
        c.Fill(b, WithAlpha(kInk, 0.55f));
        c.Frame(b, 1, Hex(0xD0E0FF));
        return true;
    }
    if (n == "FS_FlowGaugeObj") return c.Fill(b, kWhite), true;
    if (n == "FS_PowerGauge") return c.Fill(b.Inset(1), Hex(0xFFD040)), true;
    if (n == "FS_FBStockObj") return ShipIcon(c, b.Inset(1), Hex(0xFFD040), Hex(0xFF6020)), true;
    if (n == "ShieldBox") {
        c.Fill(b.Inset(1), Hex(0x60D0FF));
        c.Frame(b, 1, kWhite);
        return true;
    }
    if (n == "DANGERChip") return Banner(c, b, "DANGER", Hex(0xFF3030)), true;
    if (n == "ShieldWarning") return Banner(c, b, "SHIELD LOW!", Hex(0xFF3030), Hex(0xFFE060)), true;
    struct Icon {
        const char* name;
        const char* who;
        int tint; // 0 plain, 1 alarm, 2 mirrored
    };
    // Tint 1 uses the red alarm backing and tint 2 mirrors the finished icon. The last two entries
    // show Sayuki and Misaki.
    static const Icon icons[] = {{"ZoundsICON", "Zounds", 0},     {"MisakiICON", "Misaki", 0},    {"IconHitomi_N", "Hitomi", 0},
                                 {"IconHitomi_A", "Hitomi", 1},   {"IconIruka_N", "Iruka", 0},    {"IconIruka_A", "Iruka", 1},
                                 {"IconIruka_AR", "Iruka", 2},    {"FS_FIconMain", "Sayuki", 0}, {"FS_FIconSub", "Misaki", 0}};
    for (const Icon& i : icons)
        if (n == i.name) {
            c.RoundRect(b.Inset(1), 8, i.tint == 1 ? Hex(0x801020) : Hex(0x18284A));
            // Keeps the portrait's 240:256 shape. A 64-px cell gives a 60 × 64 face box starting 2
            // px in.
            Portrait(c, {b.x + 2, b.y + 2, b.w - 4, (b.w - 4) * 256.0f / 240.0f}, i.who);
            // The mirror runs before the frame is drawn, so backing and face flip together and the
            // frame stays as drawn.
            if (i.tint == 2) c.MirrorCopy(b, b);
            c.RoundFrame(b.Inset(1), 8, 2, kHudBlue);
            return true;
        }
    if (StartsWith(n, "TTBack_")) {
        // The letter right after "TTBack_", upper-cased so that ThemeOf can match it.
        char who = char(std::toupper(static_cast<unsigned char>(n[7])));
        const Theme& t = ThemeOf(who);
        c.Shade(b, [&](float u, float v) { return WithAlpha(Mix(t.dark, t.main, 0.6f * u + 0.2f * v), 0.9f); });
        // Twelve faint stripes, 40 px apart, cover the first 480 px.
        for (int k = 0; k < 12; ++k) c.Fill({b.x + 40.0f * k, b.y, 3, b.h}, WithAlpha(t.light, 0.15f));
        // The Z theme shows Otoko's portrait, not Zounds.
        std::string who2 = who == 'Z' ? "Otoko" : who == 'S' ? "Sayuki" : who == 'M' ? "Misaki" : "Hitomi";
        // A 300-px-wide portrait has s = 1.25 and is anchored to the right edge, 80 px down.
        Portrait(c, {b.x + b.w - 300, b.y + 80, 300, 320}, who2);
        // The name keeps left, between the summary in the middle of the screen
        // and the HUD at the bottom; the description arrives at the bottom right.
        Label(c, {b.x + 20, b.y + 300, 200, 70}, t.name, t.light, t.dark, 64);
        return true;
    }
    // Any name ending in "BombCut" with a letter before it qualifies. The first character picks
    // the theme, as in "SBombCut" for Sayuki.
    if (n.size() > 7 && n.compare(n.size() - 7, 7, "BombCut") == 0) {
        char who = n[0];
        const Theme& t = ThemeOf(who);
        c.Polygon({{b.x, b.y + 20}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h - 20}, {b.x, b.y + b.h}}, WithAlpha(t.dark, 0.9f));
        // Six streaks, each rising 20 px from left to right, spaced 20 px apart.
        for (int k = 0; k < 6; ++k) c.Line(b.x, b.y + 30 + 20 * k, b.x + b.w, b.y + 10 + 20 * k, 2, WithAlpha(t.main, 0.5f));
        std::string who2 = who == 'Z' ? "Otoko" : who == 'S' ? "Sayuki" : who == 'M' ? "Misaki" : "Hitomi";
        Portrait(c, {b.x + 10, b.y + 4, 150, 160}, who2);
        Label(c, {b.x + 170, b.y + 30, b.w - 190, 90}, "BOMB!!", t.light, t.dark, 80);
        return true;
    }
    // 3D plates of the player's side: white and cyan.
    if (n == "Shot" || n == "Shot01" || n == "Shot02" || StartsWith(n, "HeavyShot")) {
        int f = TrailingNumber(n);
        bool heavy = StartsWith(n, "HeavyShot");
        Rgba glow = heavy ? Hex(0x6080FF) : kCyan;
        // The glow's height grows by 5% of the cell per frame number: "Shot01" gives 0.35 h.
        c.Ellipse(b.cx(), b.cy(), b.w * 0.48f, b.h * (0.3f + 0.05f * f), WithAlpha(glow, 0.7f));
        c.Ellipse(b.cx() + b.w * 0.1f, b.cy(), b.w * 0.3f, b.h * 0.15f, kWhite);
        return true;
    }
    if (n == "Missile") {
        // A pentagon with its nose at the right and a 4-px margin above and below.
        c.Polygon({{b.x + b.w - 2, b.cy()}, {b.x + b.w * 0.7f, b.y + 4}, {b.x + 6, b.y + 4}, {b.x + 6, b.y + b.h - 4},
                   {b.x + b.w * 0.7f, b.y + b.h - 4}},
                  Hex(0xE0E8F0));
        c.Glow(b.x + 5, b.cy(), 6, Hex(0xFFA040));
        return true;
    }
    if (n == "Option") {
        c.Glow(b.cx(), b.cy(), b.w * 0.5f, WithAlpha(Hex(0x50FFB0), 0.8f));
        c.Circle(b.cx(), b.cy(), b.w * 0.22f, Hex(0xE0FFF0));
        c.Ring(b.cx(), b.cy(), b.w * 0.32f, 3, Hex(0x3FB08A));
        return true;
    }
    if (StartsWith(n, "BurstOpt")) {
        int f = TrailingNumber(n);
        // Each burst frame enlarges the star by 8% of the width and turns it 0.3 radians.
        Star(c, b.cx(), b.cy(), b.w * (0.3f + 0.08f * f), 8, 0.4f, WithAlpha(Hex(0xA0FFD0), 0.85f), f * 0.3f);
        return true;
    }
    if (n == "Explode") return Fireball(c, b, 0.3f, Hex(0xFFFFD0), Hex(0xFF8A20), 99), true;
    if (StartsWith(n, "Blade")) { // a crescent slash, thickest in the middle of the swing
        int f = TrailingNumber(n);
        // Width peaks at the middle frames. Frames 2 and 3 give 0.83 and frame 0 gives 0.17, so
        // rings are 7 px versus 3 px thick.
        float w = 1.0f - std::fabs(f - 2.5f) / 3.0f;
        for (int k = 0; k < 8; ++k) {
            // Eight rings centred on the cell's left edge, with radii from 55% to about 86% of the
            // width, shading toward white outward.
            float t = k / 8.0f;
            c.Ring(b.x, b.cy(), b.w * (0.55f + 0.35f * t), 2 + 6 * w, WithAlpha(Mix(Hex(0xFF80C0), kWhite, t), 0.25f), 2);
        }
        return true;
    }
    if (n == "Laser") {
        c.Shade(b, [](float, float v) {
            // d is 0 at the beam's centre line and 1 at its edges. The middle 35% is solid white;
            // beyond that, at v = 0.75, d = 0.5 gives half opacity.
            float d = std::fabs(v - 0.5f) * 2;
            return d < 0.35f ? kWhite : WithAlpha(Mix(kCyan, Hex(0x2060FF), d), 1.0f - d);
        });
        return true;
    }
    // "Jiki_Hitomi_Down" has no trailing number, so it passes frame 0 together with the downed
    // flag.
    if (StartsWith(n, "Jiki_Hitomi")) return HitomiFigure(c, b, TrailingNumber(n), n == "Jiki_Hitomi_Down"), true;
    if (StartsWith(n, "Jiki_Wing")) return Wing(c, b, TrailingNumber(n)), true;
    if (StartsWith(n, "Iruka")) {
        // Prefix order matters: "Iruka_Set" and "Iruka_Angry" are tested before the default body
        // colour.
        Rgba body = StartsWith(n, "Iruka_Set") ? Hex(0x40C890) : StartsWith(n, "Iruka_Angry") ? Hex(0xE04040) : Hex(0x3A9CD0);
        Dolphin(c, b, TrailingNumber(n), body);
        return true;
    }
    if (n == "IkariBomb") {
        Star(c, b.cx(), b.cy(), b.w * 0.48f, 12, 0.55f, WithAlpha(Hex(0xFF4020), 0.85f));
        Star(c, b.cx(), b.cy(), b.w * 0.32f, 12, 0.55f, Hex(0xFFD040), 0.2f);
        c.TextFit("怒", b.Inset(40), 40, kWhite, true, &kInk);
        return true;
    }
    // Japanese speech-bubble lines, each drawn as dark text on a light rounded plate.
    static const std::map<std::string, std::string> speech = {
        {"SBBurnH", "いっけー!"}, {"SBBurnI", "キュイッ!"}, {"SBHau", "はう!"},     {"SBReady", "いくよ!"},
        {"SBUga", "うがー!"},    {"SBIta", "いたっ!"},    {"SBPinch", "ピンチ!"}, {"SBKaihuku", "回復!"}};
    if (auto it = speech.find(n); it != speech.end()) {
        c.RoundRect(b.Inset(2), 12, Hex(0xFFFCF0));
        c.RoundFrame(b.Inset(2), 12, 2, Hex(0xF2B632));
        Label(c, b.Inset(6), it->second, Hex(0x402000), kWhite);
        return true;
    }
    return false;
}

bool PaintMenu(Paint p)
{
    Canvas& c = p.c;
    const Box& b = p.b;
    const std::string& n = p.name;
    // 40 glyphs: A to Z, a space, three punctuation marks and the digits. The index must stay
    // between 0 and 39.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ -./0123456789";
    if (n == "Letters") {
        char t[2] = {kLetters[p.index], 0};
        // Index 26 is the space; its cell is left empty.
        if (t[0] != ' ') c.TextFit(t, b.Inset(2), int(b.h) - 6, kWhite, true, &kInk);
        return true;
    }
    if (n == "Small") return Digit(c, b.Inset(1), p.index, kWhite, kInk), true;
    // The key is named BK but its caption reads "BS".
    if (n == "BK") return c.TextFit("BS", b.Inset(4), int(b.h) / 2, Hex(0xFFD040), true, &kInk), true;
    if (n == "END") return c.TextFit("END", b.Inset(3), int(b.h) / 2, Hex(0xFFD040), true, &kInk), true;
    if (n == "Orbisel" || n == "Logo") {
        c.Shade(b.Inset(4), [](float, float v) { return WithAlpha(Hex(0x0A1840), 0.0f + 0.0f * v); });
        // A flattened ellipse across the middle, under the title and the ring at the left.
        c.Ellipse(b.cx(), b.cy(), b.w * 0.48f, b.h * 0.2f, WithAlpha(Hex(0x2050C0), 0.6f));
        Label(c, b.Inset(8), "ORBISEL", kWhite, Hex(0x2040A0), 96);
        c.Ring(b.x + b.w * 0.14f, b.cy(), b.h * 0.3f, 4, kCyan);
        return true;
    }
    if (n == "ZUMPO") return Label(c, b, "ZUMPO SOFT", Hex(0xA0B0C8)), true;
    static const std::map<std::string, std::string> words = {
        {"START", "START"},   {"CONFIG", "CONFIG"}, {"REPLAY", "REPLAY"}, {"QUIT", "QUIT"},     {"RANK", "RANK"},
        {"SCORE", "SCORE"},   {"ZOUNDS", "ZOUNDS"}, {"SAYUKI", "SAYUKI"}, {"MISAKI", "MISAKI"}, {"HITOMI", "HITOMI"},
        {"USERDATA", "USER"}, {"ALL", "ALL"},       {"CSelect", "SELECT YOUR PILOT"}};
    // The four character names are coloured with their theme's light tone; every other word is
    // white.
    if (auto it = words.find(n); it != words.end()) {
        Rgba fg = kWhite;
        if (n == "ZOUNDS") fg = ThemeOf('Z').light;
        if (n == "SAYUKI") fg = ThemeOf('S').light;
        if (n == "MISAKI") fg = ThemeOf('M').light;
        if (n == "HITOMI") fg = ThemeOf('H').light;
        Rgba edge = Hex(0x2040A0);
        // Words placed by their left end read from there; the select's
        // heading is centred on its place.
        c.TextFit(it->second, b, 40, fg, true, &edge, n == "CSelect" ? 1 : 0);
        return true;
    }
    if (n == "1st" || n == "1st_") {
        static const char* places[] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH", "10TH"};
        // "1st" always shows 1ST. "1st_" with index i shows place i + 1, so index 0 gives 2ND and
        // the index can go no higher than 8.
        int k = n == "1st" ? 0 : p.index + 1;
        // Right-aligned: a place ends where its row begins.
        c.TextFit(places[k], b, 28, k == 0 ? Hex(0xFFD040) : k < 3 ? Hex(0xE0E8F0) : kHudBlue, true, &kInk, 2);
        return true;
    }
    if (n == "Cursor") {
        float r = b.w * 0.42f;
        c.Polygon({{b.cx(), b.cy() - r}, {b.cx() + r, b.cy()}, {b.cx(), b.cy() + r}, {b.cx() - r, b.cy()}}, kCyan);
        return true;
    }
    if (n == "CursorArrow") {
        c.Polygon({{b.x + b.w - 4, b.cy()}, {b.x + 4, b.y + 4}, {b.x + 10, b.cy()}, {b.x + 4, b.y + b.h - 4}}, Hex(0xFFD040));
        return true;
    }
    if (n == "CursorRect") return c.RoundFrame(b.Inset(2), 6, 3, Hex(0xFFD040)), true;
    if (n == "CursorNoData") {
        c.Line(b.x + 8, b.y + 8, b.x + b.w - 8, b.y + b.h - 8, 4, Hex(0xFF4040));
        c.Line(b.x + b.w - 8, b.y + 8, b.x + 8, b.y + b.h - 8, 4, Hex(0xFF4040));
        return true;
    }
    // The menu bar lies over the chosen word: a see-through band with light
    // rims, closed by a bright end piece on either side.
    if (n == "BarLeft") return c.Shade(b, [](float u, float) { return WithAlpha(kCyan, 0.5f + 0.5f * u); }), true;
    if (n == "Bar")
        return c.Shade(b, [&](float, float v) {
            // rim is the distance in pixels to the nearer top or bottom edge. With a 20-px bar, v
            // = 0.1 gives 2 px, inside the solid rim.
            const float rim = std::min(v, 1.0f - v) * b.h;
            return rim < 2.5f ? WithAlpha(kCyan, 0.9f) : WithAlpha(Mix(kCyan, Hex(0x2060C0), v), 0.35f);
        }), true;
    // Frame pieces lie outside the rectangle they frame: a dark band the
    // tone of the panel's fill with a 2-px light edge on its outer side;
    // the corners are rounded about the rectangle's corner.
    const Rgba edge = Hex(0xA8C8FF), fill = WithAlpha(kBlack, 200.0f / 255.0f);
    if (n == "RectLT" || n == "RectRT" || n == "RectLB" || n == "RectRB") {
        // Reads the fifth and sixth letters: "RectLT" gives left and top, "RectRB" gives right and
        // bottom.
        bool right = n[4] == 'R', bottom = n[5] == 'B';
        // The arc's centre is the cell corner facing the framed rectangle. For RectLT that is the
        // cell's bottom-right corner.
        float cx = right ? b.x : b.x + b.w, cy = bottom ? b.y : b.y + b.h;
        c.SetClip(b);
        // A disc of radius b.w, clipped to the cell, leaves a quarter disc. The ring at b.w − 1
        // forms its outer light edge, assuming a square cell.
        c.Circle(cx, cy, b.w, fill);
        c.Ring(cx, cy, b.w - 1.0f, 2, edge);
        c.ClearClip();
        return true;
    }
    if (n == "RectTop" || n == "RectBottom") {
        bool top = n == "RectTop";
        c.Fill(b, fill);
        c.Fill({b.x, top ? b.y : b.y + b.h - 2, b.w, 2}, edge);
        return true;
    }
    if (n == "RectLeft" || n == "RectRight") {
        bool left = n == "RectLeft";
        c.Fill(b, fill);
        c.Fill({left ? b.x : b.x + b.w - 2, b.y, 2, b.h}, edge);
        return true;
    }
    if (n == "Mask") return c.Fill(b, kBlack), true;
    // The line's end dots and its middle, all centred on the line.
    if (n == "LineLeftEdge" || n == "LineRightEdge") return c.Circle(b.cx(), b.cy(), 5, kCyan), true;
    if (n == "LineCenter") return c.Fill({b.x, b.cy() - 1, b.w, 2}, kCyan), true;
    if (n == "CSelectBG") return c.Fill(b, Hex(0x0A1028)), true;
    if (n == "LogoBG") return c.Fill(b, Hex(0x101C40)), true;
    // The frame is the index plus 1, so the first cell uses frame 1.
    if (n == "Jiki_HitomiF") return HitomiFigure(c, b, p.index + 1, false), true;
    if (n == "Jiki_WingF") return Wing(c, b, p.index + 1), true;
    return false;
}

// Face sprites are named after who they show.
bool PaintFace(Paint p)
{
    static const std::map<std::string, std::string> faces = {{"FaceSayuki", "Sayuki"}, {"FaceMisaki", "Misaki"},
        {"FaceMisakiR", "Misaki"}, {"FaceOtoko", "Otoko"}, {"FaceZounds", "Zounds"}, {"FaceHitomi", "Hitomi"},
        {"FaceIruka", "Iruka"}};
    auto it = faces.find(p.name);
    if (it == faces.end()) return false;
    // The dolphin's cell is cut to the dolphin (it sits low on the screen).
    if (p.name == "FaceIruka") Portrait(p.c, {p.b.x, p.b.y - 40, p.b.w, p.b.w * 256.0f / 240.0f}, it->second);
    else Portrait(p.c, p.b, it->second);
    // The mirror runs after the portrait has cleared its clip, flipping the whole cell.
    if (p.name == "FaceMisakiR") p.c.MirrorCopy(p.b, p.b);
    return true;
}

// The stage number and character letter come only through PaintStageEntry, since PaintEntry has no
// way to pass them.
bool PaintStage(Paint p, int stage, char who)
{
    Canvas& c = p.c;
    const Box& b = p.b;
    const std::string& n = p.name;
    if (n == "EnemyShot1") { // a solid hot-pink ball, white in the middle, a thin dark rim
        // Three stacked discs give a dark rim, a pink body and a white core.
        c.Circle(b.cx(), b.cy(), b.w * 0.46f, Hex(0x600030), 1.5f);
        c.Circle(b.cx(), b.cy(), b.w * 0.40f, kPink, 1.5f);
        c.Circle(b.cx(), b.cy(), b.w * 0.22f, kWhite, 2.0f);
        return true;
    }
    if (n == "EnemyShot2") {
        c.Ellipse(b.cx(), b.cy(), b.w * 0.48f, b.h * 0.4f, kPink);
        c.Ellipse(b.cx(), b.cy(), b.w * 0.34f, b.h * 0.16f, kWhite);
        return true;
    }
    if (n == "EnemyLaser1") {
        c.Shade(b, [](float, float v) {
            float d = std::fabs(v - 0.5f) * 2;
            // The same beam profile as the player's laser, with a narrower white middle of 30%.
            return d < 0.3f ? kWhite : WithAlpha(Mix(kPink, Hex(0x8020FF), d), 1.0f - d);
        });
        return true;
    }
    if (n == "MBossCore" || n == "BossCore") {
        c.Glow(b.cx(), b.cy(), b.w * 0.5f, Hex(0xFF6020));
        c.Circle(b.cx(), b.cy(), b.w * 0.2f, Hex(0xFFE0A0));
        return true;
    }
    if (n == "stage_logo") {
        // Indexed by stage number. Entry 0 is empty, so only stages 1 to 6 get a name.
        static const char* names[] = {"", "SCHOOL FIELD", "OCEAN RUN", "DUSK CITY", "MOUNTAIN PASS", "CASTLE ROAD", "DREAM GATE"};
        char head[32];
        // "STAGE " plus any int fits well within 32 bytes.
        std::snprintf(head, sizeof head, "STAGE %d", stage);
        Rgba e = Hex(0x2040A0);
        c.TextFit(head, {b.x, b.y, b.w, b.h * 0.62f}, 60, kWhite, true, &e);
        c.TextFit(names[stage], {b.x, b.y + b.h * 0.62f, b.w, b.h * 0.36f}, 28, Hex(0xFFD040), true, &kInk);
        return true;
    }
    if (n == "story_summ") {
        // Two lines per stage, indexed the same way as the names. The first line is white and the
        // second uses the character's light colour.
        static const char* lines[7][2] = {{"", ""},
            {"学校の上空に", "見知らぬ機影が現れた。"},
            {"海の向こうから", "次の敵がやって来る。"},
            {"夕暮れの街で", "追う者と追われる者。"},
            {"山あいの峠を越え", "昼から夜へと飛び続ける。"},
            {"荒野の道の果てに", "古い城がそびえる。"},
            {"夢の門の奥で", "すべての答えが待つ。"}};
        const Theme& t = ThemeOf(who);
        c.RoundRect(b.Inset(2), 10, WithAlpha(t.dark, 0.8f));
        c.TextFit(lines[stage][0], {b.x + 10, b.y + 8, b.w - 20, 38}, 30, kWhite, true, &kInk);
        c.TextFit(lines[stage][1], {b.x + 10, b.y + 50, b.w - 20, 38}, 30, t.light, true, &kInk);
        return true;
    }
    return false;
}

bool PaintEnding(Paint p)
{
    Canvas& c = p.c;
    const Box& b = p.b;
    const std::string& n = p.name;
    if (StartsWith(n, "monologue")) {
        static const char* lines[] = {"", "長い一日が、ようやく終わった。", "あの空の向こうに何があったのか。",
                                      "答えはまだ、わからない。", "でも、ひとりじゃなかった。", "明日もまた、飛べるはず。",
                                      "――そして、物語は続く。"};
        // The line is picked by the trailing number modulo 7. "monologue7" wraps to entry 0, an
        // empty line.
        c.TextFit(lines[TrailingNumber(n) % 7], b, 28, kWhite, true, &kInk);
        return true;
    }
    if (StartsWith(n, "roll_")) {
        int page = n[5] - '0', line = n[7] - '0';
        static const char* heads[] = {"", "GAME DESIGN", "PROGRAM", "GRAPHICS", "MUSIC AND SOUND", "SCENARIO", "THANKS TO"};
        if (line == 1) c.TextFit(heads[page], b, 22, Hex(0xFFD040), true, &kInk);
        else {
            static const char* people[] = {"TEAM ORBISEL", "THE FLIGHT CREW", "THE NIGHT SHIFT", "ALL OUR TESTERS", "AND YOU"};
            // The other lines cycle through five names by page plus line, so "roll_3_2" shows the
            // first.
            c.TextFit(people[(page + line) % 5], b, 22, kWhite, true, &kInk);
        }
        return true;
    }
    if (n == "finmark") return Label(c, b, "FIN", kWhite, Hex(0x2040A0)), true;
    return false;
}

} // namespace

// Tries the painters in a fixed order, and the first that claims the name wins. A name also
// matched by a later painter never reaches it, and stage-only names are not tried here.
bool PaintEntry(Canvas& c, const Box& cell, const std::string& kind, const std::string& name, int index)
{
    (void)kind;
    Paint p{c, cell, name, index};
    if (PaintCommon(p) || PaintCharacter(p) || PaintMenu(p) || PaintFace(p) || PaintEnding(p)) return true;
    return false;
}

void PaintPortrait(Canvas& c, const Box& b, const std::string& who)
{
    // Exposes the portrait drawing without the naming rules, for callers that draw a character
    // directly.
    Portrait(c, b, who);
}

// Stage entries need to know which stage and whose file they serve.
bool PaintStageEntry(Canvas& c, const Box& cell, const std::string& name, int index, int stage, char who)
{
    // Wraps the arguments in a Paint and passes the stage and character on. It returns false for
    // names that are not stage entries.
    return PaintStage(Paint{c, cell, name, index}, stage, who);
}
