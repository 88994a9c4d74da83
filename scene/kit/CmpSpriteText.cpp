/*
 * Three sprite-built 2D components sharing one pattern: Move integrates motion through
 * MoveAndCount, DrawQueue puts the component on its single m_layer through QueueOn, and Draw
 * places sprites around KitX/KitY with KitColor adding the component's alpha. CGCmpSpriteText
 * hands its string and byte-indexed sprite table to DrawSpriteText; CGCmpSpriteLine draws end caps
 * and stretched middles to the left and right of its position; CGCmpSpriteRect draws a fill, four
 * corners and four stretched edges centred on its position.
 */
#include "scene/kit/CmpSpriteText.h"

#include "base/LogFile.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/KitDraw.h"

namespace {

// Integrates and counts the frame; a failure is logged and the frame goes on.
int MoveAndCount(CGComponent* c, float step, const char* failure)
{
    // Returns 1 either way; on failure the message is logged and the frame counter does not
    // advance.
    if (c->CalculateNextState(step))
        c->CountUpFrame();
    else
        PrintError(failure);
    return 1;
}

// Returns 0 after logging the given message when there is no stage or the stage refuses the layer.
int QueueOn(CGComponent* c, int32_t layer, const char* failure)
{
    CGStage* stage = c->GetStage();
    if (!stage || !stage->RegistDrawQueue(layer, c)) {
        PrintError(failure);
        return 0;
    }
    return 1;
}

}  // namespace

// ---- sprite text ----

CGCmpSpriteText::CGCmpSpriteText()
{
    // The qualified calls here and in ReleaseMembers and Initialize bypass virtual dispatch, so
    // only this class's fields are reset even on a derived object.
    CGCmpSpriteText::InitMembers();
}

CGCmpSpriteText::~CGCmpSpriteText() = default;

int CGCmpSpriteText::InitMembers()
{
    m_pFont = nullptr;
    m_text.Set("");
    m_advance = 0;
    m_color = 0xFFFFFF;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_layer = 20;
    return 1;
}

int CGCmpSpriteText::ReleaseMembers()
{
    CGCmpSpriteText::InitMembers();
    return CGComponent::ReleaseMembers();
}

int CGCmpSpriteText::Initialize()
{
    return CGCmpSpriteText::InitMembers();
}

int CGCmpSpriteText::Move(uint32_t, float step)
{
    return MoveAndCount(this, step, "CGCmpSpriteText::Move : 移動に失敗しました。\n");
}

int CGCmpSpriteText::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    const char* text = m_text.GetText();
    // A missing font or empty text is not an error: nothing is drawn and 1 is returned.
    if (!dg || !m_pFont || !text || !*text) return 1;
    dg->DrawSpriteText(m_pFont, KitX(this), KitY(this), m_scaleX, m_scaleY, m_advance, text, KitColor(this, m_color),
                       GetPos(AXIS_Z));
    return 1;
}

int CGCmpSpriteText::DrawQueue()
{
    return QueueOn(this, m_layer, "CGCmpSpriteText::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
}

int CGCmpSpriteText::SetFont(const int32_t* font) { m_pFont = font; return 1; }
// Null text, in either overload, is stored as an empty string.
int CGCmpSpriteText::SetText(const CGStr& text) { m_text.Set(text.GetText() ? text.GetText() : ""); return 1; }
int CGCmpSpriteText::SetText(const char* text) { m_text.Set(text ? text : ""); return 1; }
int CGCmpSpriteText::SetAdvance(int32_t advance) { m_advance = advance; return 1; }
int CGCmpSpriteText::SetColor(uint32_t rgb) { m_color = rgb; return 1; }
int CGCmpSpriteText::SetScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; return 1; }
int CGCmpSpriteText::SetLayer(int32_t layer) { m_layer = layer; return 1; }

// ---- sprite line ----

CGCmpSpriteLine::CGCmpSpriteLine()
{
    CGCmpSpriteLine::InitMembers();
}

CGCmpSpriteLine::~CGCmpSpriteLine() = default;

