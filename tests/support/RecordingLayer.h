// Graphics layers that record instead of drawing, for tests of code above the
// layer: FakeDG keeps the state calls made of it (and a device for viewports,
// when given one); RecordingDG also writes every draw as a line of text.
// Install one for the scene framework with its scope.
#pragma once
#include "media/graphics/DGControl.h"
#include "platform/d3d/D3D9.h"
#include "scene/core/SceneGraphics.h"
#include "tests/support/Offscreen.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace mztest {

// A graphics layer that keeps the state calls the stage makes. The device in
// its record, when given, takes the viewport.
class FakeDG : public CDGControl {
public:
    // The default viewport is 640x480 with depth 0 to 1, so GetDeviceInfo has a viewport even
    // before SetDevice or SetViewport is called.
    FakeDG() { m_info.viewport = D3DVIEWPORT9{0, 0, 640, 480, 0.0f, 1.0f}; }
    ~FakeDG() override = default;

    // The ordered log of the calls that tests check for sequence: StartToDraw, EndToDraw, Clear,
    // ClearZBuffer, Flip, RemoveAllResources, InitializeTW with its face, String with position and
    // text, and Line.
    std::vector<std::string> calls;
    // Render state starts with lighting off and z-buffer, cull and alpha mode at 1. Each setter
    // overwrites its field and the matching getter reads it back, so code that saves and restores
    // state sees its own writes.
    int lighting = 0;
    int zbuffer = 1;
    int cull = 1;
    int alphaMode = 1;
    // Counts ClearZBuffer calls since the last Clear; Probe copies it into each DrawRecord.
    int depthClears = 0;
    // When nonzero, StartToDraw or Flip returns 0. The call is still logged first.
    int failStartToDraw = 0;
    int failFlip = 0;
    // The next handle AddTW hands out; it counts up from 0, one per call.
    int nextTW = 0;

    // Stores the device in the info struct that GetDeviceInfo exposes.
    void SetDevice(IDirect3DDevice9* device) { m_info.pDevice = device; }
    void SetGdiText(int flag) { m_info.gdiText = flag; }
    // Replaces the whole viewport: origin 0,0, the given size, depth 0 to 1.
    void SetViewport(DWORD w, DWORD h) { m_info.viewport = D3DVIEWPORT9{0, 0, w, h, 0.0f, 1.0f}; }

    int StartToDraw() override
    {
        calls.push_back("StartToDraw");
        return failStartToDraw ? 0 : 1;
    }
    int EndToDraw() override
    {
        calls.push_back("EndToDraw");
        return 1;
    }
    int Clear() override
    {
        calls.push_back("Clear");
        // Resetting here makes depthClears count per frame: Clear, ClearZBuffer, ClearZBuffer
        // gives 2.
        depthClears = 0;
        return 1;
    }
    int ClearZBuffer() override
    {
        calls.push_back("ClearZBuffer");
        ++depthClears;
        return 1;
    }
    int Flip() override
    {
        calls.push_back("Flip");
        return failFlip ? 0 : 1;
    }
    // Enable and Disable go through the virtual SetLightingState, so an override of it sees every
    // change.
    int EnableLighting() override { return SetLightingState(1); }
    int DisableLighting() override { return SetLightingState(0); }
    int SetLightingState(BOOL state) override
    {
        lighting = state;
        return 1;
    }
    int GetLightingState() override { return lighting; }
    int SetZBufferMode(int mode) override
    {
        zbuffer = mode;
        return 1;
    }
    int GetZBufferMode() override { return zbuffer; }
    int SetCullMode(int mode) override
    {
        // Any mode other than 1 is stored as 0, so SetCullMode(2) reads back as 0.
        cull = mode == 1 ? 1 : 0;
        return 1;
    }
    int GetCullMode() override { return cull; }
    int SetAlphaMode(int mode) override
    {
        alphaMode = mode;
        return 1;
    }
    int GetAlphaMode() override { return alphaMode; }
    // Returns a pointer to the member, so later SetDevice or SetViewport calls show through a
    // pointer already handed out.
    _DGDeviceInfo* GetDeviceInfo() override { return &m_info; }
    int RemoveAllResources() override
    {
        calls.push_back("RemoveAllResources");
        return 1;
    }
    // Post-increment: the first call returns 0, the second 1, whatever the name.
    int AddTW(const char*) override { return nextTW++; }
    int InitializeTW(int, const RECT*, int, int, int, BOOL, BOOL, const char* face) override
    {
        calls.push_back(std::string("InitializeTW ") + face);
        return 1;
    }
    int InitializeTW(int, const RECT*, int, const D3DXFONT_DESCA*) override { return 1; }
    // Every text window reports a fixed 12-pixel line height.
    int GetCharHeight(int) override { return 12; }
    int DrawStringShadow(int, const char* text, int x, int y, D3DCOLOR, D3DCOLOR) override
    {
        calls.push_back("String " + std::to_string(x) + "," + std::to_string(y) + " " + text);
        return 1;
    }
    int DrawLine(float, float, float, float, float, float, D3DCOLOR) override
    {
        calls.push_back("Line");
        return 1;
    }
    // Maps x to x + 320 and y to 240 - y, the centre of the default 640x480 with y flipped, and
    // ignores z and the set viewport. (10, 20) gives (330, 220); fractions truncate toward zero,
    // so x = 1.9 gives 321.
    int ProjectToScreen(float x, float y, float, int* outX, int* outY) override
    {
        *outX = static_cast<int>(x) + 320;
        *outY = 240 - static_cast<int>(y);
        return 1;
    }

