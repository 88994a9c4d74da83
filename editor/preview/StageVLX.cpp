/*
 * Provides the editor's preview stage on top of the scene stage. Initialize seeds the random
 * generator with a fixed value, releases and reinitializes the base stage, loads the graphics and
 * media script, records the two model indices and the font, and requests a camera and an axis.
 * DrawStillPreview and PlayLoop bracket their work between MarkComponents and KillSinceMark, so
 * only what stood in the stage at the mark survives. The model indices are file-level variables,
 * shared by every instance and read through static getters.
 */
#include "editor/preview/StageVLX.h"

#include <memory>
#include <new>

#include "base/LogFile.h"
#include "editor/core/VLXSetting.h"
#include "editor/preview/CmpAxis.h"
#include "editor/preview/CmpDummyJiki.h"
#include "editor/preview/CmpPreviewCamera.h"
#include "editor/preview/CmpTrajectory.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControl.h"
#include "platform/Random.h"
#include "scene/core/CmpScript.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"
#include "scene/script/Prop.h"
#include "scene/script/SystemConfig.h"

namespace {
// One program, one preview stage.
int32_t g_traceModel = 0;
int32_t g_jikiModel = 0;
}  // namespace

CGStageVLX::CGStageVLX()
{
    // Only the members are reset; nothing is loaded until Initialize.
    ResetMembers();
}

CGStageVLX::~CGStageVLX()
{
    // The qualified call names this class's Release, which resets the members before releasing the
    // base stage.
    CGStageVLX::Release();
}

int32_t CGStageVLX::GetTraceModel()
{
    return g_traceModel;
}

int32_t CGStageVLX::GetJikiModel()
{
    return g_jikiModel;
}

int CGStageVLX::ResetMembers()
{
    // A negative font sends GetDebugFontIndex to the base stage's font.
    m_font = -1;
    m_viewWidth = m_viewHeight = 0;
    m_chart = nullptr;
    m_setting = nullptr;
    // The absent-name set is left as it is; PlayLoop clears it through ForgetAbsentEmbedded.
    m_marked.clear();
    return 1;
}

int CGStageVLX::Release()
{
    ResetMembers();
    return CGStage::Release();
}

int CGStageVLX::Move(uint32_t ms)
{
    // Folds whatever the base stage returns into 1 or 0.
    return CGStage::Move(ms) ? 1 : 0;
}

int32_t CGStageVLX::GetDebugFontIndex()
{
    return m_font >= 0 ? m_font : CGStage::GetDebugFontIndex();
}

int CGStageVLX::Initialize()
{
    PrintDebug("CGStageVLX::Initialize : Initializing StageVLX.\n");
    // A fixed seed gives the same sequence from this generator after every Initialize.
    MzSrand(123456);
    if (!Release() || !CGStage::Initialize()) return 0;
    ResetMembers();
    // Both steps run even when loading fails, so the camera and axis exist either way; the result
    // is 1 only when both gave 1.
    const int loaded = LoadResources(kResourceScript);
    const int created = CreateComponents();
    return loaded == 1 && created == 1 ? 1 : 0;
}

int CGStageVLX::LoadResources(const char* path)
{
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    CGStr base = config ? config->GetPath() : CGStr("");
    CGDGConfig graphics;
    // The chain stops at the first failure, and a failed graphics script skips the media script.
    if (!graphics.Initialize() || !graphics.SetBaseDirectory(base.GetText() ? base.GetText() : "") ||
        !graphics.LoadFile(path) || !graphics.Exec())
        return 0;
    CGAVConfig media;
    if (!media.Initialize() || !media.LoadFile(path)) return 0;
    // Only the media Initialize and LoadFile can fail the load; the result of Exec is not checked.
    media.Exec();
    // A name the script does not define gives 0.
    g_traceModel = graphics.Get3DObjectHash().Find("Vostrel_DefaultModel");
    g_jikiModel = graphics.Get3DObjectHash().Find("Vostrel_DefaultJiki");
    m_font = graphics.GetTextFontHash().Find("Vostrel_StandardFont");
    return 1;
}

