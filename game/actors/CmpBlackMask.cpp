/*
 * Runs a full-screen black mask for messages, stage results, the game-over continue question and
 * pause. Two alphas fade by per-move steps: the mask, and a cover drawn on top of everything. The
 * mode chooses which panel is drawn between them. Move reads continue and pause input only while
 * both fades are still, and it drops the mode to MASK_NONE once the mask has faded to 0. Credits
 * and the result figures are file globals that outlive the component. ResetCredits restores them,
 * and PrepareResult must run before a result is shown so DrawResult has its figures.
 */
#include "game/actors/CmpBlackMask.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/input/DIControl.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {

constexpr int32_t kLayer = 28;
constexpr uint32_t kWhite = 0xFFFFFF;

// Outlive the scenes.
int32_t g_clearBonus = 0;
int32_t g_itemBonus = 0;
int64_t g_resultScore = 0;
// Stays 3 until ResetCredits sets it to the rules' DEFAULT_CREDIT_LAST.
int32_t g_creditsLeft = 3;

// Steps a fading alpha; a step that reaches either end stops there.
void StepAlpha(int32_t& alpha, int32_t& step)
{
    // A zero step means no fade is running, and IsFadeFinished relies on the step being cleared at
    // either end. Example: alpha 252 with step 6 gives 258, which clamps to 255 and clears the
    // step.
    if (step == 0) return;
    alpha += step;
    if (alpha < 0) {
        alpha = 0;
        step = 0;
    } else if (alpha > 255) {
        alpha = 255;
        step = 0;
    }
}

int32_t Abs(int32_t n) { return n < 0 ? -n : n; }

}  // namespace

int CGCmpBlackMask::ResetCredits()
{
    g_clearBonus = 0;
    g_itemBonus = 0;
    g_resultScore = 0;
    g_creditsLeft = GameRules.DEFAULT_CREDIT_LAST;
    return 1;
}

int32_t CGCmpBlackMask::GetCreditsLeft() { return g_creditsLeft; }
int CGCmpBlackMask::SetCreditsLeft(int32_t credits) { g_creditsLeft = credits; return 1; }
int32_t CGCmpBlackMask::GetResultClearBonus() { return g_clearBonus; }
int32_t CGCmpBlackMask::GetResultItemBonus() { return g_itemBonus; }
int64_t CGCmpBlackMask::GetResultScore() { return g_resultScore; }

CGCmpBlackMask::CGCmpBlackMask()
{
    CGCmpBlackMask::InitMembers();
}

CGCmpBlackMask::~CGCmpBlackMask() = default;

int CGCmpBlackMask::InitMembers()
{
    m_mode = MASK_NONE;
    m_maskAlpha = 0;
    m_maskStep = 0;
    m_coverAlpha = 0;
    m_coverStep = 0;
    // Continue starts on yes (1), and pause starts on return to game (0).
    m_continueChoice = 1;
    m_pauseChoice = 0;
    return 1;
}

int CGCmpBlackMask::ReleaseMembers()
{
    // The qualified call always reaches this class's version, and it resets these fields before
    // the base class releases its own.
    CGCmpBlackMask::InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpBlackMask::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    return CGCmpBlackMask::InitMembers();
}

int CGCmpBlackMask::PrepareResult()
{
    g_clearBonus = GameRules.CLEAR_BONUS;
    CGStageCommon* stage = StageCommonOf(this);
    const int64_t items = stage ? static_cast<int64_t>(stage->GetItemCount()) : 0;
    // Example: 7 items at a ratio of 100 give 700. The product is taken in 64 bits, then cast to
    // 32.
    g_itemBonus = static_cast<int32_t>(items * GameRules.ITEM_BONUS_RATIO);
    CGTarvoState* state = CGTarvoState::GetInstance();
    g_resultScore = state ? state->GetScore() : 0;
    return 1;
}

int CGCmpBlackMask::SetMode(int32_t mode)
{
    m_mode = mode;
    // Each mode change puts both menu cursors back on their defaults.
    m_continueChoice = 1;
    m_pauseChoice = 0;
    return 1;
}

int32_t CGCmpBlackMask::GetMode() { return m_mode; }
int CGCmpBlackMask::SetMaskAlpha(int32_t alpha) { m_maskAlpha = alpha; return 1; }
int32_t CGCmpBlackMask::GetMaskAlpha() { return m_maskAlpha; }
int CGCmpBlackMask::SetCoverAlpha(int32_t alpha) { m_coverAlpha = alpha; return 1; }
int32_t CGCmpBlackMask::GetCoverAlpha() { return m_coverAlpha; }
int CGCmpBlackMask::SetMaskStep(int32_t step) { m_maskStep = step; return 1; }
// The sign is forced negative, so FadeOutMask(6) and FadeOutMask(-6) both fade toward 0.
int CGCmpBlackMask::FadeOutMask(int32_t n) { m_maskStep = -Abs(n); return 1; }
int CGCmpBlackMask::SetCoverStep(int32_t step) { m_coverStep = step; return 1; }
int CGCmpBlackMask::FadeOutCover(int32_t n) { m_coverStep = -Abs(n); return 1; }
// Returns 1 only when both fades have stopped at an end or were never started.
int CGCmpBlackMask::IsFadeFinished() { return m_maskStep == 0 && m_coverStep == 0 ? 1 : 0; }
int CGCmpBlackMask::IsCoverOpaque() { return m_coverAlpha == 255 ? 1 : 0; }

