// StageCommonResources: the process-wide indices of the media that every game
// scene loads from "Resource/Common/StageCommon.cfg" and from the run
// character's common file ("Resource/Common/<Char>Common.cfg"). The scene base
// looks each name up once per scene initialisation (a scene's release removes
// the media, so indices change from scene to scene); actors and conversations
// read the indices here and never look the names up themselves.
//
// Field names: a kind prefix and the resource name as written in the scripts:
// wav (sound slot), rt (render target), spr (sprite), obj (3D object), font
// (text font). A name the script does not define leaves -1 and one log line
// naming the script and the name; a holder of -1 skips that draw or sound.
// Names of a character file that the run's character does not have stay -1.
#pragma once
#include <cstdint>

#include "base/Containers.h"

class CGDGConfig;
class CGAVConfig;
class CGChipMap;
class CGStage;

#define MZ_COMMON_WAVS(X) \
    X(ItemGet) X(Bomb) X(MBomb) X(FlowStock) X(JikiAppear) X(Cursor) X(CursorDecide) X(WarningBeep)
#define MZ_COMMON_RTS(X) X(BlurBuffer1) X(BlurBuffer2)
#define MZ_COMMON_SPRITES(X)                                                                                          \
    X(ExplodeS00) X(ExplodeM00) X(Muzzle00) X(Pulse) X(BaloonNNormal) X(BaloonNFlash) X(BaloonBNormal)                \
    X(BaloonBFlash) X(F_LEFT) X(F_LEFT_OBJECT) X(F_SCORE) X(SCORE_0) X(BlackMask) X(MaskLogo) X(MaskCharacterS)       \
    X(MaskCharacterM) X(MaskCharacterH) X(MaskCharacterZ) X(MaskMessage) X(GameOver) X(GO_Yes) X(GO_No)              \
    X(StageClear) X(Clear_0) X(ClickToNext) X(Pause) X(RetToGame) X(GiveUpGame) X(warn_left) X(warn_right)           \
    X(chara_desc) X(ESPSCORE_0) X(SmokeM0) X(BOSS_Label) X(BOSS_SQ) X(BOSS_FrameL) X(BOSS_FrameM) X(BOSS_FrameR)     \
    X(BOSS_Gauge) X(F_AutoBombReady) X(F_POWERUP) X(F_OptionGenerated) X(F_ReadyToBurn) X(PowerUp) X(MaxPower)
#define MZ_COMMON_OBJECTS(X)                                                                                          \
    X(MiddlePulse) X(ItemFlow) X(ItemPowerUp) X(InvincibleField) X(Piece0) X(Piece1) X(Piece2) X(Piece3)              \
    X(ReplayMarkDemo) X(ReplayMarkReplay) X(Boost00) X(JikiTail)
#define MZ_COMMON_FONTS(X) X(StandardFont) X(BaloonFont)

// Character files: the name and the characters whose file defines it
// (1 Zounds, 2 Sayuki, 4 Misaki, 8 Hitomi).
#define MZ_CHARACTER_WAVS(X)                                                                                          \
    X(Shot, 15) X(ZoundsDown, 1) X(Blade, 10) X(SayukiBomb, 2) X(SayukiSwing, 2) X(SayukiDown, 2) X(HeavyShot, 4)     \
    X(MisakiBomb, 4) X(MisakiSwing, 4) X(MisakiDown, 4) X(HitomiBomb, 8) X(HitomiSwing, 8) X(HitomiOut, 8)           \
    X(HitomiDown, 8)
#define MZ_CHARACTER_SPRITES(X)                                                                                       \
    X(TTBack_zounds, 1) X(ZoundsBombCut, 1) X(FS_FBStockObj, 15) X(FS_PowerGauge, 15) X(ZoundsICON, 1)               \
    X(DANGERChip, 5) X(SHIELDLabel, 5) X(SHIELDFrame, 5) X(SHIELDGauge, 5) X(ENERGYLabel, 1) X(ENERGYFrame, 1)       \
    X(ENERGYGauge, 1) X(ShieldWarning, 7) X(TTBack_sayuki, 2) X(SayukiBombCut, 2) X(FS_FIconMain, 2)                 \
    X(FS_FIconSub, 2) X(FS_ImaginFlow, 2) X(FS_Power, 2) X(FS_FBStock, 2) X(FS_FlowGauge, 2) X(FS_FlowGaugeObj, 2)   \
    X(FS_Blade, 2) X(FS_BladeGauge, 2) X(TTBack_misaki, 4) X(MisakiBombCut, 4) X(MisakiICON, 4) X(BOMBLabel, 4)      \
    X(EnergyLabel, 4) X(EnergyFrame, 4) X(EnergyGauge, 4) X(TTBack_hitomi, 8) X(HitomiBombCut, 8)                    \
    X(IconHitomi_N, 8) X(IconHitomi_A, 8) X(IconIruka_N, 8) X(IconIruka_A, 8) X(IconIruka_AR, 8) X(ShieldBox, 8)     \
    X(ReadyToBurn, 8) X(IkariLabel, 8) X(ShieldLabel, 8) X(BURNLabel, 8) X(IkariGauge, 8) X(ShieldGauge, 8)          \
    X(BURNGauge, 8) X(IkariFrame, 8) X(ShieldFrame, 8) X(BURNFrame, 8)
