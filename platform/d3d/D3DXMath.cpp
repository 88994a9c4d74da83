/*
 * Row-major 4x4 matrix and 3-vector helpers in the Direct3D row-vector convention. A point is a
 * row multiplied on the left, so translation sits in the fourth row (_41.._43), and a product a*b
 * applies a first, then b. The rotation, view and projection builders all start from
 * D3DXMatrixIdentity and overwrite only the entries they need. Each function writes through its
 * out pointer and returns it, so calls can be chained. Multiply, transpose, cross and the
 * transforms compute into a local first, so out may alias an input. Determinant and inverse share
 * one cofactor routine.
 */
#include "platform/d3d/D3DX9.h"

#include <cmath>

// The base is value-initialised before the sixteen assignments, and arguments fill the matrix in
// row order: m12 is row 1, column 2.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : D3DMATRIX{}
{
    _11 = m11, _12 = m12, _13 = m13, _14 = m14;
    _21 = m21, _22 = m22, _23 = m23, _24 = m24;
    _31 = m31, _32 = m32, _33 = m33, _34 = m34;
    _41 = m41, _42 = m42, _43 = m43, _44 = m44;
}

// With row vectors, the result transforms by this matrix first and then by o.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const
{
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, this, &o);
    return r;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& o)
{
    // Passing this as both output and first input works because D3DXMatrixMultiply builds its
    // result in a local before copying it to out.
    D3DXMatrixMultiply(this, this, &o);
    return *this;
}

// Exact float comparison of all sixteen entries with no tolerance, so a rounding residue or a NaN
// makes the matrices unequal.
bool D3DXMATRIX::operator==(const D3DXMATRIX& o) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != o.m[i][j]) return false;
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m)
{
    D3DXMATRIX i;
    D3DXMatrixIdentity(&i);
    // The comparison is exact, so a matrix that differs from the identity only by rounding (say a
    // rotation by a full turn) reports FALSE.
    return *m == i ? TRUE : FALSE;
}

// Row-by-column product: r[i][j] is the sum over k of a[i][k]*b[k][j]. The local r lets out equal
// a or b, which operator*= relies on.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

// Goes through a local, so transposing in place with out == m works.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace {

// Cofactors of the 4 x 4 matrix, laid out as the transposed inverse times det.
void adjugate(const float* m, float* inv)
{
    // The results inv[0], inv[4], inv[8] and inv[12] are the signed cofactors of row 0 of m; the
    // determinant expansion in D3DXMatrixDeterminant and D3DXMatrixInverse pairs them with
    // m[0..3].
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

} // namespace

