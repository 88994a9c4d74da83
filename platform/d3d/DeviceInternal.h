// What the device's files share and no caller sees: the GL entry points
// beyond 1.1, the Direct3D-to-GL translations, and the device's own record
// (D3DDeviceImpl) with the state it keeps and what it last gave GL.
// Device.cpp (the device), DeviceGL.cpp (GL loading and translations),
// DeviceDraw.cpp (state and draw), DeviceResources.cpp (surfaces, textures,
// buffers) and Direct3D.cpp (the Direct3D object) are its parts.
#pragma once
#include "platform/d3d/D3D9.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/win/Window.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace d3dgl {

// GL entry points beyond 1.1, looked up through SDL.
struct GLFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
    PFNGLFOGCOORDFPROC FogCoordf = nullptr;
    bool bgraColors = false;

    // Looked up through SDL, or through the host of a hosted surface (whose
    // context SDL does not know).
    HostedGLSurface* host = nullptr;
    void* lookup(const char* name) const
    {
        return host ? host->GetProcAddress(name) : SDL_GL_GetProcAddress(name);
    }

    template <typename T>
    bool load(T& fn, const char* name, const char* alt)
    {
        fn = reinterpret_cast<T>(lookup(name));
        if (!fn && alt) fn = reinterpret_cast<T>(lookup(alt));
        return fn != nullptr;
    }

    bool loadAll(HostedGLSurface* hosted);
};

struct FvfLayout {
    UINT stride = 0;
    bool ok = false;
    bool rhw = false;
    int normal = -1, diffuse = -1, tex0 = -1;
    int tex0Dim = 2;
};

FvfLayout parseFvf(DWORD fvf);
UINT vertexCountOf(D3DPRIMITIVETYPE type, UINT primitives);
GLenum glPrimitive(D3DPRIMITIVETYPE type);
GLenum glCompare(DWORD f);
GLenum glBlendFactor(DWORD b);
GLenum glBlendOp(DWORD op);
bool validRenderState(DWORD s);
D3DFORMAT formatFromSDL(Uint32 f);
// Colour buffers: formats without alpha keep none, so blending against the
// destination's alpha behaves as on a display format.
GLenum glColorFormat(D3DFORMAT f);
bool renderableFormat(D3DFORMAT f);
// Row-vector product a x b, the convention of Direct3D matrices.
void multiply(const float a[16], const float b[16], float out[16]);
extern const float kIdentity[16];

// Present parameters completed for the window, or false when they cannot be met.
bool fillParams(D3DPRESENT_PARAMETERS& pp, WinWindow* hwnd, D3DFORMAT desktop);
D3DFORMAT desktopFormat();
// Full screen takes the display mode when SDL has it; otherwise the window
// covers the desktop and Present scales the picture into it.
void applyWindowMode(SDL_Window* window, const D3DPRESENT_PARAMETERS& pp);

inline float dwordToFloat(DWORD v)
{
    float f;
    memcpy(&f, &v, 4);
    return f;
}

inline DWORD floatToDword(float f)
{
    DWORD v;
    memcpy(&v, &f, 4);
    return v;
}

inline void colorToFloats(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 255) / 255.0f;
    out[1] = ((c >> 8) & 255) / 255.0f;
    out[2] = (c & 255) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

}  // namespace d3dgl

struct LightSlot {
    D3DLIGHT9 light{};
    bool enabled = false;
};

struct D3DDeviceImpl {
    IDirect3DDevice9* self = nullptr;
    std::atomic<ULONG> refs{1};
    WinWindow* hwnd = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    HostedGLSurface* hosted = nullptr;  // instead of window and context
    d3dgl::GLFunctions gl;
    std::thread::id thread;
    GLint maxTextureSize = 0;

    D3DPRESENT_PARAMETERS pp{};
    D3DDISPLAYMODE mode{};
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* target = nullptr;
    bool inScene = false;

