/*
 * Holds the shared OK rules of the definition dialogs. The controls are read back first. An empty
 * name is refused, and so is a name another definition of the kind already holds. Then the
 * subclass checks its own fields. The spin button steps the id through StepIdEdit.
 */
#include "editor/dialogs/DefinitionDlg.h"

#include <cstdio>

#include "editor/dialogs/NameRules.h"
#include "scene/script/PropManager.h"

void StepIdEdit(CDataExchangeHost& host, int editId, UINT& id, int delta)
{
    UINT typed = 0;
    if (ParseDialogUInt(host.GetItemText(editId), typed)) id = typed;
    // At 0 a downward step is ignored, so the UINT does not wrap; the edit keeps its text in that
    // case.
    if (id == 0 && delta < 0) return;
    id += delta;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(id));
    host.SetItemText(editId, text);
}

CDefinitionDlg::CDefinitionDlg(const DlgTemplate& tmpl, CWnd* parent, int idEdit, int spin, const char* missing,
                               Taken taken)
    : CExchangeDialog(tmpl, parent), m_idEdit(idEdit), m_spin(spin), m_missing(missing), m_taken(taken)
{
}

void CDefinitionDlg::OnSpinDelta(int id, int delta)
{
    if (id == m_spin) StepIdEdit(*this, m_idEdit, m_id, delta);
}

void CDefinitionDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_name.empty()) {
        vlxname::Say(*this, m_missing);
        return;
    }
    // Keeping the previous name is allowed, so an edited definition that is not renamed does not
    // collide with itself.
    if (m_name != m_prevName && (CGPropManager::GetInstance()->*m_taken)(m_name.c_str())) {
        vlxname::Say(*this, m_name + " はすでに登録されています。");
        return;
    }
    if (!AcceptRest()) return;
    EndDialog(IDOK);
}
