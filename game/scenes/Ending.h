// The ending after stage 6: the head component "EndingHeadMaster" from the
// ending's property script, the music, the character's ending picture (a
// component that only keeps time), six staff-roll pages of spinning sprites
// and a closing mark, then the name entry when the run ranks, else the
// ranking. The waits after each page end once no spin chip is left in the
// scene (the motion blur and the head component stay for the whole scene).
#pragma once
#include <cstdint>

#include "game/scenes/StageCommon.h"
#include "scene/core/Component.h"

// Set by an ending picture when its sequence is over; cleared by the ending.
extern int32_t EndPictureFinished;

// The timing of an ending picture: fade A in, B in, hold 200, B out, hold 100.
// It draws nothing itself; the head component's drawers show the picture.
class CGCmpEndPicture : public CGComponent {
public:
    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override;

    int32_t GetPhase() const { return m_phase; }
    int32_t GetLevelA() const { return m_levelA; }
    int32_t GetLevelB() const { return m_levelB; }

private:
    int32_t m_phase = 0;
    int32_t m_levelA = 0;
    int32_t m_levelB = 0;
};

class CGCmpZoundsEnd : public CGCmpEndPicture {};
class CGCmpSayukiEnd : public CGCmpEndPicture {};
class CGCmpMisakiEnd : public CGCmpEndPicture {};
class CGCmpHitomiEnd : public CGCmpEndPicture {};

// One sprite of the staff roll: flies in spinning over 60 frames, grows from
// a strip, stays for its life and fades out; it ends itself at alpha 0.
class CGCmpSpinChip : public CGComponent {
public:
    CGCmpSpinChip();
    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    virtual int SetInitialCondition(int32_t sprite, int32_t layer, float x, float y, float endVelX, float endVelY,
                                    float scaleX, float scaleY, int32_t life, float fadeStep);

    int32_t GetSprite() const { return m_sprite; }
    float GetGrowth() const { return m_growth; }

private:
    int Defaults();

    int32_t m_layer;
    int32_t m_sprite;
    float m_growth;
    float m_scaleX;
    float m_scaleY;
    int32_t m_life;
    float m_fadeStep;
};

class CGEnding : public CGStageCommon {
public:
    CGEnding();
    ~CGEnding() override;

    int Move(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t step) override;

    int ReadResources();
    int FirstRequest();
    int RequestEndPicture();
    int RequestSpinChip(int32_t sprite, float x, float y, float scaleX, float scaleY);
    int RequestStaffRollPage(int32_t page);
    int RequestFinMark();

    int32_t GetMusic() const { return m_music; }
    // Spin chips still in the scene.
    int32_t CountSpinChips();

private:
    int32_t m_firstFrame;
    int32_t m_music;
};
