// Meshes of the layer's 3D objects: loading with scale and texture binding,
// the right-handed exports, axis and scale edits, billboards.
#include "media/graphics/3DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGMesh.h"
#include "media/graphics/DGTexture.h"

#include <cctype>
#include <cstring>

#include "platform/Cp932.h"

namespace {

// The last component of a path written with '/' or '\' (never a trail byte
// of a double-byte character).
const char* LastComponent(const char* path)
{
    // Starts at the whole path, so a name with no separator comes back unchanged; "data\tex\a.bmp"
    // gives "a.bmp".
    const char* last = path;
    for (const char* p = path; *p; ++p) {
        // A lead byte takes the following byte with it, so a trail byte equal to '\' is never
        // counted as a separator. A lead byte at the very end is scanned as itself.
        if (IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '/' || *p == '\\') last = p + 1;
    }
    return last;
}

// File names from X files may differ in the case of their ASCII letters.
bool SameFileName(const char* a, const char* b)
{
    // trail is true while the current byte is the second half of a double-byte pair. Such bytes,
    // and any byte at or above 0x80, must match exactly; plain ASCII pairs compare
    // case-insensitively, so "A.BMP" matches "a.bmp".
    bool trail = false;
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (!trail && x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
        // Both bytes are equal at this point, so a shared terminator means a full match. A shorter
        // name fails one step earlier, because its 0 differs from the other name's byte.
        if (!x) return true;
        // A lead byte marks the next byte as a trail, but a trail byte never starts a new pair,
        // even when its value is in the lead range.
        trail = !trail && IsCp932LeadByte(x);
    }
}

} // namespace

// One mesh edit through the layer: 0 when the object or the mesh is missing.
template <typename T>
int CDGControlBody::MeshOperation(int object, int mesh, T operation)
{
    // The operation runs only when both lookups succeed, and its own result is returned unchanged.
    // A missing object or mesh gives 0 with no log line.
    C3DObject* o = Get3DObject(object);
    CDGMesh* m = o ? o->GetMesh(mesh) : nullptr;
    return m ? operation(m) : 0;
}

int CDGControlBody::FindTextureByFile(const char* name)
{
    // Null or empty names give -1, which ApplyTextureToMesh turns into no texture for that
    // material.
    if (!name || !*name) return -1;
    // The whole last component must match: "1.bmp" is not "enemy1.bmp".
    const char* wanted = LastComponent(name);
    for (int32_t i = 0; i < m_textures.GetCount(); ++i) {
        CDGTexture* t = *m_textures.GetAt(i);
        if (t && t->GetFileName() && SameFileName(LastComponent(t->GetFileName()), wanted)) return i;
    }
    // The first texture in table order whose last component matches wins. Only when none does is
    // the full name tried through GetTextureIndex.
    return GetTextureIndex(name);
}

int CDGControlBody::ApplyTextureToMesh(int object, int mesh)
{
    C3DObject* o = Get3DObject(object);
    CDGMesh* m = o ? o->GetMesh(mesh) : nullptr;
    if (!m) {
        PrintError("CDGControlBody::ApplyTextureToMesh : メッシュオブジェクトを取得できませんでした。\n");
        return 0;
    }
    // Every material is rebound. A material whose file matches no texture is set to null rather
    // than keeping its old texture, so calling this again reflects the current texture table.
    for (int i = 0; i < m->GetMaterialCount(); ++i) {
        int t = FindTextureByFile(m->GetTextureFilename(i));
        m->SetTexture(i, t >= 0 ? *m_textures.GetAt(t) : nullptr);
    }
    return 1;
}

// Each live 3D object is asked to drop the texture; null slots are skipped.
void CDGControlBody::DetachTextureFromObjects(CDGTexture* texture)
{
    for (int32_t i = 0; i < m_objects.GetCount(); ++i)
        if (C3DObject* o = *m_objects.GetAt(i)) o->ForgetTexture(texture);
}

namespace {

// The four error lines of AddMeshWith, one for each step that can fail, so that the plain loader
// and the simplified loader share one body.
struct AddTexts {
    const char* noObject;
    const char* notAdded;
    const char* notScaled;
    const char* notBound;
};

} // namespace

static int AddMeshWith(CDGControlBody* layer, int object, const char* file, float scale, bool simplified,
                       const AddTexts& texts)
{
    C3DObject* o = layer->Get3DObject(object);
    if (!o) {
        PrintError("%s", texts.noObject);
        return -1;
    }
    // simplified picks AddSPMesh. Both loaders return the new mesh index, or a negative value on
    // failure.
    int m = simplified ? o->AddSPMesh(layer->GetDeviceInfo(), file) : o->AddMesh(layer->GetDeviceInfo(), file);
    if (m < 0) {
        PrintError("%s", texts.notAdded);
        return -1;
    }
    // A scale of exactly 1.0 skips scaling. If scaling or texture binding fails, -1 is returned
    // while the mesh already added stays in the object.
    if (scale != 1.0f && !layer->ScalingMesh(object, m, scale)) {
        PrintError("%s", texts.notScaled);
        return -1;
    }
    if (!layer->ApplyTextureToMesh(object, m)) {
        PrintError("%s", texts.notBound);
        return -1;
    }
    return m;
}

