#include "media/graphics/Sprite.h"

#include <algorithm>

#include "base/LogFile.h"
#include "media/graphics/DGTexture.h"

// ---------------------------------------------------------------- C2DObject

// The rotated draw of the rectangle width x height from (left, top): the same
// corners and texture coordinates. A factor of 0 gives an empty quad either way.
int C2DObject::DrawPart(_DGDeviceInfo* pDeviceInfo, int left, int top, int x, int y, int width, int height,
                        float rotation, float sx, float sy, D3DCOLOR colour, float z)
{
    RECT part{left, top, left + width - 1, top + height - 1};
    return Draw(pDeviceInfo, &part, x, y, rotation, sx, sy, colour, z);
}

int C2DObject::DrawStretch(_DGDeviceInfo* pDeviceInfo, const RECT* src, int x1, int y1, int x2, int y2,
                           float rotation, D3DCOLOR colour, float z)
{
    if (!src) return 0;
    const LONG sw = src->right - src->left + 1, sh = src->bottom - src->top + 1;
    // An empty source (a script sprite of width or height 0) has nothing to
    // stretch; dividing by its size would give NaN corners.
    if (sw <= 0 || sh <= 0) return 1;
    float sx = static_cast<float>(x2 - x1 + 1) / static_cast<float>(sw);
    float sy = static_cast<float>(y2 - y1 + 1) / static_cast<float>(sh);
    if (!Draw(pDeviceInfo, src, x1, y1, rotation, sx, sy, colour, z)) {
        PrintError("C2DObject::DrawStretch : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- CSprite

CSprite::CSprite() = default;

CSprite::~CSprite()
{
    CSprite::Release();
}

int CSprite::Release()
{
    C2DObject::Release();
    m_name.Clear();
    return 1;
}

int CSprite::Drawn(int result)
{
    if (!result) PrintError("CSprite::Draw : 描画に失敗しました。\n");
    return result;
}

int CSprite::Draw(_DGDeviceInfo* pDeviceInfo, int x, int y, D3DCOLOR colour, float z)
{
    return Drawn(C2DObject::Draw(pDeviceInfo, &m_rect, x, y, colour, z));
}

int CSprite::Draw(_DGDeviceInfo* pDeviceInfo, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour,
                  float z)
{
    return Drawn(C2DObject::Draw(pDeviceInfo, &m_rect, x, y, rotation, sx, sy, colour, z));
}

int CSprite::Draw(_DGDeviceInfo* pDeviceInfo, int x, int y, int width, int height, float rotation, float sx, float sy,
                  D3DCOLOR colour, float z)
{
    return Drawn(DrawPart(pDeviceInfo, m_rect.left, m_rect.top, x, y, width, height, rotation, sx, sy, colour, z));
}

int CSprite::Draw(_DGDeviceInfo* pDeviceInfo, int x1, int y1, int x2, int y2, float rotation, D3DCOLOR colour, float z)
{
    return Drawn(DrawStretch(pDeviceInfo, &m_rect, x1, y1, x2, y2, rotation, colour, z));
}

// ---------------------------------------------------------------- CGraphic

CGraphic::CGraphic() : m_wrapX(1), m_wrapY(1) {}

CGraphic::~CGraphic()
{
    CGraphic::Release();
}

int CGraphic::Release()
{
    C2DObject::Release();
    m_name.Clear();
    m_wrapX = m_wrapY = 0;
    return 1;
}

int CGraphic::SetWrap(int wrapX, int wrapY)
{
    m_wrapX = wrapX;
    m_wrapY = wrapY;
    return 1;
}

namespace {

// Brings a scroll offset into 0 .. size - 1, negative values wrapping upwards.
int WrapInto(int value, int size)
{
    int m = value % size;
    return m < 0 ? m + size : m;
}

} // namespace

// Rows of pieces down the window, each row pieces across it; every piece is
// the part of the plane that still fits, and without wrap only the first
// row or column is drawn.
int CGraphic::Draw(_DGDeviceInfo* pDeviceInfo, int scrollX, int scrollY, D3DCOLOR colour, float z)
{
    if (!m_texture || !pDeviceInfo) return 0;
    const int W = static_cast<int>(m_texture->GetWidth()), H = static_cast<int>(m_texture->GetHeight());
    if (W <= 0 || H <= 0) return 0;
    const int ww = m_rect.right - m_rect.left + 1, wh = m_rect.bottom - m_rect.top + 1;
    if (m_wrapX) scrollX = WrapInto(scrollX, W);
    if (m_wrapY) scrollY = WrapInto(scrollY, H);
    int destY = m_rect.top, srcY = scrollY, drawnH = 0;
    while (drawnH < wh) {
        int destX = m_rect.left, srcX = scrollX, drawnW = 0;
        // The row's bottom is fixed by its first piece: a negative source y
        // moves the row down and shortens it for every piece of the row.
        const int bottomFree = srcY + wh - 1;
        const int bottom = std::min({bottomFree, H - 1, srcY + (wh - drawnH) - 1});
        if (bottomFree < 0) break;
        if (srcY < 0 && srcX < W) {
            destY -= srcY;
            srcY = 0;
        }
        while (drawnW < ww && srcX < W && srcY < H) {
            const int rightFree = srcX + ww - 1;
            if (rightFree < 0) break;
            const int right = std::min({rightFree, W - 1, srcX + (ww - drawnW) - 1});
            if (srcX < 0) {
                destX -= srcX;
                srcX = 0;
            }
            RECT piece{srcX, srcY, right, bottom};
            C2DObject::Draw(pDeviceInfo, &piece, destX, destY, colour, z);
            destX += W - srcX;
            drawnW += W - srcX;
            srcX = 0;
            if (!m_wrapX) break;
        }
        destY += H - srcY;
        drawnH += H - srcY;
        srcY = 0;
        if (!m_wrapY) break;
    }
    return 1;
}

// The same walk over the plane scaled to SW x SH; each piece is drawn from the
// texels it covers at the scale, moved back by how far into a texel it starts.
int CGraphic::DrawStretch(_DGDeviceInfo* pDeviceInfo, int scrollX, int scrollY, float sx, float sy, D3DCOLOR colour,
                          float z)
{
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    if (ix == 0 || iy == 0) return 1;
    if (!m_texture || !pDeviceInfo) return 0;
    const int SW = static_cast<int>(sx * static_cast<float>(m_texture->GetWidth()));
    const int SH = static_cast<int>(sy * static_cast<float>(m_texture->GetHeight()));
    if (SW <= 0 || SH <= 0) return 1;
    const int ww = m_rect.right - m_rect.left + 1, wh = m_rect.bottom - m_rect.top + 1;
    if (m_wrapX) scrollX = WrapInto(scrollX, SW);
    if (m_wrapY) scrollY = WrapInto(scrollY, SH);
    int destY = m_rect.top, srcY = scrollY, drawnH = 0, shiftY = 0;
    while (drawnH < wh + shiftY) {
        int destX = m_rect.left, srcX = scrollX, drawnW = 0, shiftX = 0;
        // The row's bottom is fixed by its first piece: a negative source y
        // moves the row down and shortens it for every piece of the row.
        const int bottomFree = srcY + wh - 1;
        const int bottom = std::min({bottomFree, SH - 1, srcY + (wh - drawnH) - 1});
        if (bottomFree < 0) break;
        if (srcY < 0 && srcX < SW) {
            destY -= srcY;
            srcY = 0;
        }
        while (drawnW < ww + shiftX && srcX < SW && srcY < SH) {
            const int rightFree = srcX + ww - 1;
            if (rightFree < 0) break;
            const int right = std::min({rightFree, SW - 1, srcX + (ww - drawnW) - 1});
            if (srcX < 0) {
                destX -= srcX;
                srcX = 0;
            }
            RECT piece{static_cast<LONG>(static_cast<float>(srcX) / sx), static_cast<LONG>(static_cast<float>(srcY) / sy),
                       static_cast<LONG>(static_cast<float>(right) / sx),
                       static_cast<LONG>(static_cast<float>(bottom) / sy)};
            shiftX = srcX % ix;
            shiftY = srcY % iy;
            C2DObject::Draw(pDeviceInfo, &piece, destX - shiftX, destY - shiftY, 0.0f, sx, sy, colour, z);
            destX += SW - srcX;
            drawnW += SW - srcX;
            srcX = 0;
            if (!m_wrapX) break;
        }
        destY += SH - srcY;
        drawnH += SH - srcY;
        srcY = 0;
        if (!m_wrapY) break;
    }
    return 1;
}
