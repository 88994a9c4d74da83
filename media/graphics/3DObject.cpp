/*
 * Keeps a 3D object's primitives in a slot array it owns and draws them under one world matrix and
 * alpha, then hands over to the mesh half for meshes. The Draw overloads funnel into the one
 * taking a world matrix: the bare form calls the position, rotation and scale form, which builds a
 * matrix and calls the translation form, which multiplies in the translation. Slots emptied by
 * RemovePrimitive stay in the array as null, so indices handed out earlier stay valid and every
 * loop skips nulls. PrepareReset and Reset walk primitives before meshes and stop at the first
 * failure.
 */
#include "media/graphics/3DObject.h"
#include "media/graphics/Primitive.h"

#include "base/LogFile.h"

#include <new>

C3DObject::C3DObject() : m_primitives(10), m_meshes(10) {}

C3DObject::~C3DObject()
{
    // Release empties both arrays, so an earlier Release leaves nothing here to delete twice.
    Release();
}

int C3DObject::Draw(_DGDeviceInfo* pDeviceInfo, int alpha, const D3DXMATRIX* world)
{
    if (!pDeviceInfo) {
        PrintError("C3DObject::Draw : 描画先デバイス情報にNULLが指定されました。\n");
        return 0;
    }
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    if (!d) {
        PrintError("C3DObject::Draw : IDirect3DDevice9 へのポインタが初期化前です。\n");
        return 0;
    }
    // Set once here, the viewport and world transform apply to every primitive and mesh drawn
    // below.
    if (FAILED(d->SetViewport(&pDeviceInfo->viewport))) {
        // Named after the stage and without a line end, as it has always been logged; kept.
        PrintError("CGStage::Draw : ビューポート設定に失敗しました。");
        return 0;
    }
    if (!world || FAILED(d->SetTransform(D3DTS_WORLD, world))) {
        PrintError("C3DObject::Draw : ワールドトランスフォームに失敗しました。");
        return 0;
    }
    // Each primitive gets its own vertex format first; a format failure aborts the whole draw,
    // while a failed primitive draw is only logged and the loop goes on.
    for (int32_t i = 0; i < m_primitives.GetCount(); ++i) {
        CPrimitive* p = *m_primitives.GetAt(i);
        if (!p) continue;
        if (FAILED(d->SetFVF(p->GetFVF()))) {
            PrintError("C3DObject::Draw : 頂点シェーダーへの設定に失敗しました。\n");
            return 0;
        }
        if (!p->Draw(pDeviceInfo, alpha)) {
            PrintError("C3DObject::Draw : [%d]番目のプリミティブの描画に失敗しました。\n", i);
            PrintError("C3DObject::Draw : 対応しようがないので、そのまま処理を続行します。\n");
        }
    }
    // DrawMeshes always returns 1, so the result depends only on the checks above.
    return DrawMeshes(pDeviceInfo, alpha);
}

int C3DObject::Draw(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, int alpha, const D3DXMATRIX* m)
{
    D3DXMATRIX t, world;
    D3DXMatrixTranslation(&t, x, y, z);
    // With row vectors, m times t applies m first and then moves by (x, y, z).
    if (m) D3DXMatrixMultiply(&world, m, &t);
    else world = t;
    return Draw(pDeviceInfo, alpha, &world);
}

int C3DObject::Draw(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, float rx, float ry, float rz, int alpha,
                    float sx, float sy, float sz, float scale)
{
    if (scale == 0.0f) return 1; // shrunk to nothing: w would be infinite
    D3DXMATRIX s, r, m;
    D3DXMatrixScaling(&s, sx, sy, sz);
    s._44 = 1.0f / scale;  // w of every vertex becomes 1 / scale: a uniform scale about the origin
    D3DXMatrixRotationYawPitchRoll(&r, ry, rx, rz);
    // Scale, then rotation; the translation comes later in the called overload and, as w is 1 /
    // scale there too, it is not scaled: with scale 2 and no rotation, (1, 0, 0) becomes (1 +
    // 0.5x, 0, 0, 0.5) after the translation and (2 + x, 0, 0) after the divide.
    D3DXMatrixMultiply(&m, &s, &r);
    if (!Draw(pDeviceInfo, x, y, z, alpha, &m)) {
        PrintError("C3DObject::Draw : 描画に失敗しました。");
        return 0;
    }
    return 1;
}

