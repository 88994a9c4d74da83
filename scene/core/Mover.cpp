/*
 * Holds the per-component movers and drawers. CGMovTimeChart advances a component by one script
 * frame per Mover call: it runs the chart's initialise sets once, fires each command set whose
 * frame spec covers the current frame, lets the component compute its next state and removes it
 * outside the chart's clip area. The drawers share CGDrawer's layer filter, and each Draw turns
 * component state into calls on the scene's graphics control: 3D objects over a grid, an animated
 * sprite with an optional lifetime, or the camera view.
 */
#include "scene/core/Mover.h"

#include "base/LogFile.h"
#include "scene/core/Component.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"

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

// All three params at -1 is the unset state that IsParamsUnset reports.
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
    // No layers means every layer is drawn; otherwise only the first listed layer is checked, so
    // later AddLayer entries do not widen it.
    if (m_layers.GetCount() == 0) return 1;
    return *m_layers.GetAt(0) == layer ? 1 : 0;
}

// ---- command-set movers ----

namespace {
// Shared by all command-set movers; while 1, command sets with attribute 1 are skipped and
// reported as done.
int32_t g_previewMode = 0;

// Pattern intervals and counts come from scripts; below 1 they count as 1.
int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }
}  // namespace

void CGComSetMover::SetPreviewMode(int32_t flag) { g_previewMode = flag; }
int32_t CGComSetMover::GetPreviewMode() { return g_previewMode; }

int CGComSetMover::ExecComSet(CGComSet* set)
{
    if (!set) {
        PrintError("CGComSetMover::ExecComSet : ComSet に NULL が指定されました。\n");
        return 0;
    }
    if (set->GetAttribute() == 1 && g_previewMode == 1) return 1;
    // The next-frame command is handled by the mover itself and never reaches the component.
    if (set->GetCode() == ComSet_SpecifyNextFrame) return SpecifyNextFrame(set);
    if (!m_pComponent) return 0;
    return m_pComponent->ExecComSet(set);
}

int CGComSetMover::SpecifyNextFrame(CGComSet* set)
{
    // Needs at least one long argument; the stored value is one below it, so an argument of 10
    // leaves m_frame at 9 when Mover ends.
    if (!set || set->GetLongCount() < 1 || !set->GetLong(0)) return 0;
    m_nextFrame = set->GetLong(0)->Evaluate() - 1;
    return 1;
}

int CGMovTimeChart::SetTimeChart(CGMTCData* chart)
{
    m_pChart = chart;
    return 1;
}

int CGMovTimeChart::Mover(uint32_t, float step)
{
    if (!m_pChart) {
        PrintError("CGMovTimeChart::Mover : MTCDataが設定される前に呼ばれました。\n");
        return 0;
    }
    // The chart's rotation sequence is pushed to the component on every call, before any command
    // set runs.
    if (m_pComponent) m_pComponent->SetRotSequence(m_pChart->GetRotSequence());
    // Defaults to one frame ahead; a next-frame command run below may replace it.
    m_nextFrame = m_frame + 1;
    // If an initialise set fails, m_initialized stays 0 and the whole initialise list runs again
    // on the next call.
    if (!m_initialized) {
        for (int32_t i = 0; i < m_pChart->GetEventComSetCount(MTCEvent_Initialize); ++i) {
            if (!ExecComSet(m_pChart->GetEventComSet(MTCEvent_Initialize, i))) return 0;
        }
        m_initialized = 1;
    }
    for (int32_t i = 0; i < m_pChart->GetComSetCount(); ++i) {
        int32_t start = m_pChart->GetStartFrame(i);
        int32_t fires = 0;
        // Single fires only on its start frame, Infinite on every frame from start, Range from
        // start through end inclusive: start 3, end 5 fires on 3, 4 and 5. Any other spec never
        // fires.
        switch (m_pChart->GetEndFrameSpec(i)) {
        case EndFrame_Single: fires = m_frame == start; break;
        case EndFrame_Infinite: fires = m_frame >= start; break;
        case EndFrame_Range: fires = start <= m_frame && m_frame <= m_pChart->GetEndFrame(i); break;
        default: break;
        }
        // Sets fire in chart order, and the first failing one stops the call before movement and
        // the frame advance.
        if (fires && !ExecComSet(m_pChart->GetComSet(i))) return 0;
    }
    if (m_pComponent) {
        m_pComponent->CalculateNextState(step);
        const float* clip = m_pChart->GetClipArea();
        // The clip is tested after movement on X, Y and Z; a position exactly on a limit stays.
        for (int32_t axis = 0; axis < 3; ++axis) {
            float v = m_pComponent->GetPos(axis);
            if (v < clip[axis] || v > clip[axis + 3]) m_pComponent->SetExist(0);
        }
    }
    m_frame = m_nextFrame;
    return 1;
}

