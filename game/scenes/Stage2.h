// Stage 2 (stage code 6): one mid-boss and one boss; the back ball releases
// the script before the mid-boss (step 10); the boss follows its warning at
// once.
#pragma once
#include <cstdint>

#include "game/scenes/StageBase.h"

class CGStage2 : public CGStageBase {
public:
    CGStage2();
    ~CGStage2() override;

    int ExecEvent(int32_t step) override;

    int RequestEvent1();
    int RequestEvent2();
    int RequestEvent6();

protected:
    CGCmpBackBall* CreateBackBall() override;
    void CommonCameraPlace(float eye[3], float target[3]) override;
};
