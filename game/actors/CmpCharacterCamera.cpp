/*
 * Puts the character camera in layer 8 of the stage's draw queue; it logs an error and returns 0
 * when there is no stage or the queueing fails.
 */
#include "game/actors/CmpCharacterCamera.h"

#include "base/LogFile.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kCharacterLayer = 8;
}  // namespace

CGCmpCharacterCamera::CGCmpCharacterCamera() = default;

CGCmpCharacterCamera::~CGCmpCharacterCamera() = default;

int CGCmpCharacterCamera::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage || !stage->RegistDrawQueue(kCharacterLayer, this)) {
        PrintError("CGCmpCharacterCamera::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
        return 0;
    }
    return 1;
}
