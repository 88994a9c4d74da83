/*
 * A scrolling tile map: lines of chip indices, scrolled one line per step through a ring of
 * visible slots. CGChipMapReader parses a ChipMapSetting block, where DispSize sets the ring size
 * and column count and resets the map, ChipSize sets the chip dimensions, and MapData adds lines.
 * Each MapData line is a list of 3D object names turned into indices, with a stop flag, and
 * LOOPSTART and LOOP markers define loop ranges. At run time MoveCursor advances the cursor, jumps
 * back at the end of the active loop, halts at the first stop line, and pushes the cursor into the
 * ring. GetVisibleData and LineContains read lines through ring slots, where ExitLoop moves on to
 * the next loop.
 */
#include "media/map/ChipMap.h"

#include "base/LogFile.h"
#include "media/graphics/DGControl.h"

namespace {

// A null text becomes an empty string so the %s in the error lines has text to print.
const char* FileText(const CGStr& s) { return s.GetText() ? s.GetText() : ""; }

} // namespace

CGChipMap::CGChipMap() : m_lines(10), m_stopLines(10), m_loops(10) { Initialize(); }

// Initialize also releases the lines, the ring and the loops.
CGChipMap::~CGChipMap() { Initialize(); }

int CGChipMap::Initialize()
{
    m_chipWidth = m_chipHeight = 0.0f;
    m_columns = 0;
    m_lines.Reset(10);
    m_visible.Clear();
    // Stop lines are only given their growth step here, not reset as the lines and loops are.
    m_stopLines.SetGrowBy(10);
    m_loops.Reset(10);
    m_cursor = 0;
    m_activeLoop = 0;
    m_overrunReported = 0;
    return 1;
}

int CGChipMap::SetDispSize(int32_t visibleLines, int32_t columns)
{
    // The whole map is wiped first, so DispSize must precede any MapData lines.
    Initialize();
    m_columns = columns;
    if (!m_visible.SetSize(visibleLines)) return 0;
    // Slots not yet filled show nothing.
    for (int32_t i = 0; i < visibleLines; ++i) *m_visible.GetRelative(i) = -1;
    return 1;
}

int CGChipMap::SetChipSize(float width, float height)
{
    m_chipWidth = width;
    m_chipHeight = height;
    return 1;
}

int32_t CGChipMap::AddLine(int32_t stop)
{
    // A new line holds m_columns zeros; with no columns it is empty, and a stop flag of 1 records
    // its index as a stop line.
    CDArray<int32_t> line(m_columns > 0 ? m_columns : 10);
    for (int32_t i = 0; i < m_columns; ++i)
        if (line.Add(0) < 0) return -1;
    int32_t index = m_lines.Add(line);
    if (index < 0) return -1;
    if (stop == 1 && m_stopLines.Add(index) < 0) return -1;
    return index;
}

int CGChipMap::SetData(int32_t line, int32_t column, int32_t value)
{
    const char* error = nullptr;
    // Checked in this order, so a line out of range is reported before any column error; failure
    // leaves the chip unchanged.
    if (line >= GetLineCount()) error = "CGChipMap::SetData : 指定されたラインが大きすぎます\n";
    else if (line < 0) error = "CGChipMap::SetData : 不のライン番号が指定されました。\n";
    else if (column >= m_columns) error = "CGChipMap::SetData : 指定された lIndex が大きすぎます\n";
    else if (column < 0) error = "CGChipMap::SetData : 負の lIndex が指定されています。\n";
    if (error) {
        PrintError("%s", error);
        return 0;
    }
    *m_lines.GetAt(line)->GetAt(column) = value;
    return 1;
}

int32_t CGChipMap::GetData(int32_t line, int32_t column)
{
    const char* error = nullptr;
    if (line >= GetLineCount()) error = "CGChipMap::GetData : 指定されたラインが大きすぎます\n";
    else if (line < 0) error = "CGChipMap::GetData : 負のライン番号が指定されました。\n";
    else if (column >= m_columns) error = "CGChipMap::GetData : 指定された lIndex が大きすぎます\n";
    else if (column < 0) error = "CGChipMap::GetData : 負の lIndex が指定されています。\n";
    if (error) {
        PrintError("%s", error);
        // -1 is also what an unknown chip name stores, so callers cannot tell an error from that
        // value.
        return -1;
    }
    return *m_lines.GetAt(line)->GetAt(column);
}

