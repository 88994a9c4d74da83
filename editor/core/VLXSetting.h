// The editor's view setting of one time-chart mover: the preview camera's
// placement, the overlays, the frame range of play and trace, and where the
// previewed component and the dummy ship start. Kept in a table keyed by the
// mover description's name and saved behind the property script as the block
// "VostrelSetting" (written here, read by CGVLXSettingReader).
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "platform/d3d/D3DX9.h"

class CVLXSetting : public CUtils {
public:
    // The frame fields of the editor's dialog lie in this range; a file's
    // values are clamped into it on read.
    static constexpr int32_t kMaxFrameLimit = 10000000;

    CVLXSetting();
    CVLXSetting(const CVLXSetting& other);
    CVLXSetting& operator=(const CVLXSetting& other);
    ~CVLXSetting() override;

    // Class defaults: identity matrix with _43 = 640, pixel ratio 1, both view
    // flags on, the cube (-400, -240, -100) to (400, 240, 100), frames 100.
    int Initialize();
    // The same, the matrix left the identity.
    int Release();
    int ResetReferCube();
    int Copy(const CVLXSetting& other);
    // The record the editor makes for a mover that has none.
    static CVLXSetting NewMoverRecord();

    int SetTransformMatrix(const D3DXMATRIX* matrix);
    D3DXMATRIX GetTransformMatrix() const { return m_matrix; }
    // Yaw ry, pitch rx, roll rz (radians, each reduced modulo 2 pi), the eye at
    // (0, 0, distance); a distance of 0 or less becomes 640.
    int SetViewRotation(float rx, float ry, float rz, float distance);

    int SetPixelRatio(float ratio) { m_pixelRatio = ratio; return 1; }
    float GetPixelRatio() const { return m_pixelRatio; }
    int SetViewReferCube(int32_t flag) { m_viewReferCube = flag; return 1; }
    int32_t GetViewReferCube() const { return m_viewReferCube; }
    int SetViewClipArea(int32_t flag) { m_viewClipArea = flag; return 1; }
    int32_t GetViewClipArea() const { return m_viewClipArea; }
    int SetMaxFrame(int32_t frame) { m_maxFrame = frame; return 1; }
    int32_t GetMaxFrame() const { return m_maxFrame; }
    int SetMinFrame(int32_t frame) { m_minFrame = frame; return 1; }
    int32_t GetMinFrame() const { return m_minFrame; }

    // Each pair is stored minimum first.
    int SetReferCubeX(float a, float b);
    int SetReferCubeY(float a, float b);
    int SetReferCubeZ(float a, float b);
    // Min X, Y, Z, max X, Y, Z.
    const float* GetReferCube() const { return m_referCube; }

    int SetStartPosition(float x, float y, float z, float rx, float ry, float rz);
    int SetJikiPosition(float x, float y, float z, float rx, float ry, float rz);
    const float* GetStartPosition() const { return m_start; }
    const float* GetJikiPosition() const { return m_jiki; }

    // The record's nine lines (the matrix is one element of five lines).
    CDObjArray<CGStr> GenerateScript() const;

private:
    int SetCubePair(int axis, float a, float b);

    D3DXMATRIX m_matrix;
    float m_pixelRatio;
    int32_t m_viewReferCube;
    int32_t m_viewClipArea;
    float m_referCube[6];
    int32_t m_maxFrame;
    int32_t m_minFrame;
    float m_start[6];
    float m_jiki[6];
};

using CVLXSettingTable = CGHash<CVLXSetting>;
