// The title: a turning ball over a scrolling tiled ground, the logo, the menu
// (START, CONFIG, REPLAY, QUIT), the config panel and the title music. Left
// idle for DEMO_COUNT frames it plays the attract demo from
// "SaveData/DemoData.rnk" through the character select.
//
// Steps: 0 start the music, 1 menu, 2 fading out, 3 leave, 4 done. The choice
// is latched when the menu decides (0 for a demo) and taken at step 3: input
// during a demo's fade only turns the demo into a live START. A demo needs a
// file with the magic, records flag 1 and at least one whole record.
#pragma once
#include <cstdint>

#include "game/app/RankManager.h"
#include "game/scenes/StageCommon.h"
#include "scene/core/Component.h"

class CGCmpConfigInput;

// Indices of "Resource/Title/Title.cfg", process-wide for the components
// that draw them; refilled by every title.
struct _TitleResources {
    int32_t bgm = -1;
    int32_t wavDecide = -1;
    int32_t objBackBall = -1, objGround = -1;
    int32_t sprOrbisel = -1, sprZUMPO = -1;
    int32_t sprItems[4] = {-1, -1, -1, -1};  // START, CONFIG, REPLAY, QUIT
    int32_t sprCursor = -1, sprBarLeft = -1, sprBar = -1;
    int32_t sprLetters0 = -1, sprSmall0 = -1, sprBK = -1, sprEND = -1;
    // The config panel's frame: corners, edges (top, bottom, left, right), fill.
    int32_t sprRect[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t sprCursorArrow = -1;
    int32_t sprLineLeftEdge = -1, sprLineRightEdge = -1, sprLineCenter = -1;
    // The sprite fonts of the title and its config panel.
    int32_t largeFont[256] = {};
    int32_t smallFont[256] = {};
};
extern _TitleResources TitleResources;

enum TitleChoice : int32_t { TITLE_START = 0, TITLE_CONFIG = 1, TITLE_REPLAY = 2, TITLE_QUIT = 3 };

class CGCmpTitleBackBall : public CGComponent {
public:
    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    float GetGroundOffset() const { return m_groundOffset; }

private:
    float m_groundOffset = 0.0f;
};

class CGCmpTitleLogo : public CGComponent {
public:
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};

class CGCmpTitleSelector : public CGComponent {
public:
    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    virtual int32_t GetCursor();
    virtual int Lock();
    virtual int Unlock();

    int32_t IsLocked() const { return m_locked; }
    int32_t GetBarLength() const { return m_barLength; }
    float GetBlink() const { return m_blink; }
    // Where an item is drawn (W the surface width).
    static void ItemPosition(int32_t item, int32_t* x, int32_t* y);

private:
    int32_t m_cursor = 0;
    int32_t m_locked = 0;
    int32_t m_guard = 1;
    int32_t m_barLength = 0;
    float m_blink = 1.0f;
    float m_blinkStep = -0.03f;
};

class CGTitle : public CGStageCommon {
public:
    CGTitle();
    ~CGTitle() override;

    int Move(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t) override { return 1; }

    // Set when a scene of the demo could not be built: the title then plays
    // no demo until it is cleared (the application's start clears it).
    static void SetDemoRefused(int32_t refused);

    int32_t GetStep() const { return m_step; }
    int32_t GetIdleCountdown() const { return m_countdown; }
    int32_t IsDemoAvailable() const { return m_demoAvailable; }
    int32_t GetMusic() const { return m_music; }
    CGCmpTitleSelector* GetSelector() const { return m_pSelector; }
    CGCmpConfigInput* GetConfigPanel() const { return m_pConfig; }

private:
    int ReadTitleResources();
    int CheckDemo();
    int RequestFirst();
    int Leave();
    // BGM_SWITCH as the config panel left it.
    int ApplyMusicSwitch();

    int32_t m_step;
    int32_t m_countdown;
    int32_t m_demoAvailable;
    int32_t m_music;
    CGCmpTitleSelector* m_pSelector;
    CGCmpConfigInput* m_pConfig;
    // The choice latched at step 1 and whether it was the demo's.
    int32_t m_choice;
    int32_t m_choiceIsDemo;
    int32_t m_demo;
    RankData m_demoHeader;
};
