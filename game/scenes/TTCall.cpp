/*
 * Shows the stage title card. A character-specific background slides right with a fading trail, a
 * stage summary fades in later, and a logo and character description fly in over the first 60
 * frames. Move advances all four by the component's frame count; Draw runs once per registered
 * layer and draws the matching part. The logo and summary sprites are file-wide, set through
 * SetStageSprites and shared by every card. RequestTTCall creates a card as an effect and never
 * stops the stage for it.
 */
#include "game/scenes/TTCall.h"

#include "base/LogFile.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"

#include <new>

namespace {

// -1 until SetStageSprites is called; Draw skips a negative sprite.
int32_t g_logoSprite = -1;
int32_t g_summarySprite = -1;

constexpr int32_t kBackgroundLayer = 25;
constexpr int32_t kCardLayer = 26;

// Alpha in the top byte, computed unsigned: 128 and above would overflow a signed int.
D3DCOLOR CardColor(int32_t alpha255)
{
    if (alpha255 < 0) alpha255 = 0;
    if (alpha255 > 255) alpha255 = 255;
    // White with the given alpha: 200 gives 0xC8FFFFFF, and values outside 0 to 255 are clamped
    // first.
    return static_cast<uint32_t>(alpha255) * 0x1000000u + 0xffffffu;
}

int32_t Alpha255(const CGCoordinate& c)
{
    return c.GetAlpha255();
}

}  // namespace

int CGCmpTTCall::SetStageSprites(int32_t logo, int32_t summary)
{
    g_logoSprite = logo;
    g_summarySprite = summary;
    return 1;
}

int32_t CGCmpTTCall::GetLogoSprite() { return g_logoSprite; }
int32_t CGCmpTTCall::GetSummarySprite() { return g_summarySprite; }

// Any other character gives -1, and Draw then skips the background.
int32_t CGCmpTTCall::BackgroundSprite()
{
    switch (CGTarvoState::GetInstance()->GetCharacter()) {
    case CHARACTER_ZOUNDS: return StageCommonResources.sprTTBack_zounds;
    case CHARACTER_SAYUKI: return StageCommonResources.sprTTBack_sayuki;
    case CHARACTER_MISAKI: return StageCommonResources.sprTTBack_misaki;
    case CHARACTER_HITOMI: return StageCommonResources.sprTTBack_hitomi;
    default: return -1;
    }
}

CGCmpTTCall::CGCmpTTCall() : m_descriptionHeight(0.1f), m_logoHeight(0.1f) {}

CGCmpTTCall::~CGCmpTTCall() = default;

int CGCmpTTCall::InitMembers()
{
    CGComponent::InitMembers();
    m_descriptionHeight = 0.1f;
    m_logoHeight = 0.1f;
    return 1;
}

