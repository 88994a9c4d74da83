// The game's application object: the graphics device, the "Player1" input
// assignment, the run state, and the scene for each stage code. Replays
// always begin at the character select: live play records from there into
// "SaveData/Replay.dat"; a demo or a chosen replay plays a ranking file back
// from there; reaching the title or the replay select ends either.
#pragma once
#include <cstdint>

#include "scene/core/Game.h"

class CGStageCommon;

class CGTarvo : public CGGame {
public:
    CGTarvo();
    ~CGTarvo() override;

    int Initialize(HWND window) override;
    using CGGame::Initialize;
    // A new, initialised scene for the code (null for 0, for a refused code or
    // a scene that could not be built). A build that fails ends a recording
    // (it is written out); during the demo it gives the title instead, and
    // the title plays the demo no more while this application runs.
    CGStage* PrepareNextStage(int32_t code) override;
    // Escape never ends the game.
    int IsEscapePressed() override { return 0; }
    // Polls the input (recording or playing back one record); while the scene
    // forces the ship's position and shows no panel, directions are cleared.
    int UpdateInput() override;
    // Ends a recording in progress (it is written out), then the base release.
    int Release() override;

    // Each returns a new scene, not yet initialised, or null.
    virtual CGStageCommon* PrepareStageOperatable();
    virtual CGStageCommon* PrepareTitle();
    virtual CGStageCommon* PrepareConfig();
    virtual CGStageCommon* PrepareCharacterSelect();
    virtual CGStageCommon* PrepareStage1();
    virtual CGStageCommon* PrepareStage2();
    virtual CGStageCommon* PrepareStage3();
    virtual CGStageCommon* PrepareStage4();
    virtual CGStageCommon* PrepareStage5();
    virtual CGStageCommon* PrepareStage6();
    virtual CGStageCommon* PrepareEnding();
    virtual CGStageCommon* PrepareNameEntry();
    virtual CGStageCommon* PrepareRanking();
    virtual CGStageCommon* PrepareSelectReplay();

    // The file a live run records into.
    static const char* GetReplayFileName();

private:
    // The scene of a code and its extra steps; null for a refused code or a
    // scene that could not be built.
    CGStage* BuildScene(int32_t code);
    // The factory of a code, with the code's replay steps; null for a refused code.
    CGStageCommon* CreateScene(int32_t code);
    // Starts recording or playback at the character select; 0 when a
    // playback could not start (the caller builds another scene).
    int StartReplayAtSelect();
};
