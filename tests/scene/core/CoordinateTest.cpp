// Kinematics of the three coordinate types against values worked out by hand
// in single precision, the stepping helpers, transforms and the aiming angle.
#include "scene/core/Coordinate.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Single-precision pi. Halving a float is exact, so kPi / 2 is the same float nearest pi/2 that
// the drift below is built from.
constexpr float kPi = 3.14159265358979323846f;

// One row of the integration table. It holds a coordinate type, the step passed to each
// CaluculateNextState call, the six starting velocities and accelerations, and the expected
// positions after each call, taking every position of a fresh coordinate as 0.
struct StepCase {
    const char* what;
    // The table's 7 is none of the COORD_ values, and its row shows that such a type integrates
    // like NORMAL.
    int32_t type;
    float step;
    float vel[6];
    float acc[6];
    // Positions of all six axes after each step.
    std::vector<std::vector<float>> positions;
};

// The NORMAL rows show that velocity is updated before position, each scaled by the step. With
// acceleration 1 and step 1, X velocity goes 1, 2, 3 and X goes 1, 3, 6. At step 0.5, velocity
// goes 0.5, 1, 1.5 and X goes 0.25, 0.75, 1.5, while Y at velocity 2 moves 1 per call.
TEST(CoordinateIntegration, ThreeTypesFrameByFrame)
{
    // cosf of the float nearest pi/2 is -4.371139e-8, so polar X drifts by that times the speed.
    const float drift = -4.371139e-8f * 2.0f;
    // In the polar types, velocity axis 0 is a speed and axis 1 a direction in radians. X gains
    // speed times cos(direction) and Y speed times sin(direction), with no step factor, and Z
    // gains its velocity unscaled as well; RX to RZ are scaled by the step (RX velocity 1 at step
    // 0.5 adds 0.5). Speed grows by acceleration times step, 2 × 0.5 = 1, so X becomes 1 and then
    // 3. XYPOLAR_RZ sets RZ to the direction, so the RZ velocity of 5 is never added.
    const std::vector<StepCase> table = {
        {"NORMAL, step 1, acceleration 1",
         COORD_NORMAL,
         1.0f,
         {0, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0},
         {{1, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0}}},
        {"NORMAL, step 0.5 on both terms",
         COORD_NORMAL,
         0.5f,
         {0, 2, 0, 0, 0, 1},
         {1, 0, 0, 0, 0, 0},
         {{0.25f, 1, 0, 0, 0, 0.5f}, {0.75f, 2, 0, 0, 0, 1}, {1.5f, 3, 0, 0, 0, 1.5f}}},
        {"unknown type integrates as NORMAL",
         7,
         1.0f,
         {0, 0, 3, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{0, 0, 3, 0, 0, 0}, {0, 0, 6, 0, 0, 0}}},
        {"XYPOLAR speed 2 direction pi/2, step 1",
         COORD_XYPOLAR,
         1.0f,
         {2, kPi / 2, 1, 1, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{drift, 2, 1, 1, 0, 0}, {2 * drift, 4, 2, 2, 0, 0}}},
        {"XYPOLAR at step 0.5: X, Y and Z ignore the step, rotations do not",
         COORD_XYPOLAR,
         0.5f,
         {2, kPi / 2, 1, 1, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{drift, 2, 1, 0.5f, 0, 0}, {2 * drift, 4, 2, 1, 0, 0}}},
        {"XYPOLAR_RZ faces where it flies",
         COORD_XYPOLAR_RZ,
         1.0f,
         {2, kPi / 2, 0, 0, 0, 5},
         {0, 0, 0, 0, 0, 0},
         {{drift, 2, 0, 0, 0, kPi / 2}, {2 * drift, 4, 0, 0, 0, kPi / 2}}},
        {"XYPOLAR speed grows with acceleration times step",
         COORD_XYPOLAR,
         0.5f,
         {0, 0, 0, 0, 0, 0},
         {2, 0, 0, 0, 0, 0},
         {{1, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}}},
    };
    for (const StepCase& c : table) {
        SCOPED_TRACE(c.what);
        CGCoordinate co;
        co.SetCoordType(c.type);
        co.SetVel(c.vel[0], c.vel[1], c.vel[2], c.vel[3], c.vel[4], c.vel[5]);
        co.SetAcc(c.acc[0], c.acc[1], c.acc[2], c.acc[3], c.acc[4], c.acc[5]);
        for (size_t f = 0; f < c.positions.size(); ++f) {
            // CaluculateNextState reports success with 1; a failure ends the whole test, so no
            // later row runs on a broken state.
            ASSERT_EQ(co.CaluculateNextState(c.step), 1);
            for (int32_t a = 0; a < 6; ++a) EXPECT_FLOAT_EQ(co.GetPos(a), c.positions[f][a]) << "frame " << f << " axis " << a;
        }
    }
}

