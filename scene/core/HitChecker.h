// Hit tests between two hit-area models of two components.
#pragma once
#include "base/Utils.h"

class CGCoordinate;
class CGHitAreaModel;

class CGHitChecker : public CUtils {
public:
    // 1 when model a at coordinate a hits model b at coordinate b.
    static int HitCheck(const CGCoordinate* ca, CGHitAreaModel* a, const CGCoordinate* cb, CGHitAreaModel* b);
    static int HitCheck_BoundaryBox(const CGCoordinate* ca, CGHitAreaModel* a, const CGCoordinate* cb,
                                    CGHitAreaModel* b);
    static int HitCheck_ZRotateBox(const CGCoordinate* ca, CGHitAreaModel* a, const CGCoordinate* cb,
                                   CGHitAreaModel* b);
    // Two axis-aligned boxes at their global positions; touching is no hit.
    static int TestBoxes(const CGCoordinate* ca, const CGHitAreaModel* a, const CGCoordinate* cb,
                         const CGHitAreaModel* b);
    // Two boxes turned by their own global Rz; Z on the raw limits.
    static int TestRotated(const CGCoordinate* ca, const CGHitAreaModel* a, const CGCoordinate* cb,
                           const CGHitAreaModel* b);
};
