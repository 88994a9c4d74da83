/*
 * Tests whether two hit areas overlap at their components' global positions. HitCheck sends two
 * plain boxes straight to TestBoxes, which compares three axis ranges; other pairs are dispatched
 * on their types, and every pairing with a Z-rotating box ends in TestRotated. That test compares
 * Z ranges, then looks for a corner of one turned XY rectangle inside the other, then for crossing
 * edges, using the helpers in the unnamed namespace.
 */
#include "scene/core/HitChecker.h"

#include <cmath>

#include "base/LogFile.h"
#include "scene/core/Coordinate.h"
#include "scene/core/HitAreaModel.h"

namespace {

struct Pt {
    float x, y;
};

// The four XY corners, turned by rz about the origin, then moved by (gx, gy).
void Corners(const CGHitAreaModel* m, float rz, float gx, float gy, Pt* out)
{
    const float c = cosf(rz);
    const float s = sinf(rz);
    const Pt raw[4] = {{m->GetValue(0), m->GetValue(1)},
                       {m->GetValue(0), m->GetValue(4)},
                       {m->GetValue(3), m->GetValue(4)},
                       {m->GetValue(3), m->GetValue(1)}};
    for (int k = 0; k < 4; ++k) {
        float cx = c * raw[k].x;
        float sy = s * raw[k].y;
        float cy = c * raw[k].y;
        float sx = s * raw[k].x;
        out[k].x = (cx - sy) + gx;
        out[k].y = (cy + sx) + gy;
    }
}

// Points on an edge count as inside.
int Inside(const Pt& p, const Pt* q)
{
    // For each edge a to b of a rectangle, the next edge b to c points inward, so a negative dot
    // product of p − a with it puts p outside; for square 0..2 and p = (3, 1), edge (2, 2) to (2,
    // 0) meets (−2, 0) and gives −2.
    for (int k = 0; k < 4; ++k) {
        const Pt& a = q[k];
        const Pt& b = q[(k + 1) % 4];
        const Pt& c = q[(k + 2) % 4];
        float dx = c.x - b.x;
        float dy = c.y - b.y;
        float px = (p.x - a.x) * dx;
        float py = (p.y - a.y) * dy;
        if (px + py < 0.0f) return 0;
    }
    return 1;
}

// Ends are excluded, so a crossing exactly at an edge's end does not count.
int StrictlyBetween(float v, float a, float b)
{
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    return v > lo && v < hi ? 1 : 0;
}

constexpr float kFlat = 1e-8f;

int EdgesCross(const Pt& p1, const Pt& p2, const Pt& p3, const Pt& p4)
{
    // Each edge becomes a slope through its first point; an edge within kFlat of vertical keeps
    // its X instead, and the other edge's line is read at that X.
    float dx1 = p2.x - p1.x;
    float dx2 = p4.x - p3.x;
    int v1 = std::fabs(dx1) < kFlat;
    int v2 = std::fabs(dx2) < kFlat;
    if (v1 && v2) return 0;
    float s1 = v1 ? 0.0f : (p2.y - p1.y) / dx1;
    float s2 = v2 ? 0.0f : (p4.y - p3.y) / dx2;
    float x, y;
    if (v1) {
        x = p1.x;
        float t = s2 * (p1.x - p3.x);
        y = p3.y + t;
    } else if (v2) {
        x = p3.x;
        float t = s1 * (p3.x - p1.x);
        y = p1.y + t;
    } else {
        // Parallel edges, overlapping or not, are treated as not crossing.
        if (std::fabs(s1 - s2) < kFlat) return 0;
        float a = p1.x * s1;
        float b = p3.x * s2;
        x = ((a - b) - (p1.y - p3.y)) / (s1 - s2);
        float t = s1 * (x - p1.x);
        y = p1.y + t;
    }
    // A vertical edge has no X range to test, a horizontal one no Y range.
    if (!v1 && !StrictlyBetween(x, p1.x, p2.x)) return 0;
    if (!v2 && !StrictlyBetween(x, p3.x, p4.x)) return 0;
    if (std::fabs(p2.y - p1.y) >= kFlat && !StrictlyBetween(y, p1.y, p2.y)) return 0;
    if (std::fabs(p4.y - p3.y) >= kFlat && !StrictlyBetween(y, p3.y, p4.y)) return 0;
    return 1;
}

}  // namespace

int CGHitChecker::TestBoxes(const CGCoordinate* ca, const CGHitAreaModel* a, const CGCoordinate* cb,
                            const CGHitAreaModel* b)
{
    // Both comparisons are strict: A at X 0..2 and B at 2..4 share only X = 2 and return 0.
    for (int32_t axis = 0; axis < 3; ++axis) {
        float pa = ca->GetGlobalPos(axis);
        float pb = cb->GetGlobalPos(axis);
        float aMin = pa + a->GetValue(axis);
        float aMax = pa + a->GetValue(axis + 3);
        float bMin = pb + b->GetValue(axis);
        float bMax = pb + b->GetValue(axis + 3);
        if (!(bMax > aMin && aMax > bMin)) return 0;
    }
    return 1;
}

