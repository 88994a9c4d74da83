// The name entry after a ranked run: a name of up to three characters typed on
// a letter grid, then the run is written as a ranking file with its replay and
// the ranking follows. Inside a demo or a replay the grid is driven by the
// played-back input and nothing is written.
//
// Escape (put the cursor on END) is read through the input controller, so it
// is recorded and replayed like the buttons. The ranking is updated by writing
// the new file first and deleting the displaced tenth place only once it is
// on disk; a failed write is logged, keeps the old entry, and the ranking
// still follows and tells the player the run was not saved.
#pragma once
#include <cstdint>

#include "game/scenes/StageCommon.h"
#include "scene/core/CmpScript.h"

class CGCmpScript;

enum NameInputState : int32_t { NAMEINPUT_INPUT = 0, NAMEINPUT_CLOSING = 1, NAMEINPUT_CLOSED = 2 };

// Grid cells that are not letters.
constexpr char NAMEINPUT_BK = 8;
constexpr char NAMEINPUT_END = 10;

class CGCmpNameInput : public CGCmpScript {
public:
    CGCmpNameInput();
    ~CGCmpNameInput() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetFont(const int32_t* font);
    virtual int32_t GetInputState();
    virtual const char* GetName();
    virtual int Move_Input();
    virtual int Move_Closing();
    virtual int Move_Closed() { return 1; }

    // Frames a held direction waits after its first step before the cursor
    // glides on: a tap of up to about 120 ms (7 frames) moves one cell.
    static constexpr int32_t kRepeatDelay = 20;

    int32_t GetLength() const { return m_length; }
    int32_t GetColumn() const { return m_column; }
    int32_t GetRow() const { return m_row; }
    int32_t GetFadeAlpha() const { return m_fadeAlpha; }
    // The cell at (column, row), 0 for none.
    char CellAt(int32_t column, int32_t row) const;
    // Where the cursor's centre rests on a cell.
    static int32_t CellX(int32_t column) { return 260 + 46 * column; }
    static int32_t CellY(int32_t row) { return 290 + 48 * row; }

private:
    int32_t m_inputState;
    const int32_t* m_pFont;
    char m_grid[44];
    int32_t m_length;
    int32_t m_column;
    int32_t m_row;
    char m_name[5];
    int32_t m_fadeAlpha;
    // Per direction (right, left, up, down): frames held without a break, and
    // a press the cursor has not yet taken (it came during a glide).
    int32_t m_held[4];
    bool m_pressed[4];
};

class CGNameEntry : public CGStageCommon {
public:
    CGNameEntry();
    ~CGNameEntry() override;

    int Move(uint32_t ms) override;
    int Draw(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t) override { return 1; }
    virtual int UpdateRankingData();

    int32_t GetPlace() const { return m_place; }
    int32_t GetMusic() const { return m_music; }
    CGCmpNameInput* GetNameInput() const { return m_pNameInput; }
    CGComponent* GetShipModel() const { return m_pShipModel; }
    static const int32_t* GetLargeFont();
    static const int32_t* GetSmallFont();

private:
    int ReadResources(int32_t character);
    int FirstRequest();

    enum Sprite {
        BACKGROUND, LINE_LEFT, LINE_RIGHT, LINE_CENTER, RECT_LT, RECT_RT, RECT_LB, RECT_RB, RECT_TOP, RECT_BOTTOM,
        RECT_LEFT, RECT_RIGHT, BK, END, RANK, FIRST, SCORE, SMALL0, SPRITE_COUNT
    };
    int32_t m_step;
    int32_t m_music;
    int32_t m_sprites[SPRITE_COUNT];
    int32_t m_shipObject;
    int32_t m_wings[2];
    CGCmpScript* m_pShipModel;
    CGCmpNameInput* m_pNameInput;
    int32_t m_place;
};
