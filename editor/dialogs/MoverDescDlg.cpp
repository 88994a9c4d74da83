/*
 * Edits a mover description on top of CDefinitionDlg, which is given the id edit, its spin, the
 * empty-name message and the manager's HasMoverDesc check. OnInitDialog copies the description
 * given by SetMoverDesc into the members, fills the chart combo from the property manager's time
 * charts and selects one. The radio choice enables either the chart controls or the id controls.
 * The chart buttons change the manager's time charts at once and set m_chartsModified. On OK,
 * AcceptRest requires a chart for a time-chart mover and stores the selection in m_chartName.
 */
#include "editor/dialogs/MoverDescDlg.h"

#include "editor/dialogs/NameRules.h"
#include "editor/dialogs/TimeChartNameDlg.h"
#include "platform/Cp932.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/PropManager.h"

namespace {
const DlgTemplate kTemplate = {"MoverDesc", 230, 150, {
    {-1, DLG_STATIC, 7, 9, 40, 10, "Mover名", 0},
    {CMoverDescDlg::IDC_NAME, DLG_EDIT, 50, 7, 173, 12, "", 0},
    {CMoverDescDlg::IDC_TIMECHART, DLG_RADIO, 7, 26, 100, 10, "TimeChartMover", DLG_GROUP},
    {-1, DLG_STATIC, 20, 42, 40, 10, "TimeChart", 0},
    {CMoverDescDlg::IDC_CHART, DLG_COMBO, 62, 40, 161, 100, "", DLG_SORT},
    {CMoverDescDlg::IDC_CHART_ADD, DLG_BUTTON, 62, 56, 38, 14, "追加", 0},
    {CMoverDescDlg::IDC_CHART_DELETE, DLG_BUTTON, 103, 56, 38, 14, "削除", 0},
    {CMoverDescDlg::IDC_CHART_CHANGE, DLG_BUTTON, 144, 56, 38, 14, "変更", 0},
    {CMoverDescDlg::IDC_CHART_COPY, DLG_BUTTON, 185, 56, 38, 14, "複製", 0},
    {CMoverDescDlg::IDC_BUILTIN, DLG_RADIO, 7, 78, 100, 10, "組み込みMover", 0},
    {-1, DLG_STATIC, 20, 94, 40, 10, "識別番号", 0},
    {CMoverDescDlg::IDC_ID, DLG_EDIT, 62, 92, 50, 12, "", 0},
    {CMoverDescDlg::IDC_SPIN, DLG_SPIN, 112, 92, 10, 12, "", 0},
    {CMoverDescDlg::IDC_APPLY_RZ, DLG_CHECKBOX, 7, 110, 150, 10, "θをRzにも適用する", DLG_DISABLED},
    {IDOK, DLG_DEFBUTTON, 116, 130, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 173, 130, 50, 14, "キャンセル", 0},
}};
}  // namespace

CMoverDescDlg::CMoverDescDlg(CWnd* parent)
    : CDefinitionDlg(kTemplate, parent, IDC_ID, IDC_SPIN, "MoverDesc名称が指定されていません。",
                     &CGPropManager::HasMoverDesc)
{
}

BOOL CMoverDescDlg::OnInitDialog()
{
    if (m_desc) {
        // A null text from CGStr becomes an empty name, so the string is not built from a null
        // pointer.
        m_name = m_desc->GetName().GetText() ? m_desc->GetName().GetText() : "";
        const CGStr& chart = m_desc->GetTimeChartName();
        m_chartName = chart.GetText() ? chart.GetText() : "";
        // A negative embedded code shows as 0, because the field is unsigned.
        m_id = static_cast<UINT>(m_desc->GetEmbeddedCode() < 0 ? 0 : m_desc->GetEmbeddedCode());
        // Any type other than MoverDesc_TimeChart counts as built-in and selects the second radio.
        m_builtIn = m_desc->GetType() != MoverDesc_TimeChart ? 1 : 0;
    }
    // m_prevName takes the name the dialog opened with, before any exchange can change m_name.
    m_prevName = m_name;
    std::vector<std::string> charts;
    CGPropManager* pm = CGPropManager::GetInstance();
    for (int32_t i = 0; i < pm->GetMTCDataCount(); ++i)
        if (CGStr n = pm->GetMTCDataName(i); n.GetLength() > 0) charts.push_back(Cp932ToUtf8(n.GetText()));
    SortDialogStrings(charts);
    SetItemStrings(IDC_CHART, charts);
    UpdateData(FALSE);
    // The chart of that exact name; a new description starts on the first.
    SetItemSel(IDC_CHART, m_desc ? FindDialogString(*this, IDC_CHART, Cp932ToUtf8(m_chartName))
                                 : (charts.empty() ? -1 : 0));
    // Enabling runs after the exchange, so it follows the m_builtIn value just shown.
    EnableByType();
    return TRUE;
}

void CMoverDescDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Name(pDX, IDC_NAME, m_name);
    DDX_Radio(pDX, IDC_TIMECHART, m_builtIn);
    DDX_Text(pDX, IDC_ID, m_id);
    DDX_Check(pDX, IDC_APPLY_RZ, m_applyRz);
}

void CMoverDescDlg::EnableByType()
{
    const bool chart = m_builtIn == 0;
    for (int id : {IDC_CHART, IDC_CHART_ADD, IDC_CHART_DELETE, IDC_CHART_CHANGE, IDC_CHART_COPY})
        EnableItem(id, chart);
    EnableItem(IDC_ID, !chart);
    EnableItem(IDC_SPIN, !chart);
    EnableItem(IDC_APPLY_RZ, false);
}

void CMoverDescDlg::OnCommand(int id, int code)
{
    // Only clicks are handled here; other notifications, such as the combo's, go to the base.
    if (code != BN_CLICKED) return CDefinitionDlg::OnCommand(id, code);
    switch (id) {
    case IDC_TIMECHART:
    case IDC_BUILTIN:
        // m_builtIn follows the click at once, before any exchange, so EnableByType sees the new
        // choice.
        m_builtIn = id == IDC_BUILTIN ? 1 : 0;
        EnableByType();
        break;
    case IDC_CHART_ADD: OnChartAdd(); break;
    case IDC_CHART_DELETE: OnChartDelete(); break;
    case IDC_CHART_CHANGE: OnChartRenameOrCopy(false); break;
    case IDC_CHART_COPY: OnChartRenameOrCopy(true); break;
    default: CDefinitionDlg::OnCommand(id, code); break;
    }
}

std::string CMoverDescDlg::SelectedChart()
{
    const int sel = GetItemSel(IDC_CHART);
    std::string name;
    // The combo holds UTF-8, so the name is converted back to code page 932 for the manager. No
    // selection gives an empty name.
    if (sel >= 0) Utf8ToCp932(GetItemString(IDC_CHART, sel), name);
    return name;
}

void CMoverDescDlg::OnChartAdd()
{
    CTimeChartNameDlg dlg(this);
    if (RunChildDialog(dlg) != IDOK) return;
    CGPropManager* pm = CGPropManager::GetInstance();
    if (pm->HasMTCData(dlg.m_name.c_str())) {
        vlxname::Say(*this, "名前 [ " + dlg.m_name + " ] は、既に存在しています。\r\n別の名前を指定してください。");
        return;
    }
    if (dlg.m_name.empty()) {
        vlxname::Say(*this, "Mover名が指定されませんでした。\r\n処理をキャンセルします。");
        return;
    }
    // The flag is set before AddMTCData is tried, so it stays set even when the add is refused
    // below.
    m_chartsModified = 1;
    if (pm->AddMTCData(dlg.m_name.c_str()) < 0) {
        vlxname::Say(*this, "MTCDataを追加できませんでした。");
        return;
    }
    // The position returned for the new entry in the sorted combo is the one selected.
    SetItemSel(IDC_CHART, AddItemString(IDC_CHART, Cp932ToUtf8(dlg.m_name)));
}

