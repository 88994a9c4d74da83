// The title scene and its ball, logo and menu selector.
#include "game/scenes/Title.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpBlackMask.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/Config.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Path.h"
#include "platform/Random.h"
#include "platform/d3d/D3DX9.h"
#include "scene/core/SceneGraphics.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

// The one table every title component reads. ReadTitleResources resets it to all -1 before
// refilling, so a name the script lacks reads -1 and never an index left by an earlier title.
_TitleResources TitleResources;

namespace {

// The script path is also passed to each lookup, together with the section and the entry name.
const char kTitleScript[] = "Resource/Title/Title.cfg";
// Read here only for its header and record count; the path itself is handed to SetReplay when a
// demo is chosen.
const char kDemoFile[] = "SaveData/DemoData.rnk";
// Process-wide: every title of the run is a new scene.
int32_t g_demoRefused = 0;
constexpr float kPi = 3.14159265358979f;

// Menu items and the logo are placed against this width, so they stay right-aligned on any
// surface; with no screen mode the GameRules width is used.
int32_t SurfaceW()
{
    CGScreenMode* s = GetScreenMode();
    return s ? s->GetSurfaceWidth() : GameRules.SURFACE_WIDTH;
}

}  // namespace

// ---- the ball over the ground ----

int CGCmpTitleBackBall::InitMembers()
{
    CGComponent::InitMembers();
    m_groundOffset = 0.0f;
    return 1;
}

int CGCmpTitleBackBall::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    m_groundOffset = 0.0f;
    return 1;
}

int CGCmpTitleBackBall::Move(uint32_t, float step)
{
    // The yaw velocity is set again on every frame, before CalculateNextState, so the ball keeps
    // turning at a constant rate.
    SetVel(AXIS_RY, 0.0005f);
    CalculateNextState(step);
    // The ground scrolls 0.07 per frame regardless of step. Tiles repeat every 256, so past -256
    // (about 3657 frames) the offset jumps back near 0 and the picture does not change.
    m_groundOffset -= 0.07f;
    if (m_groundOffset > 256.0f) m_groundOffset -= 256.0f;
    if (m_groundOffset < -256.0f) m_groundOffset += 256.0f;
    CountUpFrame();
    return 1;
}

int CGCmpTitleBackBall::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const _TitleResources& r = TitleResources;
    D3DXMATRIX turn, rx, ry, rz, place, m;
    // The quarter turn about X comes first in both the ball's and the ground's matrices; D3DX row
    // vectors apply the leftmost matrix first.
    D3DXMatrixRotationX(&turn, -kPi / 2.0f);
    D3DXMatrixRotationY(&ry, GetPos(AXIS_RY));
    D3DXMatrixRotationX(&rx, GetPos(AXIS_RX));
    D3DXMatrixRotationZ(&rz, GetPos(AXIS_RZ));
    D3DXMatrixTranslation(&place, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z));
    // With no ball object only the ground is drawn; the ball is drawn before the fog starts, so it
    // stays unfogged.
    if (r.objBackBall >= 0) {
        D3DXMatrixMultiply(&m, &turn, &ry);
        D3DXMatrixMultiply(&m, &m, &rx);
        D3DXMatrixMultiply(&m, &m, &rz);
        D3DXMatrixMultiply(&m, &m, &place);
        dg->Draw3DObject(r.objBackBall, GetAlpha255(), &m);
    }
    // Without a ground object the fog is never started, so there is nothing to stop.
    if (r.objGround < 0) return 1;
    dg->StartFogLiner(0.0f, 500.0f, 0xFF000000);
    D3DXMATRIX base;
    // The ground's base leaves out the yaw, so the ground does not turn with the ball but shares
    // its pitch, roll and position.
    D3DXMatrixMultiply(&base, &turn, &rx);
    D3DXMatrixMultiply(&base, &base, &rz);
    D3DXMatrixMultiply(&base, &base, &place);
    // A 5x5 grid of tiles 256 apart, from -512 to 512 on both axes. The scroll offset sits in the
    // tile translation, which comes before base, so it moves the grid along the ground's own x
    // axis.
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            D3DXMATRIX tile;
            D3DXMatrixTranslation(&tile, 256.0f * static_cast<float>(j) + m_groundOffset, 0.0f,
                                  256.0f * static_cast<float>(i));
            D3DXMatrixMultiply(&m, &tile, &base);
            dg->Draw3DObject(r.objGround, GetAlpha255(), &m);
        }
    }
    // Fog is switched off again so later draws of the frame are not fogged.
    dg->StopFog();
    return 1;
}

