// The stages' common shape: life (initialisation, reading, first requests,
// release), the frame and the bookkeeping of the boss forms.
#include "game/scenes/StageBase.h"

#include "base/LogFile.h"
#include "game/actors/CmpJiki.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "game/scenes/TTCall.h"
#include "game/talk/TalkResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControl.h"
#include "platform/Random.h"
#include "scene/kit/CmpBackBall.h"
#include "scene/kit/CmpCamera.h"

#include <cstdio>
#include <memory>

namespace {

// These are indexed by the character code 0–3, which ReadCharacterData checks first. For example,
// stage 6 with code 0 reads "Resource/Stage6/Stage6Zounds.cfg".
const char* const kCharacterNames[] = {"Zounds", "Sayuki", "Misaki", "Hitomi"};
// The reading failure of each character's script, as the game has always logged it.
const char* const kCharacterData[] = {"Zounds用", "沙雪用", "美咲用", "瞳用"};

}  // namespace

// ---- boss slots ----

void StageBossSlot::Record()
{
    // With no form, axes and frame keep the last values recorded for the gone form, which Swap
    // builds at.
    if (!form) return;
    for (int32_t i = 0; i < 6; ++i) axes[i] = form->GetPos(i);
    frame = form->GetFrame();
}

bool StageBossSlot::FrameExceeds(int32_t n) const
{
    // A null form counts as exceeded, so waits on a removed form pass at once.
    return !form || form->GetFrame() > n;
}

// ---- life ----

CGStageBase::CGStageBase(int32_t number, int32_t chipMaps)
    : m_number(number), m_bgm(-1), m_bossBgm(-1), m_chipMapCount(chipMaps), m_pBackBall(nullptr)
{
    // The qualified call runs this class's own reset; derived overrides do not run during
    // construction anyway.
    CGStageBase::InitMembers();
}

CGStageBase::~CGStageBase()
{
    CGStageBase::Release();
}

int CGStageBase::InitMembers()
{
    m_bgm = -1;
    m_bossBgm = -1;
    m_pBackBall = nullptr;
    m_midBoss.Clear();
    m_boss.Clear();
    return CGStageCommon::InitMembers();
}

int CGStageBase::Release()
{
    m_bgm = -1;
    m_bossBgm = -1;
    // The enemy map is reset before ReleaseStage, so no enemy is requested from a stage that is
    // half released.
    m_dispatcher.Reset();
    ReleaseStage();
    // The forms go with the components of the scene's release.
    m_pBackBall = nullptr;
    m_midBoss.Clear();
    m_boss.Clear();
    return CGStageCommon::Release();
}

const char* CGStageBase::ResourceScriptPath()
{
    // The buffer is static, so each call overwrites the text an earlier call returned. For stage 3
    // the path "Resource/Stage3/Stage3.cfg" is 26 characters, well within 40.
    static char path[40];
    std::snprintf(path, sizeof path, "Resource/Stage%d/Stage%d.cfg", m_number, m_number);
    return path;
}

int CGStageBase::Initialize()
{
    PrintDebug("CGStage%d::Initialize : Initializing Stage%d.\n", m_number, m_number);
    MzSrand(123456);
    // Releasing first lets a second Initialize start from an empty stage. The order that follows
    // is common resources, stage script, character script, then FirstRequest.
    Release();
    if (!CGStageCommon::Initialize()) return 0;
    char prop[48];
    std::snprintf(prop, sizeof prop, "Resource/Stage%d/Stage%dProp.cfg", m_number, m_number);
    if (!ReadResouce(ResourceScriptPath(), prop)) {
        PrintError("CGStage%d::Initialize : 共通データの読み込みに失敗しました。\n", m_number);
        return 0;
    }
    if (!ReadCharacterData()) {
        PrintError("CGStage%d::Initialize : キャラクタごとのリソースの読み込みに失敗しました。\n", m_number);
        return 0;
    }
    return FirstRequest();
}

// ---- reading ----

int CGStageBase::ReadResouce(const char* resourcePath, const char* propPath)
{
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(resourcePath, dg, av)) return 0;
    // Both tracks are optional; a missing name leaves its index at -1.
    if (av.GetAudioHash().Contains("BGM")) m_bgm = av.GetAudioHash().Find("BGM");
    if (av.GetAudioHash().Contains("BOSS")) m_bossBgm = av.GetAudioHash().Find("BOSS");

    if (!ReadPropData(propPath)) {
        PrintError("CGStage%d::ReadResouce : 特性定義データの読み込みに失敗しました。\n", m_number);
        return 0;
    }
    char path[48];
    std::snprintf(path, sizeof path, "Resource/Stage%d/EneMap.cfg", m_number);
    // The enemy map resolves its names against the same dg and av the stage script just filled.
    if (!m_dispatcher.Initialize(this) || !m_dispatcher.ReadData(path, &dg, &av)) return 0;

    // The maps of stages 4 and 5 after the first, in the order of their grounds.
    static const char* const kMapNames[2][3] = {{"ChipMap", "ChipMap_twilight", "ChipMap_night"},
                                                {"ChipMap", "ChipMap_road", "ChipMap_castle"}};
    for (int32_t i = 0; i < m_chipMapCount; ++i) {
        // With one map only "ChipMap" is read. Otherwise stage 5 takes the second row and any
        // other stage the first; for example, stage 5 with i 2 gives
        // "Resource/Stage5/ChipMap_castle.cfg".
        const char* name = m_chipMapCount == 1 ? "ChipMap" : kMapNames[m_number == 5 ? 1 : 0][i];
        std::snprintf(path, sizeof path, "Resource/Stage%d/%s.cfg", m_number, name);
        // The visible window is filled before the first frame.
        if (!ReadStageChipMap(m_chipMaps[i], path)) return 0;
    }
    // This is called last, while dg and av still hold the script's names; both are destroyed on
    // return, so only the looked-up indices remain.
    return LookUpStageResources(dg, av);
}

