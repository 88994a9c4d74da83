/*
 * Draws a rectangle of a texture as a screen-space quad. Each Draw overload computes four corners,
 * either axis-aligned or rotated and scaled about the object's center, and texture coordinates
 * from the source rectangle. DrawQuad turns the corners into two triangles and hands them to the
 * device. Create binds the texture and must precede drawing; Release clears it so that Create may
 * be called again.
 */
#include "media/graphics/2DObject.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/Primitive.h"

#include "base/LogFile.h"

#include <new>

// Row vector times matrix with the translation in the fourth row; w is taken as 1 and nothing is
// divided.
void TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* p, const D3DXMATRIX* m)
{
    D3DXVECTOR3 r(p->x * m->_11 + p->y * m->_21 + p->z * m->_31 + m->_41,
                  p->x * m->_12 + p->y * m->_22 + p->z * m->_32 + m->_42,
                  p->x * m->_13 + p->y * m->_23 + p->z * m->_33 + m->_43);
    *out = r;
}

C2DObject::C2DObject() : m_texture(nullptr), m_created(false), m_rect{0, 0, 0, 0}, m_centerX(0), m_centerY(0) {}

C2DObject::~C2DObject()
{
    C2DObject::Release();
}

// The device info is not used; a second Create without Release is refused.
int C2DObject::Create(_DGDeviceInfo*, CDGTexture* texture)
{
    if (m_created) {
        PrintError("C2DObject::Create : プリミティブはすでに作成されています。\n");
        return 0;
    }
    m_created = true;
    m_texture = texture;
    return 1;
}

int C2DObject::Release()
{
    m_created = false;
    m_texture = nullptr;
    m_rect = RECT{0, 0, 0, 0};
    m_centerX = m_centerY = 0;
    return 1;
}

int C2DObject::SetRect(const RECT& rect)
{
    m_rect = rect;
    return 1;
}

int C2DObject::SetCenter(int x, int y)
{
    m_centerX = x;
    m_centerY = y;
    return 1;
}

int C2DObject::DrawQuad(_DGDeviceInfo* pDeviceInfo, const D3DXVECTOR3 c[4], float u1, float v1, float u2, float v2,
                        D3DCOLOR colour, float z)
{
    if (!pDeviceInfo || !pDeviceInfo->pDevice || !m_created) {
        PrintError("C3DObject::Draw : IDirect3DDevice9 へのポインタが初期化前です。\n");
        return 0;
    }
    IDirect3DDevice9* device = pDeviceInfo->pDevice;
    if (FAILED(device->SetFVF(kFVF))) {
        PrintError("C2DObject::Draw : 頂点シェーダーへの設定に失敗しました。\n");
        return 0;
    }
    // Top-left, top-right, bottom-left, bottom-left, top-right, bottom-right:
    // two triangles, clockwise on the screen. One array for every object, so
    // the device is handed the same vertex array at every draw.
    static Vertex quad[6];
    const int corner[6] = {0, 1, 2, 2, 1, 3};
    // Coordinates for corners 0 to 3: top-left, top-right, bottom-left, bottom-right.
    const float us[4] = {u1, u2, u1, u2}, vs[4] = {v1, v1, v2, v2};
    for (int i = 0; i < 6; ++i) {
        int k = corner[i];
        quad[i] = Vertex{c[k].x, c[k].y, z, 1.0f, colour, us[k], vs[k]};
    }
    // The device draws only when binding the texture succeeded.
    bool drawn = CPrimitive::BindTexture(pDeviceInfo, m_texture, "CAPrimitive::Draw : テクスチャの設定に失敗しました。\n");
    if (drawn && FAILED(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex)))) {
        // "CAPrimtive" is this line as it has always been logged; kept.
        PrintError("CAPrimtive::Draw : 描画に失敗しました。\n");
        drawn = false;
    }
    if (!drawn) {
        PrintError("C2DObject::Draw : プリミティブの描画に失敗しました。\n");
        PrintError("C2DObject::Draw : 対応しようがないので、そのまま処理を続行します。\n");
    }
    // 1 even when drawing failed, once the failure is logged.
    return 1;
}