int C3DObject::Draw(_DGDeviceInfo* pDeviceInfo)
{
    // Position 0, no rotation, alpha 255 and every scale 1: the world matrix is the identity.
    if (!Draw(pDeviceInfo, 0, 0, 0, 0, 0, 0, 255, 1, 1, 1, 1)) {
        PrintError("C3DObject::Draw : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int C3DObject::GetPolygonCount()
{
    int n = 0;
    // Every three vertices count as one polygon whatever the primitive type: 7 vertices count 2.
    for (int32_t i = 0; i < m_primitives.GetCount(); ++i)
        if (CPrimitive* p = *m_primitives.GetAt(i)) n += p->GetVertexCount() / 3;
    return n + MeshFaceCount();
}

int C3DObject::StorePrimitive(CPrimitive* p, const char* failMessage)
{
    // A negative index ends the call and the primitive is deleted there, so a caller never owns it
    // after the call, whether it succeeded or not.
    int32_t i = DARRAY_SEARCHINDEX(m_primitives);
    if (i < 0) {
        PrintError("%s", failMessage);
        delete p;
        return -1;
    }
    *m_primitives.GetAt(i) = p;
    return i;
}

int C3DObject::AddPrimitive()
{
    auto* p = new (std::nothrow) CAPrimitive;
    if (!p) {
        PrintError("C3DObject::AddPrimitive : オブジェクトを追加できませんでした。\n");
        return -1;
    }
    return StorePrimitive(p, "C3DObject::AddPrimitive : 配列にオブジェクトを追加できませんでした。\n");
}

int C3DObject::AddBPrimitive(_DGDeviceInfo* pDeviceInfo, int capacity)
{
    auto* p = new (std::nothrow) CBPrimitive(pDeviceInfo, capacity);
    if (!p) {
        PrintError("C3DObject::AddBPrimitive : オブジェクトを追加できませんでした。\n");
        return -1;
    }
    return StorePrimitive(p, "C3DObject::AddPrimitive : 配列にオブジェクトを追加できませんでした。\n");
}

CPrimitive* C3DObject::GetPrimitive(int n)
{
    if (n < 0) {
        PrintError("C3DObject::GetPrimitive : 負のインデックス値が指定されました。\n");
        return nullptr;
    }
    if (n >= m_primitives.GetCount()) {
        PrintError("C3DObject::GetPrimitive : 指定インデックスが大きすぎます。\n");
        return nullptr;
    }
    return *m_primitives.GetAt(n);
}

int C3DObject::RemovePrimitive(int n)
{
    if (n < 0) {
        PrintError("C3DObject::RemovePrimitive : 負のインデックスが指定されました。\n");
        return 0;
    }
    if (n >= m_primitives.GetCount()) {
        PrintError("C3DObject::RemovePrimitive : 指定されたインデックス番号が大きすぎます。\n");
        return 0;
    }
    // The slot is nulled, not removed, so later indices keep their primitives; removing an empty
    // slot again returns 1.
    CPrimitive*& p = *m_primitives.GetAt(n);
    if (!p) return 1;
    p->Clear();
    delete p;
    p = nullptr;
    return 1;
}

int C3DObject::SetPrimitiveType(int n, int type)
{
    CPrimitive* p = GetPrimitive(n);
    return p ? p->SetType(type) : 0;
}

int C3DObject::SetPrimitivePointSize(int n, float size)
{
    CPrimitive* p = GetPrimitive(n);
    return p ? p->SetPointSize(size) : 0;
}

int C3DObject::PrepareReset()
{
    for (int32_t i = 0; i < m_primitives.GetCount(); ++i) {
        CPrimitive* p = *m_primitives.GetAt(i);
        if (p && !p->PrepareReset()) {
            PrintError("C3DObject::PrepareReset : プリミティブ[%d]のリセット準備に失敗しました。\n", i);
            return 0;
        }
    }
    return PrepareResetMeshes();
}

int C3DObject::Reset(_DGDeviceInfo* pDeviceInfo)
{
    for (int32_t i = 0; i < m_primitives.GetCount(); ++i) {
        CPrimitive* p = *m_primitives.GetAt(i);
        if (p && !p->Reset()) {
            PrintError("C3DObject::PrepareReset : プリミティブ[%d]のリセットに失敗しました。\n", i);
            return 0;
        }
    }
    return ResetMeshes(pDeviceInfo);
}

int C3DObject::Release()
{
    for (int32_t i = 0; i < m_primitives.GetCount(); ++i) delete *m_primitives.GetAt(i);
    m_primitives.RemoveAll();
    ReleaseMeshes();
    return 1;
}