int CGStageBase::LookUpStageResources(CGDGConfig&, CGAVConfig&)
{
    return 1;
}

int32_t CGStageBase::LookUp(CGHash<int32_t>& table, const char* kind, const char* name)
{
    if (table.Contains(name)) return table.Find(name);
    PrintError("CGStage%d::ReadResouce : %s に %s [%s] が定義されていません。\n", m_number, ResourceScriptPath(), kind,
               name);
    return -1;
}

int CGStageBase::ReadCharacterData()
{
    const int32_t c = Character();
    // A character code outside 0–3 reads no character script and still succeeds.
    if (c < 0 || c > 3) return 1;
    char path[48];
    std::snprintf(path, sizeof path, "Resource/Stage%d/Stage%d%s.cfg", m_number, m_number, kCharacterNames[c]);
    // A fresh pair of readers for each script: no name of an earlier stage survives.
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(path, dg, av)) {
        PrintError("CGStage%d::Initialize : %sデータの読み込みに失敗しました。\n", m_number, kCharacterData[c]);
        return 0;
    }
    CGHash<int32_t>& sprites = dg.GetSpriteHash();
    // A missing sprite logs one line and yields -1 instead of failing the read.
    auto find = [&](const char* name) {
        if (sprites.Contains(name)) return sprites.Find(name);
        PrintError("CGStage%d::ReadCharacterData : %s に Sprite [%s] が定義されていません。\n", m_number, path, name);
        return -1;
    };
    // Both indices are passed even when either one is -1.
    CGCmpTTCall::SetStageSprites(find("stage_logo"), find("story_summ"));
    return ReadTalkFaceSprites(sprites);
}

// ---- first requests ----

int CGStageBase::RequestBackBall()
{
    // The default CreateBackBall returns null, which takes the failure branch; a stage must
    // override either it or RequestBackBall.
    std::unique_ptr<CGCmpBackBall> ball(CreateBackBall());
    CDGControl* dg = GetDGControl();
    // Without a graphics control, AddBall is given -1 as the object index.
    if (!ball || !ball->Initialize() || ball->AddBall(dg ? dg->Get3DObjectIndex("BackBall") : -1, LAYER_BACKGROUND) < 0 ||
        !Request(MOVE_BACKGROUND, ball.get())) {
        PrintError("CGStage%d::FirstRequest : 背景を構築できませんでした。\n", m_number);
        return 0;
    }
    m_pBackBall = ball.release();
    // Ground 0 is always the first chip map, even for stages that read three.
    return m_pBackBall->AddGround(&m_chipMaps[0], LAYER_BACKGROUND) >= 0 ? 1 : 0;
}

int CGStageBase::FirstRequest()
{
    // The steps run in order: back ball, character camera, music pre-roll, then the common
    // camera's placement.
    if (!RequestBackBall()) return 0;

    if (!RequestCharacterCamera(this)) {
        PrintError("CGStage%d::FirstRequest : カメラを構築できませんでした。\n", m_number);
        return 0;
    }

    // The music is loaded and paused here; the script's first step plays it.
    char playError[96], pauseError[96];
    std::snprintf(playError, sizeof playError, "CGStage%d::FirstRequest : ＢＧＭの再生開始に失敗しました。\n", m_number);
    std::snprintf(pauseError, sizeof pauseError, "CGStage%d::FirstRequest : ＢＧＭの再生準備に失敗しました。\n", m_number);
    if (!menu::PrerollMusic(m_bgm, playError, pauseError)) return 0;

    float eye[3];
    float target[3];
    CommonCameraPlace(eye, target);
    if (CGCmpCamera* common = GetCommonCamera()) {
        common->SetEye(eye[0], eye[1], eye[2]);
        common->SetTarget(target[0], target[1], target[2]);
    }
    return 1;
}

CGCmpCamera* CGStageBase::GetCommonCamera()
{
    // The result is null when camera 0 is missing or is not a CGCmpCamera; FirstRequest then skips
    // the placement.
    return dynamic_cast<CGCmpCamera*>(GetCamera(0));
}

CGCmpCamera* CGStageBase::GetStageCamera()
{
    return dynamic_cast<CGCmpCamera*>(GetCamera(1));
}

CGCmpBackBall* CGStageBase::GetBackBall()
{
    return m_pBackBall;
}

CGComponent* CGStageBase::BuildEmbeddedComponent(CGProp* prop)
{
    // Every embedded component a property asks for becomes a boss gauge, sized by that property's
    // code.
    return ConfigureBossGauge(prop);
}

// ---- the frame ----

int CGStageBase::Move(uint32_t ms)
{
    // Enemies due at this frame count are requested before the scene runs the script and moves the
    // components.
    if (!m_dispatcher.RequestEnemy(GetFrameCount())) {
        PrintError("CGStage%d::Move : 敵の出現処理に失敗しました。\n", m_number);
        return 0;
    }
    return CGStageCommon::Move(ms);
}

int CGStageBase::RemoveDeadComponents()
{
    // Each slot records first and only then checks existence, so the saved axes are those of the
    // frame the form died in.
    for (StageBossSlot* slot : {&m_midBoss, &m_boss}) {
        slot->Record();
        if (slot->form && slot->form->GetExist() == 0) slot->form = nullptr;
    }
    return CGStageCommon::RemoveDeadComponents();
}