int CGCmpBlackMask::Move(uint32_t, float)
{
    // Input and the end of the mask are handled only while no fade runs, so a panel never reacts
    // during its own fade.
    if (m_maskStep == 0 && m_coverStep == 0) {
        // A mask that has faded out ends whatever mode it showed. The return skips the alpha steps
        // and the frame count below.
        if (m_maskAlpha == 0) {
            m_mode = MASK_NONE;
            return 1;
        }
        if (m_mode == MASK_CONTINUE && !MoveContinue()) {
            PrintError("CGCmpBlackMask::Move : ゲームオーバーの制御に失敗しました。\n");
            return 0;
        }
        if (m_mode == MASK_PAUSE && !MovePause()) {
            PrintError("CGCmpBlackMask::Move : ポーズの制御に失敗しました。\n");
            return 0;
        }
    }
    // The steps run after the input, so a fade started by a press already moves in this same call.
    StepAlpha(m_maskAlpha, m_maskStep);
    StepAlpha(m_coverAlpha, m_coverStep);
    CountUpFrame();
    return 1;
}

int CGCmpBlackMask::MoveContinue()
{
    const DICONTROL& in = g_DIControl;
    const int32_t before = m_continueChoice;
    // Right picks no (0) and left picks yes (1). If both are held, left wins because it is checked
    // last.
    if (in.IsRight()) m_continueChoice = 0;
    if (in.IsLeft()) m_continueChoice = 1;
    if (m_continueChoice != before) PlayActorSound(StageCommonResources.wavCursor);
    // A push of button 0 confirms, and the decide sound plays for either answer.
    if (!in.GetButtonPush(0)) return 1;
    PlayActorSound(StageCommonResources.wavCursorDecide);
    if (m_continueChoice == 0) {
        // No fades the cover in to 255 at 6 per move, which IsCoverOpaque then reports. The mask
        // stays up meanwhile.
        m_coverStep = 6;
    } else if (g_creditsLeft > 0) {
        // Kept as the game has it: "yes" without credits does nothing.
        CGTarvoState* state = CGTarvoState::GetInstance();
        // Yes refills lives from their setting, fades the mask out and spends one credit.
        if (state) state->SetJikiLeft(state->GetJikiLeftSetting());
        FadeOutMask(6);
        --g_creditsLeft;
    }
    return 1;
}

int CGCmpBlackMask::MovePause()
{
    // This repeats Move's check, so the method is inert if called during a fade.
    if (m_maskStep != 0 || m_coverStep != 0) return 1;
    const DICONTROL& in = g_DIControl;
    const int32_t before = m_pauseChoice;
    if (in.IsUp()) m_pauseChoice = 0;
    if (in.IsDown()) m_pauseChoice = 1;
    if (m_pauseChoice != before) PlayActorSound(StageCommonResources.wavCursor);
    if (!in.GetButtonPush(0)) return 1;
    // Give up (1) plays the decide sound and fades the cover in. Return (0) fades the mask out
    // without a sound.
    if (m_pauseChoice == 1) {
        PlayActorSound(StageCommonResources.wavCursorDecide);
        m_coverStep = 6;
    } else {
        FadeOutMask(6);
    }
    return 1;
}

int CGCmpBlackMask::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    if (layer != kLayer) return 1;
    const int32_t vw = VirtualW(), vh = VirtualH();
    // Scales the mask sprite by an eighth of the virtual size on each axis; 640x480 gives 80 and
    // 60.
    const float sx = static_cast<float>(vw / 8), sy = static_cast<float>(vh / 8);
    const _StageCommonResources& r = StageCommonResources;
    {
        ZBufferOff z(dg);
        // The panels of the continue and pause questions sit on a lighter mask.
        const int32_t dimmed = (m_mode == MASK_CONTINUE || m_mode == MASK_PAUSE) ? m_maskAlpha * 180 / 255
                                                                                 : m_maskAlpha;
        ActorDrawSprite(dg, r.sprBlackMask, 0, 0, 0.0f, sx, sy, ActorColor(dimmed, kWhite), 0.0f);
        ActorDrawSprite(dg, r.sprMaskLogo, 20, 20, 0.0f, 1.0f, 1.0f, ActorColor(m_maskAlpha, kWhite), 0.0f);
        CGTarvoState* state = CGTarvoState::GetInstance();
        int32_t picture = -1;
        // Characters 0 to 3 pick their picture. Any other value, or no state, leaves -1, which
        // skips the draw.
        switch (state ? state->GetCharacter() : -1) {
        case 0: picture = r.sprMaskCharacterZ; break;
        case 1: picture = r.sprMaskCharacterS; break;
        case 2: picture = r.sprMaskCharacterM; break;
        case 3: picture = r.sprMaskCharacterH; break;
        default: break;
        }
        ActorDrawSprite(dg, picture, vw - 20, vh - 20, 0.0f, 1.0f, 1.0f, ActorColor(m_maskAlpha, kWhite), 0.0f);
    }
    switch (m_mode) {
    case MASK_MESSAGE: DrawMessage(layer); break;
    case MASK_RESULT: DrawResult(layer); break;
    case MASK_CONTINUE: DrawContinue(layer); break;
    case MASK_PAUSE: DrawPause(layer); break;
    default: break;
    }
    // The cover is drawn last, over the panel, so fading it in hides everything beneath it.
    ZBufferOff z(dg);
    return ActorDrawSprite(dg, r.sprBlackMask, 0, 0, 0.0f, sx, sy, ActorColor(m_coverAlpha, kWhite), 0.0f);
}