// Alpha velocity is added to alpha on each call, and alpha is clamped to [0, 1]. The clamp never
// touches the rate, which is still 0.2 after the second call.
TEST(CoordinateIntegration, AlphaRatesIgnoreTheStepAndClamp)
{
    CGCoordinate co;
    co.SetAlpha(0.9f);
    co.SetAlphaVel(0.2f);
    co.CaluculateNextState(0.5f);
    EXPECT_EQ(co.GetAlpha(), 1.0f);
    // At the upper limit, a further positive rate leaves alpha at 1.
    co.CaluculateNextState(0.5f);
    EXPECT_EQ(co.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(co.GetAlphaVel(), 0.2f);

    co.SetAlphaVel(-0.25f);
    co.SetAlphaAcc(-0.25f);
    co.CaluculateNextState(1.0f);
    // With step 1, rate -0.25 and acceleration -0.25, the rate becomes -0.5 first and alpha
    // becomes 1 - 0.5 = 0.5. On the next call the rate is -0.75 and alpha is 0.5 - 0.75 = -0.25,
    // clamped to 0.
    EXPECT_FLOAT_EQ(co.GetAlphaVel(), -0.5f);
    EXPECT_FLOAT_EQ(co.GetAlpha(), 0.5f);
    co.CaluculateNextState(1.0f);
    EXPECT_FLOAT_EQ(co.GetAlphaVel(), -0.75f);
    EXPECT_EQ(co.GetAlpha(), 0.0f);

    // SetAlpha and AddAlpha clamp as well: 7 gives 1, and 1 - 3 gives 0.
    co.SetAlpha(7.0f);
    EXPECT_EQ(co.GetAlpha(), 1.0f);
    co.AddAlpha(-3.0f);
    EXPECT_EQ(co.GetAlpha(), 0.0f);
    co.SetAlpha(0.002f);
    // GetAlpha255 drops the fraction: 0.002 × 255 = 0.51 gives 0 and 0.004 × 255 = 1.02 gives 1,
    // so it neither rounds to nearest nor rounds up.
    EXPECT_EQ(co.GetAlpha255(), 0);
    co.SetAlpha(0.004f);
    EXPECT_EQ(co.GetAlpha255(), 1);
}

// PosTo and VelTo share one table, since each moves its value toward the target by the size of the
// speed and reports arrival the same way.
TEST(CoordinateSteps, PosToVelToAndPosToByAcc)
{
    struct PosToCase {
        float start, target, speed, after;
        int32_t arrived;
    };
    // Each row is start, target, speed, value after and arrived. A speed of -3 still lands on a
    // target 2 away, so only the size of the speed counts. A speed of 3 toward 10 or -10 moves 3
    // in the target's direction. A move that exactly covers the distance reports arrival, as does
    // a zero speed that is already on target.
    const PosToCase posTo[] = {
        {0, 2, -3, 2, 1}, {0, 10, 3, 3, 0}, {0, -10, 3, -3, 0}, {5, 5, 0, 5, 1}, {0, 3, 3, 3, 1},
    };
    for (const PosToCase& c : posTo) {
        CGCoordinate co;
        co.SetPos(AXIS_Z, c.start);
        // -1 is neither possible result, so the checks prove that the call wrote arrived.
        int32_t arrived = -1;
        ASSERT_EQ(co.PosTo(AXIS_Z, c.target, c.speed, &arrived), 1);
        EXPECT_EQ(co.GetPos(AXIS_Z), c.after);
        EXPECT_EQ(arrived, c.arrived);

        CGCoordinate v;
        v.SetVel(AXIS_RX, c.start);
        ASSERT_EQ(v.VelTo(AXIS_RX, c.target, c.speed, &arrived), 1);
        EXPECT_EQ(v.GetVel(AXIS_RX), c.after);
        EXPECT_EQ(arrived, c.arrived);
    }

    // The fields are the start position, velocity and acceleration, then the target, the amount,
    // the stop and snap flags, and the expected position, velocity, acceleration and arrival.
    struct ByAccCase {
        const char* what;
        float pos, vel, acc, target, amount;
        int32_t stop, snap;
        float posAfter, velAfter, accAfter;
        int32_t arrived;
    };
    // PosToByAcc adds the amount to the velocity, and the position moves only when snap is set,
    // gaining the new velocity. Arrival is judged on position plus new velocity. From 8 with
    // velocity 1 + 1 = 2, target 10 is reached, so stop zeroes velocity and acceleration and puts
    // X on 10. A velocity of -5 + 1 = -4 heads away from 10, so it does not arrive. A coordinate
    // already on target gets no amount added, and only stop clears its velocity of 4.
    const ByAccCase byAcc[] = {
        {"far away: velocity grows, position untouched", 0, 0, 1, 10, 2, 1, 0, 0, 2, 1, 0},
        {"far away, snap: position follows", 0, 0, 1, 10, 2, 1, 1, 2, 2, 1, 0},
        {"reaching, stop: halted on target", 8, 1, 1, 10, 1, 1, 0, 10, 0, 0, 1},
        {"reaching without stop keeps going", 8, 1, 1, 10, 1, 0, 0, 8, 2, 1, 1},
        {"reaching without stop, snap: on target", 8, 1, 1, 10, 1, 0, 1, 10, 2, 1, 1},
        {"moving away is not arrival", 8, -5, 0, 10, 1, 1, 0, 8, -4, 0, 0},
        {"target below: velocity falls", 0, 0, 0, -10, -3, 1, 0, 0, -3, 0, 0},
        {"on target with stop", 10, 4, 2, 10, 1, 1, 0, 10, 0, 0, 1},
        {"on target without stop", 10, 4, 2, 10, 1, 0, 0, 10, 4, 2, 1},
    };
    for (const ByAccCase& c : byAcc) {
        SCOPED_TRACE(c.what);
        CGCoordinate co;
        co.SetPos(AXIS_X, c.pos);
        co.SetVel(AXIS_X, c.vel);
        co.SetAcc(AXIS_X, c.acc);
        int32_t arrived = -1;
        ASSERT_EQ(co.PosToByAcc(AXIS_X, c.target, c.amount, c.stop, c.snap, &arrived), 1);
        EXPECT_EQ(co.GetPos(AXIS_X), c.posAfter);
        EXPECT_EQ(co.GetVel(AXIS_X), c.velAfter);
        EXPECT_EQ(co.GetAcc(AXIS_X), c.accAfter);
        EXPECT_EQ(arrived, c.arrived);
    }
}

// SetFrameInCondition takes a frame count and per-axis arrays of start velocity, target position
// and target velocity. It sets position, velocity and acceleration so that that many steps of 1
// end there; from rest to rest, the acceleration is 0 and the position is placed straight on the
// target.
TEST(CoordinateSteps, SetFrameInCondition)
{
    const float zero[6] = {0, 0, 0, 0, 0, 0};
    const float target[6] = {10, -4, 3, 1, 2, 0.5f};
    CGCoordinate rest;
    ASSERT_EQ(rest.SetFrameInCondition(10, zero, target, zero), 1);
    for (int32_t a = 0; a < 6; ++a) {
        EXPECT_EQ(rest.GetPos(a), target[a]);
        EXPECT_EQ(rest.GetAcc(a), 0.0f);
    }

    // Two frames from rest to velocity 2 at 10: acceleration 1, start 7.
    const float v1[6] = {2, 0, 0, 0, 0, 0};
    const float to[6] = {10, 0, 0, 0, 0, 0};
    CGCoordinate co;
    // The acceleration is (2 - 0) / 2 = 1. Because velocity updates before position, the two steps
    // add 1 and then 2, so the start position is 10 - 3 = 7.
    ASSERT_EQ(co.SetFrameInCondition(2, zero, to, v1), 1);
    EXPECT_EQ(co.GetPos(AXIS_X), 7.0f);
    EXPECT_EQ(co.GetVel(AXIS_X), 0.0f);
    EXPECT_EQ(co.GetAcc(AXIS_X), 1.0f);
    co.CaluculateNextState(1.0f);
    co.CaluculateNextState(1.0f);
    EXPECT_EQ(co.GetPos(AXIS_X), 10.0f);
    EXPECT_EQ(co.GetVel(AXIS_X), 2.0f);

    // With 0 frames the call returns 0 and leaves the coordinate as the two steps left it.
    EXPECT_EQ(co.SetFrameInCondition(0, zero, to, v1), 0) << "no division by a zero frame count";
    EXPECT_EQ(co.GetPos(AXIS_X), 10.0f);
}

// GetXYAngleTo gives the direction to the other coordinate from the X and Y differences alone, in
// the range [-pi/2, 3pi/2). Straight down is -pi/2, but down-left comes out as 5pi/4 rather than
// -3pi/4.
TEST(CoordinateAngle, EightDirectionsAndTheOrigin)
{
    struct Case {
        float dx, dy, angle;
    };
    const Case table[] = {
        {5, 0, 0},           {5, 5, kPi / 4},       {0, 5, kPi / 2},  {-5, 5, kPi - kPi / 4},
        {-5, 0, kPi},        {-5, -5, kPi + kPi / 4}, {0, -5, -kPi / 2}, {5, -5, -kPi / 4},
        {0, 0, 0},           {3, 1, atanf(1.0f / 3.0f)},
    };
    for (const Case& c : table) {
        CGCoordinate self;
        CGCoordinate other;
        // The two Z values differ by 18 to show that Z has no effect.
        self.SetPos(100, 50, 9);
        other.SetPos(100 + c.dx, 50 + c.dy, -9);
        float a = self.GetXYAngleTo(&other);
        EXPECT_FLOAT_EQ(a, c.angle) << c.dx << "," << c.dy;
        EXPECT_GE(a, -kPi / 2);
        EXPECT_LT(a, 3 * kPi / 2);
    }
    CGCoordinate self;
    // A null target gives 0, the same as a zero offset.
    EXPECT_EQ(self.GetXYAngleTo(nullptr), 0.0f);
}

// Transforms a point with w = 1 and divides by the resulting w; with the affine matrices used
// here, that w stays 1.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, float x, float y, float z)
{
    D3DXVECTOR3 in(x, y, z), out;
    D3DXVec3TransformCoord(&out, &in, &m);
    return out;
}

// Position 10, 20, 30 with RX and RZ at pi/2. Each result is the position plus the rotated unit X
// vector, because the translation comes after the rotations.
TEST(CoordinateTransforms, LocalMatrixFollowsTheRotationOrder)
{
    CGCoordinate co;
    co.SetPos(10, 20, 30, kPi / 2, 0, kPi / 2);
    ASSERT_EQ(co.PrepareLocalTransformMatrix(), 1);
    // Default order Rz, Rx, Ry: (1,0,0) turns to (0,1,0) by Rz, then to (0,0,1) by Rx.
    D3DXVECTOR3 p = Apply(*co.GetTransformMatrix(), 1, 0, 0);
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 20, 1e-5);
    EXPECT_NEAR(p.z, 31, 1e-5);
    // Sequence entries are axis numbers (0 X, 1 Y, 2 Z), applied from first to last.
    co.SetRotSequence(0, 2, 1);  // Rx first: (1,0,0) stays, then Rz gives (0,1,0)
    ASSERT_EQ(co.PrepareLocalTransformMatrix(), 1);
    p = Apply(*co.GetTransformMatrix(), 1, 0, 0);
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 21, 1e-5);
    EXPECT_NEAR(p.z, 30, 1e-5);

    // 3 names no axis, so building the matrix returns 0.
    co.SetRotSequence(0, 3, 1);
    EXPECT_EQ(co.PrepareLocalTransformMatrix(), 0);
}

