// The ranking and replay select scene.
#include "game/scenes/Ranking.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpBlackMask.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/CmpScript.h"
#include "scene/core/SceneGraphics.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/kit/CmpSpriteText.h"
#include "scene/kit/KitDraw.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Script read by ReadResources; the same path is also passed to each menu::LookUp call.
const char kScript[] = "Resource/Ranking/Ranking.cfg";

// Letter table filled by ReadResources through menu::FillLargeFont and handed out by GetFont; it
// holds nothing before ReadResources has run.
int32_t g_font[256];
// 1 once the directions have been released since the last change.
int32_t g_leftRightFlag = 0;
// The same rule for up and down in replay select. Both flags live at file scope, so their values
// carry over from one run of the scene to the next. Starting at 0, a direction already held when
// the scene opens does nothing until it is released.
int32_t g_upDownFlag = 0;

// ReadResources looks these up in index order, so entry i fills m_sprites[i] and the order must
// match the sprite indices used with m_sprites, from BACKGROUND first to MASK last.
const char* const kSpriteNames[] = {"Background", "LineLeftEdge", "LineRightEdge", "LineCenter", "1st", "ZOUNDS",
                                    "SAYUKI", "MISAKI", "HITOMI", "USERDATA", "ALL", "CursorArrow", "CursorNoData",
                                    "Mask"};

// Told when the run just entered could not be written; right of the table's
// label, above the line, clear of the rows.
const char kUnsavedText[] = "記録を保存できませんでした。";
// Screen position of the notice, applied with SetPos in RequestUnsavedNotice.
constexpr int32_t kUnsavedX = 560, kUnsavedY = 46;
// Colours given as 0xRRGGBB, each passed through KitColor with the notice component when drawn.
constexpr uint32_t kUnsavedColour = 0xFF8080, kUnsavedShadow = 0x000000;

// The notice, in one of the scene's fonts for the whole scene.
class CGCmpUnsavedNotice : public CGCmpScript {
public:
    // The font index comes from StageCommonResources; RequestUnsavedNotice only builds the notice
    // when that index is not negative.
    explicit CGCmpUnsavedNotice(int32_t font) : m_font(font) {}
    // Advances the component's state by the frame step and counts the frame; it always reports
    // success.
    int Move(uint32_t, float step) override
    {
        CalculateNextState(step);
        CountUpFrame();
        return 1;
    }
    // Draws the notice at the component's own position with a shadow; it returns 0 when there is
    // no DG control or the draw fails.
    int Draw(uint32_t, float, int32_t) override
    {
        CDGControl* dg = GetSceneDGControl();
        return dg && dg->DrawStringShadow(m_font, kUnsavedText, KitX(this), KitY(this), KitColor(this, kUnsavedColour),
                                          KitColor(this, kUnsavedShadow));
    }
    // Queued at layer 20, the same layer as the rank rows and below the mask at 23, so the fade
    // covers it too.
    int DrawQueue() override { return GetStage() && GetStage()->RegistDrawQueue(20, this); }

private:
    int32_t m_font;
};

}  // namespace

const int32_t* CGRanking::GetFont() { return g_font; }

// Sprite indices start at -1 until ReadResources looks them up; the mode starts as the plain
// ranking tables.
CGRanking::CGRanking()
    : m_mode(RANKING_TABLES), m_step(0), m_music{-1, -1}, m_wavRefuse(-1), m_rows{}, m_pLabel(nullptr),
      m_pMask(nullptr), m_kind(0), m_place(0), m_pCursor(nullptr), m_recordUnsaved(false)
{
    for (int32_t& s : m_sprites) s = -1;
}

// Calls the qualified Release, which resets the members and then releases the base stage.
CGRanking::~CGRanking()
{
    CGRanking::Release();
}

// Resets every member except m_mode. The mode a caller set through SetMode therefore survives this
// call.
int CGRanking::InitMembers()
{
    CGStageCommon::InitMembers();
    m_step = 0;
    m_music[0] = m_music[1] = -1;
    m_wavRefuse = -1;
    for (int32_t& s : m_sprites) s = -1;
    for (auto& row : m_rows) {
        for (CGComponent*& c : row) c = nullptr;
    }
    m_pLabel = nullptr;
    m_pMask = nullptr;
    m_kind = 0;
    m_place = 0;
    m_pCursor = nullptr;
    m_recordUnsaved = false;
    return 1;
}

