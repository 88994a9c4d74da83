// Hit-area models: boxes relative to a component's global position.
#pragma once
#include <cstdint>

#include "base/Utils.h"

class CGCoordinate;

enum HitAreaModelType : int32_t { HITAREA_NOP = 0, HITAREA_BOUNDARYBOX = 1, HITAREA_ZROTATEBOX = 2 };

class CGHitAreaModel : public CUtils {
public:
    CGHitAreaModel();
    ~CGHitAreaModel() override;

    // Minimum X, Y, Z, maximum X, Y, Z; each pair is put in order.
    int SetBox(float x0, float y0, float z0, float x1, float y1, float z1);
    int AddValue(int32_t i, float d);
    int MirrorX();
    int Clear();
    int CopyValues(const CGHitAreaModel& other);
    float GetValue(int32_t i) const { return i >= 0 && i < 6 ? m_values[i] : 0.0f; }

    virtual int32_t GetType() const = 0;
    // The box used to file the model into the hit grids.
    virtual const float* GetBox(const CGCoordinate& coordinate) = 0;
    virtual CGHitAreaModel* Clone() const = 0;
    // GetBox without the call for the models whose box is their values.
    const float* GetFilingBox(const CGCoordinate& coordinate)
    {
        return m_plainBox ? m_values : GetBox(coordinate);
    }
    // True for an axis-aligned box (HITAREA_BOUNDARYBOX), known without a call.
    bool IsPlainBox() const { return m_plainBox; }
    // Appends the model's script line to text.
    virtual int ToScript(CGStr& text) const;

protected:
    float m_values[6];
    // Set by the axis-aligned boxes, whose GetBox returns m_values as they
    // stand; their GetType and GetBox are final so that no override can make
    // that untrue.
    bool m_plainBox = false;
};

class CGHitAreaModelBoundaryBox : public CGHitAreaModel {
public:
    CGHitAreaModelBoundaryBox() { m_plainBox = true; }
    int32_t GetType() const final { return HITAREA_BOUNDARYBOX; }
    const float* GetBox(const CGCoordinate& coordinate) final;
    CGHitAreaModel* Clone() const override;
    const float* GetValues() const { return m_values; }
};

class CGHitAreaModelZRotateBox : public CGHitAreaModel {
public:
    CGHitAreaModelZRotateBox();
    int32_t GetType() const override { return HITAREA_ZROTATEBOX; }
    // The box turned by the coordinate's global Rz, bounded on X and Y.
    const float* GetBox(const CGCoordinate& coordinate) override;
    CGHitAreaModel* Clone() const override;

private:
    float m_bound[6];
};
