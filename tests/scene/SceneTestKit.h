// Shared by the scene framework's tests: captured logs, a graphics layer that
// records the state it is given, probe components that trace what the stage
// does to them, and a stage that builds probes for replicators.
#pragma once
#include "base/LogFile.h"
#include "media/graphics/DGControl.h"
#include "platform/d3d/D3D9.h"
#include "platform/win/Window.h"
#include "scene/core/CmpScript.h"
#include "scene/core/Component.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace scenetest {

// Reads the whole file as raw bytes; if the file cannot be opened the stream is failed and the
// result is an empty string.
inline std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Each search restarts one character past the last hit, so matches may overlap: "aa" in "aaa"
    // counts 2. An empty what matches at every position, giving text.size() + 1.
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Message, debug and error logs in files of the test's folder for its lifetime.
class LogCapture {
public:
    // The log files go in the working directory and are named after the tag. Both are removed
    // first, so later reads show only what this capture's lifetime wrote.
    explicit LogCapture(const std::string& tag) : m_msgPath(tag + ".debug.log"), m_errPath(tag + ".error.log")
    {
        std::filesystem::remove(m_msgPath);
        std::filesystem::remove(m_errPath);
        m_messages.SetFilename(m_msgPath.c_str());
        m_messages.SetLevel(1);
        m_errors.SetFilename(m_errPath.c_str());
        m_errors.SetLevel(1);
        // Installs both logs globally. The destructor resets them to nullptr, so the capture must
        // outlive every log call the test makes. If two captures overlap, the later one replaces
        // the earlier, and either destructor clears both.
        SetMessageLog(&m_messages);
        SetErrorLog(&m_errors);
    }
    ~LogCapture()
    {
        SetMessageLog(nullptr);
        SetErrorLog(nullptr);
    }
    // Rereads the file on each call, so it returns the log as written up to that moment.
    std::string Messages() const { return ReadText(m_msgPath); }
    std::string Errors() const { return ReadText(m_errPath); }

private:
    std::filesystem::path m_msgPath, m_errPath;
    CLogFile m_messages, m_errors;
};

// The render state a component found when it was drawn.
struct DrawRecord {
    std::string who;
    int32_t layer;
    int lighting;
    int zbuffer;
    int cull;
    int alphaMode;
    int depthClears;  // depth clears so far in the frame
};

// A graphics layer that keeps the state calls the stage makes. The device in
// its record, when given, takes the viewport.
class FakeDG : public CDGControl {
public:
    // Starts with a 640 by 480 viewport with depth range 0 to 1, until SetViewport replaces it.
    FakeDG() { m_info.viewport = D3DVIEWPORT9{0, 0, 640, 480, 0.0f, 1.0f}; }
    ~FakeDG() override = default;

    // Names of the drawing calls that log themselves, in the order they came; most overrides below
    // do not log.
    std::vector<std::string> calls;
    // Current render state as the stage last set it; Probe::Draw copies these into a DrawRecord.
    int lighting = 0;
    int zbuffer = 1;
    int cull = 1;
    int alphaMode = 1;
    int depthClears = 0;
    // A nonzero value makes StartToDraw or Flip report failure, so tests can drive the stage's
    // error paths.
    int failStartToDraw = 0;
    int failFlip = 0;
    // AddTW hands out 0, 1, 2 and so on from this counter, so every text window gets a new index.
    int nextTW = 0;

    void SetDevice(IDirect3DDevice9* device) { m_info.pDevice = device; }
    void SetGdiText(int flag) { m_info.gdiText = flag; }
    void SetViewport(DWORD w, DWORD h) { m_info.viewport = D3DVIEWPORT9{0, 0, w, h, 0.0f, 1.0f}; }

