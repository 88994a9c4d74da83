// The base of the property, mover description and drawer description
// dialogs: a name that must be given and may not be another definition's of
// the same kind, and an identifying number that a spin button steps.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CGPropManager;

class CDefinitionDlg : public CExchangeDialog {
public:
    // Whether the property manager holds a definition of that name.
    using Taken = int (CGPropManager::*)(const char*) const;

    std::string m_name;      // code page 932
    UINT m_id = 0;
    std::string m_prevName;  // set at the start; the name may stay its own

protected:
    // missing: the message for an empty name (code page 932).
    CDefinitionDlg(const DlgTemplate& tmpl, CWnd* parent, int idEdit, int spin, const char* missing, Taken taken);
    void OnSpinDelta(int id, int delta) override;
    // The exchange back, the name's checks, then AcceptRest: OK closes only
    // when all pass (each failure has shown its message).
    void OnOK() override;
    virtual bool AcceptRest() { return true; }

private:
    int m_idEdit, m_spin;
    const char* m_missing;
    Taken m_taken;
};

// The spin rule of the definition dialogs: the id grows by the step, but
// never below 0; the edit shows the new id. The edit's own number counts
// when it holds one.
void StepIdEdit(CDataExchangeHost& host, int editId, UINT& id, int delta);
