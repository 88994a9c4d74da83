/*
 * Runs one play of the selected property in the preview stage, and gives the host its default
 * pacing and input hooks. PlayLoop marks the stage and builds the component and the dummy ship.
 * Each frame it pumps messages, polls input, moves the stage, draws the queue, the frame counter
 * and a note per absent built-in component, waits, presents and removes dead components.
 * Afterwards everything added since the mark is killed. The loop shares only the request's stop
 * flag with the window.
 */
#include "editor/preview/PlayLoop.h"

#include <memory>
#include <new>
#include <string>

#include "base/WaitFrame.h"
#include "editor/core/VLXSetting.h"
#include "editor/engine/ScriptText.h"
#include "editor/preview/CmpDummyJiki.h"
#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "media/input/DIControl.h"
#include "scene/core/Mover.h"
#include "scene/core/SceneGraphics.h"

void CPlayHost::ArmPacer(uint32_t periodMs)
{
    WaitFrame(periodMs);
}

void CPlayHost::WaitNextFrame()
{
    WaitFrame(static_cast<DWORD>(-1));
}

void CPlayHost::PollInput()
{
    g_DIControl.Poll();
}

namespace {
// The preview mode is off for the play and on again on every way out.
class PreviewModeOff {
public:
    // Held as a local in PlayLoop, so every return after it is made, early or normal, runs the
    // destructor and turns the preview mode back on.
    PreviewModeOff() { CGComSetMover::SetPreviewMode(0); }
    ~PreviewModeOff() { CGComSetMover::SetPreviewMode(1); }
};

CGStr FrameText(int32_t frame)
{
    CGStr number = vlxtext::Int(frame);
    CGStr text("Frame = ");
    // Right-aligns the number in eight characters: frame 42 gives "Frame = " followed by six
    // spaces and "42". A number of eight or more characters gets no padding.
    for (int pad = number.GetLength(); pad < 8; ++pad) text.Append(" ");
    text.Append(number);
    return text;
}

// Under the frame counter, a line for each built-in component the play asked
// for: the error log alone would leave the author guessing why it is missing.
void DrawAbsentNotes(CDGControl& dg, CGStageVLX& stage)
{
    const int32_t font = stage.GetDebugFontIndex();
    const int lineHeight = dg.GetCharHeight(font) + 2;
    // Each step adds the line height before drawing, so the first note sits one line below the
    // counter. With a character height of 14, notes land at y 21, 37 and so on.
    int y = 5;
    for (const std::string& name : stage.GetAbsentEmbedded()) {
        y += lineHeight;
        const std::string text = "組み込みコンポーネント[" + name + "]はエディタでは表示されません。";
        dg.DrawStringShadow(font, text.c_str(), 5, y, 0xFFFFFF80, 0xFF0000FF);
    }
}
}  // namespace

int PlayLoop(CGStageVLX& stage, CGProp& prop, const CVLXSetting& setting, CPlayRequest& request, CPlayHost& host,
             int32_t* framesShown)
{
    // Zeroed before any early return, so a caller sees 0 when nothing was shown.
    if (framesShown) *framesShown = 0;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    PreviewModeOff previewOff;
    // Cleared before the build, so only names recorded during this play are listed.
    stage.ForgetAbsentEmbedded();
    // Marked before anything is built, so the component, the ship and all they spawn are killed at
    // the end.
    stage.MarkComponents();
    const float* start = setting.GetStartPosition();
    CGComponent* component = stage.BuildComponent(&prop, 1);
    if (!component) return 0;
    component->SetPos(start[0], start[1], start[2], start[3], start[4], start[5]);
    // A component the stage refused is still the caller's, so it is deleted here.
    if (!stage.Request(MOVE_ENEMY, component)) {
        delete component;
        return 0;
    }
    const float* jiki = setting.GetJikiPosition();
    std::unique_ptr<CGCmpDummyJiki> ship(new (std::nothrow) CGCmpDummyJiki());
    // A ship that fails is dropped without ending the play; the pointer keeps ownership unless the
    // stage accepted it.
    if (ship && ship->Initialize()) {
        ship->SetPos(jiki[0], jiki[1], jiki[2], jiki[3], jiki[4], jiki[5]);
        if (stage.Request(MOVE_JIKI, ship.get())) ship.release();
    }

    const int32_t minFrame = setting.GetMinFrame();
    // The last frame is never below MinFrame: MinFrame 30 with MaxFrame 10 plays frames 0 to 30.
    const int32_t last = setting.GetMaxFrame() > minFrame ? setting.GetMaxFrame() : minFrame;
    host.ArmPacer(16);
    host.PollInput();
    // Once the component has died the stage deletes it: only this flag is read after.
    bool gone = false;
    for (int32_t frame = 0; frame <= last; ++frame) {
        host.PumpMessages();
        host.PollInput();
        // Checked after the pump, so a Stop handled there ends the loop before another frame is
        // moved.
        if (request.stop == 1) break;
        stage.Move(16);
        if (!gone && component->GetExist() == 0) gone = true;
        // With MinFrame 30 and a death at frame 5, frames keep playing until frame 31, which
        // breaks before drawing.
        if (gone && frame > minFrame) break;
        dg->StartToDraw();
        stage.DrawQueue();
        stage.Draw(16);
        dg->DrawStringShadow(stage.GetDebugFontIndex(), FrameText(frame).GetText(), 5, 5, 0xFFFFFFFF, 0xFF0000FF);
        DrawAbsentNotes(*dg, stage);
        dg->EndToDraw();
        host.WaitNextFrame();
        host.Present();
        if (framesShown) ++*framesShown;
        // Dead components are deleted only here, after the draw, which is why the flag stands in
        // for the pointer.
        stage.RemoveDeadComponents();
    }
    stage.KillSinceMark();
    return 1;
}
