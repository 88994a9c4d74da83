// A stage whose scenery a conversation can switch: the stage-5 scene, which
// a conversation of its first event switches to scenery 0 twice.
#pragma once
#include <cstdint>

class CTalkScenery {
public:
    // 1, or 0 for a scenery code outside 0 to 3.
    virtual int ChangeSchene(int32_t scenery) = 0;

protected:
    ~CTalkScenery() = default;
};
