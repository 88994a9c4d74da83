// The character select scene.
#include "game/scenes/CharacterSelect.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpCharacterCamera.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"

#include <memory>

namespace {

// The resource script ReadResources reads for the BGM and for every sprite in kSpriteNames.
const char kScript[] = "Resource/CharacterSelect/CharacterSelect.cfg";

// 1 once left and right have been released since the last switch.
int32_t g_repeatFlag = 1;

// Sprite names in the order of the scene's table: the four backdrops, then the
// portrait halves of Sayuki, Misaki, Zounds and Hitomi.
const char* const kSpriteNames[] = {"Logo", "LogoBG", "CSelect", "CSelectBG", "SAYUKILeft", "SAYUKIRight",
                                    "MISAKILeft", "MISAKIRight", "ZOUNDSLeft", "ZOUNDSRight", "HITOMILeft",
                                    "HITOMIRight"};

// The first portrait of a character in that table, -1 for another code.
int32_t PortraitSlot(int32_t character)
{
    // Each code returns the index of that character's left half; the right half follows it.
    // Misaki, for example, gives 6 (MISAKILeft) and 7 (MISAKIRight).
    switch (character) {
    case CHARACTER_SAYUKI: return 4;
    case CHARACTER_MISAKI: return 6;
    case CHARACTER_ZOUNDS: return 8;
    case CHARACTER_HITOMI: return 10;
    default: return -1;
    }
}

}  // namespace

int32_t CGCharacterSelect::GetRepeatFlag() { return g_repeatFlag; }

// -1 marks music or a sprite that has not been looked up yet.
CGCharacterSelect::CGCharacterSelect() : m_music(-1), m_selected(CHARACTER_SAYUKI), m_pLeft(nullptr), m_pRight(nullptr)
{
    for (int32_t& s : m_sprites) s = -1;
}

CGCharacterSelect::~CGCharacterSelect()
{
    CGCharacterSelect::Release();
}

int CGCharacterSelect::InitMembers()
{
    CGStageCommon::InitMembers();
    m_music = -1;
    m_selected = CHARACTER_SAYUKI;
    for (int32_t& s : m_sprites) s = -1;
    m_pLeft = m_pRight = nullptr;
    return 1;
}

int CGCharacterSelect::Release()
{
    // The members are reset first, so the portrait pointers are dropped before the base class
    // releases the stage.
    CGCharacterSelect::InitMembers();
    return CGStageCommon::Release();
}

int CGCharacterSelect::ReadResources()
{
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(kScript, dg, av)) return 0;
    m_music = menu::LookUp(av.GetAudioHash(), kScript, "Audio", "BGM");
    // Sprites are looked up by name in kSpriteNames order, so that array and the Sprite enum must
    // stay in step.
    for (int32_t i = 0; i < SPRITE_COUNT; ++i) m_sprites[i] = menu::LookUp(dg.GetSpriteHash(), kScript, "Sprite", kSpriteNames[i]);
    return 1;
}

int CGCharacterSelect::Initialize()
{
    PrintDebug("CGCharacterSelect::Initialize : Initializing CharacterSelect.\n");
    // The same fixed seed is set each time the scene starts, so random draws made inside it repeat
    // from run to run.
    MzSrand(123456);
    // Release comes before the base Initialize so nothing from an earlier use of the scene carries
    // over.
    Release();
    if (!CGStage::Initialize()) return 0;
    InitMembers();
    g_repeatFlag = 1;
    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) {
        PrintError("CGCharacterSelect::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    if (!ReadResources()) {
        PrintError("CGCharacterSelect::Initialize : キャラクターセレクトのデータの読み込みに失敗しました。\n");
        return 0;
    }
    // RequestFirst builds the cameras, the mask, the backdrops, the first portraits, the replay
    // mark and the music. Any failure there fails Initialize.
    return RequestFirst();
}

