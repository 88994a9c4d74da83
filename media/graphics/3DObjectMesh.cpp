// The mesh half of a 3D object and its billboard draws.
#include <algorithm>
#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "media/graphics/3DObject.h"
#include "media/graphics/DGMesh.h"
#include "media/graphics/Primitive.h"

namespace {

// acos of a ratio that rounding may have pushed just past 1.
float SafeAcos(float v)
{
    // A ratio such as 1.0000001 from rounding would make acos return NaN; the clamp turns it into
    // acos(1) = 0.
    return std::acos(std::clamp(v, -1.0f, 1.0f));
}

// Scaling(sx, sy, sz) with m44 = 1 / scale: the whole object scaled by scale.
D3DXMATRIX ScaleMatrix(float sx, float sy, float sz, float scale)
{
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, sx, sy, sz);
    // w becomes 1 / scale as in C3DObject::Draw, so every caller has to rule out a scale of 0
    // first.
    s._44 = 1.0f / scale;
    return s;
}

} // namespace

// Takes ownership of mesh whatever the outcome: a null from the failed allocation is reported, and
// a mesh that fails to load or gets no slot is deleted before -1 is returned. simplified picks
// LoadSP over Load and chooses the message texts.
int C3DObject::StoreMesh(CDGMesh* mesh, int simplified, _DGDeviceInfo* pDeviceInfo, const char* file)
{
    const char* madeFail = simplified ? "C3DObject::AddSPMesh : オブジェクトを新規作成できませんでした。\n"
                                      : "C3DObject::AddMesh : オブジェクトを新規作成できませんでした。\n";
    if (!mesh) {
        PrintError("%s", madeFail);
        return -1;
    }
    int loaded = simplified ? mesh->LoadSP(pDeviceInfo, 0, file) : mesh->Load(pDeviceInfo, 0, file);
    if (!loaded) {
        PrintError(simplified ? "C3DObject::AddSPMesh : メッシュの読み込みに失敗しました。\n"
                              : "C3DObject::AddMesh : メッシュの読み込みに失敗しました。\n");
        delete mesh;
        return -1;
    }
    int32_t i = DARRAY_SEARCHINDEX(m_meshes);
    if (i < 0) {
        PrintError(simplified ? "C3DObject::AddSPMesh : メッシュを登録できませんでした。\n"
                              : "C3DObject::AddMesh : メッシュを登録できませんでした。\n");
        delete mesh;
        return -1;
    }
    *m_meshes.GetAt(i) = mesh;
    return i;
}

int C3DObject::AddMesh(_DGDeviceInfo* pDeviceInfo, const char* file)
{
    return StoreMesh(new (std::nothrow) CDGMesh, 0, pDeviceInfo, file);
}

int C3DObject::AddSPMesh(_DGDeviceInfo* pDeviceInfo, const char* file)
{
    return StoreMesh(new (std::nothrow) CDGMesh, 1, pDeviceInfo, file);
}

CDGMesh* C3DObject::GetMesh(int n)
{
    // An index past the end is logged; a negative one returns null without a message.
    if (n >= m_meshes.GetCount()) {
        PrintError("C3DObject::GetMesh : 不正なインデックス番号 %d が指定されました。\n", n);
        return nullptr;
    }
    return n < 0 ? nullptr : *m_meshes.GetAt(n);
}

int C3DObject::RemoveMesh(int n)
{
    if (n < 0) {
        PrintError("C3DObject::RemoveMesh : 負のインデックスが指定されました。\n");
        return 0;
    }
    if (n >= m_meshes.GetCount()) {
        PrintError("C3DObject::RemoveMesh : 指定されたインデックスが大きすぎます。\n");
        return 0;
    }
    // The slot stays in the array as null so other indices still name the same meshes.
    CDGMesh*& m = *m_meshes.GetAt(n);
    if (m) {
        m->Release();
        delete m;
        m = nullptr;
    }
    return 1;
}

void C3DObject::ForgetTexture(CDGTexture* texture)
{
    for (int32_t i = 0; i < m_primitives.GetCount(); ++i)
        if (CPrimitive* p = *m_primitives.GetAt(i); p && p->GetTexture() == texture) p->SetTexture(nullptr);
    for (int32_t i = 0; i < m_meshes.GetCount(); ++i)
        if (CDGMesh* m = *m_meshes.GetAt(i)) m->ForgetTexture(texture);
}

int C3DObject::DrawMeshes(_DGDeviceInfo* pDeviceInfo, int alpha)
{
    for (int32_t i = 0; i < m_meshes.GetCount(); ++i) {
        CDGMesh* m = *m_meshes.GetAt(i);
        // A mesh that fails to draw is logged and skipped; the call still returns 1.
        if (m && !m->Draw(pDeviceInfo, alpha)) {
            PrintError("C3DObject::Draw : [%d]番目のメッシュの描画に失敗しました。\n", i);
            PrintError("C3DObject::Draw : 対応しようがないので、そのまま処理を続行します。\n");
        }
    }
    return 1;
}

