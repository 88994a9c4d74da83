// The character select: the portrait halves of the character on show slide in
// from both edges; left and right switch the character, button 0 confirms,
// button 1 or 2 goes back to the title. Every run starts here, live or
// replayed: the application starts recording or playback just before, so a
// replay repeats the choice made here. It leaves to its link code (5, stage 1)
// or, cancelled, to the title, having set the run state either way.
//
// The left/right repeat flag is process-wide and set again when the scene
// starts, so a direction held as an earlier select ended cannot swallow the
// first recorded switch of a replay.
#pragma once
#include <cstdint>

#include "game/scenes/StageCommon.h"

class CGCmpSimpleESP;

class CGCharacterSelect : public CGStageCommon {
public:
    CGCharacterSelect();
    ~CGCharacterSelect() override;

    int Move(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t) override { return 1; }

    int ChangeSelectedCharacter(int32_t delta);
    int32_t GetSelected() const { return m_selected; }
    int32_t GetMusic() const { return m_music; }
    CGCmpSimpleESP* GetLeftPortrait() const { return m_pLeft; }
    CGCmpSimpleESP* GetRightPortrait() const { return m_pRight; }
    static int32_t GetRepeatFlag();

private:
    int ReadResources();
    int RequestFirst();

    enum Sprite { LOGO, LOGO_BG, CSELECT, CSELECT_BG, PORTRAITS, SPRITE_COUNT = PORTRAITS + 8 };
    int32_t m_music;
    int32_t m_selected;
    int32_t m_sprites[SPRITE_COUNT];
    CGCmpSimpleESP* m_pLeft;
    CGCmpSimpleESP* m_pRight;
};