// ---- 3D object drawer ----

CGDrw3DObject::CGDrw3DObject()
    : m_index(-1), m_scale{0, 0, 0, 0}, m_pitch{0, 0, 0}, m_count{1, 1, 1}, m_drawCounter(0), m_patternCount(1),
      m_patternInterval(1), m_forceFlags{}, m_forceValues{}
{
}

int CGDrw3DObject::Configure(int32_t index, float s0, float s1, float s2, float s3)
{
    m_index = index;
    SetScale(s0, s1, s2, s3);
    m_patternCount = 1;
    m_patternInterval = 1;
    m_drawCounter = 0;
    return 1;
}

int CGDrw3DObject::SetScale(float s0, float s1, float s2, float s3)
{
    m_scale[0] = s0;
    m_scale[1] = s1;
    m_scale[2] = s2;
    m_scale[3] = s3;
    return 1;
}

int CGDrw3DObject::SetPattern(int32_t count, int32_t interval)
{
    m_patternCount = count;
    m_patternInterval = interval;
    return 1;
}

int CGDrw3DObject::SetGrid(float pitchX, float pitchY, float pitchZ, int32_t countX, int32_t countY, int32_t countZ)
{
    m_pitch[0] = pitchX;
    m_pitch[1] = pitchY;
    m_pitch[2] = pitchZ;
    m_count[0] = countX;
    m_count[1] = countY;
    m_count[2] = countZ;
    return 1;
}

int CGDrw3DObject::SetForceCoord(const int32_t* flags, const float* values)
{
    if (!flags || !values) return 0;
    for (int32_t i = 0; i < 6; ++i) {
        m_forceFlags[i] = flags[i];
        m_forceValues[i] = values[i];
    }
    return 1;
}

int32_t CGDrw3DObject::GetCurrentIndex() const
{
    // Counter 7, interval 2 and count 3 give (7 / 2) % 3 = 0, so the base index.
    return (m_drawCounter / AtLeastOne(m_patternInterval)) % AtLeastOne(m_patternCount) + m_index;
}

void CGDrw3DObject::CellOffset(int32_t i, int32_t j, int32_t k, float* out) const
{
    const int32_t idx[3] = {i, j, k};
    for (int32_t a = 0; a < 3; ++a) {
        // Centres the grid on the origin: count 3 at pitch 10 gives -10, 0, 10, and count 2 gives
        // -5, 5.
        float half = m_count[a] % 2 == 0 ? m_pitch[a] * 0.5f : 0.0f;
        float origin = half - m_pitch[a] * static_cast<float>(m_count[a] / 2);
        out[a] = static_cast<float>(idx[a]) * m_pitch[a] + origin;
    }
}

int CGDrw3DObject::Draw(uint32_t, float, int32_t layer)
{
    if (!IsDrawLayer(layer) || !m_pComponent) return 1;
    int32_t object = GetCurrentIndex();
    int force = 0;
    // Any one forced axis sends the whole draw through DrawByCoordinate.
    for (int32_t i = 0; i < 6; ++i) force |= m_forceFlags[i] == 1;
    int ok = 1;
    if (force) {
        if (!DrawByCoordinate(object)) {
            PrintError("CGDrw3DObject::Draw : DrawByCoordinateに失敗しました。\n");
            ok = 0;
        }
    } else if (!DrawByTransformMatrix(object)) {
        PrintError("CGDrw3DObject::Draw : DrawByTransformMatrixに失敗しました。\n");
        ok = 0;
    }
    // The counter moves on even when drawing failed, so the pattern keeps its pace.
    ++m_drawCounter;
    return ok;
}

int CGDrw3DObject::DrawByTransformMatrix(int32_t object)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGDrw3DObject::DrawByTransformMatrix : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    D3DXMATRIX scaling, cell, world;
    D3DXMatrixScaling(&scaling, m_scale[0], m_scale[1], m_scale[2]);
    for (int32_t k = 0; k < m_count[2]; ++k) {
        for (int32_t j = 0; j < m_count[1]; ++j) {
            for (int32_t i = 0; i < m_count[0]; ++i) {
                float off[3];
                CellOffset(i, j, k, off);
                D3DXMatrixTranslation(&cell, off[0], off[1], off[2]);
                // Row-vector order: each cell is scaled, moved to its offset, then carried by the
                // component's transform; the first failing cell stops the rest.
                D3DXMatrixMultiply(&world, &scaling, &cell);
                D3DXMatrixMultiply(&world, &world, m_pComponent->GetTransformMatrix());
                if (!dg->Draw3DObject(object, m_pComponent->GetAlpha255(), &world)) {
                    PrintError("CGDrw3DObject::DrawByTransformMatrix : 描画に失敗しました。\n");
                    return 0;
                }
            }
        }
    }
    return 1;
}