// The master is turned pi/2 about Z and sits at X 10, so the slave's local X offset of 1 becomes
// Y, giving global (10, 1). The global RZ is the sum of both angles, and RX passes through
// unchanged because the master's RX is 0.
TEST(CoordinateTransforms, SlaveComposesWithItsMaster)
{
    CGCoordinate master;
    master.SetPos(10, 0, 0, 0, 0, kPi / 2);
    master.PrepareLocalTransformMatrix();
    CGCoordinate slave;
    slave.SetFollowMaster(1);
    slave.SetPos(1, 0, 0, 0.25f, 0, 0.5f);
    slave.PrepareLocalTransformMatrix();
    ASSERT_EQ(slave.ComposeTransformMatrix(master), 1);
    EXPECT_NEAR(slave.GetGlobalPos(AXIS_X), 10, 1e-5);
    EXPECT_NEAR(slave.GetGlobalPos(AXIS_Y), 1, 1e-5);
    EXPECT_FLOAT_EQ(slave.GetGlobalPos(AXIS_RZ), 0.5f + kPi / 2);
    EXPECT_FLOAT_EQ(slave.GetGlobalPos(AXIS_RX), 0.25f);
    EXPECT_EQ(slave.GetPos(AXIS_X), 1.0f) << "the local position stays";
    slave.SetFollowMaster(0);
    EXPECT_EQ(slave.GetGlobalPos(AXIS_X), 1.0f) << "without following, the global position is the local one";

    // SavePrevPosition copies the position and the matrix. The SetPos that follows changes neither
    // the saved X nor the current matrix, since no rebuild happens, so the two matrices still
    // match.
    slave.SavePrevPosition();
    slave.SetPos(AXIS_X, 5);
    EXPECT_EQ(slave.GetPrevPos(AXIS_X), 1.0f);
    EXPECT_TRUE(*slave.GetPrevTransformMatrix() == *slave.GetTransformMatrix());
}

