// The script writer of the editor build: every definition of the property
// manager back into the text of the four blocks the property reader takes.
//
// Each operation returns its lines; an element is one piece of text ending with
// "\n" (a Solid or Sprite drawer and a replicator command are one element of
// several lines). The writer reads stored values only: it never evaluates a
// random-capable parameter, and every table lookup is checked ("?" outside the
// table). Names go out through vlxtext::Name, so a name that is not a plain
// token is single-quoted and reads back whole. A chart writes its three
// ClipArea lines always: a range with equal ends must not read back as the
// default, or the game would clip where the preview did not.
#include <new>

#include "base/LogFile.h"
#include "editor/engine/EditorNames.h"
#include "editor/engine/ScriptText.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

using Lines = CDObjArray<CGStr>;
using vlxtext::AddLine;
using vlxtext::AppendLines;

namespace {

// The rule line that frames each section title.
const char* const kRule = "#=====================================================================\n";

// A section header: kRule, the title, kRule, then body[0] to body[count-1]; count must not exceed
// the length of the caller's array.
Lines Header(const char* title, const char* const* body, int count)
{
    Lines lines(40);
    AddLine(lines, kRule);
    AddLine(lines, title);
    AddLine(lines, kRule);
    for (int i = 0; i < count; ++i) AddLine(lines, body[i]);
    return lines;
}

// A block: its entries by index, null slots skipped; separated entries get an
// empty line before every entry with text after the first used slot.
template <typename T, typename Get>
Lines Block(const char* head, int32_t count, Get get, bool separated)
{
    Lines lines(64);
    // Example with separated set and slots A, null and B: the head, A's lines, "\n", B's lines,
    // then "}\n". With separated clear, the "\n" is left out.
    AddLine(lines, head);
    bool seen = false;
    for (int32_t i = 0; i < count; ++i) {
        const T* def = get(i);
        if (!def) continue;
        Lines entry = def->GenerateScript();
        // An entry that returns no lines still sets seen, so it gets no blank line before it but
        // the next entry with text does.
        if (separated && seen && entry.GetCount() > 0) AddLine(lines, "\n");
        AppendLines(lines, entry);
        seen = true;
    }
    AddLine(lines, "}\n");
    return lines;
}

// A missing long writes "0" so the line keeps its number of values; the float and flag forms below
// write "0.000000" and "FALSE" in the same way.
CGStr Text(const CGRndLong* v)
{
    return v ? v->ToString() : CGStr("0");
}

CGStr Text(const CGRndFloat* v)
{
    return v ? v->ToString() : CGStr("0.000000");
}

CGStr Text(const CGRndBOOL* v)
{
    return v ? v->ToString() : CGStr("FALSE");
}

// -1 for a missing long; used as a table index it gives "?" through vlxtext::Entry.
int32_t Stored(const CGRndLong* v)
{
    return v ? v->GetValue() : -1;
}

const char* Axis(const CGComSet& c)
{
    // The axis name from long 0, for example 5 gives "Rz".
    return vlxtext::Entry(vlxnames::kAxes, 6, Stored(c.GetLong(0)));
}

// "\t\t<keyword>( <frame>" followed by ", value" for each value, then " )\n".
CGStr Command(const char* keyword, const CGStr& frame, std::initializer_list<CGStr> values)
{
    // Example: keyword "StopMove", frame "5" and no values give "\t\tStopMove( 5 )\n"; each value
    // adds " , " followed by its text.
    CGStr line("\t\t");
    line.Append(keyword);
    line.Append("( ");
    line.Append(frame);
    for (const CGStr& v : values) {
        line.Append(" , ");
        line.Append(v);
    }
    line.Append(" )\n");
    return line;
}

// Written in place of any command whose code or layout is not handled; it is a '#' line, the same
// form as the header lines.
const char* const kUnsupported = "\t\t# 対応していないコマンドコードが指定されています。\n";

}  // namespace

// ---- property manager ----