int CGCmpTitleBackBall::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(4, this) : 0;
}

// ---- the logo ----

int CGCmpTitleLogo::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const _TitleResources& r = TitleResources;
    // Only the second draw's result is returned.
    ActorDrawSprite(dg, r.sprOrbisel, SurfaceW() / 2 + 6, 40, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, 0.0f);
    return ActorDrawSprite(dg, r.sprZUMPO, 15, 450, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, 0.0f);
}

int CGCmpTitleLogo::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(LAYER_FLAT, this) : 0;
}

// ---- the menu selector ----

void CGCmpTitleSelector::ItemPosition(int32_t item, int32_t* x, int32_t* y)
{
    // Each row is 50 lower and 30 further right than the one above: with W 640, START sits at
    // (400, 270) and QUIT at (490, 420). Items outside 0 to 3 are clamped.
    static const int32_t kBack[4] = {240, 210, 180, 150};
    static const int32_t kY[4] = {270, 320, 370, 420};
    const int32_t i = item < 0 ? 0 : (item > 3 ? 3 : item);
    *x = SurfaceW() - kBack[i];
    *y = kY[i];
}

int CGCmpTitleSelector::InitMembers()
{
    CGComponent::InitMembers();
    m_cursor = 0;
    m_locked = 0;
    // The guard starts set, so a direction already held when the title opens moves nothing until
    // all four directions are released.
    m_guard = 1;
    m_barLength = 0;
    // m_blink swings between 1 and -1 by 0.03 per frame and is the cursor's vertical scale.
    m_blink = 1.0f;
    m_blinkStep = -0.03f;
    return 1;
}

int CGCmpTitleSelector::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    // The members are reset after the base Initialize. The start position W-265, 310 equals
    // START's target (x-25, y+40), so the bar can grow from the first frame.
    InitMembers();
    SetPos(static_cast<float>(SurfaceW() - 265), 310.0f, 0.0f);
    return 1;
}

int32_t CGCmpTitleSelector::GetCursor() { return m_cursor; }
int CGCmpTitleSelector::Lock() { m_locked = 1; return 1; }
int CGCmpTitleSelector::Unlock() { m_locked = 0; return 1; }

