#include "platform/d3d/D3D9.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/win/Window.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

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

    template <typename T>
    static bool load(T& fn, const char* name, const char* alt)
    {
        fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
        if (!fn && alt) fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(alt));
        return fn != nullptr;
    }

    bool loadAll()
    {
        bool ok = true;
        ok &= load(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
        ok &= load(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
        ok &= load(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
        ok &= load(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
        ok &= load(FramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
        ok &= load(CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
        ok &= load(GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
        ok &= load(DeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
        ok &= load(BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
        ok &= load(RenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
        ok &= load(BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT");
        ok &= load(BlendEquation, "glBlendEquation", "glBlendEquationEXT");
        ok &= load(FogCoordf, "glFogCoordf", "glFogCoordfEXT");
        bgraColors = SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                     SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
        return ok;
    }
};

struct FvfLayout {
    UINT stride = 0;
    bool ok = false;
    bool rhw = false;
    int normal = -1, diffuse = -1, tex0 = -1;
    int tex0Dim = 2;
};

FvfLayout parseFvf(DWORD fvf)
{
    FvfLayout l;
    UINT off;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: off = 12; break;
    case D3DFVF_XYZRHW: off = 16; l.rhw = true; break;
    case D3DFVF_XYZB1: off = 16; break;
    case D3DFVF_XYZB2: off = 20; break;
    case D3DFVF_XYZB3: off = 24; break;
    case D3DFVF_XYZB4: off = 28; break;
    case D3DFVF_XYZB5: off = 32; break;
    default: return l;
    }
    if (fvf & D3DFVF_NORMAL) {
        if (l.rhw) return l;
        l.normal = static_cast<int>(off);
        off += 12;
    }
    if (fvf & D3DFVF_PSIZE) off += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = static_cast<int>(off);
        off += 4;
    }
    if (fvf & D3DFVF_SPECULAR) off += 4;
    UINT count = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (count > 8) return l;
    for (UINT i = 0; i < count; ++i) {
        UINT code = (fvf >> (16 + 2 * i)) & 3;
        int dim = code == 0 ? 2 : code == 1 ? 3 : code == 2 ? 4 : 1;
        if (i == 0) {
            l.tex0 = static_cast<int>(off);
            l.tex0Dim = dim;
        }
        off += 4 * dim;
    }
    l.stride = off;
    l.ok = true;
    return l;
}

UINT vertexCountOf(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives ? primitives + 2 : 0;
    default: return 0;
    }
}

GLenum glPrimitive(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

GLenum glCompare(DWORD f)
{
    static const GLenum t[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f <= 8 ? t[f] : GL_ALWAYS;
}

GLenum glBlendFactor(DWORD b)
{
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_SRC_ALPHA_SATURATE;
    }
}

GLenum glBlendOp(DWORD op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

float dwordToFloat(DWORD v)
{
    float f;
    memcpy(&f, &v, 4);
    return f;
}

DWORD floatToDword(float f)
{
    DWORD v;
    memcpy(&v, &f, 4);
    return v;
}

void colorToFloats(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 255) / 255.0f;
    out[1] = ((c >> 8) & 255) / 255.0f;
    out[2] = (c & 255) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

// Row-vector product a x b, the convention of Direct3D matrices.
void multiply(const float a[16], const float b[16], float out[16])
{
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
    memcpy(out, r, sizeof r);
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool validRenderState(DWORD s)
{
    switch (s) {
    case D3DRS_ZENABLE: case D3DRS_SHADEMODE: case D3DRS_ZWRITEENABLE: case D3DRS_ALPHATESTENABLE:
    case D3DRS_SRCBLEND: case D3DRS_DESTBLEND: case D3DRS_CULLMODE: case D3DRS_ZFUNC: case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC: case D3DRS_DITHERENABLE: case D3DRS_ALPHABLENDENABLE: case D3DRS_FOGENABLE:
    case D3DRS_SPECULARENABLE: case D3DRS_FOGCOLOR: case D3DRS_FOGTABLEMODE: case D3DRS_FOGSTART:
    case D3DRS_FOGEND: case D3DRS_FOGDENSITY: case D3DRS_TEXTUREFACTOR: case D3DRS_LIGHTING: case D3DRS_AMBIENT:
    case D3DRS_FOGVERTEXMODE: case D3DRS_COLORVERTEX: case D3DRS_LOCALVIEWER: case D3DRS_NORMALIZENORMALS:
    case D3DRS_DIFFUSEMATERIALSOURCE: case D3DRS_SPECULARMATERIALSOURCE: case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE: case D3DRS_POINTSIZE: case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE: case D3DRS_BLENDOP:
        return true;
    default:
        return false;
    }
}

D3DFORMAT formatFromSDL(Uint32 f)
{
    switch (f) {
    case SDL_PIXELFORMAT_RGB888: return D3DFMT_X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888: return D3DFMT_A8R8G8B8;
    case SDL_PIXELFORMAT_RGB24: return D3DFMT_R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return D3DFMT_A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB2101010: return D3DFMT_A2R10G10B10;
    default: return D3DFMT_UNKNOWN;
    }
}

// Colour buffers: formats without alpha keep none, so blending against the
// destination's alpha behaves as on a display format.
GLenum glColorFormat(D3DFORMAT f)
{
    return D3DFormatHasAlpha(f) ? GL_RGBA8 : GL_RGB8;
}

bool renderableFormat(D3DFORMAT f)
{
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 ||
           f == D3DFMT_A1R5G5B5;
}

} // namespace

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
    GLFunctions gl;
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

    // Video window: a texture read through its own framebuffer at Present.
    GLuint videoTex = 0;
    GLuint videoFbo = 0;
    UINT videoW = 0, videoH = 0;
    RECT videoDest{};
    bool videoOn = false;

    void makeCurrent()
    {
        if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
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
    HRESULT draw(D3DPRIMITIVETYPE type, UINT primitives, const uint8_t* vertices, UINT stride, UINT vertexCount,
                 const void* indexData, D3DFORMAT indexFormat);
    void releaseAll();
    void unbindAll();
    void childGone()
    {
        if (--children == 0 && zombie) destroy();
    }
    void destroy();
};

// ---------------------------------------------------------------- helpers

void D3DDeviceImpl::resetState()
{
    memset(rs, 0, sizeof rs);
    rs[D3DRS_ZENABLE] = pp.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGSTART] = floatToDword(0.0f);
    rs[D3DRS_FOGEND] = floatToDword(1.0f);
    rs[D3DRS_FOGDENSITY] = floatToDword(1.0f);
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = floatToDword(1.0f);
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    memset(tss, 0, sizeof tss);
    for (auto& s : tss) {
        s[D3DTSS_COLOROP] = D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    }
    tss[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    tss[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    memset(samp, 0, sizeof samp);
    for (auto& s : samp) {
        s[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    memcpy(world, kIdentity, sizeof world);
    memcpy(view, kIdentity, sizeof view);
    memcpy(proj, kIdentity, sizeof proj);
    memset(&material, 0, sizeof material);
    lights.clear();
    if (texture) texture->Release();
    texture = nullptr;
    fvf = 0;
    if (stream) stream->Release();
    stream = nullptr;
    if (indices) indices->Release();
    indices = nullptr;
    vp = D3DVIEWPORT9{0, 0, pp.BackBufferWidth, pp.BackBufferHeight, 0.0f, 1.0f};
    dirtyStates = dirtyMatrices = dirtyLights = dirtyViewport = dirtyMaterial = dirtyTexEnv = true;
    lastMode = -1;
    lastColorMaterial = -2;
}

bool D3DDeviceImpl::attachFramebuffer(IDirect3DSurface9* s, bool depth)
{
    gl.GenFramebuffers(1, &s->m_fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, s->m_fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s->m_colorTex, 0);
    if (depth) {
        gl.GenRenderbuffers(1, &s->m_depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, s->m_depth);
        GLenum df = pp.AutoDepthStencilFormat == D3DFMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
        gl.RenderbufferStorage(GL_RENDERBUFFER, df, static_cast<GLsizei>(s->m_desc.Width),
                               static_cast<GLsizei>(s->m_desc.Height));
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s->m_depth);
    }
    bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
        dirtyStates = dirtyViewport = true;
    }
    bindTarget();
    return ok;
}

IDirect3DSurface9* D3DDeviceImpl::newRenderSurface(UINT w, UINT h, D3DFORMAT format, bool depth)
{
    auto* s = new IDirect3DSurface9;
    s->m_dev = this;
    s->m_desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                D3DMULTISAMPLE_NONE, 0, w, h};
    s->m_ownsGL = true;
    glGenTextures(1, &s->m_colorTex);
    glBindTexture(GL_TEXTURE_2D, s->m_colorTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glColorFormat(format)), static_cast<GLsizei>(w),
                 static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    boundTex = 0;
    if (!attachFramebuffer(s, depth)) {
        delete s;
        return nullptr;
    }
    return s;
}

bool D3DDeviceImpl::createBackBuffer()
{
    if (backBuffer) {
        IDirect3DSurface9* old = backBuffer;
        backBuffer = nullptr;
        delete old;
    }
    backBuffer = newRenderSurface(pp.BackBufferWidth, pp.BackBufferHeight, pp.BackBufferFormat,
                                  pp.EnableAutoDepthStencil != FALSE);
    if (!backBuffer) return false;
    backBuffer->m_desc.Usage = D3DUSAGE_RENDERTARGET;
    if (target && target != backBuffer) target->Release();
    target = backBuffer;
    backBuffer->m_refs++;
    bindTarget();
    return true;
}

void D3DDeviceImpl::bindTarget()
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, target ? target->m_fbo : 0);
    dirtyViewport = true;
}

void D3DDeviceImpl::applyViewport(bool rhw)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
              static_cast<GLsizei>(vp.Height));
    if (rhw) {
        glViewport(0, 0, static_cast<GLsizei>(target->m_desc.Width), static_cast<GLsizei>(target->m_desc.Height));
        glDepthRange(0.0, 1.0);
    } else {
        glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
                   static_cast<GLsizei>(vp.Height));
        glDepthRange(vp.MinZ, vp.MaxZ);
    }
}

void D3DDeviceImpl::applyMatrices(bool rhw)
{
    glMatrixMode(GL_PROJECTION);
    if (rhw) {
        // Screen pixels, top row first; Direct3D puts pixel centres on whole
        // coordinates, GL half a pixel further on.
        float w = static_cast<float>(target->m_desc.Width), h = static_cast<float>(target->m_desc.Height);
        float m[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 2, 0, 1 / w - 1, 1 / h - 1, -1, 1};
        glLoadMatrixf(m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    // Clip space of Direct3D to GL: y turned over (rows are stored top first),
    // z from 0..w to -w..w, and the half-pixel shift of the pixel centres.
    float vw = static_cast<float>(vp.Width ? vp.Width : 1), vh = static_cast<float>(vp.Height ? vp.Height : 1);
    float a[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1 / vw, 1 / vh, -1, 1};
    float p[16];
    multiply(proj, a, p);
    glLoadMatrixf(p);
    glMatrixMode(GL_MODELVIEW);
    if (dirtyLights) {
        // Lights are given in world space: GL takes their position through the
        // model-view matrix of the moment, so that is the view alone.
        glLoadMatrixf(view);
        int n = 0;
        for (auto& [index, slot] : lights) {
            if (!slot.enabled || n >= 8) continue;
            GLenum l = GL_LIGHT0 + static_cast<GLenum>(n++);
            const D3DLIGHT9& d = slot.light;
            float dir[4] = {-d.Direction.x, -d.Direction.y, -d.Direction.z, 0.0f};
            float dif[4] = {d.Diffuse.r, d.Diffuse.g, d.Diffuse.b, d.Diffuse.a};
            float amb[4] = {d.Ambient.r, d.Ambient.g, d.Ambient.b, d.Ambient.a};
            float spe[4] = {0, 0, 0, 0};
            if (rs[D3DRS_SPECULARENABLE]) {
                spe[0] = d.Specular.r, spe[1] = d.Specular.g, spe[2] = d.Specular.b, spe[3] = d.Specular.a;
            }
            glLightfv(l, GL_POSITION, dir);
            glLightfv(l, GL_DIFFUSE, dif);
            glLightfv(l, GL_AMBIENT, amb);
            glLightfv(l, GL_SPECULAR, spe);
            glEnable(l);
        }
        for (; n < 8; ++n) glDisable(GL_LIGHT0 + static_cast<GLenum>(n));
        dirtyLights = false;
    }
    float mv[16];
    multiply(world, view, mv);
    glLoadMatrixf(mv);
}

void D3DDeviceImpl::applyStates(bool rhw)
{
    const DWORD* r = rs;
    if (r[D3DRS_ZENABLE] && target && target->m_depth) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glDepthFunc(glCompare(r[D3DRS_ZFUNC]));
    // Rows are stored top first, so GL's counter-clockwise is Direct3D's
    // clockwise, the front face.
    glFrontFace(GL_CCW);
    if (r[D3DRS_CULLMODE] == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else if (r[D3DRS_CULLMODE] == D3DCULL_CW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (r[D3DRS_ALPHABLENDENABLE]) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBlendFunc(glBlendFactor(r[D3DRS_SRCBLEND]), glBlendFactor(r[D3DRS_DESTBLEND]));
    gl.BlendEquation(glBlendOp(r[D3DRS_BLENDOP]));
    if (r[D3DRS_ALPHATESTENABLE]) glEnable(GL_ALPHA_TEST);
    else glDisable(GL_ALPHA_TEST);
    glAlphaFunc(glCompare(r[D3DRS_ALPHAFUNC]), (r[D3DRS_ALPHAREF] & 255) / 255.0f);
    glShadeModel(r[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);

    bool lit = !rhw && r[D3DRS_LIGHTING];
    if (lit) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    float amb[4];
    colorToFloats(r[D3DRS_AMBIENT], amb);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, r[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
    if (r[D3DRS_NORMALIZENORMALS]) glEnable(GL_NORMALIZE);
    else glDisable(GL_NORMALIZE);

    DWORD fogMode = r[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? r[D3DRS_FOGTABLEMODE] : r[D3DRS_FOGVERTEXMODE];
    if (r[D3DRS_FOGENABLE] && fogMode != D3DFOG_NONE) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, fogMode == D3DFOG_LINEAR ? GL_LINEAR : fogMode == D3DFOG_EXP ? GL_EXP : GL_EXP2);
        glFogf(GL_FOG_START, dwordToFloat(r[D3DRS_FOGSTART]));
        glFogf(GL_FOG_END, dwordToFloat(r[D3DRS_FOGEND]));
        glFogf(GL_FOG_DENSITY, dwordToFloat(r[D3DRS_FOGDENSITY]));
        float c[4];
        colorToFloats(r[D3DRS_FOGCOLOR], c);
        glFogfv(GL_FOG_COLOR, c);
        glHint(GL_FOG_HINT, GL_NICEST);
        // Pre-transformed vertices carry rhw 1: their eye distance is 1.
        if (rhw) {
            glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
            gl.FogCoordf(1.0f);
        } else {
            glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
        }
    } else {
        glDisable(GL_FOG);
    }
    glPointSize(std::max(1.0f, dwordToFloat(r[D3DRS_POINTSIZE])));
    if (r[D3DRS_POINTSPRITEENABLE]) {
        glEnable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    } else {
        glDisable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    }
    dirtyMaterial = true;
}

void D3DDeviceImpl::applyMaterial(bool lit, bool hasDiffuse)
{
    int cm = -1;
    if (lit && hasDiffuse && rs[D3DRS_COLORVERTEX]) {
        bool d = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        bool a = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        cm = d && a ? GL_AMBIENT_AND_DIFFUSE : d ? GL_DIFFUSE : a ? GL_AMBIENT : -1;
    }
    if (!dirtyMaterial && cm == lastColorMaterial) return;
    glDisable(GL_COLOR_MATERIAL);
    const D3DMATERIAL9& m = material;
    float d[4] = {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a};
    float a[4] = {m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a};
    float e[4] = {m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a};
    float s[4] = {0, 0, 0, 0};
    if (rs[D3DRS_SPECULARENABLE]) s[0] = m.Specular.r, s[1] = m.Specular.g, s[2] = m.Specular.b, s[3] = m.Specular.a;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
    if (cm >= 0) {
        glColorMaterial(GL_FRONT_AND_BACK, static_cast<GLenum>(cm));
        glEnable(GL_COLOR_MATERIAL);
    }
    lastColorMaterial = cm;
    dirtyMaterial = false;
}

namespace {

GLenum combineSource(DWORD arg, bool alpha, GLenum& operand)
{
    bool comp = (arg & D3DTA_COMPLEMENT) != 0;
    bool repl = alpha || (arg & D3DTA_ALPHAREPLICATE) != 0;
    operand = repl ? (comp ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA) : (comp ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    case D3DTA_CURRENT: return GL_PREVIOUS;
    default: return GL_PRIMARY_COLOR;
    }
}

void setCombine(const DWORD* s, bool alpha)
{
    DWORD op = s[alpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP];
    DWORD a1 = s[alpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1], a2 = s[alpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2];
    GLenum mode = GL_MODULATE;
    float scale = 1.0f;
    switch (op) {
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    case D3DTOP_SELECTARG2: mode = GL_REPLACE; a1 = a2; break;
    case D3DTOP_MODULATE2X: scale = 2.0f; break;
    case D3DTOP_MODULATE4X: scale = 4.0f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
    case D3DTOP_DISABLE: mode = GL_REPLACE; a1 = D3DTA_CURRENT; break;
    default: break;
    }
    GLenum o0, o1;
    GLenum s0 = combineSource(a1, alpha, o0), s1 = combineSource(a2, alpha, o1);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, static_cast<GLint>(mode));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, static_cast<GLint>(s0));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, static_cast<GLint>(o0));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB, static_cast<GLint>(s1));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, static_cast<GLint>(o1));
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

GLint glWrap(DWORD a)
{
    return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

} // namespace

void D3DDeviceImpl::applyTexture()
{
    IDirect3DTexture9* t = texture;
    bool on = t && tss[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
    if (!on) {
        if (texEnabled) glDisable(GL_TEXTURE_2D);
        texEnabled = false;
        return;
    }
    t->UploadPending();
    if (boundTex != t->m_tex) {
        glBindTexture(GL_TEXTURE_2D, t->m_tex);
        boundTex = t->m_tex;
    }
    const DWORD* s = samp[0];
    GLenum mag = s[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    GLenum min = s[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    GLint ws = glWrap(s[D3DSAMP_ADDRESSU]), wt = glWrap(s[D3DSAMP_ADDRESSV]);
    if (t->m_glMag != mag) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(t->m_glMag = mag));
    if (t->m_glMin != min) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(t->m_glMin = min));
    if (t->m_glWrapS != static_cast<unsigned>(ws)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ws);
        t->m_glWrapS = static_cast<unsigned>(ws);
    }
    if (t->m_glWrapT != static_cast<unsigned>(wt)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wt);
        t->m_glWrapT = static_cast<unsigned>(wt);
    }
    if (!texEnabled) glEnable(GL_TEXTURE_2D);
    texEnabled = true;
    if (dirtyTexEnv) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        setCombine(tss[0], false);
        setCombine(tss[0], true);
        float f[4];
        colorToFloats(rs[D3DRS_TEXTUREFACTOR], f);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, f);
        dirtyTexEnv = false;
    }
}

HRESULT D3DDeviceImpl::draw(D3DPRIMITIVETYPE type, UINT primitives, const uint8_t* vertices, UINT stride,
                            UINT vertexCount, const void* indexData, D3DFORMAT indexFormat)
{
    if (!inScene || type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || !vertices) return D3DERR_INVALIDCALL;
    FvfLayout l = parseFvf(fvf);
    if (!l.ok || stride < l.stride) return D3DERR_INVALIDCALL;
    if (lost.load() != D3D_OK || primitives == 0) return D3D_OK;
    makeCurrent();
    bool rhw = l.rhw;
    int mode = rhw ? 1 : 0;
    if (dirtyViewport || mode != lastMode) applyViewport(rhw);
    if (dirtyMatrices || dirtyLights || dirtyViewport || mode != lastMode) applyMatrices(rhw);
    if (dirtyStates || mode != lastMode) {
        applyStates(rhw);
        dirtyTexEnv = true;
    }
    dirtyViewport = dirtyMatrices = dirtyStates = false;
    lastMode = mode;
    bool lit = !rhw && rs[D3DRS_LIGHTING];
    applyMaterial(lit, l.diffuse >= 0);
    applyTexture();

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), vertices);
    if (l.normal >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), vertices + l.normal);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0, 0, 0);
    }
    if (l.diffuse >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        if (gl.bgraColors) {
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), vertices + l.diffuse);
        } else {
            colorScratch.resize(vertexCount);
            for (UINT i = 0; i < vertexCount; ++i) {
                uint32_t c;
                memcpy(&c, vertices + i * stride + l.diffuse, 4);
                uint8_t b[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                                static_cast<uint8_t>(c >> 24)};
                memcpy(&colorScratch[i], b, 4);
            }
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colorScratch.data());
        }
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
    }
    if (l.tex0 >= 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(l.tex0Dim, GL_FLOAT, static_cast<GLsizei>(stride), vertices + l.tex0);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoord2f(0, 0);
    }
    GLenum prim = glPrimitive(type);
    UINT n = vertexCountOf(type, primitives);
    if (indexData) {
        glDrawElements(prim, static_cast<GLsizei>(n), indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       indexData);
    } else {
        glDrawArrays(prim, 0, static_cast<GLsizei>(n));
    }
    return D3D_OK;
}

