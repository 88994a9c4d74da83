// The graphics layer: the only way the rest of the system reaches the device.
// Callers hold integer indices of resources, never pointers.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "platform/d3d/D3DX9.h"
#include "platform/d3d/Gdi.h"
#include "platform/d3d/OsVersion.h"
#include "platform/win/Window.h"

#include <cstdint>

// Of these names, only CGMapData and CGParaWorld appear in this header's signatures; the others
// are declared by name only, so this header does not need their definitions.
class C3DObject;
class CPrimitive;
class CDGTexture;
class CSprite;
class CGraphic;
class CTextWindow;
class CDGLight;
class CDGRenderTarget;
class CGMapData;
class CGParaWorld;

// The device record every resource receives.
struct _DGDeviceInfo {
    // InitializeCore sets the size field and then fills this through GetVersionExA; when the
    // platform id is the Win32 Windows family, GDI text is forced on whatever the caller asked.
    OSVERSIONINFOA osVersion;
    // Made by Direct3DCreate9 in InitializeCore; released and nulled by Release, and also by every
    // failure after its creation, so a null here means no initialization has succeeded.
    IDirect3D9* pD3D;
    // Stays null until one of the nine CreateDevice trials succeeds; StartToDraw, EndToDraw,
    // Clear, ClearZBuffer and Flip check it first and return 0 while it is null.
    IDirect3DDevice9* pDevice;
    // Clear and Flip add the depth clear only when this is 1; InitializeRenderState stores -1 here
    // before it asks SetZBufferMode for 1.
    int zBufferMode;
    // Kept after device creation because Reset hands a copy of it to the device; ReSizeWindow
    // changes only the back-buffer width and height here, and the back-buffer getters read those
    // same two fields.
    D3DPRESENT_PARAMETERS presentParameters;
    // Release sets this back to 0.
    int coordMode;
    // The mode InitializeCore settled on: the full-screen choice, or the desktop mode when
    // windowed. The back buffer takes its format from this mode.
    D3DDISPLAYMODE displayMode;
    // Reset and Release set this to null, just as Reset unbinds the device's stage 0.
    IDirect3DTexture9* pCurrentTexture;  // last texture a resource draw bound to stage 0
    // Always 0 or 1. A value of 1 limits the display formats to the four GDI-capable ones and
    // makes the back buffer lockable.
    int gdiText;
    // InitializeRenderState stores 0 here before it calls SetAlphaMode(1).
    int alphaMode;
    // Set from destRect, or from the whole back buffer, at creation. SetRenderTargetAsBackBuffer
    // then replaces it with the screen mode's destination rectangle whenever one exists.
    D3DVIEWPORT9 viewport;
};

// View and projection state.
struct _DGTransforms {
    // Reached through GetTransforms. ClearObject calls InitializeTransforms while the layer is
    // being built, so this holds a value before any device exists.
    D3DXMATRIX view;
    float eye[3];
    float target[3];
    float up[3];
    D3DXMATRIX projection;
    float fov;
    float aspect;
    float zNear;
    float zFar;
};

// One vertex handed to AddVertex.
struct _DGVertexData {
    // The second AddVertex overload reads vertexSize, fvf and data from this struct instead of
    // taking them as three arguments.
    int vertexSize;
    DWORD fvf;
    // Only a pointer to the caller's vertex bytes, vertexSize long; the struct keeps no copy of
    // them.
    const void* data;
};