Lines CGPropManager::GenerateScript()
{
    // The four sections in the order properties, movers, drawers, time charts, each a header
    // followed by its block, with an empty line between sections.
    Lines lines(256);
    AppendLines(lines, GenerateScriptPropHeader());
    AppendLines(lines, GenerateScriptProps());
    AddLine(lines, "\n");
    AppendLines(lines, GenerateScriptMoverHeader());
    AppendLines(lines, GenerateScriptMoverDescs());
    AddLine(lines, "\n");
    AppendLines(lines, GenerateScriptDrawerHeader());
    AppendLines(lines, GenerateScriptDrawerDescs());
    AddLine(lines, "\n");
    AppendLines(lines, GenerateScriptTimeChartHeader());
    AppendLines(lines, GenerateScriptMTCData());
    return lines;
}

Lines CGPropManager::GenerateScriptPropHeader()
{
    static const char* const body[] = {
        "# 構成をスクリプティングできるコンポーネントの定義\n",
        "#    ScriptComponent( [特性名] ){\n",
        "#        Mover( [Mover定義名] )\n",
        "#        Drawer( [Drawer定義名] )\n",
        "#    }\n",
        "#\n",
        "# 組み込みコンポーネント\n",
        "#    EmbeddedComponent( [特性名] ) = ( [識別番号] )\n",
        "#\n",
    };
    // The count passed to Header must equal the array length: nine here, and six, nine and 29 in
    // the headers below.
    return Header("#  コンポーネントの特性定義\n", body, 9);
}

Lines CGPropManager::GenerateScriptMoverHeader()
{
    static const char* const body[] = {
        "# タイムチャートMover\n",
        "#    TimeChart( [Mover名] ) = ( [タイムチャート定義名] )\n",
        "#\n",
        "# 組み込みMover\n",
        "#    Embedded( [Mover名] ) = ( [識別ID] )\n",
        "#\n",
    };
    return Header("#  Mover定義\n", body, 6);
}

Lines CGPropManager::GenerateScriptDrawerHeader()
{
    static const char* const body[] = {
        "# ３Ｄオブジェクト描画のDrawer\n",
        "#    Solid( [Drawer名] ) = ( [3DObject名] )\n",
        "#\n",
        "# 単純スプライトDrawer（※未実装）\n",
        "#    SimpleSprite( [Drawer名] ) = ( [スプライト名] , [座標変換有無（TRUE/FALSE）] )\n",
        "#\n",
        "# 組み込みDrawer\n",
        "#    Embedded( [Drawer名] ) = ( [識別番号] )\n",
        "#\n",
    };
    return Header("#  Drawer定義\n", body, 9);
}

Lines CGPropManager::GenerateScriptTimeChartHeader()
{
    static const char* const body[] = {
        "# MTCData( [Mover名] ){\n",
        "#     SetExist(         [フレーム指定] , [TRUE/FALSE] )\n",
        "#     StopMove(         [フレーム指定] )\n",
        "#     SetPos(           [フレーム指定] , [軸名 X,Y,Z,Rx,Ry,Rz] , [値] )\n",
        "#     SetAlpha(         [フレーム指定] , [値 0～1] )\n",
        "#     AddPos(           [フレーム指定] , [軸名 X,Y,Z,Rx,Ry,Rz] , [値] )\n",
        "#     AddAlpha(         [フレーム指定] , [値] )\n",
        "#     SetVel(           [フレーム指定] , [軸名 X,Y,Z,Rx,Ry,Rz] , [値] )\n",
        "#     AddVel(           [フレーム指定] , [軸名 X,Y,Z,Rx,Ry,Rz] , [値] )\n",
        "#     AddAlphaVel(      [フレーム指定] , [値] )\n",
        "#     SetAcc(           [フレーム指定] , [軸名 X,Y,Z,Rx,Ry,Rz] , [値] )\n",
        "#     AddAcc(           [フレーム指定] , [軸名 X,Y,Z,Rx,Ry,Rz] , [値] )\n",
        "#     AddAlphaAcc(      [フレーム指定] , [値] )\n",
        "#     SpecifyNextFrame( [フレーム指定] , [遷移先フレーム番号] )\n",
        "#     SetCoordType(     [フレーム指定] , [座標系タイプ指定] )\n",
        "#\n",
        "#     ClipAreaX( [From] , [To] )\n",
        "#     ClipAreaY( [From] , [To] )\n",
        "#     ClipAreaZ( [From] , [To] )\n",
        "#     RotSequence( [X～Z],[X～Z],[X～Z] )\n",
        "# }\n",
        "#\n",
        "# ※[フレーム指定] には、'Initialize' , [番号指定] , [開始] to [終了] , [開始] to 'Infinite'\n",
        "#   が指定できます\n",
        "# ※[座標系タイプ指定] には、以下のタイプを指定できます。\n",
        "#      NORMAL     ... ＸＹＺ直行座標系\n",
        "#      XYPOLAR    ... ＸＹ平面上で極座標、Ｚは通常\n",
        "#      XYPOLAR_RZ ... ＸＹ平面上で極座標、Ｚは通常、Rzをθと同値にする\n",
        "#\n",
    };
    return Header("#  タイムチャートデータ\n", body, 29);
}