int C2DObject::Draw(_DGDeviceInfo* pDeviceInfo, const RECT* src, int x, int y, D3DCOLOR colour, float z)
{
    if (!src || !m_texture || !pDeviceInfo) return 0;
    float W = static_cast<float>(m_texture->GetWidth()), H = static_cast<float>(m_texture->GetHeight());
    // The viewport origin is added and the center subtracted, so (x, y) is where the center point
    // lands.
    float left = static_cast<float>(x) + static_cast<float>(pDeviceInfo->viewport.X) - static_cast<float>(m_centerX);
    float top = static_cast<float>(y) + static_cast<float>(pDeviceInfo->viewport.Y) - static_cast<float>(m_centerY);
    // RECT edges are inclusive: a source of {0, 0, 31, 15} is 32 by 16 pixels.
    float w = static_cast<float>(src->right - src->left + 1), h = static_cast<float>(src->bottom - src->top + 1);
    D3DXVECTOR3 c[4] = {D3DXVECTOR3(left, top, z), D3DXVECTOR3(left + w, top, z), D3DXVECTOR3(left, top + h, z),
                        D3DXVECTOR3(left + w, top + h, z)};
    // u runs from (left + 0.5) / W to (right + 1.5) / W; for that source on a 64-wide texture,
    // 0.5/64 to 32.5/64.
    return DrawQuad(pDeviceInfo, c, (static_cast<float>(src->left) + 0.5f) / W, (static_cast<float>(src->top) + 0.5f) / H,
                    (static_cast<float>(src->right) + 1.5f) / W, (static_cast<float>(src->bottom) + 1.5f) / H, colour, z);
}

int C2DObject::Draw(_DGDeviceInfo* pDeviceInfo, const RECT* src, int x, int y, float rotation, float sx, float sy,
                    D3DCOLOR colour, float z)
{
    // A zero scale draws nothing and counts as success.
    if (sx == 0.0f || sy == 0.0f) return 1;
    if (!src || !m_texture || !pDeviceInfo) return 0;
    float W = static_cast<float>(m_texture->GetWidth()), H = static_cast<float>(m_texture->GetHeight());
    D3DXMATRIX r, s, t, m;
    D3DXMatrixRotationZ(&r, rotation);
    D3DXMatrixScaling(&s, sx, sy, 1.0f);
    D3DXMatrixTranslation(&t, static_cast<float>(x) + static_cast<float>(pDeviceInfo->viewport.X),
                          static_cast<float>(y) + static_cast<float>(pDeviceInfo->viewport.Y), z);
    // With row vectors this rotates first, then scales along the screen axes, then translates.
    m = r * s * t;
    float w = static_cast<float>(src->right - src->left + 1), h = static_cast<float>(src->bottom - src->top + 1);
    float cx = static_cast<float>(m_centerX), cy = static_cast<float>(m_centerY);
    // Corners relative to the center, so rotation and scale pivot on it.
    D3DXVECTOR3 in[4] = {D3DXVECTOR3(-cx, -cy, 0), D3DXVECTOR3(w - cx, -cy, 0), D3DXVECTOR3(-cx, h - cy, 0),
                         D3DXVECTOR3(w - cx, h - cy, 0)};
    D3DXVECTOR3 c[4];
    for (int i = 0; i < 4; ++i) TransformCoord(&c[i], &in[i], &m);
    return DrawQuad(pDeviceInfo, c, (static_cast<float>(src->left) + 0.5f) / W, (static_cast<float>(src->top) + 0.5f) / H,
                    (static_cast<float>(src->right) + 1.5f) / W, (static_cast<float>(src->bottom) + 1.5f) / H, colour, z);
}
