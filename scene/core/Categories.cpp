/*
 * Maps move-category and draw-layer indices to the names scripts use and to each layer's render
 * settings. The layer table is built once, on first use, from one list shared by both builds.
 * Entries marked game-only are skipped in the editor, so the indices match the DrawLayer enum in
 * either build. Every lookup returns null outside its range, and MovesWhilePaused picks the two
 * categories that keep moving during a pause.
 */
#include "scene/core/Categories.h"

namespace {

// Narrow literals: the compiler writes them as code page 932, the bytes scripts use.
const char* const kMoveCategoryNames[MOVE_CATEGORY_COUNT] = {
    "背景",
    "自機",
    "オプション装備",
    "アイテム",
    "カメラ",
    "背景グラフィック",
    "自機弾",
    "サブショット",
    "ボム",
    "敵",
    "敵弾",
    "敵弾レーザー",
    "爆発",
    "エフェクトオブジェクト",
    "エフェクトオブジェクト（２）",
    "地形マップ",
    "フレーム制御",
};

// gameOnly marks an entry that the editor build leaves out. Only the front-buffer layer sets it,
// which moves the debug layer from index 30 to 29 in the editor, matching LAYER_DEBUG there.
struct LayerEntry {
    DrawLayerState state;
    bool gameOnly;
};

// One list for both builds; the editor drops the front-buffer layer.
const LayerEntry kAllLayers[] = {
    {{"カメラ設定", CLEAR_YES, 1, 1, 1}, false},
    {{"プレエフェクト", CLEAR_NO, 1, 1, 1}, false},
    {{"背景グラフィック（２Ｄ）", CLEAR_NO, 1, 0, 1}, false},
    {{"背景", CLEAR_YES, 1, 1, 1}, false},
    {{"背景（追加１）", CLEAR_NO, 0, 1, 1}, false},
    {{"背景（追加２）", CLEAR_YES, 1, 1, 1}, false},
    {{"背景（追加３）", CLEAR_YES, 1, 1, 1}, false},
    {{"背景（ライティングなし）", CLEAR_YES, 1, 1, 1}, false},
    {{"キャラクタカメラ", CLEAR_NO, 1, 1, 1}, false},
    {{"背景ＥＳＰ１", CLEAR_NO, 0, 0, 1}, false},
    {{"背景ＥＳＰ２", CLEAR_NO, 0, 0, 1}, false},
    {{"背景ＥＳＰ３", CLEAR_NO, 0, 0, 1}, false},
    {{"背景ＥＳＰ４", CLEAR_NO, 0, 0, 1}, false},
    {{"３Ｄオブジェクト", CLEAR_YES, 1, 1, 1}, false},
    {{"３Ｄオブジェクト（ライティングなし）", CLEAR_NO, 0, 1, 1}, false},
    {{"３Ｄオブジェクト（半透明プレート）", CLEAR_NO, 0, 0, 1}, false},
    {{"平面画像", CLEAR_NO, 1, 0, 0}, false},
    {{"αを使ったエフェクトポリゴン等", CLEAR_NO, 0, 1, 1}, false},
    {{"αを使った２Ｄ画像", CLEAR_NO, 0, 0, 0}, false},
    {{"平面画像 - 優先１", CLEAR_NO, 0, 0, 0}, false},
    {{"画面手前の演出関連(3)", CLEAR_NO, 0, 0, 1}, false},
    {{"画面手前の演出関連(2)", CLEAR_NO, 0, 0, 1}, false},
    {{"画面手前の演出関連(1)", CLEAR_NO, 0, 0, 1}, false},
    {{"画面手前の演出関連(0)", CLEAR_NO, 0, 0, 1}, false},
    {{"アフターエフェクト", CLEAR_NO, 1, 1, 1}, false},
    {{"画面一番手前のフレーム表示(3)", CLEAR_NO, 0, 0, 1}, false},
    {{"画面一番手前のフレーム表示(2)", CLEAR_NO, 0, 0, 1}, false},
    {{"画面一番手前のフレーム表示(1)", CLEAR_NO, 0, 0, 1}, false},
    {{"画面一番手前のフレーム表示(0)", CLEAR_NO, 0, 0, 1}, false},
    {{"フロントバッファへの反映レイヤー", CLEAR_NO, 1, 1, 1}, true},
    {{"デバッグ情報の表示用レイヤー", CLEAR_GDITEXT, 1, 0, 1}, false},
};

struct LayerTable {
    DrawLayerState states[DRAW_LAYER_COUNT];
    // states() value-initialises every slot, so any slot left unfilled has a null name and zero
    // settings.
    LayerTable() : states()
    {
        int32_t n = 0;
        // Entries are copied in list order. With 31 entries the game build fills all 31 slots; the
        // editor skips one entry and fills 30, which is its DRAW_LAYER_COUNT.
        for (const LayerEntry& e : kAllLayers) {
#ifdef MZ_EDITOR_BUILD
            if (e.gameOnly) continue;
#endif
            // The n < DRAW_LAYER_COUNT check keeps a longer list from writing past the states
            // array.
            if (n < DRAW_LAYER_COUNT) states[n++] = e.state;
        }
    }
};

const LayerTable& Layers()
{
    // As a function-local static, the table is built on the first call and is initialised only
    // once, even with concurrent first callers.
    static const LayerTable table;
    return table;
}

}  // namespace

const char* GetMoveCategoryName(int32_t category)
{
    if (category < 0 || category >= MOVE_CATEGORY_COUNT) return nullptr;
    return kMoveCategoryNames[category];
}

const DrawLayerState* GetDrawLayerState(int32_t layer)
{
    if (layer < 0 || layer >= DRAW_LAYER_COUNT) return nullptr;
    // Goes through Layers() so the table exists before the first lookup, whichever function asks
    // first.
    return &Layers().states[layer];
}

const char* GetDrawLayerName(int32_t layer)
{
    const DrawLayerState* s = GetDrawLayerState(layer);
    return s ? s->name : nullptr;
}

int MovesWhilePaused(int32_t category)
{
    // Only MOVE_CAMERA (4) and MOVE_FRAMECONTROL (16) give 1; any other value, in range or not,
    // gives 0.
    return category == MOVE_CAMERA || category == MOVE_FRAMECONTROL ? 1 : 0;
}
