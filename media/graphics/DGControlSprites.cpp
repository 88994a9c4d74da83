// Sprites and graphics of the layer: creation on a texture, the two
// numberings, removal, rectangles, and the draw operations with numbers and
// texts made of sprites.
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/Sprite.h"

#include <new>

// The texts that differ between the sprite and the graphic forms.
struct CDGControlBody::Sprite2DTexts {
    const char* notMade;      // object could not be made
    const char* noTexture;    // texture lookup failed
    const char* notBuilt;     // Create failed
    const char* notStored;    // table full
    const char* notNumbered;  // texture's list full
    const char* negative;     // remove by global index
    // Global index past the end of the table.
    const char* tooLarge;
    const char* noTextureSet; // the object has no texture
    const char* texNegative;  // remove by texture and local number
    const char* texTooLarge;
    // The named texture's slot is null.
    const char* texRemoved;
    // The texture has no entry for the given local number.
    const char* notFound;
    // Removal by the looked-up global index failed.
    const char* removeFailed;
};

namespace {

using Kind = CDGControlBody::Sprite2DTexts;

// Texts for sprites. kGraphic has the same layout, so each template below takes one of the two by
// reference.
const Kind kSprite = {
    "CDGControlBody::AddSprite : スプライトオブジェクトを作成できませんでした。\n",
    "CDGControlBody::AddSprite : テクスチャを取得できませんでした。\n",
    "CDGControlBody::AddSprite : スプライトを構築できませんでした。\n",
    "CDGControlBody::AddSprite : スプライトを追加できませんでした。\n",
    "CDGControlBody::AddSprite : テクスチャオブジェクトにスプライトのインデックスを登録できませんでした。\n",
    "CDGControlBody::RemoveSprite : 負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveSprite : 指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveSprite : スプライトオブジェクトにテクスチャが設定されていません。\n",
    "CDGControlBody::RemoveSprite : lTextureIndexに負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveSprite : lTextureIndexに指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveSprite : テクスチャが削除済みです。\n",
    "CDGControlBody::RemoveSprite : 指定されたスプライトが見つかりませんでした。\n",
    "CDGControlBody::RemoveSprite : スプライトの削除に失敗しました。\n",
};

const Kind kGraphic = {
    "CDGControlBody::AddGraphic : グラフィックオブジェクトを作成できませんでした。\n",
    "CDGControlBody::AddGraphic : テクスチャを取得できませんでした。\n",
    "CDGControlBody::AddGraphic : グラフィックを構築できませんでした。\n",
    "CDGControlBody::AddGraphic : グラフィックを追加できませんでした。\n",
    "CDGControlBody::AddGraphic : テクスチャオブジェクトにグラフィックのインデックスを登録できませんでした。\n",
    "CDGControlBody::RemoveGraphic : 負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveGraphic : 指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveGraphic : 仮想グラフィック画面オブジェクトにテクスチャが設定されていません。\n",
    "CDGControlBody::RemoveGraphic : lTextureIndexに負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveGraphic : lTextureIndexに指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveGraphic : テクスチャが削除済みです。\n",
    "CDGControlBody::RemoveGraphic : 指定されたスプライトが見つかりませんでした。\n",
    "CDGControlBody::RemoveGraphic : スプライトの削除に失敗しました。\n",
};

// The texture's numbering of sprites or of graphics.
int AddNumber(CDGTexture* t, CSprite*, int32_t global) { return t->AddSpriteIndex(global); }
int AddNumber(CDGTexture* t, CGraphic*, int32_t global) { return t->AddGraphicIndex(global); }
// The second parameter only picks the sprite or graphic overload and is never read, so a typed
// null works here.
int RemoveNumber(CDGTexture* t, CSprite*, int32_t global) { return t->RemoveSPIndex(global); }
int RemoveNumber(CDGTexture* t, CGraphic*, int32_t global) { return t->RemoveGRPIndex(global); }
// Maps a texture-local number to the layer's table index; callers treat a negative result as not
// found.
int32_t GlobalOf(CDGTexture* t, CSprite*, int local) { return t->GetSpriteIndex(local); }
int32_t GlobalOf(CDGTexture* t, CGraphic*, int local) { return t->GetGraphicIndex(local); }

// Bounds-checked slot read with no logging: null for an index outside [0, count) and for a cleared
// slot.
template <typename T>
T* SlotOf(CDArray<T*>& table, int index)
{
    return index >= 0 && index < table.GetCount() ? *table.GetAt(index) : nullptr;
}

} // namespace

