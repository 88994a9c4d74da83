// One light of the layer's light table; its device light index is its slot.
#pragma once
#include "base/Utils.h"
#include "media/graphics/DGControl.h"

// One light of the table, with its name and slot. Changes wait here until Apply sends them.
class CDGLight : public CUtils {
public:
    CDGLight();
    ~CDGLight() override;
    virtual int Release();
    virtual CDGLight* Duplicate();
    virtual int SetIndex(int index);
    virtual int Apply(_DGDeviceInfo* pDeviceInfo);
    virtual int Enable(int flag);
    virtual int SetDirectional(float dr, float dg, float db, float sr, float sg, float sb, float ar, float ag,
                               float ab, float dx, float dy, float dz);

    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    int IsEnabled() const { return m_enabled; }
    const D3DLIGHT9& GetLight() const { return m_light; }

private:
    CGStr m_name;
    // Starts at -1 until SetIndex runs. Apply uses it as the device light number.
    int m_index;
    // Starts at 1, so a new light is on the first time it is applied.
    int m_enabled;
    D3DLIGHT9 m_light;
};