int CGCmpTitleSelector::Move(uint32_t, float)
{
    const DICONTROL& in = g_DIControl;
    // The guard clears only when no direction is held, and each move sets it, so one press moves
    // one item however long it is held. Left and right also keep the guard set.
    if (!in.IsUp() && !in.IsDown() && !in.IsLeft() && !in.IsRight()) m_guard = 0;
    // While locked by a decision or the config panel, input is ignored, but the cursor still
    // travels and blinks.
    if (!m_locked && !m_guard) {
        if (in.IsDown()) {
            ++m_cursor;
            m_guard = 1;
            PlayActorSound(StageCommonResources.wavCursor);
        } else if (in.IsUp()) {
            --m_cursor;
            m_guard = 1;
            PlayActorSound(StageCommonResources.wavCursor);
        }
        // The cursor wraps: up from START goes to QUIT, and down from QUIT goes to START.
        if (m_cursor < 0) m_cursor = 3;
        if (m_cursor > 3) m_cursor = 0;
    }
    int32_t x = 0, y = 0;
    ItemPosition(m_cursor, &x, &y);
    int32_t arrivedX = 0, arrivedY = 0;
    PosTo(AXIS_X, static_cast<float>(x - 25), 5.0f, &arrivedX);
    PosTo(AXIS_Y, static_cast<float>(y + 40), 5.0f, &arrivedY);
    // The bar grows only after both axes report arrival, by 32 per frame up to 300 (ten frames,
    // with 288 on the ninth). It drops to 0 while the cursor travels, so it redraws from the left
    // after each move.
    if (arrivedX && arrivedY) {
        m_barLength = m_barLength + 32 > 300 ? 300 : m_barLength + 32;
    } else {
        m_barLength = 0;
    }
    // A triangle wave: about 67 frames from 1 to -1, with the step reversed at each end.
    m_blink += m_blinkStep;
    if (m_blink > 1.0f) {
        m_blink = 1.0f;
        m_blinkStep = -m_blinkStep;
    } else if (m_blink < -1.0f) {
        m_blink = -1.0f;
        m_blinkStep = -m_blinkStep;
    }
    return 1;
}

int CGCmpTitleSelector::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const _TitleResources& r = TitleResources;
    const uint32_t white = 0xFFFFFFFF;
    for (int32_t i = 0; i < 4; ++i) {
        int32_t x = 0, y = 0;
        ItemPosition(i, &x, &y);
        ActorDrawSprite(dg, r.sprItems[i], x, y, 0.0f, 1.0f, 1.0f, white, 0.0f);
    }
    const auto x = static_cast<int32_t>(GetPos(AXIS_X));
    const auto y = static_cast<int32_t>(GetPos(AXIS_Y));
    // The bar is a left cap at x-3, a middle stretched to m_barLength from x, and the same cap
    // mirrored (x scale -1) at x+length+4. At length 0 only the two caps are drawn.
    ActorDrawSprite(dg, r.sprBarLeft, x - 3, y - 4, 0.0f, 1.0f, 1.0f, white, 0.0f);
    if (m_barLength > 0) {
        ActorDrawSprite(dg, r.sprBar, x, y - 4, 0.0f, static_cast<float>(m_barLength), 1.0f, white, 0.0f);
    }
    ActorDrawSprite(dg, r.sprBarLeft, x + m_barLength + 4, y - 4, 0.0f, -1.0f, 1.0f, white, 0.0f);
    return ActorDrawSprite(dg, r.sprCursor, x, y, 0.0f, 1.0f, m_blink, white, 0.0f);
}

int CGCmpTitleSelector::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(LAYER_FLAT, this) : 0;
}

// ---- the scene ----

CGTitle::CGTitle()
    : m_step(0), m_countdown(0), m_demoAvailable(0), m_music(-1), m_pSelector(nullptr), m_pConfig(nullptr),
      m_choice(0), m_choiceIsDemo(0), m_demo(0)
{
}

CGTitle::~CGTitle()
{
    // Qualified, so this class's Release runs and not a virtual override.
    CGTitle::Release();
}

int CGTitle::InitMembers()
{
    CGStageCommon::InitMembers();
    m_step = 0;
    m_countdown = GameRules.DEMO_COUNT;
    m_demoAvailable = 0;
    m_music = -1;
    m_pSelector = nullptr;
    m_pConfig = nullptr;
    m_choice = 0;
    m_choiceIsDemo = 0;
    m_demo = 0;
    // Cleared so a title with no valid demo file keeps no header from before.
    m_demoHeader = RankData();
    return 1;
}

int CGTitle::Release()
{
    // The members are reset before the base Release frees the stage.
    CGTitle::InitMembers();
    return CGStageCommon::Release();
}

