// The preview's camera (move category 4, draw layer 0): looks from its
// position at its target; the mouse orbits, pans and zooms it.
#pragma once
#include "scene/core/Component.h"

class CGCmpPreviewCamera : public CGComponent {
public:
    CGCmpPreviewCamera();
    ~CGCmpPreviewCamera() override;

    int InitMembers() override;
    int Initialize() override;
    // Position from the translation row of the transform matrix (a view
    // setting's matrix is handed in through SetTransformMatrix).
    int Move(uint32_t ms, float step) override;
    // View and projection of the graphics layer.
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int SetPosition(float x, float y, float z);
    int SetTarget(float x, float y, float z);
    int SetUpVector(float x, float y, float z);
    int SetProjection(float fov, float aspect, float nearPlane, float farPlane);
    // Moves the eye in view space around the target; the distance to the
    // target becomes the old one plus dz. A distance of 0 or less is refused
    // (the eye on the target has no view direction).
    int Orbit(float dx, float dy, float dz);
    // Moves eye and target together in view space.
    int Pan(float dx, float dy);
    int DragOrbit(int dx, int dy) { return Orbit(static_cast<float>(dx), static_cast<float>(dy), 0.0f); }
    int DragZoom(int d) { return Orbit(0.0f, 0.0f, static_cast<float>(d)); }
    int DragPan(int dx, int dy) { return Pan(static_cast<float>(dx), static_cast<float>(dy)); }

    const float* GetTarget() const { return m_target; }
    const float* GetUpVector() const { return m_up; }

private:
    // The eye moved by (dx, dy, dz) in view space, in world coordinates.
    D3DXVECTOR3 EyeMovedInView(float dx, float dy, float dz) const;

    int32_t m_flags[2];
    float m_target[3];
    float m_up[3];
    float m_fov;
    float m_aspect;
    float m_near;
    float m_far;
};
