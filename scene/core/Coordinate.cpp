#include "scene/core/Coordinate.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "base/LogFile.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

bool ValidAxis(int32_t axis)
{
    return axis >= 0 && axis < COORD_AXES;
}

// Setters shared by position, velocity and acceleration.
int SetAxis(float* values, int32_t axis, float v)
{
    if (!ValidAxis(axis)) return 0;
    values[axis] = v;
    return 1;
}

int AddAxis(float* values, int32_t axis, float v)
{
    if (!ValidAxis(axis)) return 0;
    values[axis] += v;
    return 1;
}

int SetThree(float* values, float x, float y, float z)
{
    values[0] = x;
    values[1] = y;
    values[2] = z;
    return 1;
}

int SetSix(float* values, float x, float y, float z, float rx, float ry, float rz)
{
    SetThree(values, x, y, z);
    values[3] = rx;
    values[4] = ry;
    values[5] = rz;
    return 1;
}

float Clamp01(float a)
{
    if (a < 0.0f) return 0.0f;
    if (a > 1.0f) return 1.0f;
    return a;
}

// Moves value by at most |speed| toward target; 1 on arrival.
int32_t StepToward(float& value, float target, float speed)
{
    float s = std::fabs(speed);
    float gap = std::fabs(target - value);
    if (s >= gap) {
        value = target;
        return 1;
    }
    value = target > value ? value + s : value - s;
    return 0;
}

D3DXMATRIX Rotation(int32_t axis, float angle)
{
    D3DXMATRIX m;
    switch (axis) {
    case 0:
        D3DXMatrixRotationX(&m, angle);
        break;
    case 1:
        D3DXMatrixRotationY(&m, angle);
        break;
    default:
        D3DXMatrixRotationZ(&m, angle);
        break;
    }
    return m;
}

// The three rotations of a sequence at angles of +0 and their product, made by
// the same calls as any other angles: bit for bit what they would give.
const D3DXMATRIX& ZeroAngleRotation(const int32_t* sequence)
{
    static const std::array<D3DXMATRIX, 27> table = [] {
        std::array<D3DXMATRIX, 27> t;
        for (int32_t k = 0; k < 27; ++k) {
            D3DXMATRIX m = Rotation(k / 9, 0.0f);
            m *= Rotation(k / 3 % 3, 0.0f);
            m *= Rotation(k % 3, 0.0f);
            t[static_cast<size_t>(k)] = m;
        }
        return t;
    }();
    return table[static_cast<size_t>(sequence[0] * 9 + sequence[1] * 3 + sequence[2])];
}

#if defined(__SSE2__)
// A 4 x 4 matrix as four rows of four lanes. Each lane of a product is
// ((a0 * b0 + a1 * b1) + a2 * b2) + a3 * b3, the very operations and order of
// D3DXMatrixMultiply: the lanes round as the single floats there do, so the
// product is the same bit for bit, only kept in registers between steps.
struct Rows {
    __m128 r[4];
};

[[gnu::always_inline]] inline Rows Load(const D3DXMATRIX& m)
{
    return {{_mm_loadu_ps(m.m[0]), _mm_loadu_ps(m.m[1]), _mm_loadu_ps(m.m[2]), _mm_loadu_ps(m.m[3])}};
}

[[gnu::always_inline]] inline void Store(const Rows& a, D3DXMATRIX& m)
{
    for (int i = 0; i < 4; ++i) _mm_storeu_ps(m.m[i], a.r[i]);
}

template <int K>
[[gnu::always_inline]] inline __m128 Lane(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(K, K, K, K));
}

[[gnu::always_inline]] inline __m128 RowTimes(__m128 a, const Rows& b)
{
    __m128 t = _mm_add_ps(_mm_mul_ps(Lane<0>(a), b.r[0]), _mm_mul_ps(Lane<1>(a), b.r[1]));
    t = _mm_add_ps(t, _mm_mul_ps(Lane<2>(a), b.r[2]));
    return _mm_add_ps(t, _mm_mul_ps(Lane<3>(a), b.r[3]));
}

[[gnu::always_inline]] inline Rows Times(const Rows& a, const Rows& b)
{
    return {{RowTimes(a.r[0], b), RowTimes(a.r[1], b), RowTimes(a.r[2], b), RowTimes(a.r[3], b)}};
}

