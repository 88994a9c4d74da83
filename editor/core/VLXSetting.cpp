/*
 * Holds one mover's view setting. It sets defaults, copies, normalises what the setters take and
 * writes the fields as script lines for the "VostrelSetting" block. The constructor goes through
 * Initialize, which calls Release and then moves the eye to 640, so a new record looks along z
 * from 640. Release on its own leaves the matrix as the identity. The setters fix their input as
 * they store it: cube pairs go minimum first and a view rotation is reduced, with its distance
 * kept positive. GenerateScript writes the fields in one fixed order.
 */
#include "editor/core/VLXSetting.h"

#include <cmath>

#include "editor/engine/ScriptText.h"

CVLXSetting::CVLXSetting()
{
    Initialize();
}

// The base part is default-constructed, not copied; only this class's own fields come from other
// through Copy.
CVLXSetting::CVLXSetting(const CVLXSetting& other) : CUtils()
{
    Copy(other);
}

// Self-assignment is caught inside Copy; the base part is left as it is.
CVLXSetting& CVLXSetting::operator=(const CVLXSetting& other)
{
    Copy(other);
    return *this;
}

CVLXSetting::~CVLXSetting()
{
    Release();
}

int CVLXSetting::Release()
{
    m_pixelRatio = 1.0f;
    m_viewReferCube = 1;
    m_viewClipArea = 1;
    ResetReferCube();
    // Both frame bounds start equal, at 100.
    m_maxFrame = 100;
    m_minFrame = 100;
    for (int i = 0; i < 6; ++i) m_start[i] = m_jiki[i] = 0.0f;
    // The rotation of yaw, pitch and roll 0, without the negative zeros the
    // general formula leaves.
    D3DXMatrixIdentity(&m_matrix);
    return 1;
}

int CVLXSetting::Initialize()
{
    Release();
    // Only this step separates the class defaults from Release's state: _43 moves from 0 to 640
    // and the rest of the identity stays.
    m_matrix._43 = 640.0f;
    return 1;
}

int CVLXSetting::ResetReferCube()
{
    // Centred on the origin, 800 wide, 480 high and 200 deep.
    const float cube[6] = {-400.0f, -240.0f, -100.0f, 400.0f, 240.0f, 100.0f};
    for (int i = 0; i < 6; ++i) m_referCube[i] = cube[i];
    return 1;
}

int CVLXSetting::Copy(const CVLXSetting& other)
{
    // Copying onto itself changes nothing and still reports success.
    if (&other == this) return 1;
    m_matrix = other.m_matrix;
    m_pixelRatio = other.m_pixelRatio;
    m_viewReferCube = other.m_viewReferCube;
    m_viewClipArea = other.m_viewClipArea;
    for (int i = 0; i < 6; ++i) {
        m_referCube[i] = other.m_referCube[i];
        m_start[i] = other.m_start[i];
        m_jiki[i] = other.m_jiki[i];
    }
    m_maxFrame = other.m_maxFrame;
    m_minFrame = other.m_minFrame;
    return 1;
}

CVLXSetting CVLXSetting::NewMoverRecord()
{
    // Starts from the constructor's defaults: pixel ratio 1, clip area on, eye at 640 and
    // JikiPosition all zero. Only the fields below are changed.
    CVLXSetting s;
    s.SetMaxFrame(600);
    s.SetMinFrame(600);
    s.SetReferCubeX(-100.0f, 100.0f);
    s.SetReferCubeY(-100.0f, 100.0f);
    s.SetReferCubeZ(-100.0f, 100.0f);
    s.SetStartPosition(0, 0, 0, 0, 0, 0);
    s.SetViewReferCube(0);
    return s;
}

int CVLXSetting::SetTransformMatrix(const D3DXMATRIX* matrix)
{
    // A null matrix leaves the stored one as it was and returns 0.
    if (!matrix) return 0;
    m_matrix = *matrix;
    return 1;
}

