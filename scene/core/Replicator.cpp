/*
 * Fires a spawner attached to a component. Each call to ExecReplication fills the subclass's
 * request sheet from the base coordinate, adds an aim angle and the owner's position and alpha,
 * then builds m_spawns components through the subclass's BuildSpawn. Each spawn is either attached
 * to the owner as a slave or requested into the stage, and successive spawns are spread by
 * m_spawn. After a firing the sound plays and, for multi-firing runs, the base advances by m_step.
 * The frame counter only moves through CountUp, called by the owner; IsFiringFrame and IsFinished
 * read it.
 */
#include "scene/core/Replicator.h"

#include <cstdint>

#include "base/LogFile.h"
#include "media/av/SoundUnit.h"
#include "scene/core/Component.h"
#include "scene/core/Stage.h"

namespace {

// Adds every position, velocity and acceleration axis and the three alpha values of from into to.
// Used both to spread spawns within one firing (m_spawn) and to move the base between firings
// (m_step).
void AddSix(CGCoordinate& to, const CGCoordinate& from)
{
    for (int32_t i = 0; i < COORD_AXES; ++i) to.AddPos(i, from.GetPos(i));
    for (int32_t i = 0; i < COORD_AXES; ++i) to.AddVel(i, from.GetVel(i));
    for (int32_t i = 0; i < COORD_AXES; ++i) to.AddAcc(i, from.GetAcc(i));
    to.AddAlpha(from.GetAlpha());
    to.AddAlphaVel(from.GetAlphaVel());
    to.AddAlphaAcc(from.GetAlphaAcc());
}

// Calls the given six-float setter with v[0] to v[5]. A null v returns 0 and leaves c untouched;
// otherwise the setter's own result is ignored and 1 is returned.
int SetSix(int (CGCoordinate::*set)(float, float, float, float, float, float), CGCoordinate& c, const float* v)
{
    if (!v) return 0;
    (c.*set)(v[0], v[1], v[2], v[3], v[4], v[5]);
    return 1;
}

// The message class names for each kind, in the order stageName, propName, execName.
const CGReplicator::Kind kComponentKind{"CGComponentReplicator", "CGComponentReplicator", "CGComponentReplicator"};
const CGReplicator::Kind kEnemyKind{"CGEnemyReplicator", "CGEnemyReplicator", "CGEneShotReplicator"};
const CGReplicator::Kind kEneShotKind{"CGEnemyReplicator", "CGEneShotReplicator", "CGEneShotReplicator"};

}  // namespace

// m_moveCategory is set only here and not in InitMembers, so Initialize keeps the category.
CGReplicator::CGReplicator() : m_moveCategory(-1)
{
    InitMembers();
}

CGReplicator::~CGReplicator() = default;

// A propCode of -1 means the property is looked up by name. A soundIndex of -1 means the sound is
// not resolved yet. The counter restarts at 0, so firing begins on the next frame.
int CGReplicator::InitMembers()
{
    m_counter = 0;
    m_count = 0;
    m_interval = 0;
    m_spawns = 0;
    m_propCode = -1;
    m_propName.Clear();
    m_soundIndex = -1;
    m_soundName.Clear();
    m_base.Initiailze();
    m_step.Initiailze();
    m_spawn.Initiailze();
    m_slaveMode = 0;
    m_followMaster = 1;
    m_aimMode = AIM_NONE;
    return 1;
}

int CGReplicator::Initialize()
{
    return InitMembers();
}

// The counter is not reset, so changing the count mid-run takes effect against frames already
// counted.
int CGReplicator::SetCount(int32_t count, int32_t interval, int32_t spawns)
{
    m_count = count;
    m_interval = interval;
    m_spawns = spawns;
    return 1;
}

int CGReplicator::SetAimMode(int32_t mode)
{
    m_aimMode = mode;
    return 1;
}

int CGReplicator::SetPropCode(int32_t code)
{
    m_propCode = code;
    return 1;
}

int CGReplicator::SetPropName(const char* name)
{
    m_propName = name;
    return 1;
}

int CGReplicator::SetSoundIndex(int32_t index)
{
    m_soundIndex = index;
    return 1;
}

int CGReplicator::SetSoundName(const char* name)
{
    m_soundName = name;
    return 1;
}

int CGReplicator::SetMoveCategory(int32_t category)
{
    m_moveCategory = category;
    return 1;
}

