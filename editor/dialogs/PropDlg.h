// A property's name, kind (a scripted component or a built-in one) and the
// built-in component's number.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CPropDlg : public CExchangeDialog {
public:
    enum { IDC_NAME = 1002, IDC_SCRIPTING = 1063, IDC_BUILTIN = 1065, IDC_ID = 1003, IDC_SPIN = 1061 };
    explicit CPropDlg(CWnd* parent = nullptr);

    // The property type the choice stands for: 1 scripted, 0 built-in.
    int GetType() const { return m_kind == 0 ? 1 : 0; }

    std::string m_name;      // code page 932
    int m_kind = 0;          // 0 scripting, 1 built-in: one value with the scripting flag
    UINT m_id = 0;           // 0 to 9999999
    std::string m_prevName;  // set at the start; the name may stay its own

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    void OnSpinDelta(int id, int delta) override;
    void OnOK() override;

private:
    void EnableByKind();
};

// The spin rule of the definition dialogs: the id grows by the step, but
// never below 0; the edit shows the new id. The edit's own number counts
// when it holds one.
void StepIdEdit(CDataExchangeHost& host, int editId, UINT& id, int delta);
