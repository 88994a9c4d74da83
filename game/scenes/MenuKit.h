// What the menu scenes (title, character select, name entry, ranking and
// replay select, ending) share: names looked up in their resource scripts
// (read with ReadResourceScript, as the stages read theirs), the sprite fonts,
// the scene music and small sprite pieces.
//
// Music: a scene whose script lacks its music entry runs silent. Its index
// stays -1 and every music call of the scene is skipped, so a missing entry
// never fails a scene (the lookup logs it once).
#pragma once
#include <cstdint>

#include "base/Containers.h"

class CGStage;
class CGCmpSimpleESP;
class CGCmpMotionBlur;
class CGCmpCamera;

namespace menu {

// The index of a name in one of the script's tables; -1 and one line naming
// the script, the kind and the name when the script does not define it.
int32_t LookUp(CGHash<int32_t>& table, const char* path, const char* kind, const char* name);

// The large sprite font: 'A'-'Z' letters0 + 0..25, ' ' + 26, '-' + 27,
// '.' + 28, '/' + 29, '0'-'9' + 30..39, 8 the "BK" and 10 the "END" sprite;
// every other code -1. A missing base leaves its characters at -1.
void FillLargeFont(int32_t font[256], int32_t letters0, int32_t bk, int32_t end);
// The small font: '0'-'9' small0 + 0..9.
void FillSmallFont(int32_t font[256], int32_t small0);

// The pause before a scene loads its music, 300 ms. The pre-roll itself waits
// on the graph's state change, so tests that build many scenes set it to 0.
extern uint32_t MusicSettleMs;
// Waits MusicSettleMs, plays the music and pauses it, then waits until the
// pause has taken (at most 100 x 4 ms). A pause that has not taken when Pause
// gives up is asked after a while longer (25 state queries) before it counts
// as failed. -1 does nothing. 0 after the matching line.
int PrerollMusic(int32_t music, const char* playError, const char* pauseError);
// Plays the paused music when BGM_SWITCH is on; -1 does nothing.
int StartMusic(int32_t music, const char* error);

// A sprite at (x, y, z) with its scale and draw layer, initialised and
// requested into a move category; null (and nothing left behind) on failure.
CGCmpSimpleESP* RequestSprite(CGStage* stage, int32_t sprite, float x, float y, float z, float sx, float sy,
                              int32_t layer, int32_t category);

// The scene's motion blur over the common blur buffers, requested into move
// category 13 and stopped; null on failure.
CGCmpMotionBlur* RequestMotionBlur(CGStage* stage);
// A camera looking from eye to target (up Y, 45 degrees, the screen's aspect,
// 1 to 10000), requested into move category 4; null on failure.
CGCmpCamera* RequestCamera(CGStage* stage, const float eye[3], const float target[3]);

}  // namespace menu
