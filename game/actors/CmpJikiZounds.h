// Zounds' ship (character 0). Normal flight and the main gun are two movers of
// its own, run by the component's move in state 1; up to four options fly in
// one of three formations (button 1 cycles it) and the last can be thrown as
// a mine (button 2). It has no spare ships: damage (times
// ZOUNDS_DAMAGE_RATIO) wears the shield down, and when it is gone the options
// go, the ship falls and the run ends. Pushes of buttons 0 and 1 and items
// fill the flow gauge while fewer than four options fly; a full gauge adds one.
//
// Zounds' component frame counter advances twice in a frame of state 1: once
// in the component's move, once in the ship's.
#pragma once
#include <cstdint>

#include "game/actors/CmpJiki.h"

class CGCmpOption;

enum ZoundsOptionType : int32_t { ZOUNDS_OPTION_C = 0, ZOUNDS_OPTION_SIDE = 1, ZOUNDS_OPTION_BACK = 2 };

class CGCmpJikiZounds : public CGCmpJiki {
public:
    CGCmpJikiZounds();
    ~CGCmpJikiZounds() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int ExecComSet(CGComSet* set) override;
    int ExecComSet_Damage(CGComSet* set) override;
    int ResumePreviousStageState() override;
    int MoveNormal(uint32_t ms, float step, int32_t forced) override;
    int MoveStageClear(uint32_t ms, float step) override;
    int MoveFrameOut(uint32_t ms, float step) override;
    int MoveMiss(uint32_t ms, float step) override;
    int UpdateEffect(uint32_t ms, float step) override;
    int AppearExplosion() override;

    virtual int ExecComSet_RequestSendEValueA(CGComSet* set);

    int AddOption();
    int RemoveOption();
    int32_t GetOptionCount() const { return GetSlaveCount(); }
    CGCmpOption* GetOption(int32_t i) const;
    int IsGameOver() const { return m_gameOver; }
    int32_t GetOptionType() const { return m_optionType; }
    int ChangeOptionType();
    // 0 for a negative amount (logged); nothing while going down or with four
    // options.
    int IncreaseImaginationFlow(int32_t n);
    int32_t GetFlameCounter() const { return m_frameCounter; }

protected:
    virtual int OverImaginationFlow();
    virtual int SetOptionTypeC(int32_t i);
    virtual int SetOptionTypeSIDE(int32_t i);
    virtual int SetOptionTypeBack(int32_t i);

private:
    int Defaults();
    int ThrowMine(uint32_t ms);
    // Option i with its targets X, Y, Z and Rz, spun about X; 0 with the
    // formation's log line when there is no option i.
    int Formation(int32_t i, const char* className, float x, float y, float rz);

    int32_t m_frameCounter;
    int32_t m_gameOver;
    int32_t m_optionType;
};
