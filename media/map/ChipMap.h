// Chip maps: a scrolling grid of scenery pieces, each chip a 3D-object index of
// the graphics layer, with loops that repeat lines until released and a line
// where the scroll stops for good.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "base/Veltra2.h"

class CGChipMap : public CUtils {
public:
    // Far above any real map: one typo must not make the stage load eat memory.
    static constexpr int32_t kMaxDispLines = 1024;
    static constexpr int32_t kMaxColumns = 1024;
    static constexpr int64_t kMaxChips = int64_t{1} << 22; // lines x columns of the whole map

    CGChipMap();
    ~CGChipMap() override;

    int Initialize();
    int SetDispSize(int32_t visibleLines, int32_t columns);
    int SetChipSize(float width, float height);
    float GetChipWidth() const { return m_chipWidth; }
    float GetChipHeight() const { return m_chipHeight; }
    int32_t GetColumnCount() const { return m_columns; }
    int32_t GetLineCount() const { return m_lines.GetCount(); }
    int32_t GetDispLineCount() const { return m_visible.GetSize(); }
    int32_t AddLine(int32_t stop);
    int SetData(int32_t line, int32_t column, int32_t value);
    int32_t GetData(int32_t line, int32_t column);
    int SetLoop(int32_t endLine, int32_t startLine);
    int SetCursor(int32_t line);
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetLoopTarget(int32_t line) const;
    int MoveCursor();
    int ExitLoop(int32_t flag);
    int32_t GetVisibleData(int32_t visibleLine, int32_t column);
    int LineContains(int32_t visibleLine, int32_t value);

private:
    float m_chipWidth;
    float m_chipHeight;
    int32_t m_columns;
    CDObjArray<CDArray<int32_t>> m_lines;
    CGRingBuffer<int32_t> m_visible;
    CDArray<int32_t> m_stopLines;
    CDObjArray<CDArray<int32_t>> m_loops;
    int32_t m_cursor;
    int32_t m_activeLoop;
    // Past the last line every read fails; the first such read is logged, the
    // rest are not, so a runaway map cannot flood the error log.
    int32_t m_overrunReported;
};

class CGChipMapReader : public CVELTRA2 {
public:
    CGChipMapReader();
    ~CGChipMapReader() override;
    int Exec() override;

    int SetChipMap(CGChipMap* map);

private:
    int32_t ExecChipMapSetting(int32_t i);
    int32_t OnDispSize(int32_t i);
    int32_t OnChipSize(int32_t i);
    int32_t OnMapData(int32_t i);
    int32_t ExecMapData(int32_t i);
    int32_t OnMapData_Data_Line(int32_t i);

    CGChipMap* m_map;
    int32_t m_loopStart;
};
