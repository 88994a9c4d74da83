/*
 * Reads the "MovTimeChart" block of a script into named CGMTCData charts held in m_charts. Exec
 * finds the block, ExecMovTimeChart hands each "Mover" or "MTCData" entry to OnMovTimeChartMover,
 * and that method stores an empty chart under the entry's name and dispatches the commands inside
 * it through kKeywords. Most command handlers parse "keyword ( frame , arguments )", build a
 * CGComSet with a CGComSet factory and give it to Place, which files it under an event list or the
 * frame list; ClipArea and RotSequence set the chart's own fields instead. The parsers return the
 * token index just past what they read, or a negative value on failure.
 */
#include "scene/script/MTCDataReader.h"

#include <cstring>

#include "base/LogFile.h"
#include "base/NumText.h"
#include "scene/core/Categories.h"
#include "scene/script/ComSet.h"

namespace {
// Positions are the axis codes that GetAxis passes to the command factories: "X" gives 0, "Rx"
// gives 3, "Rz" gives 5.
const char* const kAxisNames[] = {"X", "Y", "Z", "Rx", "Ry", "Rz"};
// Position is the type code for CreateSetCoordType: "NORMAL" 0, "XYPOLAR" 1, "XYPOLAR_RZ" 2.
const char* const kCoordTypeNames[] = {"NORMAL", "XYPOLAR", "XYPOLAR_RZ"};
// Only three names, so a RotSequence axis is 0 to 2, or -1.
const char* const kRotationAxisNames[] = {"X", "Y", "Z"};

// Linear search with an exact, case-sensitive strcmp; the first equal entry wins. A null name or
// no match gives -1, e.g. FindName(kAxisNames, "Ry") is 4 and FindName(kAxisNames, "ry") is -1.
template <size_t N>
int32_t FindName(const char* const (&table)[N], const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < N; ++i) {
        if (std::strcmp(table[i], name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// Gives a printable string for the %s of the error logs when the CGStr holds no text.
const char* Text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

// Same lookup as FindName, but against the names GetMoveCategoryName returns for 0 up to
// MOVE_CATEGORY_COUNT - 1; a null name stops the loop at once and gives -1.
int32_t FindMoveCategory(const char* name)
{
    for (int32_t i = 0; name && i < MOVE_CATEGORY_COUNT; ++i) {
        if (std::strcmp(GetMoveCategoryName(i), name) == 0) return i;
    }
    return -1;
}

// A frame number as the C library's atol reads it, kept to 32 bits.
int32_t FrameNumber(const char* token)
{
    return ClampToInt32(ParseDecimalInteger(token));
}

// The commands of a chart, read into the chart.
const CBlockWord<int32_t (CGMTCDataReader::*)(int32_t, CGMTCData&)> kKeywords[] = {
    {"SetExist", &CGMTCDataReader::OnMovTimeChartMoverSetExist},
    {"StopMove", &CGMTCDataReader::OnMovTimeChartMoverStopMove},
    {"SetPos", &CGMTCDataReader::OnMovTimeChartMoverSetPos},
    {"SetAlpha", &CGMTCDataReader::OnMovTimeChartMoverSetAlpha},
    {"AddPos", &CGMTCDataReader::OnMovTimeChartMoverAddPos},
    {"AddAlpha", &CGMTCDataReader::OnMovTimeChartMoverAddAlpha},
    {"SetVel", &CGMTCDataReader::OnMovTimeChartMoverSetVel},
    {"AddVel", &CGMTCDataReader::OnMovTimeChartMoverAddVel},
    {"AddAlphaVel", &CGMTCDataReader::OnMovTimeChartMoverAddAlphaVel},
    {"SetAcc", &CGMTCDataReader::OnMovTimeChartMoverSetAcc},
    {"SetAlphaAcc", &CGMTCDataReader::OnMovTimeChartMoverSetAlphaAcc},
    {"AddAcc", &CGMTCDataReader::OnMovTimeChartMoverAddAcc},
    {"AddAlphaAcc", &CGMTCDataReader::OnMovTimeChartMoverAddAlphaAcc},
    {"SpecifyNextFrame", &CGMTCDataReader::OnMovTimeChartMoverSpecifyNextFrame},
    {"SetCoordType", &CGMTCDataReader::OnMovTimeChartMoverSetCoordType},
    {"ReplicatorEnemy", &CGMTCDataReader::OnMovTimeChartMoverReplicatorEnemy},
    {"ReplicatorEneShot", &CGMTCDataReader::OnMovTimeChartMoverReplicatorEneShot},
    {"ReplicatorComponent", &CGMTCDataReader::OnMovTimeChartMoverReplicatorComponent},
    {"PosTo", &CGMTCDataReader::OnMovTimeChartMoverPosTo},
    {"PosToByAcc", &CGMTCDataReader::OnMovTimeChartMoverPosToByAcc},
    {"VelTo", &CGMTCDataReader::OnMovTimeChartMoverVelTo},
    {"SetHitArea", &CGMTCDataReader::OnMovTimeChartMoverSetHitArea},
    {"EnableDamaging", &CGMTCDataReader::OnMovTimeChartMoverEnableDamaging},
    {"EnableAttacking", &CGMTCDataReader::OnMovTimeChartMoverEnableAttacking},
    {"SetShield", &CGMTCDataReader::OnMovTimeChartMoverSetShield},
    {"SetPower", &CGMTCDataReader::OnMovTimeChartMoverSetPower},
    {"PlayWav", &CGMTCDataReader::OnMovTimeChartMoverPlayWav},
    {"ClipAreaX", &CGMTCDataReader::OnMovTimeChartMoverClipAreaX},
    {"ClipAreaY", &CGMTCDataReader::OnMovTimeChartMoverClipAreaY},
    {"ClipAreaZ", &CGMTCDataReader::OnMovTimeChartMoverClipAreaZ},
    {"RotSequence", &CGMTCDataReader::OnMovTimeChartMoverRotSequence},
};
}  // namespace

CGMTCDataReader::CGMTCDataReader() {}

CGMTCDataReader::~CGMTCDataReader() {}

// Returns 1 when the block was found and read, 0 otherwise; both failures are logged.
int CGMTCDataReader::Exec()
{
    CDObjArray<CGStr> names(1);
    names.Add(CGStr("MovTimeChart"));
    // Must succeed before the block's start index is looked up by name below.
    if (!TakeInBlockTop(names, 1)) {
        PrintError("CGMTCDataReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n");
        return 0;
    }
    // Only a negative result counts as failure; the index after the block is not used.
    if (ExecMovTimeChart(m_blockTable.Find("MovTimeChart")) < 0) {
        PrintError("CGMTCDataReader::Exec : MovTimeChart ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

int32_t CGMTCDataReader::ExecMovTimeChart(int32_t index)
{
    // Both words go to the same handler, which checks the word again itself.
    static const CBlockWord<int32_t (CGMTCDataReader::*)(int32_t)> kCharts[] = {
        {"Mover", &CGMTCDataReader::OnMovTimeChartMover},
        {"MTCData", &CGMTCDataReader::OnMovTimeChartMover},
    };
    // Taken before reading so that a failure is reported at the block's first line.
    const int32_t blockLine = GetLine(index);
    const char* failed = nullptr;
    int32_t next = ReadBlock(index, CBlockTexts{"CGMTCDataReader::ExecMovTimeChart"}, kCharts, &failed);
    // Either word is reported as Mover.
    if (failed) {
        PrintError("CGMTCDataReader::ExecMovTimeChart : %s(%d):Mover の設定に失敗しました。\n", Text(m_fileName),
                   blockLine);
    }
    // The index from ReadBlock is returned even when an entry failed; a failed entry only adds the
    // log line above.
    return next;
}

// Reads one "Mover ( name )" or "MTCData ( name )" entry and the commands that follow it into the
// chart stored under that name. Returns the index after the entry, or -1.
int32_t CGMTCDataReader::OnMovTimeChartMover(int32_t index)
{
    const int32_t entryLine = GetLine(index);
    const char* word;
    if (TextOf(index, word) < 0) return -1;
    // Any word other than the two in the chart table fails the entry.
    if (std::strcmp(word, "Mover") != 0 && std::strcmp(word, "MTCData") != 0) {
        PrintError("CGMTCDataReader::OnMovTimeChartMover : Mover か MTCData が想定されるところに %s が指定されました。\n",
                   word);
        return -1;
    }
    // The "(" must come right after the word; JudgeToken gives the index past it.
    int32_t i = JudgeToken(index + 1, "(");
    if (i < 0) return -1;
    const char* name;
    if ((i = TextOf(i, name)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    // The chart table hands out a shared default for a name it cannot hold.
    if (name[0] == '\0') {
        PrintError("CGMTCDataReader::OnMovTimeChartMover : %d行目 タイムチャート名が指定されていません。\n", entryLine);
        return -1;
    }
    // An empty chart is stored under the name and the stored one is looked up, so the commands
    // below fill m_charts directly; if either step fails, chart stays null and the entry is
    // refused.
    CGMTCData* chart = m_charts.SetAt(name, CGMTCData()) ? m_charts.Lookup(name) : nullptr;
    if (!chart) {
        PrintError("CGMTCDataReader::OnMovTimeChartMover : %d行目 タイムチャート [%s] を登録できませんでした。\n",
                   entryLine, name);
        return -1;
    }
    // The name is set on the stored chart, since the value placed in the table was built without
    // one.
    chart->SetName(name);
    const char* failed = nullptr;
    // Each kKeywords handler gets this chart, so every command of the entry lands in it.
    int32_t next = ReadBlock(i, CBlockTexts{"CGMTCDataReader::OnMovTimeChartMover"}, kKeywords, &failed, *chart);
    if (failed) {
        PrintError("CGMTCDataReader::OnMovTimeChartMover : %s(%d):%s の設定に失敗しました。\n", Text(m_fileName),
                   entryLine, failed);
    }
    return next;
}

// Reads the frame part of a command. Forms: an event name ("Damage" gives event 2), "N" (start N,
// EndFrame_Single), "N to M" (start N, EndFrame_Range, end M) and "N to Infinite" (start N,
// EndFrame_Infinite). E.g. "10 to 30" gives start 10 and end 30. Returns the index after the last
// token read.
int32_t CGMTCDataReader::GetFrameDesc(int32_t index, CGFrameDesc& frame)
{
    // Starts from the default description, so the event is -1 and both frames 0 unless set below,
    // even when a used frame is passed in.
    frame = CGFrameDesc();
    const char* token;
    int32_t i = TextOf(index, token);
    if (i < 0) return -1;
    // Event names are tried first, so they never reach FrameNumber; an event keeps start 0 and end
    // 0.
    int32_t event = CGMTCData::GetEventType(token);
    if (event >= 0) {
        frame.SetEvent(event);
        return i;
    }
    frame.SetStartFrame(FrameNumber(token));
    // Peeks at the next token without taking it; a null result at the end of the tokens counts as
    // no "to".
    const char* next = TokenText(i);
    if (!next || std::strcmp(next, "to") != 0) {
        frame.SetEndFrameSpec(EndFrame_Single);
        return i;
    }
    const char* end;
    // i + 1 steps over "to"; a missing end token fails the frame.
    if ((i = TextOf(i + 1, end)) < 0) return -1;
    if (std::strcmp(end, "Infinite") == 0) {
        frame.SetEndFrameSpec(EndFrame_Infinite);
    } else {
        frame.SetEndFrameSpec(EndFrame_Range);
        // Any end token other than "Infinite" is read as a number.
        frame.SetEndFrame(FrameNumber(end));
    }
    return i;
}

// Reads one name from kAxisNames into axis; an unknown name is logged with its line and gives -1,
// leaving axis at -1.
int32_t CGMTCDataReader::GetAxis(int32_t index, int32_t& axis)
{
    const char* token;
    int32_t i = TextOf(index, token);
    if (i < 0) return -1;
    axis = FindName(kAxisNames, token);
    if (axis < 0) {
        PrintError("CGMTCDataReader::GetAxis : %d行目 不正な軸コード名 %s が指定されています。\n", GetLine(index),
                   token);
        return -1;
    }
    return i;
}

// Same as GetAxis, with kCoordTypeNames.
int32_t CGMTCDataReader::GetCoordType(int32_t index, int32_t& type)
{
    const char* token;
    int32_t i = TextOf(index, token);
    if (i < 0) return -1;
    type = FindName(kCoordTypeNames, token);
    if (type < 0) {
        PrintError("CGMTCDataReader::GetCoordType : %d行目 不正な座標系種別名 %s が指定されています。\n",
                   GetLine(index), token);
        return -1;
    }
    return i;
}

// Same as GetAxis, with the move category names.
int32_t CGMTCDataReader::GetMoveCategory(int32_t index, int32_t& category)
{
    const char* token;
    int32_t i = TextOf(index, token);
    if (i < 0) return -1;
    category = FindMoveCategory(token);
    if (category < 0) {
        PrintError("CGMTCDataReader::GetMoveCategory : %d行目 不正なカテゴリ名 %s が指定されています。\n",
                   GetLine(index), token);
        return -1;
    }
    return i;
}

// Used by every command that has a frame; it returns the index of the token after the frame, which
// callers then expect to be "," or ")".
int32_t CGMTCDataReader::ReadHead(int32_t index, const char* keyword, CGFrameDesc& frame)
{
    int32_t i = JudgeToken(index, keyword);
    if (i < 0) return -1;
    if ((i = JudgeToken(i, "(")) < 0) return -1;
    return GetFrameDesc(i, frame);
}

// An event of 0 or more goes to that event's list, anything else to the frame list together with
// the frame; the result is 1 when the chart accepted the set, else 0.
int CGMTCDataReader::Place(CGMTCData& chart, const CGFrameDesc& frame, CGComSet* comSet)
{
    // A null set from a factory fails the command and leaves the chart untouched.
    if (!comSet) return 0;
    // The chart takes the command set over, also when it refuses it.
    if (frame.GetEvent() >= 0) return chart.AddEventComSet(frame.GetEvent(), comSet) >= 0;
    return chart.AddComSet(frame, comSet) >= 0;
}

// Parses "keyword ( frame , bool )". The factory runs only after the closing ")", so a syntax
// error creates no command set.
int32_t CGMTCDataReader::ReadBool(int32_t index, CGMTCData& chart, const char* keyword, BoolFactory make)
{
    CGFrameDesc frame;
    CGRndBOOL value;
    int32_t i = ReadHead(index, keyword, frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetRndBool(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, make(value)) ? i : -1;
}

// Same as ReadBool with one random float, e.g. "SetAlpha ( 5 to 20 , 0.5 )".
int32_t CGMTCDataReader::ReadFloat(int32_t index, CGMTCData& chart, const char* keyword, FloatFactory make)
{
    CGFrameDesc frame;
    CGRndFloat value;
    int32_t i = ReadHead(index, keyword, frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, make(value)) ? i : -1;
}

// Parses "keyword ( frame , axis , float )"; e.g. "SetPos ( 0 , Y , 3.5 )" calls the factory with
// axis 1.
int32_t CGMTCDataReader::ReadAxisFloat(int32_t index, CGMTCData& chart, const char* keyword, AxisFloatFactory make)
{
    CGFrameDesc frame;
    int32_t axis = 0;
    CGRndFloat value;
    int32_t i = ReadHead(index, keyword, frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetAxis(i, axis)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, make(axis, value)) ? i : -1;
}

// Like ReadAxisFloat with two floats, passed to the factory in the order written.
int32_t CGMTCDataReader::ReadAxisFloat2(int32_t index, CGMTCData& chart, const char* keyword, AxisFloat2Factory make)
{
    CGFrameDesc frame;
    int32_t axis = 0;
    CGRndFloat first, second;
    int32_t i = ReadHead(index, keyword, frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetAxis(i, axis)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, first)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, second)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, make(axis, first, second)) ? i : -1;
}

// Like ReadBool with one random long.
int32_t CGMTCDataReader::ReadLong(int32_t index, CGMTCData& chart, const char* keyword, LongFactory make)
{
    CGFrameDesc frame;
    CGRndLong value;
    int32_t i = ReadHead(index, keyword, frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetRndLong(i, value)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, make(value)) ? i : -1;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetExist(int32_t index, CGMTCData& chart)
{
    return ReadBool(index, chart, "SetExist", &CGComSet::CreateSetExist);
}

// Takes no argument after the frame: "StopMove ( frame )".
int32_t CGMTCDataReader::OnMovTimeChartMoverStopMove(int32_t index, CGMTCData& chart)
{
    CGFrameDesc frame;
    int32_t i = ReadHead(index, "StopMove", frame);
    if (i < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, CGComSet::CreateStopMove()) ? i : -1;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetPos(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat(index, chart, "SetPos", &CGComSet::CreateSetPos);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetAlpha(int32_t index, CGMTCData& chart)
{
    return ReadFloat(index, chart, "SetAlpha", &CGComSet::CreateSetAlpha);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverAddPos(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat(index, chart, "AddPos", &CGComSet::CreateAddPos);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverAddAlpha(int32_t index, CGMTCData& chart)
{
    return ReadFloat(index, chart, "AddAlpha", &CGComSet::CreateAddAlpha);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetVel(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat(index, chart, "SetVel", &CGComSet::CreateSetVel);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverAddVel(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat(index, chart, "AddVel", &CGComSet::CreateAddVel);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverAddAlphaVel(int32_t index, CGMTCData& chart)
{
    return ReadFloat(index, chart, "AddAlphaVel", &CGComSet::CreateAddAlphaVel);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetAcc(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat(index, chart, "SetAcc", &CGComSet::CreateSetAcc);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetAlphaAcc(int32_t index, CGMTCData& chart)
{
    return ReadFloat(index, chart, "SetAlphaAcc", &CGComSet::CreateSetAlphaAcc);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverAddAcc(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat(index, chart, "AddAcc", &CGComSet::CreateAddAcc);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverAddAlphaAcc(int32_t index, CGMTCData& chart)
{
    return ReadFloat(index, chart, "AddAlphaAcc", &CGComSet::CreateAddAlphaAcc);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSpecifyNextFrame(int32_t index, CGMTCData& chart)
{
    // The frame is random-capable, as the editor writes it.
    CGFrameDesc frame;
    CGRndLong next;
    int32_t i = ReadHead(index, "SpecifyNextFrame", frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetRndLong(i, next)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    // The factory gets only the plain value; SetLong then puts the whole random-capable value in
    // slot 0.
    CGComSet* comSet = CGComSet::CreateSpecifyNextFrame(next.GetValue());
    if (comSet && !comSet->SetLong(0, next)) {
        // The set is not yet owned by the chart, so it is deleted here.
        delete comSet;
        return -1;
    }
    return Place(chart, frame, comSet) ? i : -1;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetCoordType(int32_t index, CGMTCData& chart)
{
    CGFrameDesc frame;
    int32_t type = 0;
    int32_t i = ReadHead(index, "SetCoordType", frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetCoordType(i, type)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, CGComSet::CreateSetCoordType(type)) ? i : -1;
}

// Parses "keyword ( frame , 4 longs , [category ,] code , name , REPLICATOR_FLOAT_COUNT floats )"
// followed by the optional clauses below. The category is read from the text only when the caller
// passes a negative one.
int32_t CGMTCDataReader::ReadReplicator(int32_t index, CGMTCData& chart, const char* keyword, int32_t category)
{
    CGFrameDesc frame;
    CGRndLong counts[4];  // firings, interval, spawns per firing, aim mode
    int32_t propCode = -1;
    const char* propName = "";
    CGRndFloat floats[REPLICATOR_FLOAT_COUNT];
    int32_t i = ReadHead(index, keyword, frame);
    if (i < 0) return -1;
    for (CGRndLong& value : counts) {
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndLong(i, value)) < 0) return -1;
    }
    if (category < 0) {
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetMoveCategory(i, category)) < 0) return -1;
    }
    // The code is a plain long, not random-capable like the counts.
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, propCode)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = TextOf(i, propName)) < 0) return -1;
    for (CGRndFloat& value : floats) {
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, value)) < 0) return -1;
    }
    if ((i = JudgeToken(i, ")")) < 0) return -1;

    // Optional clauses: "as Slave ( b )", then ", PlayWav ( name )". A "," not
    // followed by PlayWav is left for the entry, which refuses it.
    int32_t slave = 0, follow = 1;
    const char* t = TokenText(i);
    if (t && std::strcmp(t, "as") == 0) {
        if ((i = JudgeToken(i + 1, "Slave")) < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
        if ((i = GetBool(i, follow)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
        slave = 1;
    }
    const char* soundName = "";
    t = TokenText(i);
    const char* after = TokenText(i + 1);
    if (t && std::strcmp(t, ",") == 0 && after && std::strcmp(after, "PlayWav") == 0) {
        // i + 2 steps over the "," and "PlayWav" just seen.
        if ((i = JudgeToken(i + 2, "(")) < 0 || (i = TextOf(i, soundName)) < 0) return -1;
        if ((i = JudgeToken(i, ")")) < 0) return -1;
    }

    // The factory takes plain values only.
    float plain[REPLICATOR_FLOAT_COUNT];
    for (int32_t k = 0; k < REPLICATOR_FLOAT_COUNT; ++k) plain[k] = floats[k].GetValue();
    CGComSet* comSet = CGComSet::CreateReplicatorComponent(
        counts[0].GetValue(), counts[1].GetValue(), counts[2].GetValue(), counts[3].GetValue(), category, propCode,
        -1, propName, plain, slave, follow, soundName);
    if (!comSet) return -1;
    // Keep the random spreads of the random-capable parameters.
    for (int32_t k = 0; k < 4; ++k) {
        if (!comSet->SetLong(k, counts[k])) {
            // Deleted here because Place has not yet handed it to the chart.
            delete comSet;
            return -1;
        }
    }
    // Each float slot of the set takes the full random value read above.
    for (int32_t k = 0; k < REPLICATOR_FLOAT_COUNT; ++k) comSet->GetFloat(k)->Copy(floats[k]);
    return Place(chart, frame, comSet) ? i : -1;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverReplicatorEnemy(int32_t index, CGMTCData& chart)
{
    // The category is fixed, so the command text has no category field, unlike
    // ReplicatorComponent.
    return ReadReplicator(index, chart, "ReplicatorEnemy", 9);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverReplicatorEneShot(int32_t index, CGMTCData& chart)
{
    return ReadReplicator(index, chart, "ReplicatorEneShot", 10);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverReplicatorComponent(int32_t index, CGMTCData& chart)
{
    // -1 makes ReadReplicator read the category from the command text.
    return ReadReplicator(index, chart, "ReplicatorComponent", -1);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverPosTo(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat2(index, chart, "PosTo", &CGComSet::CreatePosTo);
}

// Parses "PosToByAcc ( frame , axis , target , amount , stop )" with a random bool last.
int32_t CGMTCDataReader::OnMovTimeChartMoverPosToByAcc(int32_t index, CGMTCData& chart)
{
    CGFrameDesc frame;
    int32_t axis = 0;
    CGRndFloat target, amount;
    CGRndBOOL stop;
    int32_t i = ReadHead(index, "PosToByAcc", frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetAxis(i, axis)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, target)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, amount)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndBool(i, stop)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, CGComSet::CreatePosToByAcc(axis, target, amount, stop)) ? i : -1;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverVelTo(int32_t index, CGMTCData& chart)
{
    return ReadAxisFloat2(index, chart, "VelTo", &CGComSet::CreateVelTo);
}

// Six random floats, passed to the factory in the order written.
int32_t CGMTCDataReader::OnMovTimeChartMoverSetHitArea(int32_t index, CGMTCData& chart)
{
    CGFrameDesc frame;
    CGRndFloat box[6];
    int32_t i = ReadHead(index, "SetHitArea", frame);
    if (i < 0) return -1;
    for (CGRndFloat& value : box) {
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetRndFloat(i, value)) < 0) return -1;
    }
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, CGComSet::CreateSetHitArea(box[0], box[1], box[2], box[3], box[4], box[5])) ? i : -1;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverEnableDamaging(int32_t index, CGMTCData& chart)
{
    return ReadBool(index, chart, "EnableDamaging", &CGComSet::CreateEnableDamaging);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverEnableAttacking(int32_t index, CGMTCData& chart)
{
    return ReadBool(index, chart, "EnableAttacking", &CGComSet::CreateEnableAttacking);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetShield(int32_t index, CGMTCData& chart)
{
    return ReadLong(index, chart, "SetShield", &CGComSet::CreateSetShield);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverSetPower(int32_t index, CGMTCData& chart)
{
    return ReadLong(index, chart, "SetPower", &CGComSet::CreateSetPower);
}

// The sound name is taken as written, with no lookup.
int32_t CGMTCDataReader::OnMovTimeChartMoverPlayWav(int32_t index, CGMTCData& chart)
{
    CGFrameDesc frame;
    const char* sound;
    int32_t i = ReadHead(index, "PlayWav", frame);
    if (i < 0 || (i = JudgeToken(i, ",")) < 0 || (i = TextOf(i, sound)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    return Place(chart, frame, CGComSet::CreatePlayWav(sound, -1)) ? i : -1;
}

// Parses "keyword ( a , b )" with plain floats and no frame, and sets the pair for axis 0 (X), 1
// (Y) or 2 (Z) on the chart itself, so it applies to the whole chart and makes no command set.
// E.g. "ClipAreaY ( -50 , 50 )" calls SetClipAreaY(-50, 50).
int32_t CGMTCDataReader::ReadClipArea(int32_t index, CGMTCData& chart, const char* keyword, int axis)
{
    float a = 0.0f, b = 0.0f;
    int32_t i = JudgeToken(index, keyword);
    if (i < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetFloat(i, a)) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetFloat(i, b)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    if (axis == 0) chart.SetClipAreaX(a, b);
    if (axis == 1) chart.SetClipAreaY(a, b);
    if (axis == 2) chart.SetClipAreaZ(a, b);
    return i;
}

int32_t CGMTCDataReader::OnMovTimeChartMoverClipAreaX(int32_t index, CGMTCData& chart)
{
    return ReadClipArea(index, chart, "ClipAreaX", 0);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverClipAreaY(int32_t index, CGMTCData& chart)
{
    return ReadClipArea(index, chart, "ClipAreaY", 1);
}

int32_t CGMTCDataReader::OnMovTimeChartMoverClipAreaZ(int32_t index, CGMTCData& chart)
{
    return ReadClipArea(index, chart, "ClipAreaZ", 2);
}

// Parses "RotSequence ( a , b , c )" and hands the three codes to the chart; e.g. "RotSequence ( Z
// , X , Y )" gives 2, 0, 1.
int32_t CGMTCDataReader::OnMovTimeChartMoverRotSequence(int32_t index, CGMTCData& chart)
{
    // A name other than X, Y, Z is kept as -1; the coordinate reports it when used.
    int32_t axes[3];
    int32_t i = JudgeToken(index, "RotSequence");
    if (i < 0 || (i = JudgeToken(i, "(")) < 0) return -1;
    for (int k = 0; k < 3; ++k) {
        // A "," is needed between names but not before the first.
        if (k > 0 && (i = JudgeToken(i, ",")) < 0) return -1;
        const char* name;
        if ((i = TextOf(i, name)) < 0) return -1;
        axes[k] = FindName(kRotationAxisNames, name);
    }
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    chart.SetRotSequence(axes[0], axes[1], axes[2]);
    return i;
}
