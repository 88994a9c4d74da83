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
const int32_t kSolidDefaultLayer = 13;
const int32_t kSpriteDefaultLayer = 16;

const char* Text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

int32_t FindDrawLayer(const char* name)
{
    for (int32_t i = 0; name && i < DRAW_LAYER_COUNT; ++i) {
        if (std::strcmp(GetDrawLayerName(i), name) == 0) return i;
    }
    return -1;
}

int StoreEnableDamaging(CGProp& p, int32_t v)
{
    return p.SetEnableDamaging(v);
}
int StoreEnableAttacking(CGProp& p, int32_t v)
{
    return p.SetEnableAttacking(v);
}
int StoreShield(CGProp& p, int32_t v)
{
    return p.SetShield(v);
}
int StorePower(CGProp& p, int32_t v)
{
    return p.SetPower(v);
}
int StoreScore(CGProp& p, int32_t v)
{
    return p.SetScore(v);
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

CGPropManager* Manager()
{
    return CGPropManager::GetInstance();
}
}  // namespace

int CGPropReader::Initialize()
{
    if (!Clear()) {
        PrintError("CGPropReader::Initialize : CVELTRA2を破棄できませんでした。\n");
        return 0;
    }
    if (!CVELTRA2::Initialize() || !m_charts.SetBucketCount(10)) {
        PrintError("CGPropReader::Initialize : CVELTRA2 の初期化に失敗しました。\n");
        return 0;
    }
    if (!SetTokenHeader(kPropDelimiters)) {
        PrintError("CGPropReader::Initialize : トークンヘッダを設定できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGPropReader::Exec()
{
    static const char* const kBlocks[] = {"ComponentProperty", "MoverDesc", "DrawerDesc", "MovTimeChart"};
    CDObjArray<CGStr> names(4);
    for (const char* block : kBlocks) {
        if (names.Add(CGStr(block)) < 0) return 0;
    }
    if (!TakeInBlockTop(names, 0)) {
        PrintError("CGPropReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n");
        return 0;
    }
    CGPropManager* manager = Manager();
    if (!manager) return 0;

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
        CGMTCData* chart = manager->GetMTCDataByIndex(manager->AddMTCData(name));
        if (!chart || !chart->TakeMembers(source)) {
            PrintError("CGPropReader::Exec : タイムチャート [%s] を登録できませんでした。\n", name);
            return false;
        }
        return true;
    });
    if (!moved) return 0;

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
    const int32_t blockLine = reader.GetLine(index);
    const char* failed = nullptr;
    int32_t next = reader.ReadBlock(index, CBlockTexts{where, BlockOpen::Judge}, entries, &failed);
    if (failed) {
        PrintError("%s : %s(%d):%s の設定に失敗しました。\n", where, Text(reader.GetFileName()), blockLine, failed);
    }
    return next;
}
}  // namespace

int32_t CGPropReader::ExecComponentProperty(int32_t index)
{
    static const Entry kEntries[] = {
        {"ScriptComponent", &CGPropReader::OnComponentProperty_ScriptComponent},
        {"EmbeddedComponent", &CGPropReader::OnComponentProperty_EmbeddedComponent},
    };
    return RunBlock(*this, index, "CGPropReader::ExecComponentProperty", kEntries);
}

int32_t CGPropReader::ExecMoverDesc(int32_t index)
{
    static const Entry kEntries[] = {
        {"TimeChart", &CGPropReader::OnExecMoverDesc_TimeChart},
        {"Embedded", &CGPropReader::OnExecMoverDesc_Embedded},
    };
    return RunBlock(*this, index, "CGPropReader::ExecMoverDesc", kEntries);
}

