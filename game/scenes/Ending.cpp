// The ending scene, the ending pictures and the staff roll's spin chips.
#include "game/scenes/Ending.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/SceneGraphics.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/script/PropManager.h"

#include <cmath>
#include <memory>

// Set to 1 by a CGCmpEndPicture when it reaches phase 5 and cleared to 0 by CGEnding::Initialize.
// ExecEvent step 2 polls it, so it is the only link between the picture's timing and the scene's
// event steps.
int32_t EndPictureFinished = 0;

namespace {

const char kCommonScript[] = "Resource/Ending/EndingCommon.cfg";
// Indexed by the character code from CGTarvoState. ReadResources reads an entry only for codes 0
// to 3, so the order here must follow those codes.
const char* const kCharacterScripts[4] = {"Resource/Ending/Zounds/Ending.cfg", "Resource/Ending/Sayuki/Ending.cfg",
                                          "Resource/Ending/Misaki/Ending.cfg", "Resource/Ending/Hitomi/Ending.cfg"};

// One staff-roll sprite: its sprite name, looked up in the scene's graphics when its page is
// requested, the point it flies to and its X and Y scale.
struct Chip {
    const char* sprite;
    float x, y, sx, sy;
};

// The six pages: the picture, the monologue, the credit lines.
const Chip kPage1[] = {{"st1", 264, 165, 0.9765625f, 0.5859375f}, {"monologue1", 264, 397, 1, 1},
                       {"roll_1_1", 657, 82, 1, 1}, {"roll_1_2", 657, 192, 1, 1}, {"roll_1_3", 657, 276, 1, 1}};
// Odd pages put the picture and monologue at x 264 and the credit lines at 657, and even pages
// swap them to 536 and 143. CGCmpSpinChip::SetInitialCondition picks the start offset by whether x
// is above 400, so the two kinds of page start their credits with opposite offsets of 40 and -40.
const Chip kPage2[] = {{"st2", 536, 165, 0.9765625f, 0.5859375f}, {"monologue2", 536, 397, 1, 1},
                       {"roll_2_1", 143, 133, 1, 1}, {"roll_2_2", 143, 208, 1, 1}, {"roll_2_3", 143, 307, 1, 1}};
const Chip kPage3[] = {{"st3", 264, 165, 0.9765625f, 0.5859375f}, {"monologue3", 264, 397, 1, 1},
                       {"roll_3_1", 657, 65, 1, 1},  {"roll_3_2", 657, 137, 1, 1}, {"roll_3_3", 657, 228, 1, 1},
                       {"roll_3_4", 657, 320, 1, 1}, {"roll_3_5", 657, 408, 1, 1}};
const Chip kPage4[] = {{"st4", 536, 165, 0.9765625f, 0.5859375f}, {"monologue4", 536, 397, 1, 1},
                       {"roll_4_1", 143, 94, 1, 1},  {"roll_4_2", 143, 165, 1, 1}, {"roll_4_3", 143, 267, 1, 1},
                       {"roll_4_4", 143, 372, 1, 1}};
const Chip kPage5[] = {{"st5", 264, 165, 0.9765625f, 0.5859375f}, {"monologue5", 264, 397, 1, 1},
                       {"roll_5_1", 657, 32, 1, 1},  {"roll_5_2", 657, 88, 1, 1},  {"roll_5_3", 657, 179, 1, 1},
                       {"roll_5_4", 657, 293, 1, 1}, {"roll_5_5", 657, 414, 1, 1}};
const Chip kPage6[] = {{"st6", 536, 165, 0.9765625f, 0.5859375f}, {"monologue6", 536, 397, 1, 1},
                       {"roll_6_1", 143, 90, 1, 1}, {"roll_6_2", 143, 190, 1, 1}, {"roll_6_3", 143, 350, 1, 1}};

struct Page {
    const Chip* chips;
    int count;
};
// Each count must equal the length of its chip array, because RequestStaffRollPage reads exactly
// count entries: 5, 5, 7, 6, 7 and 5.
const Page kPages[6] = {{kPage1, 5}, {kPage2, 5}, {kPage3, 7}, {kPage4, 6}, {kPage5, 7}, {kPage6, 5}};

// The draw layer each spin chip registers in, besides LAYER_DEBUG.
constexpr int32_t kChipLayer = 16;

}  // namespace

// ---- the ending picture ----