    // The overrides from here to the end of the class log nothing. They answer 1, or null or an
    // empty string where a pointer or name is returned, so every resource lookup by name yields
    // index 1.
    int Initialize(HWND, BOOL, int, int, int, int, BOOL, BOOL, BOOL, const RECT*) override { return 1; }
    int InitializeResizable(HWND, int, int, int, BOOL, BOOL, const RECT*) override { return 1; }
    int IsDeviceReady() override { return 1; }
    int CanDeviceReset() override { return 1; }
    int ReSizeWindow(int, int) override { return 1; }
    int GetBackBufferWidth() override { return 1; }
    int GetBackBufferHeight() override { return 1; }
    int SetReverseCullMode(int) override { return 1; }
    int SetCoordMode(int) override { return 1; }
    int GetCoordMode() override { return 1; }
    int RemoveAllRenderTargets() override { return 1; }
    int Release() override { return 1; }
    int Reset() override { return 1; }
    int Get3DObjectIndex(const char*) override { return 1; }
    int GetTextureIndex(const char*) override { return 1; }
    int GetSpriteIndex(const char*) override { return 1; }
    int GetGraphicIndex(const char*) override { return 1; }
    int GetTWIndex(const char*) override { return 1; }
    int GetLightIndex(const char*) override { return 1; }
    int GetRenderTargetIndex(const char*) override { return 1; }
    int GetMapDataIndex(const char*) override { return 1; }
    int GetParaWorldIndex(const char*) override { return 1; }
    int AddRenderTargetSurface(const char*, int, int) override { return 1; }
    int AddRenderTargetTexture(const char*, int, int) override { return 1; }
    int SetRenderTarget(int) override { return 1; }
    int SetRenderTargetAsBackBuffer() override { return 1; }
    int RemoveRenderTarget(int) override { return 1; }
    int ReSizeRenderTarget(int, int, int) override { return 1; }
    int GetRenderTarget() override { return 1; }
    int Add3DObject(const char*) override { return 1; }
    int Remove3DObject(int) override { return 1; }
    CDObjArray<CGStr>* Get3DObjectNames() override { return nullptr; }
    int AddAPrimitive(int) override { return 1; }
    int AddBPrimitive(int, int) override { return 1; }
    int RemovePrimitive(int, int) override { return 1; }
    int SetPrimitiveType(int, int, int) override { return 1; }
    int SetPrimitivePointSize(int, int, float) override { return 1; }
    int AddVertex(int, int, int, DWORD, const void*) override { return 1; }
    int AddVertex(int, int, const _DGVertexData*) override { return 1; }
    int AddIndex(int, int, int) override { return 1; }
    int AddNLImageVertex(int, int, float, float, float, float, float, float, float, float) override { return 1; }
    int SetTexture(int, int, int) override { return 1; }
    int UnLockPrimitive(int, int) override { return 1; }
    int AddMesh(int, const char*, float) override { return 1; }
    int AddSPMesh(int, const char*, float) override { return 1; }
    int AddL2ExportedMeshRH(int, const char*, float) override { return 1; }
    int RemoveMesh(int, int) override { return 1; }
    int AxisReverseMesh(int, int, int) override { return 1; }
    int AxisReplaceMesh(int, int, int, int) override { return 1; }
    int ScalingMesh(int, int, float) override { return 1; }
    int InitializeTransforms() override { return 1; }
    int SetView(const D3DXMATRIX*) override { return 1; }
    int SetView(float, float, float, float, float, float, float, float, float) override { return 1; }
    int SetPers(float, float, float, float) override { return 1; }
    int SetPersAspect(float, int, int, float, float) override { return 1; }
    _DGTransforms* GetTransforms() override { return nullptr; }
    int AddTexture(const char*, const char*, D3DCOLOR, BOOL) override { return 1; }
    int AddTextureForSprite(const char*, const char*, D3DCOLOR, BOOL) override { return 1; }
    int AddTextureForGraphic(const char*, const char*, D3DCOLOR, BOOL) override { return 1; }
    int AddTextureForMovie(const char*, int, int) override { return 1; }
    int RemoveTexture(int) override { return 1; }
    int GetTextureCount() override { return 1; }
    int GetTextureWidth(int) override { return 1; }
    int GetTextureHeight(int) override { return 1; }
    int GetTextureFormat(int) override { return 1; }
    int LockTextureRect(int, D3DLOCKED_RECT*, const RECT*, DWORD) override { return 1; }
    int UnlockTextureRect(int) override { return 1; }
    int AddSprite(const char*, int, int*) override { return 1; }
    int RemoveSprite(int, int) override { return 1; }
    int RemoveSprite(int) override { return 1; }
    int SetSpriteRect(int, int, int, int, int) override { return 1; }
    int SetSpriteRect(int, const RECT*) override { return 1; }
    int SetSpriteCenter(int, int, int) override { return 1; }
    int GetSpriteCount(int) override { return 1; }
    CDObjArray<CGStr>* GetSpriteNames() override { return nullptr; }
    CGStr GetSpriteName(int) override { return CGStr(); }
    int AddGraphic(const char*, int, int*) override { return 1; }
    int RemoveGraphic(int, int) override { return 1; }
    int RemoveGraphic(int) override { return 1; }
    int SetGraphicRect(int, const RECT*) override { return 1; }
    int SetGraphicView(int, BOOL, BOOL) override { return 1; }
    int GetGraphicCount(int) override { return 1; }
    int AddMapData(const char*, CGMapData*) override { return 1; }
    int RemoveMapData(int) override { return 1; }
    int AddParaWorld(const char*, CGParaWorld*) override { return 1; }
    int RemoveParaWorld(int) override { return 1; }
    CGMapData* GetMapData(int) override { return nullptr; }
    CGParaWorld* GetParaWorld(int) override { return nullptr; }
    int RemoveTW(int) override { return 1; }
    int AddTWString(int, const char*, ...) override { return 1; }
    int CatTWString(int, const char*, ...) override { return 1; }
    int SetAmbient(D3DCOLOR) override { return 1; }
    int AddLight(const char*) override { return 1; }
    int RemoveLight(int) override { return 1; }
    int SetDirectionalLight(int, float, float, float, float, float, float, float, float, float, float, float,
                            float) override
    {
        return 1;
    }
    int GetLightCount() override { return 1; }
    int ApplyLight(int) override { return 1; }
    int EnableLight(int, BOOL) override { return 1; }
    int StartFogExp(float, D3DCOLOR) override { return 1; }
    int StartFogExp2(float, D3DCOLOR) override { return 1; }
    int StartFogLiner(float, float, D3DCOLOR) override { return 1; }
    int StopFog() override { return 1; }
    int DrawLine2D(int, int, int, int, D3DCOLOR) override { return 1; }
    int DrawTriangle(const float*, D3DCOLOR, D3DCOLOR, D3DCOLOR) override { return 1; }
    int Draw3DObject(int, int, const D3DXMATRIX*) override { return 1; }
    int Draw3DObject(int, float, float, float, int, const D3DXMATRIX*) override { return 1; }
    int Draw3DObject(int, float, float, float, float, float, float, int, float, float, float, float) override
    {
        return 1;
    }
    int Draw3DObject(int) override { return 1; }
    int DrawBillBoard(int, float, float, float, int, float, float, float, float) override { return 1; }
    int DrawBillBoardAxisZ(int, float, float, float, float, float, float, int, float, float, float, float) override
    {
        return 1;
    }
    int DrawSprite(int, int, int, int, float, float, float, D3DCOLOR, float) override { return 1; }
    int DrawSprite(int, int, int, float, float, float, D3DCOLOR, float) override { return 1; }
    int DrawSprite(int, int, int, int, D3DCOLOR, float) override { return 1; }
    int DrawSprite(int, int, int, D3DCOLOR, float) override { return 1; }
    int DrawSprite(int, int, int, int, int, float, float, float, D3DCOLOR, float) override { return 1; }
    int DrawSpriteNumber(int, int, int, int, int64_t, int, BOOL, D3DCOLOR, float) override { return 1; }
    int DrawSpriteText(const int32_t*, int, int, float, float, int, const char*, D3DCOLOR, float) override { return 1; }
    int DrawStretchSprite(int, int, int, int, int, int, float, D3DCOLOR, float) override { return 1; }
    int DrawStretchSprite(int, int, int, int, int, float, D3DCOLOR, float) override { return 1; }
    int DrawGraphic(int, int, int, int, D3DCOLOR, float) override { return 1; }
    int DrawGraphic(int, int, int, D3DCOLOR, float) override { return 1; }
    int DrawGraphicStretch(int, int, int, float, float, D3DCOLOR, float) override { return 1; }
    int DrawTW(int) override { return 1; }
    int DrawString(int, const char*, int, int, D3DCOLOR) override { return 1; }
    int DrawRenderTargetTexture(int, int, int, int) override { return 1; }
    int DrawMapData(int, int, const D3DXMATRIX*) override { return 1; }
    int DrawMapData(int) override { return 1; }
    HDC GetDC() override { return nullptr; }
    int ReleaseDC(HDC) override { return 1; }

private:
    // Value-initialised, so the device pointer is null and gdiText is 0 until set.
    _DGDeviceInfo m_info{};
};