// Unlike InitMembers, this also returns the mode to RANKING_TABLES. Initialize saves the mode
// before calling it and restores it afterwards.
int CGRanking::Release()
{
    CGRanking::InitMembers();
    m_mode = RANKING_TABLES;
    return CGStageCommon::Release();
}

int CGRanking::SetMode(int32_t mode)
{
    m_mode = mode;
    return 1;
}

// The combined table is read for RANKING_KIND_ALL; any other kind reads that kind's own table.
RankData* CGRanking::GetRankEntry(int32_t kind, int32_t place)
{
    if (kind == RANKING_KIND_ALL) return m_rankManager.GetTotalRankData(place);
    return m_rankManager.GetRankData(kind, place);
}

// A run can be played back only when its entry is loaded, its magic matches RANK_MAGIC and records
// is 1. Entries that fail this still show in the table, but the cursor shows NO DATA on them and
// choosing one plays the refusal sound.
bool CGRanking::Playable(const RankData* entry)
{
    return entry && entry->loaded == 1 && std::memcmp(entry->magic, RANK_MAGIC, sizeof entry->magic) == 0 &&
           entry->records == 1;
}

// Only a failed script read returns 0; each sprite and sound index is taken as LookUp returns it.
// The large font is built from the Letters0, BK and END sprites.
int CGRanking::ReadResources()
{
    CGDGConfig dg;
    CGAVConfig av;
    if (!ReadResourceScript(kScript, dg, av)) return 0;
    m_music[0] = menu::LookUp(av.GetAudioHash(), kScript, "Audio", "BGM");
    m_music[1] = menu::LookUp(av.GetAudioHash(), kScript, "Audio", "REPLAY");
    m_wavRefuse = menu::LookUp(av.GetWavHash(), kScript, "Wav", "NG");
    auto sprite = [&](const char* name) { return menu::LookUp(dg.GetSpriteHash(), kScript, "Sprite", name); };
    for (int32_t i = 0; i < SPRITE_COUNT; ++i) m_sprites[i] = sprite(kSpriteNames[i]);
    menu::FillLargeFont(g_font, sprite("Letters0"), sprite("BK"), sprite("END"));
    return 1;
}

// The order matters here. The mode is saved because Release resets it. The stage is then
// initialised, members are reset and the mode is restored. After that the unsaved flag is taken,
// replay state is set for the current character, ranks are read, resources are loaded, and finally
// the components are built.
int CGRanking::Initialize()
{
    PrintDebug("CGRanking::Initialize : Initializing Ranking.\n");
    // The fixed seed makes each entry to the scene draw the same random sequence.
    MzSrand(123456);
    const int32_t mode = m_mode;
    Release();
    if (!CGStage::Initialize()) return 0;
    InitMembers();
    SetMode(mode);
    CGTarvoState* state = CGTarvoState::GetInstance();
    // This flag decides whether FirstRequest adds the notice that the last run was not saved.
    m_recordUnsaved = state->TakeRecordUnsaved();
    state->InitializeToReplay(state->GetCharacter());
    if (!m_rankManager.Initialize()) {
        PrintError("CGRanking::Initialize : ランクマネージャの初期化に失敗しました。\n");
        return 0;
    }
    // Unlike a failed manager initialisation, a failed read of the rank files does not stop the
    // scene.
    if (!m_rankManager.TakeInRankDataFile()) {
        // A folder that cannot be read (a file in its place, a link loop, no
        // access) keeps its default table and is named in the log; the tables
        // read stay on show and their runs playable.
        PrintError("CGRanking::Initialize : ランク情報の取り込み中にエラーが発生しました。\n");
    }
    if (!ReadCommonResources("Resource/Common/StageCommon.cfg")) {
        PrintError("CGRanking::Initialize : 共通データの読み込みに失敗しました。\n");
        return 0;
    }
    if (!ReadResources()) {
        // The scene's text as it has always been logged.
        PrintError("CGRanking::Initialize : キャラクターセレクトのデータの読み込みに失敗しました。\n");
        return 0;
    }
    return FirstRequest();
}

