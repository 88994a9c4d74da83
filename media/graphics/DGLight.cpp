/*
 * Keeps one Direct3D light's parameters, its device slot index and an on/off flag apart from the
 * device. SetDirectional and Enable only change the stored values, and Apply sends both to the
 * device at slot m_index, so SetIndex must run before Apply, and Apply must run again after any
 * change. Release puts the object back to its constructed state.
 */
#include "media/graphics/DGLight.h"

#include "base/LogFile.h"

#include <new>

CDGLight::CDGLight() : m_index(-1), m_enabled(1), m_light{} {}

CDGLight::~CDGLight() = default;

int CDGLight::Release()
{
    m_name.Clear();
    m_index = -1;
    m_enabled = 1;
    m_light = D3DLIGHT9{};
    return 1;
}

// The index is copied too, so the copy and the original apply to the same device slot. A failed
// name copy is only an error when the source name has text.
CDGLight* CDGLight::Duplicate()
{
    auto* l = new (std::nothrow) CDGLight;
    if (!l) {
        PrintError("CDGLight::Duplicate : 新規にオブジェクトを作成できませんでした。\n");
        return nullptr;
    }
    if (!l->m_name.Assign(m_name) && m_name.GetText()) {
        PrintError("CDGLight::Duplicate : オブジェクトの内容を複製できませんでした。\n");
        delete l;
        return nullptr;
    }
    l->m_index = m_index;
    l->m_enabled = m_enabled;
    l->m_light = m_light;
    return l;
}

int CDGLight::SetIndex(int index)
{
    m_index = index;
    return 1;
}

int CDGLight::Apply(_DGDeviceInfo* pDeviceInfo)
{
    if (!pDeviceInfo || !pDeviceInfo->pDevice) {
        PrintError("CDGLight::Apply : 初期化前に呼ばれました。\n");
        return 0;
    }
    IDirect3DDevice9* d = pDeviceInfo->pDevice;
    if (FAILED(d->SetLight(static_cast<DWORD>(m_index), &m_light))) {
        PrintError("CDGLight::Apply : 光源設定に失敗しました。\n");
        return 0;
    }
    if (FAILED(d->LightEnable(static_cast<DWORD>(m_index), m_enabled ? TRUE : FALSE))) {
        PrintError("CDGLight::Apply : ON/OFF を設定できませんでした。\n");
        return 0;
    }
    return 1;
}

int CDGLight::Enable(int flag)
{
    m_enabled = flag;
    return 1;
}

// The whole light is zeroed first, so position, range and attenuation from an earlier setup never
// carry over. Each colour gets alpha 1.
int CDGLight::SetDirectional(float dr, float dg, float db, float sr, float sg, float sb, float ar, float ag, float ab,
                             float dx, float dy, float dz)
{
    m_light = D3DLIGHT9{};
    m_light.Type = D3DLIGHT_DIRECTIONAL;
    m_light.Diffuse = D3DCOLORVALUE{dr, dg, db, 1.0f};
    m_light.Specular = D3DCOLORVALUE{sr, sg, sb, 1.0f};
    m_light.Ambient = D3DCOLORVALUE{ar, ag, ab, 1.0f};
    m_light.Direction = D3DVECTOR{dx, dy, dz};
    return 1;
}