// Each object gets two numbers. The first, i, is its slot in the layer's table and is returned.
// The second, local, is its position in the texture's own list and is written to *outLocalNumber
// when that pointer is given. The steps run in order: make, find texture, Create, take a slot,
// number on the texture. Each failure deletes the object and clears whatever slot it held.
template <typename T>
int CDGControlBody::Add2DObject(CDArray<T*>& table, CGHash<int32_t>& names, const Kind& k, const char* name,
                                int texture, int* outLocalNumber)
{
    T* object = new (std::nothrow) T;
    if (!object) {
        PrintError("%s", k.notMade);
        return -1;
    }
    CDGTexture* t = GetTexture(texture);
    if (!t) {
        PrintError("%s", k.noTexture);
        delete object;
        return -1;
    }
    if (!object->Create(&m_info, t)) {
        PrintError("%s", k.notBuilt);
        delete object;
        return -1;
    }
    // A negative index means no slot could be had.
    int32_t i = DARRAY_SEARCHINDEX(table);
    if (i < 0) {
        PrintError("%s", k.notStored);
        delete object;
        return -1;
    }
    *table.GetAt(i) = object;
    // The slot is filled before numbering because the texture records the global index i. If
    // numbering fails, the slot is cleared again.
    int local = AddNumber(t, object, i);
    if (local < 0) {
        PrintError("%s", k.notNumbered);
        *table.GetAt(i) = nullptr;
        delete object;
        return -1;
    }
    if (outLocalNumber) *outLocalNumber = local;
    // A null name still goes to SetName but is not entered into the name hash.
    object->SetName(name);
    if (name) names.SetAt(name, i);
    return i;
}

// A slot that is already null returns 1, so repeated removal is harmless. Otherwise the texture
// numbering, the name entry and the object are removed in that order. The slot is set to null
// rather than erased, so every other index keeps pointing at the same object.
template <typename T>
int CDGControlBody::Remove2DObject(CDArray<T*>& table, CGHash<int32_t>& names, const Kind& k, int index)
{
    if (index < 0) {
        PrintError("%s", k.negative);
        return 0;
    }
    if (index >= table.GetCount()) {
        PrintError("%s", k.tooLarge);
        return 0;
    }
    T*& object = *table.GetAt(index);
    if (!object) return 1;
    CDGTexture* t = object->GetTexture();
    // Without a texture the object cannot be taken off a texture's list, so it stays in place and
    // 0 is returned.
    if (!t) {
        PrintError("%s", k.noTextureSet);
        return 0;
    }
    RemoveNumber(t, object, index);
    Unregister(names, object->GetName(), index);
    object->Release();
    delete object;
    object = nullptr;
    return 1;
}

// Turns (texture, local number) into the global index through the texture's list, then removes by
// that index. A failure there logs both its own line and removeFailed.
template <typename T>
int CDGControlBody::Remove2DObject(CDArray<T*>& table, CGHash<int32_t>& names, const Kind& k, int texture, int local)
{
    if (texture < 0) {
        PrintError("%s", k.texNegative);
        return 0;
    }
    if (texture >= m_textures.GetCount()) {
        PrintError("%s", k.texTooLarge);
        return 0;
    }
    CDGTexture* t = *m_textures.GetAt(texture);
    if (!t) {
        PrintError("%s", k.texRemoved);
        return 0;
    }
    // Casting nullptr to T* only selects the sprite or graphic overload of GlobalOf.
    int32_t global = GlobalOf(t, static_cast<T*>(nullptr), local);
    if (global < 0) {
        PrintError("%s", k.notFound);
        return 0;
    }
    if (!Remove2DObject(table, names, k, global)) {
        PrintError("%s", k.removeFailed);
        return 0;
    }
    return 1;
}

// A removed texture takes the sprites and graphics cut from it along, so none
// of them can draw from it afterwards.
void CDGControlBody::RemoveTextureDependants(int texture)
{
    // An out-of-range or cleared texture index does nothing. Otherwise matching is by texture
    // pointer, whatever the local number, and the 3D objects are detached last.
    CDGTexture* t = SlotOf(m_textures, texture);
    if (!t) return;
    // Removal only nulls slots, so the table's count stays fixed while the loop runs.
    for (int32_t i = 0; i < m_sprites.GetCount(); ++i)
        if (CSprite* s = *m_sprites.GetAt(i); s && s->GetTexture() == t) Remove2DObject(m_sprites, m_spriteNames, kSprite, i);
    for (int32_t i = 0; i < m_graphics.GetCount(); ++i)
        if (CGraphic* g = *m_graphics.GetAt(i); g && g->GetTexture() == t)
            Remove2DObject(m_graphics, m_graphicNames, kGraphic, i);
    DetachTextureFromObjects(t);
}

