#include "game/app/GameRules.h"

#include "base/EZConfig.h"
#include "base/LogFile.h"
#include "base/NumText.h"

#include <cstring>
#include <iterator>

_GameRules GameRules;

namespace {

#define MZ_INT(k) {#k, RULE_INT, &_GameRules::k, nullptr}
#define MZ_ON_OFF(k) {#k, RULE_ON_OFF, &_GameRules::k, nullptr}

const GameRuleKey kKeys[] = {
    MZ_INT(SCREEN_WIDTH),
    MZ_INT(SCREEN_HEIGHT),
    MZ_INT(SURFACE_WIDTH),
    MZ_INT(SURFACE_HEIGHT),
    MZ_INT(VIEW_WIDTH),
    MZ_INT(VIEW_HEIGHT),
    MZ_ON_OFF(BGM_SWITCH),
    MZ_INT(DEFAULT_JIKI_LEFT),
    {"INFINITE_JIKI_LEFT", RULE_TRUE_FALSE, &_GameRules::INFINITE_JIKI_LEFT, nullptr},
    {"STARTING_STAGE", RULE_STAGE_WORD, &_GameRules::STARTING_STAGE, nullptr},
    MZ_INT(SMALL_EXPLODE),
    {"SELECTED_CHARACTER", RULE_CHARACTER_WORD, &_GameRules::SELECTED_CHARACTER, nullptr},
    MZ_INT(INITIAL_SCORE),
    MZ_INT(BLADE_FREEZE),
    MZ_INT(BLADE_CAPACITY),
    MZ_INT(BLADE_COST),
    MZ_INT(BLADE_RECOVERY),
    MZ_INT(BLADE_ITEM_RECOVERY),
    MZ_INT(LASER_ENERGY),
    MZ_INT(LASER_POWER),
    MZ_INT(SHOT_POWER),
    MZ_INT(MISSILE_POWER),
    MZ_INT(BLADE_POWER),
    MZ_INT(DEFAULT_SHOT_LEVEL),
    MZ_INT(MISAKI_ITEM_POWER),
    MZ_INT(MISAKI_SHIELD_MAX),
    MZ_INT(MISAKI_SHIELD_RECOVER),
    MZ_INT(MISAKI_SHIELD_RECOVER_INTERVAL),
    MZ_INT(HEAVY_SHOT_POWER),
    MZ_INT(HEAVY_SHOT_SHIELD),
    MZ_INT(ZOUNDS_SHOT_POWER),
    MZ_INT(ZOUNDS_OPTION_POWER),
    MZ_INT(ZOUNDS_BODY_POWER),
    MZ_INT(ZOUNDS_SHIELD_MAX),
    MZ_INT(ZOUNDS_ITEM_RECOVER),
    MZ_INT(ZOUNDS_ITEM_FLOW),
    MZ_INT(ZOUNDS_SELF_FLOW),
    {"ZOUNDS_DAMAGE_RATIO", RULE_REAL, nullptr, &_GameRules::ZOUNDS_DAMAGE_RATIO},
    MZ_INT(IRUKA_ANGRY_MAX),
    MZ_INT(IRUKA_ANGRY_UNIT_SHOT),
    MZ_INT(IRUKA_ANGRY_UNIT_ENEMY),
    MZ_INT(IRUKA_ANGRY_UNIT_ENESHOT),
    MZ_INT(IRUKA_ANGRY_REDUCE),
    MZ_INT(IRUKA_POWER),
    MZ_INT(IRUKA_SHOT_POWER),
    MZ_INT(IKARI_BOMB_POWER),
    MZ_INT(HITOMI_GAUGE_MAX),
    MZ_INT(HITOMI_KASURI_UNIT),
    MZ_INT(HITOMI_ITEM_UNIT),
    MZ_INT(HITOMI_SHIELD_MAX),
    MZ_INT(HITOMI_SHIELD_GAUGE_MAX),
    MZ_INT(HITOMI_SHIELD_GAUGE_UNIT),
    MZ_INT(HITOMI_SHOT_POWER),
    MZ_INT(CLEAR_BONUS),
    MZ_INT(ITEM_SCORE),
    MZ_INT(ITEM_BONUS_RATIO),
    MZ_INT(SCORE_RATIO),
    MZ_INT(HITOMI_LASER_ENERGY),
    MZ_INT(HITOMI_LASER_POWER),
    MZ_INT(DEFAULT_CREDIT_LAST),
    MZ_INT(DEMO_COUNT),
    MZ_INT(STAGE1_MBOSS),
    MZ_INT(STAGE1_BOSS),
    MZ_INT(STAGE2_MBOSS),
    MZ_INT(STAGE2_BOSS),
    MZ_INT(STAGE3_MBOSS),
    MZ_INT(STAGE3_BOSS),
    MZ_INT(STAGE4_MBOSS1),
    MZ_INT(STAGE4_MBOSS2),
    MZ_INT(STAGE4_MBOSS3),
    MZ_INT(STAGE4_BOSS),
    MZ_INT(STAGE5_MBOSS1),
    MZ_INT(STAGE5_MBOSS2),
    MZ_INT(STAGE5_BOSS),
    MZ_INT(STAGE6_MBOSS),
    MZ_INT(STAGE6_BOSS),
    MZ_ON_OFF(MOVIE_TEXTURE),
    MZ_ON_OFF(STAGE_MOTION_BLUR),
    MZ_ON_OFF(FLOW_BREAK_MOTION_BLUR),
    MZ_ON_OFF(BOMB_MOTION_BLUR),
};
static_assert(std::size(kKeys) == 80);

#undef MZ_INT
#undef MZ_ON_OFF

struct Word {
    const char* text;
    int32_t value;
};

const Word kStageWords[] = {
    {"STAGEOPERATABLE", STAGE_OPERATABLE}, {"TITLE", STAGE_TITLE},   {"STAGE1", STAGE_1},
    {"STAGE2", STAGE_2},                   {"STAGE3", STAGE_3},      {"STAGE4", STAGE_4},
    {"STAGE5", STAGE_5},                   {"STAGE6", STAGE_6},      {"ENDING", STAGE_ENDING},
    {"NAMEENTRY", STAGE_NAME_ENTRY},       {"RANKING", STAGE_RANKING},
};

const Word kCharacterWords[] = {
    {"ZOUNDS", CHARACTER_ZOUNDS},
    {"SAYUKI", CHARACTER_SAYUKI},
    {"MISAKI", CHARACTER_MISAKI},
    {"HITOMI", CHARACTER_HITOMI},
};

// Switch and word values are case-sensitive, exactly as the settings file has always read them.
template <size_t N>
bool LookUpWord(const Word (&words)[N], const char* text, int32_t& out)
{
    for (const Word& w : words) {
        if (std::strcmp(w.text, text) == 0) {
            out = w.value;
            return true;
        }
    }
    return false;
}

bool LookUpSwitch(const char* on, const char* off, const char* text, int32_t& out)
{
    if (std::strcmp(text, on) == 0) {
        out = 1;
        return true;
    }
    if (std::strcmp(text, off) == 0) {
        out = 0;
        return true;
    }
    return false;
}

void TakeInOne(const GameRuleKey& k, const char* text)
{
    bool known = true;
    switch (k.kind) {
    case RULE_INT:
        GameRules.*k.value = ClampToInt32(ParseDecimalInteger(text));
        break;
    case RULE_REAL:
        GameRules.*k.real = static_cast<float>(ParseDecimalDouble(text));
        break;
    case RULE_ON_OFF:
        known = LookUpSwitch("ON", "OFF", text, GameRules.*k.value);
        break;
    case RULE_TRUE_FALSE:
        known = LookUpSwitch("TRUE", "FALSE", text, GameRules.*k.value);
        break;
    case RULE_STAGE_WORD:
        known = LookUpWord(kStageWords, text, GameRules.*k.value);
        break;
    case RULE_CHARACTER_WORD:
        known = LookUpWord(kCharacterWords, text, GameRules.*k.value);
        break;
    }
    if (!known) PrintMessage("CGTarvoConfig::ReadFile : %s の値[%s]は認識できないため無視しました。\n", k.key, text);
}

}  // namespace

void TakeInGameRules(CGEZConfig& settings)
{
    for (const GameRuleKey& k : kKeys) {
        // The one key that falls back to its default when absent or unknown.
        if (k.kind == RULE_STAGE_WORD) GameRules.*k.value = STAGE_TITLE;
        const char* text = settings.GetValue(k.key);
        if (text[0] == '\0') continue;
        TakeInOne(k, text);
    }
}

void ResetGameRules()
{
    GameRules = _GameRules{};
}

const GameRuleKey* GetGameRuleKeys(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kKeys));
    return kKeys;
}