    std::atomic<HRESULT> lost{D3D_OK};
    bool failNextReset = false;
    std::atomic<int> defaultPool{0};
    // Resources keep the device alive; when the last outside reference and
    // the last resource are gone, the GL context goes.
    std::atomic<int> children{0};
    bool zombie = false;

    // Direct3D state.
    DWORD rs[256] = {};
    DWORD tss[8][16] = {};
    DWORD samp[8][16] = {};
    float world[16], view[16], proj[16];
    D3DVIEWPORT9 vp{};
    D3DMATERIAL9 material{};
    std::map<DWORD, LightSlot> lights;
    IDirect3DTexture9* texture = nullptr;
    DWORD fvf = 0;
    d3dgl::FvfLayout layout;  // of fvf, parsed when it is set
    IDirect3DVertexBuffer9* stream = nullptr;
    UINT streamOffset = 0, streamStride = 0;
    IDirect3DIndexBuffer9* indices = nullptr;

    // What GL was last given.
    bool dirtyStates = true, dirtyMatrices = true, dirtyLights = true, dirtyViewport = true, dirtyMaterial = true;
    bool dirtyTexEnv = true;
    int lastMode = -1;  // 0 transformed, 1 pre-transformed
    int lastColorMaterial = -2;
    GLuint boundTex = 0;
    bool texEnabled = false;
    std::vector<uint32_t> colorScratch;
    // Client arrays as GL last had them, so a run of draws in one vertex format
    // sends only what changed; unknown until the first draw after a reset.
    enum ClientArray { kVertexArray, kNormalArray, kColorArray, kTexCoordArray, kClientArrays };
    struct ArrayBinding {
        bool on = false;
        GLint size = 0;
        GLenum type = 0;
        GLsizei stride = 0;
        const void* pointer = nullptr;
    };
    ArrayBinding arrays[kClientArrays];
    bool arraysKnown = false;
    // The current normal, colour and texture coordinate stand in for a missing
    // array; a draw with that array on leaves the current value undefined.
    bool currentNormalSet = false, currentColorSet = false, currentTexCoordSet = false;

    // Draws waiting to go to GL as one call (DeviceDraw.cpp). A list draw
    // (points, lines, triangles) joins the waiting ones when it has their
    // vertex format, primitive and texture and the state it would give GL is
    // the state they were given; anything that would change GL's state, its
    // pictures or what is read back sends them first (flushBatch).
    struct Batch {
        GLenum prim = 0;
        DWORD fvf = 0;
        d3dgl::FvfLayout layout;
        UINT stride = 0;
        bool indexed = false;
        IDirect3DTexture9* texture = nullptr;
        uint32_t epoch = ~0u;
        // The state the draws were given (the state of epoch), compared only
        // when the epoch moved.
        DWORD rs[256];
        DWORD tss[16];
        DWORD samp[16];
        UINT vertexCount = 0;
        std::vector<uint8_t> vertices;
        std::vector<uint32_t> indices;
    };
    Batch batch;
    // Moves with every change of a render, texture-stage or sampler state, the
    // texture or the vertex format.
    uint32_t stateEpoch = 0;
    // A transform, the material or a light changed since the batch began: only
    // pre-transformed draws, which use none of them, may still join.
    bool transformsChanged = false;

    // A copy into the back buffer not made yet (DeviceFill.cpp).
    struct PendingCopy {
        IDirect3DSurface9* source = nullptr;  // none
        RECT from{}, to{};
    };
    PendingCopy pendingCopy;
    D3DFillCounts fill;

    // Video window: a texture read through its own framebuffer at Present.
    GLuint videoTex = 0;
    GLuint videoFbo = 0;
    UINT videoW = 0, videoH = 0;
    RECT videoDest{};
    bool videoOn = false;

    // The one Release of a resource: the last reference deletes it (unless the
    // device keeps it, as the back buffer), and the device hears that a child
    // has gone, as its GL context may be waiting for the last one.
    template <typename Child, typename Count>
    static ULONG releaseChild(Child* child, Count& refs, D3DDeviceImpl* dev, bool kept = false)
    {
        ULONG left = --refs;
        if (left == 0 && !kept) {
            delete child;
            if (dev) dev->childGone();
        }
        return left;
    }

