// The common and per-character resource files of every game scene and the
// indices looked up in them.
#include "game/scenes/StageCommonResources.h"

#include "game/actors/CmpCharacterCamera.h"
#include "game/scenes/StageCommon.h"
#include "scene/script/SystemConfig.h"

#include "base/LogFile.h"
#include "media/av/AVConfig.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/ScreenMode.h"
#include "media/map/ChipMap.h"

#include <memory>

// The one global table of indices. Each field starts at -1 from its default initializer and only
// TakeInCommonResources or TakeInCharacterResources change it.
_StageCommonResources StageCommonResources;

namespace {

// Holds the item 3D object indices after TakeInCommonResources: ItemFlow at 0 and ItemPowerUp at
// 1, in the order they are added. ClearCommonResources empties it.
CDArray<int32_t> g_itemModels(10);

// Kind indexes kKindNames for the log line and chooses the name table in TableOf, so its order
// must match kKindNames.
enum Kind { KIND_WAV, KIND_RT, KIND_SPRITE, KIND_OBJECT, KIND_FONT };

// One looked-up name. For example, a mask of 15 means all four character files define the name,
// and 10 (binary 1010) means only characters 1 and 3 do. Common entries carry 0, which no loop
// reads.
struct Entry {
    Kind kind;
    const char* name;
    // A pointer to a member, so a single loop can read or write any index field of
    // StageCommonResources.
    int32_t _StageCommonResources::* field;
    int32_t characters;  // bit c: character c's file defines it
};

const char* const kKindNames[] = {"Wav", "RTTexture", "Sprite", "3Dオブジェクト", "TextFont"};

// Each header list name becomes one entry. MZ_WAV(Bomb) expands to {KIND_WAV, "Bomb",
// &_StageCommonResources::wavBomb, 0}, so the stringized name is the script key and the prefix
// picks the field.
#define MZ_ENTRY(kind, prefix, n) {kind, #n, &_StageCommonResources::prefix##n, 0},
#define MZ_WAV(n) MZ_ENTRY(KIND_WAV, wav, n)
#define MZ_RT(n) MZ_ENTRY(KIND_RT, rt, n)
#define MZ_SPR(n) MZ_ENTRY(KIND_SPRITE, spr, n)
#define MZ_OBJ(n) MZ_ENTRY(KIND_OBJECT, obj, n)
#define MZ_FONT(n) MZ_ENTRY(KIND_FONT, font, n)
const Entry kCommon[] = {
    MZ_COMMON_WAVS(MZ_WAV) MZ_COMMON_RTS(MZ_RT) MZ_COMMON_SPRITES(MZ_SPR) MZ_COMMON_OBJECTS(MZ_OBJ)
        MZ_COMMON_FONTS(MZ_FONT)};
#undef MZ_ENTRY
#undef MZ_WAV
#undef MZ_RT
#undef MZ_SPR
#undef MZ_OBJ
#undef MZ_FONT

// The same expansion with the header's mask. X(Blade, 10) in the wave list gives {KIND_WAV,
// "Blade", &_StageCommonResources::wavBlade, 10}.
#define MZ_ENTRY(kind, prefix, n, m) {kind, #n, &_StageCommonResources::prefix##n, m},
#define MZ_CWAV(n, m) MZ_ENTRY(KIND_WAV, wav, n, m)
#define MZ_CSPR(n, m) MZ_ENTRY(KIND_SPRITE, spr, n, m)
#define MZ_COBJ(n, m) MZ_ENTRY(KIND_OBJECT, obj, n, m)
// A name such as Shot appears in both the wave and object lists. The prefixes keep wavShot and
// objShot apart, and each is looked up in its own kind's table.
const Entry kCharacter[] = {MZ_CHARACTER_WAVS(MZ_CWAV) MZ_CHARACTER_SPRITES(MZ_CSPR) MZ_CHARACTER_OBJECTS(MZ_COBJ)};
#undef MZ_ENTRY
#undef MZ_CWAV
#undef MZ_CSPR
#undef MZ_COBJ

// Sound names come from the sound reader's table; render targets, sprites, objects and fonts come
// from the graphics reader. The null result is reached only for a value outside the enum, and
// LookUp treats it as a missing name.
CGHash<int32_t>* TableOf(Kind kind, CGDGConfig& dg, CGAVConfig& av)
{
    switch (kind) {
    case KIND_WAV: return &av.GetWavHash();
    case KIND_RT: return &dg.GetRenderTargetHash();
    case KIND_SPRITE: return &dg.GetSpriteHash();
    case KIND_OBJECT: return &dg.Get3DObjectHash();
    case KIND_FONT: return &dg.GetTextFontHash();
    }
    return nullptr;
}

// -1 and one line for a name the script did not define: a plain lookup would
// give 0, which is a real resource of the kind.
int32_t LookUp(const char* path, const Entry& e, CGDGConfig& dg, CGAVConfig& av)
{
    CGHash<int32_t>* table = TableOf(e.kind, dg, av);
    if (table && table->Contains(e.name)) return table->Find(e.name);
    PrintError("CGStageCommon : %s に %s [%s] が定義されていません。\n", path, kKindNames[e.kind], e.name);
    return -1;
}

}  // namespace

CDArray<int32_t>& GetItemModelList()
{
    return g_itemModels;
}

void ClearCommonResources()
{
    // Only the common fields are reset; character fields keep their values.
    for (const Entry& e : kCommon) StageCommonResources.*e.field = -1;
    g_itemModels.RemoveAll();
}

void ClearCharacterResources()
{
    for (const Entry& e : kCharacter) StageCommonResources.*e.field = -1;
}

