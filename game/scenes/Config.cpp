// The title's config panel and the config scene.
#include "game/scenes/Config.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpBlackMask.h"
#include "game/app/GameRules.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "game/scenes/Title.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/kit/CmpSpriteText.h"

#include <cstdio>
#include <memory>

namespace {

// The leading blanks are part of the labels.
const char* const kLabels[CONFIG_LABELS] = {"     -CONFIG-", " CREDIT", " BGM", " MOVIE TEXTURE", " MOTION BLUR", " EXIT"};

// The panel grows to 500 x 230 in steps of 50, width first. The width takes 10 frames, and the
// height 5 (50, 100, 150, 200, then clamped to 230).
constexpr int32_t kFrameWidth = 500;
constexpr int32_t kFrameHeight = 230;
constexpr int32_t kFrameStep = 50;
// The layer for the label and value texts, above the frame's layer 20.
constexpr int32_t kTextLayer = 27;

// Falls back to the rules' surface size when there is no screen mode; Move_Initialize uses it to
// centre the frame.
int32_t ScreenW()
{
    CGScreenMode* s = GetScreenMode();
    return s ? s->GetSurfaceWidth() : GameRules.SURFACE_WIDTH;
}

int32_t ScreenH()
{
    CGScreenMode* s = GetScreenMode();
    return s ? s->GetSurfaceHeight() : GameRules.SURFACE_HEIGHT;
}

}  // namespace

// The panel is left idle, with no components, until Open.
CGCmpConfigInput::CGCmpConfigInput()
{
    CGCmpConfigInput::InitMembers();
}

CGCmpConfigInput::~CGCmpConfigInput() = default;

int CGCmpConfigInput::InitMembers()
{
    m_inputState = CONFIG_IDLE;
    m_cursor = CONFIG_CREDIT;
    m_leftRightFlag = 0;
    m_upDownFlag = 0;
    m_pFrame = nullptr;
    m_frameWidth = 0;
    m_frameHeight = 0;
    for (int32_t i = 0; i < CONFIG_LABELS; ++i) m_labels[i] = m_values[i] = nullptr;
    m_pArrow = nullptr;
    return 1;
}

int CGCmpConfigInput::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    return InitMembers();
}

int CGCmpConfigInput::SetInputState(int32_t state) { m_inputState = state; return 1; }
int32_t CGCmpConfigInput::GetInputState() { return m_inputState; }
// Open only sets the state; the frame is built on the next Move, in CONFIG_INITIALIZE.
int CGCmpConfigInput::Open() { m_inputState = CONFIG_INITIALIZE; return 1; }
int CGCmpConfigInput::Move_NOP() { return 1; }
int CGCmpConfigInput::Move_Closed() { return 1; }

CGCmpSpriteText* CGCmpConfigInput::GetValueText(int32_t line) const
{
    return line >= 0 && line + 1 < CONFIG_LABELS ? m_values[line + 1] : nullptr;
}

