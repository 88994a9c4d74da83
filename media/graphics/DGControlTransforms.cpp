// Transforms, lights, fog, render modes and the immediate drawing operations.
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGLight.h"
#include "media/graphics/ScreenMode.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Float render states such as fog density, start and end are passed to SetRenderState as their raw
// bit pattern. A plain cast would turn 0.5f into 0, so the four bytes are copied unchanged.
DWORD floatBits(float f)
{
    DWORD v;
    memcpy(&v, &f, 4);
    return v;
}

} // namespace

// Every stored field is value-initialised, and then view and projection are set to identity.
// ProjectToScreen and GetTransforms therefore see usable matrices before SetView or SetPers runs.
// The device is not touched.
int CDGControlBody::InitializeTransforms()
{
    m_transforms = _DGTransforms{};
    D3DXMatrixIdentity(&m_transforms.view);
    D3DXMatrixIdentity(&m_transforms.projection);
    return 1;
}

int CDGControlBody::SetCoordMode(int mode)
{
    // Only 0, right-handed, and 1, left-handed, are accepted. SetView, SetPers and ProjectToScreen
    // read the mode. Matrices already built are not rebuilt, so set the mode before them.
    if (mode != 0 && mode != 1) {
        PrintError("CDGControlBody::SetCoordMode : 不正なコードが指定されました。\n");
        return 0;
    }
    m_info.coordMode = mode;
    return 1;
}

int CDGControlBody::GetCoordMode()
{
    return m_info.coordMode;
}

int CDGControlBody::SetView(const D3DXMATRIX* view)
{
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::SetView : デバイスが NULL です。");
        return 0;
    }
    if (!view) return 0;
    // The stored copy is updated before the device call, so it holds the new matrix even when
    // SetTransform fails.
    m_transforms.view = *view;
    if (FAILED(m_info.pDevice->SetTransform(D3DTS_VIEW, view))) {
        PrintError("CDGControlBody::SetView : カメラを設定できませんでした。");
        return 0;
    }
    return 1;
}