// Requests run in a set order: motion blur, camera, background, title, line, rank rows, the
// optional notice, the cursor, then the mask. A pre-draw and the music preroll follow. Any failure
// returns 0 and leaves the scene uninitialised.
int CGRanking::FirstRequest()
{
    CGScreenMode* screen = GetScreenMode();
    m_pMotionBlur = menu::RequestMotionBlur(this);
    if (!m_pMotionBlur) return 0;

    {
        const float eye[3] = {0.0f, 30.0f, 0.0f};
        const float target[3] = {0.0f, 30.0f, -200.0f};
        if (!menu::RequestCamera(this, eye, target)) return 0;
    }

    // Fallback sizes are used when no screen mode is available.
    const float surfaceW = screen ? static_cast<float>(screen->GetSurfaceWidth()) : 800.0f;
    const float surfaceH = screen ? static_cast<float>(screen->GetSurfaceHeight()) : 480.0f;
    // The background is scaled from 512 units to fill the surface; for example, 800×480 gives
    // scales of 1.5625 and 0.9375.
    if (!menu::RequestSprite(this, m_sprites[BACKGROUND], 0.0f, 0.0f, 1.0f, surfaceW / 512.0f, surfaceH / 512.0f,
                             LAYER_BACKGRAPHIC2D, MOVE_BACKGROUND))
        return 0;
    // The title reads REPLAY in replay select and RANKING otherwise.
    if (!RequestText(g_font, m_mode == RANKING_SELECT_REPLAY ? "REPLAY" : "RANKING", 35, 20, 44, 0.8f, 0.8f, 20)) return 0;

    // The line is released from the unique_ptr only after Request has accepted it, so each earlier
    // return frees it.
    auto line = std::make_unique<CGCmpSpriteLine>();
    if (!line->Initialize()) return 0;
    line->SetLeftSprite(m_sprites[LINE_LEFT]);
    line->SetRightSprite(m_sprites[LINE_RIGHT]);
    line->SetMiddleSprite(m_sprites[LINE_CENTER]);
    line->SetLeftLength(0);
    // The line starts at x 15 and runs 770 units, ending at x 785.
    line->SetRightLength(770);
    line->SetPos(15.0f, 75.0f, 1.0f);
    line->SetLayer(20);
    if (!Request(MOVE_EFFECT, line.get())) return 0;
    line.release();

    // The first table shown is the current character's table.
    m_kind = CGTarvoState::GetInstance()->GetCharacter();
    if (!RequestRank(m_kind)) {
        PrintError("CGRanking::FirstRequest : 指定キャラクタのランク情報の表示に失敗しました。CharacterCode=%d\n", m_kind);
        return 0;
    }
    if (m_recordUnsaved && !RequestUnsavedNotice()) return 0;
    if (m_mode == RANKING_SELECT_REPLAY) {
        // The cursor exists only in replay select. UpdateCursorPos gives it its sprite and
        // position for place 0.
        m_pCursor = menu::RequestSprite(this, m_sprites[CURSOR_ARROW], 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 20, MOVE_EFFECT);
        if (!m_pCursor || !UpdateCursorPos()) return 0;
    }
    const float w = screen ? static_cast<float>(screen->GetWidth()) : 800.0f;
    const float h = screen ? static_cast<float>(screen->GetHeight()) : 600.0f;
    // The full-screen mask on layer 23 starts opaque, and Move fades it out. Fade kill is 0 here,
    // unlike the rows that keep() sets to 1, because the mask must still exist when Move fades it
    // back in to leave.
    m_pMask = menu::RequestSprite(this, m_sprites[MASK], 0.0f, 0.0f, 0.0f, w, h, 23, MOVE_EFFECT);
    if (!m_pMask) return 0;
    m_pMask->SetFadeKill(0);
    m_pMask->SetAlpha(1.0f);
    // One 16 ms draw runs before the first frame.
    if (!Draw(16)) {
        PrintError("CGRanking::FirstRequest : プレ描画処理に失敗しました。\n");
        return 0;
    }
    const int32_t music = GetMusic();
    return menu::PrerollMusic(music, "CGRanking::FirstRequest : ＢＧＭの再生開始に失敗しました。\n",
                              "CGRanking::FirstRequest : ＢＧＭの再生準備に失敗しました。\n");
}