int CGChipMap::SetLoop(int32_t endLine, int32_t startLine)
{
    if (endLine >= GetLineCount()) {
        PrintError("CGChipMap::SetLoop : 指定されたラインが大きすぎます\n");
        return 0;
    }
    if (endLine < 0) {
        PrintError("CGChipMap::SetLoop : 不のライン番号が指定されました。\n");
        return 0;
    }
    CDArray<int32_t> pair(10);
    // Stored as the pair (end, start); only the end line is checked. Loops are used one at a time
    // in the order added.
    if (pair.Add(endLine) < 0 || pair.Add(startLine) < 0) return 0;
    return m_loops.Add(pair) >= 0 ? 1 : 0;
}

int CGChipMap::SetCursor(int32_t line)
{
    if (line >= GetLineCount()) {
        PrintError("CGChipMap::SetData : 指定されたlIndexが大きすぎます\n");
        return 0;
    }
    if (line < 0) {
        PrintError("CGChipMap::SetData : 不のlIndexが指定されました。\n");
        return 0;
    }
    m_cursor = line;
    // Slot 0 is taken by absolute position, not relative to the ring.
    if (m_visible.GetSize() > 0) *m_visible.GetAt(0) = line;
    return 1;
}

int32_t CGChipMap::GetLoopTarget(int32_t line) const
{
    // Only the active loop counts; its end line jumps back to its start line.
    if (m_activeLoop < 0 || m_activeLoop >= m_loops.GetCount()) return -1;
    CDArray<int32_t>* loop = m_loops.GetAt(m_activeLoop);
    return *loop->GetAt(0) == line ? *loop->GetAt(1) : -1;
}

