// The main window's fields: the exchange with its tidying, the view setting
// of the selected mover (frames, reference cube, clip area, start positions,
// view rotation) and the selected property's attributes, both ways.
#include "editor/app/VostrelDlg.h"

#include "editor/dialogs/RotationDlg.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/Prop.h"

namespace {

// The float edits and the integer edits that the tidying before an exchange looks at.
const int kFloatEdits[] = {1002, 1003, 1004, 1005, 1006, 1007, 1014, 1015, 1016,
                           1017, 1018, 1027, 1056, 1057, 1058, 1059, 1060, 1061};
// Integer edits that the tidying resets when they hold a lone minus or a negative value.
const int kIntEdits[] = {1008, 1009, 1010, 1021, 1031};

}  // namespace

void CVostrelDlg::TidyEdits()
{
    // A float edit holding only "-" becomes "-1" with the "1" selected, so the exchange sees a
    // number and the next keystroke replaces the digit.
    for (int id : kFloatEdits) {
        if (GetItemText(id) == "-") {
            SetItemText(id, "-1");
            SelectItemText(id, 1, 2);
        }
    }
    for (int id : kIntEdits) {
        const std::string text = GetItemText(id);
        int value = 0;
        // An integer edit holding a lone minus or a negative number becomes "0", selected so it
        // can be typed over.
        if (text == "-" || (ParseDialogInt(text, value) && value < 0)) {
            SetItemText(id, "0");
            SelectItemText(id, 0, 1);
        }
    }
}

void CVostrelDlg::DoDataExchange(CDataExchange* pDX)
{
    // The tidying runs before every exchange, in both directions.
    TidyEdits();
    DDX_Check(pDX, IDC_VIEW_CUBE, m_viewReferCube);
    DDX_Text(pDX, IDC_MAX_FRAME, m_maxFrame);
    // Each frame field is limited to 0 through 10000000.
    DDV_MinMaxInt(pDX, m_maxFrame, 0, 10000000);
    DDX_Text(pDX, IDC_START_X, m_start[0]);
    DDX_Text(pDX, IDC_START_Z, m_start[2]);
    DDX_Text(pDX, IDC_START_Y, m_start[1]);
    DDX_Text(pDX, IDC_START_RX, m_start[3]);
    DDX_Text(pDX, IDC_START_RY, m_start[4]);
    DDX_Text(pDX, IDC_START_RZ, m_start[5]);
    DDX_Check(pDX, IDC_VIEW_CLIP, m_viewClipArea);
    DDX_Text(pDX, IDC_JIKI_RY, m_jiki[4]);
    DDX_Text(pDX, IDC_JIKI_RX, m_jiki[3]);
    DDX_Text(pDX, IDC_JIKI_RZ, m_jiki[5]);
    DDX_Text(pDX, IDC_JIKI_X, m_jiki[0]);
    DDX_Text(pDX, IDC_JIKI_Y, m_jiki[1]);
    DDX_Text(pDX, IDC_JIKI_Z, m_jiki[2]);
    DDX_Check(pDX, IDC_ATTACK, m_attack);
    DDX_Check(pDX, IDC_DAMAGE, m_damage);
    DDX_Text(pDX, IDC_HIT_YFROM, m_hit[1]);
    DDX_Text(pDX, IDC_HIT_YTO, m_hit[4]);
    DDX_Text(pDX, IDC_HIT_ZFROM, m_hit[2]);
    DDX_Text(pDX, IDC_HIT_ZTO, m_hit[5]);
    DDX_Text(pDX, IDC_HIT_XFROM, m_hit[0]);
    DDX_Text(pDX, IDC_HIT_XTO, m_hit[3]);
    DDX_Text(pDX, IDC_SHIELD, m_shield);
    DDX_Text(pDX, IDC_SCORE, m_score);
    DDX_Text(pDX, IDC_POWER, m_power);
    DDX_Check(pDX, IDC_COPY_WHOLE, m_copyWhole);
    DDX_Text(pDX, IDC_MIN_FRAME, m_minFrame);
    DDV_MinMaxInt(pDX, m_minFrame, 0, 10000000);
    DDX_Check(pDX, IDC_SHOW_ALL_HIT, m_showAllHitAreas);
    DDX_Check(pDX, IDC_HIT_ZROTATE, m_zRotate);
}

// The view setting of the selected mover from the fields.
void CVostrelDlg::OnViewFieldChange()
{
    // The fields are read first. Without a selected view setting nothing is stored and the
    // document is not flagged.
    UpdateData(TRUE);
    CVLXSetting* setting = GetSelectedViewSetting();
    if (!setting) return;
    setting->SetMaxFrame(m_maxFrame);
    setting->SetMinFrame(m_minFrame);
    setting->SetViewReferCube(m_viewReferCube);
    setting->SetViewClipArea(m_viewClipArea);
    setting->SetStartPosition(m_start[0], m_start[1], m_start[2], m_start[3], m_start[4], m_start[5]);
    setting->SetJikiPosition(m_jiki[0], m_jiki[1], m_jiki[2], m_jiki[3], m_jiki[4], m_jiki[5]);
    m_doc.SetModified(1);
    Redraw();
}