int CGCmpSpriteLine::InitMembers()
{
    m_left = -1;
    m_right = -1;
    m_middle = -1;
    m_leftLength = -1;
    m_rightLength = -1;
    m_color = 0xFFFFFF;
    m_layer = 20;
    return 1;
}

int CGCmpSpriteLine::ReleaseMembers()
{
    CGCmpSpriteLine::InitMembers();
    return CGComponent::ReleaseMembers();
}

int CGCmpSpriteLine::Initialize()
{
    return CGCmpSpriteLine::InitMembers();
}

int CGCmpSpriteLine::Move(uint32_t, float step)
{
    return MoveAndCount(this, step, "CGCmpSpriteLine::Move : 移動に失敗しました。\n");
}

int CGCmpSpriteLine::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const int32_t x = KitX(this), y = KitY(this);
    const float z = GetPos(AXIS_Z);
    const D3DCOLOR colour = KitColor(this, m_color);
    // Left half: cap at x - m_leftLength, then the middle sprite scaled horizontally by
    // m_leftLength from that same point. Example: x 100 and left length 30 put the cap at 70 and
    // the middle at 70 with scale 30. Length 0 draws the cap alone.
    if (m_leftLength >= 0) {
        if (!dg->DrawSprite(m_left, x - m_leftLength, y, colour, z)) {
            PrintError("CGCmpSpriteLine::Draw : 左側エッジを描けませんでした。\n");
            return 0;
        }
        if (m_leftLength >= 1 &&
            !dg->DrawSprite(m_middle, x - m_leftLength, y, 0.0f, static_cast<float>(m_leftLength), 1.0f, colour, z)) {
            PrintError("CGCmpSpriteLine::Draw : 左側の線を描けませんでした。\n");
            return 0;
        }
    }
    // The right half puts its cap at x + m_rightLength and starts its scaled middle at x itself.
    // Any failed sprite returns 0 at once, leaving the remaining pieces undrawn.
    if (m_rightLength >= 0) {
        if (!dg->DrawSprite(m_right, x + m_rightLength, y, colour, z)) {
            PrintError("CGCmpSpriteLine::Draw : 右側エッジを描けませんでした。\n");
            return 0;
        }
        if (m_rightLength >= 1 &&
            !dg->DrawSprite(m_middle, x, y, 0.0f, static_cast<float>(m_rightLength), 1.0f, colour, z)) {
            PrintError("CGCmpSpriteLine::Draw : 右側の線を描けませんでした。\n");
            return 0;
        }
    }
    return 1;
}