// The matrix is bit for bit the product of the three rotations and the
// translation, whatever the order, the sign of a zero angle or the position
// (zeros of either sign, infinities), turned about one axis, all three or by
// angles far out or infinite: zero angles take a shorter way there. A NaN
// only has to stay a NaN: which operand's sign a NaN product keeps is the
// compiler's choice, as it was before.
bool SameBits(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Any pair of NaNs counts as equal, whatever their sign or payload. Every other value
            // must match byte for byte, so 0 and -0 differ here even though == would call them
            // equal.
            if (std::isnan(a.m[i][j]) && std::isnan(b.m[i][j])) continue;
            if (std::memcmp(&a.m[i][j], &b.m[i][j], sizeof(float)) != 0) return false;
        }
    }
    return true;
}

// Axis numbers match the rotation sequence: 0 X, 1 Y, 2 Z.
D3DXMATRIX RotationMatrix(int32_t axis, float a)
{
    D3DXMATRIX m;
    if (axis == 0) D3DXMatrixRotationX(&m, a);
    if (axis == 1) D3DXMatrixRotationY(&m, a);
    if (axis == 2) D3DXMatrixRotationZ(&m, a);
    return m;
}

// The three rotations in order, then the translation, by the matrix calls.
D3DXMATRIX ProductOfRotations(const int32_t* seq, const float* a, const float* p)
{
    // Angles are indexed by axis, not by position in the sequence, so a[seq[i]] is the angle of
    // the i-th axis turned. D3DX multiplies row vectors on the left, so the first matrix in the
    // product acts first.
    D3DXMATRIX expected = RotationMatrix(seq[0], a[seq[0]]);
    expected *= RotationMatrix(seq[1], a[seq[1]]);
    expected *= RotationMatrix(seq[2], a[seq[2]]);
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, p[0], p[1], p[2]);
    expected *= t;
    return expected;
}

