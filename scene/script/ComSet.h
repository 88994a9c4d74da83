// Command sets: one command code with typed, random-capable parameter lists.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/RndNum.h"
#include "base/Utils.h"
#include "platform/win/WinTypes.h"

// Pairs one command code with four parameter lists (longs, floats, BOOLs, strings), whose values
// may be random ranges, and inherits a name and named links from CGCell. GetLayout and HasLayout
// tie each code to how many entries of each kind it reads, which is what makes the unchecked Get*
// accessors usable. The static Create* builders and CreateByCode produce sets per code. The
// NameResolve family maps names through a property-name hash, with separate variants for the three
// replicators and sound playback. In the editor build, GenerateScript and GetDescription turn a
// set back into text, the only use of the forward-declared CGFrameDesc.
class CGFrameDesc;

// A named node with named links; only command sets derive from it.
class CGCell : public CUtils {
public:
    CGCell();
    // With copy construction and assignment deleted, CopyFrom is the only declared way to
    // duplicate a node with its raw name pointer and link arrays.
    CGCell(const CGCell&) = delete;
    CGCell& operator=(const CGCell&) = delete;
    ~CGCell() override;

    virtual int SetName(const char* name);
    virtual const char* GetName() const;
    // Links are added by name only: m_linkNames keeps those names beside the CGCell pointer array
    // m_links, and GetLink and GetLinkCount index by int32_t.
    virtual int AddLinkName(const char* name);
    virtual CGCell* GetLink(int32_t i) const;
    virtual int ClearLinks();
    virtual int32_t GetLinkCount() const;
    virtual int Check();
    virtual CGCell* CopyFrom(const CGCell& other);

private:
    char* m_name;
    CDStringArray m_linkNames;
    CDObjArray<CGCell*> m_links;
};

enum ComSetCode : int32_t {
    ComSet_Empty = -1,
    ComSet_SetExist = 0,
    ComSet_StopMove = 1,
    ComSet_SetPos = 2,
    ComSet_SetAlpha = 3,
    ComSet_AddPos = 4,
    ComSet_AddAlpha = 5,
    ComSet_SetVel = 6,
    ComSet_AddVel = 7,
    ComSet_AddAlphaVel = 8,
    ComSet_SetAcc = 9,
    ComSet_SetAlphaAcc = 10,
    ComSet_AddAcc = 11,
    ComSet_AddAlphaAcc = 12,
    ComSet_SpecifyNextFrame = 13,
    ComSet_SetCoordType = 14,
    ComSet_ReplicatorEnemy = 15,
    ComSet_ReplicatorEneShot = 16,
    ComSet_ReplicatorComponent = 17,
    ComSet_PosTo = 18,
    ComSet_PosToByAcc = 19,
    ComSet_VelTo = 20,
    ComSet_SetHitArea = 21,
    ComSet_SetHitAreaModel = 22,
    ComSet_EnableDamaging = 23,
    ComSet_EnableAttacking = 24,
    ComSet_SetShield = 25,
    ComSet_SetPower = 26,
    ComSet_PlayWav = 27,
    ComSet_Damage = 28,
    ComSet_RequestSendEValueA = 29,
};

constexpr int32_t COMSET_CODE_COUNT = 30;
// Floats of a replicator: base, per-firing step and per-spawn step, 21 each.
constexpr int32_t REPLICATOR_FLOAT_COUNT = 63;

// How many parameters of each kind a code reads.
struct ComSetLayout {
    // These are minimum counts: HasLayout accepts lists holding at least this many entries, so
    // extra entries pass.
    int32_t longs;
    int32_t floats;
    int32_t bools;
    int32_t strings;
};

class CGComSet : public CGCell {
public:
    CGComSet();
    CGComSet(const CGComSet&) = delete;
    CGComSet& operator=(const CGComSet&) = delete;
    ~CGComSet() override;

