/*
 * Draws a stage backdrop from two lists of entries. The first holds 3D objects (balls) posed by
 * the component's own rotation and position. The second holds chip-map grounds, laid out as tile
 * grids under a separate coordinate, m_ground, inside linear fog. Each list keeps three parallel
 * arrays (object, alpha, layer) that AddEntry grows together, so index i names the same entry in
 * all three. Move integrates both coordinates; as the ground slides left past one chip width, Move
 * shifts it back and advances every map's cursor, which makes the ground scroll without end.
 */
#include "scene/kit/CmpBackBall.h"

#include "base/LogFile.h"
#include "media/map/ChipMap.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"

#include <cmath>
#include <cstdio>

namespace {

// Without this bound a velocity too large for float steps of one chip would
// never leave the wrap loop.
constexpr int32_t kMaxWrapsPerMove = 4096;

// An index outside the list reads as alpha 0, which Draw treats as hidden.
int32_t AlphaOf(const CDArray<CGInt>& alphas, int32_t i)
{
    return i >= 0 && i < alphas.GetCount() ? alphas.GetAt(i)->GetValue() : 0;
}

// Appends one entry to three parallel lists, or none of it.
template <typename T>
int32_t AddEntry(CDArray<T>& objects, CDArray<CGInt>& alphas, CDArray<int32_t>& layers, T object, int32_t layer)
{
    // New entries start fully opaque.
    CGInt alpha;
    alpha.SetValue(255);
    int32_t i = objects.Add(object);
    if (i < 0) return -1;
    // Each later failure removes what was already added at index i, so the three arrays keep equal
    // counts.
    if (alphas.Add(alpha) < 0) {
        objects.RemoveAt(i);
        return -1;
    }
    if (layers.Add(layer) < 0) {
        objects.RemoveAt(i);
        alphas.RemoveAt(i);
        return -1;
    }
    return i;
}

int SetEntryAlpha(CDArray<CGInt>& alphas, int32_t i, int32_t alpha)
{
    if (i < 0 || i >= alphas.GetCount()) return 0;
    alphas.GetAt(i)->SetValue(alpha);
    return 1;
}

int FadeEntryAlpha(CDArray<CGInt>& alphas, int32_t i, int32_t target, int32_t step)
{
    if (i < 0 || i >= alphas.GetCount()) return 0;
    return alphas.GetAt(i)->Approach(target, step);
}

}  // namespace

CGCmpBackBall::CGCmpBackBall()
{
    Defaults();
}

CGCmpBackBall::~CGCmpBackBall() = default;

int CGCmpBackBall::Defaults()
{
    // Defaults empties every list, so InitMembers, ReleaseMembers and Initialize drop all balls
    // and grounds. The chip maps themselves are not deleted here.
    m_balls.RemoveAll();
    m_ballAlphas.RemoveAll();
    m_ballLayers.RemoveAll();
    m_grounds.RemoveAll();
    m_groundAlphas.RemoveAll();
    m_groundLayers.RemoveAll();
    m_stagger = 0;
    m_showBalls = 1;
    m_showGround = 1;
    m_mode = 0;
    m_fogStart = 800.0f;
    m_fogEnd = 1300.0f;
    m_fogColour = 0xFFD0D0FF;
    return 1;
}

int CGCmpBackBall::ResetGround()
{
    m_ground.Initiailze();
    return 1;
}

int CGCmpBackBall::InitMembers()
{
    return Defaults();
}

int CGCmpBackBall::ReleaseMembers()
{
    Defaults();
    ResetGround();
    return CGComponent::ReleaseMembers();
}

int CGCmpBackBall::Initialize()
{
    // The base Initialize runs first; if it fails, nothing here is reset.
    if (!CGComponent::Initialize()) return 0;
    Defaults();
    ResetGround();
    // Both the component and the ground start at the origin with their motion stopped.
    SetPos(0, 0, 0, 0, 0, 0);
    StopMove();
    m_ground.SetPos(0, 0, 0, 0, 0, 0);
    m_ground.StopMove();
    return 1;
}