void D3DDeviceImpl::unbindAll()
{
    makeCurrent();
    resetState();
    if (target) target->Release();
    target = nullptr;
}

void D3DDeviceImpl::releaseAll()
{
    unbindAll();
    if (backBuffer) {
        IDirect3DSurface9* b = backBuffer;
        backBuffer = nullptr;
        delete b;
    }
}

void D3DDeviceImpl::destroy()
{
    releaseAll();
    makeCurrent();
    if (videoFbo) gl.DeleteFramebuffers(1, &videoFbo);
    if (videoTex) glDeleteTextures(1, &videoTex);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    delete self;
    delete this;
}

// ---------------------------------------------------------------- surface

IDirect3DSurface9::~IDirect3DSurface9()
{
    if (m_ownsGL && m_dev) {
        m_dev->makeCurrent();
        if (m_dev->target == this) {
            m_dev->target = nullptr;
            m_dev->bindTarget();
        }
        if (m_fbo) m_dev->gl.DeleteFramebuffers(1, &m_fbo);
        if (m_depth) m_dev->gl.DeleteRenderbuffers(1, &m_depth);
        if (m_colorTex) glDeleteTextures(1, &m_colorTex);
        if (m_dev->boundTex == m_colorTex) m_dev->boundTex = 0;
        if (m_counted) m_dev->defaultPool--;
    }
}

