/*
 * Runs a scenery-only scene from stage 4's resource, property and chip map scripts. Initialize
 * seeds the random generator, releases, reads the scripts, then calls FirstRequest. That builds
 * the back ball with the chip map as ground, the character camera, a pre-draw and prerolled music,
 * then moves the common camera. ExecEvent then starts the music at step 0 and brings in the ship
 * at step 1. m_pBackBall only points at the ball after the stage has accepted it.
 */
#include "game/scenes/StageViewer.h"

#include <memory>

#include "base/LogFile.h"
#include "game/actors/CmpStOpBackBall.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControl.h"
#include "platform/Random.h"
#include "scene/kit/CmpCamera.h"

namespace {

constexpr const char* kResourceScript = "Resource/Stage4/Stage4.cfg";
constexpr const char* kPropScript = "Resource/Stage4/Stage4Prop.cfg";
constexpr const char* kChipMap = "Resource/Stage4/ChipMap.cfg";

}  // namespace

CGStageOperatable::CGStageOperatable() : m_bgm(-1), m_pBackBall(nullptr) {}

CGStageOperatable::~CGStageOperatable()
{
    CGStageOperatable::Release();
}

int CGStageOperatable::InitMembers()
{
    m_bgm = -1;
    m_pBackBall = nullptr;
    return CGStageCommon::InitMembers();
}

int CGStageOperatable::Release()
{
    m_bgm = -1;
    m_pBackBall = nullptr;  // owned by move category 0
    return CGStageCommon::Release();
}

int CGStageOperatable::Initialize()
{
    PrintDebug("CGStageOperatable::Initialize : Initializing StageOperatable.\n");
    // A fixed seed, so every viewer run starts with the same random sequence.
    MzSrand(123456);
    // Releasing first means a repeated Initialize starts from reset members.
    if (!Release() || !CGStageCommon::Initialize()) return 0;
    if (!ReadResouce(kResourceScript, kPropScript)) {
        PrintError("CGStageOperatable::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    return FirstRequest();
}

int CGStageOperatable::ReadResouce(const char* resourcePath, const char* propPath)
{
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(resourcePath, dg, av)) return 0;
    // BGM is optional; without it m_bgm stays -1.
    if (av.GetAudioHash().Contains("BGM")) m_bgm = av.GetAudioHash().Find("BGM");
    if (!ReadPropData(propPath)) {
        PrintError("CGStageOperatable::ReadResouce : 特性定義データの読み込みに失敗しました。\n");
        return 0;
    }
    // No enemy map and no character script: the viewer shows scenery only.
    if (!ReadStageChipMap(m_chipMap, kChipMap)) return 0;
    return 1;
}

int CGStageOperatable::FirstRequest()
{
    // The unique_ptr frees the ball if any step fails before the stage accepts it.
    auto ball = std::make_unique<CGCmpStOpBackBall>();
    CDGControl* dg = GetDGControl();
    // Without a graphics control the object index is -1, and a negative AddBall result fails the
    // build.
    if (!ball->Initialize() || ball->AddBall(dg ? dg->Get3DObjectIndex("BackBall") : -1, LAYER_BACKGROUND) < 0 ||
        !ball->SetMode(1) || !Request(MOVE_BACKGROUND, ball.get())) {
        PrintError("CGStageOperatable::FirstRequest : 背景を構築できませんでした。\n");
        return 0;
    }
    m_pBackBall = ball.release();
    // The ground is added after the stage has the ball. A failure here returns 0 without a log
    // line.
    if (m_pBackBall->AddGround(&m_chipMap, LAYER_BACKGROUND) < 0) return 0;

    if (!RequestCharacterCamera(this)) {
        PrintError("CGStageOperatable::FirstRequest : カメラを構築できませんでした。\n");
        return 0;
    }

    if (!Draw(16)) {
        PrintError("CGStageOperatable::FirstRequest : プレ描画処理に失敗しました。\n");
        return 0;
    }
    if (!menu::PrerollMusic(m_bgm, "CGStageOperatable::FirstRequest : ＢＧＭの再生開始に失敗しました。\n",
                            "CGStageOperatable::FirstRequest : ＢＧＭの再生準備に失敗しました。\n"))
        return 0;
    // Applied only when camera 0 really is a CGCmpCamera.
    if (CGCmpCamera* common = GetCommonCamera()) {
        common->SetEye(0.0f, 30.0f, -64.0f);
        common->SetTarget(0.0f, 30.0f, -200.0f);
    }
    return 1;
}

int CGStageOperatable::OnStartStage()
{
    // Unlike a stage it leaves the frame counting alone.
    return menu::StartMusic(m_bgm, "CGStageOperatable::OnStartStage : ＢＧＭの再生開始に失敗しました。\n");
}

int CGStageOperatable::ExecEvent(int32_t step)
{
    switch (step) {
    case 0:
        if (!OnStartStage()) return 0;
        NextEventStep();
        break;
    case 1:
        // The ship's appear result is ignored, and the step advances anyway.
        AppearJiki();
        NextEventStep();
        break;
    // Step 2 onward does nothing and reports success, so the viewer stays in step 2.
    default:
        break;
    }
    return 1;
}

CGCmpCamera* CGStageOperatable::GetCommonCamera()
{
    return dynamic_cast<CGCmpCamera*>(GetCamera(0));
}

CGCmpCamera* CGStageOperatable::GetStageCamera()
{
    return dynamic_cast<CGCmpCamera*>(GetCamera(1));
}

CGCmpStOpBackBall* CGStageOperatable::GetBackBall()
{
    return m_pBackBall;
}
