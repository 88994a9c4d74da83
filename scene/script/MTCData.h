// Time charts: command sets bound to frames of a component's life or to its
// events, with the chart's clip area and rotation order.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

class CGComSet;

enum MTCEvent : int32_t {
    MTCEvent_None = -1,
    MTCEvent_Initialize = 0,
    MTCEvent_Destruct = 1,
    MTCEvent_Damage = 2,
};
constexpr int32_t MTC_EVENT_COUNT = 3;

enum EndFrameSpec : int32_t {
    EndFrame_Single = 0,
    EndFrame_Infinite = 1,
    EndFrame_Range = 2,
};

// When a timed command fires: an event, or a frame, a range or an open range.
class CGFrameDesc : public CUtils {
public:
    CGFrameDesc() : m_event(MTCEvent_None), m_endKind(EndFrame_Single), m_start(0), m_end(0) {}
    CGFrameDesc(const CGFrameDesc& other) = default;
    CGFrameDesc(int32_t event, int32_t endKind, int32_t start, int32_t end)
        : m_event(event), m_endKind(endKind), m_start(start), m_end(end)
    {
    }
    ~CGFrameDesc() override = default;
    CGFrameDesc& operator=(const CGFrameDesc& other) = default;

    int32_t GetEvent() const { return m_event; }
    int32_t GetEndFrameSpec() const { return m_endKind; }
    int32_t GetStartFrame() const { return m_start; }
    int32_t GetEndFrame() const { return m_end; }
    void SetEvent(int32_t event) { m_event = event; }
    void SetEndFrameSpec(int32_t endKind) { m_endKind = endKind; }
    void SetStartFrame(int32_t frame) { m_start = frame; }
    void SetEndFrame(int32_t frame) { m_end = frame; }

#ifdef MZ_EDITOR_BUILD
    // Editor build: the frame text of a written command (editor/engine/).
    CGStr GetText() const;

#endif
private:
    int32_t m_event;
    int32_t m_endKind;
    int32_t m_start;
    int32_t m_end;
};

class CGMTCData : public CUtils {
public:
    CGMTCData();
    // Deep copies: every command set is copied.
    CGMTCData(const CGMTCData& other);
    CGMTCData& operator=(const CGMTCData& other);
    ~CGMTCData() override;

    int InitMembers();
    int Release();
    int CopyMembers(const CGMTCData& other);
    // Takes other's command sets, frames, clip area and rotation order without
    // copying them and copies its name; other is left an empty chart.
    int TakeMembers(CGMTCData& other);

    int SetName(const char* name) { return m_name.Set(name); }
    int SetName(const CGStr& name) { return m_name.Set(name.GetText()); }
    const CGStr& GetName() const { return m_name; }

    // The chart owns comSet from the call on, also when it refuses it.
    int32_t AddComSet(const CGFrameDesc& frame, CGComSet* comSet);
    int32_t AddEventComSet(int32_t event, CGComSet* comSet);

    const CDArray<CGComSet*>* GetEventComSets(int32_t event) const;
    int32_t GetEventComSetCount(int32_t event) const;
    CGComSet* GetEventComSet(int32_t event, int32_t i) const;

    int32_t GetComSetCount() const { return m_frameComSets.GetCount(); }
    CGComSet* GetComSet(int32_t i) const;
    // Frame description i itself, or null outside the list.
    const CGFrameDesc* GetFrameDesc(int32_t i) const;
    int32_t GetStartFrame(int32_t i) const;
    int32_t GetEndFrame(int32_t i) const;
    int32_t GetEndFrameSpec(int32_t i) const;

    int SetClipAreaX(float a, float b);
    int SetClipAreaY(float a, float b);
    int SetClipAreaZ(float a, float b);
    // Minimum X, Y, Z then maximum X, Y, Z.
    const float* GetClipArea() const { return m_clip; }
    float* GetClipArea() { return m_clip; }

    int SetRotSequence(int32_t first, int32_t second, int32_t third);
    const int32_t* GetRotSequence() const { return m_rotSequence; }

    // "Initialize" 0, "Destruct" 1, "Damage" 2, else -1.
    static int32_t GetEventType(const char* name);

    int NameResolve(CGHash<int32_t>& propNames);

#ifdef MZ_EDITOR_BUILD
    // Editor build (editor/engine/): the chart's entry of the "MovTimeChart"
    // block and the edits of its frame and event entries. The index operations
    // log and give 0 for an index outside their list; the event ones give -1
    // for an event other than 0, 1 and 2.
    CDObjArray<CGStr> GenerateScript() const;
    static CGStr GenerateScriptComSet(CGFrameDesc frame, const CGComSet& comSet);
    int SetFrameDesc(int32_t i, const CGFrameDesc& frame);
    int ReplaceComSet(int32_t i, int32_t j);
    int RemoveComSet(int32_t i);
    int ReplaceEventComSet(int32_t event, int32_t i, int32_t j);
    int RemoveEventComSet(int32_t event, int32_t i);

#endif
private:
    static int CopyComSets(CDArray<CGComSet*>& to, const CDArray<CGComSet*>& from);
    static void DeleteComSets(CDArray<CGComSet*>& list);
    CDArray<CGComSet*>* EventList(int32_t event);
    int SetClipPair(int axis, float a, float b);

    CGStr m_name;
    // By value: a chart's frames are one block, not one allocation each.
    CDArray<CGFrameDesc> m_frames;
    CDArray<CGComSet*> m_eventComSets[MTC_EVENT_COUNT];
    CDArray<CGComSet*> m_frameComSets;
    float m_clip[6];
    int32_t m_rotSequence[3];
};