int CGReplicator::SetBasePos(const float* v) { return SetSix(&CGCoordinate::SetPos, m_base, v); }
int CGReplicator::SetBaseVel(const float* v) { return SetSix(&CGCoordinate::SetVel, m_base, v); }
int CGReplicator::SetBaseAcc(const float* v) { return SetSix(&CGCoordinate::SetAcc, m_base, v); }
int CGReplicator::SetBaseAlpha(float a) { return m_base.SetAlpha(a); }
int CGReplicator::SetBaseAlphaVel(float v) { return m_base.SetAlphaVel(v); }
int CGReplicator::SetBaseAlphaAcc(float a) { return m_base.SetAlphaAcc(a); }
int CGReplicator::SetStepPos(const float* v) { return SetSix(&CGCoordinate::SetPos, m_step, v); }
int CGReplicator::SetStepVel(const float* v) { return SetSix(&CGCoordinate::SetVel, m_step, v); }
int CGReplicator::SetStepAcc(const float* v) { return SetSix(&CGCoordinate::SetAcc, m_step, v); }
int CGReplicator::SetStepAlpha(float a) { return m_step.SetAlpha(a); }
int CGReplicator::SetStepAlphaVel(float v) { return m_step.SetAlphaVel(v); }
int CGReplicator::SetStepAlphaAcc(float a) { return m_step.SetAlphaAcc(a); }
int CGReplicator::SetSpawnPos(const float* v) { return SetSix(&CGCoordinate::SetPos, m_spawn, v); }
int CGReplicator::SetSpawnVel(const float* v) { return SetSix(&CGCoordinate::SetVel, m_spawn, v); }
int CGReplicator::SetSpawnAcc(const float* v) { return SetSix(&CGCoordinate::SetAcc, m_spawn, v); }
int CGReplicator::SetSpawnAlpha(float a) { return m_spawn.SetAlpha(a); }
int CGReplicator::SetSpawnAlphaVel(float v) { return m_spawn.SetAlphaVel(v); }
int CGReplicator::SetSpawnAlphaAcc(float a) { return m_spawn.SetAlphaAcc(a); }

int CGReplicator::SetSlaveMode(int32_t mode)
{
    m_slaveMode = mode;
    return 1;
}

int CGReplicator::SetFollowMaster(int32_t follow)
{
    m_followMaster = follow;
    return 1;
}

int CGReplicator::CountUp()
{
    ++m_counter;
    return 1;
}

// For example, count 3 and interval 10 finish once the counter reaches 30. A count of 0 or an
// interval of 0 is finished from the start.
int CGReplicator::IsFinished()
{
    // Widened: a large count times interval must not wrap.
    return static_cast<int64_t>(m_counter) >= static_cast<int64_t>(m_interval) * m_count ? 1 : 0;
}

// With an interval of 0 every frame fires. Otherwise firing happens at counter 0, interval,
// 2×interval and so on; for example, interval 10 fires at 0, 10 and 20.
int CGReplicator::IsFiringFrame()
{
    if (m_interval == 0) return 1;
    return m_counter % m_interval == 0 ? 1 : 0;
}

// Needs a stage with a player 0 component. AIM_EVERY aims on each call and AIM_FIRST only while
// the counter is 0; any other mode never aims.
int CGReplicator::NeedAim(CGStage* stage)
{
    if (!stage || !stage->GetJiki(0)) return 0;
    if (m_aimMode == AIM_EVERY) return 1;
    return m_aimMode == AIM_FIRST && m_counter == 0 ? 1 : 0;
}

// m_soundIndex -2 means no sound, and playback is skipped with success. -1 resolves the name once
// and caches the index. An empty name or a failed lookup stores -2 for good, so later calls do no
// lookup.
int CGReplicator::DpPlayWav()
{
    if (m_soundIndex == -2) return 1;
    if (m_soundIndex == -1) {
        if (m_soundName.GetLength() == 0) {
            m_soundIndex = -2;
            return 1;
        }
        CGSoundUnit* unit = GetSoundUnit();
        int32_t index = unit ? unit->GetIndex(m_soundName.GetText()) : -1;
        if (index < 0) {
            m_soundIndex = -2;
            return 1;
        }
        m_soundIndex = index;
    }
    CGSoundUnit* unit = GetSoundUnit();
    if (!unit || !unit->Play(m_soundIndex, 0)) {
        PrintError("CGReplicator::DpPlayWav : 音声の再生に失敗しました。index=%d\n", m_soundIndex);
        return 0;
    }
    return 1;
}