int CGCmpEndPicture::InitMembers()
{
    CGComponent::InitMembers();
    m_phase = m_levelA = m_levelB = 0;
    return 1;
}

int CGCmpEndPicture::ReleaseMembers()
{
    m_phase = m_levelA = m_levelB = 0;
    return CGComponent::ReleaseMembers();
}

int CGCmpEndPicture::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    // The levels and phase are reset again here, so a picture that is initialised a second time
    // starts over from phase 0.
    m_phase = m_levelA = m_levelB = 0;
    return 1;
}

int CGCmpEndPicture::Move(uint32_t, float)
{
    // The phases are tested in order within one call, so a phase that ends falls through into the
    // next in the same frame. Phase 0 raises A by one on every fourth frame, about 1020 frames
    // from 0 to 255.
    if (m_phase == 0) {
        if (GetFrame() % 4 == 0 && m_levelA < 255) ++m_levelA;
        if (m_levelA == 255) m_phase = 1;
    }
    if (m_phase == 1) {
        // B rises by two per call, reaching 254 after 127 calls and 256 on the 128th, which is
        // clamped to 255 and ends the phase.
        m_levelB = m_levelB + 2 > 255 ? 255 : m_levelB + 2;
        if (m_levelB == 255) {
            m_phase = 2;
            // The frame counter restarts here so that phase 2's hold of 200 frames counts from the
            // moment B is full.
            SetFrame(0);
        }
    }
    if (m_phase == 2 && GetFrame() > 200) m_phase = 3;
    if (m_phase == 3) {
        // A drops to 0 at once when the fade-out begins, while B falls by one on every second
        // frame, about 510 frames from 255 to 0.
        m_levelA = 0;
        if (GetFrame() % 2 == 0 && m_levelB > 0) --m_levelB;
        if (m_levelB == 0) {
            m_phase = 4;
            // Restarted again so that phase 4's hold of 100 frames counts from the moment B is
            // empty.
            SetFrame(0);
        }
    }
    if (m_phase == 4 && GetFrame() > 100) m_phase = 5;
    if (m_phase == 5) {
        SetExist(0);
        EndPictureFinished = 1;
    }
    CountUpFrame();
    return 1;
}

int CGCmpEndPicture::DrawQueue()
{
    // Registered in LAYER_ALPHA2D even though Draw draws nothing; without a stage nothing is
    // registered and 0 is returned.
    return GetStage() ? GetStage()->RegistDrawQueue(LAYER_ALPHA2D, this) : 0;
}

// ---- the spin chip ----

CGCmpSpinChip::CGCmpSpinChip()
{
    // The constructor and the three life-cycle calls all go through Defaults, so a chip holds the
    // same values whether it was just built, initialised or released.
    Defaults();
}

int CGCmpSpinChip::Defaults()
{
    m_layer = 0;
    m_sprite = -1;
    // Draw multiplies the Y scale by the growth, so a chip first shows as a strip a tenth of its
    // height.
    m_growth = 0.1f;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_life = 250;
    m_fadeStep = 0.01f;
    return 1;
}

int CGCmpSpinChip::InitMembers()
{
    CGComponent::InitMembers();
    return Defaults();
}

int CGCmpSpinChip::ReleaseMembers()
{
    Defaults();
    return CGComponent::ReleaseMembers();
}

int CGCmpSpinChip::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    return Defaults();
}

int CGCmpSpinChip::SetInitialCondition(int32_t sprite, int32_t layer, float x, float y, float endVelX, float endVelY,
                                       float scaleX, float scaleY, int32_t life, float fadeStep)
{
    m_sprite = sprite;
    m_layer = layer;
    // The first start entry depends on which side of x 400 the target lies: a chip aimed at x 657
    // gets 40, one aimed at 143 gets -40. The target holds only x and y, and the end holds the two
    // velocities passed in.
    const float start[6] = {x > 400.0f ? 40.0f : -40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.8f};
    const float target[6] = {x, y, 0.0f, 0.0f, 0.0f, 0.0f};
    const float end[6] = {endVelX, endVelY, 0.0f, 0.0f, 0.0f, 0.0f};
    // The 60 frames here match Move, which ends the entry at frame 59 and fades the alpha in over
    // frames 0 to 59.
    if (!SetFrameInCondition(60, start, target, end)) {
        PrintError("CGCmpSpinChip::SetInitialCondition : フレームイン条件の設定に失敗しました。\n");
        return 0;
    }
    // Scale, life and fade step are stored only once the frame-in succeeds; on failure they keep
    // their defaults.
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_life = life;
    m_fadeStep = fadeStep;
    return 1;
}

