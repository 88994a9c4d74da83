/*
 * Keeps the scene's single registry: four owned pointer lists (properties, mover descriptions,
 * drawer descriptions, time charts), each paired with a table from a name to its slot index.
 * GetInstance creates and initializes the instance on first use, and ReleaseInstance deletes it,
 * so the next GetInstance builds a fresh one. Definitions are added by name and filled in through
 * their own setters. NameResolve then turns each definition's name references into indices, so it
 * belongs after all four lists are loaded.
 */
#include "scene/script/PropManager.h"

#include <new>

#include "base/LogFile.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"

namespace {
// The sole instance, owned here; null until GetInstance and again after ReleaseInstance.
CGPropManager* g_instance = nullptr;

// The name tables hash by the sum of a name's bytes: a scene's hundreds of
// names like "Enemy_12" spread over this many buckets rather than ten deep
// lists. Nothing lists these tables, so their order is nobody's concern.
const int32_t kNameBuckets = 251;

template <typename T>
void DeleteList(CDArray<T*>& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i) delete *list.GetAt(i);
    list.RemoveAll();
}

// The four registries add the same way: first free slot, then the name.
template <typename T>
int32_t AddTo(CDArray<T*>& list, CGHash<int32_t>& table, const char* name, const char* createFailure,
              const char* addFailure)
{
    // The nothrow new gives null on allocation failure, which is logged and returned as -1 instead
    // of throwing.
    T* object = new (std::nothrow) T();
    if (!object) {
        PrintError("%s", createFailure);
        return -1;
    }
    int32_t slot = DARRAY_SEARCHINDEX(list);
    if (slot < 0) {
        PrintError("%s", addFailure);
        // The object was never placed in a slot, so it is deleted here to avoid a leak.
        delete object;
        return -1;
    }
    *list.GetAt(slot) = object;
    if (!object->SetName(name)) return -1;
    // A null name leaves the object reachable only by its slot index.
    if (name && !table.SetAt(name, slot)) return -1;
    return slot;
}

template <typename T>
T* ByIndex(const CDArray<T*>& list, int32_t i)
{
    // Checks the bounds before GetAt; a slot in range may still hold null.
    return (i >= 0 && i < list.GetCount()) ? *list.GetAt(i) : nullptr;
}

int32_t IndexOf(CGHash<int32_t>& table, const char* name)
{
    const int32_t* index = table.Lookup(name);
    return index ? *index : -1;
}

template <typename T>
T* ByName(const CDArray<T*>& list, CGHash<int32_t>& table, const char* name, const char* unregistered,
          const char* emptySlot)
{
    int32_t index = IndexOf(table, name);
    // The two misses are logged differently: a name that is not registered, versus a registered
    // name whose slot is empty.
    if (index < 0) {
        PrintError(unregistered, name ? name : "");
        return nullptr;
    }
    T* object = ByIndex(list, index);
    if (!object) PrintError("%s", emptySlot);
    return object;
}
}  // namespace

CGPropManager* CGPropManager::GetInstance()
{
    // Created and initialized only on the first call; later calls return the same pointer.
    if (!g_instance) {
        g_instance = new (std::nothrow) CGPropManager();
        if (!g_instance) {
            PrintError("CGPropManager::GetInstance : オブジェクトの作成に失敗しました。\n");
            return nullptr;
        }
        g_instance->Initialize();
    }
    return g_instance;
}

int CGPropManager::ReleaseInstance()
{
    // Deleting null is allowed, so calling this twice in a row is harmless.
    delete g_instance;
    g_instance = nullptr;
    return 1;
}

// No bucket counts are set here; Initialize does that, and GetInstance calls it right after
// construction.
CGPropManager::CGPropManager() : m_props(10), m_movers(10), m_drawers(10), m_charts(10) {}

CGPropManager::~CGPropManager()
{
    DeleteAll();
}

void CGPropManager::DeleteAll()
{
    DeleteList(m_props);
    DeleteList(m_movers);
    DeleteList(m_drawers);
    DeleteList(m_charts);
}

int CGPropManager::Initialize()
{
    // Existing definitions are deleted before the tables are resized, so calling Initialize again
    // leaks no objects.
    DeleteAll();
    if (!m_propNames.SetBucketCount(kNameBuckets) || !m_moverNames.SetBucketCount(kNameBuckets) ||
        !m_drawerNames.SetBucketCount(kNameBuckets) || !m_chartNames.SetBucketCount(kNameBuckets)) {
        PrintError("CGPropManager::Initialize : オブジェクトの内容の解放に失敗しました。\n");
        return 0;
    }
    return 1;
}

int32_t CGPropManager::AddProp(const char* name)
{
    return AddTo(m_props, m_propNames, name, "CGPropManager::AddProp : 特性オブジェクトの構築に失敗しました。\n",
                 "CGPropManager::AddProp : 要素の追加に失敗しました。\n");
}

int32_t CGPropManager::AddMoverDesc(const char* name)
{
    return AddTo(m_movers, m_moverNames, name, "CGPropManager::AddMoverDesc : MoverDescを新規に作成できませんでした。\n",
                 "CGPropManager::AddMoverDesc : 要素の追加に失敗しました。\n");
}

int32_t CGPropManager::AddDrawerDesc(const char* name)
{
    return AddTo(m_drawers, m_drawerNames, name,
                 "CGPropManager::AddDrawerDesc : DrawerDescを新規に作成できませんでした。\n",
                 "CGPropManager::AddDrawerDesc : 要素の追加に失敗しました。\n");
}

