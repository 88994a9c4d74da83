/*
 * Builds and finishes the script's command sets. CGCell is a named node holding a list of link
 * names and a list of linked cells. CGComSet is a command code plus four growing arrays of longs,
 * floats, BOOLs and strings; each Create* factory adds its parameters in a fixed order whose
 * counts kLayouts records, and returns a new set or null if any step fails. After building,
 * NameResolve replaces names kept in the strings with indices: PlayWav looks its sound up in the
 * sound unit, and the replicators also look their prop name up in a caller-supplied hash.
 */
#include "scene/script/ComSet.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/LogFile.h"
#include "media/av/SoundUnit.h"

// ---- CGCell ----

CGCell::CGCell() : m_name(nullptr), m_linkNames(10), m_links(10) {}

// m_name comes from malloc in SetName, hence free.
CGCell::~CGCell()
{
    std::free(m_name);
    m_name = nullptr;
    m_linkNames.RemoveAll();
    m_links.RemoveAll();
}

// The copy is made before the old name is freed, so a failed allocation keeps the old name and
// passing the current name itself works. A null name clears it.
int CGCell::SetName(const char* name)
{
    char* copy = nullptr;
    if (name) {
        size_t len = std::strlen(name) + 1;
        copy = static_cast<char*>(std::malloc(len));
        if (!copy) {
            PrintError("CGCell::SetName : 名前用メモリの確保に失敗しました。\n");
            return 0;
        }
        std::memcpy(copy, name, len);
    }
    std::free(m_name);
    m_name = copy;
    return 1;
}

const char* CGCell::GetName() const
{
    return m_name;
}

int CGCell::AddLinkName(const char* name)
{
    m_linkNames.Add(name);
    return 1;
}

// An out-of-range index logs both the count and the index and returns null; a null slot also
// yields null.
CGCell* CGCell::GetLink(int32_t i) const
{
    if (i < 0 || i >= m_links.GetCount()) {
        PrintError("CGCell::GetLink : 指定インデックスが不正です。\n");
        PrintError("                  登録数:%d  指定インデックス:%d\n", m_links.GetCount(), i);
        return nullptr;
    }
    CGCell** holder = m_links.GetAt(i);
    return holder ? *holder : nullptr;
}

int CGCell::ClearLinks()
{
    m_linkNames.RemoveAll();
    m_links.RemoveAll();
    return 1;
}

int32_t CGCell::GetLinkCount() const
{
    return m_links.GetCount();
}

int CGCell::Check()
{
    return 1;
}

// Self-copy returns at once. Link names are re-added one by one, while the linked cells are copied
// in bulk.
CGCell* CGCell::CopyFrom(const CGCell& other)
{
    if (&other == this) return this;
    SetName(other.m_name);
    m_linkNames.RemoveAll();
    for (int32_t i = 0; i < other.m_linkNames.GetCount(); ++i) m_linkNames.Add(other.m_linkNames.GetAt(i));
    m_links.Copy(other.m_links);
    return this;
}

// ---- CGComSet ----

