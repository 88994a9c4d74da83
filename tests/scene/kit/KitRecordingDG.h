// A fake graphics layer that writes every draw of the kit components as a
// line of text, so tests can compare what was asked of the layer.
#pragma once
#include "tests/scene/SceneTestKit.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kittest {

// Fmt formats printf-style into a fixed 256-byte buffer; vsnprintf cuts off longer output and
// still ends it with a NUL, so a long line loses its tail instead of overrunning buf. The format
// attribute lets the compiler check the arguments against the format string.
inline std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Fmt(const char* format, ...)
{
    char buf[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Each draw or state change is appended to draws as one line, in call order. The two queries,
// GetCharHeight and GetCoordMode, record nothing and return the fields below.
class RecordingDG : public scenetest::FakeDG {
public:
    std::vector<std::string> draws;
    // Returned for any window >= 0. A negative window gets -1.
    int charHeight = 16;
    // Returned as is by GetCoordMode. Tests change it between draws to switch how a component
    // projects and rotates.
    int coordMode = 0;

    int DrawSprite(int sprite, int x, int y, D3DCOLOR colour, float z) override
    {
        draws.push_back(Fmt("sprite %d @%d,%d c%08X z%g", sprite, x, y, colour, z));
        // Returns 0 for a negative sprite, so a component that checks the result sees a failed
        // draw. The line is recorded either way.
        return sprite >= 0;
    }
    int DrawSprite(int sprite, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z) override
    {
        draws.push_back(Fmt("sprite %d @%d,%d r%g s%gx%g c%08X z%g", sprite, x, y, rotation, sx, sy, colour, z));
        return sprite >= 0;
    }
    int DrawSpriteText(const int32_t*, int x, int y, float sx, float sy, int step, const char* text, D3DCOLOR colour,
                       float z) override
    {
        // The font table is ignored; only the text and its layout reach the record.
        draws.push_back(Fmt("text '%s' @%d,%d s%gx%g adv%d c%08X z%g", text, x, y, sx, sy, step, colour, z));
        return 1;
    }
    int Draw3DObject(int object, int alpha, const D3DXMATRIX* m) override
    {
        // Only the translation row of the matrix is recorded, so rotation and scale never show.
        // The matrix must not be null.
        draws.push_back(Fmt("object %d a%d at %g,%g,%g", object, alpha, m->_41, m->_42, m->_43));
        return 1;
    }
    int GetCharHeight(int window) override { return window >= 0 ? charHeight : -1; }
    int StartFogLiner(float s, float e, D3DCOLOR c) override
    {
        draws.push_back(Fmt("fog %g %g %08X", s, e, c));
        return 1;
    }
    int StopFog() override
    {
        draws.push_back("fog off");
        return 1;
    }
    int SetRenderTarget(int t) override
    {
        draws.push_back(Fmt("target %d", t));
        return 1;
    }
    int SetRenderTargetAsBackBuffer() override
    {
        draws.push_back("backbuffer");
        return 1;
    }
    int Clear() override
    {
        draws.push_back("clear");
        return 1;
    }
    int DrawRenderTargetTexture(int t, int w, int h, int alpha) override
    {
        draws.push_back(Fmt("overlay %d %dx%d a%d", t, w, h, alpha));
        return 1;
    }
    int DrawStringShadow(int window, const char* text, int x, int y, D3DCOLOR c, D3DCOLOR s) override
    {
        draws.push_back(Fmt("string %d '%s' @%d,%d %08X/%08X", window, text, x, y, c, s));
        // A negative window fails but is still recorded, like DrawSprite.
        return window >= 0;
    }
    int GetCoordMode() override { return coordMode; }
    int SetView(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz) override
    {
        draws.push_back(Fmt("view %g,%g,%g -> %g,%g,%g up %g,%g,%g", ex, ey, ez, tx, ty, tz, ux, uy, uz));
        return 1;
    }
    int SetPers(float fov, float aspect, float n, float f) override
    {
        draws.push_back(Fmt("pers %g %g %g %g", fov, aspect, n, f));
        return 1;
    }
    // The draws since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // The swap hands back the recorded lines without copying and leaves draws empty.
        out.swap(draws);
        return out;
    }
};

// Installs dg as the scene's drawing layer for the scope's lifetime and removes it on destruction.
// Tests declare the scope before the components, so the components are destroyed while dg is still
// installed.
class RecordingScope {
public:
    RecordingScope() { SetSceneDGControl(&dg); }
    ~RecordingScope() { SetSceneDGControl(nullptr); }
    RecordingDG dg;
};

}  // namespace kittest
