// Process-wide description of the screen: full screen or not, the back-buffer
// size, the surface size screen projection maps to, the refresh rate the
// full-screen mode search asks for and the view inside the back buffer.
#pragma once
#include "base/Utils.h"
#include "platform/win/WinTypes.h"

class CGScreenMode : public CUtils {
public:
    CGScreenMode();
    ~CGScreenMode() override;

    int Initialize();
    int SetDefault();
    int SetFullScreen(int flag);
    int GetFullScreen() const { return m_fullScreen; }
    int SetWidth(int width);
    int GetWidth() const { return m_width; }
    int SetHeight(int height);
    int GetHeight() const { return m_height; }
    int SetSurfaceWidth(int width);
    int GetSurfaceWidth() const { return m_surfaceWidth; }
    int SetSurfaceHeight(int height);
    int GetSurfaceHeight() const { return m_surfaceHeight; }
    // Aliases under the names the editor uses for the surface size.
    int GetVirtualWidth() const { return m_surfaceWidth; }
    int GetVirtualHeight() const { return m_surfaceHeight; }
    int SetRefreshRate(int rate);
    int GetRefreshRate() const { return m_refreshRate; }
    int SetDestRect(int left, int top, int width, int height);
    // left, top, right, bottom in that order, laid out as a RECT.
    const RECT* GetDestRect() const { return &m_dest; }
    // View width / height; the back buffer's shape when the view has no height.
    float GetAspectRatio() const;

private:
    int m_fullScreen;
    int m_width;
    int m_height;
    int m_surfaceWidth;
    int m_surfaceHeight;
    int m_refreshRate;
    RECT m_dest;
    int m_destWidth;
    int m_destHeight;
};

CGScreenMode* GetScreenMode();
int ReleaseScreenMode();