int CDGControlBody::AddSprite(const char* name, int texture, int* outLocalNumber)
{
    return Add2DObject(m_sprites, m_spriteNames, kSprite, name, texture, outLocalNumber);
}

int CDGControlBody::AddGraphic(const char* name, int texture, int* outLocalNumber)
{
    return Add2DObject(m_graphics, m_graphicNames, kGraphic, name, texture, outLocalNumber);
}

int CDGControlBody::RemoveSprite(int sprite)
{
    return Remove2DObject(m_sprites, m_spriteNames, kSprite, sprite);
}

int CDGControlBody::RemoveSprite(int texture, int localNumber)
{
    return Remove2DObject(m_sprites, m_spriteNames, kSprite, texture, localNumber);
}

int CDGControlBody::RemoveGraphic(int graphic)
{
    return Remove2DObject(m_graphics, m_graphicNames, kGraphic, graphic);
}

int CDGControlBody::RemoveGraphic(int texture, int localNumber)
{
    return Remove2DObject(m_graphics, m_graphicNames, kGraphic, texture, localNumber);
}

// Out-of-range indices are logged, but a cleared slot's null is returned with no line here; the
// callers log that case.
CSprite* CDGControlBody::GetSprite(int index)
{
    if (index < 0) {
        PrintError("CDGControlBody::GetSprite : 負のインデックスが指定されました。\n");
        return nullptr;
    }
    if (index >= m_sprites.GetCount()) {
        PrintError("CDGControlBody::GetSprite : 指定されたインデックス番号が大きすぎます。\n");
        return nullptr;
    }
    return *m_sprites.GetAt(index);
}

// The same rules as GetSprite, applied to m_graphics.
CGraphic* CDGControlBody::GetGraphic(int index)
{
    if (index < 0) {
        PrintError("CDGControlBody::GetGraphic : 負のインデックスが指定されました。\n");
        return nullptr;
    }
    if (index >= m_graphics.GetCount()) {
        PrintError("CDGControlBody::GetGraphic : 指定されたインデックス番号が大きすぎます。\n");
        return nullptr;
    }
    return *m_graphics.GetAt(index);
}

// Two-step lookup: local number to global index through the texture, then the table slot. Each
// step has its own error line.
CSprite* CDGControlBody::GetSprite(int texture, int localNumber)
{
    CDGTexture* t = GetTexture(texture);
    if (!t) {
        PrintError("CDGControlBody::GetSprite : テクスチャを取得できませんでした。\n");
        return nullptr;
    }
    int32_t global = t->GetSpriteIndex(localNumber);
    if (global < 0) {
        PrintError("CDGControlBody::GetSprite : スプライトのインデックス番号を取得できませんでした。\n");
        return nullptr;
    }
    CSprite* s = SlotOf(m_sprites, global);
    if (!s) PrintError("CDGControlBody::GetSprite : スプライトを取得できませんでした。\n");
    return s;
}

CGraphic* CDGControlBody::GetGraphic(int texture, int localNumber)
{
    CDGTexture* t = GetTexture(texture);
    if (!t) {
        PrintError("CDGControlBody::GetGraphic : テクスチャを取得できませんでした。\n");
        return nullptr;
    }
    int32_t global = t->GetGraphicIndex(localNumber);
    if (global < 0) {
        PrintError("CDGControlBody::GetGraphic : グラフィック画面のインデックス番号を取得できませんでした。\n");
        return nullptr;
    }
    CGraphic* g = SlotOf(m_graphics, global);
    if (!g) PrintError("CDGControlBody::GetGraphic : グラフィックを取得できませんでした。\n");
    return g;
}

// A null rect is reported with the same message as a missing sprite.
int CDGControlBody::SetSpriteRect(int sprite, const RECT* rect)
{
    CSprite* s = GetSprite(sprite);
    if (!s || !rect) {
        PrintError("CDGControlBody::SetSpriteRect : スプライトを取得できませんでした。\n");
        return 0;
    }
    return s->SetRect(*rect);
}

// Packs the edges into a RECT in left, top, right, bottom order and reuses the pointer overload.
int CDGControlBody::SetSpriteRect(int sprite, int left, int top, int right, int bottom)
{
    RECT r{left, top, right, bottom};
    return SetSpriteRect(sprite, &r);
}

// Returns what CSprite::SetCenter returns, or 0 when the sprite is missing.
int CDGControlBody::SetSpriteCenter(int sprite, int x, int y)
{
    CSprite* s = GetSprite(sprite);
    if (!s) {
        PrintError("CDGControlBody::SetSpriteCenter : スプライトを取得できませんでした。\n");
        return 0;
    }
    return s->SetCenter(x, y);
}

