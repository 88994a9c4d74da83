// A textured screen quad: six pre-transformed vertices rewritten at every draw,
// in one array that every 2D object shares (only the main thread draws).
#pragma once
#include "base/Utils.h"
#include "media/graphics/DGControl.h"

class CDGTexture;

// (x, y, z) times the matrix as a row vector with w = 1, without a divide.
void TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* point, const D3DXMATRIX* matrix);

class C2DObject : public CUtils {
public:
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR color;
        float u, v;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    C2DObject();
    ~C2DObject() override;

    int Create(_DGDeviceInfo* pDeviceInfo, CDGTexture* texture);
    virtual int Release();
    // The source rectangle unscaled, its centre point at (x, y) of the viewport.
    int Draw(_DGDeviceInfo* pDeviceInfo, const RECT* source, int x, int y, D3DCOLOR colour, float z);
    // Turned about the centre point and scaled; a factor of 0 draws nothing.
    int Draw(_DGDeviceInfo* pDeviceInfo, const RECT* source, int x, int y, float rotation, float sx, float sy,
             D3DCOLOR colour, float z);
    // width x height texels from (left, top), turned and scaled (Sprite.cpp).
    int DrawPart(_DGDeviceInfo* pDeviceInfo, int left, int top, int x, int y, int width, int height, float rotation,
                 float sx, float sy, D3DCOLOR colour, float z);
    // The source rectangle stretched over x1..x2, y1..y2 inclusive (Sprite.cpp).
    int DrawStretch(_DGDeviceInfo* pDeviceInfo, const RECT* source, int x1, int y1, int x2, int y2, float rotation,
                    D3DCOLOR colour, float z);

    int SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    int SetCenter(int x, int y);
    CDGTexture* GetTexture() const { return m_texture; }

protected:
    int DrawQuad(_DGDeviceInfo* pDeviceInfo, const D3DXVECTOR3 corners[4], float u1, float v1, float u2, float v2,
                 D3DCOLOR colour, float z);

    CDGTexture* m_texture;  // not owned
    bool m_created;
    RECT m_rect;
    int m_centerX;
    int m_centerY;
};