// Laplace expansion along the first row, reusing the full cofactor set although only four entries
// are needed. For the identity, inv[0] is 1 and the other three terms have a zero factor, giving
// 1.
float D3DXMatrixDeterminant(const D3DXMATRIX* m)
{
    float inv[16];
    const float* a = &m->m[0][0];
    adjugate(a, inv);
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

// Computes the adjugate once, takes the determinant from its first column and scales all sixteen
// entries by 1/det. When det is given it is written even for a singular matrix. In that case
// nullptr is returned and out is left untouched. Example: diag(2,2,2,1) has det 8 and inv[0] =
// 2*2*1 = 4, so out->_11 = 4/8 = 0.5.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* det, const D3DXMATRIX* m)
{
    float inv[16];
    const float* a = &m->m[0][0];
    adjugate(a, inv);
    float d = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det) *det = d;
    // A zero, infinite or NaN determinant counts as singular. A tiny but finite one still divides
    // and can give very large entries.
    if (d == 0.0f || !std::isfinite(d)) return nullptr;
    float r = 1.0f / d;
    float* o = &out->m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    // Translation goes in the fourth row because points are rows with w = 1: (x,y,z,1) times the
    // matrix adds _41.._43.
    out->_41 = x, out->_42 = y, out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz)
{
    D3DXMatrixIdentity(out);
    out->_11 = sx, out->_22 = sy, out->_33 = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float a)
{
    D3DXMatrixIdentity(out);
    float s = sinf(a), c = cosf(a);
    // The row vector (0,1,0) maps to row 2 of the matrix, (0,c,s), so a = pi/2 turns +y into +z.
    out->_22 = c, out->_23 = s, out->_32 = -s, out->_33 = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float a)
{
    D3DXMatrixIdentity(out);
    float s = sinf(a), c = cosf(a);
    // The row vector (1,0,0) maps to (c,0,-s), so a = pi/2 turns +x into -z.
    out->_11 = c, out->_13 = -s, out->_31 = s, out->_33 = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float a)
{
    D3DXMatrixIdentity(out);
    float s = sinf(a), c = cosf(a);
    // The row vector (1,0,0) maps to (c,s,0), so a = pi/2 turns +x into +y.
    out->_11 = c, out->_12 = s, out->_21 = -s, out->_22 = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v;
    // The axis is normalised first, so any length works. A zero axis becomes (0,0,0), which leaves
    // only c on the diagonal: a uniform scale by cos(angle).
    D3DXVec3Normalize(&v, axis);
    // t = 1 - cos weights the projection onto the axis. At angle 0 both t and s are 0, so the
    // result is the identity.
    float s = sinf(angle), c = cosf(angle), t = 1.0f - c;
    D3DXMatrixIdentity(out);
    out->_11 = t * v.x * v.x + c;
    out->_12 = t * v.x * v.y + s * v.z;
    out->_13 = t * v.x * v.z - s * v.y;
    out->_21 = t * v.x * v.y - s * v.z;
    out->_22 = t * v.y * v.y + c;
    out->_23 = t * v.y * v.z + s * v.x;
    out->_31 = t * v.x * v.z + s * v.y;
    out->_32 = t * v.y * v.z - s * v.x;
    out->_33 = t * v.z * v.z + c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    // The result is roll about z, then pitch about x, then yaw about y, multiplied out by hand
    // into one 3x3 block. For example, row 0 of Rz*Rx*Ry expands to _11.._13 below. All angles
    // zero give sr = sp = sy = 0 and cr = cp = cy = 1, which is the identity.
    float sr = sinf(roll), cr = cosf(roll), sp = sinf(pitch), cp = cosf(pitch), sy = sinf(yaw), cy = cosf(yaw);
    D3DXMatrixIdentity(out);
    out->_11 = sr * sp * sy + cr * cy;
    out->_12 = sr * cp;
    out->_13 = sr * sp * cy - cr * sy;
    out->_21 = cr * sp * sy - sr * cy;
    out->_22 = cr * cp;
    out->_23 = cr * sp * cy + sr * sy;
    out->_31 = cp * sy;
    out->_32 = -sp;
    out->_33 = cp * cy;
    return out;
}

namespace {

// Builds an orthonormal camera basis: z is the viewing direction, x = up cross z and y = z cross
// x. The three axes are written as columns so the matrix rotates world into camera space. The
// fourth row, -(axis dot eye), moves eye to the origin. If up is parallel to zdir the cross
// product is zero, and x and y normalise to (0,0,0).
D3DXMATRIX* lookAt(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3& zdir, const D3DXVECTOR3* up)
{
    D3DXVECTOR3 z, x, y, c;
    D3DXVec3Normalize(&z, &zdir);
    D3DXVec3Cross(&c, up, &z);
    D3DXVec3Normalize(&x, &c);
    D3DXVec3Cross(&y, &z, &x);
    *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, eye),
                      -D3DXVec3Dot(&y, eye), -D3DXVec3Dot(&z, eye), 1);
    return out;
}

} // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    // Left-handed: the camera looks down +z toward at. Example: eye (0,0,-5), at the origin, up +y
    // gives x = (1,0,0), y = (0,1,0), z = (0,0,1) and a fourth row of (0,0,5,1), so the origin
    // lands 5 units in front.
    return lookAt(out, eye, *at - *eye, up);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    // Right-handed: z points from at back to eye, so the camera looks down -z.
    return lookAt(out, eye, *eye - *at, up);
}