TEST(CoordinateTransforms, LocalMatrixIsBitForBitTheProductOfItsRotations)
{
    const float inf = INFINITY;
    const float angles[][3] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.0f}, {0.0f, 0.3f, 0.0f},
                               {0.7f, -1.3f, 2.1f}, {-0.0f, 1e6f, -3.5f}, {inf, 0.25f, 0.0f}};
    const float positions[][3] = {{10, -20, 30}, {-0.0f, 0.0f, -0.0f}, {inf, -inf, 1}};
    // k runs through all 27 three-digit base-3 numbers, giving every sequence, including those
    // that repeat an axis: k = 5 is {0, 1, 2} and k = 13 is {1, 1, 1}.
    for (int32_t k = 0; k < 27; ++k) {
        const int32_t seq[3] = {k / 9, k / 3 % 3, k % 3};
        for (const auto& a : angles) {
            for (const auto& p : positions) {
                CGCoordinate co;
                co.SetRotSequence(seq);
                co.SetPos(p[0], p[1], p[2], a[0], a[1], a[2]);
                ASSERT_EQ(co.PrepareLocalTransformMatrix(), 1);
                EXPECT_TRUE(SameBits(*co.GetTransformMatrix(), ProductOfRotations(seq, a, p)))
                    << "order " << seq[0] << seq[1] << seq[2] << " angles " << a[0] << "," << a[1] << "," << a[2]
                    << " at " << p[0] << "," << p[1] << "," << p[2];
            }
        }
    }
}

