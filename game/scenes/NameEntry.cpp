// The name entry scene and its letter grid.
#include "game/scenes/NameEntry.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/app/TarvoState.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/Mover.h"
#include "scene/core/SceneGraphics.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/kit/CmpSpriteText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kScript[] = "Resource/NameEntry/NameEntry.cfg";

// The scene's fonts and the two sprites its grid draws, process-wide.
int32_t g_largeFont[256];
// ReadResources fills these, and the grid's Draw reads g_cursorRect and g_mask directly, so
// ReadResources must run before the grid is drawn.
int32_t g_smallFont[256];
int32_t g_cursorRect = -1;
int32_t g_mask = -1;

// ReadResources stores entry i in m_sprites[i], so this order decides which sprite each index name
// such as BK, END or FIRST gets.
const char* const kSpriteNames[] = {"Background", "LineLeftEdge", "LineRightEdge", "LineCenter", "RectLT", "RectRT",
                                    "RectLB", "RectRB", "RectTop", "RectBottom", "RectLeft", "RectRight", "BK",
                                    "END", "RANK", "1st", "SCORE", "Small0"};

// The cell that Initialize fills with NAMEINPUT_END. Escape and the third character both move the
// cursor there.
constexpr int32_t kEndColumn = 10;
constexpr int32_t kEndRow = 3;

}  // namespace

// ---- the letter grid ----

CGCmpNameInput::CGCmpNameInput()
{
    CGCmpNameInput::InitMembers();
}

CGCmpNameInput::~CGCmpNameInput() = default;

int CGCmpNameInput::InitMembers()
{
    m_inputState = NAMEINPUT_INPUT;
    m_pFont = nullptr;
    // The grid is zeroed first, and any cell left at 0 acts as a wall for the cursor.
    std::memset(m_grid, 0, sizeof m_grid);
    m_length = m_column = m_row = 0;
    std::memset(m_name, 0, sizeof m_name);
    m_fadeAlpha = 0;
    for (int i = 0; i < 4; ++i) {
        m_held[i] = 0;
        m_pressed[i] = false;
    }
    return 1;
}

int CGCmpNameInput::ReleaseMembers()
{
    InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpNameInput::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    InitMembers();
    const char* const rows[4] = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ -./", "0123456789"};
    // Rows are 11 cells wide but only 10 are copied, so column 10 stays 0 in rows 0 and 1 and
    // holds BK in row 2 and END in row 3. From J at column 9, row 0, pressing right finds 0 and
    // the cursor stays.
    for (int32_t r = 0; r < 4; ++r) std::memcpy(&m_grid[r * 11], rows[r], 10);
    m_grid[2 * 11 + 10] = NAMEINPUT_BK;
    m_grid[3 * 11 + 10] = NAMEINPUT_END;
    // Starts exactly on cell (0, 0), so Move_Input finds the cursor arrived on its first frame.
    SetPos(static_cast<float>(CellX(0)), static_cast<float>(CellY(0)), 1.0f);
    return 1;
}

int CGCmpNameInput::SetFont(const int32_t* font) { m_pFont = font; return 1; }
int32_t CGCmpNameInput::GetInputState() { return m_inputState; }
const char* CGCmpNameInput::GetName() { return m_name; }

char CGCmpNameInput::CellAt(int32_t column, int32_t row) const
{
    // Out-of-range cells read as 0 like empty ones, so the grid's edges stop the cursor in the
    // same way.
    if (column < 0 || column > 10 || row < 0 || row > 3) return 0;
    return m_grid[row * 11 + column];
}