int CGCharacterSelect::RequestFirst()
{
    CGScreenMode* screen = GetScreenMode();
    // Without a screen mode the projections use an aspect ratio of 1.
    const float aspect = screen ? screen->GetAspectRatio() : 1.0f;
    m_pMotionBlur = menu::RequestMotionBlur(this);
    if (!m_pMotionBlur) return 0;

    // release() is called only after Request has succeeded, so on any earlier failure unique_ptr
    // deletes the component.
    auto common = std::make_unique<CGCmpCamera>();
    if (!common->Initialize() || !common->SetUp(0.0f, 1.0f, 0.0f) || !common->SetPers(45.0f, aspect, 1.0f, 10000.0f) ||
        !Request(MOVE_CAMERA, common.get()))
        return 0;
    // This camera is kept so its eye and target can be set last, after everything else has been
    // requested.
    CGCmpCamera* first = common.release();

    auto character = std::make_unique<CGCmpCharacterCamera>();
    if (!character->Initialize() || !character->SetEye(0.0f, 15.0f, 640.0f) ||
        !character->SetTarget(0.0f, 0.0f, 0.0f) || !character->SetUp(0.0f, 1.0f, 0.0f) ||
        !character->SetPers(45.0f, aspect, 1.0f, 10000.0f) || !Request(MOVE_CAMERA, character.get()))
        return 0;
    character.release();

    auto mask = std::make_unique<CGCmpBlackMask>();
    if (!mask->Initialize() || !Request(MOVE_FRAMECONTROL, mask.get())) return 0;
    m_pBlackMask = mask.release();
    m_pBlackMask->SetMode(MASK_MESSAGE);
    // The mask starts fully opaque at 255, and FadeOutMask(6) then uncovers the scene.
    if (!m_pBlackMask->SetMaskAlpha(255)) {
        PrintError("CGCharacterSelect::FirstRequest : マスクのα値設定に失敗しました。\n");
        return 0;
    }
    if (!m_pBlackMask->FadeOutMask(6)) {
        PrintError("CGCharacterSelect::FirstRequest : フェードアウト開始に失敗しました。\n");
        return 0;
    }

    struct Backdrop {
        int32_t sprite;
        float x, y, sx, sy;
    };
    // The two BG sprites get scales of 800 x 80 and 800 x 400 at x 0. The CSelect and Logo sprites
    // sit at x 400 with scale 1.
    const Backdrop backdrops[] = {{m_sprites[CSELECT_BG], 0, 0, 800, 80},
                                  {m_sprites[CSELECT], 400, 40, 1, 1},
                                  {m_sprites[LOGO_BG], 0, 80, 800, 400},
                                  {m_sprites[LOGO], 400, 280, 1, 1}};
    for (const Backdrop& b : backdrops) {
        if (!menu::RequestSprite(this, b.sprite, b.x, b.y, 0.0f, b.sx, b.sy, LAYER_BACKGRAPHIC2D, MOVE_BACKGROUND)) return 0;
    }
    // A delta of 0 shows the current character's portraits without moving the selection or playing
    // the cursor sound.
    if (!ChangeSelectedCharacter(0)) return 0;
    // The mark is placed at the same point as the character camera's eye.
    if (!RequestReplayMark(0.0f, 15.0f, 640.0f)) {
        // The text as it has always been logged.
        PrintError("CGEnding::FirstRequest : リプレイマークの表示に失敗しました。\n");
        return 0;
    }
    if (!menu::PrerollMusic(m_music, "CGCharacterSelect::FirstRequest : ＢＧＭの再生開始に失敗しました。\n",
                            "CGCharacterSelect::FirstRequest : ＢＧＭの再生準備に失敗しました。\n"))
        return 0;
    first->SetEye(0.0f, 30.0f, 0.0f);
    first->SetTarget(0.0f, 30.0f, -200.0f);
    return 1;
}

int CGCharacterSelect::ChangeSelectedCharacter(int32_t delta)
{
    if (delta != 0) {
        m_selected += delta;
        // The selection wraps over the codes 0 to 3: 3 + 1 becomes 0 and 0 - 1 becomes 3.
        if (m_selected > 3) m_selected = 0;
        if (m_selected < 0) m_selected = 3;
    }
    // The outgoing portraits stop moving and fade at -0.05 per step with fade-kill set. The new
    // pair is requested at once, so both pairs can be on screen during a switch.
    for (CGCmpSimpleESP* old : {m_pLeft, m_pRight}) {
        if (!old) continue;
        old->StopMove();
        old->SetAlphaVel(-0.05f);
        old->SetFadeKill(1);
    }
    m_pLeft = m_pRight = nullptr;
    // A code outside the four characters fails, and no new portraits are requested.
    const int32_t slot = PortraitSlot(m_selected);
    if (slot < 0) {
        PrintError("CGCharacterSelect::ChangeSelectedCharacter : 不正なコード（%d）が指定されました。\n", m_selected);
        return 0;
    }
    for (int32_t side = 0; side < 2; ++side) {
        // The sprite index is PORTRAITS + slot - 4 + side. Zounds, at slot 8, gives 8 (ZOUNDSLeft)
        // and 9 (ZOUNDSRight). The left half starts at x -400 and the right half at x 800, both at
        // y 80.
        CGCmpSimpleESP* p = menu::RequestSprite(this, m_sprites[PORTRAITS + slot - 4 + side], side ? 800.0f : -400.0f,
                                                80.0f, 0.0f, 1.0f, 1.0f, LAYER_ALPHA2D, MOVE_EFFECT);
        if (!p) return 0;
        // Each portrait fades in from 0.1 at 0.05 per step.
        p->SetAlpha(0.1f);
        p->SetAlphaVel(0.05f);
        (side ? m_pRight : m_pLeft) = p;
    }
    // The cursor sound plays only for a real switch, and only when it was loaded (index >= 0).
    if (delta != 0 && StageCommonResources.wavCursor >= 0 && !PlayActorSound(StageCommonResources.wavCursor)) {
        PrintError("CGCharacterSelect::ChangeSelectedCharacter : SEの再生開始に失敗しました。index=%d\n",
                   StageCommonResources.wavCursor);
        return 0;
    }
    return 1;
}

