/*
 * Previews the path that a time chart produces, using its own copies of a chart and a setting.
 * Initialize attaches a time-chart mover, which reads the chart copy, and a 3D-object drawer.
 * Within a single Draw call, the setting's start point is marked, then the component is stepped
 * with Move for up to the setting's maximum frame count. Each frame's projected position gets a
 * marker, and every tenth frame also gets its number; an end marker or a disappearance marker
 * closes the path.
 */
#include "editor/preview/CmpTrajectory.h"

#include <memory>
#include <new>

#include "editor/engine/ScriptText.h"
#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "scene/core/Mover.h"
#include "scene/core/SceneGraphics.h"

namespace {
constexpr D3DCOLOR kStartColour = 0xFF00FFFF;
constexpr D3DCOLOR kGoneColour = 0xFFFF0000;
constexpr D3DCOLOR kTenthColour = 0xFFFF8080;
constexpr D3DCOLOR kPathColour = 0xFFFFFFFF;
constexpr D3DCOLOR kEndColour = 0xFFFFFF00;

// Draws four 2D lines that form a diamond of radius r pixels around (x, y).
void Diamond(CDGControl& dg, int x, int y, int r, D3DCOLOR c)
{
    dg.DrawLine2D(x, y - r, x - r, y, c);
    dg.DrawLine2D(x - r, y, x, y + r, c);
    dg.DrawLine2D(x, y + r, x + r, y, c);
    dg.DrawLine2D(x + r, y, x, y - r, c);
}

// Draws an X whose arms reach two pixels from (x, y).
void Cross(CDGControl& dg, int x, int y, D3DCOLOR c)
{
    dg.DrawLine2D(x - 2, y - 2, x + 2, y + 2, c);
    dg.DrawLine2D(x + 2, y - 2, x - 2, y + 2, c);
}

}  // namespace

CGCmpTrajectory::CGCmpTrajectory()
{
    m_setting.Release();
}

CGCmpTrajectory::~CGCmpTrajectory()
{
    CGComponent::ReleaseMembers();
}

int CGCmpTrajectory::InitMembers()
{
    CGComponent::InitMembers();
    m_chart.Release();
    m_setting.Release();
    return 1;
}

int CGCmpTrajectory::ReleaseMembers()
{
    CGComponent::ReleaseMembers();
    m_chart.Release();
    m_setting.Release();
    return 1;
}

int CGCmpTrajectory::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    // The unique_ptr deletes the mover on any failure before AddMover accepts it; release runs
    // only after AddMover succeeds.
    std::unique_ptr<CGMovTimeChart> mover(new (std::nothrow) CGMovTimeChart());
    if (!mover || !mover->SetComponent(this) || !mover->SetTimeChart(&m_chart)) return 0;
    if (AddMover(mover.get()) < 0) return 0;
    mover.release();
    std::unique_ptr<CGDrw3DObject> drawer(new (std::nothrow) CGDrw3DObject());
    if (!drawer || !drawer->SetComponent(this)) return 0;
    // Configure's result is only returned after the drawer has been added, so a failed
    // configuration still leaves the drawer attached and makes Initialize return that result.
    const int configured = drawer->Configure(CGStageVLX::GetTraceModel(), 1.0f, 1.0f, 1.0f, 1.0f);
    if (AddDrawer(drawer.get()) < 0) return 0;
    drawer.release();
    return configured;
}

int CGCmpTrajectory::SetMTCData(const CGMTCData& chart)
{
    return m_chart.CopyMembers(chart);
}

int CGCmpTrajectory::SetSetting(const CVLXSetting& setting)
{
    return m_setting.Copy(setting);
}

int CGCmpTrajectory::Move(uint32_t ms, float step)
{
    if (!CGComponent::Move(ms, step)) return 0;
    // Rebuilds the local transform after the base movers run, so the positions read just after
    // each step are current.
    return GetCoordinate()->PrepareLocalTransformMatrix();
}

int CGCmpTrajectory::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(LAYER_3DOBJECT, this) : 0;
}

int CGCmpTrajectory::Draw(uint32_t ms, float step, int32_t layer)
{
    if (layer != LAYER_3DOBJECT) return 1;
    CGStage* stage = GetStage();
    CDGControl* dg = GetSceneDGControl();
    if (!stage || !dg) return 0;
    const int32_t font = stage->GetDebugFontIndex();
    const int h = dg->GetCharHeight(font);
    const float* start = m_setting.GetStartPosition();
    int sx = 0, sy = 0;
    dg->ProjectToScreen(start[0], start[1], start[2], &sx, &sy);
    Diamond(*dg, sx, sy, 4, kStartColour);
    dg->DrawString(font, "Start", sx, sy + 5, kStartColour);
    dg->DrawString(font, vlxtext::Point(start[0], start[1], start[2]).GetText(), sx, sy + h + 5, kStartColour);

    // Takes the chart's rotation order before stepping, so every simulated frame uses it.
    SetRotSequence(m_chart.GetRotSequence());
    int x = sx, y = sy;
    // Runs frames 0 to GetMaxFrame inclusive; a maximum of 60 gives up to 61 Move calls in this
    // one draw.
    for (int32_t i = 0; i <= m_setting.GetMaxFrame(); ++i) {
        Move(ms, step);
        dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &x, &y);
        // Once the component stops existing, a cross and its position mark the spot, and stepping
        // stops there.
        if (GetExist() == 0) {
            Cross(*dg, x, y, kGoneColour);
            dg->DrawString(font, "Disappear", x, y + 5, kGoneColour);
            dg->DrawString(font, vlxtext::Point(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z)).GetText(), x, y + h + 5,
                           kGoneColour);
            break;
        }
        // Every tenth frame, starting at frame 0, is labelled with its frame number.
        if (i % 10 == 0) {
            Diamond(*dg, x, y, 1, kTenthColour);
            dg->DrawString(font, vlxtext::Int(i).GetText(), x, y, kTenthColour);
        } else {
            Diamond(*dg, x, y, 1, kPathColour);
        }
    }
    // Exist is still 1 only if the loop ran to the end without a break, so the end marker and the
    // disappearance marker never both appear.
    if (GetExist() == 1) {
        Cross(*dg, x, y, kEndColour);
        dg->DrawString(font, "MaxFrame", x, y + 5, kEndColour);
        dg->DrawString(font, vlxtext::Point(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z)).GetText(), x, y + h + 5,
                       kEndColour);
    }
    SetExist(0);
    return 1;
}
