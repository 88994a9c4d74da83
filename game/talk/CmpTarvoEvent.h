// The base of every conversation class: portraits and balloons step by step
// from a step table, the player's decide input, and the hand-back to the
// stage script at the end.
#pragma once
#include <cstdint>

#include "scene/kit/CmpEvent.h"
#include "scene/talk/TalkRunner.h"

class CGCmpTarvoEvent : public CGCmpEvent, public CTalkHost {
public:
    ~CGCmpTarvoEvent() override;

    // Draws only the debug information, on the debug layer.
    int Draw(uint32_t ms, float step, int32_t layer) override;
    // Queues itself on the debug layer only.
    int DrawQueue() override;

    // Passes the step when button 0 went down this frame or button 4 is held.
    int WaitInput(int32_t step) override;

protected:
    CGCmpTarvoEvent() = default;

    int32_t GetTalkFaceSprite(int32_t key) override;
    int32_t GetTalkBalloonSprite(int32_t which) override;
    int32_t GetTalkBalloonFont() override;
    // Through the stage, when it is one whose scenery can be switched.
    int ChangeScenery(int32_t scenery) override;
};