int CGCmpBackBall::Move(uint32_t, float step)
{
    CalculateNextState(step);
    m_ground.CaluculateNextState(step);
    // Wrapping needs a non-null first map. Without one the ground coordinate moves freely and no
    // cursor advances.
    if (m_grounds.GetCount() > 0 && *m_grounds.GetAt(0)) {
        // Every ground map advances at each wrap, by the first map's chip width.
        const float w = (*m_grounds.GetAt(0))->GetChipWidth();
        if (w > 0.0f) {
            // Example: w 64 and ground X -150 after the step. Two wraps bring X to -86 and then
            // -22, and every map's cursor advances twice.
            for (int32_t n = 0; n < kMaxWrapsPerMove && m_ground.GetPos(AXIS_X) < -w; ++n) {
                m_ground.AddPos(AXIS_X, w);
                for (int32_t i = 0; i < m_grounds.GetCount(); ++i) {
                    CGChipMap* map = *m_grounds.GetAt(i);
                    if (map) map->MoveCursor();
                }
            }
            // Moving right, the ground is pulled back by at most one chip per move, and no map
            // cursor changes.
            if (m_ground.GetPos(AXIS_X) > w) m_ground.AddPos(AXIS_X, -w);
        }
    }
    return 1;
}

int CGCmpBackBall::Draw(uint32_t, float, int32_t layer)
{
    // Within one layer, balls draw before grounds.
    if (m_showBalls == 1) {
        for (int32_t i = 0; i < m_balls.GetCount(); ++i) {
            int32_t alpha = AlphaOf(m_ballAlphas, i);
            if (alpha == 0) continue;
            // The first failed entry stops Draw, and later entries are not drawn.
            if (!DrawBall(*m_balls.GetAt(i), *m_ballLayers.GetAt(i), alpha, layer)) {
                PrintError("CGCmpBackBall::Draw : 背景球の描画に失敗しました。\n");
                return 0;
            }
        }
    }
    if (m_showGround == 1) {
        for (int32_t i = 0; i < m_grounds.GetCount(); ++i) {
            int32_t alpha = AlphaOf(m_groundAlphas, i);
            if (alpha == 0) continue;
            if (!DrawGround(*m_grounds.GetAt(i), *m_groundLayers.GetAt(i), alpha, layer)) {
                PrintError("CGCmpBackBall::Draw : 地面の描画処理に失敗しました。\n");
                return 0;
            }
        }
    }
    return 1;
}

int CGCmpBackBall::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage || !stage->RegistDrawQueue(LAYER_BACKGROUND, this) || !stage->RegistDrawQueue(LAYER_DEBUG, this)) {
        PrintError("CGCmpBackBall::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpBackBall::DrawBall(int32_t object, int32_t entryLayer, int32_t entryAlpha, int32_t layer)
{
    // An entry on another layer returns success so that Draw goes on to the next entry.
    if (entryLayer != layer) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    D3DXMATRIX world, m;
    // The model is first turned a quarter turn about X, then by the component's Y, X and Z
    // rotations in that order, and finally moved to the component's position.
    D3DXMatrixRotationX(&world, static_cast<float>(-GetPI() / 2.0));
    D3DXMatrixRotationY(&m, GetPos(AXIS_RY));
    D3DXMatrixMultiply(&world, &world, &m);
    D3DXMatrixRotationX(&m, GetPos(AXIS_RX));
    D3DXMatrixMultiply(&world, &world, &m);
    D3DXMatrixRotationZ(&m, GetPos(AXIS_RZ));
    D3DXMatrixMultiply(&world, &world, &m);
    D3DXMatrixTranslation(&m, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z));
    D3DXMatrixMultiply(&world, &world, &m);
    // The entry alpha is scaled by the component's clamped alpha. Entry 128 with component 128
    // gives 128*128/255 = 64.
    dg->Draw3DObject(object, entryAlpha * ClampedAlpha255() / 255, &world);
    return 1;
}

int CGCmpBackBall::DrawGround(CGChipMap* map, int32_t entryLayer, int32_t entryAlpha, int32_t layer)
{
    if (entryLayer != layer) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg || !map) return 0;
    const int32_t alpha = entryAlpha * ClampedAlpha255() / 255;
    const float w = map->GetChipWidth();
    const float d = map->GetChipHeight();
    const int32_t c = map->GetColumnCount();
    const int32_t v = map->GetDispLineCount();
    dg->StartFogLiner(m_fogStart, m_fogEnd, m_fogColour);
    D3DXMATRIX base, m;
    // The ground's translation comes before its Y, X and Z rotations. Tiles therefore turn about
    // the world origin, not about the ground position.
    D3DXMatrixTranslation(&base, m_ground.GetPos(AXIS_X), m_ground.GetPos(AXIS_Y), m_ground.GetPos(AXIS_Z));
    D3DXMatrixRotationY(&m, m_ground.GetPos(AXIS_RY));
    D3DXMatrixMultiply(&base, &base, &m);
    D3DXMatrixRotationX(&m, m_ground.GetPos(AXIS_RX));
    D3DXMatrixMultiply(&base, &base, &m);
    D3DXMatrixRotationZ(&m, m_ground.GetPos(AXIS_RZ));
    D3DXMatrixMultiply(&base, &base, &m);
    // Rows run from c/2 down to -(c/2), and column is r + c/2. With c 5, r goes from 2 to -2 and
    // columns from 4 to 0; row r lies at Z r*d.
    for (int32_t r = c / 2; r >= -(c / 2); --r) {
        const int32_t column = r + c / 2;
        // An even count reaches one past the line: nothing is there to ask for.
        if (column < 0 || column >= c) continue;
        const float z = static_cast<float>(r) * d;
        // With v 7, j runs from -3 to 3: seven tiles centred on X 0, read from visible columns 0
        // to 6.
        for (int32_t j = -(v / 2); j <= v / 2; ++j) {
            float x = static_cast<float>(j) * w;
            // r % 2 is -1 for negative odd rows, so odd rows on both sides of 0 shift by half a
            // chip, giving a brick pattern.
            if (m_stagger == 1 && r % 2 != 0) x += w * 0.5f;
            const int32_t tile = map->GetVisibleData(j + v / 2, column);
            // A tile of -1 leaves that cell empty.
            if (tile == -1) continue;
            D3DXMATRIX world;
            D3DXMatrixTranslation(&m, x, 0.0f, z);
            D3DXMatrixMultiply(&world, &m, &base);
            dg->Draw3DObject(tile, alpha, &world);
        }
    }
    // Fog is switched on and off around each map's tiles, so balls are never drawn in it.
    dg->StopFog();
    return 1;
}