int CGCharacterSelect::Move(uint32_t ms)
{
    const DICONTROL& in = g_DIControl;
    switch (GetEventStep()) {
    case 0:
        if (!menu::StartMusic(m_music, "CGCharacterSelect::Move : ＢＧＭの再生開始に失敗しました。\n")) return 0;
        NextEventStep();
        break;
    case 1: {
        // Right wins when both directions are held.
        if (in.IsRight() && g_repeatFlag) {
            if (!ChangeSelectedCharacter(1)) {
                PrintError("CGCharacterSelect::Move : 次キャラクタの選択に失敗しました。\n");
                return 0;
            }
            g_repeatFlag = 0;
        } else if (in.IsLeft() && g_repeatFlag) {
            if (!ChangeSelectedCharacter(-1)) {
                PrintError("CGCharacterSelect::Move : 前キャラクタの選択に失敗しました。\n");
                return 0;
            }
            g_repeatFlag = 0;
        }
        // The flag is re-armed only when both directions are up, so a held direction switches just
        // once.
        if (!in.IsLeft() && !in.IsRight()) g_repeatFlag = 1;
        // Every frame the portraits are driven toward x 0 and x 400, with 50 as the PosTo
        // argument.
        if (m_pLeft) m_pLeft->PosTo(AXIS_X, 0.0f, 50.0f);
        if (m_pRight) m_pRight->PosTo(AXIS_X, 400.0f, 50.0f);
        int32_t sound = -1;
        // Button 0 confirms and leaves the link code as it was. Buttons 1 and 2 set STAGE_TITLE
        // first; the run state is set in step 2 in both cases.
        if (in.GetButtonPush(0)) {
            sound = StageCommonResources.wavCursorDecide;
            NextEventStep();
        } else if (in.GetButtonPush(1) || in.GetButtonPush(2)) {
            if (!SetLinkCode(STAGE_TITLE)) {
                PrintError("CGCharacterSelect::Move : LinkStageCodeの設定に失敗しました。\n");
                return 0;
            }
            sound = StageCommonResources.wavCursor;
            NextEventStep();
        }
        if (sound >= 0 && !PlayActorSound(sound)) {
            PrintError("CGCharacterSelect::Move : SEの再生開始に失敗しました。index=%d\n", sound);
            return 0;
        }
        break;
    }
    case 2: {
        CGTarvoState* state = CGTarvoState::GetInstance();
        // A replay keeps the settings SetReplay installed. Live play goes through Initialize,
        // which resets them to the rule defaults.
        const int ok = state->GetReplayType() != REPLAY_NONE ? state->InitializeToReplay(m_selected)
                                                             : state->Initialize(m_selected);
        if (!ok) {
            PrintError("CGCharacterSelect::Move : キャラクタ選択に失敗しました。index=%d\n", m_selected);
            return 0;
        }
        m_pBlackMask->SetMode(MASK_MESSAGE);
        // The mask fades in over 5, and step 3 waits for it to finish.
        m_pBlackMask->PrepareResult();
        m_pBlackMask->FadeInMask(5);
        NextEventStep();
        break;
    }
    case 3:
        if (m_pBlackMask->IsFadeFinished()) NextEventStep();
        break;
    case 4:
        // The next stage is taken from the link code only after the fade, then the link code is
        // cleared to -1.
        SetNextStageCode(GetLinkCode());
        if (!SetLinkCode(-1)) {
            PrintError("CGCharacterSelect::Move : リンクステージコードの設定に失敗しました。\n");
            return 0;
        }
        NextEventStep();
        break;
    default:
        break;
    }
    // The base Move runs every frame, whatever the step.
    return CGStage::Move(ms);
}
