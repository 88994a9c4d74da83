// The one implementation of the graphics layer.
#pragma once
#include "media/graphics/DGControl.h"

#include "base/LogFile.h"

#include <mutex>
#include <vector>
#include <thread>

// Implements every CDGControl operation over Direct3D 9 and an HWND window. It keeps nine kinds of
// resource: 3D objects, textures, sprites, graphics, text windows, lights, render targets, map
// data and para worlds. Each kind has a CDArray of pointers and a CGHash that maps a name to its
// slot index. Callers create a resource by name, receive an int index, and pass that index to
// every later call; the Get...Index methods turn a name back into that index. Sprites and graphics
// are cut from a texture, so removing a texture first removes them, and pictures of every origin
// share the one byte bound kMaxTextureBytes. A movie's streaming thread writes into a texture
// between LockTextureRect and UnlockTextureRect under m_movieLock, which the main thread also
// takes while it deletes or rebuilds textures.
class CDGControlBody : public CDGControl {
public:
    // The pictures the layer holds at once, at 4 bytes a pixel: twice all the
    // shipped ones together (64 MB), six times the most one scene holds (about
    // 20 MB), and two at the largest a picture may be, so that a script naming
    // one picture many times cannot take the machine's memory. Pictures read
    // from files, movie textures and render targets all count.
    static constexpr int64_t kMaxTextureBytes = 128 * 1024 * 1024;

    CDGControlBody();
    ~CDGControlBody() override;