Lines CGPropManager::GenerateScriptProps()
{
    // Property and chart entries are separated by empty lines; mover and drawer entries follow one
    // another without them.
    return Block<CGProp>("ComponentProperty{\n", GetPropCount(), [this](int32_t i) { return GetPropByIndex(i); },
                         true);
}

Lines CGPropManager::GenerateScriptMoverDescs()
{
    return Block<CGMoverDesc>("MoverDesc{\n", GetMoverDescCount(),
                              [this](int32_t i) { return GetMoverDescByIndex(i); }, false);
}

Lines CGPropManager::GenerateScriptDrawerDescs()
{
    return Block<CGDrawerDesc>("DrawerDesc{\n", GetDrawerDescCount(),
                               [this](int32_t i) { return GetDrawerDescByIndex(i); }, false);
}

Lines CGPropManager::GenerateScriptMTCData()
{
    return Block<CGMTCData>("MovTimeChart{\n", GetMTCDataCount(), [this](int32_t i) { return GetMTCDataByIndex(i); },
                            true);
}

// ---- definitions ----

Lines CGProp::GenerateScript() const
{
    // An unnamed property, or one of any other type, writes no lines and logs nothing, unlike
    // movers and drawers.
    if (GetName().GetLength() == 0) return Lines(1);
    if (GetType() == Prop_Script) return GenerateScriptScriptComponent();
    if (GetType() == Prop_Programmed) return GenerateScriptEmbeddedComponent();
    return Lines(1);
}

// Entry form: the head, one Mover line per mover name, one Drawer line per drawer name, the hit
// areas, both flags, Shield, Power and Score, then the closing brace.
Lines CGProp::GenerateScriptScriptComponent() const
{
    Lines lines(16);
    CGStr head("\tScriptComponent( ");
    head.Append(vlxtext::Name(GetName()));
    head.Append(" ){\n");
    lines.Add(head);
    for (int32_t i = 0; i < GetMoverDescCount(); ++i) {
        CGStr line("\t\tMover( ");
        line.Append(vlxtext::Name(GetMoverDesc(i)));
        line.Append(" )\n");
        lines.Add(line);
    }
    for (int32_t i = 0; i < GetDrawerDescCount(); ++i) {
        CGStr line("\t\tDrawer( ");
        line.Append(vlxtext::Name(GetDrawerDesc(i)));
        line.Append(" )\n");
        lines.Add(line);
    }
    for (int32_t i = 0; i < GetHitAreaModelCount(); ++i) {
        const CGHitAreaModel* model = GetHitAreaModel(i);
        CGStr line("");
        // A hit area is written only when ToScript reports success, with the text it put into
        // line; null models and failed ones are left out.
        if (model && model->ToScript(line)) lines.Add(line);
    }
    CGStr flags("\t\tEnableDamaging( ");
    flags.Append(vlxtext::Bool(GetEnableDamaging()));
    flags.Append(" )\n");
    lines.Add(flags);
    // Reassigned for the second flag line after the first was added.
    flags = "\t\tEnableAttacking( ";
    flags.Append(vlxtext::Bool(GetEnableAttacking()));
    flags.Append(" )\n");
    lines.Add(flags);
    // Shield, Power and Score share one form, the keyword, the value as a decimal integer, then "
    // )\n".
    const struct {
        const char* keyword;
        int32_t value;
    } values[] = {{"\t\tShield( ", GetShield()}, {"\t\tPower( ", GetPower()}, {"\t\tScore( ", GetScore()}};
    for (const auto& v : values) {
        CGStr line(v.keyword);
        line.Append(vlxtext::Int(v.value));
        line.Append(" )\n");
        lines.Add(line);
    }
    AddLine(lines, "\t}\n");
    return lines;
}

