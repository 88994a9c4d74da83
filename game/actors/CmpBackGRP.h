// The space backdrop of stage 5: a background graphic scrolled by the
// component's X, two star layers at twice and four times that parallax, and a
// turning planet with its atmosphere drifting to its place.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"
#include "scene/core/Coordinate.h"

class CGCmpBackGRP : public CGComponent {
public:
    CGCmpBackGRP();
    ~CGCmpBackGRP() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int MovePlanet(uint32_t ms, float step);

    const CGCoordinate& GetPlanet() const { return m_planet; }

private:
    CGCoordinate m_planet;
};