// With no standard font the notice is skipped and success is returned, so the scene still opens.
int CGRanking::RequestUnsavedNotice()
{
    const int32_t font = StageCommonResources.fontStandardFont;
    if (font < 0) return 1;  // its lookup has said so; the log tells of the unsaved run
    auto notice = std::make_unique<CGCmpUnsavedNotice>(font);
    if (!notice->Initialize()) return 0;
    notice->SetPos(static_cast<float>(kUnsavedX), static_cast<float>(kUnsavedY), 1.0f);
    if (!Request(MOVE_EFFECT, notice.get())) {
        PrintError("CGRanking::RequestUnsavedNotice : 保存できなかった旨の表示に失敗しました。\n");
        return 0;
    }
    notice.release();
    return 1;
}

// Before building the new table, the old rows and label are sent away: they fade at -0.03 alpha
// per step and move down at 8 on Y. Their pointers are cleared so the new set replaces them.
int CGRanking::RequestRank(int32_t kind)
{
    for (auto& row : m_rows) {
        for (CGComponent*& c : row) {
            if (!c) continue;
            c->SetAlphaVel(-0.03f);
            c->SetVel(AXIS_Y, 8.0f);
            c = nullptr;
        }
    }
    if (m_pLabel) {
        m_pLabel->SetAlphaVel(-0.03f);
        m_pLabel->SetVel(AXIS_Y, 8.0f);
        m_pLabel = nullptr;
    }
    auto keep = [](CGComponent* c) {
        if (c) c->SetFadeKill(1);
        return c;
    };
    for (int32_t i = 0; i < RANK_PLACES; ++i) {
        // Place labels use consecutive sprite indices starting at FIRST, so row i shows sprite
        // FIRST+i. If FIRST was not found, every row gets -1. Rows sit 38 apart: row 0 at 120 and
        // row 9 at 462.
        const int32_t place = m_sprites[FIRST] < 0 ? -1 : m_sprites[FIRST] + i;
        m_rows[i][0] = keep(menu::RequestSprite(this, place, 140.0f, static_cast<float>(120 + 38 * i), 1.0f, 1.0f, 1.0f,
                                                20, MOVE_EFFECT));
        if (!m_rows[i][0]) {
            PrintError("CGRanking::RequestRank : ランクラベルの表示に失敗しました。\n");
            return 0;
        }
    }
    for (int32_t i = 0; i < RANK_PLACES; ++i) {
        RankData* entry = GetRankEntry(kind, i);
        const bool loaded = entry && entry->loaded == 1;
        // The buffer is one byte longer than the name field, so the name is terminated even when
        // it fills the field.
        char name[sizeof entry->name + 1] = {};
        if (loaded) std::memcpy(name, entry->name, sizeof entry->name);
        CGCmpSpriteText* text = RequestText(g_font, loaded ? name : "---", 175, 90 + 38 * i, 32, 0.5f, 0.5f, 20);
        if (!text) {
            PrintError("CGRanking::RequestRank : ネームの表示に失敗しました。\n");
            return 0;
        }
        text->SetColor(0xFFF21C);
        m_rows[i][1] = keep(text);
    }
    for (int32_t i = 0; i < RANK_PLACES; ++i) {
        RankData* entry = GetRankEntry(kind, i);
        char score[32] = "------------";
        // Scores are zero-padded to 12 digits, matching the 12 dashes shown for an empty place.
        if (entry && entry->loaded == 1) std::snprintf(score, sizeof score, "%012" PRId64, entry->score);
        m_rows[i][2] = keep(RequestText(g_font, score, 310, 90 + 38 * i, 24, 0.5f, 0.5f, 20));
        if (!m_rows[i][2]) {
            PrintError("CGRanking::RequestRank : スコアの表示に失敗しました。\n");
            return 0;
        }
    }
    for (int32_t i = 0; i < RANK_PLACES; ++i) {
        RankData* entry = GetRankEntry(kind, i);
        if (!entry || entry->loaded != 1) continue;
        // Any character other than ZOUNDS, MISAKI or HITOMI is labelled SAYUKI.
        int32_t label = m_sprites[SAYUKI];
        if (entry->character == CHARACTER_ZOUNDS) label = m_sprites[ZOUNDS];
        if (entry->character == CHARACTER_MISAKI) label = m_sprites[MISAKI];
        if (entry->character == CHARACTER_HITOMI) label = m_sprites[HITOMI];
        m_rows[i][3] = keep(menu::RequestSprite(this, label, 645.0f, static_cast<float>(90 + 38 * i), 1.0f, 1.0f, 1.0f, 20,
                                                MOVE_EFFECT));
        if (!m_rows[i][3]) {
            PrintError("CGRanking::RequestRank : キャラクタ名ラベルの表示に失敗しました。\n");
            return 0;
        }
    }
    const int32_t labels[6] = {m_sprites[ZOUNDS], m_sprites[SAYUKI], m_sprites[MISAKI], m_sprites[HITOMI],
                               m_sprites[USERDATA], m_sprites[ALL]};
    // Kinds 0 to 5 index the labels array; any other value falls back to the SAYUKI label.
    const int32_t label = kind >= 0 && kind < 6 ? labels[kind] : m_sprites[SAYUKI];
    m_pLabel = keep(menu::RequestSprite(this, label, 390.0f, 38.0f, 1.0f, 1.0f, 1.0f, 20, MOVE_EFFECT));
    if (!m_pLabel) {
        PrintError("CGRanking::RequestRank : キャラクタ名ラベルの表示に失敗しました。\n");
        return 0;
    }
    return 1;
}

