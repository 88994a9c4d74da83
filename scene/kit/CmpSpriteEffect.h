// Ready-made effects that scenes create directly: one (optionally cycling)
// sprite, and the scene-wide motion-blur trail through two render targets.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "scene/core/CmpScript.h"
#include "scene/core/Component.h"

class CGCmpSimpleESP : public CGCmpScript {
public:
    CGCmpSimpleESP();
    ~CGCmpSimpleESP() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetSprite(int32_t sprite);
    virtual int SetScale(float sx, float sy);
    virtual int SetLayer(int32_t layer);
    // Frames per pattern (0: no animation) and the number of patterns.
    virtual int SetAnimation(int32_t step, int32_t patternCount);

    // The sprite index drawn this frame.
    int32_t GetDrawnSprite() const { return m_step > 0 ? m_sprite + m_pattern : m_sprite; }

private:
    int Defaults();

    int32_t m_sprite;
    float m_scaleX;
    float m_scaleY;
    int32_t m_layer;
    int32_t m_step;
    int32_t m_patternCount;
    int32_t m_counter;
    int32_t m_pattern;
};

class CGCmpMotionBlur : public CGComponent {
public:
    CGCmpMotionBlur();
    ~CGCmpMotionBlur() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetRenderTargets(int32_t first, int32_t second);
    virtual int Start(int32_t alpha);
    virtual int Stop();
    // The sign of the step is ignored.
    virtual int FadeAlpha(int32_t target, int32_t step, int32_t stopAtZero);
    virtual int32_t GetAlpha();

    int32_t IsRunning() const { return m_running; }
    int32_t GetCurrentTarget() const { return m_current; }

private:
    int Defaults();

    int32_t m_running;
    int32_t m_targets[2];
    CGLong m_alpha;
    int32_t m_current;
    int32_t m_fadeTarget;
    int32_t m_fadeStep;
    int32_t m_stopAtZero;
};