// A pure interface. GetDGControl hands out a single CDGControlBody behind it, and the device-life
// methods in that body return 1 on success and 0 on failure.
class CDGControl : public CUtils {
public:
    // Defaulted here. Deleting through this base still runs CDGControlBody's destructor, and that
    // destructor releases the device.
    ~CDGControl() override;
    // Builds a fixed-size device with the flip swap effect. When no full-screen mode of width x
    // height exists, it goes on windowed. Afterwards ReSizeWindow refuses to work.
    virtual int Initialize(HWND window, BOOL fullScreen, int width, int height, int refreshRate, int coordMode,
                           BOOL force16bit, BOOL gdiText, BOOL stencilDepth16bit, const RECT* destRect) = 0;
    // Always windowed, with the copy swap effect, refresh rate 0 and no forced 16-bit list. It
    // marks the layer as resizable, which is the only case in which ReSizeWindow proceeds.
    virtual int InitializeResizable(HWND window, int width, int height, int coordMode, BOOL gdiText,
                                    BOOL stencilDepth16bit, const RECT* destRect) = 0;
    // Returns 1 only when a device exists and its cooperative level is D3D_OK. Flip skips
    // presenting whenever this returns 0.
    virtual int IsDeviceReady() = 0;
    // Three outcomes: 1 means the lost device can be reset now, 0 means wait and ask again, and -1
    // means an internal driver error, after which waiting would never end.
    virtual int CanDeviceReset() = 0;
    // Needs InitializeResizable first. It runs the full Reset at the new size and puts the old
    // width and height back when that reset fails.
    virtual int ReSizeWindow(int width, int height) = 0;
    virtual _DGDeviceInfo* GetDeviceInfo() = 0;
    virtual int GetBackBufferWidth() = 0;
    virtual int GetBackBufferHeight() = 0;
    virtual int SetCullMode(int mode) = 0;
    virtual int SetReverseCullMode(int mode) = 0;
    virtual int GetCullMode() = 0;
    virtual int SetZBufferMode(int mode) = 0;
    virtual int GetZBufferMode() = 0;
    virtual int SetCoordMode(int mode) = 0;
    virtual int GetCoordMode() = 0;
    virtual int RemoveAllResources() = 0;
    virtual int RemoveAllRenderTargets() = 0;
    // Removes the render targets, then the other resources, then releases the device and the
    // Direct3D object. It returns the result of RemoveAllResources.
    virtual int Release() = 0;
    // Unbinds everything, lets each resource drop its device-bound part, resets the device, then
    // restores the render state, lights and resources. Any failing step stops the sequence and
    // returns 0.
    virtual int Reset() = 0;
    virtual int Get3DObjectIndex(const char* name) = 0;
    virtual int GetTextureIndex(const char* name) = 0;
    virtual int GetSpriteIndex(const char* name) = 0;
    virtual int GetGraphicIndex(const char* name) = 0;
    virtual int GetTWIndex(const char* name) = 0;
    virtual int GetLightIndex(const char* name) = 0;
    virtual int GetRenderTargetIndex(const char* name) = 0;
    virtual int GetMapDataIndex(const char* name) = 0;
    virtual int GetParaWorldIndex(const char* name) = 0;
    virtual int AddRenderTargetSurface(const char* name, int width, int height) = 0;
    virtual int AddRenderTargetTexture(const char* name, int width, int height) = 0;
    virtual int SetRenderTarget(int index) = 0;
    // Also sets the current render target to -1 and may move the viewport to the screen mode's
    // destination rectangle.
    virtual int SetRenderTargetAsBackBuffer() = 0;
    virtual int RemoveRenderTarget(int index) = 0;
    virtual int ReSizeRenderTarget(int index, int width, int height) = 0;
    virtual int GetRenderTarget() = 0;
    virtual int Add3DObject(const char* name) = 0;
    virtual int Remove3DObject(int index) = 0;
    virtual CDObjArray<CGStr>* Get3DObjectNames() = 0;
    virtual int AddAPrimitive(int object) = 0;
    virtual int AddBPrimitive(int object, int capacity) = 0;
    virtual int RemovePrimitive(int object, int primitive) = 0;
    virtual int SetPrimitiveType(int object, int primitive, int type) = 0;
    virtual int SetPrimitivePointSize(int object, int primitive, float size) = 0;
    virtual int AddVertex(int object, int primitive, int vertexSize, DWORD fvf, const void* data) = 0;
    // Has the same effect as the five-argument overload, with the three vertex arguments packed
    // into a _DGVertexData.
    virtual int AddVertex(int object, int primitive, const _DGVertexData* vertex) = 0;
    virtual int AddIndex(int object, int primitive, int index) = 0;
    virtual int AddNLImageVertex(int object, int primitive, float x1, float y1, float x2, float y2, float u1,
                                 float v1, float u2, float v2) = 0;
    virtual int SetTexture(int object, int primitive, int texture) = 0;
    virtual int UnLockPrimitive(int object, int primitive) = 0;
    virtual int AddMesh(int object, const char* file, float scale) = 0;
    virtual int AddSPMesh(int object, const char* file, float scale) = 0;
    virtual int AddL2ExportedMeshRH(int object, const char* file, float scale) = 0;
    virtual int RemoveMesh(int object, int mesh) = 0;
    virtual int AxisReverseMesh(int object, int mesh, int axis) = 0;
    virtual int AxisReplaceMesh(int object, int mesh, int axisA, int axisB) = 0;
    virtual int ScalingMesh(int object, int mesh, float scale) = 0;
    virtual int InitializeTransforms() = 0;
    virtual int SetView(const D3DXMATRIX* view) = 0;
    virtual int SetView(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                        float upY, float upZ) = 0;
    virtual int SetPers(float fovDegrees, float aspect, float zNear, float zFar) = 0;
    virtual int SetPersAspect(float fovDegrees, int width, int height, float zNear, float zFar) = 0;
    virtual int ProjectToScreen(float x, float y, float z, int* outX, int* outY) = 0;
    virtual _DGTransforms* GetTransforms() = 0;
    virtual int AddTexture(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad) = 0;
    virtual int AddTextureForSprite(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad) = 0;
    virtual int AddTextureForGraphic(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad) = 0;
    virtual int AddTextureForMovie(const char* name, int width, int height) = 0;
    virtual int RemoveTexture(int index) = 0;
    virtual int GetTextureCount() = 0;
    virtual int GetTextureWidth(int index) = 0;
    virtual int GetTextureHeight(int index) = 0;
    virtual int GetTextureFormat(int index) = 0;
    virtual int LockTextureRect(int index, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) = 0;
    virtual int UnlockTextureRect(int index) = 0;
    virtual int AddSprite(const char* name, int texture, int* outLocalNumber) = 0;
    virtual int RemoveSprite(int texture, int localNumber) = 0;
    virtual int RemoveSprite(int sprite) = 0;
    virtual int SetSpriteRect(int sprite, int left, int top, int right, int bottom) = 0;
    virtual int SetSpriteRect(int sprite, const RECT* rect) = 0;
    virtual int SetSpriteCenter(int sprite, int x, int y) = 0;
    virtual int GetSpriteCount(int texture) = 0;
    virtual CDObjArray<CGStr>* GetSpriteNames() = 0;
    virtual CGStr GetSpriteName(int sprite) = 0;
    virtual int AddGraphic(const char* name, int texture, int* outLocalNumber) = 0;
    virtual int RemoveGraphic(int texture, int localNumber) = 0;
    virtual int RemoveGraphic(int graphic) = 0;
    virtual int SetGraphicRect(int graphic, const RECT* rect) = 0;
    virtual int SetGraphicView(int graphic, BOOL wrapX, BOOL wrapY) = 0;
    virtual int GetGraphicCount(int texture) = 0;
    virtual int AddMapData(const char* name, CGMapData* map) = 0;
    virtual int RemoveMapData(int index) = 0;
    virtual int AddParaWorld(const char* name, CGParaWorld* world) = 0;
    virtual int RemoveParaWorld(int index) = 0;
    virtual CGMapData* GetMapData(int index) = 0;
    virtual CGParaWorld* GetParaWorld(int index) = 0;
    virtual int AddTW(const char* name) = 0;
    virtual int RemoveTW(int index) = 0;
    virtual int InitializeTW(int window, const RECT* rect, int lineSize, int width, int height, BOOL bold,
                             BOOL italic, const char* faceName) = 0;
    virtual int InitializeTW(int window, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font) = 0;
    virtual int AddTWString(int window, const char* format, ...) = 0;
    virtual int CatTWString(int window, const char* format, ...) = 0;
    virtual int GetCharHeight(int window) = 0;
    virtual int SetAmbient(D3DCOLOR colour) = 0;
    virtual int AddLight(const char* name) = 0;
    virtual int RemoveLight(int index) = 0;
    virtual int SetDirectionalLight(int light, float dr, float dg, float db, float sr, float sg, float sb, float ar,
                                    float ag, float ab, float dx, float dy, float dz) = 0;
    virtual int GetLightCount() = 0;
    // Reset calls this for each non-null light by its index after the device comes back, because a
    // device reset loses its light state.
    virtual int ApplyLight(int light) = 0;
    virtual int EnableLight(int light, BOOL on) = 0;
    virtual int SetLightingState(BOOL state) = 0;
    virtual int EnableLighting() = 0;
    virtual int DisableLighting() = 0;
    virtual int GetLightingState() = 0;
    virtual int SetAlphaMode(int mode) = 0;
    virtual int GetAlphaMode() = 0;
    virtual int StartFogExp(float density, D3DCOLOR colour) = 0;
    virtual int StartFogExp2(float density, D3DCOLOR colour) = 0;
    virtual int StartFogLiner(float start, float end, D3DCOLOR colour) = 0;
    virtual int StopFog() = 0;
    // Wraps BeginScene. Each successful call pairs with EndToDraw before Flip presents the frame.
    virtual int StartToDraw() = 0;
    virtual int DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, D3DCOLOR colour) = 0;
    virtual int DrawLine2D(int x1, int y1, int x2, int y2, D3DCOLOR colour) = 0;
    virtual int DrawTriangle(const float* points, D3DCOLOR c1, D3DCOLOR c2, D3DCOLOR c3) = 0;
    virtual int Draw3DObject(int object, int alpha, const D3DXMATRIX* world) = 0;
    virtual int Draw3DObject(int object, float x, float y, float z, int alpha, const D3DXMATRIX* m) = 0;
    virtual int Draw3DObject(int object, float x, float y, float z, float rx, float ry, float rz, int alpha, float sx,
                             float sy, float sz, float scale) = 0;
    virtual int Draw3DObject(int object) = 0;
    virtual int DrawBillBoard(int object, float x, float y, float z, int alpha, float sx, float sy, float sz,
                              float scale) = 0;
    virtual int DrawBillBoardAxisZ(int object, float x, float y, float z, float rx, float ry, float rz, int alpha,
                                   float sx, float sy, float sz, float scale) = 0;
    virtual int DrawSprite(int texture, int localNumber, int x, int y, float rotation, float sx, float sy,
                           D3DCOLOR colour, float z) = 0;
    virtual int DrawSprite(int sprite, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z) = 0;
    virtual int DrawSprite(int texture, int localNumber, int x, int y, D3DCOLOR colour, float z) = 0;
    virtual int DrawSprite(int sprite, int x, int y, D3DCOLOR colour, float z) = 0;
    virtual int DrawSprite(int sprite, int x, int y, int width, int height, float rotation, float sx, float sy,
                           D3DCOLOR colour, float z) = 0;
    virtual int DrawSpriteNumber(int firstDigitSprite, int x, int y, int xStep, int64_t value, int digits,
                                 BOOL zeroFill, D3DCOLOR colour, float z) = 0;
    virtual int DrawSpriteText(const int32_t* spriteTable, int x, int y, float sx, float sy, int xStep,
                               const char* text, D3DCOLOR colour, float z) = 0;
    virtual int DrawStretchSprite(int texture, int localNumber, int x1, int y1, int x2, int y2, float rotation,
                                  D3DCOLOR colour, float z) = 0;
    virtual int DrawStretchSprite(int sprite, int x1, int y1, int x2, int y2, float rotation, D3DCOLOR colour,
                                  float z) = 0;
    virtual int DrawGraphic(int texture, int localNumber, int scrollX, int scrollY, D3DCOLOR colour, float z) = 0;
    virtual int DrawGraphic(int graphic, int scrollX, int scrollY, D3DCOLOR colour, float z) = 0;
    virtual int DrawGraphicStretch(int graphic, int scrollX, int scrollY, float sx, float sy, D3DCOLOR colour,
                                   float z) = 0;
    virtual int DrawTW(int window) = 0;
    virtual int DrawString(int window, const char* text, int x, int y, D3DCOLOR colour) = 0;
    virtual int DrawStringShadow(int window, const char* text, int x, int y, D3DCOLOR colour, D3DCOLOR shadow) = 0;
    virtual int DrawRenderTargetTexture(int target, int width, int height, int alpha) = 0;
    virtual int DrawMapData(int map, int alpha, const D3DXMATRIX* world) = 0;
    virtual int DrawMapData(int map) = 0;
    virtual int EndToDraw() = 0;
    // Fills the target with opaque black (0xFF000000) and clears depth to 1.0 only when the depth
    // mode is 1. It returns 1 whatever the device's Clear reports.
    virtual int Clear() = 0;
    virtual int ClearZBuffer() = 0;
    // Presents the frame and then clears the back buffer for the next frame. A lost device or one
    // awaiting reset returns 1, so the caller's loop can go on to CanDeviceReset.
    virtual int Flip() = 0;
    virtual HDC GetDC() = 0;
    virtual int ReleaseDC(HDC dc) = 0;

    // The device context of the current render target for GDI text.
    static HDC GetDC(_DGDeviceInfo* pDeviceInfo);
    // Gives back a context taken by the static GetDC for the same device record; each GetDC pairs
    // with one call to this.
    static int ReleaseDC(_DGDeviceInfo* pDeviceInfo, HDC dc);
};

// The layer, created on first use (null when that fails).
CDGControl* GetDGControl();
// Deletes the layer, which releases its device, and nulls the pointer. Deleting a null pointer
// does nothing, so a second call is harmless, and the next GetDGControl builds a fresh layer.
void ReleaseDGControl();
