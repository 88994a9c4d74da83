/*
 * Holds one run's character, score, spare ships, shield, options, flow and replay details in a
 * lazily created singleton, reached through plain setters and getters. Initialize resets the
 * spare-ships and credits settings to the GameRules defaults, then calls InitializeToReplay.
 * InitializeToReplay puts every per-run value back to its start and applies the per-character
 * adjustments. SetReplay instead installs a recorded file's settings, which the next
 * InitializeToReplay starts from. The constructor reads GameRules and ends in Initialize, so the
 * rules have to be loaded before the first GetInstance.
 */
#include "game/app/TarvoState.h"

#include "base/LogFile.h"
#include "game/actors/CmpBlackMask.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoConfig.h"

#include <new>

namespace {
// Null until the first GetInstance, and null again after ReleaseInstance.
CGTarvoState* g_tarvoState = nullptr;

// v + n, never below 0 (nor past the 32-bit range).
int32_t AddNotBelowZero(int32_t v, int32_t n)
{
    // The sum is widened to 64 bits so it cannot wrap: v = INT32_MAX with n = 1 clamps to
    // INT32_MAX, and v = 2 with n = -5 gives -3, which clamps to 0.
    int64_t sum = static_cast<int64_t>(v) + n;
    return sum < 0 ? 0 : static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
}
}

CGTarvoState* CGTarvoState::GetInstance()
{
    // With nothrow new a failed allocation leaves the pointer null, and the next call tries again.
    if (!g_tarvoState) g_tarvoState = new (std::nothrow) CGTarvoState();
    return g_tarvoState;
}

int CGTarvoState::ReleaseInstance()
{
    // Deleting a null pointer does nothing, so a second ReleaseInstance only returns 1.
    delete g_tarvoState;
    g_tarvoState = nullptr;
    return 1;
}

CGTarvoState::CGTarvoState()
    : m_score(0), m_jikiLeft(0), m_continued(0), m_replayType(0), m_replayFile(""), m_replayRank(1), m_flow(0),
      m_flowStock(0), m_character(1), m_shotLevel(0), m_shield(0), m_optionCount(0),
      m_jikiLeftSetting(GameRules.DEFAULT_JIKI_LEFT), m_creditsSetting(GameRules.DEFAULT_CREDIT_LAST)
{
    // Initialize calls CGTarvoConfig::GetInstance, so building the state also creates the config
    // singleton. If that fails, its result is ignored here and the members keep the values from
    // the initialiser list.
    Initialize(CHARACTER_SAYUKI);
}

CGTarvoState::~CGTarvoState() = default;

int CGTarvoState::SetCharacter(int32_t c) { m_character = c; return 1; }
int32_t CGTarvoState::GetCharacter() { return m_character; }
int CGTarvoState::SetShotLevel(int32_t n) { m_shotLevel = n; return 1; }

int CGTarvoState::AddShotLevel(int32_t n)
{
    m_shotLevel = AddNotBelowZero(m_shotLevel, n);
    return 1;
}

int32_t CGTarvoState::GetShotLevel() { return m_shotLevel; }
int CGTarvoState::SetScore(int64_t score) { m_score = score; return 1; }
int CGTarvoState::AddScore(int64_t n) { m_score += n; return 1; }
int64_t CGTarvoState::GetScore() { return m_score; }
int CGTarvoState::SetJikiLeft(int32_t n) { m_jikiLeft = n; return 1; }

int CGTarvoState::AddJikiLeft(int32_t n)
{
    m_jikiLeft = AddNotBelowZero(m_jikiLeft, n);
    return 1;
}

int32_t CGTarvoState::GetJikiLeft() { return m_jikiLeft; }
int CGTarvoState::SetContinued(int32_t flag) { m_continued = flag; return 1; }
int32_t CGTarvoState::GetContinued() { return m_continued; }