namespace {

// Longs, floats, BOOLs and strings each code reads.
constexpr ComSetLayout kLayouts[COMSET_CODE_COUNT] = {
    {0, 0, 1, 0},                          // 0 SetExist
    {0, 0, 0, 0},                          // 1 StopMove
    {1, 1, 0, 0},                          // 2 SetPos
    {0, 1, 0, 0},                          // 3 SetAlpha
    {1, 1, 0, 0},                          // 4 AddPos
    {0, 1, 0, 0},                          // 5 AddAlpha
    {1, 1, 0, 0},                          // 6 SetVel
    {1, 1, 0, 0},                          // 7 AddVel
    {0, 1, 0, 0},                          // 8 AddAlphaVel
    {1, 1, 0, 0},                          // 9 SetAcc
    {0, 1, 0, 0},                          // 10 SetAlphaAcc
    {1, 1, 0, 0},                          // 11 AddAcc
    {0, 1, 0, 0},                          // 12 AddAlphaAcc
    {1, 0, 0, 0},                          // 13 SpecifyNextFrame
    {1, 0, 0, 0},                          // 14 SetCoordType
    {6, REPLICATOR_FLOAT_COUNT, 2, 2},     // 15 ReplicatorEnemy
    {6, REPLICATOR_FLOAT_COUNT, 2, 2},     // 16 ReplicatorEneShot
    {7, REPLICATOR_FLOAT_COUNT, 2, 2},     // 17 ReplicatorComponent
    {1, 2, 0, 0},                          // 18 PosTo
    {1, 2, 1, 0},                          // 19 PosToByAcc
    {1, 2, 0, 0},                          // 20 VelTo
    {0, 6, 0, 0},                          // 21 SetHitArea
    {2, 6, 0, 0},                          // 22 SetHitAreaModel
    {0, 0, 1, 0},                          // 23 EnableDamaging
    {0, 0, 1, 0},                          // 24 EnableAttacking
    {1, 0, 0, 0},                          // 25 SetShield
    {1, 0, 0, 0},                          // 26 SetPower
    {1, 0, 0, 1},                          // 27 PlayWav
    {1, 0, 0, 0},                          // 28 Damage
    {1, 0, 0, 0},                          // 29 RequestSendEValueA
};

const char* const kUnDefined = "UnDefined";

// Owns a command set until it is fully built.
using Holder = std::unique_ptr<CGComSet>;

// nothrow new turns an allocation failure into an empty holder instead of an exception; SetCode
// also reserves room for the code's layout.
Holder NewSet(int32_t code)
{
    Holder set(new (std::nothrow) CGComSet());
    if (set) set->SetCode(code);
    return set;
}

// Treats any negative index from an Add* call as failure.
bool Ok(int32_t index)
{
    return index >= 0;
}

// On any failure the holder is dropped, deleting the partly built set, and null is returned;
// release hands ownership to the caller only on success. The other helpers and factories follow
// the same pattern.
CGComSet* AxisFloat(int32_t code, int32_t axis, const CGRndFloat& value)
{
    Holder set = NewSet(code);
    if (!set || !Ok(set->AddLong(axis)) || !Ok(set->AddFloat(value))) return nullptr;
    return set.release();
}

CGComSet* OneFloat(int32_t code, const CGRndFloat& value)
{
    Holder set = NewSet(code);
    if (!set || !Ok(set->AddFloat(value))) return nullptr;
    return set.release();
}

CGComSet* OneLong(int32_t code, const CGRndLong& value)
{
    Holder set = NewSet(code);
    if (!set || !Ok(set->AddLong(value))) return nullptr;
    return set.release();
}

CGComSet* OneBOOL(int32_t code, const CGRndBOOL& value)
{
    Holder set = NewSet(code);
    if (!set || !Ok(set->AddBOOL(value))) return nullptr;
    return set.release();
}

// Layout A (codes 15, 16) when category is null, layout B (code 17) otherwise.
CGComSet* Replicator(int32_t code, int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                     const int32_t* category, int32_t propIndex, int32_t soundIndex, const char* propName,
                     const float* floats, BOOL slave, BOOL follow, const char* soundName)
{
    // Longs go count, interval, spawns, aim, optional category, prop index, sound index, so prop
    // and sound land at 4 and 5 without a category and at 5 and 6 with one, the slots NameResolve
    // writes. Strings are prop name then sound name, BOOLs slave then follow, then
    // REPLICATOR_FLOAT_COUNT floats, zeros when floats is null.
    Holder set = NewSet(code);
    if (!set) return nullptr;
    if (!Ok(set->AddLong(count)) || !Ok(set->AddLong(interval)) || !Ok(set->AddLong(spawns)) ||
        !Ok(set->AddLong(aim)))
        return nullptr;
    if (category && !Ok(set->AddLong(*category))) return nullptr;
    if (!Ok(set->AddLong(propIndex)) || !Ok(set->AddLong(soundIndex))) return nullptr;
    // A null prop name is stored as kUnDefined, which is not empty, so NameResolve still looks it
    // up in the hash; a null sound name is stored empty.
    if (!Ok(set->AddString(propName ? propName : kUnDefined))) return nullptr;
    if (!Ok(set->AddString(soundName ? soundName : ""))) return nullptr;
    if (!Ok(set->AddBOOL(slave)) || !Ok(set->AddBOOL(follow))) return nullptr;
    for (int32_t i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) {
        if (!Ok(set->AddFloat(floats ? floats[i] : 0.0f))) return nullptr;
    }
    return set.release();
}

// Wraps a value with both other fields zero; PlainLong and PlainBOOL do the same for their types.
CGRndFloat Plain(float v)
{
    return CGRndFloat(v, 0.0f, 0.0f);
}

CGRndLong PlainLong(int32_t v)
{
    return CGRndLong(v, 0, 0);
}

CGRndBOOL PlainBOOL(BOOL v)
{
    return CGRndBOOL(v, 0, 0);
}

// Sound index of a replicator's S1: -1 while the unit cannot say, -2 for no sound.
int32_t ResolveReplicatorSound(const CGStr& soundName)
{
    // Example: an empty name gives -2, a name the unit does not know also gives -2, and a
    // registered name gives its index.
    if (soundName.GetLength() == 0) return -2;
    CGSoundUnit* unit = GetSoundUnit();
    if (!unit) return -1;
    int32_t index = unit->GetIndex(soundName.GetText());
    return index < 0 ? -2 : index;
}

int ResolveReplicator(CGComSet& set, CGHash<int32_t>& propNames, int32_t propSlot, int32_t soundSlot)
{
    // Returns 0 without changes when the long array has no sound slot or fewer than two strings
    // are present.
    if (set.GetLongCount() <= soundSlot || set.GetStringCount() < 2) return 0;
    CGStr propName = set.GetString(0);
    // An empty prop name sets only the prop slot to -1 and leaves the sound slot as it was built.
    if (propName.GetLength() == 0) {
        set.SetLong(propSlot, -1);
        return 1;
    }
    set.SetLong(soundSlot, -1);
    // The sound slot is resolved before the prop lookup; a prop name missing from the hash gives
    // -1.
    set.SetLong(soundSlot, ResolveReplicatorSound(set.GetString(1)));
    const int32_t* prop = propNames.Lookup(propName);
    set.SetLong(propSlot, prop ? *prop : -1);
    return 1;
}

}  // namespace

