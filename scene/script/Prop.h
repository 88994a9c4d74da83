// A property: the named definition the stage builds one kind of component from.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

// Only pointers to hit-area models are stored, so a forward declaration is enough here.
class CGHitAreaModel;

// Unset is what Clear restores. Programmed goes with a code set by ConfigureProgrammed; Script is
// the type ConfigureEmpty sets.
enum PropType : int32_t {
    Prop_Unset = -1,
    Prop_Programmed = 0,
    Prop_Script = 1,
};

// Most methods return 1 on success and 0 on failure. The Add methods return the new position or
// -1. Copy and assignment clone the hit-area models.
class CGProp : public CUtils {
public:
    CGProp();
    CGProp(const CGProp& other);
    ~CGProp() override;

    virtual int CopyMembers(const CGProp& other);
    virtual int Clear();
    virtual int Initialize();
    virtual int ConfigureProgrammed(const char* name, int32_t code);
    virtual int ConfigureEmpty(const char* name);
    virtual int SetType(int32_t type);
    virtual int32_t GetType() const;
    virtual int SetName(const CGStr& name);
    virtual int SetName(const char* name);
    virtual const CGStr& GetName() const;
    virtual int SetCode(int32_t code);
    virtual int32_t GetCode() const;
    virtual int32_t AddMoverDesc(const char* name);
    virtual int32_t AddDrawerDesc(const char* name);
    virtual CGStr GetMoverDesc(int32_t i) const;
    virtual CGStr GetDrawerDesc(int32_t i) const;
    // -1 outside 0..count-1.
    virtual int32_t GetMoverDescIndex(int32_t i) const;
    // Same rule as the mover version; a -1 inside the range means the name was never resolved or
    // is unregistered.
    virtual int32_t GetDrawerDescIndex(int32_t i) const;
    virtual int RemoveMoverDesc(int32_t i);
    virtual int RemoveDrawerDesc(int32_t i);
    virtual int RemoveAllMoverDescs();
    virtual int RemoveAllDrawerDescs();
    // Rebuilds both index lists from the given tables, so it needs them filled with every mover
    // and drawer name first.
    virtual int NameResolve(CGHash<int32_t>& moverNames, CGHash<int32_t>& drawerNames);
    virtual int32_t GetMoverDescCount() const;
    virtual int32_t GetDrawerDescCount() const;
    virtual CGProp& operator=(const CGProp& other);

    // These setters store any value unchecked and always return 1.
    int SetEnableDamaging(int32_t flag)
    {
        m_enableDamaging = flag;
        return 1;
    }
    int SetEnableAttacking(int32_t flag)
    {
        m_enableAttacking = flag;
        return 1;
    }
    int SetShield(int32_t value)
    {
        m_shield = value;
        return 1;
    }
    int SetPower(int32_t value)
    {
        m_power = value;
        return 1;
    }
    int SetScore(int32_t value)
    {
        m_score = value;
        return 1;
    }
    int32_t GetEnableDamaging() const { return m_enableDamaging; }
    int32_t GetEnableAttacking() const { return m_enableAttacking; }
    int32_t GetShield() const { return m_shield; }
    int32_t GetPower() const { return m_power; }
    int32_t GetScore() const { return m_score; }
    // The count includes the null slots that SetHitAreaModel pads in.
    int32_t GetHitAreaModelCount() const { return m_models.GetCount(); }
    // Null for an out-of-range index (with a logged line) or for a padded slot.
    CGHitAreaModel* GetHitAreaModel(int32_t i) const;
    // The property owns model from then on; a different model at i is deleted.
    int SetHitAreaModel(int32_t i, CGHitAreaModel* model);

#ifdef MZ_EDITOR_BUILD
    // Editor build: the entry of the "ComponentProperty" block (editor/engine/).
    CDObjArray<CGStr> GenerateScript() const;
    CDObjArray<CGStr> GenerateScriptScriptComponent() const;
    CDObjArray<CGStr> GenerateScriptEmbeddedComponent() const;

#endif
private:
    void DeleteModels();
    // Appends the name and a -1 index together, undoing the name if the index cannot be added;
    // returns the position or -1.
    static int32_t AddName(CDObjArray<CGStr>& names, CDArray<int32_t>& indices, const char* name);
    static int ResolveNames(const CDObjArray<CGStr>& names, CDArray<int32_t>& indices, CGHash<int32_t>& table);

    CGStr m_name;
    int32_t m_type;
    int32_t m_code;
    // m_moverNames[i] pairs with m_moverIndices[i], and the drawer lists pair the same way.
    CDObjArray<CGStr> m_moverNames;
    CDObjArray<CGStr> m_drawerNames;
    CDArray<int32_t> m_moverIndices;
    CDArray<int32_t> m_drawerIndices;
    // Owned pointers; null entries are allowed and copied as null.
    CDArray<CGHitAreaModel*> m_models;
    int32_t m_enableDamaging;
    int32_t m_enableAttacking;
    int32_t m_shield;
    int32_t m_power;
    int32_t m_score;
};
