#include "platform/win/Window.h"

#include "platform/Cp932.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/QuitSignals.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct WinWindow {
    SDL_Window* sdl = nullptr;
    HostedGLSurface* hosted = nullptr;
    std::string className;
    WNDPROC proc = nullptr;
    bool visible = false;
};

namespace {

std::mutex g_queueLock;
std::deque<MSG> g_queue;
HWND g_main = nullptr;  // the window that receives WM_CLOSE for SDL_QUIT

void post(const MSG& m)
{
    std::lock_guard<std::mutex> guard(g_queueLock);
    g_queue.push_back(m);
}

bool takeFirst(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove)
{
    std::lock_guard<std::mutex> guard(g_queueLock);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (hwnd && it->hwnd && it->hwnd != hwnd) continue;
        if ((lo || hi) && it->message != WM_QUIT && (it->message < lo || it->message > hi)) continue;
        if (out) *out = *it;
        if (remove) g_queue.erase(it);
        return true;
    }
    return false;
}

// The display's video and events for this process. An X server can drop a
// connection as it opens while other clients come and go (Xvfb, under load):
// the display is asked twice more before the program gives up on it.
bool InitVideo()
{
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        if (attempt == 3) return false;
        SDL_Delay(50);
    }
}

bool headless()
{
    const char* drv = getenv("SDL_VIDEODRIVER");
    if (drv && (strcmp(drv, "offscreen") == 0 || strcmp(drv, "dummy") == 0)) return true;
    return getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr;
}

} // namespace

HWND CreateGameWindow(const WinWindowDesc& desc)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !InitVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.openGL) flags |= SDL_WINDOW_OPENGL;
    if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string title = Cp932ToUtf8(desc.title ? desc.title : "");
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       desc.clientWidth > 0 ? desc.clientWidth : 1,
                                       desc.clientHeight > 0 ? desc.clientHeight : 1, flags);
    if (!sdl) return nullptr;
    auto* w = new WinWindow;
    w->sdl = sdl;
    w->className = desc.className ? desc.className : "";
    w->proc = desc.proc;
    SDL_SetWindowData(sdl, "hwnd", w);
    if (!g_main) g_main = w;
    if (w->proc) w->proc(w, WM_CREATE, 0, 0);
    return w;
}

void DestroyGameWindow(HWND hwnd)
{
    if (!hwnd) return;
    if (hwnd->proc) hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> guard(g_queueLock);
        for (auto it = g_queue.begin(); it != g_queue.end();) {
            if (it->hwnd == hwnd) it = g_queue.erase(it);
            else ++it;
        }
    }
    if (g_main == hwnd) g_main = nullptr;
    if (hwnd->sdl) SDL_DestroyWindow(hwnd->sdl);
    delete hwnd;
}

SDL_Window* GetSDLWindow(HWND hwnd)
{
    return hwnd ? hwnd->sdl : nullptr;
}

HWND CreateHostedWindow(HostedGLSurface* surface, const char* className)
{
    if (!surface) return nullptr;
    auto* w = new WinWindow;
    w->hosted = surface;
    w->className = className ? className : "";
    w->visible = true;  // the host shows it
    return w;
}

HostedGLSurface* GetHostedSurface(HWND hwnd)
{
    return hwnd ? hwnd->hosted : nullptr;
}

const char* GetWindowClassName(HWND hwnd)
{
    return hwnd ? hwnd->className.c_str() : "";
}

BOOL ShowWindow(HWND hwnd, int cmd)
{
    if (!hwnd) return FALSE;
    BOOL was = hwnd->visible;
    if (!hwnd->sdl) return was;  // a hosted surface is shown by its host
    if (cmd == SW_HIDE) {
        SDL_HideWindow(hwnd->sdl);
        hwnd->visible = false;
    } else {
        SDL_ShowWindow(hwnd->sdl);
        hwnd->visible = true;
    }
    return was;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return hwnd && hwnd->visible ? TRUE : FALSE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!hwnd || !rect) return FALSE;
    int w = 0, h = 0;
    if (hwnd->hosted)
        hwnd->hosted->GetDrawableSize(&w, &h);
    else
        SDL_GetWindowSize(hwnd->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL SetClientSize(HWND hwnd, int width, int height)
{
    if (!hwnd || !hwnd->sdl || width <= 0 || height <= 0) return FALSE;
    SDL_SetWindowSize(hwnd->sdl, width, height);
    return TRUE;
}

BOOL SetFocus(HWND hwnd)
{
    if (!hwnd || !hwnd->sdl) return FALSE;
    SDL_RaiseWindow(hwnd->sdl);
    return TRUE;
}

int ShowCursor(BOOL show)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return show ? 0 : -1;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return show ? 0 : -1;
}

