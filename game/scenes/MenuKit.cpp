// Menu scenes: name lookups, sprite fonts, music and sprites.
#include "game/scenes/MenuKit.h"

#include "base/LogFile.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/DShowControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/win/Time.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"
#include "scene/kit/CmpSpriteEffect.h"

#include <memory>

namespace menu {

int32_t LookUp(CGHash<int32_t>& table, const char* path, const char* kind, const char* name)
{
    // Contains is checked first, so a missing name gives -1 and one logged line instead of a call
    // to Find.
    if (table.Contains(name)) return table.Find(name);
    PrintError("%s に %s [%s] が定義されていません。\n", path, kind, name);
    return -1;
}

void FillLargeFont(int32_t font[256], int32_t letters0, int32_t bk, int32_t end)
{
    // Every code starts at -1, so a character that is not set below has no sprite.
    for (int i = 0; i < 256; ++i) font[i] = -1;
    if (letters0 >= 0) {
        // The casts keep each index within 0 to 255. With letters0 at 100, 'C' gets 102, ' ' gets
        // 126 and '5' gets 135.
        for (int c = 0; c < 26; ++c) font[static_cast<unsigned char>('A' + c)] = letters0 + c;
        font[static_cast<unsigned char>(' ')] = letters0 + 26;
        font[static_cast<unsigned char>('-')] = letters0 + 27;
        font[static_cast<unsigned char>('.')] = letters0 + 28;
        font[static_cast<unsigned char>('/')] = letters0 + 29;
        for (int d = 0; d < 10; ++d) font[static_cast<unsigned char>('0' + d)] = letters0 + 30 + d;
    }
    // Set even when letters0 is missing, so BK and END can still draw without the letters.
    font[8] = bk;
    font[10] = end;
}

void FillSmallFont(int32_t font[256], int32_t small0)
{
    for (int i = 0; i < 256; ++i) font[i] = -1;
    if (small0 < 0) return;
    for (int d = 0; d < 10; ++d) font[static_cast<unsigned char>('0' + d)] = small0 + d;
}

uint32_t MusicSettleMs = 300;

int PrerollMusic(int32_t music, const char* playError, const char* pauseError)
{
    CDShowControl* movies = GetDShowControl();
    // No music or no media control counts as success, so a silent scene carries on.
    if (music < 0 || !movies) return 1;
    if (MusicSettleMs) Sleep(MusicSettleMs);
    if (!movies->Play(music)) {
        PrintError("%s", playError);
        return 0;
    }
    if (!movies->Pause(music)) {
        // A pre-roll slower than the pause's own wait (a loaded machine):
        // each query waits for the state change a while longer. One that is
        // slower still is noted and the scene goes on: the music starts when
        // it is ready, instead of the game ending over a late sound.
        int paused = 0;
        // Up to 25 IsPause queries. Only when none reports 1 is the failure logged, and even then
        // the call returns 1.
        for (int i = 0; i < 25 && paused != 1; ++i) paused = movies->IsPause(music);
        if (paused != 1) {
            PrintMessage("%s", pauseError);
            return 1;
        }
    }
    // Then waits at most 100 × 4 ms = 400 ms for the pause to show, and returns 1 even if it never
    // does.
    for (int i = 0; i < 100 && movies->IsPause(music) != 1; ++i) Sleep(4);
    return 1;
}

int StartMusic(int32_t music, const char* error)
{
    CDShowControl* movies = GetDShowControl();
    // With the music switch off the start is skipped and success is returned; the pre-roll still
    // took place.
    if (music < 0 || !movies || GameRules.BGM_SWITCH != 1) return 1;
    if (!movies->Play(music)) {
        PrintError("%s", error);
        return 0;
    }
    return 1;
}

CGCmpSimpleESP* RequestSprite(CGStage* stage, int32_t sprite, float x, float y, float z, float sx, float sy,
                              int32_t layer, int32_t category)
{
    // The unique_ptr frees the sprite on any failure, and it lets go only after the stage has
    // taken it.
    auto esp = std::make_unique<CGCmpSimpleESP>();
    if (!stage || !esp->Initialize()) return nullptr;
    esp->SetPos(x, y, z);
    esp->SetSprite(sprite);
    esp->SetScale(sx, sy);
    esp->SetLayer(layer);
    if (!stage->Request(category, esp.get())) return nullptr;
    return esp.release();
}

CGCmpMotionBlur* RequestMotionBlur(CGStage* stage)
{
    auto blur = std::make_unique<CGCmpMotionBlur>();
    if (!stage || !blur->Initialize() ||
        !blur->SetRenderTargets(StageCommonResources.rtBlurBuffer1, StageCommonResources.rtBlurBuffer2) ||
        !stage->Request(MOVE_EFFECT, blur.get()))
        return nullptr;
    // Stopped after the request, so the blur sits in the scene without running until the scene
    // starts it.
    blur->Stop();
    return blur.release();
}

CGCmpCamera* RequestCamera(CGStage* stage, const float eye[3], const float target[3])
{
    CGScreenMode* screen = GetScreenMode();
    auto camera = std::make_unique<CGCmpCamera>();
    // Without a screen mode the aspect falls back to 1.0.
    if (!stage || !camera->Initialize() || !camera->SetUp(0.0f, 1.0f, 0.0f) ||
        !camera->SetPers(45.0f, screen ? screen->GetAspectRatio() : 1.0f, 1.0f, 10000.0f) ||
        !camera->SetEye(eye[0], eye[1], eye[2]) || !camera->SetTarget(target[0], target[1], target[2]) ||
        !stage->Request(MOVE_CAMERA, camera.get()))
        return nullptr;
    return camera.release();
}

}  // namespace menu
