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

private:
    int Defaults();

    CGCoordinate m_target;
    CGCoordinate m_up;
    // What the drawer reads; target and up are copied in as they are set.
    _DrwCameraView m_view;
};