Lines CGProp::GenerateScriptEmbeddedComponent() const
{
    Lines lines(1);
    CGStr line("\tEmbeddedComponent( ");
    line.Append(vlxtext::Name(GetName()));
    line.Append(" ) = ( ");
    // The component's code as a decimal integer, for example "\tEmbeddedComponent( Boss ) = ( 3
    // )\n".
    line.Append(vlxtext::Int(GetCode()));
    line.Append(" )\n");
    lines.Add(line);
    return lines;
}

Lines CGMoverDesc::GenerateScript() const
{
    if (GetType() == MoverDesc_TimeChart) return GenerateScriptTimeChart();
    if (GetType() == MoverDesc_Embedded) return GenerateScriptEmbedded();
    // Any other type logs an error and writes no lines.
    PrintError("CGMoverDesc::GenerateScript : 不正なタイプが指定されています。\n");
    return Lines(1);
}

Lines CGMoverDesc::GenerateScriptTimeChart() const
{
    Lines lines(1);
    // Both names are required; with either one empty the mover writes nothing.
    if (GetName().GetLength() == 0 || GetTimeChartName().GetLength() == 0) return lines;
    CGStr line("\tTimeChart( ");
    line.Append(vlxtext::Name(GetName()));
    line.Append(" )\t= ( ");
    line.Append(vlxtext::Name(GetTimeChartName()));
    line.Append(" )\n");
    lines.Add(line);
    return lines;
}

Lines CGMoverDesc::GenerateScriptEmbedded() const
{
    Lines lines(1);
    if (GetName().GetLength() == 0) return lines;
    CGStr line("\tEmbedded( ");
    line.Append(vlxtext::Name(GetName()));
    line.Append(" )\t= ( ");
    // The built-in mover's code as a decimal integer.
    line.Append(vlxtext::Int(GetEmbeddedCode()));
    line.Append(" )\n");
    lines.Add(line);
    return lines;
}

Lines CGDrawerDesc::GenerateScript() const
{
    // A built-in drawer (type 2) has no entry the game reads: it is reported
    // like any other type without a form.
    if (GetType() == DrawerDesc_3DObject) return GenerateScriptSolid();
    if (GetType() == DrawerDesc_2DAnim) return GenerateScriptSprite();
    PrintError("CGDrawerDesc::GenerateScript : 不正なタイプが指定されています。\n");
    return Lines(1);
}

namespace {
CGStr LayerLine(const CGDrawerDesc& d, int32_t fallback)
{
    // Only the first layer is written; with no layers the form's fallback is used, LAYER_3DOBJECT
    // for Solid and LAYER_FLAT for Sprite.
    int32_t layer = d.GetLayerCount() > 0 ? d.GetLayer(0) : fallback;
    // The name is put between quotes directly, not through vlxtext::Name, and a layer without a
    // name writes '?'.
    const char* name = GetDrawLayerName(layer);
    CGStr line("\t\tLayer\t\t\t= '");
    line.Append(name ? name : "?");
    line.Append("'\n");
    return line;
}
}  // namespace