int CGHitChecker::TestRotated(const CGCoordinate* ca, const CGHitAreaModel* a, const CGCoordinate* cb,
                              const CGHitAreaModel* b)
{
    // Z is compared first, as it needs no corners.
    if (!(b->GetValue(5) > a->GetValue(2) && a->GetValue(5) > b->GetValue(2))) return 0;
    Pt qa[4], qb[4];
    Corners(a, ca->GetGlobalPos(AXIS_RZ), ca->GetGlobalPos(AXIS_X), ca->GetGlobalPos(AXIS_Y), qa);
    Corners(b, cb->GetGlobalPos(AXIS_RZ), cb->GetGlobalPos(AXIS_X), cb->GetGlobalPos(AXIS_Y), qb);
    // A box without area has only its edges: every point would pass the
    // inside test of a flat quad.
    const int aFlat = !(a->GetValue(3) > a->GetValue(0) && a->GetValue(4) > a->GetValue(1));
    const int bFlat = !(b->GetValue(3) > b->GetValue(0) && b->GetValue(4) > b->GetValue(1));
    // A corner of one rectangle inside the other is a hit, which also covers one rectangle wholly
    // containing the other.
    for (int k = 0; k < 4; ++k) {
        if ((!aFlat && Inside(qb[k], qa)) || (!bFlat && Inside(qa[k], qb))) return 1;
    }
    // Otherwise a hit needs some edge of one to cross some edge of the other properly; all 16
    // pairs are tried.
    for (int m = 0; m < 4; ++m) {
        for (int i = 0; i < 4; ++i) {
            if (EdgesCross(qa[m], qa[(m + 1) % 4], qb[i], qb[(i + 1) % 4])) return 1;
        }
    }
    return 0;
}

int CGHitChecker::HitCheck(const CGCoordinate* ca, CGHitAreaModel* a, const CGCoordinate* cb, CGHitAreaModel* b)
{
    // A null coordinate or model is no hit.
    if (!ca || !a || !cb || !b) return 0;
    // Most pairs are two plain boxes: the test the type switches reach.
    if (a->IsPlainBox() && b->IsPlainBox()) return TestBoxes(ca, a, cb, b);
    int32_t ta = a->GetType();
    int32_t tb = b->GetType();
    if (ta == HITAREA_NOP || tb == HITAREA_NOP) return 0;
    // A boundary box on either side goes in as the first model, so a boundary/rotated pair lands
    // in TestRotated with the boundary box as a, turned by its own coordinate's Rz as well.
    if (ta == HITAREA_BOUNDARYBOX) return HitCheck_BoundaryBox(ca, a, cb, b);
    if (tb == HITAREA_BOUNDARYBOX) return HitCheck_BoundaryBox(cb, b, ca, a);
    if (ta == HITAREA_ZROTATEBOX) return HitCheck_ZRotateBox(ca, a, cb, b);
    if (tb == HITAREA_ZROTATEBOX) return HitCheck_ZRotateBox(cb, b, ca, a);
    PrintError("CGHitChecker::HitCheck : 不正なタイプが指定されました。Type1=%d, Type2=%d\n", ta, tb);
    return 0;
}

int CGHitChecker::HitCheck_BoundaryBox(const CGCoordinate* ca, CGHitAreaModel* a, const CGCoordinate* cb,
                                       CGHitAreaModel* b)
{
    switch (b->GetType()) {
    case HITAREA_BOUNDARYBOX: return TestBoxes(ca, a, cb, b);
    case HITAREA_ZROTATEBOX: return TestRotated(ca, a, cb, b);
    default:
        PrintError("CGHitChecker::HitCheck_BoundaryBox : pModel2 のタイプ(%d)が不正です。\n", b->GetType());
        return 0;
    }
}

int CGHitChecker::HitCheck_ZRotateBox(const CGCoordinate* ca, CGHitAreaModel* a, const CGCoordinate* cb,
                                      CGHitAreaModel* b)
{
    switch (b->GetType()) {
    // Swapped so the boundary box is the first model, as HitCheck_BoundaryBox passes it.
    case HITAREA_BOUNDARYBOX: return TestRotated(cb, b, ca, a);
    case HITAREA_ZROTATEBOX: return TestRotated(ca, a, cb, b);
    default:
        PrintError("CGHitChecker::HitCheck_ZRotateBox : pModel2 のタイプ(%d)が不正です。\n", b->GetType());
        return 0;
    }
}
