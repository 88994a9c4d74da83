// The base game object: lives in one move category of a stage, carries its
// kinematic state and owns movers, drawers, replicators, hit-area models and
// slaves.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "scene/core/Coordinate.h"

class CGStage;
class CGMover;
class CGDrawer;
class CGReplicator;
class CGHitAreaModel;
class CGComSet;
struct _ReqSheetComponent;
struct _ReqSheetEneShot;

// Command sets exchanged on a hit; the creator deletes them.
using ComSetList = CDArray<CGComSet*>;

// Abstract scene object: Draw and DrawQueue are pure virtual, so only subclasses are created.
// Kinematic state lives in m_coord, which most kinematic members forward to. Command sets enter
// through ExecComSet and are routed by code to the virtual ExecComSet_ handlers, so a subclass can
// override a single code. The component deletes slaves in RemoveSlave and replaced hit-area models
// in SetHitAreaModel, and it deletes a replicator that AddReplicator could not store.
class CGComponent : public CUtils {
public:
    CGComponent();
    ~CGComponent() override;

    virtual int InitMembers();
    // RemoveSlave calls this on a slave before deleting it; returning 0 here keeps that slave
    // alive and still listed.
    virtual int ReleaseMembers();
    virtual int Initialize();
    virtual int Move(uint32_t ms, float step);
    // Pure virtual, together with DrawQueue, so every concrete component supplies its own drawing
    // and queueing.
    virtual int Draw(uint32_t ms, float step, int32_t layer) = 0;
    virtual int DrawDrawers(uint32_t ms, float step, int32_t layer);
    virtual int DrawQueue() = 0;
    virtual int DrawQueueSlaves();
    virtual int EvaluateMoveResult();
    virtual int DrawHitAreaModels();
    // AddSlave calls this on each new slave with the master's current stage.
    virtual int SetStage(CGStage* stage);
    virtual int DoAffect(CGComponent* target);
    virtual int DoEffect(CGComponent* source, ComSetList& list);
    virtual int DoEffect(ComSetList& list);
    virtual int DoReflect(CGComponent* source, ComSetList& list);
    virtual int CreateEffectComSets(ComSetList& list);
    virtual int CreateReflectComSets(ComSetList& list);
    // Returns 0 for a null set or a set whose layout check fails, and 1 for codes that have no
    // case here; otherwise it returns the handler's result reduced to 0 or 1.
    virtual int ExecComSet(CGComSet* set);
    // Each handler is virtual, so a subclass can change one code without touching the dispatch;
    // every handler reads its parameters by fixed index from the set.
    virtual int ExecComSet_SetExist(CGComSet* set);
    virtual int ExecComSet_StopMove(CGComSet* set);
    virtual int ExecComSet_SetPos(CGComSet* set);
    virtual int ExecComSet_SetAlpha(CGComSet* set);
    virtual int ExecComSet_AddPos(CGComSet* set);
    virtual int ExecComSet_AddAlpha(CGComSet* set);
    virtual int ExecComSet_SetVel(CGComSet* set);
    virtual int ExecComSet_AddVel(CGComSet* set);
    virtual int ExecComSet_AddAlphaVel(CGComSet* set);
    virtual int ExecComSet_SetAcc(CGComSet* set);
    virtual int ExecComSet_SetAlphaAcc(CGComSet* set);
    virtual int ExecComSet_AddAcc(CGComSet* set);
    virtual int ExecComSet_AddAlphaAcc(CGComSet* set);
    virtual int ExecComSet_SetCoordType(CGComSet* set);
    virtual int ExecComSet_ReplicatorEnemy(CGComSet* set);
    virtual int ExecComSet_ReplicatorEneShot(CGComSet* set);
    virtual int ExecComSet_ReplicatorComponent(CGComSet* set);
    virtual int ExecComSet_PosTo(CGComSet* set);
    virtual int ExecComSet_PosToByAcc(CGComSet* set);
    virtual int ExecComSet_VelTo(CGComSet* set);
    virtual int ExecComSet_SetHitArea(CGComSet* set);
    virtual int ExecComSet_SetHitAreaModel(CGComSet* set);
    virtual int ExecComSet_PlayWav(CGComSet* set);
    virtual int ExecComSet_EnableDamaging(CGComSet* set);
    virtual int ExecComSet_EnableAttacking(CGComSet* set);
    virtual int ExecComSet_SetHitAreaModel_None(CGComSet* set);
    virtual int ExecComSet_SetHitAreaModel_BoundaryBox(CGComSet* set);