int CDGControlBody::AddMesh(int object, const char* file, float scale)
{
    static const AddTexts texts = {
        "CDGControlBody::AddMesh : ３Ｄオブジェクトを取得できませんでした。\n",
        "CDGControlBody::AddMesh : メッシュを追加できませんでした。\n",
        "CDGControlBody::AddMesh : スケーリングに失敗しました\n",
        "CDGControlBody::AddMesh : メッシュにテクスチャを関連づけられませんでした。\n",
    };
    return AddMeshWith(this, object, file, scale, false, texts);
}

int CDGControlBody::AddSPMesh(int object, const char* file, float scale)
{
    static const AddTexts texts = {
        "CDGControlBody::AddSPMesh : ３Ｄオブジェクトを取得できませんでした。\n",
        "CDGControlBody::AddSPMesh : メッシュを追加できませんでした。\n",
        "CDGControlBody::AddMesh : スケーリングに失敗しました\n",
        "CDGControlBody::AddSPMesh : メッシュにテクスチャを関連づけられませんでした。\n",
    };
    return AddMeshWith(this, object, file, scale, true, texts);
}

// A point (x, y, z) of the file ends at (-z, x, y). A half-converted mesh is
// no mesh to draw: any failed step fails the whole.
int CDGControlBody::AddL2ExportedMeshRH(int object, const char* file, float scale)
{
    // Loaded at scale 1; the requested scale is applied only as the last step. The steps run in
    // this order: swap axes 1 and 2, swap axes 0 and 1, then reverse axis 0. By the rule above,
    // (1, 2, 3) ends as (-3, 1, 2).
    int m = AddMesh(object, file, 1.0f);
    if (m < 0) {
        PrintError("CDGControlBody::AddL2ExportedMeshRH : メッシュの読み込みに失敗しました。\n");
        return -1;
    }
    if (!AxisReplaceMesh(object, m, 1, 2)) {
        PrintError("CDGControlBody::AddL2ExportedMeshRH : Z-Y 置換に失敗しました。\n");
        return -1;
    }
    if (!AxisReplaceMesh(object, m, 0, 1)) {
        PrintError("CDGControlBody::AddL2ExportedMeshRH : X-Z 置換に失敗しました。\n");
        return -1;
    }
    if (!AxisReverseMesh(object, m, 0)) {
        PrintError("CDGControlBody::AddL2ExportedMeshRH : Ｘ方向反転\n");
        return -1;
    }
    if (scale != 1.0f && !ScalingMesh(object, m, scale)) {
        PrintError("CDGControlBody::AddL2ExportedMeshRH : スケーリングに失敗しました\n");
        return -1;
    }
    return m;
}

// Failure to find the object is logged here. The result of C3DObject::RemoveMesh is passed on as
// it is.
int CDGControlBody::RemoveMesh(int object, int mesh)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::RemoveMesh : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return o->RemoveMesh(mesh);
}

int CDGControlBody::AxisReverseMesh(int object, int mesh, int axis)
{
    // Unlike RemoveMesh, the three edits return 0 silently when the object or the mesh is missing.
    return MeshOperation(object, mesh, [axis](CDGMesh* m) { return m->AxisReverse(0, axis); });
}

int CDGControlBody::AxisReplaceMesh(int object, int mesh, int axisA, int axisB)
{
    return MeshOperation(object, mesh, [axisA, axisB](CDGMesh* m) { return m->AxisReplace(0, axisA, axisB); });
}

int CDGControlBody::ScalingMesh(int object, int mesh, float scale)
{
    // Because the lookup is silent, a failed scale during loading shows up only as the caller's
    // own error line.
    return MeshOperation(object, mesh, [scale](CDGMesh* m) { return m->Scaling(scale); });
}

int CDGControlBody::DrawBillBoard(int object, float x, float y, float z, int alpha, float sx, float sy, float sz,
                                  float scale)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::DrawBillBoard : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    // Draws with the layer's device info and its current transforms. A false result from the
    // object is reported as a draw failure and gives 0.
    if (!o->DrawBillBoard(&m_info, x, y, z, alpha, sx, sy, sz, scale, &m_transforms)) {
        PrintError("CDGControlBody::DrawBillBoard : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::DrawBillBoardAxisZ(int object, float x, float y, float z, float rx, float ry, float rz, int alpha,
                                       float sx, float sy, float sz, float scale)
{
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::DrawBillBoardAxisZ : ３Ｄオブジェクトを取得できませんでした。\n");
        return 0;
    }
    // Same pattern as DrawBillBoard, with the rotation rx, ry, rz forwarded as well.
    if (!o->DrawBillBoardAxisZ(&m_info, x, y, z, rx, ry, rz, alpha, sx, sy, sz, scale, &m_transforms)) {
        PrintError("CDGControlBody::DrawBillBoardAxisZ : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}