int CGCmpBackBall::DrawDebugInfo(uint32_t, float, int32_t layer)
{
    // Debug text is drawn only on the debug layer; other layers succeed without drawing.
    if (layer != LAYER_DEBUG) return 1;
    CGStage* stage = GetStage();
    CDGControl* dg = GetSceneDGControl();
    if (!stage || !dg) return 0;
    const int32_t font = stage->GetDebugFontIndex();
    char line[256];
    snprintf(line, sizeof line, "BackBall : ( %f , %f , %f , %f , %f , %f )", GetPos(AXIS_X), GetPos(AXIS_Y),
             GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ));
    dg->DrawStringShadow(font, line, 10, 35, 0xFFFFFFFF, 0xFF0000FF);
    snprintf(line, sizeof line, "Ground   : ( %f , %f , %f , %f , %f , %f )", m_ground.GetPos(AXIS_X),
             m_ground.GetPos(AXIS_Y), m_ground.GetPos(AXIS_Z), m_ground.GetPos(AXIS_RX), m_ground.GetPos(AXIS_RY),
             m_ground.GetPos(AXIS_RZ));
    dg->DrawStringShadow(font, line, 10, 50, 0xFFFFFFFF, 0xFF0000FF);
    // The camera line appears only when the stage's camera 0 is a CGCmpCamera.
    auto* camera = dynamic_cast<CGCmpCamera*>(stage->GetCamera(0));
    if (camera) {
        snprintf(line, sizeof line, "Camera   : Pos( %f , %f , %f ) Target( %f , %f , %f )", camera->GetPos(AXIS_X),
                 camera->GetPos(AXIS_Y), camera->GetPos(AXIS_Z), camera->GetTarget(0), camera->GetTarget(1),
                 camera->GetTarget(2));
        dg->DrawStringShadow(font, line, 10, 65, 0xFFFFFFFF, 0xFF0000FF);
    }
    return 1;
}

int CGCmpBackBall::TiltTo(float rx, float ry, float rz, float amountX, float amountY, float amountZ, int32_t stop,
                          int32_t* done)
{
    if (done) *done = 0;
    // The component itself tilts only about X and Z. The ground turns on all three axes, and done
    // reflects only the ground.
    if (GetPos(AXIS_RX) != rx) PosToByAcc(AXIS_RX, rx, amountX, stop, 1);
    if (GetPos(AXIS_RZ) != rz) PosToByAcc(AXIS_RZ, rz, amountZ, stop, 1);
    const float targets[3] = {rx, ry, rz};
    const float amounts[3] = {amountX, amountY, amountZ};
    int32_t all = 1;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t axis = AXIS_RX + k;
        // An axis already at its target counts as arrived.
        if (m_ground.GetPos(axis) == targets[k]) continue;
        int32_t arrived = 0;
        m_ground.PosToByAcc(axis, targets[k], amounts[k], stop, 1, &arrived);
        if (!arrived) all = 0;
    }
    // done becomes 1 only when every ground axis was at its target or arrived during this call.
    if (done && all) *done = 1;
    return 1;
}