void CMoverDescDlg::OnChartDelete()
{
    if (GetItemCount(IDC_CHART) == 0) return;
    if (vlxname::Say(*this, "削除します。\r\nよろしいですか？", "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_chartsModified = 1;
    const int sel = GetItemSel(IDC_CHART);
    if (sel < 0) {
        vlxname::Say(*this, "Mover の選択に失敗しました。", "内部エラー");
        return;
    }
    // The name is read from the selection before the entry leaves the combo.
    if (!CGPropManager::GetInstance()->RemoveMTCData(SelectedChart().c_str())) {
        vlxname::Say(*this, "タイムチャートデータの削除に失敗しました。", "内部エラー");
        return;
    }
    DeleteItemString(IDC_CHART, sel);
    const int count = GetItemCount(IDC_CHART);
    // The same position stays selected, or the new last one when the last went. For example,
    // deleting index 2 of 3 selects 1, and deleting the only entry selects -1 (none).
    SetItemSel(IDC_CHART, sel < count ? sel : count - 1);
}

// The new chart is registered and filled before the old one goes, so a
// refused registration leaves everything as it was. A rename takes the
// descriptions that named the old chart along.
void CMoverDescDlg::OnChartRenameOrCopy(bool keep)
{
    if (GetItemCount(IDC_CHART) == 0 || GetItemSel(IDC_CHART) < 0) return;
    const std::string old = SelectedChart();
    CTimeChartNameDlg dlg(this);
    dlg.m_name = old;
    if (RunChildDialog(dlg) != IDOK) return;
    // An unchanged name is caught here, before the existing-name check would report it as taken.
    if (dlg.m_name == old) {
        vlxname::Say(*this,
                     keep ? "コピー元とコピー先のMover名が同一です。\r\n処理をキャンセルします。"
                          : "変更元と変更先のMover名が同一です。\r\n処理をキャンセルします。",
                     "確認");
        return;
    }
    CGPropManager* pm = CGPropManager::GetInstance();
    if (pm->HasMTCData(dlg.m_name.c_str())) {
        vlxname::Say(*this, "指定された TimeChart 名は既に存在します。\r\n別の名前を指定してください。", "確認");
        return;
    }
    CGMTCData* source = pm->GetMTCData(old.c_str());
    if (!source) return;
    m_chartsModified = 1;
    const int32_t at = pm->AddMTCData(dlg.m_name.c_str());
    CGMTCData* made = pm->GetMTCDataByIndex(at);
    if (at < 0 || !made) {
        vlxname::Say(*this, "MTCDataを追加できませんでした。");
        return;
    }
    *made = *source;
    made->SetName(dlg.m_name.c_str());
    if (!keep) {
        // The combo entry removed is the old chart's, because the selection has not changed since
        // SelectedChart read it.
        pm->RemoveMTCData(old.c_str());
        DeleteItemString(IDC_CHART, GetItemSel(IDC_CHART));
        for (int32_t i = 0; i < pm->GetMoverDescCount(); ++i) {
            CGMoverDesc* desc = pm->GetMoverDescByIndex(i);
            const CGStr& chart = desc ? desc->GetTimeChartName() : CGStr();
            // Each description naming the old chart exactly is pointed at the new name; null
            // descriptions and null chart names are skipped.
            if (desc && chart.GetText() && old == chart.GetText()) desc->SetTimeChartName(dlg.m_name.c_str());
        }
    }
    // Both rename and copy end with the new name added to the sorted combo and selected.
    SetItemSel(IDC_CHART, AddItemString(IDC_CHART, Cp932ToUtf8(dlg.m_name)));
}

bool CMoverDescDlg::AcceptRest()
{
    const std::string chart = SelectedChart();
    // A built-in mover passes without a chart; a time-chart mover needs one selected.
    if (m_builtIn == 0 && chart.empty()) {
        vlxname::Say(*this, "タイムチャート名が設定されていません。");
        return false;
    }
    // With no selection, m_chartName keeps the value the dialog opened with.
    if (GetItemSel(IDC_CHART) >= 0) m_chartName = chart;
    return true;
}