CGComSet::CGComSet() : m_code(ComSet_Empty), m_attribute(0), m_longs(3), m_floats(3), m_bools(3), m_strings(3) {}

CGComSet::~CGComSet()
{
    Clear();
}

int CGComSet::Clear()
{
    m_longs.SetGrowBy(3);
    m_floats.SetGrowBy(3);
    m_bools.SetGrowBy(3);
    m_strings.SetGrowBy(3);
    m_code = ComSet_Empty;
    m_attribute = 0;
    return 1;
}

int CGComSet::SetCode(int32_t code)
{
    m_code = code;
    // The attribute is 1 only for PlayWav and 0 for every other code, unknown ones included.
    m_attribute = code == ComSet_PlayWav ? 1 : 0;
    ComSetLayout need;
    // An unknown code reserves nothing but is still kept as the code.
    if (GetLayout(code, need)) {
        // Only room: a failure shows later, when a parameter cannot be added.
        m_longs.Reserve(need.longs);
        m_floats.Reserve(need.floats);
        m_bools.Reserve(need.bools);
        m_strings.Reserve(need.strings);
    }
    return 1;
}

int32_t CGComSet::AddLong(const CGRndLong& value)
{
    return m_longs.Add(value);
}

// The plain overloads wrap the value with Plain, PlainLong or PlainBOOL; every Add* passes on the
// array's Add result.
int32_t CGComSet::AddLong(int32_t value)
{
    return m_longs.Add(PlainLong(value));
}

