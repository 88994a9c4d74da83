// Debris of a destroyed enemy: one of four pieces flung out, spinning and
// fading, until its speed runs out.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpPiece : public CGCmpScript {
public:
    CGCmpPiece();
    ~CGCmpPiece() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int32_t GetKind() const { return m_kind; }
    float GetScale() const { return m_scale; }

private:
    int32_t m_kind;
    float m_scale;
};
