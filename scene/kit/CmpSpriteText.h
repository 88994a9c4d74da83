// 2D interface pieces drawn from sprites: a text with one sprite per byte, a
// horizontal line with end caps, and a nine-sprite frame.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "scene/core/CmpScript.h"

// Draws a string as sprites, one per byte looked up in the font table; nothing appears until both
// SetFont and a non-empty SetText have been given.
class CGCmpSpriteText : public CGCmpScript {
public:
    CGCmpSpriteText();
    ~CGCmpSpriteText() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // The table of 256 sprite indices by byte; not owned.
    virtual int SetFont(const int32_t* font);
    // A null string in either overload is stored as empty.
    virtual int SetText(const CGStr& text);
    virtual int SetText(const char* text);
    virtual int SetAdvance(int32_t advance);
    virtual int SetColor(uint32_t rgb);
    virtual int SetScale(float sx, float sy);
    virtual int SetLayer(int32_t layer);

    const char* GetText() const { return m_text.GetText(); }
    int32_t GetLayer() const { return m_layer; }

private:
    const int32_t* m_pFont;
    CGStr m_text;
    int32_t m_advance;
    uint32_t m_color;
    float m_scaleX;
    float m_scaleY;
    // Read by DrawQueue on each queueing, so SetLayer takes effect the next time the component is
    // queued; 20 by default.
    int32_t m_layer;
};

// A horizontal line through the component's position with independently sized left and right
// halves; both halves use the same middle sprite.
class CGCmpSpriteLine : public CGCmpScript {
public:
    CGCmpSpriteLine();
    ~CGCmpSpriteLine() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetLeftSprite(int32_t sprite);
    virtual int SetRightSprite(int32_t sprite);
    virtual int SetMiddleSprite(int32_t sprite);
    // A negative length hides that half.
    virtual int SetLeftLength(int32_t length);
    virtual int SetRightLength(int32_t length);
    virtual int SetColor(uint32_t rgb);
    virtual int SetLayer(int32_t layer);

private:
    int32_t m_left;
    int32_t m_right;
    int32_t m_middle;
    // -1 after InitMembers, so both halves start hidden.
    int32_t m_leftLength;
    int32_t m_rightLength;
    uint32_t m_color;
    int32_t m_layer;
};

// A frame of corners, edges and an optional fill centred on the component's position; width and
// height start at -1, which hides it.
class CGCmpSpriteRect : public CGCmpScript {
public:
    CGCmpSpriteRect();
    ~CGCmpSpriteRect() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // Note the order: the edges come top, bottom, left, right.
    virtual int SetSprites(int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight,
                           int32_t topEdge, int32_t bottomEdge, int32_t leftEdge, int32_t rightEdge, int32_t fill);
    virtual int SetWidth(int32_t width);
    virtual int SetHeight(int32_t height);
    virtual int SetColor(uint32_t rgb);
    virtual int SetFillAlpha(int32_t alpha);
    virtual int SetLayer(int32_t layer);

private:
    int Defaults();

    int32_t m_topLeft;
    int32_t m_topRight;
    int32_t m_bottomLeft;
    int32_t m_bottomRight;
    // Edge sprites are stretched along their side, while corners are drawn unscaled.
    int32_t m_topEdge;
    int32_t m_leftEdge;
    int32_t m_rightEdge;
    int32_t m_bottomEdge;
    int32_t m_width;
    int32_t m_height;
    // -1 draws no fill; the fill is also skipped when either size is 0.
    int32_t m_fill;
    uint32_t m_color;
    // Applies to the fill only and ignores the component's own alpha.
    int32_t m_fillAlpha;
    int32_t m_layer;
};