int CGCmpBlackMask::DrawMessage(int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    // These return 1 on another layer or without graphics, while Draw returns 0 when it has no
    // graphics.
    if (!dg || layer != kLayer) return 1;
    ZBufferOff z(dg);
    return ActorDrawSprite(dg, StageCommonResources.sprMaskMessage, HalfVW(), HalfVH(), 0.0f, 1.0f, 1.0f,
                           ActorColor(m_maskAlpha, kWhite), 0.0f);
}

int CGCmpBlackMask::DrawResult(int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    ZBufferOff z(dg);
    const _StageCommonResources& r = StageCommonResources;
    const int32_t cx = HalfVW(), cy = HalfVH();
    const uint32_t c = ActorColor(m_maskAlpha, kWhite);
    ActorDrawSprite(dg, r.sprStageClear, cx, cy, 0.0f, 1.0f, 1.0f, c, 0.0f);
    // All three figures use the sprClear_0 digit series, with 12 digits at 10-pixel spacing.
    ActorDrawNumber(dg, r.sprClear_0, cx + 8, cy - 24, 10, g_clearBonus, 12, c, 0.0f);
    ActorDrawNumber(dg, r.sprClear_0, cx + 8, cy - 8, 10, g_itemBonus, 12, c, 0.0f);
    ActorDrawNumber(dg, r.sprClear_0, cx + 8, cy + 24, 10, g_resultScore, 12, c, 0.0f);
    return ActorDrawSprite(dg, r.sprClickToNext, cx + 120, cy + 70, 0.0f, 1.0f, 1.0f, ActorColor(m_maskAlpha, 0xFFD0D0),
                           0.0f);
}

int CGCmpBlackMask::DrawContinue(int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    ZBufferOff z(dg);
    const _StageCommonResources& r = StageCommonResources;
    const int32_t cx = HalfVW(), cy = HalfVH();
    const uint32_t c = ActorColor(m_maskAlpha, kWhite);
    ActorDrawSprite(dg, r.sprGameOver, cx, cy, 0.0f, 1.0f, 1.0f, c, 0.0f);
    // Credits are drawn with two digits at 9-pixel spacing.
    ActorDrawNumber(dg, r.sprClear_0, cx + 42, cy + 37, 9, g_creditsLeft, 2, c, 0.0f);
    // Only the current answer's sprite is drawn: yes at the left or no at the right.
    if (m_continueChoice == 1) return ActorDrawSprite(dg, r.sprGO_Yes, cx - 41, cy + 6, 0.0f, 1.0f, 1.0f, c, 0.0f);
    return ActorDrawSprite(dg, r.sprGO_No, cx + 10, cy + 6, 0.0f, 1.0f, 1.0f, c, 0.0f);
}

int CGCmpBlackMask::DrawPause(int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    ZBufferOff z(dg);
    const _StageCommonResources& r = StageCommonResources;
    const int32_t cx = HalfVW(), cy = HalfVH();
    const uint32_t white = ActorColor(m_maskAlpha, kWhite);
    const uint32_t red = ActorColor(m_maskAlpha, 0xFF0000);
    ActorDrawSprite(dg, r.sprPause, cx, cy - 32, 0.0f, 1.0f, 1.0f, white, 0.0f);
    // The selected item is tinted red and the other stays white, both at the mask's alpha.
    ActorDrawSprite(dg, r.sprRetToGame, cx, cy, 0.0f, 1.0f, 1.0f, m_pauseChoice == 0 ? red : white, 0.0f);
    return ActorDrawSprite(dg, r.sprGiveUpGame, cx, cy + 32, 0.0f, 1.0f, 1.0f, m_pauseChoice == 1 ? red : white, 0.0f);
}

int CGCmpBlackMask::DrawQueue()
{
    CGStage* stage = GetStage();
    // Registers only layer 28, and Draw ignores any other layer.
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
