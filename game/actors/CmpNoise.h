// Stage 5's full-screen noise: four flickering pictures with the "Noise"
// sound. Mode 1 fades out by 6 a move and plays the sound once; any other
// mode stays with the sound looping (the scene's release stops it).
//
// The sound and the four pictures are the stage's own resources: the stage
// hands their indices over with SetResources when it reads its script.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpNoise : public CGCmpScript {
public:
    CGCmpNoise();
    ~CGCmpNoise() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetMode(int32_t mode);

    int32_t GetNoiseAlpha() const { return m_alpha; }
    int32_t GetMode() const { return m_mode; }

    // "Noise" and "noise1" to "noise4" of the stage's script (-1: none).
    static void SetResources(int32_t sound, const int32_t sprites[4]);

private:
    int32_t m_alpha;
    int32_t m_mode;
};
