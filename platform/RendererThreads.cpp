/*
 * Sets LP_NUM_THREADS to "0" when the environment lacks it, remembering whether the user set it,
 * so the log note can say whose value it is.
 */
#include "platform/RendererThreads.h"

#include <cstdlib>

namespace {

const char kVariable[] = "LP_NUM_THREADS";
bool g_users = false;

}  // namespace

void KeepRendererOnCallingThread()
{
    // Checked before setenv, which would otherwise make the variable always present.
    g_users = std::getenv(kVariable) != nullptr;
    if (!g_users) setenv(kVariable, "0", 0);
}

std::string RendererThreadsNote()
{
    const char* value = std::getenv(kVariable);
    std::string note = std::string("ソフトウェア描画のスレッド ") + kVariable + "=" + (value ? value : "(なし)");
    if (g_users) note += "(利用者の指定)";
    return note;
}
