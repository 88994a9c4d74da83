// What every game actor shares: the random draw r, the virtual screen's
// halves, the scene it plays in, and draws and sounds by resource index.
//
// Conventions of the actors:
// - All randomness comes from the one 15-bit generator; r = rand() / 32767 in
//   single precision. The order of the draws is part of what a replay repeats,
//   so never pass two draws as arguments of one call.
// - A resource index of -1 (a name the scene's scripts did not define, logged
//   once when the scene looked it up) skips that draw or sound silently and
//   counts as success, so a missing picture never ends a frame.
// - Screen-space actors draw at integer pixels from the top left of the
//   virtual screen; world-space effects are projected by the graphics layer.
#pragma once
#include <cstdint>

#include "media/graphics/DGControl.h"
#include "scene/core/Component.h"

class CGStageCommon;

// rand() / 32767 as a float: one draw.
float ActorRand();
// Half the virtual width and height (integer halves).
int32_t HalfVW();
int32_t HalfVH();
int32_t VirtualW();
int32_t VirtualH();

// The game scene a component plays in, or null.
CGStageCommon* StageCommonOf(const CGComponent* component);

// Plays a sound slot once (loop 0) or looping; -1 plays nothing and succeeds.
int PlayActorSound(int32_t sound, int32_t loop = 0);
// Tests listen to what the actors play (null: nobody listens).
using ActorSoundListener = void (*)(int32_t sound, int32_t loop);
void SetActorSoundListener(ActorSoundListener listener);

// Requests a component the actor just made; on refusal the component is
// deleted and 0 returned, so nothing leaks and nothing dangles.
int RequestOrDelete(CGStage* stage, int32_t category, CGComponent* component, int32_t fromCategory, uint32_t ms,
                    int32_t force);

// ARGB with the alpha (clamped to 0..255) in the top byte.
uint32_t ActorColor(int32_t alpha255, uint32_t rgb);

// Z buffer or culling switched for one draw, restored when the scope ends.
class ZBufferOff {
public:
    explicit ZBufferOff(CDGControl* dg) : m_dg(dg), m_mode(dg->GetZBufferMode()) { dg->SetZBufferMode(0); }
    ~ZBufferOff() { m_dg->SetZBufferMode(m_mode); }
    ZBufferOff(const ZBufferOff&) = delete;
    ZBufferOff& operator=(const ZBufferOff&) = delete;

private:
    CDGControl* m_dg;
    int m_mode;
};

class CullOff {
public:
    explicit CullOff(CDGControl* dg) : m_dg(dg), m_mode(dg->GetCullMode()) { m_ok = dg->SetCullMode(0); }
    ~CullOff() { m_dg->SetCullMode(m_mode); }
    CullOff(const CullOff&) = delete;
    CullOff& operator=(const CullOff&) = delete;
    int Ok() const { return m_ok; }

private:
    CDGControl* m_dg;
    int m_mode;
    int m_ok;
};

class AlphaModeSet {
public:
    AlphaModeSet(CDGControl* dg, int mode) : m_dg(dg), m_mode(dg->GetAlphaMode()) { dg->SetAlphaMode(mode); }
    ~AlphaModeSet() { m_dg->SetAlphaMode(m_mode); }
    AlphaModeSet(const AlphaModeSet&) = delete;
    AlphaModeSet& operator=(const AlphaModeSet&) = delete;

private:
    CDGControl* m_dg;
    int m_mode;
};

// Draws by index; a negative base index skips the draw and gives 1. The
// pattern is added only to a real index.
int ActorDrawObject(CDGControl* dg, int32_t object, float x, float y, float z, float rx, float ry, float rz,
                    int32_t alpha, float sx, float sy, float sz, float overall);
int ActorDrawBillBoard(CDGControl* dg, int32_t object, float x, float y, float z, int32_t alpha, float sx, float sy,
                       float sz, float overall);
int ActorDrawSprite(CDGControl* dg, int32_t sprite, int32_t x, int32_t y, float rotation, float sx, float sy,
                    uint32_t colour, float depth);
int ActorDrawNumber(CDGControl* dg, int32_t firstDigit, int32_t x, int32_t y, int32_t spacing, int64_t value,
                    int32_t digits, uint32_t colour, float depth);
// The series member base + n, or -1 when the base is missing.
inline int32_t Series(int32_t base, int32_t n) { return base < 0 ? -1 : base + n; }

// A boundary box from (x0, y0, z0) to (x1, y1, z1) as hit-area model 0; 0 when
// it could not be made or set.
int SetHitBox(CGComponent* component, float x0, float y0, float z0, float x1, float y1, float z1);
// The same from (-h, -h, -h) to (h, h, h).
int SetCubeHitBox(CGComponent* component, float half);

// A 3D-object drawer of `object` at scale 1 attached to the component, with
// the configuration's result. A missing name attaches none: the engine's
// drawer would ask the layer for object -1 and log it every frame.
int AttachObjectDrawer(CGComponent* component, int32_t object);

// The out-of-area test of the shots: beyond VW/2 + 80 or VH/2 + 40 on either side.
int IsOutsideShotArea(const CGComponent* component);