int CGCmpSpinChip::Move(uint32_t, float step)
{
    CalculateNextState(step);
    const int32_t f = GetFrame();
    // On the last frame of the 60-frame entry the acceleration stops and the RZ velocity and
    // position are zeroed, so each chip comes to rest unrotated, whatever angle the spin had
    // reached.
    if (f == 59) {
        StopAcc();
        SetVel(AXIS_RZ, 0.0f);
        SetPos(AXIS_RZ, 0.0f);
    }
    // From frame 41 the growth rises by 0.1 per frame from 0.1 and reaches its clamp of 1.0 at
    // about frame 49.
    if (f > 40) m_growth = m_growth + 0.1f > 1.0f ? 1.0f : m_growth + 0.1f;
    if (f == 0) SetAlpha(0.0f);
    // Sixty steps of 1/60, starting from the 0 set on frame 0, bring the chip to full alpha by
    // frame 59.
    if (f < 60) AddAlpha(1.0f / 60.0f);
    if (f > m_life) {
        // fabs makes a negative fade step fade out as well. With the life of 500 and step of 0.003
        // that RequestSpinChip passes, the fade starts after frame 500 and lasts about 334 frames,
        // and then the chip removes itself.
        AddAlpha(-std::fabs(m_fadeStep));
        if (GetAlpha255() == 0) SetExist(0);
    }
    CountUpFrame();
    return 1;
}

int CGCmpSpinChip::Draw(uint32_t, float, int32_t layer)
{
    // DrawQueue puts the chip in two layers: the debug layer gets its debug drawing and every
    // other layer gets the sprite.
    if (layer == LAYER_DEBUG) return DrawDebugInfo2D();
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // The alpha goes into the top byte over white, so an alpha of 128 gives 0x80FFFFFF.
    const uint32_t colour = static_cast<uint32_t>(GetAlpha255()) * 0x1000000u + 0xFFFFFFu;
    return ActorDrawSprite(dg, m_sprite, static_cast<int32_t>(GetPos(AXIS_X)), static_cast<int32_t>(GetPos(AXIS_Y)),
                           GetPos(AXIS_RZ), m_scaleX, m_scaleY * m_growth, colour, 0.0f);
}

int CGCmpSpinChip::DrawQueue()
{
    CGStage* stage = GetStage();
    // Returns 1 only when there is a stage and both registrations succeed.
    return stage && stage->RegistDrawQueue(m_layer, this) && stage->RegistDrawQueue(LAYER_DEBUG, this) ? 1 : 0;
}

// ---- the scene ----

CGEnding::CGEnding() : m_firstFrame(0), m_music(-1) {}

CGEnding::~CGEnding()
{
    CGEnding::Release();
}

int CGEnding::InitMembers()
{
    CGStageCommon::InitMembers();
    m_firstFrame = 0;
    m_music = -1;
    return 1;
}

int CGEnding::Release()
{
    // The members are reset before the base release, so a later Initialize finds the music at -1
    // and the first-frame flag at 0.
    CGEnding::InitMembers();
    return CGStageCommon::Release();
}

int CGEnding::Initialize()
{
    PrintDebug("CGEnding::Initialize : Initializing Ending.\n");
    MzSrand(123456);
    // Cleared before any of this scene's components exist, so a flag left by an earlier ending
    // cannot let step 2 pass before the new picture is done.
    EndPictureFinished = 0;
    // Releasing first empties what a previous run of the scene left behind; InitMembers after the
    // base initialisation puts this class's fields back to their defaults.
    Release();
    if (!CGStage::Initialize()) return 0;
    InitMembers();
    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) {
        PrintError("CGEnding::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    if (!ReadResources()) {
        PrintError("CGEnding::Initialize : データの読み込みに失敗しました。\n");
        return 0;
    }
    if (!m_rankManager.Initialize()) {
        PrintError("CGStageCommon::Initialize : ランキングマネージャを初期化できませんでした。\n");
        return 0;
    }
    if (!m_rankManager.TakeInRankDataFile()) {
        // As in the stages: a folder that cannot be read keeps its defaults,
        // and the run goes on to its name entry.
        PrintError("CGStageCommon::Initialize : ランキング情報の読み込み中にエラーが発生しました。\n");
    }
    return FirstRequest();
}

