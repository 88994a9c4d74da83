// Reader of the "MovTimeChart" block: time charts of command sets, kept by name.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Veltra2.h"
#include "scene/script/MTCData.h"

class CGComSet;

// Exec overrides the CVELTRA2 entry point; the On handlers are reached through the keyword tables
// in MTCDataReader.cpp.
class CGMTCDataReader : public CVELTRA2 {
public:
    CGMTCDataReader();
    ~CGMTCDataReader() override;

    // Reads the file's (required) "MovTimeChart" block.
    int Exec() override;

    // Reads the MovTimeChart block starting at index; gives the index after it, or a negative
    // value on failure.
    int32_t ExecMovTimeChart(int32_t index);
    // Reads one named chart entry into m_charts; gives the index after it, or -1.
    int32_t OnMovTimeChartMover(int32_t index);

    // Each command handler starts at its keyword and returns the index after the closing ")", or
    // -1; it adds at most one command set to chart, while ClipArea and RotSequence set the chart's
    // fields instead.
    int32_t OnMovTimeChartMoverSetExist(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverStopMove(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetPos(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetAlpha(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverAddPos(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverAddAlpha(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetVel(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverAddVel(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverAddAlphaVel(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetAcc(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetAlphaAcc(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverAddAcc(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverAddAlphaAcc(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSpecifyNextFrame(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetCoordType(int32_t index, CGMTCData& chart);
    // ReplicatorEnemy and ReplicatorEneShot fix the category; ReplicatorComponent reads it from
    // the text.
    int32_t OnMovTimeChartMoverReplicatorEnemy(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverReplicatorEneShot(int32_t index, CGMTCData& chart);
    // Its command has one more field, the category name, before the code.
    int32_t OnMovTimeChartMoverReplicatorComponent(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverPosTo(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverPosToByAcc(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverVelTo(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetHitArea(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverEnableDamaging(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverEnableAttacking(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetShield(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverSetPower(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverPlayWav(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverClipAreaX(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverClipAreaY(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverClipAreaZ(int32_t index, CGMTCData& chart);
    int32_t OnMovTimeChartMoverRotSequence(int32_t index, CGMTCData& chart);

    // Reads an event name, "N", "N to M" or "N to Infinite" into frame, resetting it first.
    int32_t GetFrameDesc(int32_t index, CGFrameDesc& frame);
    // GetAxis, GetCoordType and GetMoveCategory turn one name into its table position, logging and
    // giving -1 for an unknown name.
    int32_t GetAxis(int32_t index, int32_t& axis);
    int32_t GetCoordType(int32_t index, int32_t& type);
    int32_t GetMoveCategory(int32_t index, int32_t& category);

    // The charts read so far, by name.
    CGHash<CGMTCData>& GetCharts() { return m_charts; }

protected:
    // Keyed by the name in "Mover ( name )"; the command handlers write into the entry stored
    // here.
    CGHash<CGMTCData> m_charts;

private:
    using BoolFactory = CGComSet* (*)(const CGRndBOOL&);
    using FloatFactory = CGComSet* (*)(const CGRndFloat&);
    using AxisFloatFactory = CGComSet* (*)(int32_t, const CGRndFloat&);
    using AxisFloat2Factory = CGComSet* (*)(int32_t, const CGRndFloat&, const CGRndFloat&);
    using LongFactory = CGComSet* (*)(const CGRndLong&);

    // keyword "(" frame: the index after the frame.
    int32_t ReadHead(int32_t index, const char* keyword, CGFrameDesc& frame);
    // Files the command under its event or its frames; fails for a null command.
    int Place(CGMTCData& chart, const CGFrameDesc& frame, CGComSet* comSet);
    // Each parses "keyword ( frame , ... )" and calls make only after the closing ")"; the made
    // set then goes through Place.
    int32_t ReadBool(int32_t index, CGMTCData& chart, const char* keyword, BoolFactory make);
    int32_t ReadFloat(int32_t index, CGMTCData& chart, const char* keyword, FloatFactory make);
    int32_t ReadAxisFloat(int32_t index, CGMTCData& chart, const char* keyword, AxisFloatFactory make);
    int32_t ReadAxisFloat2(int32_t index, CGMTCData& chart, const char* keyword, AxisFloat2Factory make);
    int32_t ReadLong(int32_t index, CGMTCData& chart, const char* keyword, LongFactory make);
    // category < 0: the category is written in the command.
    int32_t ReadReplicator(int32_t index, CGMTCData& chart, const char* keyword, int32_t category);
    // axis 0, 1 or 2 picks SetClipAreaX, Y or Z; another value reads the text but sets nothing.
    int32_t ReadClipArea(int32_t index, CGMTCData& chart, const char* keyword, int axis);
};