    int StartToDraw() override { calls.push_back("StartToDraw"); return failStartToDraw ? 0 : 1; }
    int EndToDraw() override { calls.push_back("EndToDraw"); return 1; }
    // Clear resets the depth-clear count and ClearZBuffer raises it, so depthClears counts depth
    // clears since the last full clear.
    int Clear() override { calls.push_back("Clear"); depthClears = 0; return 1; }
    int ClearZBuffer() override { calls.push_back("ClearZBuffer"); ++depthClears; return 1; }
    int Flip() override { calls.push_back("Flip"); return failFlip ? 0 : 1; }
    // Both lighting switches go through SetLightingState, so lighting is the single place the
    // state lives.
    int EnableLighting() override { return SetLightingState(1); }
    int DisableLighting() override { return SetLightingState(0); }
    int SetLightingState(BOOL state) override { lighting = state; return 1; }
    int GetLightingState() override { return lighting; }
    int SetZBufferMode(int mode) override { zbuffer = mode; return 1; }
    int GetZBufferMode() override { return zbuffer; }
    // Any mode other than 1 is stored as 0, so a test sees only two cull states.
    int SetCullMode(int mode) override { cull = mode == 1 ? 1 : 0; return 1; }
    int GetCullMode() override { return cull; }
    int SetAlphaMode(int mode) override { alphaMode = mode; return 1; }
    int GetAlphaMode() override { return alphaMode; }
    // Hands out the member itself, so later SetDevice or SetViewport calls show through a pointer
    // the stage already holds.
    _DGDeviceInfo* GetDeviceInfo() override { return &m_info; }
    int RemoveAllResources() override { calls.push_back("RemoveAllResources"); return 1; }
    int AddTW(const char*) override { return nextTW++; }
    int InitializeTW(int, const RECT*, int, int, int, BOOL, BOOL, const char* face) override
    {
        calls.push_back(std::string("InitializeTW ") + face);
        return 1;
    }
    int InitializeTW(int, const RECT*, int, const D3DXFONT_DESCA*) override { return 1; }
    int GetCharHeight(int) override { return 12; }
    int DrawStringShadow(int, const char* text, int x, int y, D3DCOLOR, D3DCOLOR) override
    {
        // Records as "String x,y text"; the debug-info test matches this exact form, for example
        // "String 1,12 ...".
        calls.push_back("String " + std::to_string(x) + "," + std::to_string(y) + " " + text);
        return 1;
    }
    int DrawLine(float, float, float, float, float, float, D3DCOLOR) override { calls.push_back("Line"); return 1; }
    // A fixed projection that ignores z: x is shifted by 320 and y is flipped about 240, each
    // truncated toward zero, so (10, 5) lands at (330, 235).
    int ProjectToScreen(float x, float y, float, int* outX, int* outY) override
    {
        *outX = static_cast<int>(x) + 320;
        *outY = 240 - static_cast<int>(y);
        return 1;
    }

    // The remaining overrides only report success and do nothing; the getters that return pointers
    // return nullptr.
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
    int SetDirectionalLight(int, float, float, float, float, float, float, float, float, float, float, float, float) override { return 1; }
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
    int Draw3DObject(int, float, float, float, float, float, float, int, float, float, float, float) override { return 1; }
    int Draw3DObject(int) override { return 1; }
    int DrawBillBoard(int, float, float, float, int, float, float, float, float) override { return 1; }
    int DrawBillBoardAxisZ(int, float, float, float, float, float, float, int, float, float, float, float) override { return 1; }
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
    // Value-initialised, so the device pointer is null until SetDevice is called.
    _DGDeviceInfo m_info{};
};

// A device on a hidden window of the offscreen driver, made once per program,
// for the viewport the stage sets before each layer.
inline IDirect3DDevice9* SharedTestDevice()
{
    // The static lambda runs only on the first call; later calls get the same pointer, including a
    // null one, because a failure is not retried.
    static IDirect3DDevice9* device = [] {
        IDirect3DDevice9* d = nullptr;
        HWND w = CreateGameWindow(WinWindowDesc{"MzTest", "scene", 64, 48, false, true, nullptr});
        IDirect3D9* d3d = w ? Direct3DCreate9(D3D_SDK_VERSION) : nullptr;
        // Returns null when either the window or the Direct3D object could not be made.
        if (!d3d) return d;
        D3DPRESENT_PARAMETERS pp{};
        // The 64 by 48 back buffer matches the viewport FakeDGScope sets when it is given a
        // device.
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 48;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.hDeviceWindow = w;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24X8;
        // A failed CreateDevice leaves d null, so callers only ever see a usable device or null.
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, w, 0x44, &pp, &d) != D3D_OK) d = nullptr;
        d3d->Release();
        return d;
    }();
    return device;
}

// Installs a fake layer for the scene framework for its lifetime.
class FakeDGScope {
public:
    // With a device, the stage can set its viewport and draw.
    explicit FakeDGScope(bool withDevice = false)
    {
        // dg is built before this body runs, so the layer installed here is already complete. The
        // destructor uninstalls it, so two scopes must not overlap.
        SetSceneDGControl(&dg);
        if (withDevice) {
            dg.SetDevice(SharedTestDevice());
            // Matches the shared device's 64 by 48 back buffer.
            dg.SetViewport(64, 48);
        }
    }
    ~FakeDGScope() { SetSceneDGControl(nullptr); }
    // Public so tests can read its calls and state, and set its failure switches.
    FakeDG dg;
};

