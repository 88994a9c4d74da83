// A property's name, kind (a scripted component or a built-in one) and the
// built-in component's number (0 to 9999999).
#pragma once
#include "editor/dialogs/DefinitionDlg.h"

class CPropDlg : public CDefinitionDlg {
public:
    enum { IDC_NAME = 1002, IDC_SCRIPTING = 1063, IDC_BUILTIN = 1065, IDC_ID = 1003, IDC_SPIN = 1061 };
    explicit CPropDlg(CWnd* parent = nullptr);

    // The property type the choice stands for: 1 scripted, 0 built-in.
    int GetType() const { return m_kind == 0 ? 1 : 0; }

    int m_kind = 0;  // 0 scripting, 1 built-in: one value with the scripting flag

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;

private:
    void EnableByKind();
};