// The x and y scales are cot(fovy/2), with x also divided by the aspect. _34 = 1 copies camera z
// into w, and the z scale and offset map [zn, zf] to depth [0,1] after the divide. Example zn = 1,
// zf = 101: _33 = 1.01 and _43 = -1.01. At z = 1 depth is 0/1 = 0; at z = 101 it is (102.01 -
// 1.01)/101 = 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->_11 = 1.0f / (aspect * tanf(fovy / 2.0f));
    out->_22 = 1.0f / tanf(fovy / 2.0f);
    out->_33 = zf / (zf - zn);
    out->_34 = 1.0f;
    out->_43 = (zf * zn) / (zn - zf);
    out->_44 = 0.0f;
    return out;
}

// Same as the left-handed version with z negated: w = -z, so points in front have negative z. _33
// changes sign so that z = -zn still gives depth 0 and z = -zf gives 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->_11 = 1.0f / (aspect * tanf(fovy / 2.0f));
    out->_22 = 1.0f / tanf(fovy / 2.0f);
    out->_33 = zf / (zn - zf);
    out->_34 = -1.0f;
    out->_43 = (zf * zn) / (zn - zf);
    out->_44 = 0.0f;
    return out;
}

// Maps x in [-w/2, w/2] and y in [-h/2, h/2] to [-1,1], and z in [zn, zf] to [0,1], with no
// divide. For example w = 800 gives _11 = 0.0025, so x = 400 lands at 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->_11 = 2.0f / w;
    out->_22 = 2.0f / h;
    out->_33 = 1.0f / (zf - zn);
    out->_43 = zn / (zn - zf);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->_11 = 2.0f / w;
    out->_22 = 2.0f / h;
    // Right-handed: z = -zn maps to 0 and z = -zf to 1, so only _33 changes sign against the
    // left-handed version.
    out->_33 = 1.0f / (zn - zf);
    out->_43 = zn / (zn - zf);
    return out;
}

// Maps the box l..r by b..t to [-1,1]. Example l = 0, r = 640, b = 480, t = 0 (pixels with y
// down): _11 = 2/640, _41 = -1, _22 = -2/480 and _42 = 1. So (0,0) lands at (-1,1) and (640,480)
// at (1,-1).
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->_11 = 2.0f / (r - l);
    out->_22 = 2.0f / (t - b);
    out->_33 = 1.0f / (zf - zn);
    out->_41 = -1.0f - 2.0f * l / (r - l);
    out->_42 = 1.0f + 2.0f * t / (b - t);
    out->_43 = zn / (zn - zf);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf)
{
    // Reuses the left-handed box and flips only the sign of the depth scale, the same difference
    // as between the two plain ortho builders.
    D3DXMatrixOrthoOffCenterLH(out, l, r, b, t, zn, zf);
    out->_33 = 1.0f / (zn - zf);
    return out;
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    // Built into a local, so out may be a or b.
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

float D3DXVec3LengthSq(const D3DXVECTOR3* v)
{
    return v->x * v->x + v->y * v->y + v->z * v->z;
}

float D3DXVec3Length(const D3DXVECTOR3* v)
{
    return sqrtf(D3DXVec3LengthSq(v));
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    float l = D3DXVec3Length(v);
    // A zero-length vector gives (0,0,0) instead of dividing by zero. lookAt and
    // D3DXMatrixRotationAxis then build degenerate matrices rather than NaNs.
    if (l == 0.0f) *out = D3DXVECTOR3(0, 0, 0);
    else *out = D3DXVECTOR3(v->x / l, v->y / l, v->z / l);
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // Treats v as a point with w = 1, so the fourth row adds translation. The full 4-vector is
    // returned without dividing by w.
    D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                  v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // Uses only the upper 3x3 and ignores the fourth row and column, so a direction is rotated and
    // scaled but never moved.
    D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    *out = r;
    return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    // Full row-vector product using v's own w.
    D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                  v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
    *out = r;
    return out;
}