Lines CGDrawerDesc::GenerateScriptSolid() const
{
    Lines lines(1);
    // A Solid needs both a name and a first pattern; with either empty nothing is written.
    if (GetName().GetLength() == 0 || GetPatternName().GetLength() == 0) return lines;
    CGStr e("\tSolid( ");
    e.Append(vlxtext::Name(GetName()));
    // One element holds the whole multi-line entry, from its head to the closing brace.
    e.Append(" )\t= {\n\t\tFirstPattern\t= ");
    e.Append(vlxtext::Name(GetPatternName()));
    e.Append("\n\t\tScale\t\t\t= ( ");
    // All four scales, each to six decimals.
    for (int k = 0; k < 4; ++k) {
        if (k > 0) e.Append(" , ");
        e.Append(vlxtext::Float(GetScale(k)));
    }
    e.Append(" )\n");
    e.Append(LayerLine(*this, LAYER_3DOBJECT));
    e.Append("\t\tPatternCount\t= ");
    e.Append(vlxtext::Int(GetPatternCount()));
    e.Append("\n\t\tPatternInterval\t= ");
    e.Append(vlxtext::Int(GetPatternInterval()));
    e.Append("\n\t\tForceCoord\t\t= ( ");
    // DRAWER_FORCE_AXES flags as TRUE or FALSE, then the same number of values; position k of one
    // matches position k of the other.
    for (int k = 0; k < DRAWER_FORCE_AXES; ++k) {
        if (k > 0) e.Append(" , ");
        e.Append(vlxtext::Bool(GetForceCoords()[k]));
    }
    e.Append(" )\n\t\tForceCoordValue\t= ( ");
    for (int k = 0; k < DRAWER_FORCE_AXES; ++k) {
        if (k > 0) e.Append(" , ");
        e.Append(vlxtext::Float(GetForceCoordValues()[k]));
    }
    e.Append(" )\n\t}\n");
    lines.Add(e);
    return lines;
}

Lines CGDrawerDesc::GenerateScriptSprite() const
{
    Lines lines(1);
    if (GetName().GetLength() == 0 || GetPatternName().GetLength() == 0) return lines;
    CGStr e("\tSprite( ");
    e.Append(vlxtext::Name(GetName()));
    e.Append(" )\t= {\n\t\tFirstPattern\t= ");
    e.Append(vlxtext::Name(GetPatternName()));
    e.Append("\n\t\tScale\t\t\t= ( ");
    // A Sprite writes only scales 0 and 1.
    e.Append(vlxtext::Float(GetScale(0)));
    e.Append(" , ");
    e.Append(vlxtext::Float(GetScale(1)));
    e.Append(" )\n");
    e.Append(LayerLine(*this, LAYER_FLAT));
    e.Append("\t\tFrames\t\t\t= ");
    e.Append(vlxtext::Int(GetFrames()));
    e.Append("\n\t\tSPCount\t\t\t= ");
    // SPCount and SPStep take the pattern count and the pattern interval, the same values a Solid
    // writes as PatternCount and PatternInterval.
    e.Append(vlxtext::Int(GetPatternCount()));
    e.Append("\n\t\tSPStep\t\t\t= ");
    e.Append(vlxtext::Int(GetPatternInterval()));
    e.Append("\n\t}\n");
    lines.Add(e);
    return lines;
}

// ---- time charts ----

CGStr CGFrameDesc::GetText() const
{
    // An event frame writes only the keyword at its index in kEventKeywords; its frame numbers are
    // not used.
    if (m_event >= MTCEvent_Initialize && m_event <= MTCEvent_Damage) return CGStr(vlxnames::kEventKeywords[m_event]);
    // Any other event value that is not None has no text.
    if (m_event != MTCEvent_None) return CGStr("");
    // Numbered frames by end kind: start 10 writes "10", "10 to Infinite" or, with end 20, "10 to
    // 20"; an unknown end kind writes nothing.
    CGStr text = vlxtext::Int(m_start);
    switch (m_endKind) {
    case EndFrame_Single:
        return text;
    case EndFrame_Infinite:
        text.Append(" to Infinite");
        return text;
    case EndFrame_Range:
        text.Append(" to ");
        text.Append(vlxtext::Int(m_end));
        return text;
    default:
        return CGStr("");
    }
}

