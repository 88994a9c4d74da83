/*
 * Keeps one process-wide screen description. GetScreenMode creates it on first use and gives it a
 * 640 x 480, 60 Hz default, and ReleaseScreenMode destroys it. The setters store values as given,
 * without checks. SetDestRect keeps the view as a RECT and also as a separate width and height,
 * and GetAspectRatio reads that RECT, falling back on the back-buffer size.
 */
#include "media/graphics/ScreenMode.h"

#include <new>

namespace {
CGScreenMode* g_screenMode = nullptr;
}

CGScreenMode::CGScreenMode()
{
    Initialize();
}

CGScreenMode::~CGScreenMode() = default;

int CGScreenMode::Initialize()
{
    m_fullScreen = 0;
    m_width = m_height = 0;
    m_surfaceWidth = m_surfaceHeight = 0;
    m_refreshRate = 0;
    m_dest = RECT{0, 0, 0, 0};
    m_destWidth = m_destHeight = 0;
    return 1;
}

int CGScreenMode::SetDefault()
{
    Initialize();
    m_width = m_surfaceWidth = 640;
    m_height = m_surfaceHeight = 480;
    m_refreshRate = 60;
    SetDestRect(0, 0, 640, 480);
    return 1;
}

int CGScreenMode::SetFullScreen(int flag)
{
    m_fullScreen = flag;
    return 1;
}

int CGScreenMode::SetWidth(int width)
{
    m_width = width;
    return 1;
}

int CGScreenMode::SetHeight(int height)
{
    m_height = height;
    return 1;
}

int CGScreenMode::SetSurfaceWidth(int width)
{
    m_surfaceWidth = width;
    return 1;
}

int CGScreenMode::SetSurfaceHeight(int height)
{
    m_surfaceHeight = height;
    return 1;
}

int CGScreenMode::SetRefreshRate(int rate)
{
    m_refreshRate = rate;
    return 1;
}

int CGScreenMode::SetDestRect(int left, int top, int width, int height)
{
    // Right and bottom lie one past the view here: left 10 with width 100 gives right 110, so
    // right - left is the width again.
    m_dest = RECT{left, top, left + width, top + height};
    m_destWidth = width;
    m_destHeight = height;
    return 1;
}

float CGScreenMode::GetAspectRatio() const
{
    float w = static_cast<float>(m_dest.right - m_dest.left), h = static_cast<float>(m_dest.bottom - m_dest.top);
    // Example: the default view 0,0,640,480 gives 640 / 480 = 1.333; if both the view and the back
    // buffer have height 0, the result is 1.
    if (h <= 0.0f) {
        // A view without height would send infinity into the projection.
        w = static_cast<float>(m_width);
        h = static_cast<float>(m_height);
        if (h <= 0.0f) return 1.0f;
    }
    return w / h;
}

CGScreenMode* GetScreenMode()
{
    if (!g_screenMode) {
        // Allocated with nothrow: on failure this call returns null and leaves the pointer null,
        // so the next call tries again.
        g_screenMode = new (std::nothrow) CGScreenMode;
        if (g_screenMode && !g_screenMode->SetDefault()) {
            delete g_screenMode;
            g_screenMode = nullptr;
        }
    }
    return g_screenMode;
}

int ReleaseScreenMode()
{
    delete g_screenMode;
    g_screenMode = nullptr;
    return 1;
}
