// The registry of the current scene's properties, mover and drawer
// descriptions and time charts, each found by index or by name.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

class CGProp;
class CGMoverDesc;
class CGDrawerDesc;
class CGMTCData;

class CGPropManager : public CUtils {
public:
    static CGPropManager* GetInstance();
    static int ReleaseInstance();

    CGPropManager();
    CGPropManager(const CGPropManager&) = delete;
    CGPropManager& operator=(const CGPropManager&) = delete;
    ~CGPropManager() override;

    // Deletes every definition and empties the name tables.
    int Initialize();

    // A new, empty definition in the first free slot, registered under name
    // (none for a null name); the slot index or -1.
    int32_t AddProp(const char* name);
    int32_t AddMoverDesc(const char* name);
    int32_t AddDrawerDesc(const char* name);
    int32_t AddMTCData(const char* name);
    // Append a description name to the property at propIndex; 1 or -1.
    int32_t AddMoverDesc(int32_t propIndex, const char* name);
    int32_t AddDrawerDesc(int32_t propIndex, const char* name);

    int32_t GetPropIndex(const char* name);
    int32_t GetMoverDescIndex(const char* name);
    int32_t GetDrawerDescIndex(const char* name);
    int32_t GetMTCDataIndex(const char* name);

    // Null for an index outside the list or an empty slot.
    CGProp* GetPropByIndex(int32_t i) const;
    CGMoverDesc* GetMoverDescByIndex(int32_t i) const;
    CGDrawerDesc* GetDrawerDescByIndex(int32_t i) const;
    CGMTCData* GetMTCDataByIndex(int32_t i) const;

    int32_t GetPropCount() const { return m_props.GetCount(); }
    int32_t GetMoverDescCount() const { return m_movers.GetCount(); }
    int32_t GetDrawerDescCount() const { return m_drawers.GetCount(); }
    int32_t GetMTCDataCount() const { return m_charts.GetCount(); }

    // Null with a logged line for an unregistered name.
    CGProp* GetProp(const char* name);
    CGProp* GetProp(const CGStr& name);
    CGMoverDesc* GetMoverDesc(const char* name);
    CGDrawerDesc* GetDrawerDesc(const char* name);
    CGMTCData* GetMTCData(const char* name);

    // Resolves the names of every definition; 1 only if all resolved.
    int NameResolve();

#ifdef MZ_EDITOR_BUILD
    // Editor build (editor/engine/): the script writer, names by index, removal
    // that leaves a reusable null slot, and presence by name.
    CDObjArray<CGStr> GenerateScript();
    static CDObjArray<CGStr> GenerateScriptPropHeader();
    static CDObjArray<CGStr> GenerateScriptMoverHeader();
    static CDObjArray<CGStr> GenerateScriptDrawerHeader();
    static CDObjArray<CGStr> GenerateScriptTimeChartHeader();
    CDObjArray<CGStr> GenerateScriptProps();
    CDObjArray<CGStr> GenerateScriptMoverDescs();
    CDObjArray<CGStr> GenerateScriptDrawerDescs();
    CDObjArray<CGStr> GenerateScriptMTCData();

    // "" for an empty slot or an index outside the registry.
    CGStr GetPropName(int32_t i) const;
    CGStr GetMoverDescName(int32_t i) const;
    CGStr GetDrawerDescName(int32_t i) const;
    CGStr GetMTCDataName(int32_t i) const;
    // 1; 0 for an empty slot or an index outside the registry.
    int RemovePropAt(int32_t i);
    int RemoveMoverDescAt(int32_t i);
    int RemoveDrawerDescAt(int32_t i);
    int RemoveMTCDataAt(int32_t i);
    // 0 with a logged line for an unregistered name.
    int RemoveProp(const char* name);
    int RemoveMoverDesc(const char* name);
    int RemoveDrawerDesc(const char* name);
    int RemoveMTCData(const char* name);
    int HasProp(const char* name) const;
    int HasMoverDesc(const char* name) const;
    int HasDrawerDesc(const char* name) const;
    int HasMTCData(const char* name) const;

#endif
private:
    void DeleteAll();

    CDArray<CGProp*> m_props;
    CDArray<CGMoverDesc*> m_movers;
    CDArray<CGDrawerDesc*> m_drawers;
    CDArray<CGMTCData*> m_charts;
    CGHash<int32_t> m_propNames;
    CGHash<int32_t> m_moverNames;
    CGHash<int32_t> m_drawerNames;
    CGHash<int32_t> m_chartNames;
};
