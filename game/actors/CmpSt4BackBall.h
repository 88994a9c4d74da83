// The stage-4 back ball: day, twilight and night sceneries (sphere and ground
// pictures 0 to 2) faded in and out by variant, a fog whose colour follows the
// variant, and a ground that may scroll backwards.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "game/actors/CmpStageBackBall.h"

class CGCmpSt4BackBall : public CGCmpStageBackBall {
public:
    CGCmpSt4BackBall();
    ~CGCmpSt4BackBall() override;

    int Initialize() override;
    int DrawQueue() override;
    int RunPhase() override;

    // The stage script raises it at the start of each mid-boss phase; returns
    // the new count.
    int32_t CountUpStage();
    int32_t GetStageCount() const { return m_stageCount; }

    // The variant last shown (0, 1 or 2), read by the stage-4 scene.
    static int32_t GetCurrentVariant();

protected:
    const char* ClassName() const override { return "CGCmpSt4BackBall"; }
    int WrapGround() override;

private:
    // Pictures 0 and v toward 255, the others toward 0; the fog toward the
    // variant's colour.
    int ShowVariant(int32_t v);
    int ApplyFog();

    CGInt m_fogRed;
    CGInt m_fogGreen;
    CGInt m_fogBlue;
    int32_t m_stageCount;
};
