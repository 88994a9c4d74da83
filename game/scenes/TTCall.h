// The stage title card: the character's card background slides right and
// fades with a trail; the stage's story summary fades in and out mid-screen;
// the stage logo and the character description fly in spinning from opposite
// sides, grow from a strip to full height, then drift apart and fade. The card
// never ends itself: once transparent it stays until the scene is released.
//
// Timeline (frames of the card): 0-60 logo and description arrive, turning,
// and reach full opacity; from 41 they grow to full height in 10 frames; at 60
// they stop turning and drift apart by 1 per frame; 151-249 the summary fades
// in; from 201 the background slows, fades and trails; after 250 all fade out.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"
#include "scene/core/Coordinate.h"

class CGCmpTTCall : public CGComponent {
public:
    CGCmpTTCall();
    ~CGCmpTTCall() override;

    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // The stage's own sprites of the card ("stage_logo", "story_summ" of its
    // per-character script), kept process-wide by the stage that looked them
    // up; -1 leaves the sprite out.
    static int SetStageSprites(int32_t logo, int32_t summary);
    static int32_t GetLogoSprite();
    static int32_t GetSummarySprite();

    const CGCoordinate& GetSummaryCoordinate() const { return m_summary; }
    const CGCoordinate& GetDescriptionCoordinate() const { return m_description; }
    const CGCoordinate& GetLogoCoordinate() const { return m_logo; }
    float GetDescriptionHeight() const { return m_descriptionHeight; }
    float GetLogoHeight() const { return m_logoHeight; }

private:
    // One flying sprite: its motion, height and fades at frame f.
    void MoveFlyer(CGCoordinate& c, float& height, int32_t f, float step);
    // The card background of the run's character.
    static int32_t BackgroundSprite();

    CGCoordinate m_summary;
    CGCoordinate m_description;
    float m_descriptionHeight;
    CGCoordinate m_logo;
    float m_logoHeight;
};