// Returns 1 only while the cursor is drawing the NO DATA sprite, and 0 when there is no cursor.
int32_t CGRanking::IsCursorNoData() const
{
    return m_pCursor && m_pCursor->GetDrawnSprite() == m_sprites[CURSOR_NODATA] ? 1 : 0;
}

// The sprite is chosen from the entry's playability at the current place. The cursor sits at x 45
// on that row's y, for example 90+38×3 = 204 for place 3.
int CGRanking::UpdateCursorPos()
{
    const bool playable = Playable(GetRankEntry(m_kind, m_place));
    if (!m_pCursor || !m_pCursor->SetSprite(m_sprites[playable ? CURSOR_ARROW : CURSOR_NODATA])) {
        PrintError("CGRanking::UpdateCursorPos : カーソル形状指定に失敗しました。\n");
        return 0;
    }
    m_pCursor->SetPos(45.0f, static_cast<float>(90 + 38 * m_place), 0.0f);
    return 1;
}

int CGRanking::Move_SelectReplay()
{
    if (m_mode != RANKING_SELECT_REPLAY) {
        PrintError("CGRanking::Move_SelectReplay : リプレイ選択モードでないときに、この関数が呼び出されました。\n");
        return 0;
    }
    if (!m_pCursor) {
        PrintError("CGRanking::Move_SelectReplay : m_pCursorがNULLです。\n");
        return 0;
    }
    const DICONTROL& in = g_DIControl;
    // Movement is edge-triggered: one step per press, re-armed only after both up and down are
    // released.
    if (!in.IsUp() && !in.IsDown()) g_upDownFlag = 1;
    if (g_upDownFlag) {
        if (in.IsUp()) {
            --m_place;
            g_upDownFlag = 0;
            PlayActorSound(StageCommonResources.wavCursor);
        } else if (in.IsDown()) {
            ++m_place;
            g_upDownFlag = 0;
            PlayActorSound(StageCommonResources.wavCursor);
        }
    }
    // Clamping happens after the move, so pressing up at place 0 still plays the cursor sound but
    // stays at 0.
    m_place = m_place < 0 ? 0 : (m_place > 9 ? 9 : m_place);

    if (in.GetButtonPush(0)) {
        RankData* entry = GetRankEntry(m_kind, m_place);
        if (!Playable(entry)) {
            PlayActorSound(m_wavRefuse);
        } else {
            PlayActorSound(StageCommonResources.wavCursorDecide);
            CGCmpBlackMask::ResetCredits();
            // The chosen run's path, ships left, credits and rank become the replay. Step 5 then
            // reads REPLAY_REPLAY from this state.
            CGTarvoState::GetInstance()->SetReplay(REPLAY_REPLAY, entry->path.c_str(), entry->jikiLeft, entry->credits,
                                                   entry->rank);
            m_pMask->SetAlphaVel(0.02f);
            // Move calls this only in step 3, so this advances to step 4, where Move waits for the
            // mask to become opaque.
            ++m_step;
        }
    } else if (in.GetButtonPush(1) || in.GetButtonPush(2) || in.IsEscape()) {
        PlayActorSound(StageCommonResources.wavCursorDecide);
        m_pMask->SetAlphaVel(0.02f);
        ++m_step;
    }
    // The cursor is refreshed every frame, even on the frame the scene starts to leave.
    if (!UpdateCursorPos()) {
        PrintError("CGRanking::Move_SelectReplay : カーソルの座標の更新に失敗しました。\n");
        return 0;
    }
    return 1;
}