int CGStageVLX::CreateComponents()
{
    // Each component stays owned by the smart pointer until the stage accepts it; a failed Request
    // returns and the pointer deletes the component.
    std::unique_ptr<CGCmpPreviewCamera> camera(new (std::nothrow) CGCmpPreviewCamera());
    if (!camera || !camera->Initialize()) return 0;
    camera->SetPosition(0.0f, 15.0f, 640.0f);
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    camera->SetUpVector(0.0f, 1.0f, 0.0f);
    // A 45 degree view at an aspect of 4:3, clipped from 1 to 10000, looking from z 640 at the
    // origin.
    camera->SetProjection(45.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
    camera->GetCoordinate()->PrepareLocalTransformMatrix();
    if (!Request(MOVE_CAMERA, camera.get())) return 0;
    camera.release();
    std::unique_ptr<CGCmpAxis> axis(new (std::nothrow) CGCmpAxis());
    if (!axis || !axis->Initialize()) return 0;
    axis->SetPos(0.0f, 0.0f, 0.0f);
    if (!Request(MOVE_EFFECT, axis.get())) return 0;
    axis.release();
    return 1;
}

CGComponent* CGStageVLX::BuildEmbeddedComponent(CGProp* prop)
{
    // The name is recorded whether the base build succeeds or not; the set keeps each name once.
    if (prop && prop->GetName().GetText()) m_absentEmbedded.insert(prop->GetName().GetText());
    return CGStage::BuildEmbeddedComponent(prop);
}

int CGStageVLX::SetViewSize(int32_t width, int32_t height)
{
    m_viewWidth = width;
    m_viewHeight = height;
    return 1;
}

CGCmpPreviewCamera* CGStageVLX::GetPreviewCamera()
{
    // Gives null when camera 0 is missing or is not a preview camera.
    return dynamic_cast<CGCmpPreviewCamera*>(GetCamera(0));
}

int CGStageVLX::BlastEnemies()
{
    // One damage command set serves every component and is deleted on return.
    std::unique_ptr<CGComSet> damage(CGComSet::CreateDamage(CGRndLong(1000000, 0, 0)));
    if (!damage) return 0;
    for (int32_t category : {MOVE_ENEMY, MOVE_ENESHOT}) {
        CGComponentList* list = GetMoveCategory(category);
        // A category without a list is skipped.
        for (CGComponent* c = list ? list->GetHead() : nullptr; c; c = c->GetNext()) c->ExecComSet(damage.get());
    }
    return 1;
}

int CGStageVLX::MarkComponents()
{
    m_marked.clear();
    for (int32_t c = 0; c < GetMoveCategoryCount(); ++c) {
        for (CGComponent* comp = GetMoveCategory(c)->GetHead(); comp; comp = comp->GetNext()) m_marked.insert(comp);
    }
    return 1;
}

int CGStageVLX::KillSinceMark()
{
    for (int32_t c = 0; c < GetMoveCategoryCount(); ++c) {
        for (CGComponent* comp = GetMoveCategory(c)->GetHead(); comp; comp = comp->GetNext()) {
            // Only the existence flag is cleared here; RemoveDeadComponents then deletes these and
            // any marked component that died in the meantime.
            if (!m_marked.count(comp)) comp->SetExist(0);
        }
    }
    return RemoveDeadComponents();
}

int CGStageVLX::DrawStillPreview(CGMTCData* chart, CVLXSetting* setting, CGProp* prop)
{
    CDGControl* dg = GetSceneDGControl();
    // The chart and setting are required; the property is optional.
    if (!dg || !chart || !setting) return 0;
    MarkComponents();
    dg->StartToDraw();
    const float* start = setting->GetStartPosition();
    const float* jiki = setting->GetJikiPosition();

    auto* tracer = new (std::nothrow) CGCmpTrajectory();
    if (tracer && tracer->Initialize()) {
        tracer->SetSetting(*setting);
        tracer->SetMTCData(*chart);
        tracer->SetPos(start[0], start[1], start[2], start[3], start[4], start[5]);
        tracer->SetRotSequence(chart->GetRotSequence());
        // A tracer the stage refused, or one that failed Initialize, is deleted here.
        if (!Request(MOVE_ENEMY, tracer)) delete tracer;
    } else {
        delete tracer;
    }
    if (prop) {
        CGComponent* built = BuildComponent(prop, 1);
        if (built) {
            built->SetPos(start[0], start[1], start[2], start[3], start[4], start[5]);
            built->SetRotSequence(chart->GetRotSequence());
            built->SetStage(this);
            // The still frame never moves the stage, so one zero-time step runs here before the
            // local matrix is prepared.
            built->Move(0, 1.0f);
            built->GetCoordinate()->PrepareLocalTransformMatrix();
            built->SetShowDebugInfo(1);
            if (auto* script = dynamic_cast<CGCmpScript*>(built)) script->AddDrawLayer(LAYER_DEBUG);
            if (!Request(MOVE_ENEMY, built)) delete built;
        }
    }
    auto* ship = new (std::nothrow) CGCmpDummyJiki();
    // The ship is requested first and positioned only once the stage has accepted it.
    if (ship && Request(MOVE_JIKI, ship)) {
        ship->SetPos(jiki[0], jiki[1], jiki[2], jiki[3], jiki[4], jiki[5]);
    } else {
        delete ship;
    }

    // The stage keeps both pointers after this call returns.
    SetPreviewSetting(setting);
    SetPreviewChart(chart);
    DrawQueue();
    Draw(0);
    dg->EndToDraw();
    // The kill comes after EndToDraw, so the picture still shows what it removes.
    KillSinceMark();
    // The camera's matrix is read after the draw and skipped when there is no camera.
    if (CGComponent* camera = GetCamera(0)) setting->SetTransformMatrix(camera->GetTransformMatrix());
    return 1;
}