    // Plain state.
    int SetExist(int32_t exist) { m_exist = exist; return 1; }
    // Each plain setter here stores its value and returns 1; none of them validates it.
    int32_t GetExist() const { return m_exist; }
    int SetFrame(int32_t frame) { m_frame = frame; return 1; }
    int32_t GetFrame() const { return m_frame; }
    int SetFrameCounting(int32_t flag) { m_frameCounting = flag; return 1; }
    int32_t GetFrameCounting() const { return m_frameCounting; }
    int32_t CountUpFrame();
    int32_t GetMoveCount() const { return m_moveCount; }
    // Only increments; nothing shown here resets m_moveCount.
    int CountMove() { ++m_moveCount; return 1; }
    int SetMoveCategory(int32_t category) { m_moveCategory = category; return 1; }
    int32_t GetMoveCategory() const { return m_moveCategory; }
    CGStage* GetStage() const { return m_pStage; }
    // AddSlave sets this to the owning master.
    int SetMaster(CGComponent* master) { m_pMaster = master; return 1; }
    CGComponent* GetMaster() const { return m_pMaster; }
    int SetHitFlag(int32_t flag) { m_hitFlag = flag; return 1; }
    int32_t GetHitFlag() const { return m_hitFlag; }
    int SetEnableDamaging(int32_t flag) { m_enableDamaging = flag; return 1; }
    int32_t GetEnableDamaging() const { return m_enableDamaging; }
    int SetEnableAttacking(int32_t flag) { m_enableAttacking = flag; return 1; }
    int32_t GetEnableAttacking() const { return m_enableAttacking; }
    int SetDepthKey(float key) { m_depthKey = key; return 1; }
    float GetDepthKey() const { return m_depthKey; }
    int SetReplicationOff(int32_t flag) { m_replicationOff = flag; return 1; }
    int32_t GetReplicationOff() const { return m_replicationOff; }
    int SetFadeKill(int32_t flag) { m_fadeKill = flag; return 1; }
    int32_t GetFadeKill() const { return m_fadeKill; }
    int SetDebugInfo(int32_t flag) { m_debugInfo = flag; return 1; }
    int32_t GetDebugInfo() const { return m_debugInfo; }
    int SetDrawHitArea(int32_t flag) { m_drawHitArea = flag; return 1; }
    int32_t GetDrawHitArea() const { return m_drawHitArea; }

    // Links of the move-category list.
    CGComponent* GetNext() const { return m_pNext; }
    CGComponent* GetPrev() const { return m_pPrev; }
    // These only store the pointer; keeping m_pNext and m_pPrev consistent across both neighbours
    // is the caller's job.
    void SetNext(CGComponent* next) { m_pNext = next; }
    void SetPrev(CGComponent* prev) { m_pPrev = prev; }

    // The process-wide hit-area drawing switch of the command line.
    static void SetDebugDrawing(int32_t flag);
    // Static, so the value is shared by every component rather than held per instance.
    static int32_t GetDebugDrawing();

    // Kinematics, forwarded to the coordinate.
    int SetPos(int32_t axis, float v);
    // Every overload below returns 1 when the coordinate call succeeds, and returns 0 with a log
    // line naming the operation when it fails.
    int SetPos(float x, float y, float z);
    int SetPos(float x, float y, float z, float rx, float ry, float rz);
    int AddPos(int32_t axis, float v);
    int SetVel(int32_t axis, float v);
    int SetVel(float x, float y, float z);
    int SetVel(float x, float y, float z, float rx, float ry, float rz);
    int AddVel(int32_t axis, float v);
    int SetAcc(int32_t axis, float v);
    int SetAcc(float x, float y, float z);
    int SetAcc(float x, float y, float z, float rx, float ry, float rz);
    int AddAcc(int32_t axis, float v);
    int StopMove();
    int StopAcc();
    int SetAlpha(float a);
    int AddAlpha(float d);
    int SetAlphaVel(float v);
    int AddAlphaVel(float v);
    int SetAlphaAcc(float a);
    int AddAlphaAcc(float a);
    // arrived may be null; ExecComSet_PosTo leaves it at its default.
    int PosTo(int32_t axis, float target, float speed, int32_t* arrived = nullptr);
    // ExecComSet_PosToByAcc always passes 0 for snap.
    int PosToByAcc(int32_t axis, float target, float amount, int32_t stop, int32_t snap, int32_t* arrived = nullptr);
    int VelTo(int32_t axis, float target, float step, int32_t* arrived = nullptr);
    int SetFrameInCondition(int32_t frames, const float* v0, const float* target, const float* v1);
    int CalculateNextState(float step);
    int SetRotSequence(int32_t axis1, int32_t axis2, int32_t axis3);
    int SetRotSequence(const int32_t* sequence);
    // Unlike the other forwards, SetCoordType and SetAlphaMode return the coordinate's result
    // unchanged and do not log.
    int SetCoordType(int32_t type);
    int SetAlphaMode(int32_t mode);
    // These getters read m_coord directly, with no logging on a bad axis.
    float GetPos(int32_t axis) const { return m_coord.GetPos(axis); }
    float GetVel(int32_t axis) const { return m_coord.GetVel(axis); }
    float GetAcc(int32_t axis) const { return m_coord.GetAcc(axis); }
    float GetGlobalPos(int32_t axis) const { return m_coord.GetGlobalPos(axis); }
    float GetAlpha() const { return m_coord.GetAlpha(); }
    int32_t GetAlpha255() const { return m_coord.GetAlpha255(); }
    int32_t GetAlphaMode() const { return m_coord.GetAlphaMode(); }
    // Returns the address of the member, so the pointer stays valid only while this component
    // exists.
    CGCoordinate* GetCoordinate() { return &m_coord; }
    const CGCoordinate* GetCoordinate() const { return &m_coord; }
    const D3DXMATRIX* GetTransformMatrix() const { return m_coord.GetTransformMatrix(); }
#ifdef MZ_EDITOR_BUILD
    // Editor build: the preview camera takes a view setting's matrix, and the
    // previewed component shows its debug information.
    int SetTransformMatrix(const D3DXMATRIX* matrix);
    // This sets m_drawHitArea, the hit-area drawing flag; DrawDebugInfo instead reads m_debugInfo.
    int SetShowDebugInfo(int32_t flag) { return SetDrawHitArea(flag); }
#endif
    // Replaces the whole coordinate by assignment; it fails only for a null pointer.
    int TakeInCoordinate(const CGCoordinate* coord);
    int TakeInSheetInfo(const _ReqSheetComponent* sheet);

