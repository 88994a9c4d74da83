// A mover description: which mover a component built from a property gets.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

enum MoverDescType : int32_t {
    MoverDesc_Unset = -1,
    MoverDesc_TimeChart = 0,
    MoverDesc_Embedded = 1,
};

class CGMoverDesc : public CUtils {
public:
    CGMoverDesc();
    CGMoverDesc(const CGMoverDesc& other);
    ~CGMoverDesc() override;

    virtual int CopyMembers(const CGMoverDesc& other);
    virtual int Release();
    virtual int Clear();
    virtual int Initialize();
    virtual int ConfigureTimeChart(const CGStr& chartName);
    virtual int ConfigureTimeChart(const char* chartName);
    virtual int ConfigureEmbedded(int32_t code);
    virtual int SetType(int32_t type);
    virtual int32_t GetType() const;
    virtual int SetTimeChartName(const CGStr& name);
    virtual int SetTimeChartName(const char* name);
    virtual int SetTimeChartIndex(int32_t index);
    virtual const CGStr& GetTimeChartName() const;
    virtual int32_t GetTimeChartIndex() const;
    virtual int SetEmbeddedCode(int32_t code);
    virtual int32_t GetEmbeddedCode() const;
    // Time-chart name -> registry index. An unregistered chart is logged but is
    // not a failure: a description nobody uses must not break a script.
    virtual int NameResolve(CGHash<int32_t>& chartNames);
    virtual CGMoverDesc& operator=(const CGMoverDesc& other);

    int SetName(const char* name) { return m_name.Set(name); }
    int SetName(const CGStr& name) { return m_name.Set(name.GetText()); }
    const CGStr& GetName() const { return m_name; }

#ifdef MZ_EDITOR_BUILD
    // Editor build: the entry of the "MoverDesc" block (editor/engine/).
    CDObjArray<CGStr> GenerateScript() const;
    CDObjArray<CGStr> GenerateScriptTimeChart() const;
    CDObjArray<CGStr> GenerateScriptEmbedded() const;

#endif
private:
    CGStr m_name;
    int32_t m_type;
    CGStr m_chartName;
    int32_t m_chartIndex;
    int32_t m_embeddedCode;
};
