// The device's state and drawing: what Direct3D state becomes in GL, applied
// lazily before each draw, and the draw itself.
#include "platform/d3d/DeviceInternal.h"

#include <algorithm>
#include <cmath>

using namespace d3dgl;

// Restores every render, stage and sampler state to the defaults used here, releases the bound
// texture, stream and index buffer, and drops any batched vertices without drawing them. All dirty
// flags set, lastMode at -1 and lastColorMaterial at -2 force the next draw to send everything to
// GL again. applyMaterial only ever computes -1 or a GL enum, so -2 always differs.
void D3DDeviceImpl::resetState()
{
    memset(rs, 0, sizeof rs);
    // Depth testing starts on only when the presentation parameters asked for an automatic depth
    // buffer.
    rs[D3DRS_ZENABLE] = pp.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Float states are held as their bit patterns in the DWORD array: 1.0f goes in through
    // floatToDword and comes back out through dwordToFloat in applyStates.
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
    // Stage 0 alone modulates texture by the current colour and selects texture alpha; later
    // stages stay disabled.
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
    layout = FvfLayout{};
    if (stream) stream->Release();
    stream = nullptr;
    if (indices) indices->Release();
    indices = nullptr;
    // The viewport covers the whole back buffer with depth 0 to 1.
    vp = D3DVIEWPORT9{0, 0, pp.BackBufferWidth, pp.BackBufferHeight, 0.0f, 1.0f};
    dirtyStates = dirtyMatrices = dirtyLights = dirtyViewport = dirtyMaterial = dirtyTexEnv = true;
    lastMode = -1;
    lastColorMaterial = -2;
    forgetClientState();
    // Zeroing vertexCount is what flushBatch and joinsBatch test, so the pending batch is
    // discarded here rather than drawn.
    batch.vertexCount = 0;
    batch.vertices.clear();
    batch.indices.clear();
    stateChanged();
    transformsChanged = true;
    dropPendingCopy();
}

bool D3DDeviceImpl::attachFramebuffer(IDirect3DSurface9* s, bool depth)
{
    // Builds a framebuffer around the surface's colour texture and, when asked, a depth
    // renderbuffer of the surface's size. D16 gives a 16-bit depth buffer; any other depth format
    // gives 24 bits.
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
        // A new target is cleared to transparent black and depth 1. Scissor is off and depth
        // writes are on so the clear reaches every pixel and the depth buffer. These calls
        // overwrite GL state the device also manages, so states and viewport are marked dirty.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
        dirtyStates = dirtyViewport = true;
    }
    // On success or failure the current target's framebuffer is bound again, so making a surface
    // does not move where drawing goes.
    bindTarget();
    return ok;
}

IDirect3DSurface9* D3DDeviceImpl::newRenderSurface(UINT w, UINT h, D3DFORMAT format, bool depth)
{
    auto* s = new IDirect3DSurface9;
    s->m_dev = this;
    s->m_desc =
        D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DMULTISAMPLE_NONE, 0, w, h};
    s->m_ownsGL = true;
    // The colour texture is allocated without data, in the format glColorFormat picks for the
    // Direct3D format, with nearest filtering.
    glGenTextures(1, &s->m_colorTex);
    glBindTexture(GL_TEXTURE_2D, s->m_colorTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glColorFormat(format)), static_cast<GLsizei>(w),
                 static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // The bind above replaced the texture applyTexture believes is bound. Object 0 matches no
    // texture, so the next textured draw binds again.
    boundTex = 0;
    // On failure the surface is deleted and null is returned.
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
    // The new back buffer takes the current presentation size and format, with depth only when
    // automatic depth is on.
    backBuffer = newRenderSurface(pp.BackBufferWidth, pp.BackBufferHeight, pp.BackBufferFormat,
                                  pp.EnableAutoDepthStencil != FALSE);
    if (!backBuffer) return false;
    backBuffer->m_desc.Usage = D3DUSAGE_RENDERTARGET;
    // The target holds its own reference: a different previous target is released, and the back
    // buffer's count is raised for the target pointer.
    if (target && target != backBuffer) target->Release();
    target = backBuffer;
    backBuffer->m_refs++;
    bindTarget();
    return true;
}