int32_t CGComSet::AddFloat(const CGRndFloat& value)
{
    return m_floats.Add(value);
}

int32_t CGComSet::AddFloat(float value)
{
    return m_floats.Add(Plain(value));
}

int32_t CGComSet::AddBOOL(const CGRndBOOL& value)
{
    return m_bools.Add(value);
}

int32_t CGComSet::AddBOOL(BOOL value)
{
    return m_bools.Add(PlainBOOL(value));
}

int32_t CGComSet::AddString(const char* text)
{
    return m_strings.Add(CGStr(text));
}

// Only overwrites an existing slot: an index at or past the count returns 0 and never grows the
// array.
int CGComSet::SetLong(int32_t i, const CGRndLong& value)
{
    if (i < 0 || i >= m_longs.GetCount()) return 0;
    CGRndLong* target = m_longs.GetAt(i);
    if (!target) return 0;
    target->Copy(value);
    return 1;
}

int CGComSet::SetLong(int32_t i, int32_t value)
{
    return SetLong(i, PlainLong(value));
}

// Self-copy does nothing; otherwise code, attribute and all four arrays are replaced.
int CGComSet::CopyMembers(const CGComSet& other)
{
    if (&other == this) return 1;
    m_code = other.m_code;
    m_attribute = other.m_attribute;
    m_longs.Copy(other.m_longs);
    m_floats.Copy(other.m_floats);
    m_bools.Copy(other.m_bools);
    m_strings.Copy(other.m_strings);
    return 1;
}

// Codes outside 0..COMSET_CODE_COUNT-1 give an all-zero layout and return 0.
int CGComSet::GetLayout(int32_t code, ComSetLayout& layout)
{
    if (code < 0 || code >= COMSET_CODE_COUNT) {
        layout = ComSetLayout{0, 0, 0, 0};
        return 0;
    }
    layout = kLayouts[code];
    return 1;
}

// Only minimum counts are checked: extra parameters pass, and a code without a layout always
// passes. Example: SetPos with one long and one float passes; with the float missing it returns 0.
int CGComSet::HasLayout() const
{
    ComSetLayout need;
    if (!GetLayout(m_code, need)) return 1;
    if (m_longs.GetCount() < need.longs || m_floats.GetCount() < need.floats || m_bools.GetCount() < need.bools ||
        m_strings.GetCount() < need.strings)
        return 0;
    return 1;
}

int CGComSet::NameResolve(CGHash<int32_t>& propNames)
{
    // Only the three replicators and PlayWav have names to resolve; other codes are left as they
    // are. The per-code results are not passed on: this always returns 1.
    switch (m_code) {
    case ComSet_ReplicatorEnemy:
        NameResolve_ReplicatorEnemy(propNames);
        break;
    case ComSet_ReplicatorEneShot:
        NameResolve_ReplicatorEneShot(propNames);
        break;
    case ComSet_ReplicatorComponent:
        NameResolve_ReplicatorComponent(propNames);
        break;
    case ComSet_PlayWav:
        NameResolve_PlayWav();
        break;
    default:
        break;
    }
    return 1;
}

int CGComSet::NameResolve_PlayWav()
{
    // The sound unit has to exist already, so this runs only after it is set up.
    CGSoundUnit* unit = GetSoundUnit();
    if (!unit) {
        PrintError("CGComSet::NameResolve_PlayWav : 初期化前に呼び出されました。\n");
        return 0;
    }
    // Requires a non-empty name in string 0 and a long 0 to write into; each failure logs and
    // leaves long 0 unchanged.
    if (m_strings.GetCount() < 1 || m_longs.GetCount() < 1 || m_strings.GetAt(0)->GetLength() == 0) {
        PrintError("CGComSet::NameResolve_PlayWav : 名称が設定されていません。\n");
        return 0;
    }
    const char* name = m_strings.GetAt(0)->GetText();
    int32_t index = unit->GetIndex(name);
    if (index < 0) {
        PrintError("CGComSet::NameResolve_PlayWav : 指定された名称 %s は、SoundUnitに登録されていませんでした。\n", name);
        return 0;
    }
    // Overwrites the sound index given to CreatePlayWav.
    SetLong(0, index);
    return 1;
}