// Forwards to the command set along with the frame it belongs to.
CGStr CGMTCData::GenerateScriptComSet(CGFrameDesc frame, const CGComSet& comSet)
{
    return comSet.GenerateScript(frame);
}

Lines CGMTCData::GenerateScript() const
{
    Lines lines(64);
    // An unnamed chart writes no lines at all, not even its braces.
    if (m_name.GetLength() == 0) return lines;
    CGStr head("\tMTCData( ");
    head.Append(vlxtext::Name(m_name));
    head.Append(" ){\n");
    lines.Add(head);
    // Each event gets its title comment, its commands and an empty line, even when it has no
    // commands.
    for (int32_t e = 0; e < MTC_EVENT_COUNT; ++e) {
        CGStr comment("\t\t# <<< ");
        comment.Append(vlxnames::kEventTitles[e]);
        comment.Append(" >>>\n");
        lines.Add(comment);
        // One frame per event, single and numbered 0, so the frame text of each event command is
        // the event's keyword.
        CGFrameDesc frame(e, EndFrame_Single, 0, 0);
        for (int32_t i = 0; i < GetEventComSetCount(e); ++i) {
            const CGComSet* c = GetEventComSet(e, i);
            if (c) lines.Add(GenerateScriptComSet(frame, *c));
        }
        AddLine(lines, "\n");
    }
    AddLine(lines, "\t\t# <<< タイムチャート >>>\n");
    for (int32_t i = 0; i < GetComSetCount(); ++i) {
        const CGComSet* c = GetComSet(i);
        const CGFrameDesc* f = GetFrameDesc(i);
        // Command i goes with frame i; a pair with either slot null is left out.
        if (c && f) lines.Add(GenerateScriptComSet(*f, *c));
    }
    AddLine(lines, "\n");
    AddLine(lines, "\t\t# <<< クリッピングエリア >>>\n");
    static const char* const kClip[3] = {"\t\tClipAreaX( ", "\t\tClipAreaY( ", "\t\tClipAreaZ( "};
    // X uses m_clip[0] and m_clip[3], Y uses m_clip[1] and m_clip[4], Z uses m_clip[2] and
    // m_clip[5], written as from then to.
    for (int axis = 0; axis < 3; ++axis) {
        CGStr line(kClip[axis]);
        line.Append(vlxtext::Float(m_clip[axis]));
        line.Append(" , ");
        line.Append(vlxtext::Float(m_clip[axis + 3]));
        line.Append(" )\n");
        lines.Add(line);
    }
    AddLine(lines, "\n");
    AddLine(lines, "\t\t# <<< 回転評価順 >>>\n");
    CGStr rot("\t\tRotSequence( ");
    for (int k = 0; k < 3; ++k) {
        if (k > 0) rot.Append(" , ");
        // Each entry from 0 to 2 writes X, Y or Z; anything else writes "?".
        rot.Append(vlxtext::Entry(vlxnames::kRotationAxes, 3, m_rotSequence[k]));
    }
    rot.Append(" )\n");
    lines.Add(rot);
    AddLine(lines, "\t}\n");
    return lines;
}

// ---- command sets ----

