/*
 * Brings up, in the order the game does, the parts the content check reads scripts through: the
 * configuration from Tarvo.cfg, the default screen mode, an 800x600 window, the graphics layer on
 * that window, the movie layer and the sound unit. Start stops at the first part that fails and
 * puts its reason in error. Stop takes the parts down again, sound first and the window last.
 */
#include "content/check/ContentCheckHost.h"

#include <cstdlib>

#include <SDL.h>

#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/win/Window.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"

bool CContentCheckHost::Start(std::string& error)
{
    // The last argument 0 keeps any driver the environment already names, so these two apply only
    // when none was chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL would turn SIGINT and SIGTERM into a quit event, which the check,
    // reading scripts without an event loop, never sees: they keep their
    // default action and end it at once.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!config || !config->LoadConfig("Tarvo.cfg")) {
        error = "Tarvo.cfg cannot be read";
        return false;
    }
    CGScreenMode* mode = GetScreenMode();
    if (!mode || !mode->SetDefault()) {
        error = "no screen mode";
        return false;
    }
    WinWindowDesc desc{"MarzoletContentCheck", "content check", 800, 600, false, true, nullptr};
    HWND hwnd = CreateGameWindow(desc);
    if (!hwnd) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    // The window is kept as soon as it exists, so Stop, which checks m_window, also runs its
    // releases when a later step of Start fails.
    m_window = hwnd;
    CDGControl* dg = GetDGControl();
    // Initialize reports success as 1; any other value counts as a failure.
    if (!dg || dg->Initialize(hwnd, FALSE, 800, 600, 60, 0, FALSE, FALSE, FALSE, mode->GetDestRect()) != 1) {
        error = "the graphics layer cannot start";
        return false;
    }
    if (!GetDShowControl()->SetWindow(hwnd, WM_APP + 1)) {
        error = "the movie layer cannot start";
        return false;
    }
    CGSoundUnit* sound = GetSoundUnit();
    sound->SetWindow(hwnd);
    // 128 sound slots, the same limit each scene's sound use is checked against.
    if (!sound->Initialize(128)) {
        error = "the sound unit cannot start";
        return false;
    }
    return true;
}

void CContentCheckHost::Stop()
{
    // Without a window, Start never got past the window step; a second Stop also returns here,
    // because m_window is cleared at the end.
    if (!m_window) return;
    GetSoundUnit()->Release();
    GetDShowControl()->Release();
    ReleaseDGControl();
    ReleaseScreenMode();
    CGPropManager::ReleaseInstance();
    CGSystemConfig::ReleaseInstance();
    DestroyGameWindow(static_cast<HWND>(m_window));
    m_window = nullptr;
}
