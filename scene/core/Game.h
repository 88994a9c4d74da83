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
    virtual int OnOneFrame();
    virtual int ChangeStage();
    // A new, initialised scene for the stage code, or null when there is none.
    virtual CGStage* PrepareNextStage(int32_t code) = 0;
    virtual int IsEscapePressed();
    virtual int UpdateInput() = 0;

    CGStage* GetStage() const { return m_pStage; }

protected:
    CDGControl* m_pDGControl;
    int32_t m_end;
    CGStage* m_pStage;
};