    int Initialize(HWND window, BOOL fullScreen, int width, int height, int refreshRate, int coordMode, BOOL force16bit, BOOL gdiText, BOOL stencilDepth16bit, const RECT* destRect) override;
    int InitializeResizable(HWND window, int width, int height, int coordMode, BOOL gdiText, BOOL stencilDepth16bit, const RECT* destRect) override;
    int IsDeviceReady() override;
    int CanDeviceReset() override;
    int ReSizeWindow(int width, int height) override;
    _DGDeviceInfo* GetDeviceInfo() override;
    int GetBackBufferWidth() override;
    int GetBackBufferHeight() override;
    int SetCullMode(int mode) override;
    int SetReverseCullMode(int mode) override;
    int GetCullMode() override;
    int SetZBufferMode(int mode) override;
    int GetZBufferMode() override;
    int SetCoordMode(int mode) override;
    int GetCoordMode() override;
    int RemoveAllResources() override;
    int RemoveAllRenderTargets() override;
    int Release() override;
    int Reset() override;
    int Get3DObjectIndex(const char* name) override;
    int GetTextureIndex(const char* name) override;
    int GetSpriteIndex(const char* name) override;
    int GetGraphicIndex(const char* name) override;
    int GetTWIndex(const char* name) override;
    int GetLightIndex(const char* name) override;
    int GetRenderTargetIndex(const char* name) override;
    int GetMapDataIndex(const char* name) override;
    int GetParaWorldIndex(const char* name) override;
    int AddRenderTargetSurface(const char* name, int width, int height) override;
    int AddRenderTargetTexture(const char* name, int width, int height) override;
    int SetRenderTarget(int index) override;
    int SetRenderTargetAsBackBuffer() override;
    int RemoveRenderTarget(int index) override;
    // Resizing replaces a target's picture, which is what BlankFits's replaced argument covers.
    // For example, a 512×512 target (1 MB at 4 bytes a pixel) grown to 1024×1024 (4 MB) adds 3 MB
    // to the count, not 4.
    int ReSizeRenderTarget(int index, int width, int height) override;
    int GetRenderTarget() override;
    int Add3DObject(const char* name) override;
    int Remove3DObject(int index) override;
    CDObjArray<CGStr>* Get3DObjectNames() override;
    int AddAPrimitive(int object) override;
    int AddBPrimitive(int object, int capacity) override;
    int RemovePrimitive(int object, int primitive) override;
    int SetPrimitiveType(int object, int primitive, int type) override;
    int SetPrimitivePointSize(int object, int primitive, float size) override;
    int AddVertex(int object, int primitive, int vertexSize, DWORD fvf, const void* data) override;
    int AddVertex(int object, int primitive, const _DGVertexData* vertex) override;
    int AddIndex(int object, int primitive, int index) override;
    int AddNLImageVertex(int object, int primitive, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2) override;
    int SetTexture(int object, int primitive, int texture) override;
    int UnLockPrimitive(int object, int primitive) override;
    int AddMesh(int object, const char* file, float scale) override;
    int AddSPMesh(int object, const char* file, float scale) override;
    int AddL2ExportedMeshRH(int object, const char* file, float scale) override;
    int RemoveMesh(int object, int mesh) override;
    int AxisReverseMesh(int object, int mesh, int axis) override;
    int AxisReplaceMesh(int object, int mesh, int axisA, int axisB) override;
    int ScalingMesh(int object, int mesh, float scale) override;
    int InitializeTransforms() override;
    int SetView(const D3DXMATRIX* view) override;
    int SetView(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX, float upY, float upZ) override;
    int SetPers(float fovDegrees, float aspect, float zNear, float zFar) override;
    int SetPersAspect(float fovDegrees, int width, int height, float zNear, float zFar) override;
    int ProjectToScreen(float x, float y, float z, int* outX, int* outY) override;
    _DGTransforms* GetTransforms() override;
    // A picture read from a file counts against kMaxTextureBytes once it is held. The 128 MB bound
    // is 33,554,432 pixels at 4 bytes each, for example thirty-two 1024×1024 pictures.
    int AddTexture(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad) override;
    int AddTextureForSprite(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad) override;
    int AddTextureForGraphic(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad) override;
    // Makes a blank picture, so it passes through BlankFits and the byte bound. For example,
    // 1280×720 at 4 bytes a pixel is 3,686,400 bytes, about 3.5 MB.
    int AddTextureForMovie(const char* name, int width, int height) override;
    int RemoveTexture(int index) override;
    int GetTextureCount() override;
    int GetTextureWidth(int index) override;
    int GetTextureHeight(int index) override;
    int GetTextureFormat(int index) override;
    // Returns with m_movieLock still held by the calling thread, so each successful call must be
    // paired with UnlockTextureRect on that same thread. A std::recursive_mutex has to be unlocked
    // by the thread that locked it, as many times as it was locked.
    int LockTextureRect(int index, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) override;
    int UnlockTextureRect(int index) override;
    // outLocalNumber receives the sprite's number among its texture's sprites. That is the second
    // half of the (texture, localNumber) address that the RemoveSprite, DrawSprite and
    // DrawStretchSprite overloads accept in place of the sprite index.
    int AddSprite(const char* name, int texture, int* outLocalNumber) override;
    int RemoveSprite(int texture, int localNumber) override;
    int RemoveSprite(int sprite) override;
    int SetSpriteRect(int sprite, int left, int top, int right, int bottom) override;
    int SetSpriteRect(int sprite, const RECT* rect) override;
    int SetSpriteCenter(int sprite, int x, int y) override;
    int GetSpriteCount(int texture) override;
    CDObjArray<CGStr>* GetSpriteNames() override;
    CGStr GetSpriteName(int sprite) override;
    int AddGraphic(const char* name, int texture, int* outLocalNumber) override;
    int RemoveGraphic(int texture, int localNumber) override;
    int RemoveGraphic(int graphic) override;
    int SetGraphicRect(int graphic, const RECT* rect) override;
    int SetGraphicView(int graphic, BOOL wrapX, BOOL wrapY) override;
    int GetGraphicCount(int texture) override;
    int AddMapData(const char* name, CGMapData* map) override;
    int RemoveMapData(int index) override;
    int AddParaWorld(const char* name, CGParaWorld* world) override;
    int RemoveParaWorld(int index) override;
    CGMapData* GetMapData(int index) override;
    CGParaWorld* GetParaWorld(int index) override;
    int AddTW(const char* name) override;
    int RemoveTW(int index) override;
    int InitializeTW(int window, const RECT* rect, int lineSize, int width, int height, BOOL bold, BOOL italic, const char* faceName) override;
    int InitializeTW(int window, const RECT* rect, int lineSize, const D3DXFONT_DESCA* font) override;
    // Both string calls are printf-style variadics. The arguments after format must match its
    // conversions, because the language checks none of them.
    int AddTWString(int window, const char* format, ...) override;
    int CatTWString(int window, const char* format, ...) override;
    int GetCharHeight(int window) override;
    int SetAmbient(D3DCOLOR colour) override;
    int AddLight(const char* name) override;
    int RemoveLight(int index) override;
    int SetDirectionalLight(int light, float dr, float dg, float db, float sr, float sg, float sb, float ar, float ag, float ab, float dx, float dy, float dz) override;
    int GetLightCount() override;
    int ApplyLight(int light) override;
    int EnableLight(int light, BOOL on) override;
    int SetLightingState(BOOL state) override;
    int EnableLighting() override;
    int DisableLighting() override;
    int GetLightingState() override;
    int SetAlphaMode(int mode) override;
    int GetAlphaMode() override;
    int StartFogExp(float density, D3DCOLOR colour) override;
    int StartFogExp2(float density, D3DCOLOR colour) override;
    int StartFogLiner(float start, float end, D3DCOLOR colour) override;
    int StopFog() override;
    int StartToDraw() override;
    int DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, D3DCOLOR colour) override;
    int DrawLine2D(int x1, int y1, int x2, int y2, D3DCOLOR colour) override;
    int DrawTriangle(const float* points, D3DCOLOR c1, D3DCOLOR c2, D3DCOLOR c3) override;
    int Draw3DObject(int object, int alpha, const D3DXMATRIX* world) override;
    int Draw3DObject(int object, float x, float y, float z, int alpha, const D3DXMATRIX* m) override;
    int Draw3DObject(int object, float x, float y, float z, float rx, float ry, float rz, int alpha, float sx, float sy, float sz, float scale) override;
    int Draw3DObject(int object) override;
    int DrawBillBoard(int object, float x, float y, float z, int alpha, float sx, float sy, float sz, float scale) override;
    int DrawBillBoardAxisZ(int object, float x, float y, float z, float rx, float ry, float rz, int alpha, float sx, float sy, float sz, float scale) override;
    int DrawSprite(int texture, int localNumber, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z) override;
    int DrawSprite(int sprite, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z) override;
    int DrawSprite(int texture, int localNumber, int x, int y, D3DCOLOR colour, float z) override;
    int DrawSprite(int sprite, int x, int y, D3DCOLOR colour, float z) override;
    int DrawSprite(int sprite, int x, int y, int width, int height, float rotation, float sx, float sy, D3DCOLOR colour, float z) override;
    int DrawSpriteNumber(int firstDigitSprite, int x, int y, int xStep, int64_t value, int digits, BOOL zeroFill, D3DCOLOR colour, float z) override;
    int DrawSpriteText(const int32_t* spriteTable, int x, int y, float sx, float sy, int xStep, const char* text, D3DCOLOR colour, float z) override;
    int DrawStretchSprite(int texture, int localNumber, int x1, int y1, int x2, int y2, float rotation, D3DCOLOR colour, float z) override;
    int DrawStretchSprite(int sprite, int x1, int y1, int x2, int y2, float rotation, D3DCOLOR colour, float z) override;
    int DrawGraphic(int texture, int localNumber, int scrollX, int scrollY, D3DCOLOR colour, float z) override;
    int DrawGraphic(int graphic, int scrollX, int scrollY, D3DCOLOR colour, float z) override;
    int DrawGraphicStretch(int graphic, int scrollX, int scrollY, float sx, float sy, D3DCOLOR colour, float z) override;
    int DrawTW(int window) override;
    int DrawString(int window, const char* text, int x, int y, D3DCOLOR colour) override;
    int DrawStringShadow(int window, const char* text, int x, int y, D3DCOLOR colour, D3DCOLOR shadow) override;
    int DrawRenderTargetTexture(int target, int width, int height, int alpha) override;
    int DrawMapData(int map, int alpha, const D3DXMATRIX* world) override;
    int DrawMapData(int map) override;
    int EndToDraw() override;
    int Clear() override;
    int ClearZBuffer() override;
    int Flip() override;
    HDC GetDC() override;
    int ReleaseDC(HDC dc) override;

    // Lookups used by the layer's own operations; each logs and gives null.
    C3DObject* Get3DObject(int index);
    CDGTexture* GetTexture(int index);
    CPrimitive* GetPrimitive(int object, int primitive);
    CTextWindow* GetTW(int index);
    CSprite* GetSprite(int index);
    CSprite* GetSprite(int texture, int localNumber);
    CGraphic* GetGraphic(int index);
    CGraphic* GetGraphic(int texture, int localNumber);
    int ApplyTextureToMesh(int object, int mesh);
    int FindTextureByFile(const char* name);
    // Add2DObject and both Remove2DObject overloads take one of these by const reference, beside a
    // table and a name hash. That lets one template serve m_sprites with m_spriteNames and
    // m_graphics with m_graphicNames, each with its own texts.
    struct Sprite2DTexts;
    int SelectFullScreenDisplayMode(int width, int height, int refreshRate, BOOL force16bit, D3DDISPLAYMODE* out);
    int InitializeRenderState();