// As with sprites, a null rect shares the missing-graphic message.
int CDGControlBody::SetGraphicRect(int graphic, const RECT* rect)
{
    CGraphic* g = GetGraphic(graphic);
    if (!g || !rect) {
        // "SetGraphicVie" is this line as it has always been logged; kept.
        PrintError("CDGControlBody::SetGraphicVie : グラフィックを取得できませんでした。\n");
        return 0;
    }
    return g->SetRect(*rect);
}

// Uses SlotOf rather than GetGraphic, so a bad or cleared index gives 0 with no log line.
int CDGControlBody::SetGraphicView(int graphic, BOOL wrapX, BOOL wrapY)
{
    CGraphic* g = SlotOf(m_graphics, graphic);
    return g ? g->SetWrap(wrapX, wrapY) : 0;
}

// texture -1 asks for the size of the whole sprite table, cleared slots included. Any other index
// counts that texture's own list, or gives -1 when the texture is missing.
int CDGControlBody::GetSpriteCount(int texture)
{
    if (texture == -1) return m_sprites.GetCount();
    CDGTexture* t = GetTexture(texture);
    if (!t) {
        PrintError("CDGControlBody::GetSpriteCount : テクスチャオブジェクトを取得できませんでした。\n");
        return -1;
    }
    return t->GetSpriteCount();
}

int CDGControlBody::GetGraphicCount(int texture)
{
    if (texture == -1) return m_graphics.GetCount();
    CDGTexture* t = GetTexture(texture);
    if (!t) {
        PrintError("CDGControlBody::GetGraphicCount : テクスチャオブジェクトを取得できませんでした。\n");
        return -1;
    }
    return t->GetGraphicCount();
}

// Returns a newly allocated array that the layer keeps no pointer to, or null if allocation fails.
// Cleared slots are skipped, so positions in the array need not match sprite indices.
CDObjArray<CGStr>* CDGControlBody::GetSpriteNames()
{
    auto* names = new (std::nothrow) CDObjArray<CGStr>;
    if (!names) return nullptr;
    for (int32_t i = 0; i < m_sprites.GetCount(); ++i)
        if (CSprite* s = *m_sprites.GetAt(i)) names->Add(s->GetName());
    return names;
}

// An empty CGStr stands for both a bad index and a cleared slot.
CGStr CDGControlBody::GetSpriteName(int sprite)
{
    CSprite* s = SlotOf(m_sprites, sprite);
    return s ? s->GetName() : CGStr();
}

// ---------------------------------------------------------------- drawing

