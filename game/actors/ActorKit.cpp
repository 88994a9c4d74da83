/*
 * Helpers shared by the actors. The screen size queries fall back to 640x480 when no screen mode
 * exists. Each sound play is passed to an optional test listener and then to the sound unit. The
 * draw wrappers turn a negative resource index into a silent success before reaching the graphics
 * layer. Hit boxes and drawers are allocated without throwing and are deleted when the component
 * refuses them, so ownership passes only on success. The one listener is file state, set by
 * SetActorSoundListener.
 */
#include "game/actors/ActorKit.h"

#include <new>

#include "base/LogFile.h"
#include "game/scenes/StageCommon.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/ScreenMode.h"
#include "platform/Random.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/Stage.h"

float ActorRand()
{
    // Example: an MzRand result of 32767 gives 1.0, and 0 gives 0.0.
    return static_cast<float>(MzRand()) / 32767.0f;
}

int32_t VirtualW()
{
    CGScreenMode* s = GetScreenMode();
    return s ? s->GetVirtualWidth() : 640;
}

int32_t VirtualH()
{
    CGScreenMode* s = GetScreenMode();
    return s ? s->GetVirtualHeight() : 480;
}

int32_t HalfVW() { return VirtualW() / 2; }
int32_t HalfVH() { return VirtualH() / 2; }

CGStageCommon* StageCommonOf(const CGComponent* component)
{
    // The result is null for a null component, and also when the component's stage is not a
    // CGStageCommon.
    return component ? dynamic_cast<CGStageCommon*>(component->GetStage()) : nullptr;
}

namespace {
ActorSoundListener g_soundListener = nullptr;
}  // namespace

void SetActorSoundListener(ActorSoundListener listener)
{
    g_soundListener = listener;
}

int PlayActorSound(int32_t sound, int32_t loop)
{
    // A negative slot returns before the listener is called, so tests hear only real plays.
    if (sound < 0) return 1;
    if (g_soundListener) g_soundListener(sound, loop);
    CGSoundUnit* unit = GetSoundUnit();
    // With no sound unit the play still counts as success (1).
    return unit ? unit->Play(sound, loop) : 1;
}

int RequestOrDelete(CGStage* stage, int32_t category, CGComponent* component, int32_t fromCategory, uint32_t ms,
                    int32_t force)
{
    if (!component) return 0;
    // Only a stage that accepts the component takes ownership of it. With a null stage or a
    // refusal, the component is deleted here.
    if (stage && stage->Request(category, component, fromCategory, ms, force)) return 1;
    delete component;
    return 0;
}

uint32_t ActorColor(int32_t alpha255, uint32_t rgb)
{
    if (alpha255 < 0) alpha255 = 0;
    if (alpha255 > 255) alpha255 = 255;
    // Example: alpha 300 clamps to 255, and rgb 0x12345678 keeps only 0x345678, giving 0xFF345678.
    return (static_cast<uint32_t>(alpha255) << 24) | (rgb & 0xFFFFFFu);
}

int ActorDrawObject(CDGControl* dg, int32_t object, float x, float y, float z, float rx, float ry, float rz,
                    int32_t alpha, float sx, float sy, float sz, float overall)
{
    if (object < 0) return 1;
    return dg->Draw3DObject(object, x, y, z, rx, ry, rz, alpha, sx, sy, sz, overall);
}

int ActorDrawBillBoard(CDGControl* dg, int32_t object, float x, float y, float z, int32_t alpha, float sx, float sy,
                       float sz, float overall)
{
    if (object < 0) return 1;
    return dg->DrawBillBoard(object, x, y, z, alpha, sx, sy, sz, overall);
}

int ActorDrawSprite(CDGControl* dg, int32_t sprite, int32_t x, int32_t y, float rotation, float sx, float sy,
                    uint32_t colour, float depth)
{
    if (sprite < 0) return 1;
    return dg->DrawSprite(sprite, x, y, rotation, sx, sy, colour, depth);
}

int ActorDrawNumber(CDGControl* dg, int32_t firstDigit, int32_t x, int32_t y, int32_t spacing, int64_t value,
                    int32_t digits, uint32_t colour, float depth)
{
    if (firstDigit < 0) return 1;
    return dg->DrawSpriteNumber(firstDigit, x, y, spacing, value, digits, 0, colour, depth);
}

int SetHitBox(CGComponent* component, float x0, float y0, float z0, float x1, float y1, float z1)
{
    auto* box = new (std::nothrow) CGHitAreaModelBoundaryBox();
    if (!box) return 0;
    box->SetBox(x0, y0, z0, x1, y1, z1);
    // The component has not taken the box when it refuses it, so the box is deleted here.
    if (!component->SetHitAreaModel(0, box)) {
        delete box;
        return 0;
    }
    return 1;
}

int SetCubeHitBox(CGComponent* component, float half)
{
    return SetHitBox(component, -half, -half, -half, half, half, half);
}

int AttachObjectDrawer(CGComponent* component, int32_t object)
{
    // A missing object attaches nothing and still reports success.
    if (object < 0) return 1;
    auto* drawer = new (std::nothrow) CGDrw3DObject();
    // Deleting a null drawer does nothing, so this one cleanup also covers an allocation failure.
    if (!drawer || !drawer->SetComponent(component) || component->AddDrawer(drawer) < 0) {
        delete drawer;
        return 0;
    }
    // The drawer is attached before it is configured, and the caller gets Configure's result.
    return drawer->Configure(object, 1.0f, 1.0f, 1.0f, 1.0f);
}

int IsOutsideShotArea(const CGComponent* c)
{
    // Example: a 640-wide virtual screen gives w = 400, so an x of 401 is outside.
    const float w = static_cast<float>(HalfVW() + 80);
    const float h = static_cast<float>(HalfVH() + 40);
    const float x = c->GetPos(AXIS_X), y = c->GetPos(AXIS_Y);
    return x > w || x < -w || y > h || y < -h;
}
