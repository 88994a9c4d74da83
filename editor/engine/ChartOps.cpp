// Editor build: edits of a time chart's frame and event entries.
#include <utility>

#include "base/LogFile.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"

// Copies frame into slot i and returns 1; an index outside the frames or an empty slot returns 0,
// and the command set at i is left as it is.
int CGMTCData::SetFrameDesc(int32_t i, const CGFrameDesc& frame)
{
    if (i < 0 || i >= m_frames.GetCount() || !m_frames.GetAt(i)) return 0;
    *m_frames.GetAt(i) = frame;
    return 1;
}

int CGMTCData::ReplaceComSet(int32_t i, int32_t j)
{
    const int32_t n = m_frames.GetCount();
    // Frames and command sets are parallel arrays, with entry i of one belonging to entry i of the
    // other, so both must have the same count.
    if (i < 0 || j < 0 || i >= n || j >= n || n != m_frameComSets.GetCount()) {
        PrintError("CGMTCData::ReplaceComSet : ComSet の入れ替えに失敗しました。\n");
        return 0;
    }
    // Both arrays are swapped at the same indices so each frame keeps its command set; i equal to
    // j leaves them as they were.
    std::swap(*m_frames.GetAt(i), *m_frames.GetAt(j));
    std::swap(*m_frameComSets.GetAt(i), *m_frameComSets.GetAt(j));
    return 1;
}

int CGMTCData::RemoveComSet(int32_t i)
{
    if (i < 0 || i >= m_frames.GetCount() || i >= m_frameComSets.GetCount()) {
        PrintError("CGMTCData::RemoveComSet : ComSet の削除に失敗しました。\n");
        return 0;
    }
    // The set is deleted before its slot goes; both arrays then lose index i, so later entries
    // move down by one together.
    delete *m_frameComSets.GetAt(i);
    m_frameComSets.RemoveAt(i);
    m_frames.RemoveAt(i);
    return 1;
}

int CGMTCData::ReplaceEventComSet(int32_t event, int32_t i, int32_t j)
{
    CDArray<CGComSet*>* list = EventList(event);
    // -1 marks an event with no list, 0 a bad index.
    if (!list) return -1;
    const int32_t n = list->GetCount();
    if (i < 0 || j < 0 || i >= n || j >= n) {
        PrintError("CGMTCData::ReplaceEventComSet : 入れ替えに失敗しました。\n");
        return 0;
    }
    std::swap(*list->GetAt(i), *list->GetAt(j));
    return 1;
}

int CGMTCData::RemoveEventComSet(int32_t event, int32_t i)
{
    CDArray<CGComSet*>* list = EventList(event);
    if (!list) return -1;
    if (i < 0 || i >= list->GetCount()) {
        PrintError("CGMTCData::RemoveEventComSet : 削除に失敗しました。\n");
        return 0;
    }
    delete *list->GetAt(i);
    list->RemoveAt(i);
    return 1;
}
