// Primitives inside 3D objects, and drawing 3D objects.
#include "media/graphics/3DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/Primitive.h"

// Returns the new primitive's index within the object, or -1 when the object is missing. A
// negative result from AddPrimitive is logged and passed on as it is.
int CDGControlBody::AddAPrimitive(int object)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::AddAPrimitive : ３Ｄオブジェクトを取得できませんでした。\n");
        return -1;
    }
    int i = o->AddPrimitive();
    if (i < 0) PrintError("CDGControlBody::AddAPrimitive : プリミティブを追加できませんでした。\n");
    return i;
}

// Unlike AddAPrimitive, this passes the device info and capacity unchanged to
// C3DObject::AddBPrimitive.
int CDGControlBody::AddBPrimitive(int object, int capacity)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::AddBPrimitive : ３Ｄオブジェクトを取得できませんでした。\n");
        return -1;
    }
    int i = o->AddBPrimitive(&m_info, capacity);
    if (i < 0) PrintError("CDGControlBody::AddBPrimitive : プリミティブを追加できませんでした。\n");
    return i;
}

int CDGControlBody::RemovePrimitive(int object, int primitive)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::RemovePrimitive : ３Ｄオブジェクトの取得に失敗しました。\n");
        return 0;
    }
    return o->RemovePrimitive(primitive);
}

// Gives 0 with no log line from this method when the object or primitive is missing; otherwise
// returns what SetType returns.
int CDGControlBody::SetPrimitiveType(int object, int primitive, int type)
{
    CPrimitive* p = GetPrimitive(object, primitive);
    return p ? p->SetType(type) : 0;
}

int CDGControlBody::SetPrimitivePointSize(int object, int primitive, float size)
{
    CPrimitive* p = GetPrimitive(object, primitive);
    return p ? p->SetPointSize(size) : 0;
}

// Packs the size, FVF and data pointer into a _DGVertexData on the stack and forwards it to the
// pointer overload.
int CDGControlBody::AddVertex(int object, int primitive, int vertexSize, DWORD fvf, const void* data)
{
    _DGVertexData v{vertexSize, fvf, data};
    return AddVertex(object, primitive, &v);
}

int CDGControlBody::AddVertex(int object, int primitive, const _DGVertexData* vertex)
{
    CPrimitive* p = GetPrimitive(object, primitive);
    if (!p) {
        // "Bocy" is this line as it has always been logged; kept.
        PrintError("CDGControlBocy::AddVertex : プリミティブを取得できませんでした。\n");
        return -1;
    }
    // Returns the position CPrimitive::AddVertex reports, or -1 when the primitive cannot be
    // found.
    int i = p->AddVertex(vertex);
    if (i < 0) PrintError("CDGControlBody::AddVertex : プリミティブに頂点を追加できませんでした。\n");
    return i;
}

int CDGControlBody::AddIndex(int object, int primitive, int index)
{
    CPrimitive* p = GetPrimitive(object, primitive);
    if (!p) {
        PrintError("CDGControlBody::AddIndex : プリミティブを取得できませんでした。\n");
        return -1;
    }
    int i = p->AddIndex(index);
    if (i < 0) PrintError("CDGControlBody::AddIndex : 頂点インデックスを設定できませんでした。\n");
    return i;
}

