/*
 * Holds command sets, owned as CGComSet pointers, in two forms. There is one list per event, with
 * names mapped by GetEventType, and a frame list kept parallel to m_frames so that index i in each
 * describes the same entry. A six-float clip box (minimums, then maximums) and a three-slot
 * rotation order are reset to defaults by both InitMembers and Release. Copying deep-copies every
 * set, TakeMembers swaps the lists out of the other object, and Release deletes every owned set.
 * NameResolve walks the event sets and then the frame sets, stopping at the first failure.
 */
#include "scene/script/MTCData.h"

#include <cstring>

#include "base/LogFile.h"
#include "scene/script/ComSet.h"

namespace {
// Minimums for x, y and z come first and maximums follow at indices 3 to 5, the layout SetClipPair
// writes.
const float kDefaultClip[6] = {-400.0f, -300.0f, -100.0f, 400.0f, 300.0f, 100.0f};
const int32_t kDefaultRotSequence[3] = {1, 0, 2};
}

CGMTCData::CGMTCData() : m_frames(10)
{
    InitMembers();
}

// Delegates to the default constructor first, so the members are initialised before CopyMembers
// calls Release on them.
CGMTCData::CGMTCData(const CGMTCData& other) : CGMTCData()
{
    CopyMembers(other);
}

CGMTCData& CGMTCData::operator=(const CGMTCData& other)
{
    CopyMembers(other);
    return *this;
}

CGMTCData::~CGMTCData()
{
    Release();
}

int CGMTCData::InitMembers()
{
    m_name.Clear();
    for (int i = 0; i < 6; ++i) m_clip[i] = kDefaultClip[i];
    for (int i = 0; i < 3; ++i) m_rotSequence[i] = kDefaultRotSequence[i];
    return 1;
}

// Deletes each pointer the list owns, including null entries, which delete ignores, and then
// empties the list.
void CGMTCData::DeleteComSets(CDArray<CGComSet*>& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i) delete *list.GetAt(i);
    list.RemoveAll();
}

int CGMTCData::Release()
{
    m_name.Clear();
    // Every CGComSet the object owns is freed here. m_frames is emptied along with m_frameComSets,
    // so the two lists stay parallel.
    for (auto& list : m_eventComSets) DeleteComSets(list);
    DeleteComSets(m_frameComSets);
    m_frames.RemoveAll();
    for (int i = 0; i < 6; ++i) m_clip[i] = kDefaultClip[i];
    for (int i = 0; i < 3; ++i) m_rotSequence[i] = kDefaultRotSequence[i];
    return 1;
}

// Appends a deep copy of each set. A null entry stays null, so positions line up with the source.
// On failure, the sets already added remain in the list, and the caller's Release frees them.
int CGMTCData::CopyComSets(CDArray<CGComSet*>& to, const CDArray<CGComSet*>& from)
{
    for (int32_t i = 0; i < from.GetCount(); ++i) {
        const CGComSet* source = *from.GetAt(i);
        CGComSet* copy = nullptr;
        if (source) {
            copy = new (std::nothrow) CGComSet();
            if (!copy) return 0;
            if (!copy->CopyMembers(*source)) {
                delete copy;
                return 0;
            }
        }
        if (to.Add(copy) < 0) {
            delete copy;
            return 0;
        }
    }
    return 1;
}

int CGMTCData::CopyMembers(const CGMTCData& other)
{
    // Without this check, Release would free the very sets that are about to be copied.
    if (&other == this) return 1;
    // Release first, so the copy replaces the lists rather than appending to them, and the old
    // command sets are freed.
    Release();
    if (!m_name.Set(other.m_name.GetText()) || !m_frames.Copy(other.m_frames)) {
        Release();
        return 0;
    }
    for (int e = 0; e < MTC_EVENT_COUNT; ++e) {
        if (!CopyComSets(m_eventComSets[e], other.m_eventComSets[e])) {
            PrintError("CGMTCData::CopyMembers : CopyComSets 配列の複製に失敗しました。\n");
            Release();
            return 0;
        }
    }
    if (!CopyComSets(m_frameComSets, other.m_frameComSets)) {
        PrintError("CGMTCData::CopyMembers : ComSet 配列の複製に失敗しました。\n");
        Release();
        return 0;
    }
    for (int i = 0; i < 6; ++i) m_clip[i] = other.m_clip[i];
    for (int i = 0; i < 3; ++i) m_rotSequence[i] = other.m_rotSequence[i];
    return 1;
}

