// D3DX maths: row vectors, the left factor applies first, D3DX's formulas.
#include "platform/d3d/D3DX9.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectMatrix(const D3DXMATRIX& m, const float (&want)[16], float tol = 1e-5f)
{
    // Element i is row i / 4, column i % 4, so want is read row by row.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], want[i], tol) << "element " << i;
}

void ExpectSame(const D3DXMATRIX& a, const D3DXMATRIX& b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i / 4][i % 4], b.m[i / 4][i % 4], tol) << "element " << i;
}

} // namespace

TEST(D3DXMath, PerspectiveFovInBothHandednesses)
{
    D3DXMATRIX lh, rh;
    D3DXMatrixPerspectiveFovLH(&lh, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 1000.0f);
    D3DXMatrixPerspectiveFovRH(&rh, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 1000.0f);
    // y is 1 / tan(pi / 8), for half of the 45-degree field; x is y divided by the 4:3 aspect; q
    // is far / (far - near) = 1000 / 999.
    const float y = 2.4142135f, x = y * 0.75f, q = 1000.0f / 999.0f;
    // Left-handed: z is scaled by q, w is taken from +z (the 1), and -near * q = -q shifts depth
    // so the near plane lands on 0.
    ExpectMatrix(lh, {x, 0, 0, 0, 0, y, 0, 0, 0, 0, q, 1, 0, 0, -q, 0});
    // Right-handed negates the z column, so w comes from -z and points in front of the camera have
    // negative z.
    ExpectMatrix(rh, {x, 0, 0, 0, 0, y, 0, 0, 0, 0, -q, -1, 0, 0, -q, 0});
    // A point on the far plane lands on depth 1, on the near plane on 0.
    D3DXVECTOR3 v;
    D3DXVECTOR3 farLH(0, 0, 1000), nearRH(0, 0, -1);
    // z' = 1000q - q = 999q = 1000 and w = 1000, so the depth is 1.
    D3DXVec3TransformCoord(&v, &farLH, &lh);
    EXPECT_NEAR(v.z, 1.0f, 1e-5f);
    // z' = (-1)(-q) - q = 0 and w = 1, so the depth is 0.
    D3DXVec3TransformCoord(&v, &nearRH, &rh);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

TEST(D3DXMath, LookAtInBothHandednesses)
{
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX lh, rh;
    D3DXMatrixLookAtLH(&lh, &eye, &at, &up);
    D3DXMatrixLookAtRH(&rh, &eye, &at, &up);
    // Looking along +z leaves the axes unchanged; the translation is minus the eye position, which
    // gives +5 on z.
    ExpectMatrix(lh, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});
    // The right-handed view axis runs from the target back toward the eye, which flips x and z and
    // gives -5 on z.
    ExpectMatrix(rh, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -5, 1});
    // The target is straight ahead: +z in a left-handed view, -z in a right-handed one.
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, &at, &lh);
    EXPECT_NEAR(v.z, 5.0f, 1e-6f);
    D3DXVec3TransformCoord(&v, &at, &rh);
    EXPECT_NEAR(v.z, -5.0f, 1e-6f);
}

TEST(D3DXMath, RotationsAndTheirOrder)
{
    struct Case {
        float yaw, pitch, roll;
    } cases[] = {{0.3f, 0, 0}, {0, 0.7f, 0}, {0, 0, -1.1f}, {0.4f, -0.9f, 2.5f}};
    for (const Case& c : cases) {
        D3DXMATRIX ypr, rz, rx, ry;
        D3DXMatrixRotationYawPitchRoll(&ypr, c.yaw, c.pitch, c.roll);
        D3DXMatrixRotationZ(&rz, c.roll);
        D3DXMatrixRotationX(&rx, c.pitch);
        D3DXMatrixRotationY(&ry, c.yaw);
        // YawPitchRoll equals roll about Z, then pitch about X, then yaw about Y, because products
        // apply their left factor first.
        ExpectSame(ypr, rz * rx * ry);
    }
    // Row vectors: RotationZ(pi/2) turns +x into +y.
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, D3DX_PI / 2);
    D3DXVECTOR3 v, x(1, 0, 0);
    D3DXVec3TransformNormal(&v, &x, &m);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    // Scale, then rotate, then translate: left factor first.
    D3DXMATRIX s, t;
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixTranslation(&t, 10, 0, 0);
    // (1,0,0) is scaled to (2,0,0), rotated to (0,2,0), then moved to (10,2,0).
    D3DXMATRIX smt = s * m * t;
    D3DXVec3TransformCoord(&v, &x, &smt);
    EXPECT_NEAR(v.x, 10.0f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
}

TEST(D3DXMath, InverseAndDegenerateCases)
{
    D3DXMATRIX a, b, c, m, inv, prod, id;
    D3DXMatrixRotationYawPitchRoll(&a, 0.5f, 0.2f, -0.3f);
    D3DXMatrixScaling(&b, 2, 3, 0.5f);
    D3DXMatrixTranslation(&c, 4, -5, 6);
    m = a * b * c;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    // A rotation has determinant 1 and a translation leaves it unchanged, so det is the scale
    // product 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(det, 3.0f, 1e-4f);
    D3DXMatrixIdentity(&id);
    ExpectSame(inv * m, id, 1e-5f);
    D3DXMATRIX singular;
    D3DXMatrixScaling(&singular, 1, 0, 1);
    // A zero y scale makes the determinant 0, so the inverse call returns null.
    EXPECT_EQ(D3DXMatrixInverse(&inv, &det, &singular), nullptr);
    D3DXVECTOR3 zero(0, 0, 0), out(1, 1, 1);
    D3DXVec3Normalize(&out, &zero);
    // Normalising the zero vector yields zero, not NaN, and replaces out's earlier (1,1,1).
    EXPECT_EQ(out, zero);
    D3DXVECTOR4 w;
    D3DXVECTOR3 one(1, 1, 1);
    // Vec3Transform takes the point with w = 1, so the translation applies: x = 1 + 4 = 5 and w
    // stays 1.
    D3DXVec3Transform(&w, &one, &c);
    EXPECT_FLOAT_EQ(w.x, 5.0f);
    EXPECT_FLOAT_EQ(w.w, 1.0f);
}
