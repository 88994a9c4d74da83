// Editor build: the property manager's registries by index and by name. A
// removal leaves a null slot that the next addition reuses, so the indices of
// the other definitions stay valid. A bad index or an empty slot gives "" or 0
// and is never dereferenced.
#include "base/LogFile.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

namespace {
template <typename T>
CGStr NameAt(const CDArray<T*>& list, int32_t i)
{
    if (i < 0 || i >= list.GetCount() || !*list.GetAt(i)) return CGStr("");
    const CGStr& name = (*list.GetAt(i))->GetName();
    return CGStr(name.GetText() ? name.GetText() : "");
}

template <typename T>
int RemoveAt(CDArray<T*>& list, CGHash<int32_t>& table, int32_t i)
{
    if (i < 0 || i >= list.GetCount() || !*list.GetAt(i)) return 0;
    T* def = *list.GetAt(i);
    *list.GetAt(i) = nullptr;
    const char* name = def->GetName().GetText();
    // Only the entry that points at this slot: a name shared with no other
    // entry of its bucket leaves the bucket's other names findable.
    if (name && *name && table.Contains(name) && table.Find(name) == i) table.RemoveKey(name);
    delete def;
    return 1;
}

template <typename T>
int RemoveNamed(CDArray<T*>& list, CGHash<int32_t>& table, const char* name, const char* unregistered)
{
    if (!name || !table.Contains(name)) {
        PrintError(unregistered, name ? name : "");
        return 0;
    }
    return RemoveAt(list, table, table.Find(name));
}

int Has(const CGHash<int32_t>& table, const char* name)
{
    return name && table.Contains(name) ? 1 : 0;
}
}  // namespace

CGStr CGPropManager::GetPropName(int32_t i) const
{
    return NameAt(m_props, i);
}

CGStr CGPropManager::GetMoverDescName(int32_t i) const
{
    return NameAt(m_movers, i);
}

CGStr CGPropManager::GetDrawerDescName(int32_t i) const
{
    return NameAt(m_drawers, i);
}

CGStr CGPropManager::GetMTCDataName(int32_t i) const
{
    return NameAt(m_charts, i);
}

int CGPropManager::RemovePropAt(int32_t i)
{
    return RemoveAt(m_props, m_propNames, i);
}

int CGPropManager::RemoveMoverDescAt(int32_t i)
{
    return RemoveAt(m_movers, m_moverNames, i);
}

int CGPropManager::RemoveDrawerDescAt(int32_t i)
{
    return RemoveAt(m_drawers, m_drawerNames, i);
}

int CGPropManager::RemoveMTCDataAt(int32_t i)
{
    return RemoveAt(m_charts, m_chartNames, i);
}

// Two of these messages end without a line feed, as they always have.
int CGPropManager::RemoveProp(const char* name)
{
    return RemoveNamed(m_props, m_propNames, name, "CGPropManager::RemoveProp : 指定された特性 %s は登録されていません。");
}

int CGPropManager::RemoveMoverDesc(const char* name)
{
    return RemoveNamed(m_movers, m_moverNames, name,
                       "CGPropManager::RemoveMoverDesc : 指定されたMoverDesc %s は登録されていません。\n");
}

int CGPropManager::RemoveDrawerDesc(const char* name)
{
    return RemoveNamed(m_drawers, m_drawerNames, name,
                       "CGPropManager::RemoveDrawerDesc : 指定されたDrawerDesc %s は存在しません。");
}

int CGPropManager::RemoveMTCData(const char* name)
{
    return RemoveNamed(m_charts, m_chartNames, name,
                       "CGPropManager::RemoveMTCData : 指定されたMTCData %s は登録されていません。\n");
}

int CGPropManager::HasProp(const char* name) const
{
    return Has(m_propNames, name);
}

int CGPropManager::HasMoverDesc(const char* name) const
{
    return Has(m_moverNames, name);
}

int CGPropManager::HasDrawerDesc(const char* name) const
{
    return Has(m_drawerNames, name);
}

int CGPropManager::HasMTCData(const char* name) const
{
    return Has(m_chartNames, name);
}
