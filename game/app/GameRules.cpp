#include "game/app/GameRules.h"

#include "base/EZConfig.h"
#include "base/EditDistance.h"
#include "base/LogFile.h"
#include "base/NumText.h"
#include "platform/Cp932.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

_GameRules GameRules;

namespace {

// The range a run can be played with. Sizes are pixels of the frame buffer
// (the software renderer makes none larger than 16384). Amounts (powers,
// gauges, units, bonuses, frames) are 0 to a thousand million, so that a
// gauge and what is added to it, the largest sums the ships make, stay within
// 32 bits. The credits are those the config panel offers, the shot level the
// highest a ship reaches; the initial score is any score a run can hold.
constexpr int32_t kLargestSide = 16384;
constexpr int32_t kLargestAmount = 1000000000;
// Zounds' damage factor: at a thousand the weakest shot already ends a run.
constexpr double kLargestRatio = 1000.0;

#define MZ_SIZE(k) {#k, RULE_INT, &_GameRules::k, nullptr, 1, kLargestSide}
#define MZ_INT(k) {#k, RULE_INT, &_GameRules::k, nullptr, 0, kLargestAmount}
#define MZ_ON_OFF(k) {#k, RULE_ON_OFF, &_GameRules::k, nullptr, 0, 1}

const GameRuleKey kKeys[] = {
    MZ_SIZE(SCREEN_WIDTH),
    MZ_SIZE(SCREEN_HEIGHT),
    MZ_SIZE(SURFACE_WIDTH),
    MZ_SIZE(SURFACE_HEIGHT),
    MZ_SIZE(VIEW_WIDTH),
    MZ_SIZE(VIEW_HEIGHT),
    MZ_ON_OFF(BGM_SWITCH),
    MZ_INT(DEFAULT_JIKI_LEFT),
    {"INFINITE_JIKI_LEFT", RULE_TRUE_FALSE, &_GameRules::INFINITE_JIKI_LEFT, nullptr, 0, 1},
    {"STARTING_STAGE", RULE_STAGE_WORD, &_GameRules::STARTING_STAGE, nullptr, STAGE_OPERATABLE, STAGE_RANKING},
    MZ_INT(SMALL_EXPLODE),
    {"SELECTED_CHARACTER", RULE_CHARACTER_WORD, &_GameRules::SELECTED_CHARACTER, nullptr, 0, CHARACTER_COUNT - 1},
    {"INITIAL_SCORE", RULE_INT, &_GameRules::INITIAL_SCORE, nullptr, 0, INT32_MAX},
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
    {"DEFAULT_SHOT_LEVEL", RULE_INT, &_GameRules::DEFAULT_SHOT_LEVEL, nullptr, 0, 4},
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
    {"ZOUNDS_DAMAGE_RATIO", RULE_REAL, nullptr, &_GameRules::ZOUNDS_DAMAGE_RATIO, 0, kLargestRatio},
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
    {"DEFAULT_CREDIT_LAST", RULE_INT, &_GameRules::DEFAULT_CREDIT_LAST, nullptr, 0, 9},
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

#undef MZ_SIZE
#undef MZ_INT
#undef MZ_ON_OFF

// The file's keys the game reads by name when it needs them, beside the rules.
const char* const kKeysByName[] = {"BACKBALL_SHIFTMODE", "CONVERSATION_EVENT"};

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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional sign and digits, nothing else ("4x", "1e30" and "" are none).
bool IsInteger(const char* text)
{
    const char* p = text + (*text == '+' || *text == '-');
    if (!*p) return false;
    for (; *p; ++p)
        if (!IsDigit(*p)) return false;
    return true;
}

// An optional sign and digits with at most one point ("2.0", ".5", "-3").
bool IsReal(const char* text)
{
    const char* p = text + (*text == '+' || *text == '-');
    int digits = 0;
    for (; IsDigit(*p); ++p) ++digits;
    if (*p == '.')
        for (++p; IsDigit(*p); ++p) ++digits;
    return digits > 0 && *p == '\0';
}

// The value as the error line shows it: at most 40 bytes, control bytes and
// bytes that are no code page 932 character written as \xNN.
std::string Shown(const char* text)
{
    std::string out;
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++n) {
        if (n >= 40) {
            out += "...";
            break;
        }
        const unsigned char c = *p;
        if (IsCp932LeadByte(c) && p[1] >= 0x40 && p[1] != 0x7F && p[1] <= 0xFC) {
            out += static_cast<char>(c);
            out += static_cast<char>(*++p);
            ++n;
        } else if ((c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xDF)) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

template <size_t N>
const char* WordOf(const Word (&words)[N], int32_t value)
{
    for (const Word& w : words)
        if (w.value == value) return w.text;
    return "?";
}

// `place`: "file(line):" of the value, or empty.
void TakeInOne(const GameRuleKey& k, const char* text, const std::string& place)
{
    const char* problem = nullptr;
    bool outside = false;
    switch (k.kind) {
    case RULE_INT: {
        if (!IsInteger(text)) {
            problem = "整数ではありません";
            break;
        }
        const int64_t v = ParseDecimalInteger(text);
        if (v < k.lowest || v > k.highest) {
            problem = "範囲外です";
            outside = true;
            break;
        }
        GameRules.*k.value = static_cast<int32_t>(v);
        break;
    }
    case RULE_REAL: {
        if (!IsReal(text)) {
            problem = "実数ではありません";
            break;
        }
        const double v = ParseDecimalDouble(text);
        if (!(v >= k.lowest && v <= k.highest)) {
            problem = "範囲外です";
            outside = true;
            break;
        }
        GameRules.*k.real = static_cast<float>(v);
        break;
    }
    case RULE_ON_OFF:
        if (!LookUpSwitch("ON", "OFF", text, GameRules.*k.value)) problem = "ON か OFF ではありません";
        break;
    case RULE_TRUE_FALSE:
        if (!LookUpSwitch("TRUE", "FALSE", text, GameRules.*k.value)) problem = "TRUE か FALSE ではありません";
        break;
    case RULE_STAGE_WORD:
        if (!LookUpWord(kStageWords, text, GameRules.*k.value)) problem = "認識できない名前です";
        break;
    case RULE_CHARACTER_WORD:
        if (!LookUpWord(kCharacterWords, text, GameRules.*k.value)) problem = "認識できない名前です";
        break;
    }
    if (!problem) return;
    // One line: the key, the value as written, why, and what the game uses instead.
    char range[64] = "";
    if (outside) std::snprintf(range, sizeof range, "(%.0f～%.0f)", k.lowest, k.highest);
    std::string used;
    switch (k.kind) {
    case RULE_INT: used = std::to_string(GameRules.*k.value); break;
    case RULE_REAL: {
        char real[32];
        std::snprintf(real, sizeof real, "%g", static_cast<double>(GameRules.*k.real));
        used = real;
        break;
    }
    case RULE_ON_OFF: used = GameRules.*k.value ? "ON" : "OFF"; break;
    case RULE_TRUE_FALSE: used = GameRules.*k.value ? "TRUE" : "FALSE"; break;
    case RULE_STAGE_WORD: used = WordOf(kStageWords, GameRules.*k.value); break;
    case RULE_CHARACTER_WORD: used = WordOf(kCharacterWords, GameRules.*k.value); break;
    }
    PrintError("CGTarvoConfig::ReadFile : %s%s の値[%s]は%s%s。%s を使います。\n", place.c_str(), k.key,
               Shown(text).c_str(), problem, range, used.c_str());
}

}  // namespace

void TakeInGameRules(CGEZConfig& settings, const WrittenRules* written)
{
    for (const GameRuleKey& k : kKeys) {
        // The one key that falls back to its default when absent or unknown.
        if (k.kind == RULE_STAGE_WORD) GameRules.*k.value = STAGE_TITLE;
        const char* text = settings.GetValue(k.key);
        if (text[0] == '\0') continue;
        std::string place;
        if (written) {
            auto whole = written->whole.find(k.key);
            if (whole != written->whole.end()) text = whole->second.c_str();
            auto line = written->line.find(k.key);
            if (line != written->line.end()) place = written->file + "(" + std::to_string(line->second) + "):";
        }
        TakeInOne(k, text, place);
    }
}

std::string GameRuleLineFault(const char* key, bool hasValue)
{
    std::vector<const char*> known;
    for (const GameRuleKey& k : kKeys) known.push_back(k.key);
    known.insert(known.end(), std::begin(kKeysByName), std::end(kKeysByName));
    const char* nearest = nullptr;
    size_t best = 3;  // a misspelling is at most two edits from the key it meant
    for (const char* k : known) {
        if (std::strcmp(k, key) == 0) {
            return hasValue ? "" : std::string("キー[") + key + "]に値がありません。この行は使われません。";
        }
        const size_t d = EditDistance(key, k);
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    return "キー[" + Shown(key) + "]はゲームの読まないキーです。" +
           (nearest ? std::string(nearest) + " の誤りではありませんか。" : std::string()) + "この行は使われません。";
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
