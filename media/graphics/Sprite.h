// Sprites (a rectangle cut from a texture, with a centre point) and graphics
// (a window on the screen through which a texture is seen as a scrollable
// plane that may repeat in either direction).
#pragma once
#include "base/Utils.h"
#include "media/graphics/2DObject.h"

class CSprite : public C2DObject {
public:
    CSprite();
    ~CSprite() override;
    int Release() override;

    // The source rectangle unscaled.
    int Draw(_DGDeviceInfo* pDeviceInfo, int x, int y, D3DCOLOR colour, float z);
    // Turned and scaled.
    int Draw(_DGDeviceInfo* pDeviceInfo, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z);
    // width x height texels from the source rectangle's top-left, turned and scaled.
    int Draw(_DGDeviceInfo* pDeviceInfo, int x, int y, int width, int height, float rotation, float sx, float sy,
             D3DCOLOR colour, float z);
    // Stretched over x1..x2, y1..y2.
    int Draw(_DGDeviceInfo* pDeviceInfo, int x1, int y1, int x2, int y2, float rotation, D3DCOLOR colour, float z);

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }
    // The texture is being removed: the sprite can no longer be drawn.
    void ForgetTexture() { m_texture = nullptr; }

private:
    int Drawn(int result);

    CGStr m_name;
};

class CGraphic : public C2DObject {
public:
    CGraphic();
    ~CGraphic() override;
    int Release() override;

    int SetWrap(int wrapX, int wrapY);
    int GetWrapX() const { return m_wrapX; }
    int GetWrapY() const { return m_wrapY; }
    // The window tiled with the texture plane, scrolled by (scrollX, scrollY).
    int Draw(_DGDeviceInfo* pDeviceInfo, int scrollX, int scrollY, D3DCOLOR colour, float z);
    // The same with the plane scaled by (sx, sy); factors below 1 draw nothing.
    int DrawStretch(_DGDeviceInfo* pDeviceInfo, int scrollX, int scrollY, float sx, float sy, D3DCOLOR colour, float z);

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }
    void ForgetTexture() { m_texture = nullptr; }

private:
    CGStr m_name;
    int m_wrapX;
    int m_wrapY;
};