void TakeInCommonResources(const char* path, CGDGConfig& dg, CGAVConfig& av)
{
    // Clearing first also empties the item list, so each scene holds just its own two entries
    // instead of appending two more per scene.
    ClearCommonResources();
    for (const Entry& e : kCommon) StageCommonResources.*e.field = LookUp(path, e, dg, av);
    // Added even when -1, so the list always has both slots after a read.
    g_itemModels.Add(StageCommonResources.objItemFlow);
    g_itemModels.Add(StageCommonResources.objItemPowerUp);
}

void TakeInCharacterResources(const char* path, int32_t character, CGDGConfig& dg, CGAVConfig& av)
{
    // The clear comes before the range check, so an out-of-range character leaves every character
    // index at -1.
    ClearCharacterResources();
    if (character < 0 || character > 3) return;
    for (const Entry& e : kCharacter) {
        // Character 2 tests bit value 4: Shot (15) and HeavyShot (4) are looked up, while Blade
        // (10) is skipped and stays -1.
        if (e.characters & (1 << character)) StageCommonResources.*e.field = LookUp(path, e, dg, av);
    }
}

// ---- reading the two files (members of the scene base) ----

namespace {

// Indexed by character code 0 to 3, the same order as kCharacterErrors and the mask bits.
const char* const kCharacterFiles[] = {
    "Resource/Common/ZoundsCommon.cfg",
    "Resource/Common/SayukiCommon.cfg",
    "Resource/Common/MisakiCommon.cfg",
    "Resource/Common/HitomiCommon.cfg",
};

const char* const kCharacterErrors[] = {
    "CGStageCommon::ReadCharacterRelatedResources : Zounds用キャラクタ依存ステージ共通リソースの読み込み中にエラーが発生しました。\n",
    "CGStageCommon::ReadCharacterRelatedResources : 沙雪用キャラクタ依存ステージ共通リソースの読み込み中にエラーが発生しました。\n",
    "CGStageCommon::ReadCharacterRelatedResources : 美咲用キャラクタ依存ステージ共通リソースの読み込み中にエラーが発生しました。\n",
    "CGStageCommon::ReadCharacterRelatedResources : 瞳用キャラクタ依存ステージ共通リソースの読み込み中にエラーが発生しました。\n",
};

}  // namespace

// The graphics pass runs first and the sound pass only if it succeeded; both readers load the same
// path. It stops at the first failure and logs nothing itself. The base directory is the system
// configuration's path, or empty text when there is no configuration.
bool ReadResourceScript(const char* path, CGDGConfig& dg, CGAVConfig& av)
{
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    CGStr base = config ? config->GetPath() : CGStr("");
    if (!path || !dg.Initialize() || !dg.SetBaseDirectory(base.GetText() ? base.GetText() : "") || !dg.LoadFile(path) ||
        !dg.Exec())
        return false;
    return av.Initialize() && av.LoadFile(path) && av.Exec();
}

bool ReadStageChipMap(CGChipMap& map, const char* path)
{
    CGChipMapReader reader;
    if (!map.Initialize() || !reader.Initialize() || !reader.SetChipMap(&map) || !reader.LoadFile(path) ||
        !reader.Exec())
        return false;
    if (map.GetLineCount() == 0) {
        // A script without its map block reads as an empty map, which no stage can scroll.
        NoteScriptFault(path, 0);
        PrintError("::ReadStageChipMap : %s:チップマップのラインがありません。\n", path);
        return false;
    }
    if (!map.SetCursor(0)) return false;
    for (int32_t line = map.GetDispLineCount(); line > 0; --line) {
        if (!map.MoveCursor()) return false;
    }
    return true;
}

bool RequestCharacterCamera(CGStage* stage)
{
    // The unique_ptr frees the camera on every failure path until the stage accepts it.
    auto camera = std::make_unique<CGCmpCharacterCamera>();
    CGScreenMode* screen = GetScreenMode();
    if (!stage || !camera->Initialize() || !camera->SetEye(0.0f, 15.0f, 640.0f) ||
        !camera->SetTarget(0.0f, 0.0f, 0.0f) || !camera->SetUp(0.0f, 1.0f, 0.0f) ||
        !camera->SetPers(45.0f, screen ? screen->GetAspectRatio() : 1.0f, 1.0f, 10000.0f) ||
        !stage->Request(MOVE_CAMERA, camera.get()))
        return false;
    // Once Request has succeeded the stage holds the camera, so it is released here, not deleted.
    camera.release();
    return true;
}

int CGStageCommon::ReadCommonResources(const char* path)
{
    // The item-model list holds this scene's two entries only.
    ClearCommonResources();
    CGDGConfig dg;
    CGAVConfig av;
    // A null path or a failed read returns 0 with every common index still -1 from the clear
    // above.
    if (!path || !ReadResourceScript(path, dg, av)) return 0;
    TakeInCommonResources(path, dg, av);
    return 1;
}

int CGStageCommon::ReadCharacterRelatedResources(int32_t character)
{
    ClearCharacterResources();
    if (character < 0 || character >= 4) {
        // The name as it has always been logged.
        PrintError("CGStageCommon::ReadCharacterRelasteResources : 不正なキャラクタコードが指定されました。（%d）\n",
                   character);
        return 0;
    }
    CGDGConfig dg;
    CGAVConfig av;
    // On failure the character's own message is logged and its indices stay -1.
    if (!ReadResourceScript(kCharacterFiles[character], dg, av)) {
        PrintError("%s", kCharacterErrors[character]);
        return 0;
    }
    TakeInCharacterResources(kCharacterFiles[character], character, dg, av);
    return 1;
}