CGStr CGComSet::GenerateScript(const CGFrameDesc& frame) const
{
    // A set without a layout writes the unsupported line whatever its code.
    if (!HasLayout()) return CGStr(kUnsupported);
    // Formatted once; every command line written below begins with it.
    const CGStr f = frame.GetText();
    switch (m_code) {
    case ComSet_SetExist:
        return Command("SetExist", f, {Text(GetBOOL(0))});
    case ComSet_StopMove:
        return Command("StopMove", f, {});
    case ComSet_SetPos:
        // Axis commands write the axis name from long 0, then float 0.
        return Command("SetPos", f, {CGStr(Axis(*this)), Text(GetFloat(0))});
    case ComSet_SetAlpha:
        return Command("SetAlpha", f, {Text(GetFloat(0))});
    case ComSet_AddPos:
        return Command("AddPos", f, {CGStr(Axis(*this)), Text(GetFloat(0))});
    case ComSet_AddAlpha:
        return Command("AddAlpha", f, {Text(GetFloat(0))});
    case ComSet_SetVel:
        return Command("SetVel", f, {CGStr(Axis(*this)), Text(GetFloat(0))});
    case ComSet_AddVel:
        return Command("AddVel", f, {CGStr(Axis(*this)), Text(GetFloat(0))});
    case ComSet_AddAlphaVel:
        return Command("AddAlphaVel", f, {Text(GetFloat(0))});
    case ComSet_SetAcc:
        return Command("SetAcc", f, {CGStr(Axis(*this)), Text(GetFloat(0))});
    case ComSet_SetAlphaAcc:
        return Command("SetAlphaAcc", f, {Text(GetFloat(0))});
    case ComSet_AddAcc:
        return Command("AddAcc", f, {CGStr(Axis(*this)), Text(GetFloat(0))});
    case ComSet_AddAlphaAcc:
        return Command("AddAlphaAcc", f, {Text(GetFloat(0))});
    case ComSet_SpecifyNextFrame:
        return Command("SpecifyNextFrame", f, {Text(GetLong(0))});
    case ComSet_SetCoordType:
        // The type name from long 0, for example 1 gives "XYPOLAR".
        return Command("SetCoordType", f, {CGStr(vlxtext::Entry(vlxnames::kCoordTypes, 3, Stored(GetLong(0))))});
    case ComSet_ReplicatorEnemy:
        return GenerateScriptReplicatorEnemy(frame);
    case ComSet_ReplicatorEneShot:
        return GenerateScriptReplicatorEneShot(frame);
    case ComSet_ReplicatorComponent:
        return GenerateScriptReplicatorComponent(frame);
    case ComSet_PosTo:
        return Command("PosTo", f, {CGStr(Axis(*this)), Text(GetFloat(0)), Text(GetFloat(1))});
    case ComSet_PosToByAcc:
        // PosToByAcc adds flag 0 after the two floats.
        return Command("PosToByAcc", f,
                       {CGStr(Axis(*this)), Text(GetFloat(0)), Text(GetFloat(1)), Text(GetBOOL(0))});
    case ComSet_VelTo:
        return Command("VelTo", f, {CGStr(Axis(*this)), Text(GetFloat(0)), Text(GetFloat(1))});
    case ComSet_SetHitArea: {
        // The fourth value is followed by ", " without a blank before the comma.
        CGStr line("\t\tSetHitArea( ");
        line.Append(f);
        for (int k = 0; k < 6; ++k) {
            // Six floats, each preceded by a separator.
            line.Append(k == 4 ? ", " : " , ");
            line.Append(Text(GetFloat(k)));
        }
        line.Append(" )\n");
        return line;
    }
    case ComSet_EnableDamaging:
        return Command("EnableDamaging", f, {Text(GetBOOL(0))});
    case ComSet_EnableAttacking:
        return Command("EnableAttacking", f, {Text(GetBOOL(0))});
    case ComSet_SetShield:
        return Command("SetShield", f, {Text(GetLong(0))});
    case ComSet_SetPower:
        return Command("SetPower", f, {Text(GetLong(0))});
    case ComSet_PlayWav: {
        CGStr name = GetString(0);
        // An empty sound name writes "undefined" in place of a name.
        return Command("PlayWav", f, {name.GetLength() ? vlxtext::Name(name) : CGStr("undefined")});
    }
    default:
        return CGStr(kUnsupported);
    }
}

