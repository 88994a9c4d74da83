// Grey smoke of the explosions: a puff in a random direction that slows to a
// drift, growing through eight patterns and gone after 64 moves.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpSmoke : public CGCmpScript {
public:
    CGCmpSmoke();
    ~CGCmpSmoke() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    float GetSize() const { return m_size; }

protected:
    // The shared life of both smokes: heading and speed are the caller's draws.
    int Start(const char* className, float heading, float speed);
    int MoveSmoke(float step, const char* className);
    int DrawSmoke(int32_t layer, int32_t ownLayer, uint32_t rgb);

    float m_size;
};