int32_t CGPropManager::AddMTCData(const char* name)
{
    return AddTo(m_charts, m_chartNames, name, "CGPropManager::AddMTCData : MTCDataを新規に作成できませんでした。\n",
                 "CGPropManager::AddMTCData : 要素の追加に失敗しました。\n");
}

// Returns 1 rather than the name's position within the property, unlike the one-argument form,
// which returns a registry slot.
int32_t CGPropManager::AddMoverDesc(int32_t propIndex, const char* name)
{
    CGProp* prop = GetPropByIndex(propIndex);
    if (!prop) {
        PrintError("CGPropManager::AddMoverDesc : 指定されたえ Prop のインデックス値が不正です。\n");
        return -1;
    }
    if (prop->AddMoverDesc(name) < 0) {
        PrintError("CGPropManager::AddMoverDesc : MoverDesc名の追加に失敗しました。\n");
        return -1;
    }
    return 1;
}

int32_t CGPropManager::AddDrawerDesc(int32_t propIndex, const char* name)
{
    CGProp* prop = GetPropByIndex(propIndex);
    if (!prop) {
        PrintError("CGPropManager::AddDrawerDesc : 指定されたえ Prop のインデックス値が不正です。\n");
        return -1;
    }
    if (prop->AddDrawerDesc(name) < 0) {
        PrintError("CGPropManager::AddDrawerDesc : DrawerDesc名の追加に失敗しました。\n");
        return -1;
    }
    return 1;
}

// -1 for a name that is not in the table.
int32_t CGPropManager::GetPropIndex(const char* name)
{
    return IndexOf(m_propNames, name);
}

int32_t CGPropManager::GetMoverDescIndex(const char* name)
{
    return IndexOf(m_moverNames, name);
}

int32_t CGPropManager::GetDrawerDescIndex(const char* name)
{
    return IndexOf(m_drawerNames, name);
}

int32_t CGPropManager::GetMTCDataIndex(const char* name)
{
    return IndexOf(m_chartNames, name);
}

CGProp* CGPropManager::GetPropByIndex(int32_t i) const
{
    return ByIndex(m_props, i);
}

CGMoverDesc* CGPropManager::GetMoverDescByIndex(int32_t i) const
{
    return ByIndex(m_movers, i);
}

CGDrawerDesc* CGPropManager::GetDrawerDescByIndex(int32_t i) const
{
    return ByIndex(m_drawers, i);
}

CGMTCData* CGPropManager::GetMTCDataByIndex(int32_t i) const
{
    return ByIndex(m_charts, i);
}

CGProp* CGPropManager::GetProp(const char* name)
{
    return ByName(m_props, m_propNames, name, "CGPropManager::GetProp : 特性 %s は登録されていません。\n",
                  "CGPropManager::GetProp : 特性を取得できませんでした。\n");
}

CGProp* CGPropManager::GetProp(const CGStr& name)
{
    // Both overloads log on a miss, so a failed lookup by CGStr writes two lines.
    CGProp* prop = GetProp(name.GetText());
    if (!prop) {
        PrintError("CGPropManager::GetProp : 特性を取得できませんでした。(%s)\n", name.GetText() ? name.GetText() : "");
    }
    return prop;
}

CGMoverDesc* CGPropManager::GetMoverDesc(const char* name)
{
    return ByName(m_movers, m_moverNames, name, "CGPropManager::GetMoverDesc : MoverDesc %s は登録されていません。\n",
                  "CGPropManager::GetMoverDesc : MoverDesc を取得できませんでした。\n");
}

CGDrawerDesc* CGPropManager::GetDrawerDesc(const char* name)
{
    return ByName(m_drawers, m_drawerNames, name,
                  "CGPropManager::GetDrawerDesc : DrawerDesc %s は登録されていません。\n",
                  "CGPropManager::GetDrawerDesc : DrawerDesc を取得できませんでした。\n");
}

CGMTCData* CGPropManager::GetMTCData(const char* name)
{
    return ByName(m_charts, m_chartNames, name, "CGPropManager::GetMTCData : MTCData %s は登録されていません。\n",
                  "CGPropManager::GetMTCData : MTCData を取得できませんでした。\n");
}

// Properties read the mover and drawer tables, movers read the chart table, and charts read the
// property table. The tables are filled when definitions are added, so these loops do not depend
// on each other's results.
int CGPropManager::NameResolve()
{
    // Every object is asked even after a failure, so every fault is logged.
    int result = 1;
    for (int32_t i = 0; i < m_props.GetCount(); ++i) {
        CGProp* p = *m_props.GetAt(i);
        // Empty slots are skipped rather than counted as failures.
        if (p && !p->NameResolve(m_moverNames, m_drawerNames)) result = 0;
    }
    for (int32_t i = 0; i < m_movers.GetCount(); ++i) {
        CGMoverDesc* m = *m_movers.GetAt(i);
        if (m && !m->NameResolve(m_chartNames)) result = 0;
    }
    for (int32_t i = 0; i < m_drawers.GetCount(); ++i) {
        CGDrawerDesc* d = *m_drawers.GetAt(i);
        if (d && !d->NameResolve()) result = 0;
    }
    for (int32_t i = 0; i < m_charts.GetCount(); ++i) {
        CGMTCData* c = *m_charts.GetAt(i);
        if (c && !c->NameResolve(m_propNames)) result = 0;
    }
    return result;
}
