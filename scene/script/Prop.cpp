/*
 * A property collects a name, a type (programmed with a code, or script), two ordered lists of
 * mover and drawer description names, an owned list of hit-area models, and combat numbers. Each
 * name list has an index list kept at the same length by every add and remove. A new name starts
 * at index -1, and NameResolve later rebuilds the index lists from the manager's name tables.
 * Models are owned: Clear and the destructor delete them, and copying clones each one.
 */
#include "scene/script/Prop.h"

#include "base/LogFile.h"
#include "scene/core/HitAreaModel.h"

// These defaults match what Clear restores: both flags on, shield and power 1, score 0, type unset
// and code -1.
CGProp::CGProp()
    : m_type(Prop_Unset),
      m_code(-1),
      m_moverNames(10),
      m_drawerNames(10),
      m_moverIndices(10),
      m_drawerIndices(10),
      m_models(10),
      m_enableDamaging(1),
      m_enableAttacking(1),
      m_shield(1),
      m_power(1),
      m_score(0)
{
}

CGProp::CGProp(const CGProp& other) : CGProp()
{
    CGProp::CopyMembers(other);
}

CGProp::~CGProp()
{
    DeleteModels();
}

void CGProp::DeleteModels()
{
    // Every stored pointer is deleted, null slots included, and the list is then emptied so no
    // dangling pointers remain.
    for (int32_t i = 0; i < m_models.GetCount(); ++i) delete *m_models.GetAt(i);
    m_models.RemoveAll();
}

int CGProp::Clear()
{
    m_name.Clear();
    m_type = Prop_Unset;
    m_code = -1;
    m_moverNames.RemoveAll();
    m_drawerNames.RemoveAll();
    m_moverIndices.RemoveAll();
    m_drawerIndices.RemoveAll();
    DeleteModels();
    m_enableDamaging = 1;
    m_enableAttacking = 1;
    m_shield = 1;
    m_power = 1;
    m_score = 0;
    return 1;
}

int CGProp::Initialize()
{
    if (!Clear()) {
        // "GProp" is this line as it has always been logged; kept.
        PrintError("GProp::Initialize : オブジェクトの解放に失敗しました。\n");
        return 0;
    }
    // The Configure methods call Initialize, so a reused property starts blank before its new type
    // and name are set.
    m_models.SetGrowBy(10);
    return 1;
}

int CGProp::CopyMembers(const CGProp& other)
{
    if (&other == this) return 1;
    // Clearing first deletes this property's own models, so the cloned ones replace them rather
    // than being added after them.
    if (!Clear()) {
        PrintError("CGProp::CopyMembers : オブジェクトの内容の解放に失敗しました。\n");
        return 0;
    }
    if (!m_name.Set(other.m_name.GetText())) return 0;
    m_type = other.m_type;
    m_code = other.m_code;
    if (!m_moverNames.Copy(other.m_moverNames) || !m_drawerNames.Copy(other.m_drawerNames) ||
        !m_moverIndices.Copy(other.m_moverIndices) || !m_drawerIndices.Copy(other.m_drawerIndices)) {
        return 0;
    }
    for (int32_t i = 0; i < other.m_models.GetCount(); ++i) {
        const CGHitAreaModel* source = *other.m_models.GetAt(i);
        // A null model slot is copied as null, keeping positions aligned; a non-null model whose
        // Clone gives null fails the copy.
        CGHitAreaModel* copy = source ? source->Clone() : nullptr;
        if (source && !copy) return 0;
        if (m_models.Add(copy) < 0) {
            // No list owns the clone yet, so it is deleted here when the Add fails.
            delete copy;
            return 0;
        }
    }
    m_enableDamaging = other.m_enableDamaging;
    m_enableAttacking = other.m_enableAttacking;
    m_shield = other.m_shield;
    m_power = other.m_power;
    m_score = other.m_score;
    return 1;
}

