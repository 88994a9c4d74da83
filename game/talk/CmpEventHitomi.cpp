/*
 * Plays one of Hitomi's 17 scripted conversations. kScripts maps each id to its generated step
 * table, and Move sends the stored id to its Move_ScenarioN, which runs one step of that table
 * through RunTalkStep with the shared member set. SetScenarioID must come before Move, and an id
 * outside 0 to 16 makes Move log and return 0. The balloon set-ups always use scenario 0's table,
 * and InitMembers and ReleaseMembers clear both the id and the members.
 */
#include "game/talk/CmpEventHitomi.h"

#include "base/LogFile.h"
#include "game/talk/TalkScriptsGen.h"

namespace {

// The X-macro lists the scripts in order 0 to 16, so each table index equals its scenario id and
// the count matches kScenarioCount.
#define TARVO_HITOMI_SCRIPT(n) &kTalkHitomi##n,
const TalkScript* const kScripts[CGCmpEventHitomi::kScenarioCount] = {TARVO_HITOMI_SCENARIOS(TARVO_HITOMI_SCRIPT)};
#undef TARVO_HITOMI_SCRIPT

}  // namespace

// A0 to A2 are cleared with the other members: only AppearBaloonAt writes them,
// and a scenario must never find a stale one.
CGCmpEventHitomi::CGCmpEventHitomi()
{
    CGCmpEventHitomi::InitMembers();
}

CGCmpEventHitomi::~CGCmpEventHitomi()
{
    CGCmpEventHitomi::ReleaseMembers();
}

int CGCmpEventHitomi::InitMembers()
{
    m_scenario = 0;
    m_members.Clear();
    return 1;
}

int CGCmpEventHitomi::ReleaseMembers()
{
    m_scenario = 0;
    m_members.Clear();
    return CGComponent::ReleaseMembers();
}

int CGCmpEventHitomi::Initialize()
{
    // Only the members are cleared here, so an id set before Initialize survives it.
    m_members.Clear();
    return CGComponent::Initialize();
}

int CGCmpEventHitomi::SetScenarioID(int32_t id)
{
    m_scenario = id;
    return 1;
}

const TalkScript* CGCmpEventHitomi::GetScript(int32_t id)
{
    // An id outside 0 to kScenarioCount-1 returns null instead of reading past the table.
    return id >= 0 && id < kScenarioCount ? kScripts[id] : nullptr;
}

int CGCmpEventHitomi::Move(uint32_t ms, float step)
{
    int result = 0;
    switch (m_scenario) {
#define TARVO_HITOMI_CASE(n) \
    case n:                  \
        result = Move_Scenario##n(ms, step); \
        break;
        TARVO_HITOMI_SCENARIOS(TARVO_HITOMI_CASE)
#undef TARVO_HITOMI_CASE
    default:
        PrintError("CGCmpEventHitomi::Move : 不正なシナリオIDが指定されました。(%d)\n", m_scenario);
        break;
    }
    // A bad id leaves result at 0, so it logs both the invalid-id message and the failure message.
    if (result) return 1;
    PrintError("CGCmpEventHitomi::Move : %d の Move で失敗しました。\n", m_scenario);
    return 0;
}

#define TARVO_HITOMI_DEFINE(n)                                          \
    int CGCmpEventHitomi::Move_Scenario##n(uint32_t, float)             \
    {                                                                   \
        return RunTalkStep(*this, kTalkHitomi##n, m_members, *this);    \
    }
TARVO_HITOMI_SCENARIOS(TARVO_HITOMI_DEFINE)
#undef TARVO_HITOMI_DEFINE

// The set-ups are the same in every scenario.
int CGCmpEventHitomi::AppearBaloon1(int32_t step)
{
    return RunTalkSetup(*this, kTalkHitomi0, m_members, *this, 1, step, 0);
}

int CGCmpEventHitomi::AppearBaloon2(int32_t step)
{
    return RunTalkSetup(*this, kTalkHitomi0, m_members, *this, 2, step, 0);
}

int CGCmpEventHitomi::AppearBaloonAt(int32_t step, int32_t index, uint32_t colour)
{
    // Uses scenario 0's table like the other set-ups, passing the balloon index and text colour
    // through.
    return RunTalkSetupAt(*this, kTalkHitomi0, m_members, *this, step, index, colour);
}