int CGCmpConfigInput::Move(uint32_t, float step)
{
    // A handler may change m_inputState; the new state's handler runs on the next Move. The normal
    // path is IDLE, INITIALIZE, OPENING, INPUT, CLOSING, CLOSED.
    switch (m_inputState) {
    case CONFIG_IDLE:
        if (!Move_NOP()) {
            PrintError("CGCmpConfigInput::Move : Move_NOP()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    case CONFIG_INITIALIZE:
        if (!Move_Initialize()) {
            PrintError("CGCmpConfigInput::Move : Move_Initialize()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    case CONFIG_OPENING:
        if (!Move_Opening()) {
            PrintError("CGCmpConfigInput::Move : Move_Opening()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    case CONFIG_INPUT:
        if (!Move_Input()) {
            PrintError("CGCmpConfigInput::Move : Move_Input()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    // The class names of these two lines are as they have always been logged.
    case CONFIG_CLOSING:
        if (!Move_Closing()) {
            PrintError("CGCmpNameIInput::Move : Move_Closing()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    case CONFIG_CLOSED:
        if (!Move_Closed()) {
            PrintError("CGCmpNameIInput::Move : Move_Closed()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    default:
        PrintError("CGCmpConfigInput::Move : 状態値が不正です。(m_lInputState=%d)\n", m_inputState);
        // An unknown state is logged but does not fail; movement still runs below.
        break;
    }
    // Movement and the frame count run every frame, whatever the state.
    if (!CalculateNextState(step)) {
        PrintError("CGCmpConfigInput::Move : 移動に失敗しました。\n");
        return 0;
    }
    CountUpFrame();
    return 1;
}

int CGCmpConfigInput::Move_Initialize()
{
    m_cursor = CONFIG_CREDIT;
    m_frameWidth = m_frameHeight = 0;
    const _TitleResources& r = TitleResources;
    auto frame = std::make_unique<CGCmpSpriteRect>();
    if (!GetStage() || !frame->Initialize()) return 0;
    frame->SetSprites(r.sprRect[0], r.sprRect[1], r.sprRect[2], r.sprRect[3], r.sprRect[4], r.sprRect[5], r.sprRect[6],
                      r.sprRect[7], r.sprRect[8]);
    // The frame is centred at half the surface size and starts at 0 x 0; Move_Opening grows it.
    frame->SetPos(static_cast<float>(ScreenW() / 2), static_cast<float>(ScreenH() / 2), 1.0f);
    frame->SetWidth(0);
    frame->SetHeight(0);
    frame->SetFillAlpha(200);
    frame->SetLayer(20);
    // release() comes after Request has succeeded, so a failed Request lets unique_ptr delete the
    // frame.
    if (!GetStage()->Request(MOVE_EFFECT, frame.get())) return 0;
    m_pFrame = frame.release();
    m_inputState = CONFIG_OPENING;
    return 1;
}

int CGCmpConfigInput::Move_Opening()
{
    // The height grows only once the width has reached 500.
    if (m_frameWidth < kFrameWidth) {
        m_frameWidth = m_frameWidth + kFrameStep > kFrameWidth ? kFrameWidth : m_frameWidth + kFrameStep;
    } else if (m_frameHeight < kFrameHeight) {
        m_frameHeight = m_frameHeight + kFrameStep > kFrameHeight ? kFrameHeight : m_frameHeight + kFrameStep;
    }
    if (m_pFrame) {
        m_pFrame->SetWidth(m_frameWidth);
        m_pFrame->SetHeight(m_frameHeight);
    }
    // The texts and the arrow are created only on the frame where the panel reaches full size, and
    // only once, because the state then moves on.
    if (m_frameWidth < kFrameWidth || m_frameHeight < kFrameHeight) return 1;

    CGStage* stage = GetStage();
    const int32_t* font = TitleResources.largeFont;
    for (int32_t i = 0; i < CONFIG_LABELS; ++i) {
        // Rows lie 32 pixels apart from y 140, with labels at x 150 and values at x 550 on the
        // same rows.
        m_labels[i] = stage->RequestText(font, kLabels[i], 150, 140 + 32 * i, 20, 0.5f, 0.5f, kTextLayer);
        if (!m_labels[i]) {
            PrintError("CGCmpConfigInput::Move_Opening : テキスト[%s]のコンポーネントを作れませんでした。\n", kLabels[i]);
            return 0;
        }
        // The title row and the last row get their own colours.
        if (i == 0) m_labels[i]->SetColor(0xFF8080);
        if (i == CONFIG_LABELS - 1) m_labels[i]->SetColor(0xFFFF00);
    }
    for (int32_t i = 0; i < CONFIG_LABELS; ++i) {
        // Values start empty; UpdateValueText fills them just below.
        m_values[i] = stage->RequestText(font, "", 550, 140 + 32 * i, 20, 0.5f, 0.5f, kTextLayer);
        if (!m_values[i]) {
            PrintError("CGCmpConfigInput::Move_Opening : [%d]番目の設定値文字列を用意できませんでした。\n", i);
            return 0;
        }
    }
    if (!UpdateValueText()) {
        PrintError("CGCmpConfigInput::Move_Opening : 設定値テキストの内容更新に失敗しました。\n");
        return 0;
    }
    // The arrow appears at the origin, and UpdateCursorState puts it on the cursor row before
    // input starts.
    m_pArrow = menu::RequestSprite(stage, TitleResources.sprCursorArrow, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 20, MOVE_EFFECT);
    if (!m_pArrow || !UpdateCursorState()) {
        PrintError("CGCmpConfigInput::Move_Opening : カーソルの状態更新に失敗しました。\n");
        return 0;
    }
    m_inputState = CONFIG_INPUT;
    return 1;
}

int CGCmpConfigInput::Move_Input()
{
    const DICONTROL& in = g_DIControl;
    // Each axis has an edge flag. A direction acts only if its pair has been released since it
    // last acted, so holding a direction acts once.
    if (!in.IsLeft() && !in.IsRight()) m_leftRightFlag = 1;
    if (!in.IsUp() && !in.IsDown()) m_upDownFlag = 1;

    if (m_upDownFlag) {
        if (in.IsUp()) {
            PlayActorSound(StageCommonResources.wavCursor);
            // The cursor wraps between CREDIT and EXIT, so the title row can never be selected; up
            // from CREDIT goes to EXIT.
            m_cursor = m_cursor == CONFIG_CREDIT ? CONFIG_EXIT : m_cursor - 1;
            m_upDownFlag = 0;
        } else if (in.IsDown()) {
            PlayActorSound(StageCommonResources.wavCursor);
            m_cursor = m_cursor == CONFIG_EXIT ? CONFIG_CREDIT : m_cursor + 1;
            m_upDownFlag = 0;
        }
    }

    if (m_leftRightFlag && (in.IsLeft() || in.IsRight())) {
        m_leftRightFlag = 0;
        const int32_t delta = in.IsRight() ? 1 : -1;
        int32_t* value = nullptr;
        // Only the three switches get a pointer. CREDIT is handled on its own below, and on EXIT
        // left and right change nothing.
        switch (m_cursor) {
        case CONFIG_BGM: value = &GameRules.BGM_SWITCH; break;
        case CONFIG_MOVIE_TEXTURE: value = &GameRules.MOVIE_TEXTURE; break;
        case CONFIG_MOTION_BLUR: value = &GameRules.STAGE_MOTION_BLUR; break;
        default: break;
        }
        int32_t before = 0, after = 0;
        if (m_cursor == CONFIG_CREDIT) {
            before = GameRules.DEFAULT_CREDIT_LAST;
            after = before + delta;
            // Credits are clamped to 0 to 9. Right at 9 stays at 9, so no sound plays.
            after = after < 0 ? 0 : (after > 9 ? 9 : after);
            GameRules.DEFAULT_CREDIT_LAST = after;
        } else if (value) {
            before = *value;
            // A switch does not toggle: right sets 1 and left sets 0. Repeating the same direction
            // changes nothing and plays no sound.
            after = delta > 0 ? 1 : 0;
            *value = after;
        }
        // The cursor sound plays only when the value really changed.
        if (after != before) PlayActorSound(StageCommonResources.wavCursor);
    }

    // Closing takes button 0 with the cursor on EXIT; the button does nothing on the other rows.
    if (g_DIControl.GetButtonPush(0) && m_cursor == CONFIG_EXIT) {
        m_inputState = CONFIG_CLOSING;
        PlayActorSound(StageCommonResources.wavCursorDecide);
    }
    if (!UpdateCursorState()) {
        PrintError("CGCmpConfigInput::Move_Input : UpdateCursorState()に失敗しました。\n");
        return 0;
    }
    if (!UpdateValueText()) {
        PrintError("CGCmpConfigInput::Move_Input : UpdateValueText()に失敗しました。\n");
        return 0;
    }
    // The setting is pushed every input frame, so the game-over panel's credits follow it.
    CGCmpBlackMask::SetCreditsLeft(GameRules.DEFAULT_CREDIT_LAST);
    return 1;
}

int CGCmpConfigInput::UpdateCursorState()
{
    if (!m_pArrow) return 0;
    // The arrow follows the cursor at the same 32-pixel row pitch as the texts.
    m_pArrow->SetPos(163.0f, static_cast<float>(172 + 32 * m_cursor), 0.0f);
    return 1;
}

int CGCmpConfigInput::UpdateValueText()
{
    char credit[16];
    std::snprintf(credit, sizeof credit, "%d", GameRules.DEFAULT_CREDIT_LAST);
    // The title and EXIT rows stay empty. BGM and movie texture show ON only at exactly 1, and
    // motion blur at any non-zero value.
    const char* texts[CONFIG_LABELS] = {"", credit, GameRules.BGM_SWITCH == 1 ? "ON" : "OFF",
                                        GameRules.MOVIE_TEXTURE == 1 ? "ON" : "OFF",
                                        GameRules.STAGE_MOTION_BLUR != 0 ? "ON" : "OFF", ""};
    for (int32_t i = 0; i < CONFIG_LABELS; ++i) {
        if (!m_values[i] || !m_values[i]->SetText(texts[i])) return 0;
    }
    return 1;
}

void CGCmpConfigInput::EndTexts()
{
    for (int32_t i = 0; i < CONFIG_LABELS; ++i) {
        if (m_labels[i]) m_labels[i]->SetExist(0);
        if (m_values[i]) m_values[i]->SetExist(0);
        m_labels[i] = m_values[i] = nullptr;
    }
    if (m_pArrow) m_pArrow->SetExist(0);
    m_pArrow = nullptr;
}

int CGCmpConfigInput::Move_Closing()
{
    // The texts and the arrow go on the first closing frame. Later calls find the pointers null
    // and do nothing.
    EndTexts();
    // The panel shrinks in reverse, height first and then width, by 50 per frame: 230, 180, and so
    // on down to 30 and then 0.
    if (m_frameHeight > 0) {
        m_frameHeight = m_frameHeight - kFrameStep < 0 ? 0 : m_frameHeight - kFrameStep;
    } else if (m_frameWidth > 0) {
        m_frameWidth = m_frameWidth - kFrameStep < 0 ? 0 : m_frameWidth - kFrameStep;
    }
    if (m_pFrame) {
        m_pFrame->SetWidth(m_frameWidth);
        m_pFrame->SetHeight(m_frameHeight);
    }
    // The frame is removed only when both sizes reach 0; the state then becomes CLOSED, whose
    // handler does nothing.
    if (m_frameWidth == 0 && m_frameHeight == 0) {
        if (m_pFrame) m_pFrame->SetExist(0);
        m_pFrame = nullptr;
        m_inputState = CONFIG_CLOSED;
    }
    return 1;
}

// ---- the config scene ----

CGConfig::CGConfig() : m_music(-1), m_started(0) {}

CGConfig::~CGConfig()
{
    CGConfig::Release();
}

int CGConfig::InitMembers()
{
    CGStageCommon::InitMembers();
    m_music = -1;
    m_started = 0;
    return 1;
}

int CGConfig::Release()
{
    // Unlike InitMembers, this resets only the scene's own two members before the base release.
    m_music = -1;
    m_started = 0;
    return CGStageCommon::Release();
}

int CGConfig::Initialize()
{
    PrintDebug("CGConfig::Initialize : Initializing Config.\n");
    // The same fixed seed as the character select, set each time the scene starts.
    MzSrand(123456);
    Release();
    if (!CGStage::Initialize()) return 0;
    InitMembers();
    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) {
        PrintError("CGConfig::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    const char* path = "Resource/Config/Config.cfg";
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(path, dg, av)) {
        // The scene's text as it has always been logged.
        PrintError("CGConfig::Initialize : キャラクターセレクトのデータの読み込みに失敗しました。\n");
        return 0;
    }
    m_music = menu::LookUp(av.GetAudioHash(), path, "Audio", "BGM");
    return 1;
}

int CGConfig::Move(uint32_t ms)
{
    // The music starts on the first Move, not in Initialize; m_started keeps it from starting
    // again.
    if (!m_started) {
        m_started = 1;
        if (!menu::StartMusic(m_music, "CGConfig::Move : ＢＧＭの再生開始に失敗しました。\n")) return 0;
    }
    return CGStage::Move(ms);
}