namespace {

// One SDL event into the queue, or into the key state.
void QueueEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        if (g_main) post(MSG{g_main, WM_CLOSE, 0, 0});
        else post(MSG{nullptr, WM_QUIT, 0, 0});
        break;
    case SDL_WINDOWEVENT: {
        SDL_Window* sw = SDL_GetWindowFromID(e.window.windowID);
        HWND h = sw ? static_cast<HWND>(SDL_GetWindowData(sw, "hwnd")) : nullptr;
        if (!h) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) post(MSG{h, WM_CLOSE, 0, 0});
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) post(MSG{h, WM_ACTIVATEAPP, 1, 0});
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) post(MSG{h, WM_ACTIVATEAPP, 0, 0});
        break;
    }
    case SDL_KEYDOWN:
        // Keys are read as state (GetAsyncKeyState), never as messages: the main
        // loop takes one message a frame, and a queue of key repeats would hold
        // back a WM_CLOSE behind it.
        NoteKeyDown(e.key.keysym.scancode);
        break;
    default:
        break;
    }
}

} // namespace

void PumpWindowEvents()
{
    if (TakeQuitRequest()) {
        if (g_main) post(MSG{g_main, WM_CLOSE, 0, 0});
        else post(MSG{nullptr, WM_QUIT, 0, 0});
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) QueueEvent(e);
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    PumpWindowEvents();
    return takeFirst(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    MSG m{};
    while (!takeFirst(&m, hwnd, filterMin, filterMax, true)) {
        if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_WaitEventTimeout(nullptr, 10);
        else SDL_Delay(10);
        PumpWindowEvents();
    }
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg || !msg->hwnd || !msg->hwnd->proc) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    post(MSG{hwnd, message, wParam, lParam});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    post(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

namespace {

// The window of a message box: its picture, and what mouse and keys do to it.
class BoxWindow {
public:
    BoxWindow(SDL_Window* window, MessageBoxView& view, UINT type) : m_window(window), m_view(view), m_type(type) {}

    // Runs until a button is pressed, the box is closed or the program is
    // asked to quit; events of the program's other windows go to the queue.
    int Run()
    {
        Paint();
        const Uint32 id = SDL_GetWindowID(m_window);
        for (;;) {
            // A quit signal reaches only its watch thread: looked for often
            // enough that the box is gone long before the watch's grace ends.
            if (GetQuitSignal() != 0) return MessageBoxQuitId(m_type);
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, 20)) continue;
            do {
                if (e.type == SDL_QUIT) {
                    // A quit of the program (SDL's own signal handlers, where
                    // the program left them): the box goes, the program sees it.
                    QueueEvent(e);
                    return MessageBoxQuitId(m_type);
                }
                // Keys are the box's: SDL names the window it gives the focus
                // to only a moment after the server has, so a key pressed at
                // once would else be lost.
                if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || EventWindow(e) == id) {
                    if (int result = Handle(e)) return result;
                } else {
                    QueueEvent(e);
                }
            } while (SDL_PollEvent(&e));
        }
    }

private:
    static Uint32 EventWindow(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        default: return 0;
        }
    }

    // The box's result once an event decides it, else 0.
    int Handle(const SDL_Event& e)
    {
        const int count = static_cast<int>(m_view.Buttons().size());
        switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return m_view.CancelId();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Paint();
            return 0;
        case SDL_KEYDOWN: {
            // A key already held when the box came up does not answer it.
            if (e.key.repeat) return 0;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) return m_view.Buttons()[m_focused].id;
            if (key == SDLK_ESCAPE) return m_view.CancelId();
            if (key == SDLK_TAB || key == SDLK_RIGHT || key == SDLK_LEFT) {
                const bool back = key == SDLK_LEFT || (key == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT));
                m_focused = (m_focused + (back ? count - 1 : 1)) % count;
                Paint();
                return 0;
            }
            for (const MessageBoxView::Button& b : m_view.Buttons())
                if (b.key && key == b.key) return b.id;
            return 0;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return 0;
            m_pressed = m_view.ButtonAt(e.button.x, e.button.y);
            if (m_pressed >= 0) m_focused = m_pressed;
            Paint();
            return 0;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || m_pressed < 0) return 0;
            const int at = m_view.ButtonAt(e.button.x, e.button.y), was = m_pressed;
            m_pressed = -1;
            Paint();
            return at == was ? m_view.Buttons()[at].id : 0;
        }
        default:
            return 0;
        }
    }

    void Paint()
    {
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (!target) return;
        m_view.Paint(m_pixels, m_focused, m_pressed);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.data(), m_view.Width(), m_view.Height(), 32,
                                                                  m_view.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!picture) return;
        SDL_BlitSurface(picture, nullptr, target, nullptr);
        SDL_FreeSurface(picture);
        SDL_UpdateWindowSurface(m_window);
    }

    SDL_Window* m_window;
    MessageBoxView& m_view;
    std::vector<uint32_t> m_pixels;
    UINT m_type;
    int m_focused = 0;
    int m_pressed = -1;
};

