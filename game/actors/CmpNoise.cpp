/*
 * Plays a full-screen flicker of four sprites with one sound. Every instance shares the sound and
 * sprite indices that SetResources stores; until it is called they are -1. In mode 1 the sound
 * plays once and alpha falls by 6 per move until the noise removes itself. Any other mode keeps
 * full alpha and starts the sound with the other flag. Sprites change every two frames and draw
 * only on layer 9.
 */
#include "game/actors/CmpNoise.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 9;
int32_t g_noiseSound = -1;
int32_t g_noiseSprites[4] = {-1, -1, -1, -1};
}  // namespace

void CGCmpNoise::SetResources(int32_t sound, const int32_t sprites[4])
{
    g_noiseSound = sound;
    // A null array leaves all four sprite slots at -1.
    for (int32_t i = 0; i < 4; ++i) g_noiseSprites[i] = sprites ? sprites[i] : -1;
}

CGCmpNoise::CGCmpNoise()
{
    CGCmpNoise::InitMembers();
}

CGCmpNoise::~CGCmpNoise() = default;

int CGCmpNoise::InitMembers()
{
    m_alpha = 255;
    m_mode = 1;
    return 1;
}

int CGCmpNoise::ReleaseMembers()
{
    // Members are reset before the base release runs.
    CGCmpNoise::InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpNoise::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    CGCmpNoise::InitMembers();
    if (!SetCoordType(COORD_XYPOLAR)) {
        PrintError("CGCmpNoise : 座標系設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpNoise::SetMode(int32_t mode)
{
    m_mode = mode;
    return 1;
}

int CGCmpNoise::Move(uint32_t, float)
{
    // Only the first move starts the sound: flag 0 in mode 1, flag 1 in any other mode.
    if (GetFrame() == 0) PlayActorSound(g_noiseSound, m_mode == 1 ? 0 : 1);
    if (m_mode == 1) {
        // Alpha runs 255, 249, … 3; the 43rd move gives -3, which clamps to 0 and removes the
        // noise.
        m_alpha -= 6;
        if (m_alpha < 0) {
            m_alpha = 0;
            SetExist(0);
        }
    }
    CountUpFrame();
    return 1;
}

int CGCmpNoise::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    // (GetFrame()/2)%4 cycles through the sprites: frames 0–1 use 0, 2–3 use 1, and frame 8 wraps
    // to 0.
    if (!ActorDrawSprite(dg, g_noiseSprites[(GetFrame() / 2) % 4], 0, 0, 0.0f, 1.0f, 1.0f,
                         ActorColor(m_alpha, 0xFFFFFF), 1.0f)) {
        PrintError("CGCmpNoise::Draw : スプライトの描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpNoise::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