// Non-firing frames return 1 with nothing done. The sheet fields are references into the
// subclass's own sheet, which its BuildSpawn reads.
int CGReplicator::Replicate(const Kind& kind, int32_t& sheetCategory, CGStr& sheetName, int32_t& sheetCode,
                            CGCoordinate& sheetCoord, CGStage* stage, CGComponent* owner, int32_t fromCategory,
                            uint32_t ms, int32_t forced)
{
    if (!IsFiringFrame()) return 1;
    if (!stage) {
        PrintError("%s : ステージにNULLが指定されました。\n", kind.stageName);
        return 0;
    }
    sheetCategory = m_moveCategory;
    sheetCode = m_propCode;
    // The name is copied only when building by name. With a code set, sheetName keeps whatever it
    // held before.
    if (m_propCode == -1) {
        if (m_propName.GetLength() == 0) {
            PrintError("%s : 特性コード・特性名称が設定されていません。\n", kind.propName);
            return 0;
        }
        sheetName = m_propName;
    }
    // The sheet restarts from the base on each firing, so the m_spawn spread of one firing does
    // not carry into the next.
    sheetCoord = m_base;

    // The owner's XY angle to the player is added to the Y velocity component. AIM_EVERY changes
    // only this firing's sheet. AIM_FIRST adds the angle into m_base, so every later firing keeps
    // it.
    if (owner && NeedAim(stage)) {
        CGComponent* jiki = stage->GetJiki(0);
        float angle = owner->GetCoordinate()->GetXYAngleTo(jiki->GetCoordinate());
        if (m_aimMode == AIM_EVERY) {
            sheetCoord.AddVel(AXIS_Y, angle);
        } else {
            m_base.AddVel(AXIS_Y, angle);
            sheetCoord.SetVel(AXIS_Y, m_base.GetVel(AXIS_Y));
        }
    }
    if (owner) {
        // Positions stay relative, with no owner position added, only when the spawn is a slave
        // that follows its master. Alpha is always added.
        if (!(m_slaveMode == 1 && m_followMaster == 1)) {
            for (int32_t i = 0; i < COORD_AXES; ++i) sheetCoord.AddPos(i, owner->GetGlobalPos(i));
        }
        sheetCoord.AddAlpha(owner->GetAlpha());
    }

    int32_t byName = m_propCode == -1 ? 1 : 0;
    // A failure deletes the failed spawn and returns 0. Spawns already requested in this firing
    // stay, and the sound and base step are skipped.
    for (int32_t n = 0; n < m_spawns; ++n) {
        CGComponent* spawn = BuildSpawn(stage, byName);
        if (!spawn) {
            PrintError("%s::ExecReplication : コンポーネントの構築に失敗しました。\n", kind.execName);
            return 0;
        }
        spawn->SetMoveCategory(sheetCategory);
        int ok;
        if (m_slaveMode == 1) {
            // Slave mode with no owner counts as a failed request.
            ok = owner && owner->AddSlave(spawn, m_followMaster) >= 0;
        } else {
            ok = stage->Request(sheetCategory, spawn, fromCategory, ms, forced);
        }
        if (!ok) {
            PrintError("%s::ExecReplication : リクエストに失敗しました。\n", kind.execName);
            delete spawn;
            return 0;
        }
        // For example, 3 spawns with a spawn position x of 10 come out at base x, base x + 10 and
        // base x + 20.
        if (m_spawns >= 2) AddSix(sheetCoord, m_spawn);
    }
    // "Repolicator" is this line as it has always been logged; kept.
    if (!DpPlayWav()) PrintError("CGEneShotRepolicator::ExecReplication : 音声の再生に失敗しました。\n");
    // A single-firing run never moves its base. A failed sound does not fail the firing.
    if (m_count >= 2) AddSix(m_base, m_step);
    return 1;
}

// The step argument is not used by any of the three kinds.
int CGComponentReplicator::ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms,
                                           float, int32_t forced)
{
    return Replicate(kComponentKind, m_sheet.moveCategory, m_sheet.propName, m_sheet.propCode, m_sheet.coordinate,
                     stage, owner, fromCategory, ms, forced);
}

// Built into a stage component from this replicator's sheet. byName is 1 when no property code is
// set.
CGComponent* CGComponentReplicator::BuildSpawn(CGStage* stage, int32_t byName)
{
    return stage->BuildComponent(&m_sheet, byName);
}

int CGEnemyReplicator::ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms, float,
                                       int32_t forced)
{
    return Replicate(kEnemyKind, m_sheet.moveCategory, m_sheet.propName, m_sheet.propCode, m_sheet.coordinate, stage,
                     owner, fromCategory, ms, forced);
}

// Built as an enemy from the same sheet layout as plain components.
CGComponent* CGEnemyReplicator::BuildSpawn(CGStage* stage, int32_t byName)
{
    return stage->BuildEnemy(&m_sheet, byName);
}

int CGEneShotReplicator::ExecReplication(CGStage* stage, CGComponent* owner, int32_t fromCategory, uint32_t ms, float,
                                         int32_t forced)
{
    return Replicate(kEneShotKind, m_sheet.moveCategory, m_sheet.propName, m_sheet.propCode, m_sheet.coordinate,
                     stage, owner, fromCategory, ms, forced);
}

// Built as an enemy shot from the shot sheet, which has no item fields.
CGComponent* CGEneShotReplicator::BuildSpawn(CGStage* stage, int32_t byName)
{
    return stage->BuildEneShot(&m_sheet, byName);
}