// Steps run as a chain within one call: 0 starts the music, 1 starts the mask fade-out, 2 waits
// for it to clear, 3 takes input, 4 waits for the mask to be opaque, 5 picks the next stage, and 6
// idles. Steps 0 to 2 can all pass in the first frame.
int CGRanking::Move(uint32_t ms)
{
    const DICONTROL& in = g_DIControl;
    if (m_step == 0) {
        if (!menu::StartMusic(GetMusic(), "CGRanking::Move : ＢＧＭの再生開始に失敗しました。\n")) return 0;
        m_step = 1;
    }
    if (m_step == 1) {
        m_pMask->SetAlphaVel(-0.02f);
        m_step = 2;
    }
    if (m_step == 2 && m_pMask->GetAlpha255() == 0) {
        m_pMask->SetAlphaVel(0.0f);
        m_step = 3;
    }
    if (m_step == 3) {
        // Left and right use the same edge rule as up and down. Right from RANKING_KIND_ALL wraps
        // to 0, and left from 0 wraps to RANKING_KIND_ALL.
        if (!in.IsLeft() && !in.IsRight()) g_leftRightFlag = 1;
        const int32_t before = m_kind;
        if (in.IsRight() && g_leftRightFlag) {
            m_kind = m_kind == RANKING_KIND_ALL ? 0 : m_kind + 1;
            g_leftRightFlag = 0;
        } else if (in.IsLeft() && g_leftRightFlag) {
            m_kind = m_kind == 0 ? RANKING_KIND_ALL : m_kind - 1;
            g_leftRightFlag = 0;
        }
        if (m_kind != before) {
            PlayActorSound(StageCommonResources.wavCursor);
            if (!RequestRank(m_kind)) return 0;
            // A new table resets the place to 0 before Move_SelectReplay runs in the same frame.
            m_place = 0;
        }
        if (m_mode == RANKING_SELECT_REPLAY) {
            if (!Move_SelectReplay()) {
                PrintError("CGRanking::Move : Move_SelectReplay() に失敗しました。\n");
                return 0;
            }
        } else if (in.GetButtonPush(0) || in.IsEscape()) {
            PlayActorSound(StageCommonResources.wavCursorDecide);
            m_pMask->SetAlphaVel(0.02f);
            m_step = 4;
        }
    }
    if (m_step == 4 && m_pMask->GetAlpha255() == 255) m_step = 5;
    if (m_step == 5) {
        // When a replay was chosen, the scene goes to character select with STAGE_1 as the link
        // code; otherwise it returns to the title.
        if (CGTarvoState::GetInstance()->GetReplayType() == REPLAY_REPLAY) {
            SetNextStageCode(STAGE_CHARACTER_SELECT);
            SetLinkCode(STAGE_1);
        } else {
            SetNextStageCode(STAGE_TITLE);
        }
        m_step = 6;
    }
    // The stage's components move every frame, whatever the step.
    return CGStage::Move(ms);
}