int CDGControlBody::DrawSprite(int texture, int localNumber, int x, int y, float rotation, float sx, float sy,
                               D3DCOLOR colour, float z)
{
    // Overloads taking (texture, localNumber) resolve through the two-step GetSprite. Those taking
    // a single index read the table directly. Each returns the sprite's own Draw result.
    CSprite* s = GetSprite(texture, localNumber);
    if (!s) {
        PrintError("CDGControlBody::DrawSprite : スプライトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x, y, rotation, sx, sy, colour, z);
}

int CDGControlBody::DrawSprite(int sprite, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z)
{
    CSprite* s = GetSprite(sprite);
    if (!s) {
        PrintError("CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x, y, rotation, sx, sy, colour, z);
}

// These forms take no rotation or scale and call the shorter Draw overload.
int CDGControlBody::DrawSprite(int texture, int localNumber, int x, int y, D3DCOLOR colour, float z)
{
    CSprite* s = GetSprite(texture, localNumber);
    if (!s) {
        PrintError("CDGControlBody::DrawSprite : スプライトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x, y, colour, z);
}

int CDGControlBody::DrawSprite(int sprite, int x, int y, D3DCOLOR colour, float z)
{
    CSprite* s = GetSprite(sprite);
    if (!s) {
        PrintError("CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x, y, colour, z);
}

// Available only by global index; width and height go straight to the sprite's Draw.
int CDGControlBody::DrawSprite(int sprite, int x, int y, int width, int height, float rotation, float sx, float sy,
                               D3DCOLOR colour, float z)
{
    CSprite* s = GetSprite(sprite);
    if (!s) {
        PrintError("CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x, y, width, height, rotation, sx, sy, colour, z);
}

int CDGControlBody::DrawStretchSprite(int texture, int localNumber, int x1, int y1, int x2, int y2, float rotation,
                                      D3DCOLOR colour, float z)
{
    // Both stretch forms call the same Draw overload with the two coordinate pairs, the rotation
    // and the colour.
    CSprite* s = GetSprite(texture, localNumber);
    if (!s) {
        PrintError("CDGControlBody::DrawStretchSprite : スプライトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x1, y1, x2, y2, rotation, colour, z);
}

int CDGControlBody::DrawStretchSprite(int sprite, int x1, int y1, int x2, int y2, float rotation, D3DCOLOR colour,
                                      float z)
{
    CSprite* s = GetSprite(sprite);
    if (!s) {
        PrintError("CDGControlBody::DrawStretchSprite : スプライトオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return s->Draw(&m_info, x1, y1, x2, y2, rotation, colour, z);
}

int CDGControlBody::DrawGraphic(int texture, int localNumber, int scrollX, int scrollY, D3DCOLOR colour, float z)
{
    // The graphic counterparts of the sprite draws: lookup by local number or by global index,
    // returning CGraphic::Draw's result.
    CGraphic* g = GetGraphic(texture, localNumber);
    if (!g) {
        PrintError("CDGControlBody::DrawGraphic : グラフィックを取得できませんでした。\n");
        return 0;
    }
    return g->Draw(&m_info, scrollX, scrollY, colour, z);
}

int CDGControlBody::DrawGraphic(int graphic, int scrollX, int scrollY, D3DCOLOR colour, float z)
{
    CGraphic* g = GetGraphic(graphic);
    if (!g) {
        PrintError("CDGControlBody::DrawGraphic : グラフィックオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return g->Draw(&m_info, scrollX, scrollY, colour, z);
}

// The stretch form exists only by global index and calls DrawStretch with the factors sx and sy.
int CDGControlBody::DrawGraphicStretch(int graphic, int scrollX, int scrollY, float sx, float sy, D3DCOLOR colour,
                                       float z)
{
    CGraphic* g = GetGraphic(graphic);
    if (!g) {
        PrintError("CDGControlBody::DrawGraphicStretch : グラフィックオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return g->DrawStretch(&m_info, scrollX, scrollY, sx, sy, colour, z);
}

// Draws exactly digits places, most significant first, and steps x by xStep at every place even
// when nothing is drawn there. Digit d uses sprite firstDigitSprite + d, and digits of zero or
// less draw nothing and return 1. With value 42, digits 4 and no zeroFill, the places give 0, 0,
// 4, 2, so only 4 and 2 are drawn, at x + 2*xStep and x + 3*xStep. With 12345 and digits 3, the
// places give 3, 4, 5. No sign is drawn.
int CDGControlBody::DrawSpriteNumber(int firstDigitSprite, int x, int y, int xStep, int64_t value, int digits,
                                     BOOL zeroFill, D3DCOLOR colour, float z)
{
    // The digits of the magnitude, so a negative value cannot pick a sprite
    // before the first digit.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    bool seen = false;
    for (int i = 0; i < digits; ++i) {
        const int place = digits - 1 - i;
        uint64_t d = magnitude;
        // Divides by ten place times. Stopping early once d is 0 does not change the result, since
        // that digit is 0 anyway.
        for (int p = 0; p < place && d; ++p) d /= 10;
        const int digit = static_cast<int>(d % 10);
        if (digit != 0) seen = true;
        // seen keeps every zero after the first nonzero digit, as in 105. The last place is drawn
        // even for 0, so zero shows as one digit.
        if (digit != 0 || zeroFill || seen || i == digits - 1) {
            // Stops at the first digit that fails to draw; digits already drawn stay on screen.
            if (!DrawSprite(firstDigitSprite + digit, x, y, colour, z)) {
                PrintError("CDGControlBody::DrawSpriteNumber : '%d'桁目、'%d'の描画に失敗しました。\n", i, digit);
                return 0;
            }
        }
        x += xStep;
    }
    return 1;
}

// Each byte of text picks its sprite from spriteTable. A negative entry draws nothing but still
// advances x by xStep. A failed draw is logged and skipped, and the call still returns 1; only a
// null table or a null text returns 0.
int CDGControlBody::DrawSpriteText(const int32_t* spriteTable, int x, int y, float sx, float sy, int xStep,
                                   const char* text, D3DCOLOR colour, float z)
{
    if (!spriteTable || !text) return 0;
    // Indexed by the byte as unsigned: the table has 256 entries.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int32_t sprite = spriteTable[*p];
        // "CGControlBody" is this line as it has always been logged; kept.
        if (sprite >= 0 && !DrawSprite(sprite, x, y, 0.0f, sx, sy, colour, z))
            PrintError("CGControlBody::DrawSpriteText : 文字の描画に失敗しました。lSPIndex=%d\n", sprite);
        x += xStep;
    }
    return 1;
}
