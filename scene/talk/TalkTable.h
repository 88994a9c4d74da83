// Step tables of the conversations: what one row of a script says, in data.
//
// A conversation is a list of steps numbered from 0 without gaps; the step
// whose number equals the conversation's frame counter is the one that runs
// (TalkRunner.h). The tables are generated at build time from the authoring
// files under content/talk/, which hold the dialogue next to the steps; the
// generator refuses a table with a gap, an unpaired open or close, a member
// used after it was sent away or a line that does not fit its balloon.
//
// Members: faces F1 to F3 are face slots 0 to 2; balloons B1 to B3 are
// balloon slots 0 to 2 and A0 to A2 (the right-hand voices of Hitomi's
// scenarios) slots 3 to 5.
#pragma once
#include <cstdint>

enum TalkKind : uint8_t {
    TALK_START = 0,
    TALK_FACE_IN,       // member = face slot, arg = face key, flags = TALK_FROM_RIGHT | TALK_MIRRORED, x, y
    TALK_WAIT_FACE,     // member = face slot
    TALK_BALLOON_IN,    // arg = set-up number k (AppearBaloonK), flags = TALK_FLASH
    TALK_BALLOON_AT,    // arg = index 0..2 of the at-set-ups, colour
    TALK_WAIT_BALLOON,  // member = balloon slot
    TALK_TEXT,          // texts [firstText, firstText + textCount)
    TALK_WAIT_INPUT,
    TALK_FACE_OUT,
    TALK_END,
    TALK_KIND_COUNT
};

enum TalkStepFlag : uint8_t {
    TALK_FROM_RIGHT = 1,  // face in from the right
    TALK_MIRRORED = 2,    // face drawn with scale X -1
    TALK_FLASH = 1,       // balloon in with the set-up's flash variant
};

// What a step does once it has completed, in order.
enum TalkActionKind : uint8_t {
    TALK_CLOSE = 0,      // member = balloon slot
    TALK_LEAVE_LEFT,     // member = face slot
    TALK_LEAVE_RIGHT,    // member = face slot
    TALK_SET_SPRITE,     // member = balloon slot, value = TalkBalloonSprite
    TALK_SET_OFFSET,     // member = balloon slot, value = text x offset
    TALK_ADD_X,          // member = balloon slot, value = pixels along X
    TALK_UNMIRROR,       // member = face slot: scale X 1.0
    TALK_SCENE,          // value = scenery of the stage-5 switch
    TALK_ACTION_COUNT
};

enum TalkFaceKey : int8_t {
    TALK_FACE_SAYUKI = 0,
    TALK_FACE_MISAKI,
    TALK_FACE_MISAKI_R,
    TALK_FACE_OTOKO,
    TALK_FACE_ZOUNDS,
    TALK_FACE_HITOMI,
    TALK_FACE_IRUKA,
    TALK_FACE_KEY_COUNT
};

enum TalkBalloonSprite : int8_t {
    TALK_BALLOON_N_NORMAL = 0,
    TALK_BALLOON_N_FLASH,
    TALK_BALLOON_B_NORMAL,
    TALK_BALLOON_B_FLASH,
    TALK_BALLOON_SPRITE_COUNT
};

constexpr int32_t kTalkFaceSlots = 3;
constexpr int32_t kTalkBalloonSlots = 6;
constexpr int32_t kTalkFirstVoiceSlot = 3;  // A0
constexpr int32_t kTalkMaxLinesPerBalloon = 4;

// The sprite names of the resource scripts, by key.
inline const char* const kTalkFaceKeyNames[TALK_FACE_KEY_COUNT] = {
    "FaceSayuki", "FaceMisaki", "FaceMisakiR", "FaceOtoko", "FaceZounds", "FaceHitomi", "FaceIruka"};
inline const char* const kTalkBalloonSpriteNames[TALK_BALLOON_SPRITE_COUNT] = {
    "BaloonNNormal", "BaloonNFlash", "BaloonBNormal", "BaloonBFlash"};
inline const char* const kTalkFontName = "BaloonFont";

// A screen coordinate, absolute or counted from the right edge of the virtual
// screen (VW - value).
struct TalkCoord {
    int16_t value;
    int8_t fromRight;
};

enum TalkFlip : uint8_t { TALK_FLIP_H = 1, TALK_FLIP_V = 2 };

// One balloon set-up: what AppearBaloonK (or AppearBaloonAt) builds.
struct TalkSetup {
    int8_t number;       // k; for an at-set-up its index 0..2
    int8_t balloon;      // balloon slot
    int8_t sprite;       // TalkBalloonSprite
    uint8_t flip;        // TalkFlip bits
    int16_t offset;      // text x offset
    int8_t hasColour;    // 0: the balloon keeps its default text colour
    uint32_t colour;
    TalkCoord x, y;
    int8_t flashSprite;  // -1 without a flash variant
    int16_t flashOffset;
};

struct TalkAction {
    uint8_t kind;   // TalkActionKind
    int8_t member;  // slot, -1 for a scenery switch
    int16_t value;
};

// One balloon fill of a Text step.
struct TalkText {
    int8_t balloon;    // balloon slot
    int8_t speaker;    // index into the script's speaker names
    int16_t firstLine;
    int8_t lineCount;  // 1..4
};

struct TalkStep {
    uint8_t kind;     // TalkKind
    int8_t member;    // face or balloon slot, -1 when the kind has none
    int8_t arg;
    uint8_t flags;
    TalkCoord x, y;
    uint32_t colour;
    int16_t firstText;
    int8_t textCount;
    int16_t firstAction;
    int8_t actionCount;
};

// One conversation script. A scenario of Hitomi's runs the shared prefix for
// its first prefix->stepCount steps, then its own rows.
struct TalkScript {
    const char* name;
    const struct TalkScript* prefix;
    const TalkStep* steps;
    int32_t stepCount;       // own rows
    const TalkSetup* setups;
    int32_t setupCount;
    const TalkSetup* atSetups;
    int32_t atSetupCount;
    const TalkAction* actions;
    const TalkText* texts;
    int32_t textCount;
    const char* const* lines;  // code page 932
    int32_t lineCount;
    const char* const* speakers;
    int32_t speakerCount;
};

// Steps of the whole script, prefix included.
inline int32_t TalkStepCount(const TalkScript& s)
{
    return (s.prefix ? s.prefix->stepCount : 0) + s.stepCount;
}
