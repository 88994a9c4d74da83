/*
 * Reads a property script into the property manager singleton. Initialize readies the tokenizer,
 * then Exec finds the top-level blocks and runs ComponentProperty, MoverDesc, DrawerDesc and
 * MovTimeChart, always in that order. Their entry handlers add props, mover descriptions and
 * drawer descriptions to the manager. Every token reader takes the index of a token and returns
 * the index just past what it consumed, or a negative value on failure, so handlers chain calls
 * through one running index. After the blocks, the charts held in m_charts are moved to the
 * manager, and only then does the manager resolve names.
 */
#include "scene/script/PropReader.h"

#include <cstring>
#include <new>

#include "base/LogFile.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Categories.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

namespace {
// Unlike the language's default set, "+ - * /" stay inside words: -5 is one token.
const char kPropDelimiters[] = " \t\n#{}(),=!<>";
// Draw layer index a Solid entry gets when its body sets no Layer; it indexes the same names
// FindDrawLayer searches.
const int32_t kSolidDefaultLayer = 13;
const int32_t kSpriteDefaultLayer = 16;

// Maps a string with no text to "", so it can be passed to a %s format without a null.
const char* Text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

// Linear, case-sensitive search over the DRAW_LAYER_COUNT layer names; a null name skips the loop
// and, like no match, yields -1.
int32_t FindDrawLayer(const char* name)
{
    for (int32_t i = 0; name && i < DRAW_LAYER_COUNT; ++i) {
        if (std::strcmp(GetDrawLayerName(i), name) == 0) return i;
    }
    return -1;
}

// The entries of a ScriptComponent, read with the index of its property.
const CBlockWord<int32_t (CGPropReader::*)(int32_t, int32_t)> kPropKeywords[] = {
    {"Mover", &CGPropReader::OnComponentProperty_ScriptComponent_Mover},
    {"Drawer", &CGPropReader::OnComponentProperty_ScriptComponent_Drawer},
    {"HitArea", &CGPropReader::OnComponentProperty_ScriptComponent_HitArea},
    {"HitAreaModel", &CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel},
    {"EnableDamaging", &CGPropReader::OnComponentProperty_ScriptComponent_EnableDamaging},
    {"EnableAttacking", &CGPropReader::OnComponentProperty_ScriptComponent_EnableAttacking},
    {"Shield", &CGPropReader::OnComponentProperty_ScriptComponent_Shield},
    {"Power", &CGPropReader::OnComponentProperty_ScriptComponent_Power},
    {"Score", &CGPropReader::OnComponentProperty_ScriptComponent_Score},
};

// One entry form of a definition block: its keyword and its reader.
using Entry = CBlockWord<int32_t (CGPropReader::*)(int32_t)>;

// The creating handlers check this for null before using it.
CGPropManager* Manager()
{
    return CGPropManager::GetInstance();
}
}  // namespace

