// Resource tables, names and indices.
#include "media/graphics/3DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGLight.h"
#include "media/graphics/DGRenderTarget.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/Primitive.h"

#include <new>

namespace {

int lookup(CGHash<int32_t>& names, const char* name)
{
    return name && names.Contains(name) ? names.Find(name) : -1;
}

// The checks every remove by index shares: -1 for a bad index (logged), 0 for
// an empty slot, 1 for a slot holding a resource.
template <typename T>
int checkSlot(CDArray<T*>& table, int index, const char* negative, const char* tooLarge)
{
    if (index < 0) {
        PrintError("%s", negative);
        return -1;
    }
    if (index >= table.GetCount()) {
        PrintError("%s", tooLarge);
        return -1;
    }
    return *table.GetAt(index) ? 1 : 0;
}

} // namespace

// Each remove calls this before Release and delete, so the name is read while its resource still
// exists; a name with null text is skipped.
void CDGControlBody::Unregister(CGHash<int32_t>& names, const CGStr& name, int index)
{
    // The name may already find a newer resource; that one keeps it.
    if (name.GetText() && names.Contains(name) && names.Find(name) == index) names.RemoveKey(name);
}

// Each of these getters maps a name to its table index through lookup, so each returns -1 for a
// null or unregistered name.
int CDGControlBody::Get3DObjectIndex(const char* name) { return lookup(m_objectNames, name); }
int CDGControlBody::GetTextureIndex(const char* name) { return lookup(m_textureNames, name); }
int CDGControlBody::GetSpriteIndex(const char* name) { return lookup(m_spriteNames, name); }
int CDGControlBody::GetGraphicIndex(const char* name) { return lookup(m_graphicNames, name); }
int CDGControlBody::GetTWIndex(const char* name) { return lookup(m_twNames, name); }
int CDGControlBody::GetLightIndex(const char* name) { return lookup(m_lightNames, name); }
int CDGControlBody::GetRenderTargetIndex(const char* name) { return lookup(m_renderTargetNames, name); }
int CDGControlBody::GetMapDataIndex(const char* name) { return lookup(m_mapNames, name); }
int CDGControlBody::GetParaWorldIndex(const char* name) { return lookup(m_paraWorldNames, name); }

// The object is built with nothrow new, so a failed allocation returns -1 instead of throwing;
// storing and naming are left to StoreResource, whose result is returned as it is.
int CDGControlBody::Add3DObject(const char* name)
{
    auto* o = new (std::nothrow) C3DObject;
    if (!o) {
        PrintError("CDGControlBody::Add3DObject : ３Ｄオブジェクトを作成できませんでした。\n");
        return -1;
    }
    return StoreResource(m_objects, m_objectNames, o, name, "CDGControlBody::Add3DObject : 追加できませんでした。\n");
}

int CDGControlBody::Remove3DObject(int index)
{
    int s = checkSlot(m_objects, index, "CDGControlBody::Remove3DObject : 負のインデックスが指定されました。\n",
                      "CDGControlBody::Remove3DObject : 指定されたインデックス番号が大きすぎます。\n");
    // Maps checkSlot's outcomes to this method's result: an empty slot (0) counts as done and
    // returns 1, and a bad index (-1) returns 0, so removing the same index twice succeeds both
    // times.
    if (s <= 0) return s == 0 ? 1 : 0;
    // A reference to the slot itself, so the nullptr written below empties the table entry and not
    // a copy.
    C3DObject*& o = *m_objects.GetAt(index);
    Unregister(m_objectNames, o->GetName(), index);
    o->Release();
    delete o;
    // The slot stays in the table as null, so the count does not shrink and the indices of the
    // other objects keep pointing at the same resources.
    o = nullptr;
    return 1;
}

int CDGControlBody::RemoveTexture(int index)
{
    // The movie lock is held for the whole removal, so a texture held by LockTextureRect on
    // another thread is not freed until that thread unlocks; the mutex is recursive, so the
    // locking thread itself can still enter.
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    int s = checkSlot(m_textures, index, "CDGControlBody::RemoveTexture : 負のインデックス番号が指定されました。\n",
                      "CDGControlBody::RemoveTexture : 指定されたインデックス番号が大きすぎます。\n");
    if (s <= 0) return s == 0 ? 1 : 0;
    // Dependants are removed first, while the slot still holds the texture.
    RemoveTextureDependants(index);
    CDGTexture*& t = *m_textures.GetAt(index);
    Unregister(m_textureNames, t->GetName(), index);
    t->Release();
    delete t;
    t = nullptr;
    return 1;
}

