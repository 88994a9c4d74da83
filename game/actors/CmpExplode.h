// One mesh of Zounds' explosion: it flies and spins for 32 moves while its
// drawer fades it and shrinks it from its base scale.
#pragma once
#include "scene/core/Component.h"
#include "scene/core/Mover.h"

class CGCmpExplode : public CGComponent {
public:
    CGCmpExplode();
    ~CGCmpExplode() override;

    int Initialize() override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};

// The explosion's own integration (the component's move does none).
class CGMovExplode : public CGCharaMover {
public:
    CGMovExplode() : m_counter(0) {}
    int Mover(uint32_t ms, float step) override;
    int32_t GetCounter() const { return m_counter; }

private:
    int32_t m_counter;
};

class CGDrwExplode : public CGDrawer {
public:
    CGDrwExplode();
    int Draw(uint32_t ms, float step, int32_t layer) override;
    // Object and base scale; draws the random rotation of the component.
    int Setup(int32_t object, float baseScale);

    float GetBaseScale() const { return m_baseScale; }
    int32_t GetAlpha() const { return m_alpha; }
    int32_t GetDrawCounter() const { return m_counter; }

private:
    int32_t m_object;
    float m_baseScale;
    int32_t m_counter;
    int32_t m_alpha;
};
