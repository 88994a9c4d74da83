// The face sprites of the conversations, kept process-wide: each stage reads
// them from the selected character's stage script. An index stays -1 until it
// is read; a conversation that meets a missing one logs it once (until the
// next read) and goes on without it. The balloon pictures and the balloon font
// are the scene base's (StageCommonResources).
#pragma once
#include <cstdint>

#include "base/Containers.h"

// By TalkFaceKey; -1 when missing.
int32_t GetTalkFaceSprite(int32_t key);
// The same, logging a missing index the first time it is asked for.
int32_t UseTalkFaceSprite(int32_t key);
// By TalkBalloonSprite, and the balloon font, from StageCommonResources.
int32_t GetTalkBalloonSprite(int32_t which);
int32_t GetTalkBalloonFont();

// From the sprite table of a stage's per-character resource script: every
// face key ("FaceSayuki", ..., "FaceIruka"); a key the script lacks is -1.
// The stages call it while they read that script.
int ReadTalkFaceSprites(CGHash<int32_t>& sprites);
void SetTalkFaceSprite(int32_t key, int32_t sprite);
// Every face index back to -1.
void ResetTalkFaceSprites();