int CGChipMap::MoveCursor()
{
    // Only the first stop line halts the map. Example: with a stop at 20, the cursor goes 19 then
    // 20, then stays at 20.
    bool mayAdvance = m_stopLines.GetCount() == 0 || m_cursor < *m_stopLines.GetAt(0);
    if (mayAdvance) {
        int32_t t = GetLoopTarget(m_cursor);
        // Example: with an active loop of end 15 and start 10, a cursor at 15 goes to 10;
        // otherwise it goes to the next line.
        m_cursor = t != -1 ? t : m_cursor + 1;
    }
    // Each call pushes one slot, even when the cursor is stopped, so the ring keeps showing the
    // stopped line.
    if (m_visible.Add(m_cursor) < 0) {
        PrintError("CGChipMap::MoveCursor : リングバッファの更新に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGChipMap::ExitLoop(int32_t flag)
{
    // The cursor goes to the end of the active loop and the next loop becomes active, so the next
    // MoveCursor steps to the line after it. A flag other than 1 changes nothing.
    if (flag == 1 && m_activeLoop >= 0 && m_activeLoop < m_loops.GetCount()) {
        m_cursor = *m_loops.GetAt(m_activeLoop)->GetAt(0);
        ++m_activeLoop;
    }
    return 1;
}

int32_t CGChipMap::GetVisibleData(int32_t visibleLine, int32_t column)
{
    if (m_visible.GetSize() == 0) return -1;
    int32_t line = *m_visible.GetRelative(visibleLine);
    // Unfilled slots hold -1; lines past the end are reported once.
    if (line < 0) return -1;
    if (line >= GetLineCount()) {
        // Only Initialize clears this flag, so a run logs an overrun at most once.
        if (!m_overrunReported) {
            PrintError("CGChipMap::GetData : 指定されたラインが大きすぎます\n");
            m_overrunReported = 1;
        }
        return -1;
    }
    return GetData(line, column);
}

int CGChipMap::LineContains(int32_t visibleLine, int32_t value)
{
    if (m_visible.GetSize() == 0) return 0;
    int32_t line = *m_visible.GetRelative(visibleLine);
    // Empty slots and lines out of range contain nothing, so 0 is returned.
    if (line < 0 || line >= GetLineCount()) return 0;
    CDArray<int32_t>* data = m_lines.GetAt(line);
    for (int32_t c = 0; c < m_columns; ++c)
        if (*data->GetAt(c) == value) return 1;
    return 0;
}

// ---- CGChipMapReader

CGChipMapReader::CGChipMapReader() : m_map(nullptr), m_loopStart(-1) {}

CGChipMapReader::~CGChipMapReader() = default;

int CGChipMapReader::SetChipMap(CGChipMap* map)
{
    m_map = map;
    m_loopStart = -1;
    return 1;
}

int CGChipMapReader::Exec()
{
    if (!m_map) {
        PrintError("CGChipMapReader::Exec : 処理対象のオブジェクトが設定されていません。\n");
        return 0;
    }
    CDObjArray<CGStr> names(10);
    names.Add(CGStr("ChipMapSetting"));
    if (!TakeInBlockTop(names, 0)) return 0;
    // A script without this block is not an error.
    if (!HasBlock("ChipMapSetting")) return 1;
    if (ExecChipMapSetting(m_blockTable.Find("ChipMapSetting")) < 0) {
        // The reversed name is this line as it has always been logged; kept.
        PrintError("ExecChipMapSetting::Exec : ChipMapSetting ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

int32_t CGChipMapReader::ExecChipMapSetting(int32_t index)
{
    static const CBlockWord<int32_t (CGChipMapReader::*)(int32_t)> kWords[] = {
        {"DispSize", &CGChipMapReader::OnDispSize},
        {"ChipSize", &CGChipMapReader::OnChipSize},
        {"MapData", &CGChipMapReader::OnMapData},
    };
    // Each keyword in the block goes to its handler, which returns the next token index or -1.
    return ReadBlock(index, CBlockTexts{"CGChipMapReader::ExecChipMapSetting", BlockOpen::Brace}, kWords, nullptr);
}

int32_t CGChipMapReader::OnDispSize(int32_t i)
{
    const int32_t line = GetLine(i);
    int32_t lines = 0, columns = 0;
    // Expects DispSize = ( lines , columns ).
    if ((i = JudgeToken(i, "DispSize")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0 ||
        (i = GetLong(i, lines)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, columns)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    // A ring of no slots, or lines of no chips, cannot be scrolled or drawn.
    if (lines < 1 || columns < 1) {
        PrintError("CGChipMapReader::OnDispSize : %s(%d):表示ライン数(%d)と列数(%d)には 1 以上を指定してください。\n",
                   FileText(GetFileName()), line, lines, columns);
        return -1;
    }
    if (lines > CGChipMap::kMaxDispLines || columns > CGChipMap::kMaxColumns) {
        PrintError("CGChipMapReader::OnDispSize : %s(%d):表示ライン数(%d)と列数(%d)が上限(%d , %d)を超えています。\n",
                   FileText(GetFileName()), line, lines, columns, CGChipMap::kMaxDispLines, CGChipMap::kMaxColumns);
        return -1;
    }
    if (!m_map->SetDispSize(lines, columns)) return -1;
    // SetDispSize has dropped every line, so an open LOOPSTART no longer points at a line.
    m_loopStart = -1;
    return i;
}

int32_t CGChipMapReader::OnChipSize(int32_t i)
{
    float w = 0, h = 0;
    if ((i = JudgeToken(i, "ChipSize")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0 ||
        (i = GetFloat(i, w)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetFloat(i, h)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    // Columns exist only after DispSize, which also wipes anything set here before it.
    if (m_map->GetColumnCount() < 1) {
        PrintError("CGChipMapReader::OnChipSize : DispSize 指定前に呼びだされました。ChipSize は DispSize の後に記述してください。\n");
        return -1;
    }
    m_map->SetChipSize(w, h);
    return i;
}

int32_t CGChipMapReader::OnMapData(int32_t i)
{
    int32_t next = -1;
    if ((i = JudgeToken(i, "MapData")) >= 0 && (i = JudgeToken(i, "=")) >= 0 && (i = JudgeToken(i, "{")) >= 0)
        next = ExecMapData(i);
    if (next < 0) PrintError("CGChipMapReader::OnMapData : マップデータの取り込みに失敗しました。\n");
    return next;
}

int32_t CGChipMapReader::ExecMapData(int32_t i)
{
    for (;;) {
        CGStr token;
        // GetToken only peeks here; i moves on only where a branch advances it.
        if (GetToken(i, token) < 0) return -1;
        if (token == "}") return i + 1;
        if (token == "LOOPSTART") {
            m_loopStart = m_map->GetLineCount();
            ++i;
        } else if (token == "LOOP") {
            if (m_loopStart < 0) {
                PrintError("CGChipMapReader::OnMapData_Data_LOOP : LOOP が LOOPSTART に対応しません。\n");
                PrintError("CGChipMapReader::ExecChipMapSetting : ループ終了設定に失敗しました。\n");
                return -1;
            }
            m_map->SetLoop(m_map->GetLineCount() - 1, m_loopStart);
            // Clearing the start lets each LOOP close only the LOOPSTART just before it.
            m_loopStart = -1;
            ++i;
        } else if (token == "(") {
            i = OnMapData_Data_Line(i);
            if (i < 0) {
                PrintError("CGChipMapReader::ExecChipMapSetting : データの値取り込みに失敗しました。\n");
                return -1;
            }
        } else if (token.GetLength() == 0) {
            PrintError("CGChipMapReader::ExecChipMapSetting : 不正なEOFが検出されました。\n");
            return -1;
        } else {
            PrintError("CGChipMapReader::ExecChipMapSetting : 不正なトークン [%s] が検出されました。\n", token.GetText());
            return -1;
        }
    }
}

int32_t CGChipMapReader::OnMapData_Data_Line(int32_t i)
{
    const int32_t fileLine = GetLine(i);
    // Checked before parsing, counting the line about to be added. Example: 16 columns and 100
    // lines already compare 101 × 16 = 1616 with the limit.
    if ((int64_t{m_map->GetLineCount()} + 1) * m_map->GetColumnCount() > CGChipMap::kMaxChips) {
        PrintError("CGChipMapReader::OnMapData_Data_Line : %s(%d):チップの数が上限(%lld)を超えています。\n",
                   FileText(GetFileName()), fileLine, static_cast<long long>(CGChipMap::kMaxChips));
        return -1;
    }
    if ((i = JudgeToken(i, "(")) < 0) return -1;
    CDArray<int32_t> values(10);
    CDGControl* dg = GetDGControl();
    CGStr token;
    if (GetToken(i, token) < 0) return -1;
    // An empty ( ) gives a line of all zeros.
    if (token == ")") {
        ++i;
    } else {
        for (;;) {
            CGStr name;
            if ((i = GetToken(i, name)) < 0) return -1;
            // An unknown name, or no graphics control, stores chip -1.
            if (values.Add(dg ? dg->Get3DObjectIndex(name.GetText()) : -1) < 0) return -1;
            if (GetToken(i, token) < 0) return -1;
            if (token == ")") {
                ++i;
                break;
            }
            if ((i = JudgeToken(i, ",")) < 0) return -1;
        }
    }
    int32_t stop = 0;
    // After the closing bracket comes a comma and the stop flag, as ( a , b ) , 1; AddLine treats
    // only 1 as a stop.
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, stop)) < 0) return -1;
    int32_t line = m_map->AddLine(stop);
    if (line < 0) {
        PrintError("CGChipMapReader::ExecChipMapSetting : ラインの追加に失敗しました。\n");
        return -1;
    }
    for (int32_t c = 0; c < values.GetCount(); ++c) {
        // More names than columns makes SetData fail here; fewer names leave the remaining chips
        // at 0.
        if (!m_map->SetData(line, c, *values.GetAt(c))) {
            PrintError("CGChipMapReader::ExecChipMapSetting : 値の設定に失敗しました。\n");
            return -1;
        }
    }
    return i;
}