ULONG IDirect3DSurface9::AddRef()
{
    if (m_container) return m_container->AddRef();
    return ++m_refs;
}

ULONG IDirect3DSurface9::Release()
{
    if (m_container) return m_container->Release();
    ULONG left = --m_refs;
    if (left == 0) {
        D3DDeviceImpl* dev = m_dev;
        bool isBack = dev && dev->backBuffer == this;
        if (!isBack) {
            delete this;
            if (dev) dev->childGone();
        }
    }
    return left;
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (!locked || m_locked || !m_fbo || !m_dev) return D3DERR_INVALIDCALL;
    if (std::this_thread::get_id() != m_dev->thread) return D3DERR_INVALIDCALL;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(m_desc.Width), static_cast<LONG>(m_desc.Height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(m_desc.Width) ||
        r.bottom > static_cast<LONG>(m_desc.Height) || r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    UINT bpp = D3DFormatBytes(m_desc.Format);
    if (!bpp) return D3DERR_INVALIDCALL;
    UINT w = static_cast<UINT>(r.right - r.left), h = static_cast<UINT>(r.bottom - r.top);
    m_dev->makeCurrent();
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    m_dev->gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(r.left, r.top, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    m_dev->bindTarget();
    m_lockBits.resize(static_cast<size_t>(w) * h * bpp);
    for (UINT y = 0; y < h; ++y)
        D3DRowFromARGB(m_desc.Format, &argb[static_cast<size_t>(y) * w], &m_lockBits[static_cast<size_t>(y) * w * bpp], w);
    m_locked = true;
    m_lockReadOnly = (flags & D3DLOCK_READONLY) != 0;
    m_lockRect = r;
    locked->Pitch = static_cast<INT>(w * bpp);
    locked->pBits = m_lockBits.data();
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    if (!m_lockReadOnly) {
        UINT w = static_cast<UINT>(m_lockRect.right - m_lockRect.left);
        UINT h = static_cast<UINT>(m_lockRect.bottom - m_lockRect.top);
        UINT bpp = D3DFormatBytes(m_desc.Format);
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
        for (UINT y = 0; y < h; ++y)
            D3DRowToARGB(m_desc.Format, &m_lockBits[static_cast<size_t>(y) * w * bpp], &argb[static_cast<size_t>(y) * w], w);
        m_dev->makeCurrent();
        glBindTexture(GL_TEXTURE_2D, m_colorTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, m_lockRect.left, m_lockRect.top, static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        m_dev->boundTex = m_colorTex;
    }
    m_lockBits.clear();
    m_lockBits.shrink_to_fit();
    return D3D_OK;
}

// ---------------------------------------------------------------- texture

IDirect3DTexture9::~IDirect3DTexture9()
{
    if (m_level0) {
        m_level0->m_container = nullptr;
        if (m_level0->m_fbo) {
            m_dev->makeCurrent();
            if (m_dev->target == m_level0) {
                m_dev->target = nullptr;
                m_dev->bindTarget();
            }
            m_dev->gl.DeleteFramebuffers(1, &m_level0->m_fbo);
            if (m_level0->m_depth) m_dev->gl.DeleteRenderbuffers(1, &m_level0->m_depth);
        }
        m_level0->m_ownsGL = false;
        delete m_level0;
    }
    if (m_tex) {
        m_dev->makeCurrent();
        if (m_dev->texture == this) m_dev->texture = nullptr;
        if (m_dev->boundTex == m_tex) m_dev->boundTex = 0;
        glDeleteTextures(1, &m_tex);
    }
    if (m_pool == D3DPOOL_DEFAULT) m_dev->defaultPool--;
}

ULONG IDirect3DTexture9::AddRef()
{
    return ++m_refs;
}

ULONG IDirect3DTexture9::Release()
{
    ULONG left = --m_refs;
    if (left == 0) {
        D3DDeviceImpl* dev = m_dev;
        delete this;
        dev->childGone();
    }
    return left;
}

DWORD IDirect3DTexture9::GetLevelCount()
{
    return m_levels;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{m_format, D3DRTYPE_SURFACE, m_usage, m_pool, D3DMULTISAMPLE_NONE, 0, m_width, m_height};
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (level != 0 || !surface) return D3DERR_INVALIDCALL;
    AddRef();
    *surface = m_level0;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level != 0 || !locked) return D3DERR_INVALIDCALL;
    if (m_pool == D3DPOOL_DEFAULT && !(m_usage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(m_width) || r.bottom > static_cast<LONG>(m_height) ||
        r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    m_copyLock.lock();
    if (m_locked) {
        m_copyLock.unlock();
        return D3DERR_INVALIDCALL;
    }
    m_locked = true;
    UINT bpp = D3DFormatBytes(m_format);
    locked->Pitch = static_cast<INT>(m_width * bpp);
    locked->pBits = m_copy.data() + static_cast<size_t>(r.top) * m_width * bpp + static_cast<size_t>(r.left) * bpp;
    return D3D_OK;  // the copy stays locked until UnlockRect
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level != 0) return D3DERR_INVALIDCALL;
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    m_dirty = true;
    m_copyLock.unlock();
    if (std::this_thread::get_id() == m_dev->thread) UploadPending();
    return D3D_OK;
}

void IDirect3DTexture9::PreLoad()
{
    if (std::this_thread::get_id() == m_dev->thread) UploadPending();
}

void IDirect3DTexture9::UploadPending()
{
    if (!m_dirty) return;
    // Another thread may be writing a frame: draw what was uploaded before.
    std::unique_lock<std::mutex> guard(m_copyLock, std::try_to_lock);
    if (!guard.owns_lock() || m_locked) return;
    m_dirty = false;
    std::vector<uint32_t> argb(static_cast<size_t>(m_width) * m_height);
    UINT bpp = D3DFormatBytes(m_format);
    for (UINT y = 0; y < m_height; ++y)
        D3DRowToARGB(m_format, &m_copy[static_cast<size_t>(y) * m_width * bpp], &argb[static_cast<size_t>(y) * m_width],
                     m_width);
    guard.unlock();
    m_dev->makeCurrent();
    glBindTexture(GL_TEXTURE_2D, m_tex);
    m_dev->boundTex = m_tex;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_BGRA,
                    GL_UNSIGNED_BYTE, argb.data());
}

HRESULT D3DTextureUpload(IDirect3DTexture9* t, const uint32_t* argb, UINT width, UINT height)
{
    if (!t || !argb || width != t->m_width || height != t->m_height || (t->m_usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    if (std::this_thread::get_id() != t->m_dev->thread) return D3DERR_INVALIDCALL;
    UINT bpp = D3DFormatBytes(t->m_format);
    std::vector<uint32_t> converted;
    const uint32_t* pixels = argb;
    if (t->m_format != D3DFMT_A8R8G8B8) {
        // Through the texture's own format, so what is drawn is what it can hold.
        converted.resize(static_cast<size_t>(width) * height);
        std::vector<uint8_t> row(static_cast<size_t>(width) * bpp);
        for (UINT y = 0; y < height; ++y) {
            D3DRowFromARGB(t->m_format, argb + static_cast<size_t>(y) * width, row.data(), width);
            D3DRowToARGB(t->m_format, row.data(), &converted[static_cast<size_t>(y) * width], width);
        }
        pixels = converted.data();
    }
    if (!t->m_copy.empty()) {
        std::lock_guard<std::mutex> guard(t->m_copyLock);
        for (UINT y = 0; y < height; ++y)
            D3DRowFromARGB(t->m_format, argb + static_cast<size_t>(y) * width,
                           &t->m_copy[static_cast<size_t>(y) * width * bpp], width);
        t->m_dirty = false;
    }
    t->m_dev->makeCurrent();
    glBindTexture(GL_TEXTURE_2D, t->m_tex);
    t->m_dev->boundTex = t->m_tex;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                    GL_UNSIGNED_BYTE, pixels);
    return D3D_OK;
}

// ---------------------------------------------------------------- buffers

D3DMemoryBuffer::~D3DMemoryBuffer()
{
    if (m_pool == D3DPOOL_DEFAULT) m_dev->defaultPool--;
}

IDirect3DVertexBuffer9::~IDirect3DVertexBuffer9()
{
    if (m_dev->stream == this) m_dev->stream = nullptr;
}

IDirect3DIndexBuffer9::~IDirect3DIndexBuffer9()
{
    if (m_dev->indices == this) m_dev->indices = nullptr;
}

ULONG D3DMemoryBuffer::AddRef()
{
    return ++m_refs;
}

ULONG D3DMemoryBuffer::Release()
{
    ULONG left = --m_refs;
    if (left == 0) {
        D3DDeviceImpl* dev = m_dev;
        delete this;
        dev->childGone();
    }
    return left;
}

HRESULT D3DMemoryBuffer::Lock(UINT offset, UINT size, void** data, DWORD)
{
    if (!data || offset > m_data.size() || size > m_data.size() - offset) return D3DERR_INVALIDCALL;
    *data = m_data.data() + offset;
    return D3D_OK;
}

HRESULT D3DMemoryBuffer::Unlock()
{
    return D3D_OK;
}

// ---------------------------------------------------------------- device

IDirect3DDevice9::~IDirect3DDevice9() = default;

ULONG IDirect3DDevice9::AddRef()
{
    return ++m_impl->refs;
}

ULONG IDirect3DDevice9::Release()
{
    ULONG left = --m_impl->refs;
    if (left == 0) {
        D3DDeviceImpl* d = m_impl;
        d->unbindAll();
        d->zombie = true;
        if (d->children.load() == 0) d->destroy();
    }
    return left;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    return m_impl->lost.load();
}

void IDirect3DDevice9::SetLostStateForTest(HRESULT state)
{
    m_impl->lost = state;
}

void IDirect3DDevice9::FailNextResetForTest()
{
    m_impl->failNextReset = true;
}

int IDirect3DDevice9::GetDefaultPoolCountForTest()
{
    return m_impl->defaultPool.load();
}

namespace {

bool fillParams(D3DPRESENT_PARAMETERS& pp, SDL_Window* window, D3DFORMAT desktop)
{
    if (pp.Windowed) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (pp.BackBufferWidth == 0) pp.BackBufferWidth = static_cast<UINT>(w);
        if (pp.BackBufferHeight == 0) pp.BackBufferHeight = static_cast<UINT>(h);
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = desktop;
    }
    if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (!renderableFormat(pp.BackBufferFormat)) return false;
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) return false;
    if (pp.EnableAutoDepthStencil && pp.AutoDepthStencilFormat != D3DFMT_D16 &&
        pp.AutoDepthStencilFormat != D3DFMT_D24X8 && pp.AutoDepthStencilFormat != D3DFMT_D24S8)
        return false;
    if (pp.BackBufferCount == 0) pp.BackBufferCount = 1;
    return true;
}

D3DFORMAT desktopFormat()
{
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DFMT_X8R8G8B8;
    D3DFORMAT f = formatFromSDL(m.format);
    return f == D3DFMT_UNKNOWN || f == D3DFMT_R8G8B8 || f == D3DFMT_A2R10G10B10 ? D3DFMT_X8R8G8B8 : f;
}

// Full screen takes the display mode when SDL has it; otherwise the window
// covers the desktop and Present scales the picture into it.
void applyWindowMode(SDL_Window* window, const D3DPRESENT_PARAMETERS& pp)
{
    if (pp.Windowed) return;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        if (m.w == static_cast<int>(pp.BackBufferWidth) && m.h == static_cast<int>(pp.BackBufferHeight) &&
            (pp.FullScreen_RefreshRateInHz == 0 || m.refresh_rate == static_cast<int>(pp.FullScreen_RefreshRateInHz))) {
            if (SDL_SetWindowDisplayMode(window, &m) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
                return;
            break;
        }
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params)
{
    D3DDeviceImpl* d = m_impl;
    if (!params) return D3DERR_INVALIDCALL;
    if (d->failNextReset) {
        d->failNextReset = false;
        if (d->lost.load() == D3D_OK) d->lost = D3DERR_DEVICENOTRESET;
        return D3DERR_INVALIDCALL;
    }
    if (d->lost.load() == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
    // As on Windows: every resource of the default pool must be gone, and no
    // one may hold the back buffer.
    if (d->defaultPool.load() != 0 || (d->backBuffer && d->backBuffer->m_refs.load() > 1 + (d->target == d->backBuffer)))
        return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS pp = *params;
    if (!fillParams(pp, d->window, desktopFormat())) return D3DERR_INVALIDCALL;
    d->makeCurrent();
    if (d->target) d->target->Release();
    d->target = nullptr;
    d->pp = pp;
    *params = pp;
    applyWindowMode(d->window, pp);
    d->resetState();
    if (!d->createBackBuffer()) return D3DERR_OUTOFVIDEOMEMORY;
    SDL_GL_SetSwapInterval(pp.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    d->inScene = false;
    d->lost = D3D_OK;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, WinWindow*, const void*)
{
    D3DDeviceImpl* d = m_impl;
    if (d->lost.load() != D3D_OK) return D3DERR_DEVICELOST;
    if (d->inScene) return D3DERR_INVALIDCALL;
    d->makeCurrent();
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(d->window, &ww, &wh);
    int bw = static_cast<int>(d->pp.BackBufferWidth), bh = static_cast<int>(d->pp.BackBufferHeight);
    int dw = ww, dh = wh, dx = 0, dy = 0;
    if (ww != bw || wh != bh) {
        // Scaled into the window with its shape kept; the rest stays black.
        if (static_cast<int64_t>(ww) * bh > static_cast<int64_t>(wh) * bw) dw = wh * bw / bh;
        else dh = ww * bh / bw;
        dx = (ww - dw) / 2;
        dy = (wh - dh) / 2;
    } else {
        dw = bw, dh = bh;
    }
    d->gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    d->gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d->backBuffer->m_fbo);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Rows of the back buffer are stored top first; the window's bottom first.
    d->gl.BlitFramebuffer(0, 0, bw, bh, dx, wh - dy, dx + dw, wh - dy - dh, GL_COLOR_BUFFER_BIT,
                          dw == bw && dh == bh ? GL_NEAREST : GL_LINEAR);
    if (d->videoOn && bw > 0 && bh > 0) {
        // The movie's window lies over the client area, so it goes on last,
        // placed and scaled like the back buffer.
        const RECT& r = d->videoDest;
        int x0 = dx + static_cast<int>(static_cast<int64_t>(r.left) * dw / bw);
        int x1 = dx + static_cast<int>(static_cast<int64_t>(r.right) * dw / bw);
        int y0 = dy + static_cast<int>(static_cast<int64_t>(r.top) * dh / bh);
        int y1 = dy + static_cast<int>(static_cast<int64_t>(r.bottom) * dh / bh);
        d->gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d->videoFbo);
        d->gl.BlitFramebuffer(0, 0, static_cast<GLint>(d->videoW), static_cast<GLint>(d->videoH), x0, wh - y0, x1,
                              wh - y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(d->window);
    d->bindTarget();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVideoWindowFrame(const BYTE* bgr, UINT width, UINT height, const RECT* dest)
{
    D3DDeviceImpl* d = m_impl;
    if (!bgr) {
        d->videoOn = false;
        return D3D_OK;
    }
    if (!dest || width == 0 || height == 0 || width > static_cast<UINT>(d->maxTextureSize) ||
        height > static_cast<UINT>(d->maxTextureSize))
        return D3DERR_INVALIDCALL;
    d->makeCurrent();
    if (!d->videoTex) glGenTextures(1, &d->videoTex);
    if (!d->videoFbo) d->gl.GenFramebuffers(1, &d->videoFbo);
    glBindTexture(GL_TEXTURE_2D, d->videoTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (width != d->videoW || height != d->videoH) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGR,
                     GL_UNSIGNED_BYTE, bgr);
        d->videoW = width;
        d->videoH = height;
        d->gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d->videoFbo);
        d->gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d->videoTex, 0);
        d->bindTarget();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGR,
                        GL_UNSIGNED_BYTE, bgr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The device's own texture binding is sent again at the next draw.
    d->boundTex = d->videoTex;
    d->videoDest = *dest;
    d->videoOn = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    if (swapChain != 0 || index != 0 || !surface || !m_impl->backBuffer) return D3DERR_INVALIDCALL;
    m_impl->backBuffer->m_refs++;
    *surface = m_impl->backBuffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
    if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
    *mode = m_impl->mode;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    if (m_impl->inScene) return D3DERR_INVALIDCALL;
    m_impl->inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!m_impl->inScene) return D3DERR_INVALIDCALL;
    m_impl->inScene = false;
    if (m_impl->lost.load() == D3D_OK) {
        m_impl->makeCurrent();
        glFlush();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD)
{
    D3DDeviceImpl* d = m_impl;
    if ((count && !rects) || !d->target) return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !d->target->m_depth) return D3DERR_INVALIDCALL;
    if (flags & D3DCLEAR_STENCIL) return D3DERR_INVALIDCALL;
    if (d->lost.load() != D3D_OK) return D3D_OK;
    d->makeCurrent();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        colorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask) return D3D_OK;
    glEnable(GL_SCISSOR_TEST);
    const D3DVIEWPORT9& v = d->vp;
    LONG vx1 = static_cast<LONG>(v.X), vy1 = static_cast<LONG>(v.Y);
    LONG vx2 = vx1 + static_cast<LONG>(v.Width), vy2 = vy1 + static_cast<LONG>(v.Height);
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max(x1, vx1), y1 = std::max(y1, vy1), x2 = std::min(x2, vx2), y2 = std::min(y2, vy2);
        if (x2 <= x1 || y2 <= y1) return;
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    };
    if (count == 0) clearRect(vx1, vy1, vx2, vy2);
    for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    d->dirtyViewport = true;
    d->dirtyStates = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    D3DDeviceImpl* d = m_impl;
    if (index != 0 || !surface || !surface->m_fbo) return D3DERR_INVALIDCALL;
    surface->AddRef();
    if (d->target) d->target->Release();
    d->target = surface;
    d->makeCurrent();
    d->bindTarget();
    // As on Windows, the viewport becomes the whole new target.
    d->vp = D3DVIEWPORT9{0, 0, surface->m_desc.Width, surface->m_desc.Height, 0.0f, 1.0f};
    d->dirtyViewport = d->dirtyMatrices = d->dirtyStates = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (index != 0 || !surface || !m_impl->target) return D3DERR_INVALIDCALL;
    m_impl->target->AddRef();
    *surface = m_impl->target;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* v)
{
    D3DDeviceImpl* d = m_impl;
    if (!v || !d->target) return D3DERR_INVALIDCALL;
    if (v->Width == 0 || v->Height == 0 || static_cast<uint64_t>(v->X) + v->Width > d->target->m_desc.Width ||
        static_cast<uint64_t>(v->Y) + v->Height > d->target->m_desc.Height || v->MinZ < 0.0f || v->MaxZ > 1.0f ||
        v->MinZ > v->MaxZ)
        return D3DERR_INVALIDCALL;
    d->vp = *v;
    d->dirtyViewport = d->dirtyMatrices = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* v)
{
    if (!v) return D3DERR_INVALIDCALL;
    *v = m_impl->vp;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m)
{
    D3DDeviceImpl* d = m_impl;
    if (!m) return D3DERR_INVALIDCALL;
    float* dst = state == D3DTS_WORLD ? d->world : state == D3DTS_VIEW ? d->view : state == D3DTS_PROJECTION ? d->proj : nullptr;
    if (!dst) return D3DERR_INVALIDCALL;
    memcpy(dst, &m->m[0][0], 16 * sizeof(float));
    d->dirtyMatrices = true;
    if (state == D3DTS_VIEW) d->dirtyLights = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m)
{
    D3DDeviceImpl* d = m_impl;
    const float* src = state == D3DTS_WORLD ? d->world : state == D3DTS_VIEW ? d->view : state == D3DTS_PROJECTION ? d->proj : nullptr;
    if (!m || !src) return D3DERR_INVALIDCALL;
    memcpy(&m->m[0][0], src, 16 * sizeof(float));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    D3DDeviceImpl* d = m_impl;
    if (!validRenderState(state)) return D3DERR_INVALIDCALL;
    // Point sizes follow the distance only through vertex processing we do not have.
    if (state == D3DRS_POINTSCALEENABLE && value) return D3DERR_INVALIDCALL;
    if (d->rs[state] == value) return D3D_OK;
    d->rs[state] = value;
    d->dirtyStates = true;
    if (state == D3DRS_SPECULARENABLE) d->dirtyLights = true;
    if (state == D3DRS_TEXTUREFACTOR) d->dirtyTexEnv = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || !validRenderState(state)) return D3DERR_INVALIDCALL;
    *value = m_impl->rs[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    D3DDeviceImpl* d = m_impl;
    if (stage >= 8 || type < D3DTSS_COLOROP || type > D3DTSS_ALPHAARG2) return D3DERR_INVALIDCALL;
    // One texture stage is drawn; the later ones can only stay switched off.
    if (stage > 0 && (type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) && value != D3DTOP_DISABLE)
        return D3DERR_INVALIDCALL;
    if (type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) {
        if (value < D3DTOP_DISABLE || (value > D3DTOP_ADD && value != D3DTOP_SUBTRACT)) return D3DERR_INVALIDCALL;
    } else {
        DWORD sel = value & D3DTA_SELECTMASK;
        if (sel > D3DTA_TFACTOR || (value & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)))
            return D3DERR_INVALIDCALL;
    }
    d->tss[stage][type] = value;
    if (stage == 0) d->dirtyTexEnv = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (!value || stage >= 8 || type < D3DTSS_COLOROP || type > D3DTSS_ALPHAARG2) return D3DERR_INVALIDCALL;
    *value = m_impl->tss[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= 8) return D3DERR_INVALIDCALL;
    switch (type) {
    case D3DSAMP_ADDRESSU:
    case D3DSAMP_ADDRESSV:
        if (value < D3DTADDRESS_WRAP || value > D3DTADDRESS_CLAMP) return D3DERR_INVALIDCALL;
        break;
    case D3DSAMP_MAGFILTER:
    case D3DSAMP_MINFILTER:
    case D3DSAMP_MIPFILTER:
        if (value > D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    m_impl->samp[sampler][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    if (!value || sampler >= 8 || type >= 16) return D3DERR_INVALIDCALL;
    *value = m_impl->samp[sampler][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material) return D3DERR_INVALIDCALL;
    m_impl->material = *material;
    m_impl->dirtyMaterial = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material)
{
    if (!material) return D3DERR_INVALIDCALL;
    *material = m_impl->material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light)
{
    if (!light) return D3DERR_INVALIDCALL;
    // Directional lights are all the layer has; a zero direction lights nothing.
    if (light->Type != D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
    const D3DVECTOR& v = light->Direction;
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return D3DERR_INVALIDCALL;
    m_impl->lights[index].light = *light;
    m_impl->dirtyLights = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light)
{
    auto it = m_impl->lights.find(index);
    if (!light || it == m_impl->lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable)
{
    D3DDeviceImpl* d = m_impl;
    auto it = d->lights.find(index);
    if (it == d->lights.end()) {
        if (!enable) return D3D_OK;
        // A light enabled before it was set is Direct3D's default light.
        LightSlot s;
        s.light.Type = D3DLIGHT_DIRECTIONAL;
        s.light.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
        s.light.Direction = D3DVECTOR{0, 0, 1};
        it = d->lights.emplace(index, s).first;
    }
    if (enable && !it->second.enabled) {
        int on = 0;
        for (auto& kv : d->lights) on += kv.second.enabled ? 1 : 0;
        if (on >= 8) return D3DERR_INVALIDCALL;  // GL draws eight lights at most
    }
    it->second.enabled = enable != FALSE;
    d->dirtyLights = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD index, BOOL* enable)
{
    auto it = m_impl->lights.find(index);
    if (!enable || it == m_impl->lights.end()) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
    D3DDeviceImpl* d = m_impl;
    if (stage >= 8 || (stage > 0 && texture)) return D3DERR_INVALIDCALL;
    if (stage > 0) return D3D_OK;
    if (texture) texture->AddRef();
    if (d->texture) d->texture->Release();
    d->texture = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DTexture9** texture)
{
    if (stage >= 8 || !texture) return D3DERR_INVALIDCALL;
    *texture = stage == 0 ? m_impl->texture : nullptr;
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    if (!parseFvf(fvf).ok) return D3DERR_INVALIDCALL;
    m_impl->fvf = fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* fvf)
{
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = m_impl->fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    D3DDeviceImpl* d = m_impl;
    if (stream != 0) return D3DERR_INVALIDCALL;
    if (buffer) buffer->AddRef();
    if (d->stream) d->stream->Release();
    d->stream = buffer;
    d->streamOffset = offset;
    d->streamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    D3DDeviceImpl* d = m_impl;
    if (buffer) buffer->AddRef();
    if (d->indices) d->indices->Release();
    d->indices = buffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    D3DDeviceImpl* d = m_impl;
    if (!d->stream || d->streamStride == 0) return D3DERR_INVALIDCALL;
    UINT n = vertexCountOf(type, primitiveCount);
    uint64_t end = d->streamOffset + (static_cast<uint64_t>(startVertex) + n) * d->streamStride;
    if (end > d->stream->m_data.size()) return D3DERR_INVALIDCALL;
    const uint8_t* v = d->stream->m_data.data() + d->streamOffset + static_cast<size_t>(startVertex) * d->streamStride;
    return d->draw(type, primitiveCount, v, d->streamStride, n, nullptr, D3DFMT_UNKNOWN);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT numVertices,
                                               UINT startIndex, UINT primitiveCount)
{
    D3DDeviceImpl* d = m_impl;
    if (!d->stream || !d->indices || d->streamStride == 0 || baseVertex < 0) return D3DERR_INVALIDCALL;
    UINT n = vertexCountOf(type, primitiveCount);
    UINT isz = d->indices->m_format == D3DFMT_INDEX32 ? 4 : 2;
    if ((static_cast<uint64_t>(startIndex) + n) * isz > d->indices->m_data.size()) return D3DERR_INVALIDCALL;
    const uint8_t* idx = d->indices->m_data.data() + static_cast<size_t>(startIndex) * isz;
    uint64_t avail = d->stream->m_data.size() - std::min<uint64_t>(d->stream->m_data.size(),
                                                                     d->streamOffset + static_cast<uint64_t>(baseVertex) * d->streamStride);
    UINT count = static_cast<UINT>(avail / d->streamStride);
    // Every index must name a vertex inside the buffer.
    for (UINT i = 0; i < n; ++i) {
        uint32_t v = 0;
        if (isz == 4) memcpy(&v, idx + i * 4, 4);
        else {
            uint16_t s;
            memcpy(&s, idx + i * 2, 2);
            v = s;
        }
        if (v >= count) return D3DERR_INVALIDCALL;
    }
    (void)numVertices;
    const uint8_t* vb = d->stream->m_data.data() + d->streamOffset + static_cast<size_t>(baseVertex) * d->streamStride;
    return d->draw(type, primitiveCount, vb, d->streamStride, count, idx, d->indices->m_format);
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    return m_impl->draw(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride,
                        vertexCountOf(type, primitiveCount), nullptr, D3DFMT_UNKNOWN);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT, UINT numVertices, UINT primitiveCount,
                                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                                 UINT stride)
{
    if (!indices || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    UINT n = vertexCountOf(type, primitiveCount);
    for (UINT i = 0; i < n; ++i) {
        uint32_t v;
        if (indexFormat == D3DFMT_INDEX32) memcpy(&v, static_cast<const uint8_t*>(indices) + i * 4, 4);
        else {
            uint16_t s;
            memcpy(&s, static_cast<const uint8_t*>(indices) + i * 2, 2);
            v = s;
        }
        if (v >= numVertices) return D3DERR_INVALIDCALL;
    }
    return m_impl->draw(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride, numVertices, indices,
                        indexFormat);
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*)
{
    D3DDeviceImpl* d = m_impl;
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || !D3DFormatBytes(format)) return D3DERR_INVALIDCALL;
    if (width > static_cast<UINT>(d->maxTextureSize) || height > static_cast<UINT>(d->maxTextureSize))
        return D3DERR_INVALIDCALL;
    bool rt = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if (rt && (pool != D3DPOOL_DEFAULT || !renderableFormat(format))) return D3DERR_INVALIDCALL;
    if (pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    d->makeCurrent();
    auto* t = new IDirect3DTexture9;
    t->m_dev = d;
    t->m_width = width;
    t->m_height = height;
    t->m_levels = 1;  // one level: sampling is by point, without mip levels
    (void)levels;
    t->m_usage = usage;
    t->m_format = format;
    t->m_pool = pool;
    if (pool == D3DPOOL_DEFAULT) d->defaultPool++;
    d->children++;
    glGenTextures(1, &t->m_tex);
    glBindTexture(GL_TEXTURE_2D, t->m_tex);
    d->boundTex = t->m_tex;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    t->m_glMin = t->m_glMag = GL_NEAREST;
    t->m_glWrapS = t->m_glWrapT = GL_REPEAT;
    glGetError();
    std::vector<uint32_t> zero(static_cast<size_t>(width) * height, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glColorFormat(format)), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, zero.data());
    if (glGetError() != GL_NO_ERROR) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    auto* s = new IDirect3DSurface9;
    s->m_dev = d;
    s->m_container = t;
    s->m_desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width, height};
    s->m_colorTex = t->m_tex;
    t->m_level0 = s;
    if (rt) {
        if (!d->attachFramebuffer(s, true)) {
            t->Release();
            return D3DERR_OUTOFVIDEOMEMORY;
        }
    } else if (pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC)) {
        t->m_copy.assign(static_cast<size_t>(width) * height * D3DFormatBytes(format), 0);
    }
    *texture = t;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0 || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    auto* b = new IDirect3DVertexBuffer9;
    b->m_dev = m_impl;
    b->m_pool = pool;
    (void)fvf;
    b->m_data.assign(length, 0);
    if (pool == D3DPOOL_DEFAULT) m_impl->defaultPool++;
    m_impl->children++;
    *buffer = b;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0 || pool > D3DPOOL_SYSTEMMEM ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    auto* b = new IDirect3DIndexBuffer9;
    b->m_dev = m_impl;
    b->m_pool = pool;
    b->m_format = format;
    b->m_data.assign(length, 0);
    if (pool == D3DPOOL_DEFAULT) m_impl->defaultPool++;
    m_impl->children++;
    *buffer = b;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE, DWORD,
                                             BOOL, IDirect3DSurface9** surface, HANDLE*)
{
    D3DDeviceImpl* d = m_impl;
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || !renderableFormat(format) || width > static_cast<UINT>(d->maxTextureSize) ||
        height > static_cast<UINT>(d->maxTextureSize))
        return D3DERR_INVALIDCALL;
    d->makeCurrent();
    IDirect3DSurface9* s = d->newRenderSurface(width, height, format, true);
    if (!s) return D3DERR_OUTOFVIDEOMEMORY;
    d->defaultPool++;
    s->m_counted = true;
    d->children++;
    *surface = s;
    return D3D_OK;
}

// ---------------------------------------------------------------- Direct3D

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return new IDirect3D9;
}

ULONG IDirect3D9::AddRef()
{
    return ++m_refs;
}

ULONG IDirect3D9::Release()
{
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

UINT IDirect3D9::GetAdapterCount()
{
    return 1;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_NOTAVAILABLE;
    mode->Width = static_cast<UINT>(m.w);
    mode->Height = static_cast<UINT>(m.h);
    mode->RefreshRate = static_cast<UINT>(m.refresh_rate);
    mode->Format = desktopFormat();
    return D3D_OK;
}

UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    if (adapter != 0) return 0;
    UINT n = 0;
    int total = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < total; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0 && formatFromSDL(m.format) == format && m.w > 0 && m.h > 0) ++n;
    }
    return n;
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out)
{
    if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
    UINT n = 0;
    int total = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < total; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0 || formatFromSDL(m.format) != format || m.w <= 0 || m.h <= 0) continue;
        if (n++ == mode) {
            *out = D3DDISPLAYMODE{static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate), format};
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, WinWindow* focusWindow, DWORD,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device)
{
    if (!device || !params || adapter != 0) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    WinWindow* hwnd = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    SDL_Window* window = GetSDLWindow(hwnd);
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS pp = *params;
    pp.hDeviceWindow = hwnd;
    if (!fillParams(pp, window, desktopFormat())) return D3DERR_INVALIDCALL;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) return D3DERR_NOTAVAILABLE;
    auto* d = new D3DDeviceImpl;
    d->window = window;
    d->hwnd = hwnd;
    d->context = ctx;
    d->thread = std::this_thread::get_id();
    if (!d->gl.loadAll()) {
        SDL_GL_DeleteContext(ctx);
        delete d;
        return D3DERR_NOTAVAILABLE;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d->maxTextureSize);
    auto* dev = new IDirect3DDevice9;
    dev->m_impl = d;
    d->self = dev;
    d->pp = pp;
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
        d->mode = D3DDISPLAYMODE{static_cast<UINT>(dm.w), static_cast<UINT>(dm.h), static_cast<UINT>(dm.refresh_rate),
                                 pp.BackBufferFormat};
    }
    if (!pp.Windowed) d->mode = D3DDISPLAYMODE{pp.BackBufferWidth, pp.BackBufferHeight, pp.FullScreen_RefreshRateInHz,
                                               pp.BackBufferFormat};
    applyWindowMode(window, pp);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    d->resetState();
    if (!d->createBackBuffer()) {
        d->zombie = true;
        d->destroy();
        return D3DERR_NOTAVAILABLE;
    }
    SDL_GL_SetSwapInterval(pp.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    *params = pp;
    *device = dev;
    return D3D_OK;
}

UINT D3DXGetFVFVertexSize(DWORD fvf)
{
    FvfLayout l = parseFvf(fvf);
    return l.ok ? l.stride : 0;
}
