/*
 * A gtest fixture that runs the game under a private X display. SetUp starts the display and
 * checks that xdotool is there. Start ends any earlier game, clears its logs and launches a new
 * one. Running reaps the game with WNOHANG and keeps its status, which Ended and Ending read
 * later. The game's pid also names its process group, so kill(-game, …) reaches everything it
 * started; TearDown ends that group through End.
 */
#include "tests/support/GameOnX.h"

#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/Wait.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>

namespace mztest {

void GameOnX::SetUp()
{
    std::string why;
    ASSERT_TRUE(display.Start(&why)) << why;
    ASSERT_EQ(Xdo({"version"}), 0) << "xdotool is missing (package xdotool)";
}

void GameOnX::Start(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // A game from an earlier Start is ended and reaped first, so its status never carries over.
    End();
    m_ended = false;
    m_status = 0;
    // What a test reads of the game is this run's alone: an earlier run's
    // title line would pass for this one's before the game has removed it.
    std::remove("debug.log");
    std::remove("error.log");
    const std::string mark = "MZ_HOLD_MARK=";
    for (const std::string& e : env)
        if (e.compare(0, mark.size(), mark) == 0) std::remove(e.c_str() + mark.size());
    game = mzgame::StartGameOnX(args, env);
    ASSERT_GT(game, 0);
}

bool GameOnX::Running()
{
    if (game <= 0 || m_ended) return false;
    // WNOHANG returns 0 while the game runs, and m_status changes only when the game is actually
    // reaped. m_ended then stops any later wait on a pid that may be reused.
    if (waitpid(game, &m_status, WNOHANG) != game) return true;
    m_ended = true;
    return false;
}

int GameOnX::Ended()
{
    if (!WaitUntil([&] { return !Running(); })) return -1;
    // A game killed by SIGTERM (15) gives 143.
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
}

std::string GameOnX::Ending()
{
    std::string how = "the game still runs";
    if (!Running())
        how = WIFEXITED(m_status) ? "the game ended with " + std::to_string(WEXITSTATUS(m_status))
                                  : "the game was killed by signal " + std::to_string(WTERMSIG(m_status));
    return how + "\n" + ReadText("stderr.txt") + ReadLog("error.log");
}

bool GameOnX::GroupGone()
{
    // Signal 0 only probes the group; ESRCH means no process is left in it.
    return game > 0 && WaitUntil([&] { return kill(-game, 0) != 0 && errno == ESRCH; });
}

void GameOnX::End()
{
    if (game <= 0) return;
    kill(-game, SIGTERM);
    // The wait needs both the leader reaped and the group empty. Otherwise the whole group gets
    // SIGKILL and the leader is reaped with a blocking wait if it has not been reaped yet.
    if (!WaitUntil([&] { return !Running() && kill(-game, 0) != 0 && errno == ESRCH; })) {
        kill(-game, SIGKILL);
        if (Running()) waitpid(game, &m_status, 0);
        m_ended = true;
    }
    game = -1;
}

size_t FramesAfter(const std::string& after)
{
    const std::string log = ReadLog("debug.log");
    const size_t at = log.find(after);
    // Lines are counted from the first occurrence of `after` onward; the result is 0 when `after`
    // has not been logged.
    return at == std::string::npos ? 0 : Count(std::string_view(log).substr(at), "DIControl :");
}

}  // namespace mztest
