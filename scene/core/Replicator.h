// Replicators: spawners attached to a component that build components from a
// property every so many frames.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "scene/core/Coordinate.h"
#include "scene/core/ReqSheet.h"

class CGComponent;
class CGStage;

// AIM_FIRST aims once, at counter 0, and keeps the angle in the base. AIM_EVERY aims on each
// firing without changing the base.
enum ReplicatorAimMode : int32_t { AIM_NONE = 0, AIM_FIRST = 1, AIM_EVERY = 2 };

// Abstract spawner: subclasses give the sheet, BuildSpawn and ExecReplication, and share the
// firing logic in Replicate.
class CGReplicator : public CUtils {
public:
    CGReplicator();
    ~CGReplicator() override;

    virtual int InitMembers();
    virtual int Initialize();
    // count is the number of firings, interval the frames between them, and spawns the components
    // built per firing. The counter is left as it is.
    virtual int SetCount(int32_t count, int32_t interval, int32_t spawns);
    virtual int SetAimMode(int32_t mode);
    virtual int SetPropCode(int32_t code);
    virtual int SetPropName(const char* name);
    virtual int SetSoundIndex(int32_t index);
    virtual int SetSoundName(const char* name);
    // Kept across Initialize; the constructor starts it at -1.
    virtual int SetMoveCategory(int32_t category);
    // Six values each for positions, velocities and accelerations.
    virtual int SetBasePos(const float* v);
    virtual int SetBaseVel(const float* v);
    virtual int SetBaseAcc(const float* v);
    virtual int SetBaseAlpha(float a);
    virtual int SetBaseAlphaVel(float v);
    virtual int SetBaseAlphaAcc(float a);
    virtual int SetStepPos(const float* v);
    virtual int SetStepVel(const float* v);
    virtual int SetStepAcc(const float* v);
    virtual int SetStepAlpha(float a);
    virtual int SetStepAlphaVel(float v);
    virtual int SetStepAlphaAcc(float a);
    virtual int SetSpawnPos(const float* v);
    virtual int SetSpawnVel(const float* v);
    virtual int SetSpawnAcc(const float* v);
    virtual int SetSpawnAlpha(float a);
    virtual int SetSpawnAlphaVel(float v);
    virtual int SetSpawnAlphaAcc(float a);
    virtual int SetSlaveMode(int32_t mode);
    virtual int SetFollowMaster(int32_t follow);
    // The owner must call this once per frame; the firing and finish checks depend on it and
    // nothing else advances the counter.
    virtual int CountUp();
    virtual int IsFinished();
    // 1 when the current counter is a firing frame, or on every frame when the interval is 0.
    virtual int IsFiringFrame();
    virtual int NeedAim(CGStage* stage);
    virtual int ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms, float step,
                                int32_t forced) = 0;
    // Plays the configured sound, resolving a name to an index on first use.
    virtual int DpPlayWav();

    int32_t GetCounter() const { return m_counter; }
    int32_t GetCount() const { return m_count; }
    int32_t GetInterval() const { return m_interval; }
    int32_t GetSpawns() const { return m_spawns; }
    int32_t GetPropCode() const { return m_propCode; }
    const CGStr& GetPropName() const { return m_propName; }
    int32_t GetMoveCategory() const { return m_moveCategory; }
    int32_t GetSoundIndex() const { return m_soundIndex; }
    const CGStr& GetSoundName() const { return m_soundName; }
    int32_t GetSlaveMode() const { return m_slaveMode; }
    int32_t GetFollowMaster() const { return m_followMaster; }
    int32_t GetAimMode() const { return m_aimMode; }
    const CGCoordinate& GetBase() const { return m_base; }
    const CGCoordinate& GetStep() const { return m_step; }
    const CGCoordinate& GetSpawn() const { return m_spawn; }

    // What differs between the three kinds: how a spawn is built, and the
    // class names their messages carry.
    struct Kind {
        const char* stageName;   // "CGComponentReplicator" or "CGEnemyReplicator"
        const char* propName;    // the class named by the missing-property message
        const char* execName;    // the class named by the build and request messages
    };

protected:
    // One firing into the given sheet fields; BuildSpawn makes each spawn.
    int Replicate(const Kind& kind, int32_t& sheetCategory, CGStr& sheetName, int32_t& sheetCode,
                  CGCoordinate& sheetCoord, CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms,
                  int32_t forced);
    // Returns a new component or null. On a failed request, Replicate deletes the result.
    virtual CGComponent* BuildSpawn(CGStage* stage, int32_t byName) = 0;

    // Frames counted by CountUp since InitMembers.
    int32_t m_counter;
    int32_t m_count;
    int32_t m_interval;
    int32_t m_spawns;
    // -1 selects building by m_propName; in that case an empty name makes each firing fail.
    int32_t m_propCode;
    CGStr m_propName;
    int32_t m_moveCategory;
    // -1 means resolve from m_soundName, -2 means silent, and any other value is an index into the
    // sound unit.
    int32_t m_soundIndex;
    CGStr m_soundName;
    // The coordinate each firing starts from. It changes between firings through m_step and
    // through AIM_FIRST.
    CGCoordinate m_base;
    // Added to m_base after each firing when the count is 2 or more.
    CGCoordinate m_step;
    // Added to the sheet between spawns of one firing when spawns is 2 or more.
    CGCoordinate m_spawn;
    // 1 attaches spawns to the owner as slaves instead of requesting them into the stage.
    int32_t m_slaveMode;
    // Passed to AddSlave. Together with slave mode 1, it keeps the owner's position out of the
    // sheet.
    int32_t m_followMaster;
    int32_t m_aimMode;
};

class CGComponentReplicator : public CGReplicator {
public:
    int ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms, float step,
                        int32_t forced) override;

protected:
    CGComponent* BuildSpawn(CGStage* stage, int32_t byName) override;

private:
    // Rewritten by each firing and read by BuildSpawn.
    _ReqSheetComponent m_sheet;
};

class CGEnemyReplicator : public CGReplicator {
public:
    int ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms, float step,
                        int32_t forced) override;

protected:
    CGComponent* BuildSpawn(CGStage* stage, int32_t byName) override;

private:
    _ReqSheetComponent m_sheet;
};

class CGEneShotReplicator : public CGReplicator {
public:
    int ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms, float step,
                        int32_t forced) override;

protected:
    CGComponent* BuildSpawn(CGStage* stage, int32_t byName) override;

private:
    _ReqSheetEneShot m_sheet;
};