int CGCmpTTCall::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    m_descriptionHeight = 0.1f;
    m_logoHeight = 0.1f;
    CGScreenMode* screen = GetScreenMode();
    const int32_t w = screen ? screen->GetVirtualWidth() : 0;
    const int32_t h = screen ? screen->GetVirtualHeight() : 0;
    // The card starts 420 left of centre; with a width of 800 it starts at x = -20.
    SetPos(static_cast<float>(w / 2 - 420), 0.0f, 0.0f);
    m_summary.SetPos(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);

    const float logoStart[6] = {-40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.8f};
    const float logoTarget[6] = {220.0f, 110.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float logoEnd[6] = {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    m_logo.SetFrameInCondition(60, logoStart, logoTarget, logoEnd);

    const float descStart[6] = {40.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.8f};
    // With an 800 by 600 screen the description's target is (582, 552).
    const float descTarget[6] = {static_cast<float>(w - 218), static_cast<float>(h - 48), 0.0f, 0.0f, 0.0f, 0.0f};
    const float descEnd[6] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    m_description.SetFrameInCondition(60, descStart, descTarget, descEnd);
    return 1;
}

void CGCmpTTCall::MoveFlyer(CGCoordinate& c, float& height, int32_t f, float step)
{
    c.CaluculateNextState(step);
    if (f == 60) {
        c.StopAcc();
        c.SetVel(AXIS_RZ, 0.0f);
        c.SetPos(AXIS_RZ, 0.0f);
    }
    if (f > 40) {
        height += 0.1f;
        if (height > 1.0f) height = 1.0f;
        if (height < 0.0f) height = 0.0f;
    }
    if (f == 0) c.SetAlpha(0.0f);
    if (f < 60) c.AddAlpha(0.012f);
    if (f > 250) c.AddAlpha(-0.01f);
}

int CGCmpTTCall::Move(uint32_t, float step)
{
    const int32_t f = GetFrame();
    // It moves right 1 per frame through frame 200 and 0.4 after. Alpha rises 0.005 per frame
    // until then and falls by the same amount afterward.
    AddPos(AXIS_X, f <= 200 ? 1.0f : 0.4f);
    if (f == 0) SetAlpha(0.0f);
    AddAlpha(f <= 200 ? 0.005f : -0.005f);

    if (f == 0) m_summary.SetAlpha(0.0f);
    // The summary fades in from frame 151 to 249 (99 × 0.01 = 0.99). Frame 250 changes nothing,
    // and it fades out at 0.005 per frame after that.
    if (f > 150 && f < 250) m_summary.AddAlpha(0.01f);
    if (f > 250) m_summary.AddAlpha(-0.005f);

    MoveFlyer(m_description, m_descriptionHeight, f, step);
    MoveFlyer(m_logo, m_logoHeight, f, step);
    CountUpFrame();
    return 1;
}

int CGCmpTTCall::DrawQueue()
{
    CGStage* stage = GetStage();
    // The card registers itself on three layers; Draw tells them apart by the layer argument.
    if (!stage || !stage->RegistDrawQueue(kCardLayer, this) || !stage->RegistDrawQueue(kBackgroundLayer, this) ||
        !stage->RegistDrawQueue(LAYER_DEBUG, this)) {
        PrintError("CGCmpTTCall::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpTTCall::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    if (layer == kBackgroundLayer) {
        const int32_t back = BackgroundSprite();
        if (back < 0) return 1;
        const int32_t f = GetFrame();
        // After frame 200 the trail offset grows by 1 every two frames. At frame 260, d = 30, so
        // copies sit at x-30, x-45 and x-60 with alpha halved, thirded and quartered before the
        // full-alpha card at x.
        const int32_t d = f <= 200 ? 0 : (f - 200) / 2;
        const int32_t x = static_cast<int32_t>(GetPos(AXIS_X));
        const int32_t y = static_cast<int32_t>(GetPos(AXIS_Y));
        const int32_t a = GetAlpha255();
        dg->DrawSprite(back, x - d, y, CardColor(a / 2), 0.0f);
        dg->DrawSprite(back, x - d - d / 2, y, CardColor(a / 3), 0.0f);
        dg->DrawSprite(back, x - 2 * d, y, CardColor(a / 4), 0.0f);
        dg->DrawSprite(back, x, y, CardColor(a), 0.0f);
    } else if (layer == kCardLayer) {
        if (g_summarySprite >= 0) {
            dg->DrawSprite(g_summarySprite, static_cast<int32_t>(m_summary.GetPos(AXIS_X)),
                           static_cast<int32_t>(m_summary.GetPos(AXIS_Y)), CardColor(Alpha255(m_summary)), 0.0f);
        }
        const int32_t desc = StageCommonResources.sprchara_desc;
        if (desc >= 0) {
            // Passes the flyer's RZ angle, a width factor of 1.0 and its growing height factor, so
            // the description unfolds vertically.
            dg->DrawSprite(desc, static_cast<int32_t>(m_description.GetPos(AXIS_X)),
                           static_cast<int32_t>(m_description.GetPos(AXIS_Y)), m_description.GetPos(AXIS_RZ), 1.0f,
                           m_descriptionHeight, CardColor(Alpha255(m_description)), 0.0f);
        }
        if (g_logoSprite >= 0) {
            dg->DrawSprite(g_logoSprite, static_cast<int32_t>(m_logo.GetPos(AXIS_X)),
                           static_cast<int32_t>(m_logo.GetPos(AXIS_Y)), m_logo.GetPos(AXIS_RZ), 1.0f, m_logoHeight,
                           CardColor(Alpha255(m_logo)), 0.0f);
        }
    } else if (layer == LAYER_DEBUG) {
        DrawDebugInfo2D();
    }
    return 1;
}

// ---- the scene base's request ----

int CGStageCommon::RequestTTCall()
{
    // A failed allocation skips the card and still reports success.
    auto* card = new (std::nothrow) CGCmpTTCall();
    if (!card) return 1;
    if (!card->Initialize() || !Request(MOVE_EFFECT, card)) delete card;  // the card is decoration: the stage goes on
    return 1;
}
