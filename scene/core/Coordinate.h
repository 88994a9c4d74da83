// Kinematic state of a component: six axes of position, velocity and
// acceleration, alpha with its rates, the rotation order and the transforms.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "platform/d3d/D3DX9.h"

enum CoordAxis : int32_t { AXIS_X = 0, AXIS_Y, AXIS_Z, AXIS_RX, AXIS_RY, AXIS_RZ };
enum CoordType : int32_t { COORD_NORMAL = 0, COORD_XYPOLAR = 1, COORD_XYPOLAR_RZ = 2 };

constexpr int32_t COORD_AXES = 6;

class CGCoordinate : public CUtils {
public:
    CGCoordinate();
    CGCoordinate(const CGCoordinate& other);
    // Copies type, the five six-axis arrays and the alpha values; the rotation
    // sequence, alpha mode, matrices and follow-master flag stay.
    CGCoordinate& operator=(const CGCoordinate& other);
    ~CGCoordinate() override;

    int Initiailze();

    // Axes outside 0..5 read as 0 and are refused by the setters.
    float GetPos(int32_t axis) const;
    float GetVel(int32_t axis) const;
    float GetAcc(int32_t axis) const;
    float GetGlobalPos(int32_t axis) const
    {
        if (axis < 0 || axis >= COORD_AXES) return 0.0f;
        return m_followMaster ? m_globalPos[axis] : m_pos[axis];
    }
    float GetPrevPos(int32_t axis) const;

    int SetPos(int32_t axis, float v);
    int SetPos(float x, float y, float z);
    int SetPos(float x, float y, float z, float rx, float ry, float rz);
    int AddPos(int32_t axis, float v);
    int SetVel(int32_t axis, float v);
    int SetVel(float x, float y, float z);
    int SetVel(float x, float y, float z, float rx, float ry, float rz);
    int AddVel(int32_t axis, float v);
    int SetAcc(int32_t axis, float v);
    int SetAcc(float x, float y, float z);
    int SetAcc(float x, float y, float z, float rx, float ry, float rz);
    int AddAcc(int32_t axis, float v);
    int StopMove();
    int StopAcc();

    int SetAlpha(float a);
    int AddAlpha(float d);
    int SetAlphaVel(float v);
    int AddAlphaVel(float v);
    int SetAlphaAcc(float a);
    int AddAlphaAcc(float a);
    float GetAlpha() const { return m_alpha; }
    float GetAlphaVel() const { return m_alphaVel; }
    float GetAlphaAcc() const { return m_alphaAcc; }
    int32_t GetAlpha255() const;
    int32_t GetAlphaMode() const { return m_alphaMode; }
    int SetAlphaMode(int32_t mode);

    int SetCoordType(int32_t type);
    int32_t GetCoordType() const { return m_type; }
    int SetRotSequence(int32_t axis1, int32_t axis2, int32_t axis3);
    // The three axes of a time chart's rotation sequence.
    int SetRotSequence(const int32_t* sequence);
    int32_t GetRotSequence(int32_t i) const;
    int SetFollowMaster(int32_t flag);
    int32_t GetFollowMaster() const { return m_followMaster; }

    int CaluculateNextState(float step);
    // The arrival flag goes to *arrived when given.
    int PosTo(int32_t axis, float target, float speed, int32_t* arrived = nullptr);
    int VelTo(int32_t axis, float target, float step, int32_t* arrived = nullptr);
    int PosToByAcc(int32_t axis, float target, float amount, int32_t stop, int32_t snap, int32_t* arrived = nullptr);
    int SetFrameInCondition(int32_t frames, const float* v0, const float* target, const float* v1);
    int PrepareLocalTransformMatrix();
    int ComposeTransformMatrix(const CGCoordinate& master);
    int SavePrevPosition();
    float GetXYAngleTo(const CGCoordinate* other) const;

    const D3DXMATRIX* GetTransformMatrix() const { return &m_matrix; }
#ifdef MZ_EDITOR_BUILD
    // Editor build: the current transform matrix set by hand (the preview camera).
    int SetTransformMatrix(const D3DXMATRIX* matrix);
#endif
    const D3DXMATRIX* GetPrevTransformMatrix() const { return &m_prevMatrix; }

private:
    void Reset();

    int32_t m_type;
    // Read for every draw, so it sits with the component's first fields.
    int32_t m_alphaMode;
    float m_prevPos[COORD_AXES];
    float m_pos[COORD_AXES];
    float m_globalPos[COORD_AXES];
    float m_vel[COORD_AXES];
    float m_acc[COORD_AXES];
    int32_t m_rotSequence[3];
    float m_alpha;
    float m_alphaVel;
    float m_alphaAcc;
    D3DXMATRIX m_prevMatrix;
    D3DXMATRIX m_matrix;
    int32_t m_followMaster;
    // The polar direction whose cosine and sine are kept, as float bits.
    uint32_t m_directionBits;
    float m_directionCos;
    float m_directionSin;
    // Likewise the sine and cosine of the one turning angle, when only one turns.
    uint32_t m_turnBits;
    float m_turnSin;
    float m_turnCos;
};