// The selected property's attributes from the fields.
void CVostrelDlg::OnAttributeChange(int id)
{
    UpdateData(TRUE);
    CGProp* prop = GetSelectedProp();
    if (!prop) return;
    // A box edit or the z-rotate check rebuilds the hit model. Its type follows m_zRotate, and
    // SetBox gets the from values x, y, z, then the to values x, y, z, which is the order of m_hit
    // set by DoDataExchange.
    if ((id >= IDC_HIT_XFROM && id <= IDC_HIT_ZTO) || id == IDC_HIT_ZROTATE) {
        CGHitAreaModel* model = m_zRotate ? static_cast<CGHitAreaModel*>(new CGHitAreaModelZRotateBox())
                                          : static_cast<CGHitAreaModel*>(new CGHitAreaModelBoundaryBox());
        model->SetBox(m_hit[0], m_hit[1], m_hit[2], m_hit[3], m_hit[4], m_hit[5]);
        prop->SetHitAreaModel(0, model);
    } else if (id == IDC_SHIELD) {
        prop->SetShield(m_shield);
    } else if (id == IDC_POWER) {
        prop->SetPower(m_power);
    } else if (id == IDC_SCORE) {
        prop->SetScore(m_score);
    } else if (id == IDC_DAMAGE) {
        prop->SetEnableDamaging(m_damage);
    } else if (id == IDC_ATTACK) {
        prop->SetEnableAttacking(m_attack);
    }
    // The document is flagged and redrawn even for an id that matches no branch.
    m_doc.SetModified(1);
    Redraw();
}

void CVostrelDlg::OnRotationSetting()
{
    CVLXSetting* setting = GetSelectedViewSetting();
    if (!setting) {
        ShowMessage("Moverが選択されていません。\r\nMoverを選択した状態で実行してください。", "確認", MB_OK);
        return;
    }
    CRotationDlg dlg(this);
    if (RunChildDialog(dlg) != IDOK) return;
    // The factor is pi times about 1/180, so 90 degrees becomes about 1.5708; the distance passes
    // through unchanged.
    const float toRadians = 3.141592653589793f * 0.0055555557f;
    setting->SetViewRotation(dlg.m_rx * toRadians, dlg.m_ry * toRadians, dlg.m_rz * toRadians, dlg.m_distance);
    m_doc.SetModified(1);
    RefreshSelection();
}

// The fields that show a property and a view setting; the author's own
// choices (copy the whole property, show every hit area) stay as they are.
void CVostrelDlg::DataEmptied()
{
    m_viewReferCube = m_viewClipArea = 0;
    m_maxFrame = m_minFrame = 0;
    for (int i = 0; i < 6; ++i) m_start[i] = m_jiki[i] = m_hit[i] = 0.0f;
    m_attack = m_damage = 0;
    m_shield = m_score = m_power = 0;
    m_zRotate = 0;
}

void CVostrelDlg::ShowViewSetting(const std::string& name)
{
    CVLXSettingTable& table = m_doc.Settings();
    // Showing a mover creates its record when missing, which is how a selected mover gains the
    // record that deletion later looks for.
    if (!table.Contains(name.c_str())) table.SetAt(name.c_str(), CVLXSetting::NewMoverRecord());
    const CVLXSetting& s = table.Find(name.c_str());
    m_viewReferCube = s.GetViewReferCube();
    m_viewClipArea = s.GetViewClipArea();
    m_maxFrame = s.GetMaxFrame();
    m_minFrame = s.GetMinFrame();
    for (int i = 0; i < 6; ++i) {
        m_start[i] = s.GetStartPosition()[i];
        m_jiki[i] = s.GetJikiPosition()[i];
    }
    UpdateData(FALSE);
}

void CVostrelDlg::ShowAttributes()
{
    // Hit values are reset to zero first. m_zRotate changes only when a model exists: 0 for a
    // boundary box and 1 for any other type.
    for (float& v : m_hit) v = 0.0f;
    CGProp* prop = GetSelectedProp();
    if (prop) {
        if (prop->GetHitAreaModelCount() > 0) {
            if (CGHitAreaModel* model = prop->GetHitAreaModel(0)) {
                m_zRotate = model->GetType() == HITAREA_BOUNDARYBOX ? 0 : 1;
                for (int i = 0; i < 6; ++i) m_hit[i] = model->GetValue(i);
            }
        }
        m_shield = prop->GetShield();
        m_power = prop->GetPower();
        m_score = prop->GetScore();
        m_damage = prop->GetEnableDamaging();
        m_attack = prop->GetEnableAttacking();
    }
    // With no property, the hit fields show zeros while the other attribute fields keep their
    // previous values.
    UpdateData(FALSE);
}
