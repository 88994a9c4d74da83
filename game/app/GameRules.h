// The game rules: process-wide values that every scene and actor reads
// directly, each with a built-in default that stays when "Resource/system.dat"
// does not give its key (see CGTarvoConfig, which fills them).
//
// Conversions of a value text: integers are an optional sign and digits, the
// one real a decimal number (read in the "C" locale), each within the range a
// run can be played with; switches only exactly "ON"/"OFF" ("TRUE"/"FALSE" for
// INFINITE_JIKI_LEFT); the two words below, STARTING_STAGE falling back to
// TITLE. Any other text keeps the value and writes one error line naming the
// file and line, the key, the text and the value kept.
#pragma once
#include <cstdint>

// StageCode: the scene codes of the application.
enum StageCode : int32_t {
    STAGE_NONE = 0,
    STAGE_OPERATABLE = 1,
    STAGE_TITLE = 2,
    STAGE_CONFIG = 3,
    STAGE_CHARACTER_SELECT = 4,
    STAGE_1 = 5,
    STAGE_2 = 6,
    STAGE_3 = 7,
    STAGE_4 = 8,
    STAGE_5 = 9,
    STAGE_6 = 10,
    STAGE_ENDING = 11,
    STAGE_NAME_ENTRY = 12,
    STAGE_RANKING = 13,
    STAGE_SELECT_REPLAY = 14,
};

// CharacterCode.
enum CharacterCode : int32_t {
    CHARACTER_ZOUNDS = 0,
    CHARACTER_SAYUKI = 1,
    CHARACTER_MISAKI = 2,
    CHARACTER_HITOMI = 3,
    CHARACTER_COUNT = 4,
};

// ReplayType.
enum ReplayType : int32_t {
    REPLAY_NONE = 0,  // live play, input recorded
    REPLAY_DEMO = 1,  // the title's attract demo
    REPLAY_REPLAY = 2 // a replay chosen in the replay select
};

