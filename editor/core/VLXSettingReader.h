// Reader of the data file's "VostrelSetting" block into a table of view
// settings keyed by mover name. The property script before the block is
// skipped by the block search.
#pragma once
#include <cstdint>

#include "base/Veltra2.h"
#include "editor/core/VLXSetting.h"

class CGVLXSettingReader : public CVELTRA2 {
public:
    CGVLXSettingReader();
    ~CGVLXSettingReader() override;

    int Initialize();
    int Exec() override;

    int32_t ExecVostrelSetting(int32_t index);
    int32_t OnVostrelSettingMover(int32_t index);

    CVLXSettingTable& GetSettingTable() { return m_table; }

private:
    using Handler = int32_t (CGVLXSettingReader::*)(int32_t, CVLXSetting&);
    int32_t OnMoverPixelRatio(int32_t index, CVLXSetting& s);
    int32_t OnMoverViewReferCube(int32_t index, CVLXSetting& s);
    int32_t OnMoverViewClipArea(int32_t index, CVLXSetting& s);
    int32_t OnMoverReferCube(int32_t index, CVLXSetting& s);
    int32_t OnMoverMaxFrame(int32_t index, CVLXSetting& s);
    int32_t OnMoverMinFrame(int32_t index, CVLXSetting& s);
    int32_t OnMoverStartPosition(int32_t index, CVLXSetting& s);
    int32_t OnMoverJikiPosition(int32_t index, CVLXSetting& s);
    int32_t OnMoverTransformMatrix(int32_t index, CVLXSetting& s);
    int32_t OnMoverViewModel(int32_t index, CVLXSetting& s);
    // keyword "(" then n floats separated by "," then ")".
    int32_t ReadFloats(int32_t index, const char* keyword, float* values, int n);
    int32_t ReadInt(int32_t index, const char* keyword, int32_t& value);
    int32_t ReadBool(int32_t index, const char* keyword, int32_t& value);

    CVLXSettingTable m_table;
};