    int Clear();
    // Also makes room for the parameters the code reads.
    int SetCode(int32_t code);
    int32_t GetCode() const { return m_code; }
    int32_t GetAttribute() const { return m_attribute; }

    // Each kind has one overload for a random-capable CGRnd value and one for a plain value.
    int32_t AddLong(const CGRndLong& value);
    int32_t AddLong(int32_t value);
    int32_t AddFloat(const CGRndFloat& value);
    int32_t AddFloat(float value);
    int32_t AddBOOL(const CGRndBOOL& value);
    int32_t AddBOOL(BOOL value);
    int32_t AddString(const char* text);

    // No range check: the code's layout fixes the counts (see HasLayout).
    CGRndLong* GetLong(int32_t i) const { return m_longs.GetAt(i); }
    CGRndFloat* GetFloat(int32_t i) const { return m_floats.GetAt(i); }
    CGRndBOOL* GetBOOL(int32_t i) const { return m_bools.GetAt(i); }
    // Returns the stored CGStr by value, so the result stays usable after m_strings grows.
    CGStr GetString(int32_t i) const { return *m_strings.GetAt(i); }

    int32_t GetLongCount() const { return m_longs.GetCount(); }
    int32_t GetFloatCount() const { return m_floats.GetCount(); }
    int32_t GetBOOLCount() const { return m_bools.GetCount(); }
    int32_t GetStringCount() const { return m_strings.GetCount(); }

    // Longs are the only kind with a setter outside the editor build, where the SetParam functions
    // cover floats, BOOLs and strings.
    int SetLong(int32_t i, const CGRndLong& value);
    int SetLong(int32_t i, int32_t value);

    // With copy construction and assignment deleted, this and the editor-only Assign are the
    // declared ways to duplicate a set's contents.
    int CopyMembers(const CGComSet& other);

    // Takes a table from property name to int32_t. The PlayWav variant takes no table, while each
    // replicator code has its own variant taking the same table.
    int NameResolve(CGHash<int32_t>& propNames);
    int NameResolve_PlayWav();
    int NameResolve_ReplicatorEnemy(CGHash<int32_t>& propNames);
    int NameResolve_ReplicatorEneShot(CGHash<int32_t>& propNames);
    int NameResolve_ReplicatorComponent(CGHash<int32_t>& propNames);

    // The parameters a code reads; 0 for codes outside 0..29.
    static int GetLayout(int32_t code, ComSetLayout& layout);
    // 1 when the lists hold at least what the code reads (always for codes
    // outside 0..29, which read nothing).
    int HasLayout() const;