// texture -1 is the only way to clear a primitive's texture: it sets null without any lookup. Any
// other index must name a live texture, or the call fails with 0 before the primitive is touched.
int CDGControlBody::SetTexture(int object, int primitive, int texture)
{
    CPrimitive* p = GetPrimitive(object, primitive);
    if (!p) {
        PrintError("CDGControlBody::SetTexture : プリミティブを取得できませんでした。\n");
        return 0;
    }
    CDGTexture* t = nullptr;
    if (texture != -1) {
        t = GetTexture(texture);
        if (!t) {
            PrintError("CDGControlBody::SetTexture : テクスチャを取得できませんでした。\n");
            return 0;
        }
    }
    if (!p->SetTexture(t)) {
        PrintError("CDGControlBody::SetTexture : テクスチャを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

// Three results: -1 for a missing primitive, 0 for a failed unlock, 1 on success. AddNLImageVertex
// accepts only 1.
int CDGControlBody::UnLockPrimitive(int object, int primitive)
{
    CPrimitive* p = GetPrimitive(object, primitive);
    if (!p) {
        PrintError("CDGControlBody::UnLockPrimitive : プリミティブを取得できませんでした。\n");
        return -1;
    }
    if (!p->UnLock()) {
        PrintError("CDGControlBody::UnLockPrimitive : アンロックできませんでした。\n");
        return 0;
    }
    return 1;
}

// Adds one image rectangle as two triangles, six vertices with the shared corners repeated, all
// with z 0 and white diffuse. The corners are a (x1,y1), b (x1,y2), c (x2,y1) and d (x2,y2), each
// carrying the matching u and v.
int CDGControlBody::AddNLImageVertex(int object, int primitive, float x1, float y1, float x2, float y2, float u1,
                                     float v1, float u2, float v2)
{
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
        float u, v;
    };
    const Vertex a{x1, y1, 0, 0xFFFFFFFF, u1, v1}, b{x1, y2, 0, 0xFFFFFFFF, u1, v2}, c{x2, y1, 0, 0xFFFFFFFF, u2, v1},
        d{x2, y2, 0, 0xFFFFFFFF, u2, v2};
    // Either order shows the same front face in its own coordinate mode.
    const Vertex* rh[6] = {&a, &c, &b, &c, &d, &b};
    const Vertex* lh[6] = {&a, &b, &c, &c, &b, &d};
    // coordMode 1 selects the lh order and every other value the rh order. Each triangle in one
    // order has two vertices swapped relative to the other, e.g. a, c, b against a, b, c.
    const Vertex* const* order = m_info.coordMode == 1 ? lh : rh;
    for (int i = 0; i < 6; ++i) {
        // Every vertex uses the packing overload with the FVF that matches the Vertex layout. The
        // first failure stops the loop and leaves the earlier vertices in the primitive.
        if (AddVertex(object, primitive, static_cast<int>(sizeof(Vertex)), D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                      order[i]) < 0) {
            PrintError("CDGControlBody::AddNLImageVertex : 頂点の追加に失敗しました。\n");
            return 0;
        }
    }
    // Unlocked once, only after all six vertices are in.
    if (UnLockPrimitive(object, primitive) != 1) {
        PrintError("CDGControlBody::AddNLImageVertex : 頂点バッファのアンロックに失敗しました。\n");
        return 0;
    }
    return 1;
}

// The four Draw3DObject overloads differ only in the arguments forwarded to C3DObject::Draw. Each
// returns 1 on success, and 0 with a log line when the object is missing or the draw fails.
int CDGControlBody::Draw3DObject(int object, int alpha, const D3DXMATRIX* world)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::Draw3DObject : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    if (!o->Draw(&m_info, alpha, world)) {
        PrintError("CDGControlBody::Draw3DObject : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::Draw3DObject(int object, float x, float y, float z, int alpha, const D3DXMATRIX* m)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::Draw3DObject : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    if (!o->Draw(&m_info, x, y, z, alpha, m)) {
        PrintError("CDGControlBody::Draw3DObject : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::Draw3DObject(int object, float x, float y, float z, float rx, float ry, float rz, int alpha,
                                 float sx, float sy, float sz, float scale)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::Draw3DObject : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    if (!o->Draw(&m_info, x, y, z, rx, ry, rz, alpha, sx, sy, sz, scale)) {
        PrintError("CDGControlBody::Draw3DObject : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::Draw3DObject(int object)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::Draw3DObject : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    if (!o->Draw(&m_info)) {
        PrintError("CDGControlBody::Draw3DObject : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}
