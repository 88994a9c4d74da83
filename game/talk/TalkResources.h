// Resource indices the conversations draw with, kept process-wide: the face
// sprites each stage reads from the selected character's stage script, and
// the balloon pictures and font of the common script. An index stays -1 until
// it is read; a conversation that meets a missing one logs it once (until the
// next read) and goes on without it.
#pragma once
#include <cstdint>

#include "base/Containers.h"

// By TalkFaceKey, TalkBalloonSprite; -1 when missing.
int32_t GetTalkFaceSprite(int32_t key);
int32_t GetTalkBalloonSprite(int32_t which);
int32_t GetTalkBalloonFont();

// The same, logging a missing index the first time it is asked for.
int32_t UseTalkFaceSprite(int32_t key);
int32_t UseTalkBalloonSprite(int32_t which);
int32_t UseTalkBalloonFont();

// From the sprite table of a stage's per-character resource script: every
// face key ("FaceSayuki", ..., "FaceIruka"); a key the script lacks is -1.
// The stages call it while they read that script.
int ReadTalkFaceSprites(CGHash<int32_t>& sprites);
// From the common resource script's sprite and font tables: "BaloonNNormal",
// "BaloonNFlash", "BaloonBNormal", "BaloonBFlash" and "BaloonFont".
int ReadTalkBalloonResources(CGHash<int32_t>& sprites, CGHash<int32_t>& fonts);

void SetTalkFaceSprite(int32_t key, int32_t sprite);
void SetTalkBalloonSprite(int32_t which, int32_t sprite);
void SetTalkBalloonFont(int32_t font);
// Every index back to -1.
void ResetTalkResources();