// An SDL hint set for as long as this lives, then as it was.
class HintWhileUp {
public:
    HintWhileUp(const char* name, const char* value) : m_name(name)
    {
        const char* was = SDL_GetHint(name);
        m_had = was != nullptr;
        if (was) m_was = was;
        SDL_SetHint(name, value);
    }
    ~HintWhileUp()
    {
        if (m_had) SDL_SetHint(m_name, m_was.c_str());
        else SDL_ResetHint(m_name);
    }
    HintWhileUp(const HintWhileUp&) = delete;
    HintWhileUp& operator=(const HintWhileUp&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_was;
};

// A box's text and caption on standard error, as "[caption] text".
void PrintBoxText(const char* text, const char* caption)
{
    const std::string t = Cp932ToUtf8(text ? text : "");
    const std::string c = Cp932ToUtf8(caption ? caption : "");
    fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
}

// The box in a window of this process, modal to the program's window, within
// three quarters of the screen each way; false when it cannot be shown.
bool ShowBoxWindow(HWND hwnd, const char* text, const char* caption, UINT type, int* result)
{
    const bool ownVideo = !SDL_WasInit(SDL_INIT_VIDEO);
    if (ownVideo && !InitVideo()) return false;
    SDL_Window* owner = hwnd && hwnd->sdl ? hwnd->sdl : g_main ? g_main->sdl : nullptr;
    const int display = owner ? std::max(SDL_GetWindowDisplayIndex(owner), 0) : 0;
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(display, &usable);
    MessageBoxView view;
    SDL_Window* window = nullptr;
    if (view.Layout(text, caption, type, usable.w * 3 / 4, usable.h * 3 / 4)) {
        const std::string title = Cp932ToUtf8(caption ? caption : "");
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display), view.Width(), view.Height(), SDL_WINDOW_HIDDEN);
    }
    if (window && SDL_GetWindowSurface(window)) {
        // What the box cannot show all of is on standard error whole (a box
        // that cannot show at all is printed there by its caller).
        if (view.Cut()) PrintBoxText(text, caption);
        if (owner) SDL_SetWindowModalFor(window, owner);
        // Closing the box answers it; it never asks the program to quit.
        HintWhileUp quitOnLast(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The click that gives the box the focus presses its button too: SDL
        // drops a click it handles within 10 ms of the focus coming in, which
        // a busy machine turns into any click that comes soon after.
        HintWhileUp clickThrough(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        *result = BoxWindow(window, view, type).Run();
    } else if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (window) SDL_DestroyWindow(window);
    if (ownVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return window != nullptr;
}

} // namespace

int MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type)
{
    // Once the program is asked to quit, a box is not waited for.
    const bool quitting = GetQuitSignal() != 0;
    int result = IDOK;
    if (!quitting && !headless() && ShowBoxWindow(hwnd, text, caption, type, &result)) return result;
    PrintBoxText(text, caption);
    return quitting ? MessageBoxQuitId(type) : IDOK;
}