int CDGControlBody::RemoveLight(int index)
{
    int s = checkSlot(m_lights, index, "CDGControlBody::RemoveLight : 負のインデックス番号が指定されました。\n",
                      "CDGControlBody::RemoveLight : 指定されたインデックス番号が大きすぎます。\n");
    if (s <= 0) return s == 0 ? 1 : 0;
    CDGLight*& l = *m_lights.GetAt(index);
    Unregister(m_lightNames, l->GetName(), index);
    // A removed light must stop lighting the scenes that follow.
    if (m_info.pDevice) m_info.pDevice->LightEnable(static_cast<DWORD>(index), FALSE);
    l->Release();
    delete l;
    l = nullptr;
    return 1;
}

// Unlike the single removes, this empties every table, so all indices and names handed out before
// become invalid; it always returns 1.
int CDGControlBody::RemoveAllResources()
{
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    // Deleting a null slot does nothing, so empty slots need no check here.
    for (int32_t i = 0; i < m_objects.GetCount(); ++i) delete *m_objects.GetAt(i);
    m_objects.RemoveAll();
    DeleteLaterTables();
    DeleteMapTables();
    for (int32_t i = 0; i < m_lights.GetCount(); ++i) {
        // A light is disabled only where its slot is filled and a device exists.
        if (*m_lights.GetAt(i) && m_info.pDevice) m_info.pDevice->LightEnable(static_cast<DWORD>(i), FALSE);
        delete *m_lights.GetAt(i);
    }
    m_lights.RemoveAll();
    for (int32_t i = 0; i < m_textures.GetCount(); ++i) delete *m_textures.GetAt(i);
    m_textures.RemoveAll();
    // The current target may be about to go: draw to the back buffer again.
    if (m_info.pDevice && m_currentRenderTarget >= 0) SetRenderTargetAsBackBuffer();
    for (int32_t i = 0; i < m_renderTargets.GetCount(); ++i) {
        delete *m_renderTargets.GetAt(i);
        *m_renderTargets.GetAt(i) = nullptr;
    }
    // -1 marks that no render target is current, the value the check above tests.
    m_currentRenderTarget = -1;
    for (CGHash<int32_t>* h : {&m_objectNames, &m_textureNames, &m_spriteNames, &m_graphicNames, &m_twNames,
                               &m_lightNames, &m_renderTargetNames, &m_mapNames, &m_paraWorldNames})
        h->SetBucketCount(10);
    // Transforms are set up again only after every table has been cleared.
    InitializeTransforms();
    return 1;
}

C3DObject* CDGControlBody::Get3DObject(int index)
{
    // An index in range that names an empty slot returns null without a log.
    if (index >= m_objects.GetCount()) {
        PrintError("CDGControlBody::Get3DObject : 指定インデックスが大きすぎます。\n");
        return nullptr;
    }
    if (index < 0) {
        PrintError("CDGControlBody::Get3DObject : 負のインデックス(%d)が指定されました。\n", index);
        return nullptr;
    }
    return *m_objects.GetAt(index);
}

CDGTexture* CDGControlBody::GetTexture(int index)
{
    // The same checks as Get3DObject, in the other order; an empty slot also returns null
    // silently.
    if (index < 0) {
        PrintError("CDGControlBody::GetTexture : 負のインデックスが指定されました。\n");
        return nullptr;
    }
    if (index >= m_textures.GetCount()) {
        PrintError("CDGControlBody::GetTexture : 指定インデックスが大きすぎます。\n");
        return nullptr;
    }
    return *m_textures.GetAt(index);
}

CPrimitive* CDGControlBody::GetPrimitive(int object, int primitive)
{
    // A bad object index logs twice, once in Get3DObject and once here.
    C3DObject* o = Get3DObject(object);
    if (!o) {
        PrintError("CDGControlBody::GetPrimitive : ３Ｄオブジェクトを取得できませんでした。\n");
        return nullptr;
    }
    CPrimitive* p = o->GetPrimitive(primitive);
    if (!p) PrintError("CDGControlBody::GetPrimitive : プリミティブを取得できませんでした。\n");
    return p;
}

int CDGControlBody::GetTextureCount()
{
    // The count includes emptied slots, so it is one past the highest usable index and not the
    // number of live textures.
    return m_textures.GetCount();
}

int CDGControlBody::GetLightCount()
{
    return m_lights.GetCount();
}

CDObjArray<CGStr>* CDGControlBody::Get3DObjectNames()
{
    // The caller owns the returned array; empty slots are skipped, so a name's position in it need
    // not equal its object index, and any failed Add frees the array and returns null.
    auto* names = new (std::nothrow) CDObjArray<CGStr>(10);
    if (!names) return nullptr;
    for (int32_t i = 0; i < m_objects.GetCount(); ++i) {
        C3DObject* o = *m_objects.GetAt(i);
        if (o && names->Add(o->GetName()) < 0) {
            delete names;
            return nullptr;
        }
    }
    return names;
}
