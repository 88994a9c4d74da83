// Application base: holds the graphics layer and the current scene and turns
// one OnOneFrame call into one frame.
#pragma once
#include <cstdint>

#include "base/Utils.h"
#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

class CDGControl;
class CGStage;

class CGGame : public CUtils {
public:
    CGGame();
    ~CGGame() override;

    // The application creates the graphics layer, input and the first scene.
    virtual int Initialize(HWND window) = 0;
    virtual int Initialize();
    virtual int Release();
    virtual int Present();
    virtual int IsEnd();
    virtual int Move(uint32_t ms);
    virtual int DrawQueue();
    virtual int Draw(uint32_t ms);
    // 0 when the frame failed or the game ended: the end flag tells the end
    // (no next scene, Escape); a failure with no scene left is a scene that
    // could not be built.
    virtual int OnOneFrame();
    // 0 when the next scene could not be built (no scene is left then);
    // code 0 gives no scene and 1.
    virtual int ChangeStage();
    // A new, initialised scene for the stage code, or null when there is none
    // (code 0) or it could not be built.
    virtual CGStage* PrepareNextStage(int32_t code) = 0;
    virtual int IsEscapePressed();
    virtual int UpdateInput() = 0;

    CGStage* GetStage() const { return m_pStage; }

protected:
    CDGControl* m_pDGControl;
    int32_t m_end;
    CGStage* m_pStage;
};