// A component that writes what happens to it into a shared trace.
class Probe : public CGComponent {
public:
    // The trace may be null, in which case the probe records nothing.
    Probe(std::string name, std::vector<std::string>* trace) : m_name(std::move(name)), m_trace(trace) {}
    ~Probe() override
    {
        if (m_trace) m_trace->push_back("delete " + m_name);
        // Lets a test see that a probe was deleted by whoever owned it, without keeping a pointer
        // to the probe.
        if (m_deleted) *m_deleted = true;
    }
    // Records the move, its time and the count first. With failMove set, it returns 0 before
    // onMove and before the base Move, so nothing the base would do happens.
    int Move(uint32_t ms, float step) override
    {
        if (m_trace) m_trace->push_back("move " + m_name);
        lastMs = ms;
        ++moves;
        if (failMove) return 0;
        if (onMove) onMove(*this);
        return CGComponent::Move(ms, step);
    }
    int EvaluateMoveResult() override
    {
        if (m_trace) m_trace->push_back("eval " + m_name);
        return CGComponent::EvaluateMoveResult();
    }
    int DrawQueue() override
    {
        if (m_trace) m_trace->push_back("queue " + m_name);
        // Registers the probe on each of its layers in turn and stops at the first failure. A
        // probe without a stage fails, and one with no layers succeeds without registering.
        for (int32_t layer : layers) {
            if (!GetStage() || !GetStage()->RegistDrawQueue(layer, this)) return 0;
        }
        return 1;
    }
    int Draw(uint32_t, float, int32_t layer) override
    {
        if (m_trace) m_trace->push_back("draw " + m_name + " " + std::to_string(layer));
        if (onDraw) onDraw(*this);
        // Copies the state only when the installed layer is a FakeDG; with any other layer,
        // dynamic_cast gives null and nothing is recorded.
        if (records) {
            auto* fake = dynamic_cast<FakeDG*>(GetSceneDGControl());
            if (fake)
                records->push_back(DrawRecord{m_name, layer, fake->lighting, fake->zbuffer, fake->cull, fake->alphaMode,
                                              fake->depthClears});
        }
        return 1;
    }
    const std::string& Name() const { return m_name; }
    void WatchDelete(bool* flag) { m_deleted = flag; }

    std::vector<int32_t> layers;
    std::vector<DrawRecord>* records = nullptr;
    std::function<void(Probe&)> onMove;
    std::function<void(Probe&)> onDraw;
    int failMove = 0;
    int moves = 0;
    // The all-ones value marks a probe that has not been moved yet.
    uint32_t lastMs = 0xFFFFFFFFu;

private:
    std::string m_name;
    std::vector<std::string>* m_trace;
    bool* m_deleted = nullptr;
};

// A stage that builds probes from request sheets, so replicators can fire.
class ProbeStage : public CGStage {
public:
    std::vector<std::string>* trace = nullptr;
    // Every probe this stage made, in order; its size at the time of a build becomes the /n part
    // of the next label.
    std::vector<Probe*> built;
    int failBuild = 0;

    CGComponent* BuildComponent(_ReqSheetComponent* sheet, int32_t byName) override
    {
        // With byName the label carries the sheet's prop name, otherwise an empty name; the prop
        // code is used in both cases.
        return Make("component", sheet->coordinate, byName ? sheet->propName.GetText() : "", sheet->propCode);
    }
    CGComponent* BuildEnemy(_ReqSheetComponent* sheet, int32_t byName) override
    {
        return Make("enemy", sheet->coordinate, byName ? sheet->propName.GetText() : "", sheet->propCode);
    }
    CGComponent* BuildEneShot(_ReqSheetEneShot* sheet, int32_t byName) override
    {
        return Make("eneshot", sheet->coordinate, byName ? sheet->propName.GetText() : "", sheet->propCode);
    }

private:
    CGComponent* Make(const char* kind, const CGCoordinate& coord, const char* name, int32_t code)
    {
        // While failBuild is set, every build returns null.
        if (failBuild) return nullptr;
        // The label reads kind:name#code/index, so the second build, an enemy with code 3 and no
        // name, is "enemy:#3/1".
        std::string label = std::string(kind) + ":" + (name ? name : "") + "#" + std::to_string(code) + "/" +
                            std::to_string(built.size());
        Probe* p = new Probe(label, trace);
        // The new probe takes the coordinate from the sheet.
        p->TakeInCoordinate(&coord);
        built.push_back(p);
        return p;
    }
};

}  // namespace scenetest
