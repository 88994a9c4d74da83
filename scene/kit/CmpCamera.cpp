/*
 * Makes a component into a camera. Its position is the eye, while target and up are kept in two
 * extra coordinates and mirrored into m_view, the structure the camera drawer reads. Initialize
 * creates that drawer and attaches it, Draw runs the drawers, and DrawQueue puts the camera on the
 * camera layer. SetTarget, TargetTo and TargetToByAcc all update m_view at once, so the drawer
 * sees each change at its next draw.
 */
#include "scene/kit/CmpCamera.h"

#include <new>

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

CGCmpCamera::CGCmpCamera()
{
    Defaults();
}

CGCmpCamera::~CGCmpCamera() = default;

int CGCmpCamera::Defaults()
{
    m_target.Initiailze();
    m_up.Initiailze();
    for (float& v : m_view.target) v = 0.0f;
    for (float& v : m_view.up) v = 0.0f;
    for (float& v : m_view.perspective) v = 0.0f;
    // perspectiveSet stays 0 until SetPers supplies a projection.
    m_view.perspectiveSet = 0;
    return 1;
}

int CGCmpCamera::InitMembers()
{
    CGComponent::InitMembers();
    // InitMembers places the eye at the origin; Initialize does not.
    SetPos(0.0f, 0.0f, 0.0f);
    return Defaults();
}

int CGCmpCamera::ReleaseMembers()
{
    return CGComponent::ReleaseMembers();
}

int CGCmpCamera::Initialize()
{
    // With nothrow, an allocation failure yields null and a logged error instead of an exception.
    CGDrwCamera* drawer = new (std::nothrow) CGDrwCamera();
    if (!drawer) {
        PrintError("CGCmpCamera::Initialize : Drawer オブジェクトを作成できませんでした。\n");
        return 0;
    }
    // No layer of its own: it draws wherever its camera is queued (a derived
    // camera queues elsewhere).
    if (!drawer->SetComponent(this) || !drawer->SetCameraView(&m_view) || AddDrawer(drawer) < 0) {
        // Any failed step deletes the drawer here; only a successful AddDrawer keeps it.
        delete drawer;
        return 0;
    }
    return 1;
}

int CGCmpCamera::Move(uint32_t ms, float step)
{
    return CGComponent::Move(ms, step);
}

int CGCmpCamera::Draw(uint32_t ms, float step, int32_t layer)
{
    return DrawDrawers(ms, step, layer);
}

int CGCmpCamera::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage || !stage->RegistDrawQueue(LAYER_CAMERA, this)) {
        PrintError("CGCmpCamera::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpCamera::SetEye(float x, float y, float z)
{
    return SetPos(x, y, z);
}

int CGCmpCamera::SetTarget(float x, float y, float z)
{
    m_target.SetPos(x, y, z);
    m_view.target[0] = x;
    m_view.target[1] = y;
    m_view.target[2] = z;
    return 1;
}

int CGCmpCamera::SetUp(float x, float y, float z)
{
    m_up.SetPos(x, y, z);
    m_view.up[0] = x;
    m_view.up[1] = y;
    m_view.up[2] = z;
    return 1;
}

int CGCmpCamera::SetPers(float fovDegrees, float aspect, float zNear, float zFar)
{
    m_view.perspective[0] = fovDegrees;
    m_view.perspective[1] = aspect;
    m_view.perspective[2] = zNear;
    m_view.perspective[3] = zFar;
    // Marks the perspective values as given.
    m_view.perspectiveSet = 1;
    return 1;
}

float CGCmpCamera::GetTarget(int32_t axis)
{
    // Axes outside 0 to 2 read as 0.
    return axis >= 0 && axis < 3 ? m_target.GetPos(axis) : 0.0f;
}

float CGCmpCamera::GetUp(int32_t axis)
{
    return axis >= 0 && axis < 3 ? m_up.GetPos(axis) : 0.0f;
}

int CGCmpCamera::SyncTarget()
{
    for (int32_t i = 0; i < 3; ++i) m_view.target[i] = m_target.GetPos(i);
    return 1;
}

int CGCmpCamera::TargetTo(int32_t axis, float target, float speed, int32_t* arrived)
{
    // Only the position axes 0 to 2 of the target can move. Any other axis returns 0 without
    // touching m_view.
    if (axis < 0 || axis > 2) return 0;
    const int ok = m_target.PosTo(axis, target, speed, arrived);
    // m_view is synced even when the move reports failure, so it always matches m_target.
    SyncTarget();
    return ok;
}

int CGCmpCamera::TargetToByAcc(int32_t axis, float target, float amount, int32_t stop, int32_t* arrived)
{
    if (axis < 0 || axis > 2) return 0;
    const int ok = m_target.PosToByAcc(axis, target, amount, stop, 1, arrived);
    SyncTarget();
    return ok;
}