struct _GameRules {
    int32_t SCREEN_WIDTH = 800;
    int32_t SCREEN_HEIGHT = 600;
    int32_t SURFACE_WIDTH = 800;
    int32_t SURFACE_HEIGHT = 480;
    int32_t VIEW_WIDTH = 800;
    int32_t VIEW_HEIGHT = 480;
    int32_t BGM_SWITCH = 1;
    int32_t DEFAULT_JIKI_LEFT = 4;
    int32_t INFINITE_JIKI_LEFT = 0;
    int32_t STARTING_STAGE = STAGE_TITLE;
    int32_t SMALL_EXPLODE = 8000;
    int32_t SELECTED_CHARACTER = CHARACTER_SAYUKI;
    int32_t INITIAL_SCORE = 0;
    int32_t BLADE_FREEZE = 32;
    int32_t BLADE_CAPACITY = 1024;
    int32_t BLADE_COST = 256;
    int32_t BLADE_RECOVERY = 2;
    int32_t BLADE_ITEM_RECOVERY = 1;
    int32_t LASER_ENERGY = 4;
    int32_t LASER_POWER = 300;
    int32_t SHOT_POWER = 100;
    int32_t MISSILE_POWER = 2000;
    int32_t BLADE_POWER = 2000;
    int32_t DEFAULT_SHOT_LEVEL = 0;
    int32_t MISAKI_ITEM_POWER = 3;
    int32_t MISAKI_SHIELD_MAX = 10000;
    int32_t MISAKI_SHIELD_RECOVER = 7;
    int32_t MISAKI_SHIELD_RECOVER_INTERVAL = 1;
    int32_t HEAVY_SHOT_POWER = 300;
    int32_t HEAVY_SHOT_SHIELD = 2;
    int32_t ZOUNDS_SHOT_POWER = 200;
    int32_t ZOUNDS_OPTION_POWER = 1000;
    int32_t ZOUNDS_BODY_POWER = 100;
    int32_t ZOUNDS_SHIELD_MAX = 10000;
    int32_t ZOUNDS_ITEM_RECOVER = 350;
    int32_t ZOUNDS_ITEM_FLOW = 60;
    int32_t ZOUNDS_SELF_FLOW = 8;
    float ZOUNDS_DAMAGE_RATIO = 2.0f;
    int32_t IRUKA_ANGRY_MAX = 400;
    int32_t IRUKA_ANGRY_UNIT_SHOT = 2;
    int32_t IRUKA_ANGRY_UNIT_ENEMY = 1;
    int32_t IRUKA_ANGRY_UNIT_ENESHOT = 6;
    int32_t IRUKA_ANGRY_REDUCE = 8;
    int32_t IRUKA_POWER = 200;
    int32_t IRUKA_SHOT_POWER = 300;
    int32_t IKARI_BOMB_POWER = 300;
    int32_t HITOMI_GAUGE_MAX = 1000;
    int32_t HITOMI_KASURI_UNIT = 6;
    int32_t HITOMI_ITEM_UNIT = 10;
    int32_t HITOMI_SHIELD_MAX = 3;
    int32_t HITOMI_SHIELD_GAUGE_MAX = 600;
    int32_t HITOMI_SHIELD_GAUGE_UNIT = 5;
    int32_t HITOMI_SHOT_POWER = 200;
    int32_t CLEAR_BONUS = 1000000;
    int32_t ITEM_SCORE = 2000;
    int32_t ITEM_BONUS_RATIO = 1000;
    int32_t SCORE_RATIO = 16;
    int32_t HITOMI_LASER_ENERGY = 4;
    int32_t HITOMI_LASER_POWER = 300;
    int32_t DEFAULT_CREDIT_LAST = 3;
    int32_t DEMO_COUNT = 7000;
    int32_t STAGE1_MBOSS = 3100;
    int32_t STAGE1_BOSS = 6150;
    int32_t STAGE2_MBOSS = 3800;
    int32_t STAGE2_BOSS = 8500;
    int32_t STAGE3_MBOSS = 4000;
    int32_t STAGE3_BOSS = 8500;
    int32_t STAGE4_MBOSS1 = 50;
    int32_t STAGE4_MBOSS2 = 1200;
    int32_t STAGE4_MBOSS3 = 2560;
    int32_t STAGE4_BOSS = 3800;
    int32_t STAGE5_MBOSS1 = 3500;
    int32_t STAGE5_MBOSS2 = 6000;
    int32_t STAGE5_BOSS = 9000;
    int32_t STAGE6_MBOSS = 3000;
    int32_t STAGE6_BOSS = 4500;
    int32_t MOVIE_TEXTURE = 0;
    int32_t STAGE_MOTION_BLUR = 0;
    int32_t FLOW_BREAK_MOTION_BLUR = 1;
    int32_t BOMB_MOTION_BLUR = 0;
};

extern _GameRules GameRules;

#include <map>
#include <string>

class CGEZConfig;

// What the rules file's lines say beyond the settings store: for each key,
// the line its value comes from (the last with a value), and for a key whose
// last line had more after the key than one value token ("4x" reads as "4"
// and "x") that whole text.
struct WrittenRules {
    std::string file;
    std::map<std::string, int32_t> line;
    std::map<std::string, std::string> whole;
};

// Copies the 80 keys of a read settings store into GameRules, in table order;
// an absent key or an empty value keeps what GameRules holds. With `written`,
// a whole text is what is judged (no value of any kind is two tokens), and a
// value refused is named with its file and line.
void TakeInGameRules(CGEZConfig& settings, const WrittenRules* written = nullptr);
// Every value back to its built-in default.
void ResetGameRules();
// What is wrong with a line of the rules file, "" when nothing: a key the
// game does not read (with the known key it most likely meant), or a known
// key without a value.
std::string GameRuleLineFault(const char* key, bool hasValue);

// One row of the key table, for readers and tests.
enum GameRuleKind : int32_t { RULE_INT, RULE_REAL, RULE_ON_OFF, RULE_TRUE_FALSE, RULE_STAGE_WORD, RULE_CHARACTER_WORD };
struct GameRuleKey {
    const char* key;
    GameRuleKind kind;
    int32_t _GameRules::* value;   // null for the real
    float _GameRules::* real;      // only for the real
    // The values a run can be played with: a number outside, or a text that is
    // no number of the key's kind or none of its words, is refused with an
    // error line and the value stays.
    double lowest;
    double highest;
};
// The 80 keys in reading order.
const GameRuleKey* GetGameRuleKeys(int32_t* count);