int CGComSet::NameResolve_ReplicatorEnemy(CGHash<int32_t>& propNames)
{
    // Prop index in long 4, sound index in long 5, matching Replicator without a category.
    return ResolveReplicator(*this, propNames, 4, 5);
}

int CGComSet::NameResolve_ReplicatorEneShot(CGHash<int32_t>& propNames)
{
    // EneShot sets are built in the same layout as Enemy sets, so they share the same resolution.
    return NameResolve_ReplicatorEnemy(propNames);
}

int CGComSet::NameResolve_ReplicatorComponent(CGHash<int32_t>& propNames)
{
    // The category long shifts both slots up by one.
    return ResolveReplicator(*this, propNames, 5, 6);
}

// ---- factories ----

CGComSet* CGComSet::CreateSetExist(const CGRndBOOL& exist)
{
    return OneBOOL(ComSet_SetExist, exist);
}

CGComSet* CGComSet::CreateStopMove()
{
    // StopMove carries no parameters, so the code alone makes the set.
    return NewSet(ComSet_StopMove).release();
}

CGComSet* CGComSet::CreateSetPos(int32_t axis, const CGRndFloat& pos)
{
    return AxisFloat(ComSet_SetPos, axis, pos);
}

CGComSet* CGComSet::CreateSetAlpha(const CGRndFloat& alpha)
{
    return OneFloat(ComSet_SetAlpha, alpha);
}

CGComSet* CGComSet::CreateAddPos(int32_t axis, const CGRndFloat& amount)
{
    return AxisFloat(ComSet_AddPos, axis, amount);
}

CGComSet* CGComSet::CreateAddAlpha(const CGRndFloat& amount)
{
    return OneFloat(ComSet_AddAlpha, amount);
}

CGComSet* CGComSet::CreateSetVel(int32_t axis, const CGRndFloat& vel)
{
    return AxisFloat(ComSet_SetVel, axis, vel);
}

CGComSet* CGComSet::CreateAddVel(int32_t axis, const CGRndFloat& amount)
{
    return AxisFloat(ComSet_AddVel, axis, amount);
}

CGComSet* CGComSet::CreateAddAlphaVel(const CGRndFloat& amount)
{
    return OneFloat(ComSet_AddAlphaVel, amount);
}

CGComSet* CGComSet::CreateSetAcc(int32_t axis, const CGRndFloat& acc)
{
    return AxisFloat(ComSet_SetAcc, axis, acc);
}

CGComSet* CGComSet::CreateSetAlphaAcc(const CGRndFloat& acc)
{
    return OneFloat(ComSet_SetAlphaAcc, acc);
}

CGComSet* CGComSet::CreateAddAcc(int32_t axis, const CGRndFloat& amount)
{
    return AxisFloat(ComSet_AddAcc, axis, amount);
}

CGComSet* CGComSet::CreateAddAlphaAcc(const CGRndFloat& amount)
{
    return OneFloat(ComSet_AddAlphaAcc, amount);
}

// Frame and coordinate type are wrapped with PlainLong, so only a bare int32_t is accepted.
CGComSet* CGComSet::CreateSpecifyNextFrame(int32_t frame)
{
    return OneLong(ComSet_SpecifyNextFrame, PlainLong(frame));
}

CGComSet* CGComSet::CreateSetCoordType(int32_t type)
{
    return OneLong(ComSet_SetCoordType, PlainLong(type));
}