// Turning about one axis takes a shorter way with the sine and cosine kept
// from the last angle: every order (an axis turning twice among them), each
// quarter of the circle, angles tiny, subnormal, at the axes, far, infinite
// and not numbers, the same coordinate turned back and forth so the kept
// values are reused and replaced, and the other axis of a pair at -0.
TEST(CoordinateTransforms, OneTurningAxisIsBitForBitTheProductOfItsRotations)
{
    const float inf = INFINITY;
    std::vector<float> turns = {0.3f,   -0.3f,   2.0f,      -2.9f,      1e-30f, 1e-40f, -1e-40f, 3.14159274f,
                                -kPi,   kPi / 2, -kPi / 2,  1e6f,       -1e6f,  1e30f,  inf,     -inf,
                                NAN,    -0.0f,   0.3f,      0.3f,       2.0f,   0.3f};
    // The fixed seed makes the 60 random angles the same on every run. (unit - 0.5) is scaled by 7
    // for the first 30 angles and by 2000 for the rest.
    MzSrand(123456);
    for (int i = 0; i < 60; ++i) {
        const float unit = static_cast<float>(MzRand()) / 32768.0f;
        turns.push_back((unit - 0.5f) * (i < 30 ? 7.0f : 2000.0f));
    }
    const float positions[][3] = {{10, -20, 30}, {-0.0f, 0.0f, -0.0f}, {inf, -inf, 1}};
    for (int32_t k = 0; k < 27; ++k) {
        const int32_t seq[3] = {k / 9, k / 3 % 3, k % 3};
        for (int32_t axis = 0; axis < 3; ++axis) {
            for (const float other : {0.0f, -0.0f}) {
                // One coordinate is kept for all turns of an order, axis and sign, so the sine and
                // cosine kept from one angle meet the next; the repeated 0.3 and 2.0 in the list
                // return to earlier angles.
                CGCoordinate co;
                co.SetRotSequence(seq);
                for (const float turn : turns) {
                    for (const auto& p : positions) {
                        float a[3] = {0.0f, 0.0f, 0.0f};
                        // The following axis holds 0 or -0, so a signed zero sits beside the
                        // turning axis.
                        a[(axis + 1) % 3] = other;
                        a[axis] = turn;
                        co.SetPos(p[0], p[1], p[2], a[0], a[1], a[2]);
                        ASSERT_EQ(co.PrepareLocalTransformMatrix(), 1);
                        // ASSERT stops at the first mismatch instead of reporting thousands of
                        // rows.
                        ASSERT_TRUE(SameBits(*co.GetTransformMatrix(), ProductOfRotations(seq, a, p)))
                            << "order " << seq[0] << seq[1] << seq[2] << " angles " << a[0] << "," << a[1] << ","
                            << a[2] << " at " << p[0] << "," << p[1] << "," << p[2];
                    }
                }
            }
        }
    }
}

