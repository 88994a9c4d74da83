// Stage 1 (stage code 5): one mid-boss and one boss; the back ball runs a
// scenery change before each of them and releases the script when it has
// arrived (steps 10 and 19).
#pragma once
#include <cstdint>

#include "game/scenes/StageBase.h"

class CGStage1 : public CGStageBase {
public:
    CGStage1();
    ~CGStage1() override;

    int ExecEvent(int32_t step) override;

    int RequestEvent1();
    int RequestEvent2();
    int RequestEvent6();

protected:
    // "FieldSchool", from which the back ball counts distance.
    int LookUpStageResources(CGDGConfig& dg, CGAVConfig& av) override;
    CGCmpBackBall* CreateBackBall() override;
    void CommonCameraPlace(float eye[3], float target[3]) override;
};