int CGTitle::ReadTitleResources()
{
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(kTitleScript, dg, av)) return 0;
    _TitleResources& r = TitleResources;
    // Every index goes back to -1 before the lookups.
    r = _TitleResources();
    auto sprite = [&](const char* name) { return menu::LookUp(dg.GetSpriteHash(), kTitleScript, "Sprite", name); };
    auto object = [&](const char* name) {
        return menu::LookUp(dg.Get3DObjectHash(), kTitleScript, "3Dオブジェクト", name);
    };
    r.bgm = menu::LookUp(av.GetAudioHash(), kTitleScript, "Audio", "BGM");
    r.wavDecide = menu::LookUp(av.GetWavHash(), kTitleScript, "Wav", "Decide");
    r.objBackBall = object("BackBall");
    r.objGround = object("Ground");
    r.sprOrbisel = sprite("Orbisel");
    r.sprZUMPO = sprite("ZUMPO");
    const char* const items[4] = {"START", "CONFIG", "REPLAY", "QUIT"};
    for (int i = 0; i < 4; ++i) r.sprItems[i] = sprite(items[i]);
    r.sprCursor = sprite("Cursor");
    r.sprBarLeft = sprite("BarLeft");
    r.sprBar = sprite("Bar");
    r.sprLetters0 = sprite("Letters0");
    r.sprSmall0 = sprite("Small0");
    r.sprBK = sprite("BK");
    r.sprEND = sprite("END");
    const char* const rect[9] = {"RectLT", "RectRT", "RectLB", "RectRB", "RectTop", "RectBottom", "RectLeft",
                                 "RectRight", "Mask"};
    for (int i = 0; i < 9; ++i) r.sprRect[i] = sprite(rect[i]);
    r.sprCursorArrow = sprite("CursorArrow");
    r.sprLineLeftEdge = sprite("LineLeftEdge");
    r.sprLineRightEdge = sprite("LineRightEdge");
    r.sprLineCenter = sprite("LineCenter");
    // The fonts are built from letter sprites, so this has to follow their lookups.
    menu::FillLargeFont(r.largeFont, r.sprLetters0, r.sprBK, r.sprEND);
    menu::FillSmallFont(r.smallFont, r.sprSmall0);
    // m_music stays -1 when the script has no BGM, and then ApplyMusicSwitch does nothing.
    m_music = r.bgm;
    return 1;
}

void CGTitle::SetDemoRefused(int32_t refused)
{
    g_demoRefused = refused;
}

// A demo needs the magic, records flag 1 and at least one whole record:
// without records the playback would end at once and leave the character
// select waiting for a player who is not there.
int CGTitle::CheckDemo()
{
    // Cleared first, so each early return leaves the demo off. The result is always 1: a missing,
    // short or bad file only disables the demo.
    m_demoAvailable = 0;
    // Played again, it would fail again each time the title is left idle.
    if (g_demoRefused) return 1;
    FILE* fp = OpenResolved(kDemoFile, "rb");
    if (!fp) return 1;
    uint8_t bytes[RANK_HEADER_BYTES + 20];
    const size_t n = std::fread(bytes, 1, sizeof bytes, fp);
    // Records are counted from the open file past the header, before it is closed.
    const int64_t records = CountReplayRecords(fp, RANK_HEADER_BYTES);
    std::fclose(fp);
    // The playback would refuse it: the title would leave for a demo that never starts.
    if (records > DI_REPLAY_MAX_RECORDS) {
        PrintError("CGTitle::Initialize : %s は %lld フレーム分の大きさがあり、リプレイの上限(%d フレーム)を超えています。"
                   "デモは再生しません。\n",
                   kDemoFile, static_cast<long long>(records), DI_REPLAY_MAX_RECORDS);
        return 1;
    }
    if (n < static_cast<size_t>(RANK_HEADER_BYTES)) return 1;
    DecodeRankHeader(bytes, m_demoHeader);
    if (std::memcmp(m_demoHeader.magic, RANK_MAGIC, sizeof m_demoHeader.magic) != 0) return 1;
    // A file shorter than the header plus 20 bytes counts as having no input record, just like a
    // records flag other than 1.
    if (m_demoHeader.records != 1 || n < sizeof bytes) {
        PrintMessage("CGTitle::Initialize : %s には入力記録がありません。デモは再生しません。\n", kDemoFile);
        return 1;
    }
    m_demoAvailable = 1;
    return 1;
}

