/*
 * Runs a look-at camera: the eye lives in the component's coordinate, beside a target, an up
 * vector and projection values, and Draw hands all of them to the graphics layer each frame. Move
 * re-reads the eye from the transform matrix's translation row. Orbit and Pan get the new eye from
 * EyeMovedInView, which inverts the current view matrix to turn a view-space offset into world
 * coordinates; Pan also shifts the target by the same amount.
 */
#include "editor/preview/CmpPreviewCamera.h"

#include <cmath>

#include "media/graphics/DGControl.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

CGCmpPreviewCamera::CGCmpPreviewCamera()
{
    CGCmpPreviewCamera::InitMembers();
}

CGCmpPreviewCamera::~CGCmpPreviewCamera() = default;

int CGCmpPreviewCamera::InitMembers()
{
    CGComponent::InitMembers();
    m_flags[0] = m_flags[1] = 1;
    // Starts one unit along X from a target at the origin, with Z as up; the projection stays zero
    // until SetProjection is called.
    SetPos(1.0f, 0.0f, 0.0f);
    m_target[0] = m_target[1] = m_target[2] = 0.0f;
    m_up[0] = m_up[1] = 0.0f;
    m_up[2] = 1.0f;
    m_fov = m_aspect = m_near = m_far = 0.0f;
    return GetCoordinate()->PrepareLocalTransformMatrix();
}

int CGCmpPreviewCamera::Initialize()
{
    m_flags[0] = m_flags[1] = 1;
    return 1;
}

int CGCmpPreviewCamera::SetPosition(float x, float y, float z)
{
    SetPos(AXIS_X, x);
    SetPos(AXIS_Y, y);
    SetPos(AXIS_Z, z);
    // Rebuilds the local transform matrix so that Move and Draw, which read its translation row,
    // see the new eye.
    return GetCoordinate()->PrepareLocalTransformMatrix();
}

int CGCmpPreviewCamera::SetTarget(float x, float y, float z)
{
    m_target[0] = x;
    m_target[1] = y;
    m_target[2] = z;
    return 1;
}

int CGCmpPreviewCamera::SetUpVector(float x, float y, float z)
{
    m_up[0] = x;
    m_up[1] = y;
    m_up[2] = z;
    return 1;
}

int CGCmpPreviewCamera::SetProjection(float fov, float aspect, float nearPlane, float farPlane)
{
    m_fov = fov;
    m_aspect = aspect;
    m_near = nearPlane;
    m_far = farPlane;
    return 1;
}

int CGCmpPreviewCamera::Move(uint32_t, float)
{
    const D3DXMATRIX* m = GetTransformMatrix();
    return SetPosition(m->_41, m->_42, m->_43);
}

int CGCmpPreviewCamera::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const D3DXMATRIX* m = GetTransformMatrix();
    dg->SetView(m->_41, m->_42, m->_43, m_target[0], m_target[1], m_target[2], m_up[0], m_up[1], m_up[2]);
    dg->SetPers(m_fov, m_aspect, m_near, m_far);
    return 1;
}

int CGCmpPreviewCamera::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(LAYER_CAMERA, this) : 0;
}

D3DXVECTOR3 CGCmpPreviewCamera::EyeMovedInView(float dx, float dy, float dz) const
{
    D3DXVECTOR3 eye(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z));
    D3DXVECTOR3 at(m_target[0], m_target[1], m_target[2]);
    D3DXVECTOR3 up(m_up[0], m_up[1], m_up[2]);
    D3DXMATRIX view, inverse, move, moved;
    CDGControl* dg = GetSceneDGControl();
    // The handedness of the view matrix follows the graphics layer's coordinate mode: left-handed
    // when it is nonzero, right-handed otherwise.
    if (dg && dg->GetCoordMode() != 0) {
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    } else {
        D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    }
    D3DXMatrixInverse(&inverse, nullptr, &view);
    D3DXMatrixTranslation(&move, -dx, dy, dz);
    // The translation is applied before the inverse view, so the translation row of moved is the
    // eye shifted by (-dx, dy, dz) along the camera's own axes.
    D3DXMatrixMultiply(&moved, &move, &inverse);
    return D3DXVECTOR3(moved._41, moved._42, moved._43);
}

int CGCmpPreviewCamera::Orbit(float dx, float dy, float dz)
{
    const float ex = GetPos(AXIS_X) - m_target[0];
    const float ey = GetPos(AXIS_Y) - m_target[1];
    const float ez = GetPos(AXIS_Z) - m_target[2];
    // d is the new eye distance; with the eye 100 units from the target, dz = -30 gives 70, while
    // dz = -100 gives 0, which leaves the camera unchanged but still returns 1.
    const float d = std::sqrt(ex * ex + ey * ey + ez * ez) + dz;
    if (!(d > 0.0f)) return 1;
    D3DXVECTOR3 eye = EyeMovedInView(dx, dy, dz);
    float vx = eye.x - m_target[0], vy = eye.y - m_target[1], vz = eye.z - m_target[2];
    float length = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (!(length > 0.0f) || !std::isfinite(length)) return 1;
    // Rescales the moved eye along its direction from the target, so its distance is exactly d and
    // drags stay on a sphere.
    const float scale = d / length;
    return SetPosition(m_target[0] + vx * scale, m_target[1] + vy * scale, m_target[2] + vz * scale);
}

int CGCmpPreviewCamera::Pan(float dx, float dy)
{
    D3DXVECTOR3 eye = EyeMovedInView(dx, dy, 0.0f);
    // A non-finite eye leaves both the eye and the target unchanged, and the call still reports
    // success.
    if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) return 1;
    const float mx = eye.x - GetPos(AXIS_X), my = eye.y - GetPos(AXIS_Y), mz = eye.z - GetPos(AXIS_Z);
    m_target[0] += mx;
    m_target[1] += my;
    m_target[2] += mz;
    return SetPosition(eye.x, eye.y, eye.z);
}
