// A plain-GL side drawn in the graphics layer's own context. What it changes
// is put back outside the timing: the layer keeps a record of the GL state it
// set (bound texture, client arrays, current values), and a texture or array
// changed behind its back would make it draw something else.
#pragma once
#include <GL/gl.h>

namespace mzbench {

inline void SaveLayerGL()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

inline void RestoreLayerGL()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// What the layer gives GL for 2D draws on a w x h target, written by hand: its
// projection of screen pixels (top row first, pixel centres on whole
// coordinates), its default states (depth test and writes, back faces culled,
// alpha blending, scissor, the texture modulated by white), and a clear to
// black.
inline void LayerScreenStates(int w, int h)
{
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float proj[16] = {2 / fw, 0, 0, 0, 0, 2 / fh, 0, 0, 0, 0, 2, 0, 1 / fw - 1, 1 / fh - 1, -1, 1};
    glViewport(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4ub(255, 255, 255, 255);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace mzbench