private:
    // The newest frame of a movie shown in the window, reused from flip to flip.
    std::vector<uint8_t> m_movieFrame;
    // Takes every parameter of Initialize plus a D3DSWAPEFFECT. The public entry points can then
    // share one body and differ in the swap effect and in the values InitializeResizable has no
    // parameters for: full screen, refresh rate and 16-bit forcing.
    int InitializeCore(HWND window, BOOL fullScreen, int width, int height, int refreshRate, int coordMode,
                       BOOL force16bit, BOOL gdiText, BOOL stencilDepth16bit, const RECT* destRect,
                       D3DSWAPEFFECT swapEffect);
    void ClearObject();
    // Tables whose resources come with later parts of the layer.
    void DeleteLaterTables();
    void DeleteMapTables();
    // These two work as a pair around the device's reset, Prepare first and ResetTextWindows
    // after. Text windows are built from D3DXFONT_DESCA, and a D3DX font has to release its device
    // objects before a Direct3D 9 reset and rebuild them afterwards.
    int PrepareResetTextWindows();
    int ResetTextWindows();
    // Before a texture goes: its sprites and graphics are removed and no mesh
    // or primitive keeps drawing from it.
    void RemoveTextureDependants(int texture);
    // Takes the texture object rather than its index, so it can be matched by pointer against what
    // meshes and primitives hold. RemoveTextureDependants, which takes the index, is the step that
    // also covers sprites and graphics.
    void DetachTextureFromObjects(CDGTexture* texture);
    // table and names are the pair for one kind, sprites or graphics. texture is the picture the
    // new object is cut from, and outLocalNumber receives its number within that texture.
    template <typename T>
    int Add2DObject(CDArray<T*>& table, CGHash<int32_t>& names, const Sprite2DTexts& texts, const char* name,
                    int texture, int* outLocalNumber);
    // The two overloads match the two public ways to name a sprite or graphic: by its own index,
    // or by texture plus local number.
    template <typename T>
    int Remove2DObject(CDArray<T*>& table, CGHash<int32_t>& names, const Sprite2DTexts& texts, int index);
    template <typename T>
    int Remove2DObject(CDArray<T*>& table, CGHash<int32_t>& names, const Sprite2DTexts& texts, int texture,
                       int local);
    // operation is taken by value as any type T, so a lambda with captures, such as an axis or a
    // scale, can be passed in directly.
    template <typename T>
    int MeshOperation(int object, int mesh, T operation);
    template <typename T>
    int StoreResource(CDArray<T*>& table, CGHash<int32_t>& names, T* resource, const char* name,
                      const char* failMessage);
    void Unregister(CGHash<int32_t>& names, const CGStr& name, int index);
    // Each of the three messages matches one reason to refuse an index, so the logged line shows
    // which check failed.
    int IsRenderTargetIndex(int index, const char* negative, const char* tooLarge, const char* removed);
    // The bytes of the pictures held, at 4 a pixel, counted afresh from the
    // tables: whatever a release or a reset leaves is what counts.
    int64_t PictureBytesHeld();
    // The line of a picture refused for kMaxTextureBytes (`file`: read from a
    // file, else made blank).
    void PicturesFull(const char* entry, const char* name, bool file, int64_t held);
    // False, with a line naming `name` and the bound, when a blank picture
    // (movie texture, render target) of this size would pass kMaxImageSide on
    // a side, or the pictures held past kMaxTextureBytes; `replaced`: the
    // bytes of one it replaces.
    bool BlankFits(int width, int height, const char* entry, const char* name, int64_t replaced = 0);
    // Takes the parameters of the three file-based Add...Texture calls plus entry and hintInit.
    // entry is the public call's name, used in log lines the same way PicturesFull and BlankFits
    // use theirs.
    int AddImageTexture(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad, const char* entry,
                        bool hintInit);

    HWND m_window;
    int m_width;
    int m_height;
    int m_resizable;
    _DGDeviceInfo m_info;
    _DGTransforms m_transforms;
    // A slot's index in each table is the int handed to callers. The CGHash of the same kind below
    // maps a name to that index, so the two must change together: StoreResource sets both, and
    // Unregister takes both the name and the index.
    CDArray<C3DObject*> m_objects;
    CDArray<CDGTexture*> m_textures;
    CDArray<CSprite*> m_sprites;
    CDArray<CGraphic*> m_graphics;
    CDArray<CTextWindow*> m_textWindows;
    CDArray<CDGLight*> m_lights;
    CDArray<CDGRenderTarget*> m_renderTargets;
    CDArray<CGMapData*> m_maps;
    CDArray<CGParaWorld*> m_paraWorlds;
    int m_lightingState;
    int m_currentRenderTarget;
    CGHash<int32_t> m_objectNames;
    CGHash<int32_t> m_textureNames;
    CGHash<int32_t> m_spriteNames;
    CGHash<int32_t> m_graphicNames;
    CGHash<int32_t> m_twNames;
    CGHash<int32_t> m_lightNames;
    CGHash<int32_t> m_renderTargetNames;
    CGHash<int32_t> m_mapNames;
    CGHash<int32_t> m_paraWorldNames;
    // Held from LockTextureRect to UnlockTextureRect (a movie's streaming
    // thread), and by whatever deletes or rebuilds textures on the main thread.
    std::recursive_mutex m_movieLock;
    int m_lockedTexture;
    // A std::thread::id equals std::this_thread::get_id() only on the thread it was taken from. A
    // default-constructed id matches no running thread.
    std::thread::id m_lockOwner;
};

// Takes ownership of resource either way. On success a table slot holds it; on failure it is
// deleted here, so the caller must not touch the pointer after a -1.
template <typename T>
int CDGControlBody::StoreResource(CDArray<T*>& table, CGHash<int32_t>& names, T* resource, const char* name,
                                  const char* failMessage)
{
    // The slot comes from DARRAY_SEARCHINDEX. A negative result is the only failure this function
    // checks for.
    int32_t i = DARRAY_SEARCHINDEX(table);
    if (i < 0) {
        PrintError("%s", failMessage);
        // No table holds a refused resource, so deleting it here is what keeps it from leaking.
        delete resource;
        return -1;
    }
    *table.GetAt(i) = resource;
    resource->SetName(name);
    // With a null name nothing is added to names, and the slot index becomes the only way back to
    // the resource. SetName above is still called with the null.
    if (name) names.SetAt(name, i);
    return i;
}