namespace {
// The lines of a replicator command; layout B (code 17) carries its category
// in long 4, layout A (codes 15, 16) has none.
CGStr Replicator(const CGComSet& c, const char* keyword, const CGFrameDesc& frame, bool withCategory)
{
    // The first line holds the keyword and the frame; longs 0, 1 and 2 follow on the next line.
    CGStr e("\t\t");
    e.Append(keyword);
    e.Append("( ");
    e.Append(frame.GetText());
    e.Append("\n\t\t\t, ");
    e.Append(Text(c.GetLong(0)));
    e.Append(" , ");
    e.Append(Text(c.GetLong(1)));
    e.Append(" , ");
    e.Append(Text(c.GetLong(2)));
    e.Append("\n");
    CGStr prop = c.GetString(0);
    // A replicator always names a property; an empty name cannot be read back.
    CGStr propName = prop.GetLength() ? vlxtext::Name(prop) : CGStr("UnDefined");
    // Layout B writes long 3, then the category name from long 4 ("?" when the lookup gives none),
    // then -1 and the property.
    if (withCategory) {
        const char* category = GetMoveCategoryName(Stored(c.GetLong(4)));
        e.Append("\t\t\t, ");
        e.Append(Text(c.GetLong(3)));
        e.Append("\n\t\t\t, ");
        e.Append(category ? category : "?");
        e.Append("\n\t\t\t, -1 , ");
        e.Append(propName);
        e.Append("\n");
    } else {
        e.Append("\t\t\t, ");
        e.Append(Text(c.GetLong(3)));
        // Layout A writes long 3 and -1 on one line, then the property on the next.
        e.Append(" , -1\n\t\t\t, ");
        e.Append(propName);
        e.Append("\n");
    }
    static const char* const kGroups[3] = {"\t\t\t# <<< 基本情報 >>>\n", "\t\t\t# <<< テンプレート増分 >>>\n",
                                           "\t\t\t# <<< フレーム増分 >>>\n"};
    // 63 floats in three groups of 21, each group written as four rows of 6, 6, 6 and 3 floats.
    for (int g = 0; g < 3; ++g) {
        e.Append(kGroups[g]);
        for (int row = 0; row < 4; ++row) {
            // Example: group 1, row 3 starts at 21 + 18 = 39 and writes floats 39, 40 and 41.
            const int first = 21 * g + 6 * row;
            const int n = row < 3 ? 6 : 3;
            e.Append("\t\t\t");
            for (int k = 0; k < n; ++k) {
                // Each row starts with ", " and separates values with " , ".
                e.Append(k == 0 ? ", " : " , ");
                e.Append(Text(c.GetFloat(first + k)));
            }
            e.Append("\n");
        }
    }
    e.Append("\t\t\t)");
    const CGRndBOOL* slave = c.GetBOOL(0);
    const CGRndBOOL* follow = c.GetBOOL(1);
    // The slave clause appears only when flag 0 is exactly 1; its argument is flag 1, or FALSE
    // when that flag is missing.
    if (slave && slave->GetValue() == 1) {
        e.Append(" as Slave( ");
        e.Append(vlxtext::Bool(follow ? follow->GetValue() : 0));
        e.Append(" )");
    }
    e.Append("\n");
    CGStr sound = c.GetString(1);
    // A sound line is written only when string 1 is not empty.
    if (sound.GetLength()) {
        e.Append("\t\t\t, PlayWav( ");
        e.Append(vlxtext::Name(sound));
        e.Append(" )\n");
    }
    return e;
}
}  // namespace

CGStr CGComSet::GenerateScriptReplicatorEnemy(const CGFrameDesc& frame) const
{
    // Checked here as well, so a direct call on a set without a layout also writes the unsupported
    // line.
    if (!HasLayout()) return CGStr(kUnsupported);
    return Replicator(*this, "ReplicatorEnemy", frame, false);
}

CGStr CGComSet::GenerateScriptReplicatorEneShot(const CGFrameDesc& frame) const
{
    if (!HasLayout()) return CGStr(kUnsupported);
    return Replicator(*this, "ReplicatorEneShot", frame, false);
}

CGStr CGComSet::GenerateScriptReplicatorComponent(const CGFrameDesc& frame) const
{
    if (!HasLayout()) return CGStr(kUnsupported);
    return Replicator(*this, "ReplicatorComponent", frame, true);
}
