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