int CGTitle::Initialize()
{
    PrintDebug("CGTitle::Initialize : Initializing Title.\n");
    // A fixed seed, so the random sequence from here on is the same each time the title starts.
    MzSrand(123456);
    // Release before the base Initialize drops what an earlier title left; InitMembers then resets
    // the members again.
    Release();
    if (!CGStage::Initialize()) return 0;
    InitMembers();
    // Ends any replay still running from a demo or a replay stage.
    g_DIControl.EndReplay();
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (!state || !state->Initialize(GameRules.SELECTED_CHARACTER)) return 0;

    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) {
        PrintError("CGTitle::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    if (!ReadTitleResources()) {
        PrintError("CGTitle::Initialize : タイトルデータの読み込みに失敗しました。\n");
        return 0;
    }
    m_countdown = GameRules.DEMO_COUNT;
    // Its result is ignored; only m_demoAvailable matters.
    CheckDemo();
    if (!RequestFirst()) return 0;
    return menu::PrerollMusic(m_music, "CGTitle::FirstRequest : ＢＧＭの再生開始に失敗しました。\n",
                              "CGTitle::FirstRequest : ＢＧＭの再生準備に失敗しました。\n");
}

int CGTitle::RequestFirst()
{
    m_pMotionBlur = menu::RequestMotionBlur(this);
    if (!m_pMotionBlur) return 0;

    // The camera stands 30 up and looks 200 units down -Z at the same height.
    const float eye[3] = {0.0f, 30.0f, 0.0f};
    const float target[3] = {0.0f, 30.0f, -200.0f};
    if (!menu::RequestCamera(this, eye, target)) return 0;

    // The unique_ptr frees the ball if Initialize or Request fails; it is released only after
    // Request accepts it.
    auto ball = std::make_unique<CGCmpTitleBackBall>();
    if (!ball->Initialize()) return 0;
    ball->SetPos(0.0f, 0.0f, 0.0f);
    if (!Request(MOVE_BACKGROUND, ball.get())) return 0;
    ball.release();

    if (!RequestInitialized(new (std::nothrow) CGCmpTitleLogo(), MOVE_EFFECT)) return 0;
    // The logo keeps no pointer, but the selector and the config panel are kept for Move.
    auto* selector = new (std::nothrow) CGCmpTitleSelector();
    if (!RequestInitialized(selector, MOVE_EFFECT)) return 0;
    m_pSelector = selector;
    auto* config = new (std::nothrow) CGCmpConfigInput();
    if (!RequestInitialized(config, MOVE_EFFECT)) return 0;
    m_pConfig = config;

    auto mask = std::make_unique<CGCmpBlackMask>();
    if (!mask->Initialize()) return 0;
    // The mask starts in message mode at alpha 0, so the title opens uncovered.
    CGCmpBlackMask::ResetCredits();
    mask->SetMode(MASK_MESSAGE);
    mask->SetMaskAlpha(0);
    if (!Request(MOVE_EFFECT, mask.get())) return 0;
    m_pBlackMask = mask.release();
    return 1;
}

int CGTitle::ApplyMusicSwitch()
{
    CDShowControl* movies = GetDShowControl();
    if (m_music < 0 || !movies) return 1;
    // A switch of 1 starts the music only when IsPlay does not report 1; any other value stops it.
    if (GameRules.BGM_SWITCH == 1) {
        if (movies->IsPlay(m_music) != 1) return menu::StartMusic(m_music, "CGTitle::Move : ＢＧＭの再生開始に失敗しました。\n");
        return 1;
    }
    movies->Stop(m_music);
    return 1;
}