int CGProp::ConfigureProgrammed(const char* name, int32_t code)
{
    if (!Initialize()) return 0;
    if (!SetType(Prop_Programmed)) {
        PrintError("CGProp::ConfigureProgrammed : タイプ設定に失敗しました。\n");
        return 0;
    }
    if (!SetName(name)) {
        PrintError("CGProp::ConfigureProgrammed : 名前の設定に失敗しました。\n");
        return 0;
    }
    if (!SetCode(code)) {
        PrintError("CGProp::ConfigureProgrammed : コード番号の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGProp::ConfigureEmpty(const char* name)
{
    if (!Initialize()) return 0;
    if (!SetType(Prop_Script)) {
        PrintError("CGProp::ConfigureEmpty : タイプ設定に失敗しました。\n");
        return 0;
    }
    if (!SetName(name)) {
        PrintError("CGProp::ConfigureEmpty : 名前の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGProp::SetType(int32_t type)
{
    m_type = type;
    return 1;
}

int32_t CGProp::GetType() const
{
    return m_type;
}

int CGProp::SetName(const CGStr& name)
{
    m_name = name;
    return 1;
}

int CGProp::SetName(const char* name)
{
    if (!m_name.Set(name)) {
        PrintError("CGProp::SetName : 名前の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

const CGStr& CGProp::GetName() const
{
    return m_name;
}

int CGProp::SetCode(int32_t code)
{
    m_code = code;
    return 1;
}

int32_t CGProp::GetCode() const
{
    return m_code;
}

int32_t CGProp::AddName(CDObjArray<CGStr>& names, CDArray<int32_t>& indices, const char* name)
{
    // Example: with names A and B, adding C returns 2 and appends -1 to the indices, to be filled
    // in by NameResolve.
    int32_t position = names.Add(CGStr(name));
    if (position < 0) return -1;
    if (indices.Add(-1) < 0) {
        names.RemoveAt(position);  // keep both lists the same length
        return -1;
    }
    return position;
}

int32_t CGProp::AddMoverDesc(const char* name)
{
    return AddName(m_moverNames, m_moverIndices, name);
}

int32_t CGProp::AddDrawerDesc(const char* name)
{
    return AddName(m_drawerNames, m_drawerIndices, name);
}

CGStr CGProp::GetMoverDesc(int32_t i) const
{
    // An out-of-range index returns empty text with a logged line, so callers cannot tell it from
    // a stored empty name without checking the count.
    if (i < 0) {
        PrintError("CGProp::GetMoverDesc : 負のインデックス番号が指定されました。\n");
        return CGStr("");
    }
    if (i >= m_moverNames.GetCount()) {
        PrintError("CGProp::GetMoverDesc : 不正なインデックス番号が指定されました。\n");
        return CGStr("");
    }
    return *m_moverNames.GetAt(i);
}

CGStr CGProp::GetDrawerDesc(int32_t i) const
{
    if (i < 0) {
        PrintError("CGProp::GetDrawerDesc : 負のインデックス番号が指定されました。\n");
        return CGStr("");
    }
    if (i >= m_drawerNames.GetCount()) {
        PrintError("CGProp::GetDrawerDesc : 不正なインデックス番号が指定されました。\n");
        return CGStr("");
    }
    return *m_drawerNames.GetAt(i);
}

int32_t CGProp::GetMoverDescIndex(int32_t i) const
{
    return (i >= 0 && i < m_moverIndices.GetCount()) ? *m_moverIndices.GetAt(i) : -1;
}

int32_t CGProp::GetDrawerDescIndex(int32_t i) const
{
    return (i >= 0 && i < m_drawerIndices.GetCount()) ? *m_drawerIndices.GetAt(i) : -1;
}

int CGProp::RemoveMoverDesc(int32_t i)
{
    // Removing at the same position in both lists keeps each name paired with its index; e.g.
    // removing 1 from A, B, C moves C to position 1.
    if (i < 0 || i >= m_moverNames.GetCount()) return 0;
    m_moverNames.RemoveAt(i);
    m_moverIndices.RemoveAt(i);
    return 1;
}

int CGProp::RemoveDrawerDesc(int32_t i)
{
    if (i < 0 || i >= m_drawerNames.GetCount()) return 0;
    m_drawerNames.RemoveAt(i);
    m_drawerIndices.RemoveAt(i);
    return 1;
}

int CGProp::RemoveAllMoverDescs()
{
    m_moverNames.RemoveAll();
    m_moverIndices.RemoveAll();
    return 1;
}

int CGProp::RemoveAllDrawerDescs()
{
    m_drawerNames.RemoveAll();
    m_drawerIndices.RemoveAll();
    return 1;
}

int CGProp::ResolveNames(const CDObjArray<CGStr>& names, CDArray<int32_t>& indices, CGHash<int32_t>& table)
{
    // The index list is rebuilt from scratch, so it ends the same length as the names. A null
    // entry or an unknown name gives -1; only a failed Add returns 0.
    indices.RemoveAll();
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        const CGStr* name = names.GetAt(i);
        const int32_t* index = name ? table.Lookup(*name) : nullptr;
        if (indices.Add(index ? *index : -1) < 0) return 0;
    }
    return 1;
}

int CGProp::NameResolve(CGHash<int32_t>& moverNames, CGHash<int32_t>& drawerNames)
{
    // Unregistered names stay -1 here; the stage reports them when it builds.
    if (!ResolveNames(m_moverNames, m_moverIndices, moverNames)) return 0;
    // Drawer names are resolved only if the mover names succeeded.
    return ResolveNames(m_drawerNames, m_drawerIndices, drawerNames);
}

int32_t CGProp::GetMoverDescCount() const
{
    return m_moverNames.GetCount();
}

int32_t CGProp::GetDrawerDescCount() const
{
    return m_drawerNames.GetCount();
}

CGProp& CGProp::operator=(const CGProp& other)
{
    if (!CopyMembers(other)) PrintError("CGProp::operator= : オブジェクトの内容の複製に失敗しました。\n");
    return *this;
}

CGHitAreaModel* CGProp::GetHitAreaModel(int32_t i) const
{
    if (i < 0) {
        PrintError("CGProp::GetHitAreaModel : 負のインデックス番号が指定されました。\n");
        return nullptr;
    }
    if (i >= m_models.GetCount()) {
        PrintError("CGProp::GetHitAreaModel : 指定されたインデックス番号が大きすぎます。\n");
        return nullptr;
    }
    return *m_models.GetAt(i);
}

int CGProp::SetHitAreaModel(int32_t i, CGHitAreaModel* model)
{
    if (i < 0) {
        PrintError("CGProp::SetHitAreaModel : 負のインデックス番号が指定されました。\n");
        return 0;
    }
    // Setting past the end pads with null slots; e.g. i = 3 on an empty list adds four entries:
    // three nulls and then the slot that gets model.
    while (m_models.GetCount() <= i) {
        if (m_models.Add(nullptr) < 0) {
            PrintError("CGProp::SetHitAreaModel : 当たり判定モデルの配列の補間に失敗しました。\n");
            return 0;
        }
    }
    CGHitAreaModel*& slot = *m_models.GetAt(i);
    // Setting the same pointer again keeps it alive; deleting and then storing it would leave a
    // dangling slot.
    if (slot != model) delete slot;
    slot = model;
    return 1;
}
