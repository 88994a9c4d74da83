// A drifting picture plane of the stage-6 backdrop: one of five movie objects,
// thrown with a random drift and spin, fading out over about 330 moves.
#pragma once
#include <cstdint>

#include "scene/core/CmpScript.h"

class CGCmpMovie : public CGCmpScript {
public:
    CGCmpMovie();
    ~CGCmpMovie() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int32_t GetPicture() const { return m_picture; }

private:
    int32_t m_picture;
};
