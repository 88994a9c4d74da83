// The settings window that the title opens with CONFIG, and the config scene
// that no stage code reaches. The window changes four game rules in memory:
// the credits per run (0 to 9), the music switch, movie textures and stage
// motion blur; nothing is saved, the values hold until the program ends.
//
// Input states: 0 idle, 1 initialise, 2 opening (the frame grows to 500 x 230),
// 3 input, 4 closing, 5 closed; the title sets 0 again once it has seen 5.
// The window draws nothing itself: its frame, texts and arrow are components.
#pragma once
#include <cstdint>

#include "game/scenes/StageCommon.h"
#include "scene/core/CmpScript.h"

class CGCmpSpriteRect;
class CGCmpSpriteText;
class CGCmpSimpleESP;

enum ConfigInputState : int32_t {
    CONFIG_IDLE = 0,
    CONFIG_INITIALIZE = 1,
    CONFIG_OPENING = 2,
    CONFIG_INPUT = 3,
    CONFIG_CLOSING = 4,
    CONFIG_CLOSED = 5,
};

enum ConfigLine : int32_t { CONFIG_CREDIT = 0, CONFIG_BGM, CONFIG_MOVIE_TEXTURE, CONFIG_MOTION_BLUR, CONFIG_EXIT };

constexpr int32_t CONFIG_LABELS = 6;  // the heading and the five lines

class CGCmpConfigInput : public CGCmpScript {
public:
    CGCmpConfigInput();
    ~CGCmpConfigInput() override;

    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }

    virtual int SetInputState(int32_t state);
    virtual int32_t GetInputState();
    virtual int Open();
    virtual int Move_NOP();
    virtual int Move_Initialize();
    virtual int Move_Opening();
    virtual int Move_Input();
    virtual int Move_Closing();
    virtual int Move_Closed();
    virtual int UpdateValueText();
    virtual int UpdateCursorState();

    int32_t GetCursor() const { return m_cursor; }
    int32_t GetFrameWidth() const { return m_frameWidth; }
    int32_t GetFrameHeight() const { return m_frameHeight; }
    CGCmpSpriteText* GetValueText(int32_t line) const;
    CGCmpSimpleESP* GetArrow() const { return m_pArrow; }

private:
    // Ends the texts and the arrow.
    void EndTexts();

    int32_t m_inputState;
    int32_t m_cursor;
    int32_t m_leftRightFlag;
    int32_t m_upDownFlag;
    CGCmpSpriteRect* m_pFrame;
    int32_t m_frameWidth;
    int32_t m_frameHeight;
    CGCmpSpriteText* m_labels[CONFIG_LABELS];
    CGCmpSpriteText* m_values[CONFIG_LABELS];
    CGCmpSimpleESP* m_pArrow;
};

// The config scene: its music and nothing else; it never leaves by itself.
class CGConfig : public CGStageCommon {
public:
    CGConfig();
    ~CGConfig() override;
    int Move(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t) override { return 1; }

private:
    int32_t m_music;
    int32_t m_started;
};