    // Slaves: moved before their master, owned by it.
    int32_t AddSlave(CGComponent* slave, int32_t follow);
    // Out-of-range indices give null without logging, unlike RemoveSlave.
    CGComponent* GetSlave(int32_t i) const;
    int32_t GetSlaveCount() const { return m_slaves.GetCount(); }
    int RemoveSlave(int32_t i);

    // Returns -1 for null without logging; otherwise it links the mover to this component and
    // returns the array's result.
    int32_t AddMover(CGMover* mover);
    CGMover* GetMover(int32_t i) const;
    int32_t GetMoverCount() const { return m_movers.GetCount(); }
    int32_t AddDrawer(CGDrawer* drawer);
    CGDrawer* GetDrawer(int32_t i) const;
    int32_t GetDrawerCount() const { return m_drawers.GetCount(); }
    // Reuses the lowest null slot before growing the array. On failure it deletes the replicator,
    // so callers must not touch it afterwards.
    int32_t AddReplicator(CGReplicator* replicator);
    // Slot i of the replicator list; finished replicators leave null slots.
    CGReplicator* GetReplicator(int32_t i) const;
    int32_t GetReplicatorCount() const { return m_replicators.GetCount(); }
    // Accepts null and does not delete the model when the insert fails; it only logs.
    int32_t AddHitAreaModel(CGHitAreaModel* model);
    // Grows the array with null slots up to i, and deletes the model it replaces unless that model
    // is the one passed in.
    int SetHitAreaModel(int32_t i, CGHitAreaModel* model);
    // Read for every filing and hit check, so the usual case is inline.
    CGHitAreaModel* GetHitAreaModel(int32_t i) const
    {
        // An index in range returns the stored pointer, which may be null. Any other index logs
        // and returns null through the out-of-line helper.
        return i >= 0 && i < m_hitModels.GetCount() ? *m_hitModels.GetAt(i) : HitAreaModelOutOfRange(i);
    }
    int32_t GetHitAreaModelCount() const { return m_hitModels.GetCount(); }

    int ProcessReplicators(uint32_t ms, float step, int32_t forced);

    // Draws nothing and returns 1 when m_debugInfo is 0.
    int DrawDebugInfo(int32_t x, int32_t y);
    int DrawDebugInfo3D();
    int DrawDebugInfo2D();

protected:
    int MoveSlaves(uint32_t ms, float step);
    int ProcessMovers(uint32_t ms, float step);
    int ComposeSlaveMatrices();
    // 1 when the set carries what its code reads; logs under the class name.
    static int CheckComSet(const CGComSet* set, const char* className);
    // Shared body of the three replicator handlers; handler is used only as the name in log lines.
    int ExecReplicatorCommand(CGComSet* set, const char* handler);
    // Logs an index outside the models; null.
    static CGHitAreaModel* HitAreaModelOutOfRange(int32_t i);

private:
    // Changed only by CountMove here.
    int32_t m_moveCount;
    int32_t m_exist;
    int32_t m_frame;
    int32_t m_frameCounting;
    CGStage* m_pStage;
    // Set by AddSlave; null for a component that is no slave.
    CGComponent* m_pMaster;
    float m_depthKey;
    // Only the exact value 1 makes replicator commands return 1 without building a replicator.
    int32_t m_replicationOff;
    int32_t m_fadeKill;
    CGComponent* m_pNext;
    CGComponent* m_pPrev;
    int32_t m_moveCategory;
    // Read for every queueing, so it sits with the first fields.
    CDArray<CGComponent*> m_slaves;
    // Source of every position, velocity, acceleration and alpha value that the kinematic members
    // and debug drawing read.
    CGCoordinate m_coord;
    // Slots may be null, either from padding in SetHitAreaModel or from AddHitAreaModel(nullptr);
    // every reader skips or tolerates them.
    CDArray<CGHitAreaModel*> m_hitModels;
    int32_t m_hitFlag;
    int32_t m_enableDamaging;
    int32_t m_enableAttacking;
    // Gate for DrawDebugInfo.
    int32_t m_debugInfo;
    int32_t m_drawHitArea;
    CDArray<CGMover*> m_movers;
    CDArray<CGDrawer*> m_drawers;
    // Null slots here are filled again by AddReplicator before the array grows.
    CDArray<CGReplicator*> m_replicators;
};
