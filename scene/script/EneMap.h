// Enemy maps: named sessions of enemy appearances with frame offsets, placed on
// the stage's frame count as session blocks.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "base/Veltra2.h"

// One enemy of a map, copied whole.
struct _ReqSheetEneMapUnit {
    int32_t frameOffset;
    char propName[64];
    int32_t propCode;
    float x, y, z, rx, ry, rz;
    int32_t itemCode;
    char itemName[64];
    int32_t lastOfGroup;
    // Where the unit's Appear stands, for the messages of the stage that builds
    // it: the map's file (kept for the process) and the line.
    const char* file;
    int32_t line;
};

class CGEneMapSession : public CUtils {
public:
    CGEneMapSession();
    CGEneMapSession(const CGEneMapSession& other);
    CGEneMapSession& operator=(const CGEneMapSession& other);
    ~CGEneMapSession() override;

    int Initialize();
    int Release();
    int32_t AddUnit(const _ReqSheetEneMapUnit& unit);
    // Stable: units of one frame keep their file order on every run.
    int SortUnits();
    _ReqSheetEneMapUnit* GetCurrentUnit() const;
    int NextUnit();
    int32_t GetMaxFrame() const { return m_maxFrame; }
    int32_t GetCount() const { return m_units.GetCount(); }
    _ReqSheetEneMapUnit* GetUnit(int32_t i) const { return i >= 0 && i < m_units.GetCount() ? m_units.GetAt(i) : nullptr; }
    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }

private:
    CGStr m_name;
    int32_t m_cursor;
    CDArray<_ReqSheetEneMapUnit> m_units;
    int32_t m_maxFrame;
};

class CGEneMapSessionBlock : public CUtils {
public:
    CGEneMapSessionBlock() : m_startFrame(-1) {}
    CGEneMapSessionBlock(const CGEneMapSessionBlock& other)
        : CUtils(), m_startFrame(other.m_startFrame), m_session(other.m_session)
    {
    }
    CGEneMapSessionBlock& operator=(const CGEneMapSessionBlock& other)
    {
        m_startFrame = other.m_startFrame;
        m_session = other.m_session;
        return *this;
    }
    ~CGEneMapSessionBlock() override;

    int Initialize();
    int SetStartFrame(int32_t frame) { m_startFrame = frame; return 1; }
    int32_t GetStartFrame() const { return m_startFrame; }
    CGEneMapSession* GetSession() { return &m_session; }
    int SetSession(const CGEneMapSession& session)
    {
        m_session = session;
        return 1;
    }

private:
    int32_t m_startFrame;
    CGEneMapSession m_session;
};

class CGEneMapReader : public CVELTRA2 {
public:
    // Far above any real map: the units one Appear line makes ("for N"), and
    // the units of the whole map, the copies in session blocks included.
    static constexpr int32_t kMaxAppearCount = 10000;
    static constexpr int32_t kMaxUnits = 50000;

    CGEneMapReader();
    ~CGEneMapReader() override;
    int Exec() override;

    int Initialize();
    CDObjArray<CGEneMapSessionBlock>& GetSessionBlocks() { return m_blocks; }

    int32_t ExecEneMapSession(int32_t i);
    int32_t OnEneMapSessionSession(int32_t i);
    int32_t OnEneMapSessionSessionAppear(int32_t i, CGEneMapSession& session);
    int32_t OnEneMapSessionSessionWait(int32_t i);
    int32_t OnEneMapSessionSessionClipFrame(int32_t i);
    int32_t GetAppearCount(int32_t i, int32_t& frame);
    int32_t ExecEneMap(int32_t i);
    int32_t OnEneMapSessionBlock(int32_t i);
    int32_t GetIncLong(int32_t i, int32_t& value);
    int32_t GetIncFloat(int32_t i, float& value);
    int32_t GetForCount(int32_t i, int32_t& value);

private:
    bool FrameFits(int64_t frame, const char* op, int32_t line) const;
    bool AddUnits(int64_t count, const char* op, int32_t line);

    CDObjArray<CGEneMapSessionBlock> m_blocks;
    CGHash<CGEneMapSession> m_sessions;
    int32_t m_lastFrame;
    int32_t m_clipFrame;
    int64_t m_unitCount;
};
