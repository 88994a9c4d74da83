/*
 * Shared base of the talk components. It draws only debug info on the debug layer and waits for
 * the confirm input. It passes face and balloon requests to the talk resources, and scenery
 * changes to the current stage.
 */
#include "game/talk/CmpTarvoEvent.h"

#include "base/LogFile.h"
#include "game/talk/TalkResources.h"
#include "game/talk/TalkScenery.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

CGCmpTarvoEvent::~CGCmpTarvoEvent() = default;

int CGCmpTarvoEvent::Draw(uint32_t, float, int32_t layer)
{
    if (layer == LAYER_DEBUG) DrawDebugInfo(0, 0);
    return 1;
}

int CGCmpTarvoEvent::DrawQueue()
{
    CGStage* stage = GetStage();
    if (stage) stage->RegistDrawQueue(LAYER_DEBUG, this);
    return 1;
}

int CGCmpTarvoEvent::WaitInput(int32_t step)
{
    // Busy is 0 on a fresh push of button 0 or while button 4 is held, so holding button 4 passes
    // each wait as soon as it is reached.
    const int busy = (g_DIControl.GetButtonPush(0) == 1 || g_DIControl.GetButtonHold(4) == 1) ? 0 : 1;
    return WaitAtFrame(step, busy);
}

int32_t CGCmpTarvoEvent::GetTalkFaceSprite(int32_t key)
{
    return UseTalkFaceSprite(key);
}

// A missing balloon picture or font was logged when the scene read its
// common script.
int32_t CGCmpTarvoEvent::GetTalkBalloonSprite(int32_t which)
{
    return ::GetTalkBalloonSprite(which);
}

int32_t CGCmpTarvoEvent::GetTalkBalloonFont()
{
    return ::GetTalkBalloonFont();
}

int CGCmpTarvoEvent::ChangeScenery(int32_t scenery)
{
    // Only a stage that is a CTalkScenery can switch scenery; on any other stage the request is
    // logged and fails with 0.
    if (auto* stage = dynamic_cast<CTalkScenery*>(GetStage())) return stage->ChangeSchene(scenery);
    PrintError("CGCmpTarvoEvent::ChangeScenery : 背景を切り替えられないステージです。(%d)\n", scenery);
    return 0;
}