int CGTitle::Leave()
{
    int32_t choice = m_choice;
    // Input during the fade recomputes m_demo as 0. The latched choice is still START, so the run
    // becomes a live START without the replay.
    if (m_choiceIsDemo && m_demo) {
        // The header read at initialisation: the demo plays with its own settings.
        CGTarvoState::GetInstance()->SetReplay(REPLAY_DEMO, kDemoFile, m_demoHeader.jikiLeft, m_demoHeader.credits,
                                               m_demoHeader.rank);
        choice = TITLE_START;
    }
    switch (choice) {
    case TITLE_START:
        SetNextStageCode(STAGE_CHARACTER_SELECT);
        SetLinkCode(STAGE_1);
        break;
    case TITLE_REPLAY: SetNextStageCode(STAGE_SELECT_REPLAY); break;
    case TITLE_QUIT: SetNextStageCode(STAGE_NONE); break;
    default: break;
    }
    // Step 4 is past every branch of Move, so Leave runs only once.
    m_step = 4;
    return 1;
}

int CGTitle::Move(uint32_t ms)
{
    const DICONTROL& in = g_DIControl;
    // Any direction or any of buttons 0 to 30 held counts as input.
    bool input = in.IsLeft() || in.IsRight() || in.IsUp() || in.IsDown();
    for (int b = 0; b <= 30 && !input; ++b) input = in.GetButtonHold(b) != 0;
    const bool configOpen = m_pConfig && m_pConfig->GetInputState() != CONFIG_IDLE;
    // The idle countdown restarts while there is no demo, while the config panel is open, or on
    // any input; the demo triggers only when it reaches 0.
    if (!m_demoAvailable || configOpen || input) {
        m_countdown = GameRules.DEMO_COUNT;
    } else if (m_countdown > 0) {
        --m_countdown;
    }
    m_demo = m_demoAvailable && m_countdown == 0 ? 1 : 0;

    if (m_step == 0) {
        if (!menu::StartMusic(m_music, "CGStage1::FirstRequest : ＢＧＭの再生開始に失敗しました。\n")) return 0;
        m_step = 1;
    }
    if (m_step == 1) {
        // For a demo the choice is START whatever the cursor shows.
        if (in.GetButtonPush(0) || m_demo) {
            const int32_t choice = m_demo ? TITLE_START : m_pSelector->GetCursor();
            // CONFIG stays at step 1; the panel opens only if it is not already open.
            if (choice == TITLE_CONFIG) {
                if (!configOpen) {
                    PlayActorSound(TitleResources.wavDecide);
                    m_pSelector->Lock();
                    if (!m_pConfig->Open()) {
                        PrintError("CGTitle::Move : 設定ウィンドウを開けませんでした。\n");
                        return 0;
                    }
                }
            } else {
                m_choice = choice;
                m_choiceIsDemo = m_demo;
                PlayActorSound(TitleResources.wavDecide);
                m_pSelector->Lock();
                m_pBlackMask->SetMode(MASK_MESSAGE);
                if (choice == TITLE_REPLAY) {
                    // REPLAY fades in the cover and every other choice fades in the mask, both
                    // with 6.
                    m_pBlackMask->FadeInCover(6);
                } else {
                    m_pBlackMask->FadeInMask(6);
                }
                m_step = 2;
            }
        } else if (m_pConfig->GetInputState() == CONFIG_CLOSED) {
            m_pSelector->Unlock();
            m_pConfig->SetInputState(CONFIG_IDLE);
            if (!ApplyMusicSwitch()) return 0;
        }
    }
    // Steps 2 to 4 can pass in one frame once the fade ends; the base Move runs on every call.
    if (m_step == 2 && m_pBlackMask->IsFadeFinished()) m_step = 3;
    if (m_step == 3) Leave();
    return CGStage::Move(ms);
}
