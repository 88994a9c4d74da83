// The play of the selected property: its component and the dummy ship move in
// the preview stage frame by frame, 16 ms apart, until the last frame, until
// the component is gone after MinFrame, or until Stop. The window's messages
// are pumped once a frame through the host, so Stop and the other controls
// that stay enabled run inside the play. Whatever the play added to the stage
// is killed at its end.
#pragma once
#include <cstdint>

class CGStageVLX;
class CGProp;
class CVLXSetting;

class CPlayHost {
public:
    virtual ~CPlayHost() = default;
    // Runs the window messages that are waiting (not WM_QUIT's end of the program).
    virtual void PumpMessages() = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // The 16 ms pacing; the defaults use the program's frame pacer.
    virtual void ArmPacer(uint32_t periodMs);
    virtual void WaitNextFrame();
    // The input controller polled once a frame; the default polls g_DIControl.
    virtual void PollInput();
};

// The play state the main window and the loop share.
struct CPlayRequest {
    int playing = 0;  // 1 while the loop runs
    int stop = 0;     // set by Stop, read once a frame
};

// Builds the property's component at the setting's start position and plays
// it. 1 when it ran; 0 when the component could not be built. The preview
// mode of the command-set mover is off while the loop runs, so every command
// (sounds included) runs as in the game.
int PlayLoop(CGStageVLX& stage, CGProp& prop, const CVLXSetting& setting, CPlayRequest& request, CPlayHost& host,
             int32_t* framesShown = nullptr);