// What D3DXMatrixRotationX, Y or Z builds: the identity with the sine and the
// cosine in place. A +0 angle takes its matrix from a table made by those
// calls; other angles take sinf and cosf, the functions they call.
[[gnu::always_inline]] inline Rows RotationRows(int32_t axis, float angle)
{
    static const std::array<D3DXMATRIX, 3> zero = {Rotation(0, 0.0f), Rotation(1, 0.0f), Rotation(2, 0.0f)};
    if (std::bit_cast<uint32_t>(angle) == 0u) return Load(zero[static_cast<size_t>(axis)]);
    const float s = sinf(angle);
    const float c = cosf(angle);
    const __m128 x = _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f);
    const __m128 y = _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f);
    const __m128 z = _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f);
    const __m128 w = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
    switch (axis) {
    case 0:
        return {{x, _mm_setr_ps(0.0f, c, s, 0.0f), _mm_setr_ps(0.0f, -s, c, 0.0f), w}};
    case 1:
        return {{_mm_setr_ps(c, 0.0f, -s, 0.0f), y, _mm_setr_ps(s, 0.0f, c, 0.0f), w}};
    default:
        return {{_mm_setr_ps(c, s, 0.0f, 0.0f), _mm_setr_ps(-s, c, 0.0f, 0.0f), z, w}};
    }
}

// The translation of D3DXMatrixTranslation.
[[gnu::always_inline]] inline Rows TranslationRows(float x, float y, float z)
{
    return {{_mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f), _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f),
             _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f), _mm_setr_ps(x, y, z, 1.0f)}};
}

// One turning axis, the other two at +0: the other two rotations are the
// identity with zeros of set signs, so every product is exact and each entry
// of the three rotations' product is +-sine, +-cosine, a one or a zero whose
// sign depends only on the signs of the sine and cosine. Which, for each order
// and turning axis, is read off products made by the rotation calls
// themselves at two angles of each sign pair; an order that turns the axis
// more than once does not fall apart so and takes the long way.
struct TurnPattern {
    bool valid = false;
    __m128 sinLanes[4];    // all ones where the entry is +-sine
    __m128 cosLanes[4];    // all ones where it is +-cosine
    __m128 negate[4];      // the sign bit where it is -sine or -cosine
    __m128 constant[4][4]; // by the signs of sine and cosine: the other entries' bits
};

// Sign pair index: 2 for a negative sine, 1 for a negative cosine.
inline int SignPair(float s, float c)
{
    return static_cast<int>(std::bit_cast<uint32_t>(s) >> 31) * 2 + static_cast<int>(std::bit_cast<uint32_t>(c) >> 31);
}