// Moves ownership without copying any CGComSet. After Release empties this object, each swap hands
// over other's lists and leaves other holding empty ones, which other.Release then clears.
int CGMTCData::TakeMembers(CGMTCData& other)
{
    if (&other == this) return 1;
    Release();
    if (!m_name.Set(other.m_name.GetText())) return 0;
    m_frames.Swap(other.m_frames);
    for (int e = 0; e < MTC_EVENT_COUNT; ++e) m_eventComSets[e].Swap(other.m_eventComSets[e]);
    m_frameComSets.Swap(other.m_frameComSets);
    for (int i = 0; i < 6; ++i) m_clip[i] = other.m_clip[i];
    for (int i = 0; i < 3; ++i) m_rotSequence[i] = other.m_rotSequence[i];
    other.Release();
    return 1;
}

// Takes ownership of comSet in every case. On any refusal it is deleted, so callers must not use
// it after a negative return.
int32_t CGMTCData::AddComSet(const CGFrameDesc& frame, CGComSet* comSet)
{
    if (frame.GetStartFrame() < 0) {
        PrintError("CGMTCData::AddComSet : 開始フレームに負のフレーム番号[%d]が指定されました。\n",
                   frame.GetStartFrame());
        delete comSet;
        return -1;
    }
    // The end frame is checked only when the spec is EndFrame_Range, and other specs keep whatever
    // end value they carry.
    if (frame.GetEndFrameSpec() == EndFrame_Range && frame.GetEndFrame() < 0) {
        PrintError("CGMTCData::AddComSet : 終了フレームに負のフレーム番号[%d]が指定されました。\n",
                   frame.GetEndFrame());
        delete comSet;
        return -1;
    }
    int32_t index = m_frames.Add(frame);
    if (index < 0) {
        PrintError("CGMTCData::AddComSet : フレーム番号の登録に失敗しました。\n");
        delete comSet;
        return -1;
    }
    if (m_frameComSets.Add(comSet) < 0) {
        PrintError("CGMTCData::AddComSet : コマンドセットの登録に失敗しました。\n");
        m_frames.RemoveAt(index);  // the two lists stay the same length
        delete comSet;
        return -1;
    }
    // The index is the same in m_frames and m_frameComSets, so GetComSet(index) and
    // GetStartFrame(index) refer to this entry.
    return index;
}

CDArray<CGComSet*>* CGMTCData::EventList(int32_t event)
{
    return (event >= 0 && event < MTC_EVENT_COUNT) ? &m_eventComSets[event] : nullptr;
}

// Also takes ownership of comSet: an unknown event or a failed Add deletes it and returns -1.
int32_t CGMTCData::AddEventComSet(int32_t event, CGComSet* comSet)
{
    CDArray<CGComSet*>* list = EventList(event);
    int32_t index = list ? list->Add(comSet) : -1;
    if (index < 0) delete comSet;
    return index;
}

const CDArray<CGComSet*>* CGMTCData::GetEventComSets(int32_t event) const
{
    return (event >= 0 && event < MTC_EVENT_COUNT) ? &m_eventComSets[event] : nullptr;
}

int32_t CGMTCData::GetEventComSetCount(int32_t event) const
{
    const CDArray<CGComSet*>* list = GetEventComSets(event);
    // Returns -1 for an unknown event, which is distinct from 0 for a known event with no sets.
    return list ? list->GetCount() : -1;
}

CGComSet* CGMTCData::GetEventComSet(int32_t event, int32_t i) const
{
    const CDArray<CGComSet*>* list = GetEventComSets(event);
    if (!list) return nullptr;
    if (i < 0) {
        PrintError("CGMTCData::GetEventComSet : インデックス番号に負の値が指定されました。\n");
        return nullptr;
    }
    if (i >= list->GetCount()) {
        PrintError("CGMTCData::GetEventComSet : 不正なインデックス番号が指定されました。\n");
        return nullptr;
    }
    return *list->GetAt(i);
}