CGComSet* CGComSet::CreateReplicatorEnemy(int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                                          int32_t propIndex, int32_t soundIndex, const char* propName,
                                          const float* floats, BOOL slave, BOOL follow, const char* soundName)
{
    return Replicator(ComSet_ReplicatorEnemy, count, interval, spawns, aim, nullptr, propIndex, soundIndex, propName,
                      floats, slave, follow, soundName);
}

CGComSet* CGComSet::CreateReplicatorEneShot(int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                                            int32_t propIndex, int32_t soundIndex, const char* propName,
                                            const float* floats, BOOL slave, BOOL follow, const char* soundName)
{
    return Replicator(ComSet_ReplicatorEneShot, count, interval, spawns, aim, nullptr, propIndex, soundIndex,
                      propName, floats, slave, follow, soundName);
}

CGComSet* CGComSet::CreateReplicatorComponent(int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                                              int32_t category, int32_t propIndex, int32_t soundIndex,
                                              const char* propName, const float* floats, BOOL slave, BOOL follow,
                                              const char* soundName)
{
    return Replicator(ComSet_ReplicatorComponent, count, interval, spawns, aim, &category, propIndex, soundIndex,
                      propName, floats, slave, follow, soundName);
}

CGComSet* CGComSet::CreatePosTo(int32_t axis, const CGRndFloat& target, const CGRndFloat& speed)
{
    Holder set = NewSet(ComSet_PosTo);
    if (!set || !Ok(set->AddLong(axis)) || !Ok(set->AddFloat(target)) || !Ok(set->AddFloat(speed))) return nullptr;
    return set.release();
}

CGComSet* CGComSet::CreatePosToByAcc(int32_t axis, const CGRndFloat& target, const CGRndFloat& amount,
                                     const CGRndBOOL& stop)
{
    Holder set = NewSet(ComSet_PosToByAcc);
    if (!set || !Ok(set->AddLong(axis)) || !Ok(set->AddFloat(target)) || !Ok(set->AddFloat(amount)) ||
        !Ok(set->AddBOOL(stop)))
        return nullptr;
    return set.release();
}

CGComSet* CGComSet::CreateVelTo(int32_t axis, const CGRndFloat& target, const CGRndFloat& step)
{
    Holder set = NewSet(ComSet_VelTo);
    if (!set || !Ok(set->AddLong(axis)) || !Ok(set->AddFloat(target)) || !Ok(set->AddFloat(step))) return nullptr;
    return set.release();
}

CGComSet* CGComSet::CreateSetHitArea(const CGRndFloat& x0, const CGRndFloat& y0, const CGRndFloat& z0,
                                     const CGRndFloat& x1, const CGRndFloat& y1, const CGRndFloat& z1)
{
    Holder set = NewSet(ComSet_SetHitArea);
    if (!set) return nullptr;
    // Adds the six floats in x0, y0, z0, x1, y1, z1 order.
    const CGRndFloat* box[6] = {&x0, &y0, &z0, &x1, &y1, &z1};
    for (const CGRndFloat* v : box) {
        if (!Ok(set->AddFloat(*v))) return nullptr;
    }
    return set.release();
}

CGComSet* CGComSet::CreateEnableDamaging(const CGRndBOOL& enable)
{
    return OneBOOL(ComSet_EnableDamaging, enable);
}

CGComSet* CGComSet::CreateEnableAttacking(const CGRndBOOL& enable)
{
    return OneBOOL(ComSet_EnableAttacking, enable);
}

CGComSet* CGComSet::CreateSetShield(const CGRndLong& shield)
{
    return OneLong(ComSet_SetShield, shield);
}

CGComSet* CGComSet::CreateSetPower(const CGRndLong& power)
{
    return OneLong(ComSet_SetPower, power);
}