TurnPattern MakeTurnPattern(const int32_t* sequence, int32_t axis)
{
    TurnPattern p;
    if ((sequence[0] == axis) + (sequence[1] == axis) + (sequence[2] == axis) != 1) return p;
    // Two angles for each sign pair of sine and cosine, in SignPair's order.
    static const float kAngles[4][2] = {{0.3f, 1.1f}, {2.0f, 2.9f}, {-0.3f, -1.1f}, {-2.0f, -2.9f}};
    enum Kind : uint8_t { kUnset, kConst, kSin, kNegSin, kCos, kNegCos };
    Kind kind[16] = {};
    uint32_t bits[4][16] = {};
    for (int q = 0; q < 4; ++q) {
        for (int sample = 0; sample < 2; ++sample) {
            const float a = kAngles[q][sample];
            const float s = sinf(a);
            const float c = cosf(a);
            if (SignPair(s, c) != q) return p;
            D3DXMATRIX m = Rotation(sequence[0], sequence[0] == axis ? a : 0.0f);
            m *= Rotation(sequence[1], sequence[1] == axis ? a : 0.0f);
            m *= Rotation(sequence[2], sequence[2] == axis ? a : 0.0f);
            for (int e = 0; e < 16; ++e) {
                const uint32_t v = std::bit_cast<uint32_t>(m.m[e / 4][e % 4]);
                Kind k = kConst;
                if (v == std::bit_cast<uint32_t>(s)) k = kSin;
                if (v == std::bit_cast<uint32_t>(-s)) k = kNegSin;
                if (v == std::bit_cast<uint32_t>(c)) k = kCos;
                if (v == std::bit_cast<uint32_t>(-c)) k = kNegCos;
                if (kind[e] == kUnset) kind[e] = k;
                if (kind[e] != k) return p;
                if (k != kConst) continue;
                if (sample == 1 && bits[q][e] != v) return p;
                bits[q][e] = v;
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        alignas(16) uint32_t sinLanes[4], cosLanes[4], negate[4], constant[4][4];
        for (int j = 0; j < 4; ++j) {
            const Kind k = kind[r * 4 + j];
            sinLanes[j] = (k == kSin || k == kNegSin) ? ~0u : 0u;
            cosLanes[j] = (k == kCos || k == kNegCos) ? ~0u : 0u;
            negate[j] = (k == kNegSin || k == kNegCos) ? 0x80000000u : 0u;
            for (int q = 0; q < 4; ++q) constant[q][j] = k == kConst ? bits[q][r * 4 + j] : 0u;
        }
        p.sinLanes[r] = _mm_load_ps(reinterpret_cast<const float*>(sinLanes));
        p.cosLanes[r] = _mm_load_ps(reinterpret_cast<const float*>(cosLanes));
        p.negate[r] = _mm_load_ps(reinterpret_cast<const float*>(negate));
        for (int q = 0; q < 4; ++q) p.constant[q][r] = _mm_load_ps(reinterpret_cast<const float*>(constant[q]));
    }
    p.valid = true;
    return p;
}

// By order (27) and turning axis (3).
const TurnPattern& TurnPatternFor(const int32_t* sequence, int32_t axis)
{
    static const std::array<TurnPattern, 81> table = [] {
        std::array<TurnPattern, 81> t;
        for (int32_t k = 0; k < 27; ++k) {
            const int32_t seq[3] = {k / 9, k / 3 % 3, k % 3};
            for (int32_t a = 0; a < 3; ++a) t[static_cast<size_t>(k * 3 + a)] = MakeTurnPattern(seq, a);
        }
        return t;
    }();
    return table[static_cast<size_t>((sequence[0] * 9 + sequence[1] * 3 + sequence[2]) * 3 + axis)];
}

// The product of the three rotations from the pattern: for finite sines and
// cosines that are not zero, the same bits the three products give.
[[gnu::always_inline]] inline Rows TurnRows(const TurnPattern& p, float s, float c)
{
    const __m128 sv = _mm_set1_ps(s);
    const __m128 cv = _mm_set1_ps(c);
    const __m128* constant = p.constant[SignPair(s, c)];
    Rows m;
    for (int r = 0; r < 4; ++r) {
        const __m128 v = _mm_or_ps(_mm_and_ps(sv, p.sinLanes[r]), _mm_and_ps(cv, p.cosLanes[r]));
        m.r[r] = _mm_or_ps(_mm_xor_ps(v, p.negate[r]), constant[r]);
    }
    return m;
}
#endif

// +0 only: a rotation by -0 has zeros of the other sign, which a replay keeps.
bool IsPlusZero(float v)
{
    return std::bit_cast<uint32_t>(v) == 0u;
}

}  // namespace

CGCoordinate::CGCoordinate()
{
    Reset();
}

CGCoordinate::CGCoordinate(const CGCoordinate& other) : CUtils()
{
    Reset();
    *this = other;
}

CGCoordinate& CGCoordinate::operator=(const CGCoordinate& other)
{
    if (&other == this) return *this;
    m_type = other.m_type;
    std::memcpy(m_prevPos, other.m_prevPos, sizeof m_prevPos);
    std::memcpy(m_pos, other.m_pos, sizeof m_pos);
    std::memcpy(m_globalPos, other.m_globalPos, sizeof m_globalPos);
    std::memcpy(m_vel, other.m_vel, sizeof m_vel);
    std::memcpy(m_acc, other.m_acc, sizeof m_acc);
    m_alpha = other.m_alpha;
    m_alphaVel = other.m_alphaVel;
    m_alphaAcc = other.m_alphaAcc;
    return *this;
}

CGCoordinate::~CGCoordinate() = default;

void CGCoordinate::Reset()
{
    m_type = COORD_NORMAL;
    for (int32_t i = 0; i < COORD_AXES; ++i) {
        m_prevPos[i] = m_pos[i] = m_globalPos[i] = m_vel[i] = m_acc[i] = 0.0f;
    }
    m_rotSequence[0] = 2;
    m_rotSequence[1] = 0;
    m_rotSequence[2] = 1;
    m_alpha = 1.0f;
    m_alphaVel = 0.0f;
    m_alphaAcc = 0.0f;
    m_alphaMode = 1;
    D3DXMatrixIdentity(&m_prevMatrix);
    D3DXMatrixIdentity(&m_matrix);
    m_followMaster = 0;
    // What cosf and sinf give for +0.
    m_directionBits = 0u;
    m_directionCos = 1.0f;
    m_directionSin = 0.0f;
    m_turnBits = 0u;
    m_turnCos = 1.0f;
    m_turnSin = 0.0f;
}

int CGCoordinate::Initiailze()
{
    Reset();
    return 1;
}

float CGCoordinate::GetPos(int32_t axis) const
{
    return ValidAxis(axis) ? m_pos[axis] : 0.0f;
}

float CGCoordinate::GetVel(int32_t axis) const
{
    return ValidAxis(axis) ? m_vel[axis] : 0.0f;
}

float CGCoordinate::GetAcc(int32_t axis) const
{
    return ValidAxis(axis) ? m_acc[axis] : 0.0f;
}

float CGCoordinate::GetPrevPos(int32_t axis) const
{
    return ValidAxis(axis) ? m_prevPos[axis] : 0.0f;
}

int CGCoordinate::SetPos(int32_t axis, float v) { return SetAxis(m_pos, axis, v); }
int CGCoordinate::SetPos(float x, float y, float z) { return SetThree(m_pos, x, y, z); }
int CGCoordinate::SetPos(float x, float y, float z, float rx, float ry, float rz) { return SetSix(m_pos, x, y, z, rx, ry, rz); }
int CGCoordinate::AddPos(int32_t axis, float v) { return AddAxis(m_pos, axis, v); }
int CGCoordinate::SetVel(int32_t axis, float v) { return SetAxis(m_vel, axis, v); }
int CGCoordinate::SetVel(float x, float y, float z) { return SetThree(m_vel, x, y, z); }
int CGCoordinate::SetVel(float x, float y, float z, float rx, float ry, float rz) { return SetSix(m_vel, x, y, z, rx, ry, rz); }
int CGCoordinate::AddVel(int32_t axis, float v) { return AddAxis(m_vel, axis, v); }
int CGCoordinate::SetAcc(int32_t axis, float v) { return SetAxis(m_acc, axis, v); }
int CGCoordinate::SetAcc(float x, float y, float z) { return SetThree(m_acc, x, y, z); }
int CGCoordinate::SetAcc(float x, float y, float z, float rx, float ry, float rz) { return SetSix(m_acc, x, y, z, rx, ry, rz); }
int CGCoordinate::AddAcc(int32_t axis, float v) { return AddAxis(m_acc, axis, v); }

int CGCoordinate::StopMove()
{
    for (int32_t i = 0; i < COORD_AXES; ++i) m_vel[i] = m_acc[i] = 0.0f;
    m_alphaVel = 0.0f;
    m_alphaAcc = 0.0f;
    return 1;
}

int CGCoordinate::StopAcc()
{
    for (int32_t i = 0; i < COORD_AXES; ++i) m_acc[i] = 0.0f;
    return 1;
}

int CGCoordinate::SetAlpha(float a)
{
    m_alpha = Clamp01(a);
    return 1;
}

int CGCoordinate::AddAlpha(float d)
{
    m_alpha = Clamp01(m_alpha + d);
    return 1;
}

int CGCoordinate::SetAlphaVel(float v)
{
    m_alphaVel = v;
    return 1;
}

int CGCoordinate::AddAlphaVel(float v)
{
    m_alphaVel += v;
    return 1;
}

int CGCoordinate::SetAlphaAcc(float a)
{
    m_alphaAcc = a;
    return 1;
}

int CGCoordinate::AddAlphaAcc(float a)
{
    m_alphaAcc += a;
    return 1;
}

int32_t CGCoordinate::GetAlpha255() const
{
    return static_cast<int32_t>(m_alpha * 255.0f);
}

int CGCoordinate::SetAlphaMode(int32_t mode)
{
    m_alphaMode = mode;
    return 1;
}

int CGCoordinate::SetCoordType(int32_t type)
{
    m_type = type;
    return 1;
}

int CGCoordinate::SetRotSequence(int32_t axis1, int32_t axis2, int32_t axis3)
{
    m_rotSequence[0] = axis1;
    m_rotSequence[1] = axis2;
    m_rotSequence[2] = axis3;
    return 1;
}

int CGCoordinate::SetRotSequence(const int32_t* sequence)
{
    if (!sequence) return 0;
    return SetRotSequence(sequence[0], sequence[1], sequence[2]);
}

int32_t CGCoordinate::GetRotSequence(int32_t i) const
{
    return i >= 0 && i < 3 ? m_rotSequence[i] : -1;
}

int CGCoordinate::SetFollowMaster(int32_t flag)
{
    m_followMaster = flag;
    return 1;
}

int CGCoordinate::CaluculateNextState(float step)
{
    for (int32_t i = 0; i < COORD_AXES; ++i) m_vel[i] += m_acc[i] * step;
    if (m_type == COORD_XYPOLAR || m_type == COORD_XYPOLAR_RZ) {
        float speed = m_vel[0];
        float direction = m_vel[1];
        // Shots keep their direction: its cosine and sine are worked out once.
        const uint32_t bits = std::bit_cast<uint32_t>(direction);
        if (bits != m_directionBits) {
            m_directionCos = cosf(direction);
            m_directionSin = sinf(direction);
            m_directionBits = bits;
        }
        m_pos[0] += m_directionCos * speed;
        m_pos[1] += speed * m_directionSin;
        m_pos[2] += m_vel[2];
        for (int32_t j = 3; j < COORD_AXES; ++j) m_pos[j] += step * m_vel[j];
        if (m_type == COORD_XYPOLAR_RZ) m_pos[5] = m_vel[1];
    } else {
        for (int32_t i = 0; i < COORD_AXES; ++i) m_pos[i] += step * m_vel[i];
    }
    m_alphaVel += m_alphaAcc;
    m_alpha = Clamp01(m_alpha + m_alphaVel);
    return 1;
}

int CGCoordinate::PosTo(int32_t axis, float target, float speed, int32_t* arrived)
{
    if (!ValidAxis(axis)) return 0;
    int32_t done = StepToward(m_pos[axis], target, speed);
    if (arrived) *arrived = done;
    return 1;
}

int CGCoordinate::VelTo(int32_t axis, float target, float step, int32_t* arrived)
{
    if (!ValidAxis(axis)) return 0;
    int32_t done = StepToward(m_vel[axis], target, step);
    if (arrived) *arrived = done;
    return 1;
}

int CGCoordinate::PosToByAcc(int32_t axis, float target, float amount, int32_t stop, int32_t snap,
                             int32_t* arrived)
{
    if (!ValidAxis(axis)) return 0;
    float p = m_pos[axis];
    float d = target - p;
    if (d == 0.0f) {
        if (stop) m_vel[axis] = m_acc[axis] = 0.0f;
        if (arrived) *arrived = 1;
        return 1;
    }
    if (p < target) {
        m_vel[axis] += std::fabs(amount);
    } else {
        m_vel[axis] -= std::fabs(amount);
    }
    float v = m_vel[axis];
    int32_t done = (std::fabs(d) <= std::fabs(v) && d * v >= 0.0f) ? 1 : 0;
    if (snap) m_pos[axis] = done ? target : p + v;
    if (done && stop) {
        m_vel[axis] = 0.0f;
        m_acc[axis] = 0.0f;
        m_pos[axis] = target;
    }
    if (arrived) *arrived = done;
    return 1;
}

int CGCoordinate::SetFrameInCondition(int32_t frames, const float* v0, const float* target, const float* v1)
{
    // The accelerations divide by the frame count.
    if (frames < 1 || !v0 || !target || !v1) {
        PrintError("CGCoordinate::SetFrameInCondition : フレーム数[%d]またはパラメータが不正です。\n", frames);
        return 0;
    }
    float n = static_cast<float>(frames);
    for (int32_t i = 0; i < COORD_AXES; ++i) {
        float acc = (v1[i] - v0[i]) / n;
        float pos = target[i];
        float vel = v1[i];
        for (int32_t k = 0; k < frames; ++k) {
            pos -= vel;
            vel -= acc;
        }
        m_acc[i] = acc;
        m_pos[i] = pos;
        m_vel[i] = v0[i];
    }
    return 1;
}

int CGCoordinate::PrepareLocalTransformMatrix()
{
    static const char* const kNames[3] = {"lAxis1", "lAxis2", "lAxis3"};
    for (int32_t k = 0; k < 3; ++k) {
        if (m_rotSequence[k] < 0 || m_rotSequence[k] > 2) {
            PrintError("CGCoordinate::PrepareLocalTransformMatrix : %s に不正な値[%d]が指定されています。\n", kNames[k],
                       m_rotSequence[k]);
            return 0;
        }
    }
#if defined(__SSE2__)
    const int32_t still = IsPlusZero(m_pos[3]) + IsPlusZero(m_pos[4]) + IsPlusZero(m_pos[5]);
    Rows m;
    bool made = false;
    if (still == 3) {
        // Most components never turn: no sines and two multiplies fewer.
        m = Load(ZeroAngleRotation(m_rotSequence));
        made = true;
    } else if (still == 2) {
        // Most that turn, turn about one axis, often by an angle kept from the
        // last frame: its sine and cosine are kept, and the product is put
        // together from them when it is that simple.
        const int32_t axis = IsPlusZero(m_pos[3]) ? (IsPlusZero(m_pos[4]) ? 2 : 1) : 0;
        const float angle = m_pos[axis + 3];
        const uint32_t bits = std::bit_cast<uint32_t>(angle);
        if (bits != m_turnBits) {
            m_turnSin = sinf(angle);
            m_turnCos = cosf(angle);
            m_turnBits = bits;
        }
        const TurnPattern& pattern = TurnPatternFor(m_rotSequence, axis);
        if (pattern.valid && m_turnSin != 0.0f && m_turnCos != 0.0f && std::isfinite(m_turnSin) &&
            std::isfinite(m_turnCos)) {
            m = TurnRows(pattern, m_turnSin, m_turnCos);
            made = true;
        }
    }
    if (!made) {
        m = RotationRows(m_rotSequence[0], m_pos[m_rotSequence[0] + 3]);
        m = Times(m, RotationRows(m_rotSequence[1], m_pos[m_rotSequence[1] + 3]));
        m = Times(m, RotationRows(m_rotSequence[2], m_pos[m_rotSequence[2] + 3]));
    }
    Store(Times(m, TranslationRows(m_pos[0], m_pos[1], m_pos[2])), m_matrix);
#else
    D3DXMATRIX m;
    if (IsPlusZero(m_pos[3]) && IsPlusZero(m_pos[4]) && IsPlusZero(m_pos[5])) {
        // Most components never turn: no sines and two multiplies fewer.
        m = ZeroAngleRotation(m_rotSequence);
    } else {
        m = Rotation(m_rotSequence[0], m_pos[m_rotSequence[0] + 3]);
        m *= Rotation(m_rotSequence[1], m_pos[m_rotSequence[1] + 3]);
        m *= Rotation(m_rotSequence[2], m_pos[m_rotSequence[2] + 3]);
    }
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, m_pos[0], m_pos[1], m_pos[2]);
    m *= t;
    m_matrix = m;
#endif
    std::memcpy(m_globalPos, m_pos, sizeof m_globalPos);
    return 1;
}