CGComSet* CGMTCData::GetComSet(int32_t i) const
{
    if (i < 0) {
        PrintError("CGMTCData::GetComSet : インデックス番号に負の値が指定されました。\n");
        return nullptr;
    }
    if (i >= m_frameComSets.GetCount()) {
        PrintError("CGMTCData::GetComSet : 不正なインデックス番号が指定されました。\n");
        return nullptr;
    }
    return *m_frameComSets.GetAt(i);
}

const CGFrameDesc* CGMTCData::GetFrameDesc(int32_t i) const
{
    return (i >= 0 && i < m_frames.GetCount()) ? m_frames.GetAt(i) : nullptr;
}

namespace {
// The frame-description getters share their checks; only the name in the message differs.
const CGFrameDesc* CheckedFrame(const CGMTCData& chart, int32_t i, const char* operation)
{
    if (i < 0) {
        PrintError("CGMTCData::%s : インデックス番号に負の値が指定されました。\n", operation);
        return nullptr;
    }
    const CGFrameDesc* frame = chart.GetFrameDesc(i);
    if (!frame) PrintError("CGMTCData::%s : 不正なインデックス番号が指定されました。\n", operation);
    return frame;
}
}

int32_t CGMTCData::GetStartFrame(int32_t i) const
{
    const CGFrameDesc* frame = CheckedFrame(*this, i, "GetStartFrame");
    return frame ? frame->GetStartFrame() : -1;
}

int32_t CGMTCData::GetEndFrame(int32_t i) const
{
    const CGFrameDesc* frame = CheckedFrame(*this, i, "GetEndFrame");
    return frame ? frame->GetEndFrame() : -1;
}

int32_t CGMTCData::GetEndFrameSpec(int32_t i) const
{
    const CGFrameDesc* frame = CheckedFrame(*this, i, "GetEndFrameSpec");
    return frame ? frame->GetEndFrameSpec() : -1;
}

// Orders the two ends so the minimum goes to axis and the maximum to axis+3. For example,
// SetClipAreaY(50, -50) stores -50 at index 1 and 50 at index 4.
int CGMTCData::SetClipPair(int axis, float a, float b)
{
    m_clip[axis] = a < b ? a : b;
    m_clip[axis + 3] = a < b ? b : a;
    return 1;
}

int CGMTCData::SetClipAreaX(float a, float b)
{
    return SetClipPair(0, a, b);
}

int CGMTCData::SetClipAreaY(float a, float b)
{
    return SetClipPair(1, a, b);
}

int CGMTCData::SetClipAreaZ(float a, float b)
{
    return SetClipPair(2, a, b);
}

int CGMTCData::SetRotSequence(int32_t first, int32_t second, int32_t third)
{
    m_rotSequence[0] = first;
    m_rotSequence[1] = second;
    m_rotSequence[2] = third;
    return 1;
}

// Names are compared case-sensitively with strcmp, and any other or null name gives -1.
int32_t CGMTCData::GetEventType(const char* name)
{
    if (!name) return -1;
    if (std::strcmp(name, "Initialize") == 0) return MTCEvent_Initialize;
    if (std::strcmp(name, "Destruct") == 0) return MTCEvent_Destruct;
    if (std::strcmp(name, "Damage") == 0) return MTCEvent_Damage;
    return -1;
}

int CGMTCData::NameResolve(CGHash<int32_t>& propNames)
{
    static const char* const kFailures[MTC_EVENT_COUNT] = {
        "CGMTCData::NameResolve : 初期化コマンドセットの名前解決に失敗しました。\n",
        "CGMTCData::NameResolve : 破壊コマンドセットの名前解決に失敗しました。\n",
        "CGMTCData::NameResolve : ダメージコマンドセットの名前解決に失敗しました。\n",
    };
    // Event sets are resolved before frame sets. A null entry is skipped, and the first failure
    // stops the walk with 0.
    for (int e = 0; e < MTC_EVENT_COUNT; ++e) {
        for (int32_t i = 0; i < m_eventComSets[e].GetCount(); ++i) {
            CGComSet* c = *m_eventComSets[e].GetAt(i);
            if (c && !c->NameResolve(propNames)) {
                PrintError("%s", kFailures[e]);
                return 0;
            }
        }
    }
    for (int32_t i = 0; i < m_frameComSets.GetCount(); ++i) {
        CGComSet* c = *m_frameComSets.GetAt(i);
        if (c && !c->NameResolve(propNames)) {
            PrintError("CGMTCData::NameResolve : タイムチャートコマンドセットの名前解決に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}
