// Shared by the kit's 2D components: colour with the component's alpha in the
// top byte, and the position they draw at.
#pragma once
#include <cstdint>

#include "platform/d3d/D3DX9.h"
#include "scene/core/Component.h"

// Alpha out of 0..1 (a fade overshooting) must not spill into the colour bits.
inline D3DCOLOR KitColor(int32_t alpha255, uint32_t rgb)
{
    if (alpha255 < 0) alpha255 = 0;
    if (alpha255 > 255) alpha255 = 255;
    return (static_cast<uint32_t>(alpha255) << 24) | (rgb & 0xFFFFFFu);
}

inline D3DCOLOR KitColor(const CGComponent* c, uint32_t rgb)
{
    return KitColor(c->GetAlpha255(), rgb);
}

// The component's own position: a master's is not added.
inline int32_t KitX(const CGComponent* c) { return static_cast<int32_t>(c->GetPos(AXIS_X)); }
inline int32_t KitY(const CGComponent* c) { return static_cast<int32_t>(c->GetPos(AXIS_Y)); }
