/*
 * Produces scripted key input for automated game runs. Autopilot plays from the title through
 * character select, the stages, name entry and ranking, while ReplayChooser only steers the title
 * and replay menus to one chosen replay. Each Next call looks at the current scene code and that
 * scene's frame count and returns the keys to hold for that call. Menu keys go through Tap, which
 * flips a stored pressed flag on every call, so a key alternates between held and released and
 * each hold counts as a fresh press. RunSums records, after each scene call, a checksum of the
 * current scene while a run is in progress.
 */
#include "tests/support/Autopilot.h"

#include "game/app/GameRules.h"
#include "game/scenes/CharacterSelect.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/Title.h"
#include "platform/win/Keyboard.h"

#include <cmath>

namespace mzgame {

namespace {

// The keys of Tarvo.cfg: shot and decide, weapon, bomb, pause, conversations.
constexpr int kShot = 'Z', kWeapon = 'X', kBomb = 'C', kPause = 'P', kTalk = 'V';

// True for scene codes from character select to name entry; this relies on those codes forming one
// contiguous range.
bool IsRunScene(int32_t code)
{
    return code >= STAGE_CHARACTER_SELECT && code <= STAGE_NAME_ENTRY;
}

// Where a character sits on the name entry's grid.
bool CellOf(const CGCmpNameInput& input, char c, int32_t& column, int32_t& row)
{
    // Scans the 11 by 4 grid row by row. On success, column and row hold the cell; on failure they
    // are left at 11 and 4, so callers must check the result.
    for (row = 0; row < 4; ++row)
        for (column = 0; column < 11; ++column)
            if (input.CellAt(column, row) == c) return true;
    return false;
}

}  // namespace

// The key is held on one call and absent on the next, so a menu that reacts only to new presses
// sees each tap.
Keys Autopilot::Tap(int vk)
{
    m_pressed = !m_pressed;
    return m_pressed ? Keys{vk} : Keys{};
}

Keys Autopilot::Next(GameRun& run)
{
    CGStage* scene = run.Scene();
    const int f = run.SceneFrames();
    switch (run.Code()) {
    case STAGE_TITLE: {
        auto* title = dynamic_cast<CGTitle*>(scene);
        // Waits until the title reaches step 1 and has run 20 frames, and presses only while the
        // game holds exactly one code.
        if (title && title->GetStep() == 1 && f >= 20 && run.Game()->codes.size() == 1) return Tap(kShot);
        return {};
    }
    case STAGE_CHARACTER_SELECT: {
        auto* select = dynamic_cast<CGCharacterSelect*>(scene);
        if (!select || f < 20) return {};
        // Taps right until the selected character equals m_character, then decides with shot.
        return Tap(select->GetSelected() != m_character ? VK_RIGHT : kShot);
    }
    case STAGE_NAME_ENTRY: return NameEntry(run);
    case STAGE_RANKING: {
        auto* ranking = dynamic_cast<CGRanking*>(scene);
        // The ranking is left with shot only once it reaches step 3.
        return ranking && ranking->GetStep() == 3 ? Tap(kShot) : Keys{};
    }
    default:
        // All stages from 1 to 6 share the same play pattern.
        if (run.Code() >= STAGE_1 && run.Code() <= STAGE_6) return Stage(run);
        return {};
    }
}

Keys Autopilot::Stage(GameRun& run)
{
    auto* scene = dynamic_cast<CGStageCommon*>(run.Scene());
    if (!scene) return {};
    const int f = run.SceneFrames();
    if (scene->GetPause()) {
        // The pause panel reads no key while it fades in (43 frames): then
        // the cursor up to "continue" and decide, pressed until it fades out.
        if (++m_pausedFrames < 45) return {};
        // Alternating on the counter's parity makes up and shot new presses every other frame.
        return m_pausedFrames % 2 ? Keys{VK_UP, kShot} : Keys{};
    }
    // The counter is reset on any unpaused frame, so a later pause waits through its full fade
    // again.
    m_pausedFrames = 0;
    // A single pause at frame 900 of stage 3 exercises the pause panel.
    if (run.Code() == STAGE_3 && f == 900) return {kPause};
    Keys keys{kTalk};
    // Talk is always held. Shot is held 5 frames of every 8, weapon the last 30 of every 150, and
    // bomb the first 2 of every 173. At frame 125, shot is off (125 % 8 = 5), weapon is on (125 %
    // 150 = 125, which is at least 120), and bomb is off.
    if (f % 8 < 5) keys.push_back(kShot);
    if (f % 150 >= 120) keys.push_back(kWeapon);
    if (f % 173 < 2) keys.push_back(kBomb);
    // Loops around the screen, eight directions of 45 frames each.
    static const int kLoop[8][2] = {{VK_UP, 0}, {VK_UP, VK_RIGHT}, {VK_RIGHT, 0}, {VK_DOWN, VK_RIGHT},
                                    {VK_DOWN, 0}, {VK_DOWN, VK_LEFT}, {VK_LEFT, 0}, {VK_UP, VK_LEFT}};
    // Frame 100 picks direction 100 / 45 = 2, which is right. Movement is held only for the first
    // 60 of every 90 frames, and 100 % 90 = 10, so the key is pressed.
    const int* dir = kLoop[(f / 45) % 8];
    if (f % 90 < 60) {
        keys.push_back(dir[0]);
        if (dir[1]) keys.push_back(dir[1]);
    }
    return keys;
}

Keys Autopilot::NameEntry(GameRun& run)
{
    auto* entry = dynamic_cast<CGNameEntry*>(run.Scene());
    CGCmpNameInput* input = entry ? entry->GetNameInput() : nullptr;
    // Keys are sent only while the input state is 0.
    if (!input || input->GetInputState() != 0) return {};
    // The cursor glides between cells; it reads the keys only once it rests.
    const int32_t column = input->GetColumn(), row = input->GetRow();
    if (std::fabs(input->GetPos(0) - CGCmpNameInput::CellX(column)) > 0.01f ||
        std::fabs(input->GetPos(1) - CGCmpNameInput::CellY(row)) > 0.01f) {
        // Clearing the toggle makes the first Tap after the cursor stops a press rather than a
        // release.
        m_pressed = false;
        return {};
    }
    int32_t tc = 10, tr = 3;  // END once the name is typed
    const size_t typed = static_cast<size_t>(input->GetLength());
    // A letter that CellOf cannot find sends nothing.
    if (typed < m_name.size() && !CellOf(*input, m_name[typed], tc, tr)) return {};
    // Rows are matched before columns. For example, from column 2, row 0 toward END at 10, 3, it
    // taps down until row 3 and then right until column 10.
    if (tc == column && tr == row) return Tap(kShot);
    if (tr < row) return Tap(VK_UP);
    if (tr > row) return Tap(VK_DOWN);
    return Tap(tc > column ? VK_RIGHT : VK_LEFT);
}

Keys ReplayChooser::Tap(int vk)
{
    m_pressed = !m_pressed;
    return m_pressed ? Keys{vk} : Keys{};
}

Keys ReplayChooser::Next(GameRun& run)
{
    // Once character select has been seen, the chooser returns no keys for good.
    if (m_chosen) return {};
    CGStage* scene = run.Scene();
    switch (run.Code()) {
    case STAGE_TITLE: {
        auto* title = dynamic_cast<CGTitle*>(scene);
        if (!title || title->GetStep() != 1 || run.SceneFrames() < 20) return {};
        // Taps down until the title cursor rests on TITLE_REPLAY, then decides with Z.
        return Tap(title->GetSelector()->GetCursor() != TITLE_REPLAY ? VK_DOWN : 'Z');
    }
    case STAGE_SELECT_REPLAY: {
        auto* select = dynamic_cast<CGRanking*>(scene);
        if (!select || select->GetStep() != 3) return {};
        // Kind is matched before place: right until the kind matches, then down until the place
        // matches, then Z.
        if (select->GetKind() != m_kind) return Tap(VK_RIGHT);
        if (select->GetPlace() != m_place) return Tap(VK_DOWN);
        return Tap('Z');
    }
    case STAGE_CHARACTER_SELECT:
        m_chosen = true;
        return {};
    default: return {};
    }
}

void RunSums::After(GameRun& run, int32_t ranCode)
{
    // Recording starts at the call where character select was the scene just run. It stops for
    // good at the first call where either the scene just run or the current scene falls outside
    // the run range.
    if (m_done) return;
    if (!m_started) {
        if (ranCode != STAGE_CHARACTER_SELECT) return;
        m_started = true;
    }
    if (!IsRunScene(ranCode) || !IsRunScene(run.Code())) {
        m_done = true;
        return;
    }
    // Each entry pairs the current code and event step with a checksum of the current scene.
    sums.push_back({run.Code(), run.Scene()->GetEventStep(), Checksum(run.Scene(), run.Code())});
}

}  // namespace mzgame
