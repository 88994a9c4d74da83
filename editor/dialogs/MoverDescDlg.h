// A mover description: its name, a time-chart mover with its chart or a
// built-in mover with its number. The chart buttons add, delete, rename and
// copy time charts in the property manager at once; Cancel does not undo
// them, so the caller asks IsChartsModified.
#pragma once
#include <string>

#include "editor/dialogs/DefinitionDlg.h"

class CGMoverDesc;

class CMoverDescDlg : public CDefinitionDlg {
public:
    enum {
        IDC_NAME = 1018, IDC_TIMECHART = 1073, IDC_BUILTIN = 1065, IDC_CHART = 1052,
        IDC_CHART_ADD = 1024, IDC_CHART_DELETE = 1028, IDC_CHART_CHANGE = 1074, IDC_CHART_COPY = 1075,
        IDC_ID = 1002, IDC_SPIN = 1076, IDC_APPLY_RZ = 1068,
    };
    explicit CMoverDescDlg(CWnd* parent = nullptr);

    // The description to show (before the dialog runs); none for a new one.
    void SetMoverDesc(CGMoverDesc* desc) { m_desc = desc; }
    int IsChartsModified() const { return m_chartsModified; }
    // The type the choice stands for: 0 time chart, 1 built-in.
    int GetType() const { return m_builtIn ? 1 : 0; }

    int m_builtIn = 0;        // radio: 0 time chart, 1 built-in
    std::string m_chartName;  // code page 932
    int m_applyRz = 0;        // shown, never enabled

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    // A time-chart mover needs its chart.
    bool AcceptRest() override;

private:
    void EnableByType();
    void OnChartAdd();
    void OnChartDelete();
    // A rename (keep false) or a copy (keep true) of the selected chart.
    void OnChartRenameOrCopy(bool keep);
    std::string SelectedChart();

    CGMoverDesc* m_desc = nullptr;
    int m_chartsModified = 0;
};
