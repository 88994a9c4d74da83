/*
 * Lists the Need entries that belong to each resource config path, each entry a NameKind and a
 * name, some with a third number. OwnNeedsOf compares a path with fixed strings and passes it to
 * one builder per config, and each builder assembles its vector with Of, Sprites and Add. The
 * other functions give the name-entry and ending layer lists, the boss data entry names, the
 * stage-4 properties, the chip map file names and which paths count as pending.
 */
#include "content/check/ContentCatalogue.h"

#include <map>

#include "content/check/ContentCheck.h"

namespace {

using K = NameKind;

// Shorthand for Of with K::Sprite: one entry per name, in order, with no third number given.
std::vector<Need> Sprites(std::initializer_list<const char*> names)
{
    std::vector<Need> v;
    for (const char* n : names) v.push_back({K::Sprite, n});
    return v;
}

// One Need of the given kind per name, in argument order; repeated names stay repeated.
std::vector<Need> Of(K kind, std::initializer_list<const char*> names)
{
    std::vector<Need> v;
    for (const char* n : names) v.push_back({kind, n});
    return v;
}

// Appends in order and removes no duplicates, so a name can appear twice in the result.
void Add(std::vector<Need>& to, const std::vector<Need>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The list for the shared stage config: sounds, render targets, numbered sprites, plain sprites,
// 3D objects and fonts, in that order.
std::vector<Need> StageCommon()
{
    std::vector<Need> v = Of(K::Wav, {"ItemGet", "Bomb", "MBomb", "FlowStock", "JikiAppear", "Cursor", "CursorDecide", "WarningBeep"});
    Add(v, Of(K::RenderTarget, {"BlurBuffer1", "BlurBuffer2"}));
    // Entries with a third number are written as braced triples, since Of and Sprites cannot carry
    // it.
    Add(v, {{K::Sprite, "ExplodeS00", 16}, {K::Sprite, "ExplodeM00", 16}, {K::Sprite, "Muzzle00", 4}, {K::Sprite, "SmokeM0", 8},
            {K::Sprite, "SCORE_0", 10}, {K::Sprite, "Clear_0", 10}, {K::Sprite, "ESPSCORE_0", 10}});
    Add(v, Sprites({"Pulse", "BaloonNNormal", "BaloonNFlash", "BaloonBNormal", "BaloonBFlash", "F_LEFT", "F_LEFT_OBJECT",
                    "F_SCORE", "BlackMask", "MaskLogo", "MaskCharacterZ", "MaskCharacterS", "MaskCharacterM",
                    "MaskCharacterH", "MaskMessage", "StageClear", "ClickToNext", "GameOver", "GO_Yes", "GO_No", "Pause",
                    "RetToGame", "GiveUpGame", "warn_left", "warn_right", "chara_desc", "BOSS_Label", "BOSS_SQ",
                    "BOSS_FrameL", "BOSS_FrameR", "BOSS_FrameM", "BOSS_Gauge", "F_AutoBombReady", "F_POWERUP",
                    "F_OptionGenerated", "F_ReadyToBurn", "PowerUp", "MaxPower"}));
    Add(v, Of(K::Object3D, {"MiddlePulse", "ItemFlow", "ItemPowerUp", "InvincibleField", "ReplayMarkDemo", "ReplayMarkReplay", "JikiTail"}));
    Add(v, {{K::Object3D, "Piece0", 4}, {K::Object3D, "Boost00", 3}});
    Add(v, Of(K::Font, {"StandardFont", "BaloonFont"}));
    return v;
}

// Any name other than the first three falls to the last branch, so an unknown name gets the Hitomi
// list.
std::vector<Need> CharacterCommon(const std::string& who)
{
    std::vector<Need> v;
    if (who == "Zounds") {
        v = Of(K::Wav, {"Shot", "ZoundsDown"});
        Add(v, Sprites({"TTBack_zounds", "ZoundsBombCut", "ZoundsICON", "SHIELDLabel", "ENERGYLabel", "SHIELDFrame", "ENERGYFrame",
                        "SHIELDGauge", "ENERGYGauge", "ShieldWarning", "FS_FBStockObj", "FS_PowerGauge", "DANGERChip"}));
        Add(v, Of(K::Object3D, {"Jiki_zounds", "Option", "Missile", "Explode"}));
        Add(v, {{K::Object3D, "BurstOpt00", 3}, {K::Object3D, "Shot", 3}});
    } else if (who == "Sayuki") {
        v = Of(K::Wav, {"Blade", "SayukiBomb", "SayukiSwing", "SayukiDown", "Shot"});
        Add(v, Sprites({"TTBack_sayuki", "SayukiBombCut", "FS_FIconMain", "FS_FIconSub", "FS_ImaginFlow", "FS_FBStock",
                        "FS_FBStockObj", "FS_Power", "FS_PowerGauge", "FS_FlowGauge", "FS_Blade", "FS_BladeGauge",
                        "FS_FlowGaugeObj", "ShieldWarning"}));
        Add(v, Of(K::Object3D, {"Jiki_Sayuki", "Missile", "Laser"}));
        Add(v, {{K::Object3D, "Shot", 3}, {K::Object3D, "Blade0", 6}});
    } else if (who == "Misaki") {
        v = Of(K::Wav, {"Shot", "HeavyShot", "MisakiBomb", "MisakiSwing", "MisakiDown"});
        Add(v, Sprites({"TTBack_misaki", "MisakiBombCut", "MisakiICON", "EnergyLabel", "SHIELDLabel", "EnergyFrame",
                        "SHIELDFrame", "BOMBLabel", "FS_FBStockObj", "SHIELDGauge", "EnergyGauge", "ShieldWarning",
                        "FS_PowerGauge", "DANGERChip"}));
        Add(v, Of(K::Object3D, {"Jiki_Misaki", "Jiki_misaki", "Missile"}));
        Add(v, {{K::Object3D, "Shot", 3}, {K::Object3D, "HeavyShot", 3}});
    } else {
        v = Of(K::Wav, {"Shot", "HitomiBomb", "HitomiOut", "HitomiDown", "Blade", "HitomiSwing"});
        Add(v, Sprites({"TTBack_hitomi", "HitomiBombCut", "IconHitomi_N", "IconIruka_N", "BURNLabel", "ShieldLabel",
                        "IkariLabel", "BURNFrame", "ShieldFrame", "IkariFrame", "ShieldBox", "ReadyToBurn", "BURNGauge",
                        "ShieldGauge", "IconHitomi_A", "IconIruka_A", "IconIruka_AR", "IkariGauge", "FS_FBStockObj",
                        "FS_PowerGauge"}));
        // Hitomi's ship and dolphin objects carry third numbers, unlike the other characters'
        // ships, which are listed by name alone.
        Add(v, {{K::Object3D, "Jiki_Hitomi", 4}, {K::Object3D, "Jiki_Wing", 4}, {K::Object3D, "Iruka", 3},
                {K::Object3D, "Iruka_Set", 3}, {K::Object3D, "Iruka_Angry", 3}, {K::Object3D, "Shot", 3}});
        Add(v, Of(K::Object3D, {"Jiki_Hitomi_Down", "IkariBomb", "Laser", "SBBurnH", "SBBurnI", "SBHau", "SBReady", "SBUga",
                                "SBIta", "SBPinch", "SBKaihuku", "Missile", "Blade0"}));
    }
    return v;
}

// The eight frame-edge sprites that Title and NameEntry both append.
std::vector<Need> Frame()
{
    return Sprites({"RectLT", "RectRT", "RectLB", "RectRB", "RectTop", "RectBottom", "RectLeft", "RectRight"});
}

std::vector<Need> Title()
{
    std::vector<Need> v = {{K::Audio, "BGM"}, {K::Wav, "Decide"}, {K::Object3D, "BackBall"}, {K::Object3D, "Ground"},
                           {K::Sprite, "Letters0", 40}, {K::Sprite, "Small0", 10}};
    Add(v, Sprites({"Orbisel", "ZUMPO", "START", "CONFIG", "REPLAY", "QUIT", "Cursor", "BarLeft", "Bar", "BK", "END", "Mask",
                    "CursorArrow", "LineLeftEdge", "LineRightEdge", "LineCenter"}));
    Add(v, Frame());
    return v;
}

std::vector<Need> CharacterSelect()
{
    std::vector<Need> v = {{K::Audio, "BGM"}};
    Add(v, Sprites({"CSelectBG", "LogoBG", "CSelect", "Logo", "ZOUNDSLeft", "ZOUNDSRight", "SAYUKILeft", "SAYUKIRight",
                    "MISAKILeft", "MISAKIRight", "HITOMILeft", "HITOMIRight"}));
    return v;
}

std::vector<Need> NameEntry()
{
    std::vector<Need> v = {{K::Audio, "BGM"}, {K::Sprite, "1st", 10}, {K::Sprite, "Small0", 10}, {K::Sprite, "Letters0", 40}};
    Add(v, Sprites({"Background", "LineLeftEdge", "LineRightEdge", "LineCenter", "RANK", "SCORE", "BK", "END", "CursorRect", "Mask"}));
    Add(v, Frame());
    return v;
}

std::vector<Need> Ranking()
{
    std::vector<Need> v = {{K::Audio, "BGM"}, {K::Audio, "REPLAY"}, {K::Wav, "NG"}, {K::Sprite, "1st", 10}, {K::Sprite, "Letters0", 40}};
    Add(v, Sprites({"Background", "LineLeftEdge", "LineRightEdge", "LineCenter", "ZOUNDS", "SAYUKI", "MISAKI", "HITOMI",
                    "USERDATA", "ALL", "CursorArrow", "CursorNoData", "Mask", "BK", "END"}));
    return v;
}

// Stages 1 to 5 add their own objects; every other n takes the default branch. Stage(6, false)
// gives BGM, BOSS and the Movie1 object, three entries; with movies true, five Movie entries
// follow, eight in all.
std::vector<Need> Stage(int n, bool movies)
{
    std::vector<Need> v = {{K::Audio, "BGM"}, {K::Audio, "BOSS"}};
    switch (n) {
    case 1: Add(v, Of(K::Object3D, {"BackBall", "FieldSchool"})); break;
    case 2:
    case 3: Add(v, Of(K::Object3D, {"BackBall"})); break;
    case 4: Add(v, Of(K::Object3D, {"BackBall", "BackBallTwilight", "BackBallNight"})); break;
    case 5:
        Add(v, Of(K::Object3D, {"BackBall", "BackBallRoad", "BackBallCastle", "BluePlanet", "air"}));
        Add(v, Of(K::Graphic, {"Background", "Star2", "BluePlanet", "air"}));
        Add(v, Sprites({"noise1", "noise2", "noise3", "noise4"}));
        v.push_back({K::Wav, "Noise"});
        break;
    default:
        v.push_back({K::Object3D, "Movie1", 5});
        if (movies) Add(v, Of(K::Movie, {"Movie1", "Movie2", "Movie3", "Movie4", "Movie5"}));
        break;
    }
    return v;
}

// Faces each character's stage file is asked for (the conversations and
// the stage code).
std::vector<Need> StageCharacter(int stage, const std::string& who)
{
    // Six lists per character, indexed by stage − 1; Hitomi is not in the map and is handled by
    // the branch below. at throws std::out_of_range for any other missing name, and stage must lie
    // in 1..6 for the index.
    static const std::map<std::string, std::vector<std::vector<const char*>>> faces = {
        {"Zounds", {{"FaceOtoko"}, {"FaceOtoko", "FaceSayuki"}, {"FaceZounds", "FaceMisaki"}, {"FaceSayuki", "FaceOtoko"},
                    {"FaceOtoko"}, {"FaceOtoko", "FaceSayuki"}}},
        {"Sayuki", {{"FaceSayuki", "FaceMisaki", "FaceMisakiR"}, {"FaceSayuki", "FaceMisaki", "FaceOtoko"}, {"FaceSayuki", "FaceMisaki"},
                    {"FaceSayuki", "FaceOtoko", "FaceMisaki"}, {"FaceSayuki", "FaceMisaki"}, {"FaceSayuki", "FaceOtoko", "FaceMisaki"}}},
        {"Misaki", {{"FaceSayuki", "FaceMisaki"}, {"FaceMisaki"}, {"FaceMisaki", "FaceOtoko"}, {"FaceMisaki", "FaceSayuki"},
                    {"FaceMisaki"}, {"FaceMisaki", "FaceSayuki"}}},
    };
    // Every stage-character list starts with these two sprites; StageCharacter(2, "Misaki") gives
    // stage_logo, story_summ, FaceMisaki.
    std::vector<Need> v = Sprites({"stage_logo", "story_summ"});
    // Hitomi gets the same two faces on every stage.
    if (who == "Hitomi") Add(v, Sprites({"FaceHitomi", "FaceIruka"}));
    else
        for (const char* f : faces.at(who)[stage - 1]) v.push_back({K::Sprite, f});
    return v;
}

} // namespace

// Matching is exact string equality on the relative path, tried in order; a path that matches
// nothing returns an empty list.
std::vector<Need> OwnNeedsOf(const std::string& path)
{
    static const char* const chars[4] = {"Zounds", "Sayuki", "Misaki", "Hitomi"};
    if (path == "Resource/Common/StageCommon.cfg") return StageCommon();
    // "Resource/Common/SayukiCommon.cfg" is built as "Resource/Common/" + "Sayuki" + "Common.cfg"
    // and goes to CharacterCommon("Sayuki").
    for (const char* c : chars)
        if (path == std::string("Resource/Common/") + c + "Common.cfg") return CharacterCommon(c);
    if (path == "Resource/Title/Title.cfg") return Title();
    if (path == "Resource/CharacterSelect/CharacterSelect.cfg") return CharacterSelect();
    if (path == "Resource/NameEntry/NameEntry.cfg") return NameEntry();
    if (path == "Resource/Ranking/Ranking.cfg") return Ranking();
    if (path == "Resource/Config/Config.cfg") return {{K::Audio, "BGM"}};
    if (path == "Resource/Ending/EndingCommon.cfg") return {{K::Audio, "BGM"}};
    // For n = 3 the prefix is "Resource/Stage3/Stage3": ".cfg" goes to Stage, "Misaki.cfg" to
    // StageCharacter(3, "Misaki"), and "Prop.cfg" matches nothing. The movie-free variant is only
    // tried for stage 6.
    for (int n = 1; n <= 6; ++n) {
        const std::string dir = "Resource/Stage" + std::to_string(n) + "/Stage" + std::to_string(n);
        if (path == dir + ".cfg") return Stage(n, true);
        if (n == 6 && path == dir + "_OffMovieTexture.cfg") return Stage(n, false);
        for (const char* c : chars)
            if (path == dir + c + ".cfg") return StageCharacter(n, c);
    }
    return {};
}

// c indexes the four ships with no bounds check, so it must be 0..3 in the order Zounds, Sayuki,
// Misaki, Hitomi; only c = 3 adds the two numbered sprites.
std::vector<Need> NameEntryLayerNeeds(int c)
{
    static const char* const ships[4] = {"Jiki_zounds", "Jiki_Sayuki", "Jiki_misaki", "Jiki_Hitomi"};
    std::vector<Need> v = {{K::Object3D, ships[c]}};
    if (c == 3) Add(v, {{K::Sprite, "Jiki_Hitomi", 4}, {K::Sprite, "Jiki_Wing", 6}});
    return v;
}

// st and monologue sprites alternate for pages 1 to 6, then the roll sprites, then finmark: 12 +
// 23 + 1 = 36 entries.
std::vector<Need> EndingLayerNeeds()
{
    std::vector<Need> v;
    for (int i = 1; i <= 6; ++i) {
        v.push_back({K::Sprite, "st" + std::to_string(i)});
        v.push_back({K::Sprite, "monologue" + std::to_string(i)});
    }
    // Index 0 is unused so that rolls[p] is page p's roll count; page 3 gives roll_3_1 to
    // roll_3_5.
    const int rolls[7] = {0, 3, 3, 5, 4, 5, 3};
    for (int p = 1; p <= 6; ++p)
        for (int l = 1; l <= rolls[p]; ++l) v.push_back({K::Sprite, "roll_" + std::to_string(p) + "_" + std::to_string(l)});
    v.push_back({K::Sprite, "finmark"});
    return v;
}

// Stage 4 has three mid-bosses and eight names, stage 5 two and six names, and any other stage
// number gets the four-name list.
std::vector<std::string> BossDataEntriesOf(int stage)
{
    if (stage == 4) return {"MBoss1_Appear", "MBoss1", "MBoss2_Appear", "MBoss2", "MBoss3_Appear", "MBoss3", "Boss_Appear", "Boss"};
    if (stage == 5) return {"MBoss1_Appear", "MBoss1", "MBoss2_Appear", "MBoss2", "Boss_Appear", "Boss"};
    return {"MBoss_Appear", "MBoss", "Boss_Appear", "Boss"};
}

std::vector<std::string> Stage4FixedProps()
{
    return {"Boss", "MBossZounds", "Boss2", "MBossZoundsDown", "Zounds", "Zounds1To2", "Zounds2", "Zounds2To3", "Bo1Zounds3"};
}

// Names are relative to the stage directory; IsPendingContentFile joins them to
// "Resource/StageN/".
std::vector<std::string> ChipMapsOf(int stage)
{
    if (stage == 4) return {"ChipMap.cfg", "ChipMap_twilight.cfg", "ChipMap_night.cfg"};
    if (stage == 5) return {"ChipMap.cfg", "ChipMap_road.cfg", "ChipMap_castle.cfg"};
    return {"ChipMap.cfg"};
}

// Stage 1 is never tested, so its prop, enemy map and chip map are never pending.
// "Resource/Stage4/ChipMap_night.cfg" returns true and "Resource/Stage1/EneMap.cfg" returns false.
bool IsPendingContentFile(const std::string& path)
{
    // Written by the game-rules, stage and ending work; their checks switch
    // on by themselves once the files are in the set.
    static const char* const pending[] = {"Resource/Ending/EndingHeadProp.cfg"};
    for (const char* p : pending)
        if (path == p) return true;
    // For each stage from 2 to 6, its prop file, its EneMap.cfg and every chip map ChipMapsOf
    // gives it count as pending.
    for (int n = 2; n <= 6; ++n) {
        const std::string dir = "Resource/Stage" + std::to_string(n) + "/";
        if (path == dir + "Stage" + std::to_string(n) + "Prop.cfg" || path == dir + "EneMap.cfg") return true;
        for (const std::string& m : ChipMapsOf(n))
            if (path == dir + m) return true;
    }
    return false;
}