int CVLXSetting::SetViewRotation(float rx, float ry, float rz, float distance)
{
    // For example, a distance of -5 or 0 becomes 640, while 0.5 is kept.
    if (distance <= 0.0f) distance = 640.0f;
    const float twoPi = static_cast<float>(2.0 * 3.141592653589793);
    // fmod keeps the sign of its argument, so -7 becomes about -0.717, not 5.566.
    rx = std::fmod(rx, twoPi);
    ry = std::fmod(ry, twoPi);
    rz = std::fmod(rz, twoPi);
    D3DXMatrixRotationYawPitchRoll(&m_matrix, ry, rx, rz);
    // The rotation call writes the whole matrix, so the translation row has to be set after it;
    // set before, it would be overwritten.
    m_matrix._41 = 0.0f;
    m_matrix._42 = 0.0f;
    m_matrix._43 = distance;
    return 1;
}

int CVLXSetting::SetCubePair(int axis, float a, float b)
{
    // For example, SetCubePair(1, 50, -20) stores -20 at index 1 and 50 at index 4. Axis must be 0
    // to 2, as the three callers pass.
    m_referCube[axis] = a < b ? a : b;
    m_referCube[axis + 3] = a < b ? b : a;
    return 1;
}

int CVLXSetting::SetReferCubeX(float a, float b)
{
    return SetCubePair(0, a, b);
}

int CVLXSetting::SetReferCubeY(float a, float b)
{
    return SetCubePair(1, a, b);
}

int CVLXSetting::SetReferCubeZ(float a, float b)
{
    return SetCubePair(2, a, b);
}

int CVLXSetting::SetStartPosition(float x, float y, float z, float rx, float ry, float rz)
{
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int i = 0; i < 6; ++i) m_start[i] = v[i];
    return 1;
}

int CVLXSetting::SetJikiPosition(float x, float y, float z, float rx, float ry, float rz)
{
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int i = 0; i < 6; ++i) m_jiki[i] = v[i];
    return 1;
}

namespace {
// "a,b,c , d,e,f"
CGStr SixFloats(const float* v)
{
    // Commas go inside each triple and " , " between the two triples, as the reader's comma tokens
    // accept.
    CGStr text("");
    for (int i = 0; i < 6; ++i) {
        if (i == 3) text.Append(" , ");
        else if (i > 0) text.Append(",");
        text.Append(vlxtext::Float(v[i]));
    }
    return text;
}

CGStr Wrap(const char* head, const CGStr& body)
{
    // The head carries the opening "( "; this closes with " )" and ends the line.
    CGStr line(head);
    line.Append(body);
    line.Append(" )\n");
    return line;
}
}  // namespace

CDObjArray<CGStr> CVLXSetting::GenerateScript() const
{
    CDObjArray<CGStr> lines(10);
    lines.Add(Wrap("\t\tPixelRatio( ", vlxtext::Float(m_pixelRatio)));
    // TRUE is written only for exactly 1; any other value, such as 2, is written as FALSE.
    lines.Add(CGStr(m_viewReferCube == 1 ? "\t\tViewReferCube( TRUE )\n" : "\t\tViewReferCube( FALSE )\n"));
    lines.Add(CGStr(m_viewClipArea == 1 ? "\t\tViewClipArea( TRUE )\n" : "\t\tViewClipArea( FALSE )\n"));
    lines.Add(Wrap("\t\tReferCube( ", SixFloats(m_referCube)));
    lines.Add(Wrap("\t\tMaxFrame( ", vlxtext::Int(m_maxFrame)));
    lines.Add(Wrap("\t\tMinFrame( ", vlxtext::Int(m_minFrame)));
    lines.Add(Wrap("\t\tStartPosition( ", SixFloats(m_start)));
    lines.Add(Wrap("\t\tJikiPosition( ", SixFloats(m_jiki)));
    CGStr matrix("\t\tTransformMatrix( ");
    // The 16 values go row-major, m[0][0] to m[3][3], with a newline, six tabs and a comma before
    // rows 1 to 3. The reader takes them back as 16 comma-separated floats in the same order.
    for (int row = 0; row < 4; ++row) {
        if (row > 0) matrix.Append("\n\t\t\t\t\t\t,");
        for (int col = 0; col < 4; ++col) {
            if (col > 0) matrix.Append(",");
            matrix.Append(vlxtext::Float(m_matrix.m[row][col]));
        }
    }
    matrix.Append("\n\t\t\t\t\t\t)\n");
    lines.Add(matrix);
    return lines;
}