    static CGComSet* CreateSetExist(const CGRndBOOL& exist);
    static CGComSet* CreateStopMove();
    // Position, velocity and acceleration commands take an int32_t axis, while their alpha
    // counterparts take none.
    static CGComSet* CreateSetPos(int32_t axis, const CGRndFloat& pos);
    static CGComSet* CreateSetAlpha(const CGRndFloat& alpha);
    static CGComSet* CreateAddPos(int32_t axis, const CGRndFloat& amount);
    static CGComSet* CreateAddAlpha(const CGRndFloat& amount);
    static CGComSet* CreateSetVel(int32_t axis, const CGRndFloat& vel);
    static CGComSet* CreateAddVel(int32_t axis, const CGRndFloat& amount);
    static CGComSet* CreateAddAlphaVel(const CGRndFloat& amount);
    static CGComSet* CreateSetAcc(int32_t axis, const CGRndFloat& acc);
    static CGComSet* CreateSetAlphaAcc(const CGRndFloat& acc);
    static CGComSet* CreateAddAcc(int32_t axis, const CGRndFloat& amount);
    static CGComSet* CreateAddAlphaAcc(const CGRndFloat& amount);
    static CGComSet* CreateSpecifyNextFrame(int32_t frame);
    static CGComSet* CreateSetCoordType(int32_t type);
    // The three replicator builders share one shape: int32_t counts and timing, a property and a
    // sound each given by both index and name, two BOOL flags, and a float pointer with no length,
    // so the caller must supply every float the replicator reads. The component builder adds a
    // category.
    static CGComSet* CreateReplicatorEnemy(int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                                           int32_t propIndex, int32_t soundIndex, const char* propName,
                                           const float* floats, BOOL slave, BOOL follow, const char* soundName);
    static CGComSet* CreateReplicatorEneShot(int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                                             int32_t propIndex, int32_t soundIndex, const char* propName,
                                             const float* floats, BOOL slave, BOOL follow, const char* soundName);
    static CGComSet* CreateReplicatorComponent(int32_t count, int32_t interval, int32_t spawns, int32_t aim,
                                               int32_t category, int32_t propIndex, int32_t soundIndex,
                                               const char* propName, const float* floats, BOOL slave, BOOL follow,
                                               const char* soundName);
    static CGComSet* CreatePosTo(int32_t axis, const CGRndFloat& target, const CGRndFloat& speed);
    // Unlike PosTo, which takes a speed, this takes an amount plus a random-capable BOOL stop
    // flag.
    static CGComSet* CreatePosToByAcc(int32_t axis, const CGRndFloat& target, const CGRndFloat& amount,
                                      const CGRndBOOL& stop);
    static CGComSet* CreateVelTo(int32_t axis, const CGRndFloat& target, const CGRndFloat& step);
    static CGComSet* CreateSetHitArea(const CGRndFloat& x0, const CGRndFloat& y0, const CGRndFloat& z0,
                                      const CGRndFloat& x1, const CGRndFloat& y1, const CGRndFloat& z1);
    static CGComSet* CreateEnableDamaging(const CGRndBOOL& enable);
    static CGComSet* CreateEnableAttacking(const CGRndBOOL& enable);
    static CGComSet* CreateSetShield(const CGRndLong& shield);
    static CGComSet* CreateSetPower(const CGRndLong& power);
    static CGComSet* CreatePlayWav(const char* soundName, int32_t soundIndex);
    static CGComSet* CreateDamage(const CGRndLong& damage);
    static CGComSet* CreateRequestSendEValueA(const CGRndLong& power);
    // The actors' name for code 29.
    static CGComSet* CreateImaginationFlow(const CGRndLong& flow) { return CreateRequestSendEValueA(flow); }

    // Takes only a code, without the parameter values the typed builders accept.
    static CGComSet* CreateByCode(int32_t code);

#ifdef MZ_EDITOR_BUILD
    // Editor build (editor/engine/): the command's script text, its one-line
    // description and parameter setters. The setters give 0 for an index
    // outside their list.
    CGStr GenerateScript(const CGFrameDesc& frame) const;
    CGStr GenerateScriptReplicatorEnemy(const CGFrameDesc& frame) const;
    CGStr GenerateScriptReplicatorEneShot(const CGFrameDesc& frame) const;
    CGStr GenerateScriptReplicatorComponent(const CGFrameDesc& frame) const;
    CGStr GetDescription() const;
    int SetParam(int32_t i, const CGRndFloat& value);
    int SetParamValue(int32_t i, float value);
    int SetParamBOOL(int32_t i, const CGRndBOOL& value);
    int SetParamBOOLValue(int32_t i, BOOL value);
    int SetParamString(int32_t i, const CGStr& text);
    CGComSet& Assign(const CGComSet& source);

#endif
private:
    // The code is held as a plain int32_t, so values outside the enum can be stored, and the
    // layout queries treat those as reading nothing.
    int32_t m_code;
    int32_t m_attribute;
    // Parameters held by value, one block per kind: a replicator's 63 floats are
    // one allocation, not 63. Adding may move them (GetFloat's pointer is for now).
    CDArray<CGRndLong> m_longs;
    CDArray<CGRndFloat> m_floats;
    CDArray<CGRndBOOL> m_bools;
    CDArray<CGStr> m_strings;
};