int32_t CGPropReader::ExecDrawerDesc(int32_t index)
{
    static const Entry kEntries[] = {
        {"Solid", &CGPropReader::OnDrawerDesc_Solid},
        {"Sprite", &CGPropReader::OnDrawerDesc_Sprite},
    };
    return RunBlock(*this, index, "CGPropReader::ExecDrawerDesc", kEntries);
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent(int32_t index)
{
    const char* name;
    int32_t i = JudgeToken(index, "ScriptComponent");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "{")) < 0) return -1;

    CGPropManager* manager = Manager();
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
    return ReadBlock(i, texts, kPropKeywords, nullptr, prop);
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Mover(int32_t index, int32_t prop)
{
    const char* name;
    int32_t i = JudgeToken(index, "Mover");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    if (Manager()->AddMoverDesc(prop, name) < 0) {
        PrintError("CGPropReader::OnComponentProperty_ScriptComponent_Mover : %d行目 MoverDesc名 [%s] を設定できませんでした。\n",
                   GetLine(index), name);
    }
    return i;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Drawer(int32_t index, int32_t prop)
{
    const char* name;
    int32_t i = JudgeToken(index, "Drawer");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    if (Manager()->AddDrawerDesc(prop, name) < 0) {
        PrintError("CGPropReader::OnComponentProperty_ScriptComponent_Drawer : %d行目 DrawerDesc [%s] を設定できませんでした。\n",
                   GetLine(index), name);
    }
    return i;
}

int32_t CGPropReader::ReadBox(int32_t index, float* box)
{
    int32_t i = JudgeToken(index, "(");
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
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetFloat(i, box[k])) < 0) return -1;
    }
    return JudgeToken(i, ")");
}