int C3DObject::PrepareResetMeshes()
{
    for (int32_t i = 0; i < m_meshes.GetCount(); ++i) {
        CDGMesh* m = *m_meshes.GetAt(i);
        if (m && !m->PrepareReset()) {
            PrintError("C3DObject::PrepareReset : メッシュ[%d]のリセット準備に失敗しました。\n", i);
            return 0;
        }
    }
    return 1;
}

int C3DObject::ResetMeshes(_DGDeviceInfo* pDeviceInfo)
{
    for (int32_t i = 0; i < m_meshes.GetCount(); ++i) {
        CDGMesh* m = *m_meshes.GetAt(i);
        if (m && !m->Reset(pDeviceInfo)) {
            PrintError("C3DObject::PrepareReset : メッシュ[%d]のリセットに失敗しました。\n", i);
            return 0;
        }
    }
    return 1;
}

int C3DObject::MeshFaceCount()
{
    int n = 0;
    for (int32_t i = 0; i < m_meshes.GetCount(); ++i)
        if (CDGMesh* m = *m_meshes.GetAt(i)) n += m->GetFaceCount();
    return n;
}

void C3DObject::ReleaseMeshes()
{
    for (int32_t i = 0; i < m_meshes.GetCount(); ++i) delete *m_meshes.GetAt(i);
    m_meshes.RemoveAll();
}

int C3DObject::DrawBillBoard(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, int alpha, float sx, float sy,
                             float sz, float scale, const _DGTransforms* camera)
{
    if (scale == 0.0f) return 1; // shrunk to nothing
    if (!camera) return 0;
    // Direction from the object to the camera eye; h is its length in the XZ plane and r its full
    // length.
    const float dx = camera->eye[0] - x, dy = camera->eye[1] - y, dz = camera->eye[2] - z;
    const float h = std::sqrt(dx * dx + dz * dz), r = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float pi = static_cast<float>(D3DX_PI);
    float yaw = pi, pitch = 0.0f;
    // Yaw is the angle from +Z towards the camera in the XZ plane, taken past pi when the camera
    // is on the -X side. Camera at dx = 1, dz = 0: acos(0) = pi / 2, and RotationY(pi / 2) maps +Z
    // to +X; at dx = -1 the yaw is 2pi - pi / 2, mapping +Z to -X. With the camera straight above
    // or below, h is 0 and yaw stays pi.
    if (h != 0.0f) yaw = dx >= 0.0f ? SafeAcos(dz / h) : 2.0f * pi - SafeAcos(dz / h);
    // Pitch is the camera's elevation: a camera above (dy >= 0) gives a negative angle, which
    // RotationX turns +Z upward. An r of 0, the camera at the object, leaves it 0.
    if (r != 0.0f) pitch = dy >= 0.0f ? -SafeAcos(h / r) : SafeAcos(h / r);
    D3DXMATRIX ry, rx, m;
    D3DXMatrixRotationY(&ry, yaw);
    D3DXMatrixRotationX(&rx, pitch);
    // Scale first, then yaw about Y, then pitch about X; Draw adds the translation afterwards.
    m = ScaleMatrix(sx, sy, sz, scale) * ry * rx;
    if (!Draw(pDeviceInfo, x, y, z, alpha, &m)) {
        PrintMessage("C3DObject::DrawBillBoard : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int C3DObject::DrawBillBoardAxisZ(_DGDeviceInfo* pDeviceInfo, float x, float y, float z, float rx, float ry,
                                  float rz, int alpha, float sx, float sy, float sz, float scale,
                                  const _DGTransforms* camera)
{
    if (scale == 0.0f) return 1;
    if (!camera) return 0;
    const float dx = camera->eye[0] - x, dy = camera->eye[1] - y;
    // Only the XY direction counts: angle is measured from +X towards the camera and is negative
    // when the camera is below on Y. Camera at dx = 0, dy = 1 gives pi / 2; an h of 0 leaves only
    // rz.
    const float h = std::sqrt(dx * dx + dy * dy);
    float angle = 0.0f;
    if (h != 0.0f) angle = dy >= 0.0f ? SafeAcos(dx / h) : -SafeAcos(dx / h);
    D3DXMATRIX mry, mrx, mrz, m;
    D3DXMatrixRotationY(&mry, ry);
    D3DXMatrixRotationX(&mrx, rx);
    D3DXMatrixRotationZ(&mrz, angle + rz);
    // The turn about Z comes last, after the scale and the given ry and rx.
    m = ScaleMatrix(sx, sy, sz, scale) * mry * mrx * mrz;
    if (!Draw(pDeviceInfo, x, y, z, alpha, &m)) {
        PrintMessage("C3DObject::DrawBillBoard : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}