int CDGControlBody::SetView(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                            float upY, float upZ)
{
    // The nine values are laid out in order, so eye, target and up can be copied as consecutive
    // slices. Each copy's length is the size of its destination field.
    const float values[9] = {eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ};
    memcpy(m_transforms.eye, values, sizeof m_transforms.eye);
    memcpy(m_transforms.target, values + 3, sizeof m_transforms.target);
    memcpy(m_transforms.up, values + 6, sizeof m_transforms.up);
    D3DXVECTOR3 eye(eyeX, eyeY, eyeZ), at(targetX, targetY, targetZ), up(upX, upY, upZ);
    D3DXMATRIX view;
    // Mode 0 builds a right-handed matrix and mode 1 a left-handed one. Any other mode is reported
    // with the vectors above already stored and the device view unchanged.
    if (m_info.coordMode == 0) D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    else if (m_info.coordMode == 1) D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    else {
        PrintError("CDGControlBody::SetView : 指定されている座標系指定コードが不正です。");
        return 0;
    }
    if (!SetView(&view)) {
        // "CDGControBody" is this line as it has always been logged; kept.
        PrintError("CDGControBody::SetView : ビューマトリクスの設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::SetPers(float fovDegrees, float aspect, float zNear, float zFar)
{
    m_transforms.fov = fovDegrees;
    m_transforms.aspect = aspect;
    m_transforms.zNear = zNear;
    m_transforms.zFar = zFar;
    // This factor is π/180, so 60 degrees becomes about 1.047 radians, the unit the D3DX builders
    // expect.
    float fov = fovDegrees * 0.017453292f;
    if (m_info.coordMode == 0) D3DXMatrixPerspectiveFovRH(&m_transforms.projection, fov, aspect, zNear, zFar);
    else if (m_info.coordMode == 1) D3DXMatrixPerspectiveFovLH(&m_transforms.projection, fov, aspect, zNear, zFar);
    else {
        PrintError("CDGControlBody::SetPers : 指定されている座標系指定コードが不正です。");
        return 0;
    }
    // The projection is rebuilt and stored before the device check, so ProjectToScreen can use it
    // even without a device.
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::SetPers : デバイスが NULL です。");
        return 0;
    }
    if (FAILED(m_info.pDevice->SetTransform(D3DTS_PROJECTION, &m_transforms.projection))) {
        PrintError("CDGControlBody::SetPers : パースを設定できませんでした。");
        return 0;
    }
    return 1;
}

int CDGControlBody::SetPersAspect(float fovDegrees, int width, int height, float zNear, float zFar)
{
    // The division is done in float, so 640 by 480 gives 1.3333 rather than the integer 1.
    return SetPers(fovDegrees, static_cast<float>(width) / static_cast<float>(height), zNear, zFar);
}

// Maps a world point to whole screen pixels using the stored view and projection, not the
// device's. It returns 1 with the coordinates, or 0 with both outputs set to -100000. Either
// output pointer may be null.
int CDGControlBody::ProjectToScreen(float x, float y, float z, int* outX, int* outY)
{
    CGScreenMode* screen = GetScreenMode();
    // Without a screen mode both sizes are 0, so every point in front lands at minus the viewport
    // origin.
    float sw = screen ? static_cast<float>(screen->GetSurfaceWidth()) : 0.0f;
    float sh = screen ? static_cast<float>(screen->GetSurfaceHeight()) : 0.0f;
    D3DXVECTOR3 one(1, 1, 1), p(x, y, z), v;
    D3DXVECTOR4 s;
    // For a matrix from the perspective builders, the other terms in x and y are zero, so
    // transforming (1,1,1) gives s.x and s.y as the x and y scale. With a width of 640 and a scale
    // of 1, kx is 320.
    D3DXVec3Transform(&s, &one, &m_transforms.projection);
    float kx = sw * s.x * 0.5f, ky = sh * s.y * 0.5f;
    D3DXVec3TransformCoord(&v, &p, &m_transforms.view);
    // Points on the eye plane or behind the camera have no place on the screen.
    bool inFront = m_info.coordMode == 0 ? v.z < 0.0f : v.z > 0.0f;
    double sx = 0, sy = 0;
    if (inFront) {
        // Right-handed example: with a 640 by 480 surface, kx 320, ky 240, v (1,1,-2) and viewport
        // (0,0), sx = 320 + 160 = 480 and sy = -120 + 240 = 120.
        sx = static_cast<double>(sw / 2 - v.x * kx / v.z - static_cast<float>(m_info.viewport.X));
        sy = static_cast<double>(v.y * ky / v.z + sh / 2 - static_cast<float>(m_info.viewport.Y));
    }
    // NaN, infinity and magnitudes above 1e9 are turned away before the int cast, which keeps the
    // value within int range.
    if (!inFront || !std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1e9 || std::fabs(sy) > 1e9) {
        if (outX) *outX = -100000;
        if (outY) *outY = -100000;
        return 0;
    }
    // The cast truncates toward zero, so 480.7 becomes 480.
    if (outX) *outX = static_cast<int>(sx);
    if (outY) *outY = static_cast<int>(sy);
    return 1;
}

_DGTransforms* CDGControlBody::GetTransforms()
{
    // This is the live member. Writing through it changes what ProjectToScreen uses but sends
    // nothing to the device.
    return &m_transforms;
}

int CDGControlBody::SetCullMode(int mode)
{
    // Mode 1 culls counter-clockwise triangles. Any other value turns culling off.
    if (!m_info.pDevice || FAILED(m_info.pDevice->SetRenderState(D3DRS_CULLMODE, mode == 1 ? D3DCULL_CCW : D3DCULL_NONE))) {
        PrintError("CDGControlBody::SetCullMode : カリングの設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::SetReverseCullMode(int mode)
{
    // Mode 1 culls clockwise triangles, for meshes wound the opposite way. Any other value turns
    // culling off.
    if (!m_info.pDevice || FAILED(m_info.pDevice->SetRenderState(D3DRS_CULLMODE, mode == 1 ? D3DCULL_CW : D3DCULL_NONE))) {
        PrintError("CDGControlBody::SetReverseCullMode : カリングの設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::GetCullMode()
{
    DWORD v = 0;
    if (!m_info.pDevice || FAILED(m_info.pDevice->GetRenderState(D3DRS_CULLMODE, &v))) {
        PrintError("CDGControlBody::GetCullMode : カリングモードの取得に失敗しました。\n");
        return 0;
    }
    // Clockwise and counter-clockwise both report 1, so this cannot tell which setter ran. A
    // failure also returns 0, the same as culling off.
    return v != D3DCULL_NONE ? 1 : 0;
}

int CDGControlBody::SetZBufferMode(int mode)
{
    // A call with the cached mode returns 1 without touching the device. Mode 1 enables the depth
    // buffer and any other value disables it.
    if (mode == m_info.zBufferMode) return 1;
    m_info.zBufferMode = mode;
    if (!m_info.pDevice ||
        FAILED(m_info.pDevice->SetRenderState(D3DRS_ZENABLE, mode == 1 ? D3DZB_TRUE : D3DZB_FALSE))) {
        PrintError("CDGControlBody::SetZBufferMode : Ｚバッファの設定に失敗しました。");
        return 0;
    }
    return 1;
}

int CDGControlBody::GetZBufferMode()
{
    return m_info.zBufferMode;
}

int CDGControlBody::SetLightingState(BOOL state)
{
    // The cache is only updated after the device accepts the state, so GetLightingState reflects
    // the last setting that succeeded.
    if (!m_info.pDevice || FAILED(m_info.pDevice->SetRenderState(D3DRS_LIGHTING, static_cast<DWORD>(state)))) {
        PrintError("CDGControlBody::SetLightingState : ライティングのステートを設定できませんでした。\n");
        return 0;
    }
    m_lightingState = state;
    return 1;
}

// AddLight calls EnableLighting when the first light is added.
int CDGControlBody::EnableLighting() { return SetLightingState(TRUE); }
int CDGControlBody::DisableLighting() { return SetLightingState(FALSE); }
int CDGControlBody::GetLightingState() { return m_lightingState; }

// The packed colour goes to the device as it is. Nothing is cached, so there is no matching
// getter.
int CDGControlBody::SetAmbient(D3DCOLOR colour)
{
    if (!m_info.pDevice) {
        // The light lines name "DGControlBody" without its C, as they have always been logged; kept.
        PrintError("DGControlBody::SetAmbient : 初期化前に呼ばれました。\n");
        return 0;
    }
    if (FAILED(m_info.pDevice->SetRenderState(D3DRS_AMBIENT, colour))) {
        PrintError("DGControlBody::SetAmbient : 環境光の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::SetAlphaMode(int mode)
{
    // The same mode returns 1 before any validation. Mode 1 blends the destination by one minus
    // source alpha, and mode 2 adds to it. Only the destination blend factor changes. Without a
    // device only the cached mode changes.
    if (mode == m_info.alphaMode) return 1;
    if (mode != 1 && mode != 2) {
        PrintError("CDGControlBody::SetAlphaMode : 不正なコードが指定されました。\n");
        return 0;
    }
    if (m_info.pDevice)
        m_info.pDevice->SetRenderState(D3DRS_DESTBLEND, mode == 1 ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
    m_info.alphaMode = mode;
    return 1;
}

int CDGControlBody::GetAlphaMode()
{
    return m_info.alphaMode;
}

namespace {

// One render state, its value, and the message to log if it cannot be set. Each fog function is a
// table of these.
struct FogStep {
    D3DRENDERSTATETYPE state;
    DWORD value;
    const char* message;
};

// Steps run in array order and stop at the first failure, which logs that step's message. Earlier
// steps stay applied. FOGENABLE comes last in each start table, so fog is only switched on once
// everything else has been set.
int runFog(IDirect3DDevice9* d, const FogStep* steps, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!d || FAILED(d->SetRenderState(steps[i].state, steps[i].value))) {
            PrintError("%s", steps[i].message);
            return 0;
        }
    }
    return 1;
}

} // namespace

int CDGControlBody::StartFogExp(float density, D3DCOLOR colour)
{
    // Exponential table fog, with the density passed as float bits.
    const FogStep s[] = {
        {D3DRS_FOGTABLEMODE, D3DFOG_EXP, "CDGControlBody::StartFogExp : フォグを設定できませんでした。\n"},
        {D3DRS_FOGDENSITY, floatBits(density), "CDGControlBody::StartFogExp : フォグの強さを設定できませんでした。\n"},
        {D3DRS_FOGCOLOR, colour, "CDGControlBody::StartFogExp : フォグの色を設定できませんでした。\n"},
        {D3DRS_FOGENABLE, TRUE, "CDGControlBody::StartFogExp : フォグの使用を開始できませんでした。\n"}};
    return runFog(m_info.pDevice, s, 4);
}

int CDGControlBody::StartFogExp2(float density, D3DCOLOR colour)
{
    // Squared-exponential table fog, with the density passed as float bits.
    const FogStep s[] = {
        {D3DRS_FOGTABLEMODE, D3DFOG_EXP2, "CDGControlBody::StartFogExp2 : フォグを設定できませんでした。\n"},
        {D3DRS_FOGDENSITY, floatBits(density), "CDGControlBody::StartFogExp2 : フォグの強さを設定できませんでした。\n"},
        {D3DRS_FOGCOLOR, colour, "CDGControlBody::StartFogExp2 : フォグの色を設定できませんでした。\n"},
        {D3DRS_FOGENABLE, TRUE, "CDGControlBody::StartFogExp2 : フォグの使用を開始できませんでした。\n"}};
    return runFog(m_info.pDevice, s, 4);
}

int CDGControlBody::StartFogLiner(float start, float end, D3DCOLOR colour)
{
    // Linear table fog between the start and end distances, both passed as float bits.
    const FogStep s[] = {
        {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR, "CDGControlBody::StartFogLiner : フォグを設定できませんでした。\n"},
        {D3DRS_FOGSTART, floatBits(start), "CDGControlBody::StartFogLiner : フォグの開始距離を設定できませんでした。\n"},
        {D3DRS_FOGEND, floatBits(end), "CDGControlBody::StartFogLiner : フォグの終了距離を設定できませんでした。\n"},
        {D3DRS_FOGCOLOR, colour, "CDGControlBody::StartFogLiner : フォグの色を設定できませんでした。\n"},
        {D3DRS_FOGENABLE, TRUE, "CDGControlBody::StartFogLiner : フォグの使用を開始できませんでした。\n"}};
    return runFog(m_info.pDevice, s, 5);
}

int CDGControlBody::StopFog()
{
    // Only switches fog off. The mode, colour, density and range stay on the device until the next
    // start call.
    const FogStep s[] = {{D3DRS_FOGENABLE, FALSE, "CDGControlBody::StopFog : フォグの使用を終了できませんでした。\n"}};
    return runFog(m_info.pDevice, s, 1);
}

int CDGControlBody::AddLight(const char* name)
{
    auto* l = new (std::nothrow) CDGLight;
    if (!l) {
        PrintError("CDGControlBody::AddLight : 光源を追加できませんでした。\n");
        return -1;
    }
    // A negative slot index means no slot was found. The slot becomes the light's index, which
    // Apply uses as the device light number. The call returns the slot, or -1 on failure.
    int32_t i = DARRAY_SEARCHINDEX(m_lights);
    if (i < 0) {
        PrintError("CDGControl::AddLight : 光源を配列に追加できませんでした。\n");
        delete l;
        return -1;
    }
    *m_lights.GetAt(i) = l;
    l->SetIndex(i);
    // The count is taken after the store, so only the first light added switches lighting on.
    if (m_lights.GetCount() == 1 && !EnableLighting()) {
        PrintError("CDGControlBody::AddLight : ライティングを開始できませんでした。\n");
        return 0;
    }
    l->SetName(name);
    // A named light is also looked up by name through m_lightNames.
    if (name) m_lightNames.SetAt(name, i);
    return i;
}

int CDGControlBody::SetDirectionalLight(int light, float dr, float dg, float db, float sr, float sg, float sb,
                                        float ar, float ag, float ab, float dx, float dy, float dz)
{
    if (light < 0 || light >= m_lights.GetCount()) {
        PrintError("CDGControlBody::SetDirectionalLight : 指定されたインデックス番号が不正です。\n");
        return 0;
    }
    // Only the stored parameters change here. Nothing reaches the device until ApplyLight.
    CDGLight* l = *m_lights.GetAt(light);
    if (!l) {
        PrintError("CDGControlBody::SetDirectionalLight : ロジックエラー。CDGLightオブジェクトへのポインタが NULL です。\n");
        return 0;
    }
    if (!l->SetDirectional(dr, dg, db, sr, sg, sb, ar, ag, ab, dx, dy, dz)) {
        PrintError("CDGControlBody::SetDirectionalLight : ディレクショナルライトとしての設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::ApplyLight(int light)
{
    // A bad index or an empty slot returns 0 without logging.
    if (light < 0 || light >= m_lights.GetCount() || !*m_lights.GetAt(light)) return 0;
    if (!(*m_lights.GetAt(light))->Apply(&m_info)) {
        PrintError("DGControlBody::ApplyLight : 光源の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::EnableLight(int light, BOOL on)
{
    if (light < 0 || light >= m_lights.GetCount() || !*m_lights.GetAt(light)) return 0;
    // Enable only stores the flag, so the device sees it at the next ApplyLight.
    if (!(*m_lights.GetAt(light))->Enable(on)) {
        PrintError("DGControlBody::EnableLight : 光源の ON/OFF に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, D3DCOLOR colour)
{
    IDirect3DDevice9* d = m_info.pDevice;
    if (!d) return 0;
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    // Setting the world to identity means the coordinates are world space, and the previous
    // object's world transform does not move the line.
    if (FAILED(d->SetTransform(D3DTS_WORLD, &id))) {
        PrintError("CDGControlBody::DrawLine : ワールドトランスフォームに失敗しました。");
        return 0;
    }
    // Clearing the cache as well makes CDGMesh::Draw bind its texture again the next time.
    d->SetTexture(0, nullptr);
    m_info.pCurrentTexture = nullptr;
    struct Vertex {
        float x, y, z;
        D3DCOLOR c;
        float u, v;
    } v[2] = {{x1, y1, z1, colour, 0, 0}, {x2, y2, z2, colour, 0, 0}};
    // The struct matches this FVF: position (12 bytes), colour (4), then one texture coordinate
    // pair (8), for a 24-byte stride.
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    if (FAILED(d->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof(Vertex)))) {
        PrintError("CDGControlBody::DrawLine : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDGControlBody::DrawLine2D(int x1, int y1, int x2, int y2, D3DCOLOR colour)
{
    IDirect3DDevice9* d = m_info.pDevice;
    if (!d) return 0;
    // The caller's mode is saved here and restored after the draw, even when the draw fails. The
    // result is 0 if either the draw or the restore fails.
    int saved = m_info.zBufferMode;
    if (!SetZBufferMode(0)) {
        PrintError("CDGControlBody::DrawLine2D : ZBufferモードの無効化に失敗しました。\n");
        return 0;
    }
    d->SetTexture(0, nullptr);
    m_info.pCurrentTexture = nullptr;
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR c, specular;
        float u, v;
    } v[2] = {{static_cast<float>(x1), static_cast<float>(y1), 1.0f, 1.0f, colour, 0, 0, 0},
              {static_cast<float>(x2), static_cast<float>(y2), 1.0f, 1.0f, colour, 0, 0, 0}};
    // Pretransformed vertices take x and y as pixels and skip the transforms. The struct is 32
    // bytes, in FVF order.
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    int result = 1;
    if (FAILED(d->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof(Vertex)))) {
        PrintError("CDGControlBody::DrawLine2D : 描画に失敗しました。\n");
        result = 0;
    }
    if (!SetZBufferMode(saved)) {
        PrintError("CDGControlBody::DrawLine2D : ZBufferモードの復帰に失敗しました。\n");
        return 0;
    }
    return result;
}

int CDGControlBody::DrawTriangle(const float* points, D3DCOLOR c1, D3DCOLOR c2, D3DCOLOR c3)
{
    IDirect3DDevice9* d = m_info.pDevice;
    // points must hold nine floats, the x, y and z of three vertices in turn. The three colours
    // are interpolated across the face.
    if (!d || !points) return 0;
    struct Vertex {
        float x, y, z;
        D3DCOLOR c, specular;
    } v[3] = {{points[0], points[1], points[2], c1, 0},
              {points[3], points[4], points[5], c2, 0},
              {points[6], points[7], points[8], c3, 0}};
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    d->SetTransform(D3DTS_WORLD, &id);
    // Untextured: the texture of the last sprite must not tint the triangle.
    d->SetTexture(0, nullptr);
    m_info.pCurrentTexture = nullptr;
    // The 20-byte struct of position, diffuse and specular matches this FVF. The current cull mode
    // applies, so the winding order decides whether the triangle is visible.
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    if (FAILED(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex)))) {
        PrintError("CDGControlBody::DrawTriangle : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}
