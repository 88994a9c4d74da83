// The game window and its message queue over SDL2.
// SDL_QUIT and a window close become WM_CLOSE; so do SIGINT and SIGTERM once
// the program has asked for them (QuitSignals.h), so a script ends the game
// through the same path.
#pragma once
#include "platform/win/WinTypes.h"

struct SDL_Window;

struct WinWindow;
typedef WinWindow* HWND;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ACTIVATEAPP 0x001C
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_APP 0x8000

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct WinWindowDesc {
    const char* className;  // kept for messages; no class registry is needed
    const char* title;      // code page 932
    int clientWidth;
    int clientHeight;
    bool fullScreen;
    bool openGL;            // the window will carry the graphics device
    WNDPROC proc;
};

// Initialises SDL's video and event parts on first use. Returns null on failure
// (the reason goes to standard error through SDL_GetError by the caller).
HWND CreateGameWindow(const WinWindowDesc& desc);
void DestroyGameWindow(HWND hwnd);
SDL_Window* GetSDLWindow(HWND hwnd);

// A GL drawable that another toolkit owns (the editor's preview canvas). The
// graphics device draws through it instead of an SDL window: the host makes
// its context current, swaps, and tells the drawable's size in pixels.
class HostedGLSurface {
public:
    virtual ~HostedGLSurface() = default;
    // Makes the host's context current on this thread (cheap when it is).
    virtual bool MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;
    virtual void GetDrawableSize(int* width, int* height) = 0;
    virtual void* GetProcAddress(const char* name) = 0;
};
// A window handle on a hosted surface; the surface outlives the handle.
// DestroyGameWindow releases the handle, never the surface.
HWND CreateHostedWindow(HostedGLSurface* surface, const char* className);
// The hosted surface of a window, or null for an SDL window.
HostedGLSurface* GetHostedSurface(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Resizes the client area.
BOOL SetClientSize(HWND hwnd, int width, int height);
BOOL SetFocus(HWND hwnd);
int ShowCursor(BOOL show);
const char* GetWindowClassName(HWND hwnd);

// Message queue, one per process. PostMessageA may be called from any thread.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Moves pending SDL events into the queue; every frame needs it so the keyboard
// state is current.
void PumpWindowEvents();

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_YESNO 0x00000004
#define MB_ICONERROR 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Text and caption are code page 932. The box is a window of this process
// (MessageBox.h), centred, modal to the program's window: Enter or Space
// presses the focused button, Escape or the window's close the Cancel or the
// one OK. A quit signal (QuitSignals.h) closes it at once, and a box asked for
// after one is not shown: either gives MessageBoxQuitId. Without a screen
// (the offscreen or dummy video driver, or no display) the box goes to
// standard error and IDOK results.
int MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type);