int CGDrw3DObject::DrawByCoordinate(int32_t object)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGDrw3DObject::DrawByCoordinate : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    float c[6];
    // Forced axes take their fixed value and the rest the component's global position; offsets add
    // to X, Y and Z only, and alpha is fixed at 255.
    for (int32_t a = 0; a < 6; ++a) c[a] = m_forceFlags[a] == 1 ? m_forceValues[a] : m_pComponent->GetGlobalPos(a);
    for (int32_t k = 0; k < m_count[2]; ++k) {
        for (int32_t j = 0; j < m_count[1]; ++j) {
            for (int32_t i = 0; i < m_count[0]; ++i) {
                float off[3];
                CellOffset(i, j, k, off);
                if (!dg->Draw3DObject(object, c[0] + off[0], c[1] + off[1], c[2] + off[2], c[3], c[4], c[5], 255,
                                      m_scale[0], m_scale[1], m_scale[2], m_scale[3])) {
                    PrintError("CGDrw3DObject::DrawByCoordinate : 描画に失敗しました。\n");
                    return 0;
                }
            }
        }
    }
    return 1;
}

// ---- sprite animation drawer ----

CGDrw2DAnim::CGDrw2DAnim()
    : m_index(-1), m_scaleX(1.0f), m_scaleY(1.0f), m_project(0), m_frames(0), m_patternCount(1), m_patternInterval(1)
{
}

int CGDrw2DAnim::Configure(int32_t index, float scaleX, float scaleY, int32_t frames, int32_t patternCount,
                           int32_t patternInterval, int32_t project)
{
    m_index = index;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_frames = frames;
    m_patternCount = patternCount;
    m_patternInterval = patternInterval;
    m_project = project;
    return 1;
}

int32_t CGDrw2DAnim::GetCurrentIndex() const
{
    // Fewer than two patterns, or no component, keeps the base index without dividing by the
    // pattern count.
    if (m_patternCount < 2 || !m_pComponent) return m_index;
    // Frame 1 and below map to the first pattern; with interval 4 and 3 patterns, frame 9 gives (8
    // / 4) % 3 = 2 past the base.
    int32_t f = m_pComponent->GetFrame() - 1;
    if (f < 0) f = 0;
    return (f / AtLeastOne(m_patternInterval)) % m_patternCount + m_index;
}

int CGDrw2DAnim::Draw(uint32_t, float, int32_t layer)
{
    if (!IsDrawLayer(layer) || !m_pComponent) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGDrw2DAnim::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    int x = static_cast<int>(m_pComponent->GetPos(AXIS_X));
    int y = static_cast<int>(m_pComponent->GetPos(AXIS_Y));
    // Behind the eye there is nothing to show, but the lifetime still runs.
    int visible = m_project != 1 || dg->ProjectToScreen(m_pComponent->GetPos(AXIS_X), m_pComponent->GetPos(AXIS_Y),
                                                        m_pComponent->GetPos(AXIS_Z), &x, &y);
    // Alpha goes in the top byte over white, so 128 gives 0x80FFFFFF.
    D3DCOLOR colour = (static_cast<D3DCOLOR>(m_pComponent->GetAlpha255() & 0xff) << 24) | 0xffffffu;
    if (visible)
        dg->DrawSprite(GetCurrentIndex(), x, y, m_pComponent->GetPos(AXIS_RZ), m_scaleX, m_scaleY, colour, 0.0f);
    // A positive frame count is a lifetime: with 30 the component is removed on the draw where its
    // frame reaches 30; 0 or less never removes it.
    if (m_frames > 0 && m_pComponent->GetFrame() >= m_frames) m_pComponent->SetExist(0);
    return 1;
}

// ---- camera drawer ----

int CGDrwCamera::Draw(uint32_t, float, int32_t layer)
{
    // Without a component or view there is nothing to set, which counts as success.
    if (!IsDrawLayer(layer) || !m_pComponent || !m_pView) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        // Named after the text-window drawer, as this line has always been logged; kept.
        PrintError("CGDrwTextWindow : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    const _DrwCameraView& v = *m_pView;
    // The eye is the component's position; target and up come from the view.
    if (!dg->SetView(m_pComponent->GetPos(AXIS_X), m_pComponent->GetPos(AXIS_Y), m_pComponent->GetPos(AXIS_Z),
                     v.target[0], v.target[1], v.target[2], v.up[0], v.up[1], v.up[2]))
        return 0;
    // The projection is changed only when the view carries one.
    if (!v.perspectiveSet) return 1;
    return dg->SetPers(v.perspective[0], v.perspective[1], v.perspective[2], v.perspective[3]);
}
