/*
 * Holds one mover description: a name plus either a time-chart name or an embedded code, with
 * m_type telling which one applies. The chart name is later turned into a chart index.
 * ConfigureTimeChart and ConfigureEmbedded each call Clear first, then set the type and payload,
 * so the other kind's fields go back to their defaults (-1 index, code 0, empty chart name).
 * NameResolve fills m_chartIndex from the chart name table, so it needs that table filled first.
 * Clear keeps the name; Release also drops it.
 */
#include "scene/script/MoverDesc.h"

#include "base/LogFile.h"

CGMoverDesc::CGMoverDesc() : m_type(MoverDesc_Unset), m_chartIndex(-1), m_embeddedCode(0) {}

// Delegating to the default constructor gives every field its unset value before CopyMembers runs,
// so fields that a failed copy never reaches are still well defined.
CGMoverDesc::CGMoverDesc(const CGMoverDesc& other) : CGMoverDesc()
{
    CGMoverDesc::CopyMembers(other);
}

CGMoverDesc::~CGMoverDesc()
{
    CGMoverDesc::Release();
}

int CGMoverDesc::CopyMembers(const CGMoverDesc& other)
{
    // Copying from itself succeeds without touching anything, so m_name is never Set from its own
    // text.
    if (&other == this) return 1;
    if (!m_name.Set(other.m_name.GetText())) return 0;
    m_type = other.m_type;
    if (!m_chartName.Set(other.m_chartName.GetText())) return 0;
    m_chartIndex = other.m_chartIndex;
    m_embeddedCode = other.m_embeddedCode;
    return 1;
}

int CGMoverDesc::Release()
{
    if (!Clear()) {
        PrintError("CGMoverDesc::Release : 設定構成の解放に失敗しました。\n");
        return 0;
    }
    // Release differs from Clear only in also emptying the name, so Initialize leaves a fully
    // blank description.
    m_name.Clear();
    return 1;
}

int CGMoverDesc::Clear()
{
    m_type = MoverDesc_Unset;
    m_chartName = "";
    m_chartIndex = -1;
    m_embeddedCode = 0;
    return 1;
}

int CGMoverDesc::Initialize()
{
    if (!Release()) {
        PrintError("CGMoverDesc::Initialize : オブジェクトの内容の解放に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGMoverDesc::ConfigureTimeChart(const CGStr& chartName)
{
    return ConfigureTimeChart(chartName.GetText());
}

int CGMoverDesc::ConfigureTimeChart(const char* chartName)
{
    // Clearing before setting the type means a description switched from embedded to time chart
    // drops its old code, e.g. code 7 becomes 0.
    if (!Clear()) {
        // "ConfigureTimeChar" is this line as it has always been logged; kept.
        PrintError("CGMoverDesc::ConfigureTimeChart : 内容の破棄に失敗しました。\n");
        return 0;
    }
    if (!SetType(MoverDesc_TimeChart)) {
        PrintError("CGMoverDesc::ConfigureTimeChart : タイプ設定に失敗しました。\n");
        return 0;
    }
    if (!SetTimeChartName(chartName)) {
        PrintError("CGMoverDesc::ConfigureTimeChar : タイムチャート名の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGMoverDesc::ConfigureEmbedded(int32_t code)
{
    if (!Clear()) {
        PrintError("CGMoverDesc::ConfigureEmbedded : 内容の破棄に失敗しました。\n");
        return 0;
    }
    if (!SetType(MoverDesc_Embedded)) {
        PrintError("CGMoverDesc::ConfigureEmbedded : タイプ設定に失敗しました。\n");
        return 0;
    }
    if (!SetEmbeddedCode(code)) {
        PrintError("CGMoverDesc::ConfigureEmbedded : 識別番号の設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGMoverDesc::SetType(int32_t type)
{
    m_type = type;
    return 1;
}

int32_t CGMoverDesc::GetType() const
{
    return m_type;
}

int CGMoverDesc::SetTimeChartName(const CGStr& name)
{
    return SetTimeChartName(name.GetText());
}

int CGMoverDesc::SetTimeChartName(const char* name)
{
    // A null name is stored as empty text, which NameResolve later reports as a missing chart name
    // and returns 0.
    return m_chartName.Set(name ? name : "");
}

int CGMoverDesc::SetTimeChartIndex(int32_t index)
{
    m_chartIndex = index;
    return 1;
}

const CGStr& CGMoverDesc::GetTimeChartName() const
{
    return m_chartName;
}

int32_t CGMoverDesc::GetTimeChartIndex() const
{
    return m_chartIndex;
}

int CGMoverDesc::SetEmbeddedCode(int32_t code)
{
    m_embeddedCode = code;
    return 1;
}

int32_t CGMoverDesc::GetEmbeddedCode() const
{
    return m_embeddedCode;
}

int CGMoverDesc::NameResolve(CGHash<int32_t>& chartNames)
{
    // A built-in mover names no chart.
    if (m_type == MoverDesc_Embedded) {
        // -1 is the "no chart" value throughout this class; an embedded mover always gets it,
        // whatever chart name it holds.
        m_chartIndex = -1;
        return 1;
    }
    const char* chart = m_chartName.GetText();
    // A missing or empty chart name is the only case here that returns 0, which makes the
    // manager's NameResolve report failure.
    if (!chart || !*chart) {
        m_chartIndex = -1;
        PrintError("CGMoverDesc::NameResolve : MoverDesc [%s] にタイムチャート名が設定されていません。\n",
                   m_name.GetText() ? m_name.GetText() : "");
        return 0;
    }
    // Example: a chart name registered at 3 gives m_chartIndex 3; an unknown name logs a line and
    // leaves -1.
    const int32_t* index = chartNames.Lookup(chart);
    if (!index) {
        m_chartIndex = -1;
        PrintError("CGMoverDesc::NameResolve : MoverDesc [%s] のタイムチャート [%s] は登録されていません。\n",
                   m_name.GetText() ? m_name.GetText() : "", chart);
        return 1;
    }
    m_chartIndex = *index;
    return 1;
}

CGMoverDesc& CGMoverDesc::operator=(const CGMoverDesc& other)
{
    // Assignment has no way to return failure, so a failed copy is only logged and *this is
    // returned either way.
    if (!CopyMembers(other)) PrintError("CGMoverDesc::operator= : オブジェクトの内容複製に失敗しました。\n");
    return *this;
}