#define MZ_CHARACTER_OBJECTS(X)                                                                                       \
    X(Jiki_zounds, 1) X(Option, 1) X(BurstOpt00, 1) X(BurstOpt01, 1) X(BurstOpt02, 1) X(Shot, 15) X(Missile, 15)     \
    X(Explode, 1) X(Jiki_Sayuki, 2) X(Blade0, 10) X(Laser, 10) X(Jiki_Misaki, 4) X(HeavyShot, 4) X(Jiki_Hitomi, 8)   \
    X(Jiki_Wing, 8) X(Jiki_Hitomi_Down, 8) X(Iruka, 8) X(Iruka_Set, 8) X(Iruka_Angry, 8) X(IkariBomb, 8)             \
    X(SBBurnH, 8) X(SBBurnI, 8) X(SBHau, 8) X(SBReady, 8) X(SBUga, 8) X(SBIta, 8) X(SBPinch, 8) X(SBKaihuku, 8)

struct _StageCommonResources {
#define MZ_FIELD(prefix, name) int32_t prefix##name = -1;
#define MZ_WAV(n) MZ_FIELD(wav, n)
#define MZ_RT(n) MZ_FIELD(rt, n)
#define MZ_SPR(n) MZ_FIELD(spr, n)
#define MZ_OBJ(n) MZ_FIELD(obj, n)
#define MZ_FONT(n) MZ_FIELD(font, n)
#define MZ_CWAV(n, m) MZ_FIELD(wav, n)
#define MZ_CSPR(n, m) MZ_FIELD(spr, n)
#define MZ_COBJ(n, m) MZ_FIELD(obj, n)
    MZ_COMMON_WAVS(MZ_WAV)
    MZ_COMMON_RTS(MZ_RT)
    MZ_COMMON_SPRITES(MZ_SPR)
    MZ_COMMON_OBJECTS(MZ_OBJ)
    MZ_COMMON_FONTS(MZ_FONT)
    MZ_CHARACTER_WAVS(MZ_CWAV)
    MZ_CHARACTER_SPRITES(MZ_CSPR)
    MZ_CHARACTER_OBJECTS(MZ_COBJ)
#undef MZ_FIELD
#undef MZ_WAV
#undef MZ_RT
#undef MZ_SPR
#undef MZ_OBJ
#undef MZ_FONT
#undef MZ_CWAV
#undef MZ_CSPR
#undef MZ_COBJ
};

extern _StageCommonResources StageCommonResources;

// The 3D objects items are drawn with: "ItemFlow" (kind 0) and "ItemPowerUp"
// (kind 1), refilled by every scene's reading of StageCommon.cfg.
CDArray<int32_t>& GetItemModelList();

// What the scene base does with a read script: the common names, or the
// names of one character's file (0 to 3), looked up in the readers that just
// read the file. Every missing name gives -1 and one log line.
void TakeInCommonResources(const char* path, CGDGConfig& dg, CGAVConfig& av);
void TakeInCharacterResources(const char* path, int32_t character, CGDGConfig& dg, CGAVConfig& av);
// Every common or character index back to -1.
void ClearCommonResources();
void ClearCharacterResources();

// Both passes over one resource file: the graphics blocks (base directory the
// system configuration's DoGA folder), then the sound and movie block; the
// readers keep their name tables for the caller. Every scene reads its
// scripts with it.
bool ReadResourceScript(const char* path, CGDGConfig& dg, CGAVConfig& av);

// What the stages and the stage viewer build alike: a chip map read from its
// file with the cursor at line 0 and the visible window filled before the
// first frame, and the character camera (camera 1, after the scene base's:
// from (0, 15, 640) to the origin, up Y, 45 degrees, the screen's aspect, 1 to
// 10000) requested into move category 4.
bool ReadStageChipMap(CGChipMap& map, const char* path);
bool RequestCharacterCamera(CGStage* stage);