template <typename T>
int32_t CGPropReader::StoreBox(int32_t line, int32_t next, int32_t prop, const float* box, const char* createFailure,
                               const char* addFailure)
{
    T* model = new (std::nothrow) T();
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
    return next;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitArea(int32_t index, int32_t prop)
{
    float box[6];
    int32_t i = JudgeToken(index, "HitArea");
    if (i < 0 || (i = ReadBox(i, box)) < 0) return -1;
    return StoreBox<CGHitAreaModelBoundaryBox>(
        GetLine(index), i, prop, box, "CGPropReader::OnComponentProperty_ScriptComponent_HitArea : %d行目 HitAreaModel を作成できませんでした。\n",
        "CGPropReader::OnComponentProperty_ScriptComponent_HitArea : %d行目 HitAreaModel を追加できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel(int32_t index, int32_t prop)
{
    const char* type;
    int32_t i = JudgeToken(index, "HitAreaModel");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, type)) < 0) return -1;
    if (std::strcmp(type, "BOUNDARYBOX") == 0) {
        int32_t next = OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox(i, prop);
        if (next < 0) {
            PrintError("CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : BoundaryBoxの当たり判定情報の読み込みに失敗しました。\n");
        }
        return next;
    }
    if (std::strcmp(type, "ZROTATEBOX") == 0) {
        int32_t next = OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox(i, prop);
        if (next < 0) {
            PrintError("CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : ZRotateBoxの当たり判定情報の読み込みに失敗しました。\n");
        }
        return next;
    }
    if (std::strcmp(type, "NOP") == 0) {
        // The editor writes a model of type 0 this way: model 0 stays empty.
        float box[6];
        if ((i = ReadModelBox(i, box)) < 0) return -1;
        CGProp* p = Manager()->GetPropByIndex(prop);
        return (p && p->SetHitAreaModel(0, nullptr)) ? i : -1;
    }
    PrintError("CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : 不正なモデル(%s)が指定されました。\n",
               type);
    return -1;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox(int32_t index, int32_t prop)
{
    float box[6];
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
    return StoreBox<CGHitAreaModelZRotateBox>(
        GetLine(index), i, prop, box,
        "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox : %d行目 HitAreaModel を作成できませんでした。\n",
        "CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox : %d行目 HitAreaModel を追加できませんでした。\n");
}

int32_t CGPropReader::ReadBoolKeyword(int32_t index, int32_t prop, const char* keyword, int (*store)(CGProp&, int32_t),
                                      const char* failure)
{
    int32_t value = 0;
    int32_t i = JudgeToken(index, keyword);
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetBool(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    CGProp* p = Manager()->GetPropByIndex(prop);
    if (!p || !store(*p, value)) PrintError(failure, GetLine(index));
    return i;
}

int32_t CGPropReader::ReadIntegerKeyword(int32_t index, int32_t prop, const char* keyword,
                                         int (*store)(CGProp&, int32_t), const char* failure)
{
    int32_t value = 0;
    int32_t i = JudgeToken(index, keyword);
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetLong(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    CGProp* p = Manager()->GetPropByIndex(prop);
    if (!p || !store(*p, value)) PrintError(failure, GetLine(index));
    return i;
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_EnableDamaging(int32_t index, int32_t prop)
{
    return ReadBoolKeyword(
        index, prop, "EnableDamaging", &StoreEnableDamaging,
        "CGPropReader::OnComponentProperty_ScriptComponent_EnableDamaging : %d行目 EnableDamaging を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_EnableAttacking(int32_t index, int32_t prop)
{
    return ReadBoolKeyword(
        index, prop, "EnableAttacking", &StoreEnableAttacking,
        "CGPropReader::OnComponentProperty_ScriptComponent_EnableAttacking : %d行目 EnableAttacking を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Shield(int32_t index, int32_t prop)
{
    return ReadIntegerKeyword(index, prop, "Shield", &StoreShield,
                              "CGPropReader::OnComponentProperty_ScriptComponent_Shield : %d行目 Shield を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Power(int32_t index, int32_t prop)
{
    return ReadIntegerKeyword(index, prop, "Power", &StorePower,
                              "CGPropReader::OnComponentProperty_ScriptComponent_Power : %d行目 Power を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_ScriptComponent_Score(int32_t index, int32_t prop)
{
    return ReadIntegerKeyword(index, prop, "Score", &StoreScore,
                              "CGPropReader::OnComponentProperty_ScriptComponent_Score : %d行目 Score を設定できませんでした。\n");
}

int32_t CGPropReader::OnComponentProperty_EmbeddedComponent(int32_t index)
{
    const char* name;
    int32_t code = 0;
    int32_t i = JudgeToken(index, "EmbeddedComponent");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
    if ((i = GetLong(i, code)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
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

int32_t CGPropReader::OnExecMoverDesc_TimeChart(int32_t index)
{
    const char *name, *chart;
    int32_t i = JudgeToken(index, "TimeChart");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
    if ((i = TextOf(i, chart)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    CGPropManager* manager = Manager();
    int32_t desc = manager ? manager->AddMoverDesc(name) : -1;
    if (desc < 0) {
        PrintError("CGPropReader::OnExecMoverDesc_TimeChart : %d行目 MoverDesc [%s] の追加に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    CGMoverDesc* d = manager->GetMoverDescByIndex(desc);
    if (!d) {
        PrintError("CGPropReader::OnExecMoverDesc_TimeChart : %d行目 MoverDesc [%s] の取得に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    if (!d->ConfigureTimeChart(chart)) {
        PrintError("CGPropReader::OnExecMoverDesc_TimeChart : %d行目 タイムチャート [%s] の初期化に失敗しました。\n",
                   GetLine(index), chart);
        return -1;
    }
    d->SetName(name);
    return i;
}

int32_t CGPropReader::OnExecMoverDesc_Embedded(int32_t index)
{
    const char* name;
    int32_t code = 0;
    int32_t i = JudgeToken(index, "Embedded");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
    if ((i = GetLong(i, code)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    CGPropManager* manager = Manager();
    int32_t desc = manager ? manager->AddMoverDesc(name) : -1;
    if (desc < 0) {
        PrintError("CGPropReader::OnExecMoverDesc_Embedded : %d行目 組み込みMoverDesc [%s] の追加に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    CGMoverDesc* d = manager->GetMoverDescByIndex(desc);
    if (!d) {
        PrintError("CGPropReader::OnExecMoverDesc_Embedded : %d行目 組み込みMoverDesc [%s] の取得に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    if (!d->ConfigureEmbedded(code)) {
        PrintError("CGPropReader::OnExecMoverDesc_Embedded : %d行目 組み込みMoverDesc [%s] の初期化に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    d->SetName(name);
    return i;
}

int32_t CGPropReader::GetLayer(int32_t index, int32_t& layer)
{
    const char* token;
    int32_t i = TextOf(index, token);
    if (i < 0) return -1;
    layer = FindDrawLayer(token);
    if (layer < 0) {
        PrintError("CGPropReader::GetLayer : %d行目 予期せぬトークン [%s]  レイヤー名が不正です。\n", GetLine(index),
                   token);
        return -1;
    }
    return i;
}

namespace {
// "=" "(" then n values read by read, separated by ",", then ")".
template <typename T, typename Read>
int32_t ReadTuple(CGPropReader& r, int32_t index, T* values, int n, Read read)
{
    int32_t i = r.JudgeToken(index, "=");
    if (i < 0 || (i = r.JudgeToken(i, "(")) < 0) return -1;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (i = r.JudgeToken(i, ",")) < 0) return -1;
        if ((i = read(i, values[k])) < 0) return -1;
    }
    return r.JudgeToken(i, ")");
}
}  // namespace

int32_t CGPropReader::OnDrawerDesc_Solid(int32_t index)
{
    const char* name;
    int32_t i = JudgeToken(index, "Solid");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "{")) < 0) return -1;

    const char* pattern = "";
    float scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t layer = kSolidDefaultLayer, count = 1, interval = 1;
    int32_t flags[DRAWER_FORCE_AXES] = {0, 0, 0, 0, 0, 0};
    float values[DRAWER_FORCE_AXES] = {0, 0, 0, 0, 0, 0};
    auto readFloat = [this](int32_t k, float& v) { return GetFloat(k, v); };
    auto readBool = [this](int32_t k, int32_t& v) { return GetBool(k, v); };
    for (;;) {
        const char* token;
        if (TextOf(i, token) < 0) return -1;
        if (std::strcmp(token, "}") == 0) {
            ++i;
            break;
        }
        const int32_t at = i;
        if (std::strcmp(token, "FirstPattern") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = TextOf(i, pattern);
        } else if (std::strcmp(token, "Scale") == 0) {
            i = ReadTuple(*this, i + 1, scale, 4, readFloat);
        } else if (std::strcmp(token, "Layer") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLayer(i, layer);
        } else if (std::strcmp(token, "PatternCount") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLong(i, count);
        } else if (std::strcmp(token, "PatternInterval") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLong(i, interval);
        } else if (std::strcmp(token, "ForceCoord") == 0) {
            i = ReadTuple(*this, i + 1, flags, DRAWER_FORCE_AXES, readBool);
        } else if (std::strcmp(token, "ForceCoordValue") == 0) {
            i = ReadTuple(*this, i + 1, values, DRAWER_FORCE_AXES, readFloat);
        } else {
            PrintError("CGPropReader::OnDrawerDesc_Solid : %d行目 予期せぬトークン [%s] が指定されています。\n",
                       GetLine(at), token);
            return -1;
        }
        if (i < 0) return -1;
    }

    CGPropManager* manager = Manager();
    int32_t desc = manager ? manager->AddDrawerDesc(name) : -1;
    if (desc < 0) {
        PrintError("CGPropReader::OnDrawerDesc_Solid : %d行目 DrawerDesc [%s] の追加に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    CGDrawerDesc* d = manager->GetDrawerDescByIndex(desc);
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
    int32_t i = JudgeToken(index, "Sprite");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "{")) < 0) return -1;

    const char* pattern = "";
    float scale[2] = {1.0f, 1.0f};
    int32_t layer = kSpriteDefaultLayer, frames = 0, count = 0, step = 0;
    auto readFloat = [this](int32_t k, float& v) { return GetFloat(k, v); };
    for (;;) {
        const char* token;
        if (TextOf(i, token) < 0) return -1;
        if (std::strcmp(token, "}") == 0) {
            ++i;
            break;
        }
        const int32_t at = i;
        if (std::strcmp(token, "FirstPattern") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = TextOf(i, pattern);
        } else if (std::strcmp(token, "Scale") == 0) {
            i = ReadTuple(*this, i + 1, scale, 2, readFloat);
        } else if (std::strcmp(token, "Layer") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLayer(i, layer);
        } else if (std::strcmp(token, "Frames") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLong(i, frames);
        } else if (std::strcmp(token, "SPCount") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLong(i, count);
        } else if (std::strcmp(token, "SPStep") == 0) {
            if ((i = JudgeToken(i + 1, "=")) >= 0) i = GetLong(i, step);
        } else {
            PrintError("CGPropReader::OnDrawerDesc_Sprite : %d行目 予期せぬトークン [%s] が指定されています。\n",
                       GetLine(at), token);
            return -1;
        }
        if (i < 0) return -1;
    }

    CGPropManager* manager = Manager();
    int32_t desc = manager ? manager->AddDrawerDesc(name) : -1;
    if (desc < 0) {
        PrintError("CGPropReader::OnDrawerDesc_Sprite : %d行目 DrawerDesc [%s] の追加に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    CGDrawerDesc* d = manager->GetDrawerDescByIndex(desc);
    if (!d || !d->Configure2DAnim(pattern, scale[0], scale[1], layer, frames, count, step)) {
        PrintError("CGPropReader::OnDrawerDesc_Sprite : %d行目 DrawerDesc [%s] の初期化に失敗しました。\n",
                   GetLine(index), name);
        return -1;
    }
    return i;
}
