// Move categories and draw layers of a stage: their names as scripts write them
// (code page 932 bytes) and the fixed render settings of each layer.
#pragma once
#include <cstdint>

enum MoveCategory : int32_t {
    MOVE_BACKGROUND = 0,
    MOVE_JIKI = 1,
    MOVE_OPTION = 2,
    MOVE_ITEM = 3,
    MOVE_CAMERA = 4,
    MOVE_BACKGRAPHIC = 5,
    MOVE_JIKISHOT = 6,
    MOVE_SUBSHOT = 7,
    MOVE_BOMB = 8,
    MOVE_ENEMY = 9,
    MOVE_ENESHOT = 10,
    MOVE_ENELASER = 11,
    MOVE_EXPLOSION = 12,
    MOVE_EFFECT = 13,
    MOVE_EFFECT2 = 14,
    MOVE_MAP = 15,
    MOVE_FRAMECONTROL = 16,
    MOVE_CATEGORY_COUNT = 17,
};

enum DrawLayer : int32_t {
    LAYER_CAMERA = 0,
    LAYER_PREEFFECT = 1,
    LAYER_BACKGRAPHIC2D = 2,
    LAYER_BACKGROUND = 3,
    LAYER_3DOBJECT = 13,
    LAYER_3DOBJECT_NOLIGHT = 14,
    LAYER_FLAT = 16,
    LAYER_ALPHAEFFECT = 17,  // sorted by depth key
    LAYER_ALPHA2D = 18,
#ifdef MZ_EDITOR_BUILD
    // The editor has no front-buffer layer: its debug layer is 29.
    LAYER_DEBUG = 29,
    DRAW_LAYER_COUNT = 30,
#else
    LAYER_FRONTBUFFER = 29,
    LAYER_DEBUG = 30,
    DRAW_LAYER_COUNT = 31,
#endif
};

// Depth clear before a layer.
enum LayerClear : int32_t { CLEAR_NO = 0, CLEAR_YES = 1, CLEAR_GDITEXT = 2 };

struct DrawLayerState {
    const char* name;
    int32_t clear;  // LayerClear
    int32_t light;
    int32_t depth;
    int32_t cull;  // 1 counter-clockwise back faces, 0 none
};

// Null outside the ranges.
const char* GetMoveCategoryName(int32_t category);
const DrawLayerState* GetDrawLayerState(int32_t layer);
const char* GetDrawLayerName(int32_t layer);
// 1 when a category moves while the stage is paused (camera and frame control).
int MovesWhilePaused(int32_t category);
