// Stage 3 (stage code 7): one mid-boss, one boss and two conversations; the
// script only moves its back ball on and waits for nothing from it.
#pragma once
#include <cstdint>

#include "game/scenes/StageBase.h"

class CGStage3 : public CGStageBase {
public:
    CGStage3();
    ~CGStage3() override;

    int ExecEvent(int32_t step) override;

    int RequestEvent1();
    int RequestEvent6();

protected:
    CGCmpBackBall* CreateBackBall() override;
    void CommonCameraPlace(float eye[3], float target[3]) override;
};
