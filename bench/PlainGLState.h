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

} // namespace mzbench