int CGTarvoState::SetReplay(int32_t type, const char* file, int32_t jikiLeft, int32_t credits, int32_t rank)
{
    m_replayType = type;
    // A null file is stored as "", which is what GetReplayFile reports for live play.
    m_replayFile = file ? file : "";
    m_replayRank = rank;
    m_jikiLeft = jikiLeft;
    // The current spare ships change at once too. A later InitializeToReplay sets m_jikiLeft again
    // from this setting.
    m_jikiLeftSetting = jikiLeft;
    m_creditsSetting = credits;
    // The credits left live with the game-over panel, from scene to scene.
    CGCmpBlackMask::SetCreditsLeft(credits);
    return 1;
}

int32_t CGTarvoState::GetReplayType() { return m_replayType; }

const char* CGTarvoState::GetReplayFile()
{
    const char* text = m_replayFile.GetText();
    // Callers never get null, whatever GetText returns.
    return text ? text : "";
}

int32_t CGTarvoState::GetReplayRank() { return m_replayRank; }
int CGTarvoState::SetShield(int32_t n) { m_shield = n; return 1; }
int CGTarvoState::SetOptionCount(int32_t n) { m_optionCount = n; return 1; }
int32_t CGTarvoState::GetShield() { return m_shield; }
int32_t CGTarvoState::GetOptionCount() { return m_optionCount; }
int CGTarvoState::SetFlow(int32_t n) { m_flow = n; return 1; }
int CGTarvoState::SetFlowStock(int32_t n) { m_flowStock = n; return 1; }

int CGTarvoState::InitializeToReplay(int32_t c)
{
    // This only requires the config singleton to exist, creating it if needed; the start values
    // themselves come from GameRules.
    if (!CGTarvoConfig::GetInstance()) return 0;
    m_score = 0;
    m_jikiLeft = m_jikiLeftSetting;
    m_character = c;
    m_continued = 0;
    m_flow = 0;
    m_flowStock = 0;
    m_shotLevel = GameRules.DEFAULT_SHOT_LEVEL;
    m_shield = 0;
    m_optionCount = 0;
    // Zounds starts with no spare ships, 4 options and a full shield. Misaki gets shot level 2 and
    // three quarters of her shield, Hitomi a full shield, and Sayuki keeps the defaults.
    switch (c) {
    case CHARACTER_ZOUNDS:
        m_jikiLeft = 0;
        m_optionCount = 4;
        m_shield = GameRules.ZOUNDS_SHIELD_MAX;
        break;
    case CHARACTER_MISAKI:
        m_shotLevel = 2;
        // The multiply is done in 64 bits so a large maximum cannot overflow. The division
        // truncates: a maximum of 100 gives 75, and a maximum of 10 gives 30 / 4 = 7.
        m_shield = static_cast<int32_t>((static_cast<int64_t>(GameRules.MISAKI_SHIELD_MAX) * 3) / 4);
        break;
    case CHARACTER_HITOMI:
        m_shield = GameRules.HITOMI_SHIELD_MAX;
        break;
    default:
        break;
    }
    return 1;
}

int CGTarvoState::Initialize(int32_t c)
{
    // These overwrite whatever a previous SetReplay left, so a live run always starts from the
    // rule defaults.
    m_jikiLeftSetting = GameRules.DEFAULT_JIKI_LEFT;
    m_creditsSetting = GameRules.DEFAULT_CREDIT_LAST;
    if (!InitializeToReplay(c)) {
        PrintError("CGTarvoState::Initialize : InitializeToReplay()に失敗しました。\n");
        return 0;
    }
    m_replayType = REPLAY_NONE;
    m_replayFile = "";
    m_character = c;
    m_replayRank = 1;
    return 1;
}

int CGTarvoState::AddClearBonus(int32_t, int32_t itemCount)
{
    m_score += GameRules.CLEAR_BONUS;
    // A 32-bit product, as the bonus has always been counted, sign-extended.
    auto product = static_cast<int32_t>(static_cast<uint32_t>(itemCount) * static_cast<uint32_t>(GameRules.ITEM_BONUS_RATIO));
    m_score += product;
    return 1;
}
