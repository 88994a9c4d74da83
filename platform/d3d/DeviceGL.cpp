// GL loading and the translations of Direct3D's enumerations, formats and
// vertex layouts into GL's.
#include "platform/d3d/DeviceInternal.h"

namespace d3dgl {

namespace {
// An extension of the current context, from its extension string.
bool hasExtension(const char* name)
{
    // The list comes from whichever context is current, so one must be current here; if the call
    // gives a null string, the loop never runs and the answer is false.
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const size_t n = strlen(name);
    for (const char* p = all; p && (p = strstr(p, name)) != nullptr; p += n) {
        // A match counts only as a whole name: it must start the list or follow a space, and end
        // at a space or the end of the list. So "GL_EXT_foo" is not found inside "GL_EXT_foo_bar".
        // After a partial match the search goes on n characters further.
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}
}  // namespace

bool GLFunctions::loadAll(HostedGLSurface* hosted)
{
    host = hosted;
    // Each function is tried even after one fails, since &= does not stop early; the result is
    // false if any of them failed.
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
    // With a hosted surface the context's own extension list is searched; otherwise SDL is asked.
    if (host)
        bgraColors = hasExtension("GL_ARB_vertex_array_bgra") || hasExtension("GL_EXT_vertex_array_bgra");
    else
        bgraColors = SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                     SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
    return ok;
}

FvfLayout parseFvf(DWORD fvf)
{
    // Walks the fields in their fixed order inside a vertex, adding each one's size to a running
    // offset. Only the position type, normal, diffuse and first texture set are recorded, and
    // stride and ok are set only once every field was understood.
    FvfLayout l;
    UINT off;
    // Position sizes are 12 bytes, 16 with rhw, and 12 plus 4 per blend weight, so XYZB3 is 24.
    // Any other position type returns before ok is set.
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: off = 12; break;
    case D3DFVF_XYZRHW:
        off = 16;
        l.rhw = true;
        break;
    case D3DFVF_XYZB1: off = 16; break;
    case D3DFVF_XYZB2: off = 20; break;
    case D3DFVF_XYZB3: off = 24; break;
    case D3DFVF_XYZB4: off = 28; break;
    case D3DFVF_XYZB5: off = 32; break;
    default: return l;
    }
    if (fvf & D3DFVF_NORMAL) {
        // A normal together with pretransformed positions is rejected, leaving ok unset.
        if (l.rhw) return l;
        l.normal = static_cast<int>(off);
        off += 12;
    }
    // Point size and specular are not recorded, but their bytes still move the offset.
    if (fvf & D3DFVF_PSIZE) off += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = static_cast<int>(off);
        off += 4;
    }
    if (fvf & D3DFVF_SPECULAR) off += 4;
    UINT count = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (count > 8) return l;
    for (UINT i = 0; i < count; ++i) {
        // Each set's size sits in two bits at 16+2i: 0 gives 2 floats, 1 gives 3, 2 gives 4, 3
        // gives 1. With XYZ, diffuse and one 2D set, diffuse is at 12, tex0 at 16, and the stride
        // is 24.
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
    // Strips and fans share vertices, so 5 strip triangles need 7. Zero primitives gives 0 rather
    // than 1 or 2, and an unknown type gives 0.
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
    // Fans and any unknown type both become GL_TRIANGLE_FAN.
    default: return GL_TRIANGLE_FAN;
    }
}

GLenum glCompare(DWORD f)
{
    // Indexed by the comparison value, which starts at 1 with NEVER and ends at 8 with ALWAYS.
    // Entry 0 and any value above 8 give GL_ALWAYS.
    static const GLenum t[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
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
    // Every value not listed above becomes GL_SRC_ALPHA_SATURATE.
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
    // ADD and any unknown operation give GL_FUNC_ADD.
    default: return GL_FUNC_ADD;
    }
}

void multiply(const float a[16], const float b[16], float out[16])
{
    // The product of a and b is built in a temporary and then copied out, so out may be a or b;
    // drawBounds relies on this with multiply(m, d.proj, m).
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] =
                a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
    memcpy(out, r, sizeof r);
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool validRenderState(DWORD s)
{
    switch (s) {
    case D3DRS_ZENABLE:
    case D3DRS_SHADEMODE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_CULLMODE:
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
    case D3DRS_DITHERENABLE:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_FOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_LIGHTING:
    case D3DRS_AMBIENT:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
    // These states are accepted; every other state gives false.
    case D3DRS_BLENDOP: return true;
    default: return false;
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
    // Any SDL format not listed maps to D3DFMT_UNKNOWN.
    default: return D3DFMT_UNKNOWN;
    }
}

GLenum glColorFormat(D3DFORMAT f)
{
    // Only the presence of alpha decides: formats with alpha get GL_RGBA8 and all others GL_RGB8,
    // including the 16-bit ones.
    return D3DFormatHasAlpha(f) ? GL_RGBA8 : GL_RGB8;
}

bool renderableFormat(D3DFORMAT f)
{
    // R8G8B8 and A2R10G10B10, though formatFromSDL can return them, are not among these five.
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 ||
        f == D3DFMT_A1R5G5B5;
}

}  // namespace d3dgl
