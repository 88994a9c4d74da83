// Attachments of a component: movers change it once per frame, drawers draw it.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

class CGComponent;
class CGStage;

class CGMover : public CUtils {
public:
    CGMover() : m_pComponent(nullptr) {}
    ~CGMover() override;
    virtual int SetComponent(CGComponent* component);
    // One frame of the mover.
    virtual int Mover(uint32_t ms, float step) = 0;
    virtual CGStage* GetStage();

protected:
    CGComponent* m_pComponent;
};

// Three drawer parameters as one record.
struct _DrawerParams {
    int32_t p0;
    int32_t p1;
    int32_t p2;
};

class CGDrawer : public CUtils {
public:
    CGDrawer();
    ~CGDrawer() override;
    virtual int SetComponent(CGComponent* component);
    virtual int Draw(uint32_t ms, float step, int32_t layer) = 0;
    virtual int SetParams(const _DrawerParams* params);
    virtual int SetParams(int32_t p0, int32_t p1, int32_t p2);
    virtual int IsParamsUnset();
    // Duplicates are allowed; the first layer is the one the drawer draws on.
    virtual int32_t AddLayer(int32_t layer);
    virtual int32_t GetLayer(int32_t i);
    virtual int32_t GetLayerCount();

protected:
    // 1 when a call for this layer should draw: a drawer with layers draws
    // only for its first one.
    int IsDrawLayer(int32_t layer) const;

    CGComponent* m_pComponent;
    int32_t m_params[3];
    CDArray<int32_t> m_layers;
};

class CGComSet;
class CGMTCData;

// The base of the game's own movers.
class CGCharaMover : public CGMover {};

// A mover that runs command sets on its owner and keeps its own frame count.
class CGComSetMover : public CGCharaMover {
public:
    CGComSetMover() : m_frame(0), m_nextFrame(0) {}
    virtual int ExecComSet(CGComSet* set);
    virtual int SpecifyNextFrame(CGComSet* set);

    int32_t GetFrame() const { return m_frame; }
    int32_t GetNextFrame() const { return m_nextFrame; }

    // The editor's preview skips sets marked with the attribute flag.
    static void SetPreviewMode(int32_t flag);
    static int32_t GetPreviewMode();

protected:
    int32_t m_frame;
    int32_t m_nextFrame;
};

// Runs a time chart: command sets on frames of its own calls, the motion step
// and the chart's clip box.
class CGMovTimeChart : public CGComSetMover {
public:
    CGMovTimeChart() : m_pChart(nullptr), m_initialized(0) {}
    int Mover(uint32_t ms, float step) override;
    int SetTimeChart(CGMTCData* chart);
    CGMTCData* GetTimeChart() const { return m_pChart; }

private:
    CGMTCData* m_pChart;
    int32_t m_initialized;
};

class CGDrw3DObject : public CGDrawer {
public:
    CGDrw3DObject();
    int Draw(uint32_t ms, float step, int32_t layer) override;
    virtual int Configure(int32_t index, float s0, float s1, float s2, float s3);
    virtual int SetScale(float s0, float s1, float s2, float s3);
    virtual int SetPattern(int32_t count, int32_t interval);
    virtual int SetGrid(float pitchX, float pitchY, float pitchZ, int32_t countX, int32_t countY, int32_t countZ);
    virtual int SetForceCoord(const int32_t* flags, const float* values);

    int32_t GetIndex() const { return m_index; }
    // The 3D object the next draw shows.
    int32_t GetCurrentIndex() const;

private:
    int DrawByTransformMatrix(int32_t object);
    int DrawByCoordinate(int32_t object);
    void CellOffset(int32_t i, int32_t j, int32_t k, float* out) const;

    int32_t m_index;
    float m_scale[4];
    float m_pitch[3];
    int32_t m_count[3];
    int32_t m_drawCounter;
    int32_t m_patternCount;
    int32_t m_patternInterval;
    int32_t m_forceFlags[6];
    float m_forceValues[6];
};

class CGDrw2DAnim : public CGDrawer {
public:
    CGDrw2DAnim();
    int Draw(uint32_t ms, float step, int32_t layer) override;
    virtual int Configure(int32_t index, float scaleX, float scaleY, int32_t frames, int32_t patternCount,
                          int32_t patternInterval, int32_t project);
    // The sprite the owner's current frame shows.
    int32_t GetCurrentIndex() const;

private:
    int32_t m_index;
    float m_scaleX;
    float m_scaleY;
    int32_t m_project;
    int32_t m_frames;
    int32_t m_patternCount;
    int32_t m_patternInterval;
};

// What a camera component hands its drawer: target, up and the four
// perspective values, kept by the component.
struct _DrwCameraView {
    float target[3];
    float up[3];
    float perspective[4];
    // Zeros would make a NaN projection that hides every later 3D draw: until
    // the camera is given its perspective, the projection is left as it is.
    int32_t perspectiveSet;
};

class CGDrwCamera : public CGDrawer {
public:
    CGDrwCamera() : m_pView(nullptr) {}
    int Draw(uint32_t ms, float step, int32_t layer) override;
    // The camera component's own values; the drawer does not own them.
    int SetCameraView(const _DrwCameraView* view)
    {
        m_pView = view;
        return 1;
    }

private:
    const _DrwCameraView* m_pView;
};