int CGCoordinate::ComposeTransformMatrix(const CGCoordinate& master)
{
    const D3DXMATRIX& mm = master.m_matrix;
    m_matrix *= mm;
    float x = m_globalPos[0];
    float y = m_globalPos[1];
    float z = m_globalPos[2];
    m_globalPos[0] = x * mm._11 + y * mm._21 + z * mm._31 + mm._41;
    m_globalPos[1] = x * mm._12 + y * mm._22 + z * mm._32 + mm._42;
    m_globalPos[2] = x * mm._13 + y * mm._23 + z * mm._33 + mm._43;
    for (int32_t j = 3; j < COORD_AXES; ++j) m_globalPos[j] += master.m_pos[j];
    return 1;
}

int CGCoordinate::SavePrevPosition()
{
    m_prevMatrix = m_matrix;
    std::memcpy(m_prevPos, m_pos, sizeof m_prevPos);
    return 1;
}

float CGCoordinate::GetXYAngleTo(const CGCoordinate* other) const
{
    if (!other) return 0.0f;
    float dx = other->m_pos[0] - m_pos[0];
    float dy = other->m_pos[1] - m_pos[1];
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    float r = dx == 0.0f ? kPi / 2.0f : atanf(std::fabs(dy) / std::fabs(dx));
    if (dy > 0.0f) return dx > 0.0f ? r : kPi - r;
    return dx < 0.0f ? kPi + r : -r;
}
