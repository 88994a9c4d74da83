#include "platform/win/Window.h"

#include "platform/Cp932.h"
#include "platform/win/Keyboard.h"
#include "platform/QuitSignals.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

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

bool headless()
{
    const char* drv = getenv("SDL_VIDEODRIVER");
    if (drv && (strcmp(drv, "offscreen") == 0 || strcmp(drv, "dummy") == 0)) return true;
    return getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr;
}

} // namespace

HWND CreateGameWindow(const WinWindowDesc& desc)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return nullptr;
    }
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

void PumpWindowEvents()
{
    if (TakeQuitRequest()) {
        if (g_main) post(MSG{g_main, WM_CLOSE, 0, 0});
        else post(MSG{nullptr, WM_QUIT, 0, 0});
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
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
        case SDL_KEYUP: {
            // Keys are read as state (GetAsyncKeyState), never as messages: the main
            // loop takes one message a frame, and a queue of key repeats would hold
            // back a WM_CLOSE behind it.
            if (e.type == SDL_KEYDOWN) NoteKeyDown(e.key.keysym.scancode);
            break;
        }
        default:
            break;
        }
    }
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

int MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type)
{
    std::string t = Cp932ToUtf8(text ? text : "");
    std::string c = Cp932ToUtf8(caption ? caption : "");
    if (!headless()) {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
        else if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
        if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), hwnd ? hwnd->sdl : nullptr) == 0) return IDOK;
    }
    fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
    return IDOK;
}