int CGCmpBackBall::ClampTilt()
{
    // Clamps X and Z rotation to [-1, 1] and stops that axis on both coordinates. Example: RX 1.3
    // becomes 1.0 with velocity and acceleration 0, and the ground's RX is also set to 1.0
    // whatever value it had. A NaN passes both tests and is left alone.
    for (int32_t axis : {static_cast<int32_t>(AXIS_RX), static_cast<int32_t>(AXIS_RZ)}) {
        const float v = GetPos(axis);
        if (!(v > 1.0f) && !(v < -1.0f)) continue;
        const float limit = v > 1.0f ? 1.0f : -1.0f;
        SetPos(axis, limit);
        SetVel(axis, 0.0f);
        SetAcc(axis, 0.0f);
        m_ground.SetPos(axis, limit);
        m_ground.SetVel(axis, 0.0f);
        m_ground.SetAcc(axis, 0.0f);
    }
    return 1;
}

int CGCmpBackBall::SetFog(float start, float end, uint32_t colour)
{
    m_fogStart = start;
    m_fogEnd = end;
    m_fogColour = colour;
    return 1;
}

// Returns the new entry's index, or -1 when nothing was added.
int32_t CGCmpBackBall::AddBall(int32_t object, int32_t layer)
{
    return AddEntry<int32_t>(m_balls, m_ballAlphas, m_ballLayers, object, layer);
}

int32_t CGCmpBackBall::AddGround(CGChipMap* map, int32_t layer)
{
    return AddEntry<CGChipMap*>(m_grounds, m_groundAlphas, m_groundLayers, map, layer);
}

int CGCmpBackBall::SetBallAlpha(int32_t i, int32_t alpha) { return SetEntryAlpha(m_ballAlphas, i, alpha); }
int CGCmpBackBall::FadeBallAlpha(int32_t i, int32_t target, int32_t step) { return FadeEntryAlpha(m_ballAlphas, i, target, step); }
int32_t CGCmpBackBall::GetBallCount() { return m_balls.GetCount(); }
int CGCmpBackBall::SetGroundAlpha(int32_t i, int32_t alpha) { return SetEntryAlpha(m_groundAlphas, i, alpha); }
int CGCmpBackBall::FadeGroundAlpha(int32_t i, int32_t target, int32_t step) { return FadeEntryAlpha(m_groundAlphas, i, target, step); }
int32_t CGCmpBackBall::GetGroundCount() { return m_grounds.GetCount(); }
int32_t CGCmpBackBall::GetBallAlpha(int32_t i) const { return AlphaOf(m_ballAlphas, i); }
int32_t CGCmpBackBall::GetGroundAlpha(int32_t i) const { return AlphaOf(m_groundAlphas, i); }
CGChipMap* CGCmpBackBall::GetGroundMap(int32_t i) const
{
    // Null is also returned for an entry stored as null.
    return i >= 0 && i < m_grounds.GetCount() ? *m_grounds.GetAt(i) : nullptr;
}

int CGCmpBackBall::ExitGroundLoops()
{
    for (int32_t i = 0; i < m_grounds.GetCount(); ++i) {
        CGChipMap* map = *m_grounds.GetAt(i);
        // Null maps are skipped; each other map gets ExitLoop(1).
        if (map) map->ExitLoop(1);
    }
    return 1;
}

int CGCmpBackBall::SetStagger(int32_t flag) { m_stagger = flag; return 1; }
int32_t CGCmpBackBall::GetStagger() { return m_stagger; }
int CGCmpBackBall::SetShowGround(int32_t flag) { m_showGround = flag; return 1; }
int32_t CGCmpBackBall::GetShowGround() { return m_showGround; }
int CGCmpBackBall::SetShowBalls(int32_t flag) { m_showBalls = flag; return 1; }
int32_t CGCmpBackBall::GetShowBalls() { return m_showBalls; }
int CGCmpBackBall::SetMode(int32_t mode) { m_mode = mode; return 1; }
int32_t CGCmpBackBall::GetMode() { return m_mode; }