int CGEnding::ReadResources()
{
    {
        CGDGConfig dg;
        CGAVConfig av;
        if (!ReadResourceScript(kCommonScript, dg, av)) {
            PrintError("CGEnding::ReadResources : 共通リソースの読み込みに失敗しました。\n");
            return 0;
        }
        // -1 when the common script has no BGM entry, and then every music call of the scene does
        // nothing.
        m_music = menu::LookUp(av.GetAudioHash(), kCommonScript, "Audio", "BGM");
    }
    const int32_t character = CGTarvoState::GetInstance()->GetCharacter();
    if (character >= 0 && character < 4) {
        // Its pictures serve the property script; nothing is looked up in it.
        CGDGConfig dg;
        CGAVConfig av;
        // Its result is not checked, so a failure in the character script does not stop the scene.
        ReadResourceScript(kCharacterScripts[character], dg, av);
    } else {
        PrintError("CGEnding::ReadResources : 不正なコードが指定されました。(%d)\n", character);
    }
    if (!ReadPropData("Resource/Ending/EndingHeadProp.cfg")) {
        // The text as it has always been logged.
        PrintError("CGStage1::ReadResouce : 特性定義データの読み込みに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGEnding::FirstRequest()
{
    // The motion blur and the camera are required: if either fails, the scene fails to start.
    m_pMotionBlur = menu::RequestMotionBlur(this);
    if (!m_pMotionBlur) return 0;

    {
        const float eye[3] = {0.0f, 30.0f, 640.0f};
        const float target[3] = {0.0f, 30.0f, -200.0f};
        if (!menu::RequestCamera(this, eye, target)) return 0;
    }

    CGProp* head = CGPropManager::GetInstance()->GetProp("EndingHeadMaster");
    // A missing prop or a refused request is only logged and the scene runs on without its head
    // component. Whatever the stage did not take is deleted here.
    CGComponent* master = head ? ConfigureComponent(head, 1) : nullptr;
    if (master) master->SetPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (!master || !Request(MOVE_EFFECT, master)) {
        delete master;
        PrintError("Ending::FirstRequest : マスター出現に失敗しました。\n");
    }
    if (!RequestReplayMark(0.0f, 30.0f, 640.0f)) {
        PrintError("CGEnding::FirstRequest : リプレイマークの表示に失敗しました。\n");
        return 0;
    }
    // The music is pre-rolled last so that it waits paused; Move starts it on its first call.
    return menu::PrerollMusic(m_music, "CGEnding::FirstRequest : ＢＧＭの再生開始に失敗しました。\n",
                              "CGEnding::FirstRequest : ＢＧＭの再生準備に失敗しました。\n");
}

int CGEnding::RequestEndPicture()
{
    const int32_t character = CGTarvoState::GetInstance()->GetCharacter();
    CGComponent* picture = nullptr;
    switch (character) {
    case CHARACTER_ZOUNDS: picture = new (std::nothrow) CGCmpZoundsEnd(); break;
    case CHARACTER_SAYUKI: picture = new (std::nothrow) CGCmpSayukiEnd(); break;
    case CHARACTER_MISAKI: picture = new (std::nothrow) CGCmpMisakiEnd(); break;
    case CHARACTER_HITOMI: picture = new (std::nothrow) CGCmpHitomiEnd(); break;
    default:
        PrintError("CGEnding::ExecEvent : 不正なキャラクタコード(%d)が指定されました。\n", character);
        return 0;
    }
    return RequestInitialized(picture, MOVE_EFFECT);
}

int CGEnding::RequestSpinChip(int32_t sprite, float x, float y, float scaleX, float scaleY)
{
    // The unique_ptr deletes the chip if any of the three steps fails, and it lets go only once
    // the stage holds the chip.
    auto chip = std::make_unique<CGCmpSpinChip>();
    if (!chip->Initialize() ||
        !chip->SetInitialCondition(sprite, kChipLayer, x, y, 0.0f, 0.0f, scaleX, scaleY, 500, 0.003f) ||
        !Request(MOVE_EFFECT, chip.get()))
        return 0;
    chip.release();
    return 1;
}

int CGEnding::RequestStaffRollPage(int32_t page)
{
    // Pages 1 to 6 map to kPages[0] to kPages[5]; any other number requests nothing and returns 0.
    if (page < 1 || page > 6) return 0;
    CDGControl* dg = GetSceneDGControl();
    const Page& p = kPages[page - 1];
    for (int i = 0; i < p.count; ++i) {
        const Chip& c = p.chips[i];
        // Without scene graphics each chip gets sprite -1. The first chip that fails stops the
        // page, and the chips already requested stay.
        if (!RequestSpinChip(dg ? dg->GetSpriteIndex(c.sprite) : -1, c.x, c.y, c.sx, c.sy)) return 0;
    }
    return 1;
}

int CGEnding::RequestFinMark()
{
    CDGControl* dg = GetSceneDGControl();
    // The closing mark is a spin chip as well, so step 16 waits for it the same way it waits for
    // the pages.
    return RequestSpinChip(dg ? dg->GetSpriteIndex("finmark") : -1, 573.0f, 425.0f, 1.0f, 1.0f);
}

int32_t CGEnding::CountSpinChips()
{
    int32_t n = 0;
    CGComponentList* list = GetMoveCategory(MOVE_EFFECT);
    for (CGComponent* c = list ? list->GetHead() : nullptr; c; c = c->GetNext()) {
        // MOVE_EFFECT also holds the motion blur and the head component, which never leave, so the
        // dynamic_cast counts only spin chips. GetExist skips chips that have ended themselves but
        // are still in the list.
        if (c->GetExist() != 0 && dynamic_cast<CGCmpSpinChip*>(c)) ++n;
    }
    return n;
}

int CGEnding::ExecEvent(int32_t step)
{
    // Move calls this once per frame. Step 0 waits 200 event frames, 1 requests the picture, 2
    // waits for EndPictureFinished, the odd steps 3 to 13 request a page, 15 requests the closing
    // mark, the even steps 4 to 16 wait for the chips and 17 chooses the next scene. Later steps
    // do nothing.
    switch (step) {
    case 0:
        if (GetEventFrame() >= 200) NextEventStep();
        break;
    case 1:
        RequestEndPicture();
        NextEventStep();
        break;
    case 2:
        if (EndPictureFinished == 1) NextEventStep();
        break;
    case 3: case 5: case 7: case 9: case 11: case 13:
        // (step - 1) / 2 maps 3 to page 1, 5 to 2 and so on up to 13 to 6.
        RequestStaffRollPage((step - 1) / 2);
        NextEventStep();
        break;
    case 15:
        RequestFinMark();
        NextEventStep();
        break;
    case 4: case 6: case 8: case 10: case 12: case 14: case 16:
        // The motion blur and the head component stay in the scene for good:
        // a page has run out when its spin chips have.
        if (CountSpinChips() == 0) NextEventStep();
        break;
    case 17: {
        CGTarvoState* state = CGTarvoState::GetInstance();
        // A replay uses its recorded rank instead of ranking its score against the current files.
        // A place of -1 means the run did not rank, so it goes to the ranking.
        const int32_t place = state->GetReplayType() != REPLAY_NONE
                                  ? state->GetReplayRank()
                                  : m_rankManager.GetRanking(state->GetCharacter(), state->GetScore());
        SetNextStageCode(place != -1 ? STAGE_NAME_ENTRY : STAGE_RANKING);
        NextEventStep();
        break;
    }
    default:
        break;
    }
    return 1;
}

int CGEnding::Move(uint32_t ms)
{
    // The music starts on the first Move, because FirstRequest only pre-rolled it.
    if (m_firstFrame == 0) {
        if (!menu::StartMusic(m_music, "CGStage1::FirstRequest : ＢＧＭの再生開始に失敗しました。\n")) return 0;
        m_firstFrame = 1;
    }
    if (!ExecEvent(GetEventStep())) {
        PrintError("CGEnding::Move : Eventの実行に失敗しました。\n");
        return 0;
    }
    if (!CGStage::Move(ms)) return 0;
    CGTarvoState* state = CGTarvoState::GetInstance();
    switch (state->GetReplayType()) {
    case REPLAY_NONE: break;
    case REPLAY_DEMO:
        // In a demo or a replay the scene leaves as soon as input playback ends, whatever event
        // step it has reached.
        if (!g_DIControl.IsPlaying()) SetNextStageCode(STAGE_TITLE);
        break;
    case REPLAY_REPLAY:
        if (!g_DIControl.IsPlaying()) SetNextStageCode(STAGE_SELECT_REPLAY);
        break;
    default:
        PrintError("CGStageCommon::Move : 不正なリプレイタイプ(%d)が指定されました。\n", state->GetReplayType());
        return 0;
    }
    return 1;
}