int CGCmpSpriteLine::DrawQueue()
{
    return QueueOn(this, m_layer, "CGCmpSpriteLine::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
}

int CGCmpSpriteLine::SetLeftSprite(int32_t sprite) { m_left = sprite; return 1; }
int CGCmpSpriteLine::SetRightSprite(int32_t sprite) { m_right = sprite; return 1; }
int CGCmpSpriteLine::SetMiddleSprite(int32_t sprite) { m_middle = sprite; return 1; }
int CGCmpSpriteLine::SetLeftLength(int32_t length) { m_leftLength = length; return 1; }
int CGCmpSpriteLine::SetRightLength(int32_t length) { m_rightLength = length; return 1; }
int CGCmpSpriteLine::SetColor(uint32_t rgb) { m_color = rgb; return 1; }
int CGCmpSpriteLine::SetLayer(int32_t layer) { m_layer = layer; return 1; }

// ---- sprite frame ----

CGCmpSpriteRect::CGCmpSpriteRect()
{
    Defaults();
}

CGCmpSpriteRect::~CGCmpSpriteRect() = default;

int CGCmpSpriteRect::Defaults()
{
    m_topLeft = m_topRight = m_bottomLeft = m_bottomRight = -1;
    m_topEdge = m_leftEdge = m_rightEdge = m_bottomEdge = -1;
    m_width = -1;
    m_height = -1;
    m_fill = -1;
    m_color = 0xFFFFFF;
    m_fillAlpha = 255;
    m_layer = 20;
    return 1;
}

int CGCmpSpriteRect::InitMembers()
{
    return Defaults();
}

int CGCmpSpriteRect::ReleaseMembers()
{
    Defaults();
    return CGComponent::ReleaseMembers();
}

int CGCmpSpriteRect::Initialize()
{
    return Defaults();
}

int CGCmpSpriteRect::Move(uint32_t, float step)
{
    return MoveAndCount(this, step, "CGCmpSpriteRect::Move : 移動に失敗しました。\n");
}

int CGCmpSpriteRect::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    // A negative width or height, the -1 default included, hides the whole frame.
    if (!dg || m_width < 0 || m_height < 0) return 1;
    const int32_t x = KitX(this), y = KitY(this);
    // Halves use integer division, so an odd size loses a pixel: width 9 at x 100 gives l 96 and r
    // 104.
    const int32_t l = x - m_width / 2, t = y - m_height / 2, r = x + m_width / 2, b = y + m_height / 2;
    const float z = GetPos(AXIS_Z);
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // Index 0 is the first sprite of the table, so it is a fill like any other.
    if (m_width > 0 && m_height > 0 && m_fill >= 0)
        dg->DrawSprite(m_fill, l, t, 0.0f, w, h, KitColor(m_fillAlpha, 0xFFFFFF), 1.0f);
    // The fill above uses m_fillAlpha alone with white and a depth of 1.0f, while corners and
    // edges take m_color, the component's alpha and its z.
    const D3DCOLOR colour = KitColor(this, m_color);
    // An unset piece (-1) is left out rather than logged every frame.
    auto piece = [&](int32_t sprite, int32_t px, int32_t py, float sx, float sy) {
        if (sprite >= 0) dg->DrawSprite(sprite, px, py, 0.0f, sx, sy, colour, z);
    };
    piece(m_topLeft, l, t, 1.0f, 1.0f);
    piece(m_topRight, r, t, 1.0f, 1.0f);
    piece(m_bottomLeft, l, b, 1.0f, 1.0f);
    piece(m_bottomRight, r, b, 1.0f, 1.0f);
    // Edges start at the left or top corner position and are scaled by the full size; with zero
    // width only the corners and, if height is positive, the vertical edges appear.
    if (m_width > 0) {
        piece(m_topEdge, l, t, w, 1.0f);
        piece(m_bottomEdge, l, b, w, 1.0f);
    }
    if (m_height > 0) {
        piece(m_leftEdge, l, t, 1.0f, h);
        piece(m_rightEdge, r, t, 1.0f, h);
    }
    return 1;
}

int CGCmpSpriteRect::DrawQueue()
{
    return QueueOn(this, m_layer, "CGCmpSpriteRect::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
}

// Passing -1 for any piece leaves it out; a negative fill skips the fill.
int CGCmpSpriteRect::SetSprites(int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight,
                                int32_t topEdge, int32_t bottomEdge, int32_t leftEdge, int32_t rightEdge, int32_t fill)
{
    m_topLeft = topLeft;
    m_topRight = topRight;
    m_bottomLeft = bottomLeft;
    m_bottomRight = bottomRight;
    m_topEdge = topEdge;
    m_bottomEdge = bottomEdge;
    m_leftEdge = leftEdge;
    m_rightEdge = rightEdge;
    m_fill = fill;
    return 1;
}

int CGCmpSpriteRect::SetWidth(int32_t width) { m_width = width; return 1; }
int CGCmpSpriteRect::SetHeight(int32_t height) { m_height = height; return 1; }
int CGCmpSpriteRect::SetColor(uint32_t rgb) { m_color = rgb; return 1; }
// Clamped to 0..255 only when drawn, by KitColor.
int CGCmpSpriteRect::SetFillAlpha(int32_t alpha) { m_fillAlpha = alpha; return 1; }
int CGCmpSpriteRect::SetLayer(int32_t layer) { m_layer = layer; return 1; }