int CGCmpNameInput::Move(uint32_t, float step)
{
    // An unknown state is logged but does not fail the call: the motion and the frame count still
    // advance.
    switch (m_inputState) {
    case NAMEINPUT_INPUT:
        if (!Move_Input()) {
            PrintError("CGCmpNameInput::Move : Move_Input()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    // The class name of these two lines is as it has always been logged.
    case NAMEINPUT_CLOSING:
        if (!Move_Closing()) {
            PrintError("CGCmpNameIInput::Move : Move_Closing()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    case NAMEINPUT_CLOSED:
        if (!Move_Closed()) {
            PrintError("CGCmpNameIInput::Move : Move_Closed()の途中でエラーが発生しました。\n");
            return 0;
        }
        break;
    default:
        PrintError("CGCmpNameInput::Move : 状態値が不正です。(m_lInputState=%d)\n", m_inputState);
        break;
    }
    // A motion failure is only logged.
    if (!CalculateNextState(step)) PrintError("CGCmpNameInput::Move : 移動に失敗しました。\n");
    CountUpFrame();
    return 1;
}

int CGCmpNameInput::Move_Input()
{
    // The cursor glides to its cell at 8 per step, or 22 once three characters are in, so the jump
    // to END is quick.
    const float speed = m_length >= 3 ? 22.0f : 8.0f;
    int32_t arrivedX = 0, arrivedY = 0;
    PosTo(AXIS_X, static_cast<float>(CellX(m_column)), speed, &arrivedX);
    PosTo(AXIS_Y, static_cast<float>(CellY(m_row)), speed, &arrivedY);

    const DICONTROL& in = g_DIControl;
    const int32_t sound = StageCommonResources.wavCursor;
    // A direction steps once when pressed and glides on only when held past
    // the first delay, as keyboard repeat does: the cursor rests on a new cell
    // within a person's tap, so reading the held direction there would step
    // twice.
    const int held[4] = {in.IsRight(), in.IsLeft(), in.IsUp(), in.IsDown()};
    // m_held counts the frames a direction is held up to kRepeatDelay + 1 and then stops;
    // releasing resets it. m_pressed is set on the first held frame.
    for (int i = 0; i < 4; ++i) {
        if (!held[i]) {
            m_held[i] = 0;
            continue;
        }
        if (m_held[i] == 0) m_pressed[i] = true;
        if (m_held[i] <= kRepeatDelay) ++m_held[i];
    }
    // Steps are taken only once the cursor rests on both axes. m_pressed is cleared only here, so
    // a tap during a glide is kept and applied on arrival.
    if (arrivedX && arrivedY) {
        bool moved = false;
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // The directions are taken in turn, so right and down in the same frame move the
            // cursor diagonally. A direction whose target cell is 0 is skipped without affecting
            // the others.
            const bool step = m_pressed[i] || m_held[i] > kRepeatDelay;
            m_pressed[i] = false;
            // Right and left only while a character may still be added.
            if (!step || (i < 2 && m_length > 2)) continue;
            const int32_t dc = steps[i][0], dr = steps[i][1];
            if (CellAt(m_column + dc, m_row + dr) == 0) continue;
            m_column += dc;
            m_row += dr;
            moved = true;
        }
        if (moved) PlayActorSound(sound);
    }
    // Escape plays the cursor sound and jumps to END only when the cursor is not there already, so
    // holding it does not repeat the sound.
    if (in.IsEscape() && (m_column != kEndColumn || m_row != kEndRow)) {
        PlayActorSound(sound);
        m_column = kEndColumn;
        m_row = kEndRow;
    }
    // The pending character blinks.
    m_name[m_length] = GetFrame() % 32 >= 16 ? 0 : CellAt(m_column, m_row);

    // Only a push of button 0 acts; the blinking slot has already been written this frame.
    if (!in.GetButtonPush(0)) return 1;
    const char cell = CellAt(m_column, m_row);
    if (cell == NAMEINPUT_BK) {
        // BK on an empty name is ignored and plays no sound.
        if (m_length == 0) return 1;
        // The pending slot is cleared before the length drops. With "AB" and a length of 2, slot 2
        // is cleared, the length becomes 1 and B's slot becomes the blinking one, written over on
        // the next frame.
        m_name[m_length] = 0;
        --m_length;
    } else if (cell == NAMEINPUT_END) {
        // Cutting the name at m_length drops the blinking character, so only the characters
        // entered are kept.
        m_name[m_length] = 0;
        m_inputState = NAMEINPUT_CLOSING;
    } else {
        m_name[m_length] = cell;
        ++m_length;
        // The third character sends the cursor to END, where only BK and END can be reached.
        if (m_length == 3) {
            m_column = kEndColumn;
            m_row = kEndRow;
        }
    }
    // The decide sound plays for each push that was accepted.
    PlayActorSound(StageCommonResources.wavCursorDecide);
    return 1;
}

int CGCmpNameInput::Move_Closing()
{
    // Two per frame: 254 after 127 frames and 256 on the 128th, which is clamped to 255 and closes
    // the grid. CGNameEntry::Move waits for that state.
    m_fadeAlpha += 2;
    if (m_fadeAlpha >= 256) m_fadeAlpha = 255;
    if (m_fadeAlpha == 255) m_inputState = NAMEINPUT_CLOSED;
    return 1;
}

int CGCmpNameInput::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    if (m_pFont) dg->DrawSpriteText(m_pFont, 280, 150, 1.5f, 1.5f, 110, m_name, 0xFFFFFFFF, 1.0f);
    if (m_inputState == NAMEINPUT_INPUT) {
        const int32_t t = GetFrame() % 60;
        // The cursor's scale pulses from 0.8 up to 1.09 over frames 0 to 29, then from 1.1 down to
        // 0.81 over frames 30 to 59.
        const float s = t < 30 ? 0.8f + 0.01f * static_cast<float>(t) : 1.1f - 0.01f * static_cast<float>(t - 30);
        ActorDrawSprite(dg, g_cursorRect, static_cast<int32_t>(GetPos(AXIS_X)), static_cast<int32_t>(GetPos(AXIS_Y)),
                        static_cast<float>(GetFrame()) * 0.05f, s, s, 0xFFFFFFFF, 1.0f);
    }
    CGScreenMode* screen = GetScreenMode();
    const float w = screen ? static_cast<float>(screen->GetWidth()) : 800.0f;
    const float h = screen ? static_cast<float>(screen->GetHeight()) : 600.0f;
    // The mask covers the whole screen (800 × 600 without a screen mode) in white with the fade
    // alpha: invisible during input, it whitens the screen while the grid closes.
    const uint32_t colour = (static_cast<uint32_t>(m_fadeAlpha) << 24) | 0xFFFFFFu;
    return ActorDrawSprite(dg, g_mask, 0, 0, 0.0f, w, h, colour, 1.0f);
}

int CGCmpNameInput::DrawQueue()
{
    // Layer 20 is the layer the scene gives its texts and sprites.
    return GetStage() ? GetStage()->RegistDrawQueue(20, this) : 0;
}

// ---- the scene ----

const int32_t* CGNameEntry::GetLargeFont() { return g_largeFont; }
const int32_t* CGNameEntry::GetSmallFont() { return g_smallFont; }

CGNameEntry::CGNameEntry()
    : m_step(0), m_music(-1), m_shipObject(-1), m_wings{-1, -1}, m_pShipModel(nullptr), m_pNameInput(nullptr),
      m_place(-1)
{
    for (int32_t& s : m_sprites) s = -1;
}

CGNameEntry::~CGNameEntry()
{
    CGNameEntry::Release();
}

int CGNameEntry::InitMembers()
{
    CGStageCommon::InitMembers();
    m_step = 0;
    m_music = -1;
    for (int32_t& s : m_sprites) s = -1;
    m_shipObject = -1;
    m_wings[0] = m_wings[1] = -1;
    m_pShipModel = nullptr;
    m_pNameInput = nullptr;
    m_place = -1;
    return 1;
}

int CGNameEntry::Release()
{
    CGNameEntry::InitMembers();
    return CGStageCommon::Release();
}

int CGNameEntry::ReadResources(int32_t character)
{
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(kScript, dg, av)) return 0;
    // Names that are missing give -1. FillLargeFont leaves every letter at -1 when Letters0 is
    // missing.
    m_music = menu::LookUp(av.GetAudioHash(), kScript, "Audio", "BGM");
    auto sprite = [&](const char* name) { return menu::LookUp(dg.GetSpriteHash(), kScript, "Sprite", name); };
    for (int32_t i = 0; i < SPRITE_COUNT; ++i) m_sprites[i] = sprite(kSpriteNames[i]);
    menu::FillLargeFont(g_largeFont, sprite("Letters0"), m_sprites[BK], m_sprites[END]);
    menu::FillSmallFont(g_smallFont, m_sprites[SMALL0]);
    g_cursorRect = sprite("CursorRect");
    g_mask = sprite("Mask");

    CDGControl* layer = GetSceneDGControl();
    if (!layer) return 0;
    // Misaki's ship is "Jiki_Misaki" here too, as in the stages.
    static const char* const kShips[4] = {"Jiki_zounds", "Jiki_Sayuki", "Jiki_Misaki", "Jiki_Hitomi"};
    // An invalid character is logged but does not fail the read. The ship stays -1, and
    // FirstRequest then adds no drawer.
    if (character >= 0 && character < 4) {
        m_shipObject = layer->Get3DObjectIndex(kShips[character]);
        if (m_shipObject < 0) PrintError("CGNameEntry::Initialize : 3Dオブジェクト[%s]がありません。\n", kShips[character]);
    } else {
        PrintError("CGTarvoState::ReadResources : CGTarvoState::GetSelectedCharacter()が不正なコードを返しました。(%d)\n",
                   character);
    }
    // Both are looked up each time, but FirstRequest uses them only for Hitomi.
    m_wings[0] = layer->GetSpriteIndex("Jiki_Hitomi");
    m_wings[1] = layer->GetSpriteIndex("Jiki_Wing");
    return 1;
}

int CGNameEntry::Initialize()
{
    PrintDebug("CGNameEntry::Initialize : Initializing NameEntry.\n");
    MzSrand(123456);
    Release();
    if (!CGStage::Initialize()) return 0;
    InitMembers();
    CGTarvoState* state = CGTarvoState::GetInstance();
    // A nonzero INITIAL_SCORE replaces the run's score before the run is ranked.
    if (GameRules.INITIAL_SCORE != 0) state->SetScore(GameRules.INITIAL_SCORE);
    // Neither result is checked; the place below is taken from whatever the manager holds.
    m_rankManager.Initialize();
    m_rankManager.TakeInRankDataFile();
    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) {
        PrintError("CGNameEntry::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    const int32_t character = state->GetCharacter();
    if (!ReadCharacterRelatedResources(character)) return 0;
    if (!ReadResources(character)) {
        // The scene's text as it has always been logged.
        PrintError("CGNameEntry::Initialize : キャラクターセレクトのデータの読み込みに失敗しました。\n");
        return 0;
    }
    // The same rule as Ending's step 17, which sends a run here only when it places. A place of -1
    // therefore fails the scene.
    m_place = state->GetReplayType() != REPLAY_NONE ? state->GetReplayRank()
                                                    : m_rankManager.GetRanking(character, state->GetScore());
    if (m_place == -1) {
        PrintError("CGNameEntry::Initialize : ランク外なのにネームエントリーの画面の処理が動いています。\n");
        return 0;
    }
    return FirstRequest();
}

int CGNameEntry::FirstRequest()
{
    CGScreenMode* screen = GetScreenMode();
    const float surfaceW = screen ? static_cast<float>(screen->GetSurfaceWidth()) : 800.0f;
    const float surfaceH = screen ? static_cast<float>(screen->GetSurfaceHeight()) : 480.0f;
    m_pMotionBlur = menu::RequestMotionBlur(this);
    if (!m_pMotionBlur) return 0;

    {
        const float eye[3] = {0.0f, 30.0f, 0.0f};
        const float target[3] = {0.0f, 30.0f, -200.0f};
        if (!menu::RequestCamera(this, eye, target)) return 0;
    }

    // The background is scaled by the surface size over 512. With the 800 × 480 fallback that
    // gives 1.5625 × 0.9375.
    if (!menu::RequestSprite(this, m_sprites[BACKGROUND], 0.0f, 0.0f, 1.0f, surfaceW / 512.0f, surfaceH / 512.0f,
                             LAYER_BACKGRAPHIC2D, MOVE_BACKGROUND))
        return 0;
    if (!RequestText(g_largeFont, "NAME ENTRY", 35, 20, 44, 0.8f, 0.8f, 20)) return 0;

    auto line = std::make_unique<CGCmpSpriteLine>();
    if (!line->Initialize()) return 0;
    line->SetLeftSprite(m_sprites[LINE_LEFT]);
    line->SetRightSprite(m_sprites[LINE_RIGHT]);
    line->SetMiddleSprite(m_sprites[LINE_CENTER]);
    line->SetLeftLength(0);
    line->SetRightLength(770);
    line->SetPos(15.0f, 75.0f, 1.0f);
    line->SetLayer(20);
    if (!Request(MOVE_EFFECT, line.get())) return 0;
    line.release();

    auto rect = std::make_unique<CGCmpSpriteRect>();
    if (!rect->Initialize()) return 0;
    rect->SetSprites(m_sprites[RECT_LT], m_sprites[RECT_RT], m_sprites[RECT_LB], m_sprites[RECT_RB], m_sprites[RECT_TOP],
                     m_sprites[RECT_BOTTOM], m_sprites[RECT_LEFT], m_sprites[RECT_RIGHT], -1);
    rect->SetPos(506.0f, 363.0f, 1.0f);
    rect->SetWidth(562);
    rect->SetHeight(194);
    rect->SetLayer(20);
    if (!Request(MOVE_EFFECT, rect.get())) return 0;
    rect.release();

    const char* const rows[4] = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ -./", "0123456789"};
    for (int32_t r = 0; r < 4; ++r) {
        // The rows land at y 270, 318, 366 and 414. The BK and END sprites below sit at y 366 and
        // 414, at the ends of rows 2 and 3.
        if (!RequestText(g_largeFont, rows[r], 240, 270 + 48 * r, 46, 0.6f, 0.6f, 20)) return 0;
    }
    if (!menu::RequestSprite(this, m_sprites[BK], 700.0f, 366.0f, 1.0f, 0.6f, 0.6f, 20, MOVE_EFFECT) ||
        !menu::RequestSprite(this, m_sprites[END], 700.0f, 414.0f, 1.0f, 0.6f, 0.6f, 20, MOVE_EFFECT))
        return 0;

    const int32_t character = CGTarvoState::GetInstance()->GetCharacter();
    auto ship = std::make_unique<CGCmpScript>();
    if (!ship->Initialize()) return 0;
    // Without a ship object the model is still requested and spins, but it has nothing to draw.
    if (m_shipObject >= 0) {
        auto drawer = std::make_unique<CGDrw3DObject>();
        drawer->Configure(m_shipObject, 1.0f, 1.0f, 1.0f, 1.0f);
        drawer->AddLayer(LAYER_3DOBJECT);
        if (ship->AddDrawer(drawer.get()) < 0) return 0;
        drawer.release();
        ship->AddDrawLayer(LAYER_3DOBJECT);
    }
    // Hitomi's model starts with 0 on its last axis and every other ship with 1.57.
    ship->SetPos(-60.0f, 25.0f, -120.0f, 0.0f, 0.0f, character == CHARACTER_HITOMI ? 0.0f : 1.57f);
    ship->SetVel(AXIS_RY, 0.01f);
    if (!Request(MOVE_JIKI, ship.get())) return 0;
    m_pShipModel = ship.release();

    if (character == CHARACTER_HITOMI) {
        CGCmpSimpleESP* figure = menu::RequestSprite(this, m_wings[0], 120.0f, 290.0f, 0.0f, 3.0f, 3.0f, 20, MOVE_JIKI);
        CGCmpSimpleESP* wing = menu::RequestSprite(this, m_wings[1], 82.0f, 215.0f, 0.0f, 3.0f, 3.0f, 20, MOVE_JIKI);
        if (!figure || !wing) return 0;
        figure->SetAnimation(4, 4);
        wing->SetAnimation(4, 6);
    }

    // The place sprite counts on from FIRST: a place of 2 uses FIRST + 2. It is -1 when FIRST is
    // missing, and it is still requested.
    const int32_t place = m_sprites[FIRST] < 0 ? -1 : m_sprites[FIRST] + m_place;
    if (!menu::RequestSprite(this, m_sprites[RANK], 220.0f, 130.0f, 1.0f, 1.0f, 1.0f, 20, MOVE_EFFECT) ||
        !menu::RequestSprite(this, place, 380.0f, 130.0f, 1.0f, 1.0f, 1.0f, 20, MOVE_EFFECT) ||
        !menu::RequestSprite(this, m_sprites[SCORE], 400.0f, 130.0f, 1.0f, 1.0f, 1.0f, 20, MOVE_EFFECT))
        return 0;
    char score[32];
    // Twelve digits, zero-padded: a score of 4500 prints as 000000004500.
    std::snprintf(score, sizeof score, "%012" PRId64, CGTarvoState::GetInstance()->GetScore());
    if (!RequestText(g_smallFont, score, 500, 130, 24, 1.0f, 1.0f, 20)) return 0;

    auto* input = new (std::nothrow) CGCmpNameInput();
    // The font is set after the request. m_pNameInput is kept so that Move can poll the grid's
    // state and UpdateRankingData can read the name.
    if (!RequestInitialized(input, MOVE_EFFECT)) return 0;
    input->SetFont(g_largeFont);
    m_pNameInput = input;

    if (!RequestReplayMark(0.0f, 30.0f, 0.0f)) {
        // The text as it has always been logged.
        PrintError("CGEnding::FirstRequest : リプレイマークの表示に失敗しました。\n");
        return 0;
    }
    return menu::PrerollMusic(m_music, "CGNameEntry::FirstRequest : ＢＧＭの再生開始に失敗しました。\n",
                              "CGNameEntry::FirstRequest : ＢＧＭの再生準備に失敗しました。\n");
}

int CGNameEntry::Move(uint32_t ms)
{
    if (m_step == 0) {
        if (!menu::StartMusic(m_music, "CGNameEntry::Move : ＢＧＭの再生開始に失敗しました。\n")) return 0;
        m_step = 1;
    }
    // Step 1 waits for the grid to close. Step 2 follows it, so this branch runs only once.
    if (m_step == 1 && m_pNameInput && m_pNameInput->GetInputState() == NAMEINPUT_CLOSED) {
        // The replay is ended before the next scene is chosen.
        g_DIControl.EndReplay();
        const int32_t type = CGTarvoState::GetInstance()->GetReplayType();
        switch (type) {
        case REPLAY_NONE: {
            // A run that could not be saved is reported; the ranking follows
            // all the same and tells the player.
            const bool saved = UpdateRankingData() != 0;
            if (!saved) PrintError("CGNameEntry::Move : ランキングデータの更新に失敗しました。\n");
            CGTarvoState::GetInstance()->SetRecordUnsaved(!saved);
            SetNextStageCode(STAGE_RANKING);
            break;
        }
        case REPLAY_DEMO: SetNextStageCode(STAGE_TITLE); break;
        case REPLAY_REPLAY: SetNextStageCode(STAGE_SELECT_REPLAY); break;
        default:
            PrintError("CGNameEntry::Move : リプレイタイプが不正です。(%d)\n", type);
            SetNextStageCode(STAGE_TITLE);
            break;
        }
        m_step = 2;
    }
    // The ship model is advanced here with a step of 1.0 on every Move.
    if (m_pShipModel) m_pShipModel->CalculateNextState(1.0f);
    return CGStage::Move(ms);
}

int CGNameEntry::Draw(uint32_t ms)
{
    if (!CGStage::Draw(ms)) {
        PrintError("CGNameEntry::Draw : CGStageCommon::Draw()に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGNameEntry::UpdateRankingData()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    const int32_t character = state->GetCharacter();
    if (character < 0 || character >= CHARACTER_COUNT) {
        PrintError("CGNameEntry::UpdateRankingData : 指定されているキャラクタコード(%d)が不正です。\n", character);
        return 0;
    }
    // The place is worked out again from the current score and the rank files.
    const int32_t place = m_rankManager.GetRanking(character, state->GetScore());
    if (place == -1) {
        PrintError("CGNameEntry::UpdateRankingData : ランキングの取得に失敗しました。\n");
        return 0;
    }
    RankData entry;
    std::memcpy(entry.magic, RANK_MAGIC, sizeof entry.magic);
    entry.jikiLeft = GameRules.DEFAULT_JIKI_LEFT;
    entry.credits = GameRules.DEFAULT_CREDIT_LAST;
    // %.3s keeps at most three characters; the name is empty when there is no grid.
    std::snprintf(entry.name, sizeof entry.name, "%.3s", m_pNameInput ? m_pNameInput->GetName() : "");
    entry.score = state->GetScore();
    entry.character = character;
    entry.records = 0;
    entry.rank = place;
    entry.loaded = 1;
    // The new file first: the displaced tenth place goes only once it is on
    // disk, so a failed write loses nothing.
    if (!m_rankManager.CreateRankDataFile(character, &entry)) {
        PrintError("CGNameEntry::UpdateRankingData : ランキングデータファイルの作成に失敗しました。\n");
        return 0;
    }
    // The tenth place is deleted only when its path differs from the new entry's, so the file just
    // written is never the one removed.
    RankData* tenth = m_rankManager.GetRankData(character, RANK_PLACES - 1);
    if (tenth && tenth->path != entry.path) m_rankManager.DeleteRankDataFile(character, RANK_PLACES - 1);
    return 1;
}
