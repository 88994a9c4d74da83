#include "scene/core/Mover.h"

#include "scene/core/Component.h"

CGMover::~CGMover() = default;

int CGMover::SetComponent(CGComponent* component)
{
    m_pComponent = component;
    return 1;
}

CGStage* CGMover::GetStage()
{
    return m_pComponent ? m_pComponent->GetStage() : nullptr;
}

CGDrawer::CGDrawer() : m_pComponent(nullptr), m_params{-1, -1, -1}, m_layers(10) {}

CGDrawer::~CGDrawer() = default;

int CGDrawer::SetComponent(CGComponent* component)
{
    m_pComponent = component;
    return 1;
}

int CGDrawer::SetParams(const _DrawerParams* params)
{
    if (!params) return 0;
    return SetParams(params->p0, params->p1, params->p2);
}

int CGDrawer::SetParams(int32_t p0, int32_t p1, int32_t p2)
{
    m_params[0] = p0;
    m_params[1] = p1;
    m_params[2] = p2;
    return 1;
}

int CGDrawer::IsParamsUnset()
{
    return m_params[0] == -1 && m_params[1] == -1 && m_params[2] == -1 ? 1 : 0;
}

int32_t CGDrawer::AddLayer(int32_t layer)
{
    return m_layers.Add(layer);
}

int32_t CGDrawer::GetLayer(int32_t i)
{
    if (i < 0 || i >= m_layers.GetCount()) return -1;
    return *m_layers.GetAt(i);
}

int32_t CGDrawer::GetLayerCount()
{
    return m_layers.GetCount();
}

int CGDrawer::IsDrawLayer(int32_t layer) const
{
    if (m_layers.GetCount() == 0) return 1;
    return *m_layers.GetAt(0) == layer ? 1 : 0;
}