void D3DDeviceImpl::bindTarget()
{
    // With no target, the default framebuffer 0 is bound. Pre-transformed draws size their
    // viewport from the target, hence dirtyViewport.
    gl.BindFramebuffer(GL_FRAMEBUFFER, target ? target->m_fbo : 0);
    dirtyViewport = true;
}

void D3DDeviceImpl::applyViewport(bool rhw)
{
    // The scissor always clips to the Direct3D viewport. Pre-transformed vertices are in target
    // pixels, so their GL viewport spans the whole target with depth 0..1. Transformed ones use
    // the viewport rectangle and its MinZ..MaxZ.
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
        // Column-major, so x' = 2x/w + 1/w - 1, y' = 2y/h + 1/h - 1 and z' = 2z - 1. With w 640,
        // pixel x 0 maps to -1 + 1/640: half of a 2/640-wide pixel past the edge, the centre of
        // pixel 0.
        float m[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 2, 0, 1 / w - 1, 1 / h - 1, -1, 1};
        glLoadMatrixf(m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    // Clip space of Direct3D to GL: y turned over (rows are stored top first),
    // z from 0..w to -w..w, and the half-pixel shift of the pixel centres.
    float vw = static_cast<float>(vp.Width ? vp.Width : 1), vh = static_cast<float>(vp.Height ? vp.Height : 1);
    // Column-major, so x' = x + w/vw, y' = -y + w/vh and z' = 2z - w. After the divide, 1/vw is
    // half a pixel of a vw-wide viewport. A zero width or height counts as 1 to avoid dividing by
    // zero.
    float a[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1 / vw, 1 / vh, -1, 1};
    float p[16];
    // p joins the application's projection with this correction and becomes GL's projection.
    multiply(proj, a, p);
    glLoadMatrixf(p);
    glMatrixMode(GL_MODELVIEW);
    if (dirtyLights) {
        // Lights are given in world space: GL takes their position through the
        // model-view matrix of the moment, so that is the view alone.
        glLoadMatrixf(view);
        // Up to 8 enabled lights go onto GL_LIGHT0 onward, in the container's order, and any
        // remaining GL lights are switched off. Each one is given as a directional light: its
        // Direction is negated because GL's position points toward the light, and w is 0.
        int n = 0;
        for (auto& [index, slot] : lights) {
            if (!slot.enabled || n >= 8) continue;
            GLenum l = GL_LIGHT0 + static_cast<GLenum>(n++);
            const D3DLIGHT9& d = slot.light;
            float dir[4] = {-d.Direction.x, -d.Direction.y, -d.Direction.z, 0.0f};
            float dif[4] = {d.Diffuse.r, d.Diffuse.g, d.Diffuse.b, d.Diffuse.a};
            float amb[4] = {d.Ambient.r, d.Ambient.g, d.Ambient.b, d.Ambient.a};
            float spe[4] = {0, 0, 0, 0};
            // Specular colour counts only while D3DRS_SPECULARENABLE is set; otherwise it is
            // black.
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
    // The model-view becomes world joined with view. It is loaded after the lights, so they were
    // placed under the view alone.
    multiply(world, view, mv);
    glLoadMatrixf(mv);
}

void D3DDeviceImpl::applyStates(bool rhw)
{
    const DWORD* r = rs;
    // Depth testing needs a depth buffer on the current target; without one it stays off whatever
    // D3DRS_ZENABLE says.
    if (r[D3DRS_ZENABLE] && target && target->m_depth) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glDepthFunc(glCompare(r[D3DRS_ZFUNC]));
    // Rows are stored top first, so GL's counter-clockwise is Direct3D's
    // clockwise, the front face.
    glFrontFace(GL_CCW);
    // D3DCULL_CCW drops counter-clockwise faces, Direct3D's back faces, so it becomes culling
    // GL_BACK. D3DCULL_CW culls GL_FRONT, and anything else turns culling off.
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
    if (r[D3DRS_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        // Only the low byte of the reference counts: a reference of 128 gives 128/255, about
        // 0.502.
        glAlphaFunc(glCompare(r[D3DRS_ALPHAFUNC]), (r[D3DRS_ALPHAREF] & 255) / 255.0f);
    } else if (alphaZeroKeepsTarget()) {
        // The clear parts of sprites and overlays would write back what is
        // there: leave those pixels alone.
        glEnable(GL_ALPHA_TEST);
        // GREATER 0 discards exactly the alpha-0 fragments, which under this blending would leave
        // the target's colour as it was.
        glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glShadeModel(r[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);

    // Pre-transformed vertices are never lit, whatever D3DRS_LIGHTING holds.
    bool lit = !rhw && r[D3DRS_LIGHTING];
    if (lit) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    float amb[4];
    colorToFloats(r[D3DRS_AMBIENT], amb);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, r[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
    if (r[D3DRS_NORMALIZENORMALS]) glEnable(GL_NORMALIZE);
    else glDisable(GL_NORMALIZE);

    // The table fog mode wins when set; the vertex fog mode counts only when the table mode is
    // D3DFOG_NONE. Any mode other than linear or exp becomes GL_EXP2.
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
    // Point size never goes below 1 pixel.
    glPointSize(std::max(1.0f, dwordToFloat(r[D3DRS_POINTSIZE])));
    if (r[D3DRS_POINTSPRITEENABLE]) {
        glEnable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    } else {
        glDisable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    }
    // The material's specular term depends on D3DRS_SPECULARENABLE, which may have just changed,
    // so applyMaterial must send the material again.
    dirtyMaterial = true;
}

void D3DDeviceImpl::applyMaterial(bool lit, bool hasDiffuse)
{
    // cm is the material parameter the vertex diffuse colour should drive, or -1 when vertex
    // colours drive none. That happens with lighting off, no diffuse in the layout,
    // D3DRS_COLORVERTEX clear, or neither diffuse nor ambient sourced from COLOR1.
    int cm = -1;
    if (lit && hasDiffuse && rs[D3DRS_COLORVERTEX]) {
        bool d = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        bool a = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        cm = d && a ? GL_AMBIENT_AND_DIFFUSE : d ? GL_DIFFUSE : a ? GL_AMBIENT : -1;
    }
    // Nothing is sent when the material is clean and colour tracking is unchanged.
    if (!dirtyMaterial && cm == lastColorMaterial) return;
    // Colour tracking is off while the material is written, so every parameter comes from
    // material. It is switched on afterwards only for the chosen parameter.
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
    // Power is clamped to GL's shininess range of 0 to 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
    if (cm >= 0) {
        glColorMaterial(GL_FRONT_AND_BACK, static_cast<GLenum>(cm));
        glEnable(GL_COLOR_MATERIAL);
    }
    lastColorMaterial = cm;
    dirtyMaterial = false;
}

namespace {

// Maps one Direct3D texture argument to a GL combine source and writes its operand through the out
// parameter. Alpha combiners always read alpha, and D3DTA_ALPHAREPLICATE makes colour combiners
// read it too. D3DTA_COMPLEMENT picks the one-minus operand. Any selector but texture, factor or
// current becomes the primary colour.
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

// Sets the colour or alpha combiner of the active texture unit from one stage's states. MODULATE
// and every op not listed stay GL_MODULATE with scale 1.
void setCombine(const DWORD* s, bool alpha)
{
    DWORD op = s[alpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP];
    DWORD a1 = s[alpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1], a2 = s[alpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2];
    GLenum mode = GL_MODULATE;
    float scale = 1.0f;
    switch (op) {
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    // REPLACE reads source 0 only, so argument 2 is moved there.
    case D3DTOP_SELECTARG2:
        mode = GL_REPLACE;
        a1 = a2;
        break;
    // MODULATE2X and MODULATE4X are GL_MODULATE with an output scale of 2 or 4.
    case D3DTOP_MODULATE2X: scale = 2.0f; break;
    case D3DTOP_MODULATE4X: scale = 4.0f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
    // A disabled op passes the previous result through unchanged.
    case D3DTOP_DISABLE:
        mode = GL_REPLACE;
        a1 = D3DTA_CURRENT;
        break;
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
    // Clamp becomes clamp-to-edge and mirror becomes mirrored repeat; every other mode repeats.
    return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

}  // namespace

// Only stage 0 is applied. Texturing is on when a texture is set and stage 0's colour op is not
// disable, otherwise off. texEnabled mirrors GL_TEXTURE_2D so the switch is sent only on change.
void D3DDeviceImpl::applyTexture()
{
    IDirect3DTexture9* t = texture;
    bool on = t && tss[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
    if (!on) {
        if (texEnabled) glDisable(GL_TEXTURE_2D);
        texEnabled = false;
        return;
    }
    // Any waiting picture is uploaded before binding, so the draw sees the new contents.
    t->UploadPending();
    if (boundTex != t->m_tex) {
        glBindTexture(GL_TEXTURE_2D, t->m_tex);
        boundTex = t->m_tex;
    }
    const DWORD* s = samp[0];
    // Only LINEAR gives linear filtering; POINT and the rest give nearest, and the mip filter is
    // not read.
    GLenum mag = s[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    GLenum min = s[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    GLint ws = glWrap(s[D3DSAMP_ADDRESSU]), wt = glWrap(s[D3DSAMP_ADDRESSV]);
    // Each texture keeps the filter and wrap values last sent for it, so a parameter is set only
    // when the sampler differs. This relies on that texture being bound just above.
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
    // Combiners and the texture factor colour are sent only after a state change marks them dirty.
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

namespace {
// Indexed by ClientArray, so the order must match the vertex, normal, colour and texture
// coordinate entries.
const GLenum kArrayCaps[D3DDeviceImpl::kClientArrays] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                                                         GL_TEXTURE_COORD_ARRAY};
}  // namespace

// Enables one client array and sets its pointer. arrays remembers what was last sent, so an
// unchanged pointer costs no GL call. The default case is the texture coordinate array.
void D3DDeviceImpl::setArray(ClientArray which, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    ArrayBinding& a = arrays[which];
    if (!a.on) {
        glEnableClientState(kArrayCaps[which]);
        a.on = true;
    }
    if (a.size == size && a.type == type && a.stride == stride && a.pointer == pointer) return;
    switch (which) {
    case kVertexArray: glVertexPointer(size, type, stride, pointer); break;
    case kNormalArray: glNormalPointer(type, stride, pointer); break;
    case kColorArray: glColorPointer(size, type, stride, pointer); break;
    default: glTexCoordPointer(size, type, stride, pointer); break;
    }
    a = ArrayBinding{true, size, type, stride, pointer};
}

void D3DDeviceImpl::disableArray(ClientArray which)
{
    // The array is switched off only when the record says it is on.
    if (!arrays[which].on) return;
    glDisableClientState(kArrayCaps[which]);
    arrays[which].on = false;
}

// Draws that join a batch are copied, so callers may rewrite their vertices
// at once; a draw larger than this goes to GL straight from the caller's
// memory instead, after the waiting ones.
static constexpr size_t kBatchBytes = 16 * 1024;

// Brings GL up to date for a draw of layout l. Switching between transformed (mode 0) and
// pre-transformed (mode 1) draws reapplies viewport, matrices and states, since each differs
// between the two.
void D3DDeviceImpl::applyDrawState(const FvfLayout& l)
{
    bool rhw = l.rhw;
    int mode = rhw ? 1 : 0;
    if (dirtyViewport || mode != lastMode) applyViewport(rhw);
    // Pre-transformed vertices take their matrices from the target's size
    // alone; the transforms and lights wait for the next transformed draw.
    if (mode != lastMode || dirtyViewport || (!rhw && (dirtyMatrices || dirtyLights))) applyMatrices(rhw);
    if (dirtyStates || mode != lastMode) {
        applyStates(rhw);
        // Reapplying the states also marks the texture environment to be sent again.
        dirtyTexEnv = true;
    }
    // The flags are cleared only after every applier above has read them.
    dirtyViewport = dirtyMatrices = dirtyStates = false;
    lastMode = mode;
    bool lit = !rhw && rs[D3DRS_LIGHTING];
    // A diffuse offset of -1 means the layout carries no vertex colour.
    applyMaterial(lit, l.diffuse >= 0);
    applyTexture();
}

bool D3DDeviceImpl::joinsBatch(GLenum prim, UINT stride, bool indexed) const
{
    const Batch& b = batch;
    if (b.vertexCount == 0 || b.prim != prim || b.stride != stride || b.indexed != indexed || b.fvf != fvf ||
        b.texture != texture)
        return false;
    // A texture with a new picture waiting is uploaded before it is drawn again.
    if (texture && texture->m_dirty) return false;
    // A transformed batch was recorded under the matrices at its start, so a transform change
    // since then ends it; pre-transformed batches ignore transforms.
    if (transformsChanged && !b.layout.rhw) return false;
    // The same epoch means no state was set since the record. Otherwise the current render,
    // stage-0 and sampler-0 states are compared byte for byte with it.
    if (b.epoch == stateEpoch) return true;
    // Changed and changed back (as text draws do around every string).
    return memcmp(b.rs, rs, sizeof rs) == 0 && memcmp(b.tss, tss[0], sizeof b.tss) == 0 &&
        memcmp(b.samp, samp[0], sizeof b.samp) == 0;
}

// Records a new batch from the current FVF, layout and texture. Callers flush and apply the draw
// state first, so the record matches what GL holds.
void D3DDeviceImpl::beginBatch(GLenum prim, UINT stride, bool indexed)
{
    Batch& b = batch;
    b.prim = prim;
    b.fvf = fvf;
    b.layout = layout;
    b.stride = stride;
    b.indexed = indexed;
    b.texture = texture;
    // Batches one after another in one state (3D objects, each with its own
    // world) keep the record they have.
    if (b.epoch != stateEpoch) {
        b.epoch = stateEpoch;
        memcpy(b.rs, rs, sizeof rs);
        memcpy(b.tss, tss[0], sizeof b.tss);
        memcpy(b.samp, samp[0], sizeof b.samp);
    }
    transformsChanged = false;
}

// Draws the pending batch in one call, then empties it. While the device is lost, the vertices are
// dropped without drawing.
void D3DDeviceImpl::flushBatch()
{
    Batch& b = batch;
    if (b.vertexCount == 0) return;
    if (lost.load() == D3D_OK) {
        makeCurrent();
        // Batched indices are kept as 32-bit values, hence GL_UNSIGNED_INT below.
        UINT count = b.indexed ? static_cast<UINT>(b.indices.size()) : b.vertexCount;
        // Unlit vertices all of opaque white (most sprites) colour exactly as the
        // current colour white does, which GL need neither fetch nor interpolate.
        FvfLayout l = b.layout;
        if (l.diffuse >= 0 && (l.rhw || !b.rs[D3DRS_LIGHTING])) {
            bool white = true;
            const uint8_t* c = b.vertices.data() + l.diffuse;
            // Reads each vertex's colour at the diffuse offset; one that is not 0xFFFFFFFF keeps
            // the colour array. Setting l.diffuse to -1 makes submit draw with the constant colour
            // (1,1,1,1).
            for (UINT i = 0; i < b.vertexCount && white; ++i, c += b.stride) {
                uint32_t colour;
                memcpy(&colour, c, 4);
                white = colour == 0xFFFFFFFFu;
            }
            if (white) l.diffuse = -1;
        }
        submit(l, b.prim, b.vertices.data(), b.stride, b.vertexCount, count, b.indexed ? b.indices.data() : nullptr,
               GL_UNSIGNED_INT);
    }
    b.vertexCount = 0;
    b.vertices.clear();
    b.indices.clear();
}

namespace {
// Reads entry i of a 16- or 32-bit index buffer through memcpy, so the buffer need not be aligned.
// Every format but D3DFMT_INDEX32 is read as 16-bit.
uint32_t indexAt(const void* indices, D3DFORMAT format, UINT i)
{
    if (format == D3DFMT_INDEX32) {
        uint32_t v;
        memcpy(&v, static_cast<const uint8_t*>(indices) + i * 4, 4);
        return v;
    }
    uint16_t v;
    memcpy(&v, static_cast<const uint8_t*>(indices) + i * 2, 2);
    return v;
}
}  // namespace

// Validates the call, then skips the draw, sends it straight to GL, or appends it to the pending
// batch. A bad primitive type, no vertices, no scene, a bad layout or a short stride is
// D3DERR_INVALIDCALL. A lost device or zero primitives succeeds without drawing.
HRESULT D3DDeviceImpl::draw(D3DPRIMITIVETYPE type, UINT primitives, const uint8_t* vertices, UINT stride,
                            UINT vertexCount, const void* indexData, D3DFORMAT indexFormat)
{
    if (!inScene || type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || !vertices) return D3DERR_INVALIDCALL;
    const FvfLayout& l = layout;
    if (!l.ok || stride < l.stride) return D3DERR_INVALIDCALL;
    if (lost.load() != D3D_OK || primitives == 0) return D3D_OK;
    const GLenum prim = glPrimitive(type);
    // n is the number of vertices, or indices, that the primitives consume.
    const UINT n = vertexCountOf(type, primitives);
    // The vertices the draw reads: all given, or those its indices name.
    UINT first = 0, used = vertexCount;
    if (indexData) {
        // For indices {10, 11, 12, 12, 11, 13}, lo is 10 and hi is 13. So first is 10 and used is
        // 4, and only vertices 10 to 13 are tested and copied.
        uint32_t lo = UINT32_MAX, hi = 0;
        for (UINT i = 0; i < n; ++i) {
            const uint32_t v = indexAt(indexData, indexFormat, i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        first = lo;
        used = hi - lo + 1;
    }
    // The masks and fades of a scene lie over the whole screen at alpha 0 most
    // of the time: shading them would change nothing.
    if (changesNothing(vertices + static_cast<size_t>(first) * stride, stride, used)) return D3D_OK;
    beforeDraw(vertices + static_cast<size_t>(first) * stride, stride, used);
    // Strips and fans cannot be put end to end.
    const bool list = type == D3DPT_POINTLIST || type == D3DPT_LINELIST || type == D3DPT_TRIANGLELIST;
    const size_t bytes = static_cast<size_t>(used) * stride;
    // Strips, fans and draws over kBatchBytes first flush the waiting batch, which keeps draw
    // order. They then go to GL from the caller's memory in the caller's index format.
    if (!list || bytes > kBatchBytes) {
        flushBatch();
        makeCurrent();
        applyDrawState(l);
        submit(l, prim, vertices, stride, vertexCount, n, indexData,
               indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT);
        return D3D_OK;
    }
    if (!joinsBatch(prim, stride, indexData != nullptr)) {
        flushBatch();
        makeCurrent();
        applyDrawState(l);
        beginBatch(prim, stride, indexData != nullptr);
    } else {
        // A batch joined by the byte comparison takes the current epoch, so the next draw can
        // match on the epoch alone.
        batch.epoch = stateEpoch;
    }
    Batch& b = batch;
    const uint8_t* from = vertices + static_cast<size_t>(first) * stride;
    b.vertices.insert(b.vertices.end(), from, from + bytes);
    if (indexData) {
        // Indices are rebased so the first used vertex follows those already batched, in unsigned
        // arithmetic. With 100 batched and first 10, shift is 90 and index 10 becomes 100. With an
        // empty batch and first 10, shift wraps to 2^32 - 10 and index 10 becomes 0.
        const uint32_t shift = b.vertexCount - first;
        for (UINT i = 0; i < n; ++i) b.indices.push_back(indexAt(indexData, indexFormat, i) + shift);
    }
    b.vertexCount += used;
    return D3D_OK;
}

// applyStates uses this to discard alpha-0 fragments, and changesNothing uses it to skip whole
// draws.
bool D3DDeviceImpl::alphaZeroKeepsTarget() const
{
    // Source times alpha, added to the target times 1 - alpha or 1: alpha 0
    // leaves the target exactly as it was, its depth too when none is written.
    if (!rs[D3DRS_ALPHABLENDENABLE] || rs[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA || rs[D3DRS_BLENDOP] != D3DBLENDOP_ADD ||
        (rs[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA && rs[D3DRS_DESTBLEND] != D3DBLEND_ONE))
        return false;
    return !(rs[D3DRS_ZENABLE] && rs[D3DRS_ZWRITEENABLE] && target && target->m_depth);
}

// True when a draw would leave the target untouched. That needs unlit vertex colours, blending
// under which alpha 0 keeps the target, stage-0 alpha taken from the vertex alpha, and every used
// vertex at alpha 0. A full-screen fade quad at alpha 0 under SRCALPHA/INVSRCALPHA blending is one
// such draw.
bool D3DDeviceImpl::changesNothing(const uint8_t* vertices, UINT stride, UINT count) const
{
    const FvfLayout& l = layout;
    // Lit colours take their alpha from the material, not the vertices.
    if (l.diffuse < 0 || (!l.rhw && rs[D3DRS_LIGHTING])) return false;
    if (!alphaZeroKeepsTarget()) return false;
    // The fragment's alpha is the vertices' alpha, alone or times another.
    if (texture && tss[0][D3DTSS_COLOROP] != D3DTOP_DISABLE) {
        auto diffuse = [](DWORD arg) {
            const DWORD sel = arg & D3DTA_SELECTMASK;
            // On stage 0 the current argument holds the vertex colour, so it counts as diffuse
            // here.
            return (sel == D3DTA_DIFFUSE || sel == D3DTA_CURRENT) && !(arg & D3DTA_COMPLEMENT);
        };
        const DWORD a1 = tss[0][D3DTSS_ALPHAARG1], a2 = tss[0][D3DTSS_ALPHAARG2];
        switch (tss[0][D3DTSS_ALPHAOP]) {
        case D3DTOP_DISABLE: break;
        case D3DTOP_SELECTARG1:
            if (!diffuse(a1)) return false;
            break;
        case D3DTOP_SELECTARG2:
            if (!diffuse(a2)) return false;
            break;
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
            // One zero factor makes a product zero, so either argument may be the diffuse.
            if (!diffuse(a1) && !diffuse(a2)) return false;
            break;
        default: return false;
        }
    }
    // Byte 3 of a D3DCOLOR in memory is its alpha, the top byte of the ARGB word, the same byte
    // submit's repacking reads as c >> 24.
    for (UINT i = 0; i < count; ++i)
        if (vertices[static_cast<size_t>(i) * stride + static_cast<size_t>(l.diffuse) + 3] != 0) return false;
    return true;
}

// Points GL's client arrays at the vertex data and draws count vertices, or count indices of
// indexType. Positions are always three floats at offset 0; normals, colours and texture
// coordinates are used when the layout has them.
void D3DDeviceImpl::submit(const FvfLayout& l, GLenum prim, const uint8_t* vertices, UINT stride, UINT vertexCount,
                           UINT count, const void* indexData, GLenum indexType)
{
    if (!arraysKnown) {
        // GL's record is unknown: set every array once, then only changes.
        for (int i = 0; i < kClientArrays; ++i) {
            glDisableClientState(kArrayCaps[i]);
            arrays[i] = ArrayBinding{};
        }
        arraysKnown = true;
    }
    setArray(kVertexArray, 3, GL_FLOAT, static_cast<GLsizei>(stride), vertices);
    if (l.normal >= 0) {
        setArray(kNormalArray, 3, GL_FLOAT, static_cast<GLsizei>(stride), vertices + l.normal);
        currentNormalSet = false;
    } else {
        disableArray(kNormalArray);
        // With no normal array, the current normal is set to (0,0,0) once. A draw that used the
        // array clears the flag, because GL leaves the current value undefined after array use.
        // Colour and texture coordinates follow the same scheme.
        if (!currentNormalSet) glNormal3f(0, 0, 0);
        currentNormalSet = true;
    }
    if (l.diffuse >= 0) {
        // With BGRA vertex colours, GL reads the D3DCOLOR bytes in place. Otherwise each colour is
        // repacked as R, G, B, A into colorScratch. The repacking covers all vertexCount vertices,
        // so indices into them stay valid.
        if (gl.bgraColors) {
            setArray(kColorArray, GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), vertices + l.diffuse);
        } else {
            colorScratch.resize(vertexCount);
            for (UINT i = 0; i < vertexCount; ++i) {
                uint32_t c;
                memcpy(&c, vertices + i * stride + l.diffuse, 4);
                uint8_t b[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                                static_cast<uint8_t>(c >> 24)};
                memcpy(&colorScratch[i], b, 4);
            }
            // Stride 0 because the scratch array is tightly packed.
            setArray(kColorArray, 4, GL_UNSIGNED_BYTE, 0, colorScratch.data());
        }
        currentColorSet = false;
    } else {
        disableArray(kColorArray);
        if (!currentColorSet) glColor4f(1, 1, 1, 1);
        currentColorSet = true;
    }
    if (l.tex0 >= 0) {
        // Texture coordinates are tex0Dim floats at the layout's offset.
        setArray(kTexCoordArray, l.tex0Dim, GL_FLOAT, static_cast<GLsizei>(stride), vertices + l.tex0);
        currentTexCoordSet = false;
    } else {
        disableArray(kTexCoordArray);
        if (!currentTexCoordSet) glTexCoord2f(0, 0);
        currentTexCoordSet = true;
    }
    if (indexData)
        glDrawElements(prim, static_cast<GLsizei>(count), indexType, indexData);
    else
        glDrawArrays(prim, 0, static_cast<GLsizei>(count));
}

// Draws any batch, returns to the default state and drops the render target's reference.
void D3DDeviceImpl::unbindAll()
{
    flushBatch();
    makeCurrent();
    resetState();
    if (target) target->Release();
    target = nullptr;
}

// Also deletes the back buffer outright rather than releasing it.
void D3DDeviceImpl::releaseAll()
{
    unbindAll();
    if (backBuffer) {
        IDirect3DSurface9* b = backBuffer;
        backBuffer = nullptr;
        delete b;
    }
}

// GL objects are deleted while this context is current, before the context itself goes. delete
// this comes last, so no member may be touched after it.
void D3DDeviceImpl::destroy()
{
    releaseAll();
    makeCurrent();
    if (videoFbo) gl.DeleteFramebuffers(1, &videoFbo);
    if (videoTex) glDeleteTextures(1, &videoTex);
    if (!hosted) {  // a hosted context is its host's
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    delete self;
    delete this;
}