CGComSet* CGComSet::CreatePlayWav(const char* soundName, int32_t soundIndex)
{
    Holder set = NewSet(ComSet_PlayWav);
    // String 0 is the sound name and long 0 its index, the slots NameResolve_PlayWav reads and
    // writes; a null name is stored empty and fails that resolution.
    if (!set || !Ok(set->AddString(soundName ? soundName : "")) || !Ok(set->AddLong(soundIndex))) return nullptr;
    return set.release();
}

CGComSet* CGComSet::CreateDamage(const CGRndLong& damage)
{
    return OneLong(ComSet_Damage, damage);
}

CGComSet* CGComSet::CreateRequestSendEValueA(const CGRndLong& power)
{
    return OneLong(ComSet_RequestSendEValueA, power);
}

// Builds a set for the code with neutral parameters: zeros, FALSE and axis 0, while replicators
// get count, interval and spawns of 1, aim 0 and indices -1. Returns null for codes without a case
// and whenever the factory fails.
CGComSet* CGComSet::CreateByCode(int32_t code)
{
    const CGRndFloat zero = Plain(0.0f);
    const CGRndBOOL no = PlainBOOL(FALSE);
    const CGRndLong none = PlainLong(0);
    switch (code) {
    case ComSet_Empty:
        return NewSet(ComSet_Empty).release();
    case ComSet_SetExist:
        return CreateSetExist(no);
    case ComSet_StopMove:
        return CreateStopMove();
    case ComSet_SetPos:
        return CreateSetPos(0, zero);
    case ComSet_SetAlpha:
        return CreateSetAlpha(zero);
    case ComSet_AddPos:
        return CreateAddPos(0, zero);
    case ComSet_AddAlpha:
        return CreateAddAlpha(zero);
    case ComSet_SetVel:
        return CreateSetVel(0, zero);
    case ComSet_AddVel:
        return CreateAddVel(0, zero);
    case ComSet_AddAlphaVel:
        return CreateAddAlphaVel(zero);
    case ComSet_SetAcc:
        return CreateSetAcc(0, zero);
    case ComSet_SetAlphaAcc:
        return CreateSetAlphaAcc(zero);
    case ComSet_AddAcc:
        return CreateAddAcc(0, zero);
    case ComSet_AddAlphaAcc:
        return CreateAddAlphaAcc(zero);
    case ComSet_SpecifyNextFrame:
        return CreateSpecifyNextFrame(0);
    case ComSet_SetCoordType:
        return CreateSetCoordType(0);
    case ComSet_ReplicatorEnemy:
        return CreateReplicatorEnemy(1, 1, 1, 0, -1, -1, nullptr, nullptr, FALSE, FALSE, nullptr);
    case ComSet_ReplicatorEneShot:
        return CreateReplicatorEneShot(1, 1, 1, 0, -1, -1, nullptr, nullptr, FALSE, FALSE, nullptr);
    case ComSet_ReplicatorComponent:
        return CreateReplicatorComponent(1, 1, 1, 0, 13, -1, -1, nullptr, nullptr, FALSE, FALSE, nullptr);
    case ComSet_PosTo:
        return CreatePosTo(0, zero, zero);
    case ComSet_PosToByAcc:
        return CreatePosToByAcc(0, zero, zero, no);
    case ComSet_VelTo:
        return CreateVelTo(0, zero, zero);
    case ComSet_SetHitArea:
        return CreateSetHitArea(zero, zero, zero, zero, zero, zero);
    case ComSet_EnableDamaging:
        return CreateEnableDamaging(no);
    case ComSet_EnableAttacking:
        return CreateEnableAttacking(no);
    case ComSet_SetShield:
        return CreateSetShield(none);
    case ComSet_SetPower:
        return CreateSetPower(none);
    case ComSet_PlayWav:
        // An empty name with index -1, so NameResolve_PlayWav logs this set as unnamed.
        return CreatePlayWav("", -1);
    case ComSet_Damage:
        return CreateDamage(none);
    default:
        return nullptr;  // 22, 29 and codes outside -1..28
    }
}
