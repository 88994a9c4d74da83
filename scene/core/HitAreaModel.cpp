/*
 * Keeps a hit area as six floats, minimum X, Y, Z then maximum X, Y, Z, relative to a component's
 * position. The base edits, copies and scripts them; the axis-aligned box returns them unchanged,
 * while the Z-rotating box turns its XY corners by the coordinate's global Rz and returns their
 * bounds from a member buffer.
 */
#include "scene/core/HitAreaModel.h"

#include <charconv>
#include <cmath>
#include <new>
#include <utility>

#include "scene/core/Coordinate.h"

CGHitAreaModel::CGHitAreaModel() : m_values{0, 0, 0, 0, 0, 0} {}

CGHitAreaModel::~CGHitAreaModel() = default;

int CGHitAreaModel::SetBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    m_values[0] = x0;
    m_values[1] = y0;
    m_values[2] = z0;
    m_values[3] = x1;
    m_values[4] = y1;
    m_values[5] = z1;
    // For example SetBox(5, 0, 0, -5, 2, 2) stores X as -5..5; index i pairs with i + 3.
    for (int i = 0; i < 3; ++i) {
        if (m_values[i + 3] < m_values[i]) std::swap(m_values[i], m_values[i + 3]);
    }
    return 1;
}

int CGHitAreaModel::AddValue(int32_t i, float d)
{
    if (i < 0 || i >= 6) return 0;
    m_values[i] += d;
    return 1;
}

int CGHitAreaModel::MirrorX()
{
    // Negates and swaps the X limits so the minimum stays below the maximum: -1..3 becomes -3..1.
    float lo = -m_values[3];
    float hi = -m_values[0];
    m_values[0] = lo;
    m_values[3] = hi;
    return 1;
}

int CGHitAreaModel::Clear()
{
    for (float& v : m_values) v = 0.0f;
    return 1;
}

int CGHitAreaModel::CopyValues(const CGHitAreaModel& other)
{
    for (int i = 0; i < 6; ++i) m_values[i] = other.m_values[i];
    return 1;
}

int CGHitAreaModel::ToScript(CGStr& text) const
{
    static const char* const kTypeNames[] = {"NOP", "BOUNDARYBOX", "ZROTATEBOX"};
    int32_t type = GetType();
    // An unknown type returns 0 with nothing appended.
    if (type < 0 || type > 2) return 0;
    CGStr line("\t\tHitAreaModel( ");
    line.Append(kTypeNames[type]);
    for (float v : m_values) {
        char number[64];
        // One byte is held back so the terminator always fits; values are written fixed with six
        // decimals, like 1.500000.
        auto r = std::to_chars(number, number + sizeof number - 1, static_cast<double>(v), std::chars_format::fixed, 6);
        *r.ptr = '\0';
        line.Append(" , ");
        line.Append(number);
    }
    line.Append(" )\n");
    return text.Append(line);
}

const float* CGHitAreaModelBoundaryBox::GetBox(const CGCoordinate&)
{
    return m_values;
}

CGHitAreaModel* CGHitAreaModelBoundaryBox::Clone() const
{
    // Null when allocation fails.
    CGHitAreaModelBoundaryBox* copy = new (std::nothrow) CGHitAreaModelBoundaryBox();
    if (copy) copy->CopyValues(*this);
    return copy;
}

CGHitAreaModelZRotateBox::CGHitAreaModelZRotateBox() : m_bound{0, 0, 0, 0, 0, 0} {}

const float* CGHitAreaModelZRotateBox::GetBox(const CGCoordinate& coordinate)
{
    // Corners turn about the model's own origin, not its position; X and Y from -1 to 1 at Rz =
    // π/4 give bounds of about ±1.414.
    float a = coordinate.GetGlobalPos(AXIS_RZ);
    float c = cosf(a);
    float s = sinf(a);
    const float xs[4] = {m_values[0], m_values[0], m_values[3], m_values[3]};
    const float ys[4] = {m_values[1], m_values[4], m_values[4], m_values[1]};
    for (int k = 0; k < 4; ++k) {
        float x = c * xs[k] - s * ys[k];
        float y = c * ys[k] + s * xs[k];
        if (k == 0 || x < m_bound[0]) m_bound[0] = x;
        if (k == 0 || x > m_bound[3]) m_bound[3] = x;
        if (k == 0 || y < m_bound[1]) m_bound[1] = y;
        if (k == 0 || y > m_bound[4]) m_bound[4] = y;
    }
    m_bound[2] = m_values[2];
    m_bound[5] = m_values[5];
    // The result lives in m_bound, so each call overwrites what the previous one returned.
    return m_bound;
}

CGHitAreaModel* CGHitAreaModelZRotateBox::Clone() const
{
    CGHitAreaModelZRotateBox* copy = new (std::nothrow) CGHitAreaModelZRotateBox();
    if (copy) copy->CopyValues(*this);
    return copy;
}