// Assignment copies the type, position, velocity, acceleration and the three alpha values. The
// target keeps its own rotation sequence (starting with 1, as set on dst), its alpha mode 1 rather
// than src's 2, and its follow flag 0.
TEST(CoordinateMembers, AssignmentKeepsTheTargetsOwnSettingsAndAxesAreChecked)
{
    CGCoordinate src;
    src.SetCoordType(COORD_XYPOLAR);
    src.SetPos(1, 2, 3, 4, 5, 6);
    src.SetVel(AXIS_Y, 7);
    src.SetAcc(AXIS_Z, 8);
    src.SetAlpha(0.5f);
    src.SetAlphaVel(0.1f);
    src.SetAlphaAcc(0.01f);
    src.SetRotSequence(0, 1, 2);
    src.SetAlphaMode(2);
    src.SetFollowMaster(1);

    CGCoordinate dst;
    dst.SetRotSequence(1, 2, 0);
    dst = src;
    EXPECT_EQ(dst.GetCoordType(), COORD_XYPOLAR);
    EXPECT_EQ(dst.GetPos(AXIS_RZ), 6.0f);
    EXPECT_EQ(dst.GetVel(AXIS_Y), 7.0f);
    EXPECT_EQ(dst.GetAcc(AXIS_Z), 8.0f);
    EXPECT_EQ(dst.GetAlpha(), 0.5f);
    EXPECT_EQ(dst.GetAlphaVel(), 0.1f);
    EXPECT_EQ(dst.GetAlphaAcc(), 0.01f);
    EXPECT_EQ(dst.GetRotSequence(0), 1);
    EXPECT_EQ(dst.GetAlphaMode(), 1);
    EXPECT_EQ(dst.GetFollowMaster(), 0);

    // StopMove zeroes the velocities and both alpha rates. StopAcc zeroes the accelerations but
    // keeps the alpha acceleration of 0.01.
    dst.StopMove();
    EXPECT_EQ(dst.GetVel(AXIS_Y), 0.0f);
    EXPECT_EQ(dst.GetAlphaVel(), 0.0f);
    EXPECT_EQ(dst.GetAlphaAcc(), 0.0f);
    src.StopAcc();
    EXPECT_EQ(src.GetAcc(AXIS_Z), 0.0f);
    EXPECT_EQ(src.GetAlphaAcc(), 0.01f);

    // Axes 6, -1 and 9 are refused with 0 and nothing is written, and GetPos on axis 6 reads 0.
    EXPECT_EQ(dst.SetPos(6, 1.0f), 0);
    EXPECT_EQ(dst.AddVel(-1, 1.0f), 0);
    EXPECT_EQ(dst.PosTo(9, 1.0f, 1.0f), 0);
    EXPECT_EQ(dst.GetPos(6), 0.0f);

    // Initiailze restores the rotation sequence 2, 0, 1 (Z, X, Y), alpha 1 and position 0.
    dst.Initiailze();
    EXPECT_EQ(dst.GetRotSequence(0), 2);
    EXPECT_EQ(dst.GetRotSequence(1), 0);
    EXPECT_EQ(dst.GetRotSequence(2), 1);
    EXPECT_EQ(dst.GetAlpha(), 1.0f);
    EXPECT_EQ(dst.GetPos(AXIS_X), 0.0f);
}

}  // namespace