int CGPropReader::Initialize()
{
    // The steps run in this order and stop at the first failure, logging it and returning 0; 1
    // means every step succeeded.
    if (!Clear()) {
        PrintError("CGPropReader::Initialize : CVELTRA2を破棄できませんでした。\n");
        return 0;
    }
    // Short-circuit: the chart table is sized only when the base initialization succeeded.
    if (!CVELTRA2::Initialize() || !m_charts.SetBucketCount(10)) {
        PrintError("CGPropReader::Initialize : CVELTRA2 の初期化に失敗しました。\n");
        return 0;
    }
    // Installs kPropDelimiters as the token separators, so the rule noted at that table holds for
    // every token read afterwards.
    if (!SetTokenHeader(kPropDelimiters)) {
        PrintError("CGPropReader::Initialize : トークンヘッダを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGPropReader::Exec()
{
    // Only these four block names are looked up; text outside them is not dispatched by Exec.
    static const char* const kBlocks[] = {"ComponentProperty", "MoverDesc", "DrawerDesc", "MovTimeChart"};
    CDObjArray<CGStr> names(4);
    for (const char* block : kBlocks) {
        if (names.Add(CGStr(block)) < 0) return 0;
    }
    // Records where each named block starts so that m_blockTable.Find can hand its index to the
    // block's reader.
    if (!TakeInBlockTop(names, 0)) {
        PrintError("CGPropReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n");
        return 0;
    }
    CGPropManager* manager = Manager();
    if (!manager) return 0;

    // A block absent from the file is skipped. A negative result from any block stops Exec with 0
    // before later blocks, before the chart transfer and before name resolution.
    if (HasBlock("ComponentProperty") && ExecComponentProperty(m_blockTable.Find("ComponentProperty")) < 0) {
        PrintError("CGPropReader::Exec : ComponentProperty ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    if (HasBlock("MoverDesc") && ExecMoverDesc(m_blockTable.Find("MoverDesc")) < 0) {
        PrintError("CGPropReader::Exec : MoverDesc ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    if (HasBlock("DrawerDesc") && ExecDrawerDesc(m_blockTable.Find("DrawerDesc")) < 0) {
        PrintError("CGPropReader::Exec : DrawerDesc ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    if (HasBlock("MovTimeChart") && ExecMovTimeChart(m_blockTable.Find("MovTimeChart")) < 0) {
        PrintError("CGPropReader::Exec : MovTimeChart ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }

    // Charts go to the manager in the order of the chart table's keys, handed
    // over rather than copied: the reader's table keeps their names, empty.
    const bool moved = m_charts.ForEach([manager](const CGStr& key, CGMTCData& source) {
        const char* name = key.GetText();
        // The chart is fetched by the index AddMTCData returns. A null chart or a failed
        // TakeMembers logs the chart's name and makes the transfer fail.
        CGMTCData* chart = manager->GetMTCDataByIndex(manager->AddMTCData(name));
        if (!chart || !chart->TakeMembers(source)) {
            PrintError("CGPropReader::Exec : タイムチャート [%s] を登録できませんでした。\n", name);
            return false;
        }
        return true;
    });
    if (!moved) return 0;

    // Runs last, once every prop, description and chart from the file is in the manager.
    if (!manager->NameResolve()) {
        PrintError("CGPropReader::Exec : 名前解決に失敗しました。データの整合性を確認してください。\n");
        return 0;
    }
    return 1;
}

namespace {
// Every definition block: entries until "}"; a failed entry adds the file and
// the block's line.
int32_t RunBlock(CGPropReader& reader, int32_t index, const char* where, const Entry (&entries)[2])
{
    // Taken before reading, because a failure is reported against the line where the block starts,
    // not where the bad entry sits.
    const int32_t blockLine = reader.GetLine(index);
    const char* failed = nullptr;
    // The two entries are the only keywords accepted at this level. On a failure, failed is set to
    // the keyword that failed, and the index returned by ReadBlock is passed back unchanged.
    int32_t next = reader.ReadBlock(index, CBlockTexts{where, BlockOpen::Judge}, entries, &failed);
    if (failed) {
        PrintError("%s : %s(%d):%s の設定に失敗しました。\n", where, Text(reader.GetFileName()), blockLine, failed);
    }
    return next;
}
}  // namespace

// Accepts ScriptComponent and EmbeddedComponent entries, each creating one prop.
int32_t CGPropReader::ExecComponentProperty(int32_t index)
{
    static const Entry kEntries[] = {
        {"ScriptComponent", &CGPropReader::OnComponentProperty_ScriptComponent},
        {"EmbeddedComponent", &CGPropReader::OnComponentProperty_EmbeddedComponent},
    };
    return RunBlock(*this, index, "CGPropReader::ExecComponentProperty", kEntries);
}

// Accepts TimeChart and Embedded entries, each creating one mover description.
int32_t CGPropReader::ExecMoverDesc(int32_t index)
{
    static const Entry kEntries[] = {
        {"TimeChart", &CGPropReader::OnExecMoverDesc_TimeChart},
        {"Embedded", &CGPropReader::OnExecMoverDesc_Embedded},
    };
    return RunBlock(*this, index, "CGPropReader::ExecMoverDesc", kEntries);
}

// Accepts Solid and Sprite entries, each creating one drawer description.
int32_t CGPropReader::ExecDrawerDesc(int32_t index)
{
    static const Entry kEntries[] = {
        {"Solid", &CGPropReader::OnDrawerDesc_Solid},
        {"Sprite", &CGPropReader::OnDrawerDesc_Sprite},
    };
    return RunBlock(*this, index, "CGPropReader::ExecDrawerDesc", kEntries);
}

int32_t CGPropReader::ReadNamed(int32_t index, const char* keyword, const char*& name)
{
    // Example: for "Solid ( Ship )", name gets the text "Ship" and the index of the token after
    // ")" is returned; any token out of place gives -1.
    int32_t i = JudgeToken(index, keyword);
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    return JudgeToken(i, ")");
}

template <typename T>
int32_t CGPropReader::ReadTuple(int32_t index, T* values, int n, int32_t (CVELTRA2::*read)(int32_t, T&) const)
{
    // Example with n = 1: "= ( 5 )" stores 5 in values[0]. Values are written in order, so a
    // failure partway leaves the earlier slots already filled.
    int32_t i = JudgeToken(index, "=");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (i = JudgeToken(i, ",")) < 0) return -1;
        if ((i = (this->*read)(i, values[k])) < 0) return -1;
    }
    return JudgeToken(i, ")");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent(int32_t index)
{
    const char* name;
    int32_t i = ReadNamed(index, "ScriptComponent", name);
    // Requires "{" right after the name, with no "=" in between, unlike the drawer entries.
    if (i < 0 || (i = JudgeToken(i, "{")) < 0) return -1;

    CGPropManager* manager = Manager();
    // The prop is added before its body is read. Its index is what every kPropKeywords handler
    // receives as prop.
    int32_t prop = manager ? manager->AddProp(name) : -1;
    if (prop < 0) {
        PrintError("CGPropReader::OnComponentProperty_ScriptComponent : %d行目 新規Prop(%s)を作成できませんでした。\n",
                   GetLine(index), name);
        return -1;
    }
    CGProp* p = manager->GetPropByIndex(prop);
    if (!p || !p->ConfigureEmpty(name)) return -1;

    // An unknown word is reported and passed over, one token at a time.
    CBlockTexts texts{"CGPropReader::OnComponentProperty_ScriptComponent", BlockOpen::Inside};
    texts.emptyIsEof = false;
    texts.skipUnknown = true;
    // prop is passed as the second argument to each keyword handler; nullptr asks for no failed
    // keyword back.
    return ReadBlock(i, texts, kPropKeywords, nullptr, prop);
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Mover(int32_t index, int32_t prop)
{
    const char* name;
    int32_t i = ReadNamed(index, "Mover", name);
    if (i < 0) return -1;
    // A rejected mover name is only logged; parsing goes on from i, so the script still reads.
    if (Manager()->AddMoverDesc(prop, name) < 0) {
        PrintError("CGPropReader::OnComponentProperty_ScriptComponent_Mover : %d行目 MoverDesc名 [%s] を設定できませんでした。\n",
                   GetLine(index), name);
    }
    return i;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Drawer(int32_t index, int32_t prop)
{
    const char* name;
    int32_t i = ReadNamed(index, "Drawer", name);
    if (i < 0) return -1;
    // Like Mover: a rejected drawer name is logged and reading continues.
    if (Manager()->AddDrawerDesc(prop, name) < 0) {
        PrintError("CGPropReader::OnComponentProperty_ScriptComponent_Drawer : %d行目 DrawerDesc [%s] を設定できませんでした。\n",
                   GetLine(index), name);
    }
    return i;
}

int32_t CGPropReader::ReadBox(int32_t index, float* box)
{
    int32_t i = JudgeToken(index, "(");
    // The loop also ends as soon as a read fails, and the check after it turns that into -1.
    // Example: "( 0 , 0 , 0 , 1 , 1 , 1 )" fills box[0] to box[5].
    for (int k = 0; k < 6 && i >= 0; ++k) {
        if (k > 0 && (i = JudgeToken(i, ",")) < 0) return -1;
        i = GetFloat(i, box[k]);
    }
    if (i < 0) return -1;
    return JudgeToken(i, ")");
}

int32_t CGPropReader::ReadModelBox(int32_t index, float* box)
{
    int32_t i = index;
    for (int k = 0; k < 6; ++k) {
        // Each value is preceded by its own ",", because index points just past the model type.
        // Example: after "HitAreaModel ( BOUNDARYBOX", the text ", 0,0,0, 1,1,1 )" is consumed.
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetFloat(i, box[k])) < 0) return -1;
    }
    return JudgeToken(i, ")");
}

template <typename T>
int32_t CGPropReader::StoreBox(int32_t line, int32_t next, int32_t prop, const float* box, const char* createFailure,
                               const char* addFailure)
{
    // On either failure below, the model is deleted here. Once SetHitAreaModel accepts it, the
    // reader keeps no pointer to it.
    T* model = new (std::nothrow) T();
    // delete of a null pointer is a no-op, so a failed allocation and a failed SetBox share this
    // path.
    if (!model || !model->SetBox(box[0], box[1], box[2], box[3], box[4], box[5])) {
        PrintError(createFailure, line);
        delete model;
        return -1;
    }
    CGProp* p = Manager()->GetPropByIndex(prop);
    if (!p || !p->SetHitAreaModel(0, model)) {
        PrintError(addFailure, line);
        delete model;
        return -1;
    }
    // Returns the index past the box, which the caller's parse already reached.
    return next;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitArea(int32_t index, int32_t prop)
{
    float box[6];
    // "HitArea ( box )" is a shorter form of a BOUNDARYBOX model: six values and no type token.
    int32_t i = JudgeToken(index, "HitArea");
    if (i < 0 || (i = ReadBox(i, box)) < 0) return -1;
    return StoreBox<CGHitAreaModelBoundaryBox>(
        GetLine(index), i, prop, box, "CGPropReader::OnComponentProperty_ScriptComponent_HitArea : %d行目 HitAreaModel を作成できませんでした。\n",
        "CGPropReader::OnComponentProperty_ScriptComponent_HitArea : %d行目 HitAreaModel を追加できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel(int32_t index, int32_t prop)
{
    // The model types with a box, each read by its handler.
    static const struct {
        const char* type;
        int32_t (CGPropReader::*read)(int32_t, int32_t);
        const char* failure;
    } kModels[] = {
        {"BOUNDARYBOX", &CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox,
         "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : BoundaryBoxの当たり判定情報の読み込みに失敗しました。\n"},
        {"ZROTATEBOX", &CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox,
         "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : ZRotateBoxの当たり判定情報の読み込みに失敗しました。\n"},
    };
    const char* type;
    int32_t i = JudgeToken(index, "HitAreaModel");
    // The type token is compared by exact, case-sensitive text, so "BoundaryBox" matches none of
    // the types below.
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, type)) < 0) return -1;
    for (const auto& model : kModels) {
        if (std::strcmp(type, model.type) != 0) continue;
        // The handler starts at the "," after the type; its failure is logged with the model's own
        // message and returned.
        int32_t next = (this->*model.read)(i, prop);
        if (next < 0) PrintError("%s", model.failure);
        return next;
    }
    if (std::strcmp(type, "NOP") == 0) {
        // The editor writes a model of type 0 this way: model 0 stays empty.
        float box[6];
        // The six values are still read so that parsing stays aligned, but they are discarded.
        if ((i = ReadModelBox(i, box)) < 0) return -1;
        CGProp* p = Manager()->GetPropByIndex(prop);
        return (p && p->SetHitAreaModel(0, nullptr)) ? i : -1;
    }
    // Any other type fails the entry and, through it, the ScriptComponent block.
    PrintError("CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : 不正なモデル(%s)が指定されました。\n",
               type);
    return -1;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox(int32_t index, int32_t prop)
{
    float box[6];
    // The line given to StoreBox is that of the "," token where this handler starts.
    int32_t i = ReadModelBox(index, box);
    if (i < 0) return -1;
    return StoreBox<CGHitAreaModelBoundaryBox>(
        GetLine(index), i, prop, box,
        "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox : %d行目 HitAreaModel を作成できませんでした。\n",
        "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox : %d行目 HitAreaModel を追加できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox(int32_t index, int32_t prop)
{
    float box[6];
    int32_t i = ReadModelBox(index, box);
    if (i < 0) return -1;
    // Same as BoundaryBox, but a ZRotateBox model is stored as model 0.
    return StoreBox<CGHitAreaModelZRotateBox>(
        GetLine(index), i, prop, box,
        "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox : %d行目 HitAreaModel を作成できませんでした。\n",
        "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox : %d行目 HitAreaModel を追加できませんでした。\n");
}

int32_t CGPropReader::ReadValueKeyword(int32_t index, int32_t prop, const char* keyword,
                                       int32_t (CVELTRA2::*read)(int32_t, int32_t&) const,
                                       int (CGProp::*store)(int32_t), const char* failure)
{
    // Starts at 0, so a failed read never leaves it undefined.
    int32_t value = 0;
    int32_t i = JudgeToken(index, keyword);
    // A syntax error returns -1. Only after ")" is matched does the value reach the property.
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = (this->*read)(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    CGProp* p = Manager()->GetPropByIndex(prop);
    // A missing prop or a rejected value is only logged; the returned index still lets the block
    // go on.
    if (!p || !(p->*store)(value)) PrintError(failure, GetLine(index));
    return i;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_EnableDamaging(int32_t index, int32_t prop)
{
    // The flag is read by GetBool into an int32_t and stored with SetEnableDamaging.
    return ReadValueKeyword(
        index, prop, "EnableDamaging", &CVELTRA2::GetBool, &CGProp::SetEnableDamaging,
        "CGPropReader::OnComponentProperty_ScriptComponent_EnableDamaging : %d行目 EnableDamaging を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_EnableAttacking(int32_t index, int32_t prop)
{
    // Same form as EnableDamaging, stored with SetEnableAttacking.
    return ReadValueKeyword(
        index, prop, "EnableAttacking", &CVELTRA2::GetBool, &CGProp::SetEnableAttacking,
        "CGPropReader::OnComponentProperty_ScriptComponent_EnableAttacking : %d行目 EnableAttacking を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Shield(int32_t index, int32_t prop)
{
    // An integer read by GetLong, for example "Shield ( 3 )".
    return ReadValueKeyword(index, prop, "Shield", &CVELTRA2::GetLong, &CGProp::SetShield,
                            "CGPropReader::OnComponentProperty_ScriptComponent_Shield : %d行目 Shield を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Power(int32_t index, int32_t prop)
{
    // Same integer form as Shield, stored with SetPower.
    return ReadValueKeyword(index, prop, "Power", &CVELTRA2::GetLong, &CGProp::SetPower,
                            "CGPropReader::OnComponentProperty_ScriptComponent_Power : %d行目 Power を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Score(int32_t index, int32_t prop)
{
    // Same integer form as Shield, stored with SetScore.
    return ReadValueKeyword(index, prop, "Score", &CVELTRA2::GetLong, &CGProp::SetScore,
                            "CGPropReader::OnComponentProperty_ScriptComponent_Score : %d行目 Score を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_EmbeddedComponent(int32_t index)
{
    const char* name;
    int32_t code = 0;
    // Form: "EmbeddedComponent ( name ) = ( code )". All of it is parsed before AddProp, so a
    // syntax error adds no prop.
    int32_t i = ReadNamed(index, "EmbeddedComponent", name);
    if (i < 0 || (i = ReadTuple(i, &code, 1, &CVELTRA2::GetLong)) < 0) return -1;
    CGPropManager* manager = Manager();
    int32_t prop = manager ? manager->AddProp(name) : -1;
    if (prop < 0) {
        PrintError("CGPropReader::OnComponentProperty_EmbeddedComponent : %d行目 特性 [%s] の追加に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    CGProp* p = manager->GetPropByIndex(prop);
    return (p && p->ConfigureProgrammed(name, code)) ? i : -1;
}

// kind appears only in the log lines; the description is added under name either way.
CGMoverDesc* CGPropReader::NewMoverDesc(int32_t line, const char* name, const char* where, const char* kind)
{
    CGPropManager* manager = Manager();
    int32_t desc = manager ? manager->AddMoverDesc(name) : -1;
    if (desc < 0) {
        PrintError("%s : %d行目 %s [%s] の追加に失敗しました。\n", where, line, kind, name);
        return nullptr;
    }
    CGMoverDesc* d = manager->GetMoverDescByIndex(desc);
    if (!d) PrintError("%s : %d行目 %s [%s] の取得に失敗しました。\n", where, line, kind, name);
    return d;
}

int32_t CGPropReader::OnExecMoverDesc_TimeChart(int32_t index)
{
    const char *name, *chart;
    int32_t i = ReadNamed(index, "TimeChart", name);
    // Form: "TimeChart ( name ) = ( chart )". The chart is passed by name and is not looked up
    // here.
    if (i < 0 || (i = ReadTuple(i, &chart, 1, &CGPropReader::TextOf)) < 0) return -1;
    CGMoverDesc* d = NewMoverDesc(GetLine(index), name, "CGPropReader::OnExecMoverDesc_TimeChart", "MoverDesc");
    if (!d) return -1;
    if (!d->ConfigureTimeChart(chart)) {
        PrintError("CGPropReader::OnExecMoverDesc_TimeChart : %d行目 タイムチャート [%s] の初期化に失敗しました。\n",
                   GetLine(index), chart);
        return -1;
    }
    // The name is set only after ConfigureTimeChart succeeds.
    d->SetName(name);
    return i;
}

int32_t CGPropReader::OnExecMoverDesc_Embedded(int32_t index)
{
    const char* name;
    int32_t code = 0;
    int32_t i = ReadNamed(index, "Embedded", name);
    // Form: "Embedded ( name ) = ( code )", with code read as an integer.
    if (i < 0 || (i = ReadTuple(i, &code, 1, &CVELTRA2::GetLong)) < 0) return -1;
    CGMoverDesc* d = NewMoverDesc(GetLine(index), name, "CGPropReader::OnExecMoverDesc_Embedded", "組み込みMoverDesc");
    if (!d) return -1;
    if (!d->ConfigureEmbedded(code)) {
        PrintError("CGPropReader::OnExecMoverDesc_Embedded : %d行目 組み込みMoverDesc [%s] の初期化に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    // As with TimeChart, the name is set only after configuration succeeds.
    d->SetName(name);
    return i;
}

int32_t CGPropReader::GetLayer(int32_t index, int32_t& layer)
{
    const char* token;
    int32_t i = TextOf(index, token);
    if (i < 0) return -1;
    // layer is written even on failure, and then holds -1.
    layer = FindDrawLayer(token);
    if (layer < 0) {
        PrintError("CGPropReader::GetLayer : %d行目 予期せぬトークン [%s]  レイヤー名が不正です。\n", GetLine(index),
                   token);
        return -1;
    }
    return i;
}

int32_t CGPropReader::ReadDrawerSettings(int32_t index, const char* where, std::span<const DrawerSetting> settings)
{
    int32_t i = index;
    // Settings may come in any order. A repeated name is read again and overwrites the earlier
    // value, and a name never given keeps the caller's default.
    for (;;) {
        const char* token;
        // Running out of tokens before "}" ends the read with -1.
        if (TextOf(i, token) < 0) return -1;
        // i + 1 steps past the "}" so the caller resumes after the entry.
        if (std::strcmp(token, "}") == 0) return i + 1;
        const DrawerSetting* setting = nullptr;
        for (const DrawerSetting& s : settings) {
            // Comparing first characters cheaply rules out most names before the full strcmp.
            if (s.name[0] == token[0] && std::strcmp(token, s.name) == 0) {
                setting = &s;
                break;
            }
        }
        if (!setting) {
            PrintError("%s : %d行目 予期せぬトークン [%s] が指定されています。\n", where, GetLine(i), token);
            return -1;
        }
        // Steps past the setting name, so each case starts at its "=".
        ++i;
        switch (setting->form) {
        case DrawerSetting::kText:
            if ((i = JudgeToken(i, "=")) >= 0) i = TextOf(i, *static_cast<const char**>(setting->value));
            break;
        case DrawerSetting::kLayer:
            if ((i = JudgeToken(i, "=")) >= 0) i = GetLayer(i, *static_cast<int32_t*>(setting->value));
            break;
        case DrawerSetting::kInteger:
            if ((i = JudgeToken(i, "=")) >= 0) i = GetLong(i, *static_cast<int32_t*>(setting->value));
            break;
        case DrawerSetting::kFloats:
            // ReadTuple matches the "=" itself, so the tuple forms have no JudgeToken here.
            // Example: "Scale = ( 2 , 2 , 1 , 1 )".
            i = ReadTuple(i, static_cast<float*>(setting->value), setting->count, &CVELTRA2::GetFloat);
            break;
        case DrawerSetting::kBools:
            i = ReadTuple(i, static_cast<int32_t*>(setting->value), setting->count, &CVELTRA2::GetBool);
            break;
        }
        if (i < 0) return -1;
    }
}

CGDrawerDesc* CGPropReader::NewDrawerDesc(int32_t line, const char* name, const char* where)
{
    CGPropManager* manager = Manager();
    int32_t desc = manager ? manager->AddDrawerDesc(name) : -1;
    if (desc < 0) {
        PrintError("%s : %d行目 DrawerDesc [%s] の追加に失敗しました。\n", where, line, name);
        return nullptr;
    }
    // A null from the fetch is returned without a log line of its own.
    return manager->GetDrawerDescByIndex(desc);
}

int32_t CGPropReader::OnDrawerDesc_Solid(int32_t index)
{
    const char* name;
    int32_t i = ReadNamed(index, "Solid", name);
    // Form: "Solid ( name ) = { settings }". The whole body is read before the description is
    // created, so a malformed body adds nothing.
    if (i < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "{")) < 0) return -1;

    const char* pattern = "";
    // These locals are the defaults for any setting the body leaves out; settings points at them,
    // so ReadDrawerSettings fills them in place.
    float scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t layer = kSolidDefaultLayer, count = 1, interval = 1;
    int32_t flags[DRAWER_FORCE_AXES] = {0, 0, 0, 0, 0, 0};
    float values[DRAWER_FORCE_AXES] = {0, 0, 0, 0, 0, 0};
    const DrawerSetting settings[] = {
        {"FirstPattern", DrawerSetting::kText, &pattern},
        {"Scale", DrawerSetting::kFloats, scale, 4},
        {"Layer", DrawerSetting::kLayer, &layer},
        {"PatternCount", DrawerSetting::kInteger, &count},
        {"PatternInterval", DrawerSetting::kInteger, &interval},
        {"ForceCoord", DrawerSetting::kBools, flags, DRAWER_FORCE_AXES},
        {"ForceCoordValue", DrawerSetting::kFloats, values, DRAWER_FORCE_AXES},
    };
    const char* where = "CGPropReader::OnDrawerDesc_Solid";
    if ((i = ReadDrawerSettings(i, where, settings)) < 0) return -1;

    CGDrawerDesc* d = NewDrawerDesc(GetLine(index), name, where);
    // The four Scale values go to Configure3DObject as four separate arguments, in the order they
    // were written.
    if (!d || !d->Configure3DObject(pattern, scale[0], scale[1], scale[2], scale[3], count, interval, layer,
                                    flags, values)) {
        PrintError("CGPropReader::OnDrawerDesc_Solid : %d行目 DrawerDesc [%s] の初期化に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    return i;
}

int32_t CGPropReader::OnDrawerDesc_Sprite(int32_t index)
{
    const char* name;
    int32_t i = ReadNamed(index, "Sprite", name);
    if (i < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "{")) < 0) return -1;

    const char* pattern = "";
    float scale[2] = {1.0f, 1.0f};
    // Unlike Solid, the pattern counts default to 0 and the layer to kSpriteDefaultLayer.
    int32_t layer = kSpriteDefaultLayer, frames = 0, count = 0, step = 0;
    const DrawerSetting settings[] = {
        {"FirstPattern", DrawerSetting::kText, &pattern},
        {"Scale", DrawerSetting::kFloats, scale, 2},
        {"Layer", DrawerSetting::kLayer, &layer},
        {"Frames", DrawerSetting::kInteger, &frames},
        {"SPCount", DrawerSetting::kInteger, &count},
        {"SPStep", DrawerSetting::kInteger, &step},
    };
    const char* where = "CGPropReader::OnDrawerDesc_Sprite";
    if ((i = ReadDrawerSettings(i, where, settings)) < 0) return -1;

    CGDrawerDesc* d = NewDrawerDesc(GetLine(index), name, where);
    // Only two Scale values exist for a sprite; they go to Configure2DAnim with the layer and the
    // three counts.
    if (!d || !d->Configure2DAnim(pattern, scale[0], scale[1], layer, frames, count, step)) {
        PrintError("CGPropReader::OnDrawerDesc_Sprite : %d行目 DrawerDesc [%s] の初期化に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    return i;
}