    void makeCurrent()
    {
        if (hosted)
            hosted->MakeCurrent();
        else if (SDL_GL_GetCurrentContext() != context)
            SDL_GL_MakeCurrent(window, context);
    }
    void drawableSize(int* w, int* h) const
    {
        if (hosted)
            hosted->GetDrawableSize(w, h);
        else
            SDL_GL_GetDrawableSize(window, w, h);
    }

    void resetState();
    bool createBackBuffer();
    IDirect3DSurface9* newRenderSurface(UINT w, UINT h, D3DFORMAT format, bool depth);
    bool attachFramebuffer(IDirect3DSurface9* s, bool depth);
    void bindTarget();
    void applyViewport(bool rhw);
    void applyMatrices(bool rhw);
    void applyStates(bool rhw);
    void applyMaterial(bool lit, bool hasDiffuse);
    void applyTexture();
    void setArray(ClientArray which, GLint size, GLenum type, GLsizei stride, const void* pointer);
    void disableArray(ClientArray which);
    void forgetClientState()
    {
        arraysKnown = false;
        currentNormalSet = currentColorSet = currentTexCoordSet = false;
    }
    HRESULT draw(D3DPRIMITIVETYPE type, UINT primitives, const uint8_t* vertices, UINT stride, UINT vertexCount,
                 const void* indexData, D3DFORMAT indexFormat);
    // GL's state made what the record says for a draw in this layout.
    void applyDrawState(const d3dgl::FvfLayout& l);
    bool joinsBatch(GLenum prim, UINT stride, bool indexed) const;
    void beginBatch(GLenum prim, UINT stride, bool indexed);
    // The waiting draws sent to GL (dropped when the device is lost).
    void flushBatch();
    // One GL draw of vertices in layout l (indices 16 or 32 bits, or none).
    void submit(const d3dgl::FvfLayout& l, GLenum prim, const uint8_t* vertices, UINT stride, UINT vertexCount,
                UINT count, const void* indexData, GLenum indexType);
    void stateChanged() { ++stateEpoch; }
    // Blended so that a fragment of alpha 0 keeps the target's colour, and no
    // depth written: such fragments may be dropped.
    bool alphaZeroKeepsTarget() const;
    // Every fragment of the draw has alpha 0, blended so that alpha 0 keeps the
    // target's colour, and no depth is written: no pixel would change.
    bool changesNothing(const uint8_t* vertices, UINT stride, UINT count) const;
    // DeviceFill.cpp. The copy waiting for the back buffer made now, or
    // given up (the back buffer cleared over it, or gone).
    void makePendingCopy();
    void dropPendingCopy() { pendingCopy.source = nullptr; }
    // Before a surface's pixels are read or changed other than by a clear
    // over the waiting copy: that copy made, when it reads or writes them.
    void beforeSurfaceChange(IDirect3DSurface9* s)
    {
        if (pendingCopy.source && (s == pendingCopy.source || s == backBuffer)) makePendingCopy();
    }
    // A draw of `count` vertices from `vertices` into the target: the owed
    // depth clear made where the draw may land when it uses depth, and what
    // the target knows of its cleared pixels forgotten where the draw writes.
    void beforeDraw(const uint8_t* vertices, UINT stride, UINT count);
    // The owed depth clear of the bound target s made over `want` too.
    void payDepth(IDirect3DSurface9* s, const RECT& want);
    // Depth of the bound target cleared to the value of bits z over r.
    void clearDepth(const RECT& r, uint32_t z);
    void blit(GLuint fromFbo, const RECT& from, GLuint toFbo, const RECT& to, int toHeight, GLenum filter);
    void releaseAll();
    void unbindAll();
    void childGone()
    {
        if (--children == 0 && zombie) destroy();
    }
    void destroy();
};