// Installs a fake layer for the scene framework for its lifetime.
class FakeDGScope {
public:
    // With a device, the stage can set its viewport and draw.
    explicit FakeDGScope(bool withDevice = false)
    {
        // The fake becomes the scene framework's layer for the lifetime of the scope.
        SetSceneDGControl(&dg);
        if (withDevice) {
            // The shared test device lets the stage set a viewport. The 64x48 size replaces the
            // default, but ProjectToScreen's fixed 320,240 centre does not follow it.
            dg.SetDevice(SharedTestDevice());
            dg.SetViewport(64, 48);
        }
    }
    // Clears the layer rather than restoring an earlier one, so nested scopes leave no layer
    // installed once the inner one ends.
    ~FakeDGScope() { SetSceneDGControl(nullptr); }
    FakeDG dg;
};

// printf into a string, for the draw lines.
inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...)
{
    // vsnprintf truncates at 255 characters plus the terminator, so a longer draw line is cut
    // short.
    char buf[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Every draw of the kit components as one line of text, in order.
class RecordingDG : public FakeDG {
public:
    // Every recorded draw in order, emptied by Take.
    std::vector<std::string> draws;
    // Height reported by GetCharHeight for a non-negative window; a negative window gets -1.
    int charHeight = 16;
    int coordMode = 0;

    int DrawSprite(int sprite, int x, int y, D3DCOLOR colour, float z) override
    {
        // Sprite 3 at 10,20 with colour 0xFF00FF00 and z 0.5 records "sprite 3 @10,20 cFF00FF00
        // z0.5".
        draws.push_back(Format("sprite %d @%d,%d c%08X z%g", sprite, x, y, colour, z));
        // A negative index, such as NamedDG's -1 for an unknown name, is recorded but reported as
        // failure.
        return sprite >= 0;
    }
    int DrawSprite(int sprite, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z) override
    {
        // The rotated and scaled form adds r and s fields between the position and the colour.
        draws.push_back(Format("sprite %d @%d,%d r%g s%gx%g c%08X z%g", sprite, x, y, rotation, sx, sy, colour, z));
        return sprite >= 0;
    }
    int DrawSpriteText(const int32_t*, int x, int y, float sx, float sy, int step, const char* text, D3DCOLOR colour,
                       float z) override
    {
        // adv is the per-character step passed in; the glyph table is not recorded.
        draws.push_back(Format("text '%s' @%d,%d s%gx%g adv%d c%08X z%g", text, x, y, sx, sy, step, colour, z));
        return 1;
    }
    int Draw3DObject(int object, int alpha, const D3DXMATRIX* m) override
    {
        // Records only the matrix's translation row (_41, _42, _43), so rotation and scale go
        // unchecked. The matrix must not be null.
        draws.push_back(Format("object %d a%d at %g,%g,%g", object, alpha, m->_41, m->_42, m->_43));
        return 1;
    }
    int GetCharHeight(int window) override { return window >= 0 ? charHeight : -1; }
    int StartFogLiner(float s, float e, D3DCOLOR c) override
    {
        // Fog start, end and colour are recorded; StopFog records "fog off", so tests can check
        // fog is bracketed.
        draws.push_back(Format("fog %g %g %08X", s, e, c));
        return 1;
    }
    int StopFog() override
    {
        draws.push_back("fog off");
        return 1;
    }
    int SetRenderTarget(int t) override
    {
        draws.push_back(Format("target %d", t));
        return 1;
    }
    int SetRenderTargetAsBackBuffer() override
    {
        draws.push_back("backbuffer");
        return 1;
    }
    // Overrides FakeDG::Clear: it records "clear" in draws but adds nothing to calls and leaves
    // depthClears unchanged.
    int Clear() override
    {
        draws.push_back("clear");
        return 1;
    }
    int DrawRenderTargetTexture(int t, int w, int h, int alpha) override
    {
        // Records target, size and alpha of the overlay drawn from a render target.
        draws.push_back(Format("overlay %d %dx%d a%d", t, w, h, alpha));
        return 1;
    }
    int DrawStringShadow(int window, const char* text, int x, int y, D3DCOLOR c, D3DCOLOR s) override
    {
        draws.push_back(Format("string %d '%s' @%d,%d %08X/%08X", window, text, x, y, c, s));
        // As with sprites, a negative window is recorded but reported as failure.
        return window >= 0;
    }
    // Lets a test choose the coordinate mode the drawing code reads back; the base answers 1.
    int GetCoordMode() override { return coordMode; }
    int SetView(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz) override
    {
        // Camera eye, target and up vectors as drawn, for checking the view the code sets up.
        draws.push_back(Format("view %g,%g,%g -> %g,%g,%g up %g,%g,%g", ex, ey, ez, tx, ty, tz, ux, uy, uz));
        return 1;
    }
    int SetPers(float fov, float aspect, float n, float f) override
    {
        draws.push_back(Format("pers %g %g %g %g", fov, aspect, n, f));
        return 1;
    }
    // The draws since the last call.
    std::vector<std::string> Take()
    {
        // Swapping leaves draws empty, so each call returns only the draws made since the previous
        // one.
        std::vector<std::string> out;
        out.swap(draws);
        return out;
    }
};

// Installs a recording layer for the scene framework for its lifetime.
class RecordingScope {
public:
    // The same install-and-clear lifetime as FakeDGScope, with no device or viewport setup.
    RecordingScope() { SetSceneDGControl(&dg); }
    ~RecordingScope() { SetSceneDGControl(nullptr); }
    RecordingDG dg;
};

}  // namespace mztest
