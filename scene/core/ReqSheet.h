// Request sheets: what a scene or a replicator hands over to build a component.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "scene/core/Coordinate.h"

struct _ReqSheetComponent {
    int32_t moveCategory = -1;
    CGStr propName;
    int32_t propCode = -1;
    CGCoordinate coordinate;
    int32_t itemCode = -1;
    CGStr itemName;
};

struct _ReqSheetEneShot {
    int32_t moveCategory = -1;
    CGStr propName;
    int32_t propCode = -1;
    CGCoordinate coordinate;
};
