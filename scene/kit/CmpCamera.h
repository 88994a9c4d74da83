// The component that sets a scene's view and projection: the eye is its own
// position, drawn first on layer 0 through its camera drawer.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"
#include "scene/core/Coordinate.h"
#include "scene/core/Mover.h"

class CGCmpCamera : public CGComponent {
public:
    CGCmpCamera();
    ~CGCmpCamera() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // Position X, Y, Z only; the rotation axes stay.
    virtual int SetEye(float x, float y, float z);
    virtual int SetTarget(float x, float y, float z);
    virtual int SetUp(float x, float y, float z);
    virtual int SetPers(float fovDegrees, float aspect, float zNear, float zFar);
    virtual float GetTarget(int32_t axis);
    virtual float GetUp(int32_t axis);

    // The target moved like a position, by at most speed or by acceleration;
    // nothing integrates the target, so it moves within the call.
    int TargetTo(int32_t axis, float target, float speed, int32_t* arrived = nullptr);
    int TargetToByAcc(int32_t axis, float target, float amount, int32_t stop, int32_t* arrived = nullptr);

private:
    int Defaults();
    int SyncTarget();

    CGCoordinate m_target;
    CGCoordinate m_up;
    // What the drawer reads; target and up are copied in as they are set.
    _DrwCameraView m_view;
};
