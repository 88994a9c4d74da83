/*
 * Edits a replication: counts, aim, sound, move category, property, two flags, and
 * REPLICATOR_FLOAT_COUNT float fields laid out in three groups. The template is built once in
 * code, placing each float edit by its index through FloatId, and DoDataExchange uses FloatId
 * again to reach the same edits. OnInitDialog fills the combos from the property names, the sound
 * names and the move categories, and selects the entries matching the members. OnOK reads back the
 * exchange, the aim and the property and sound names, and refuses an empty property.
 */
#include "editor/dialogs/ReplicationDlg.h"

#include "editor/core/Document.h"
#include "editor/dialogs/ComSetSoundDlg.h"
#include "platform/Cp932.h"
#include "scene/core/Categories.h"
#include "scene/script/PropManager.h"

using D = CReplicationDlg;

namespace {

// Per group: the first id of the position, velocity and acceleration rows and
// of the alpha row. The last group's acceleration row skips two ids.
const int kRowIds[3][4] = {{1005, 1017, 1023, 1029}, {1032, 1044, 1050, 1056}, {1059, 1071, 1077, 1087}};
const int kLastAcc[6] = {1077, 1078, 1079, 1080, 1085, 1086};
const char* const kGroups[3] = {"基本位置", "インターバル増分", "同一フレーム増分"};
const char* const kRows[3] = {"位置", "速度", "加速度"};
const char* const kAxes[6] = {"X", "Y", "Z", "Rx", "Ry", "Rz"};
const char* const kAlphas[3] = {"α", "α速度", "α加速度"};

const DlgTemplate& Template()
{
    // The lambda runs once, on first use, and the static keeps the template for every dialog built
    // afterwards.
    static const DlgTemplate tpl = [] {
        DlgTemplate t{"レプリケーション", 372, 380, {}};
        auto add = [&t](int id, DlgItemKind kind, int x, int y, int cx, int cy, const char* text, unsigned style = 0) {
            t.items.push_back({id, kind, x, y, cx, cy, text, style});
        };
        add(-1, DLG_STATIC, 7, 9, 40, 10, "実行回数");
        add(D::IDC_COUNT, DLG_EDIT, 50, 7, 50, 12, "");
        add(-1, DLG_STATIC, 110, 9, 30, 10, "間隔");
        add(D::IDC_INTERVAL, DLG_EDIT, 145, 7, 50, 12, "");
        add(-1, DLG_STATIC, 205, 9, 60, 10, "同時出現個数");
        add(D::IDC_SPAWNS, DLG_EDIT, 270, 7, 50, 12, "");
        add(-1, DLG_STATIC, 7, 26, 60, 10, "基本位置設定");
        add(D::IDC_AIM, DLG_COMBO, 70, 24, 120, 60, "");
        add(-1, DLG_STATIC, 200, 26, 40, 10, "Wav再生");
        add(D::IDC_SOUND, DLG_COMBO, 245, 24, 120, 120, "", DLG_SORT);
        add(-1, DLG_STATIC, 7, 43, 60, 10, "Moveカテゴリ");
        add(D::IDC_CATEGORY, DLG_COMBO, 70, 41, 120, 80, "", DLG_SORT);
        add(-1, DLG_STATIC, 200, 43, 40, 10, "特性");
        add(D::IDC_PROP, DLG_COMBO, 245, 41, 120, 120, "", DLG_SORT);
        add(D::IDC_SLAVE, DLG_CHECKBOX, 7, 58, 120, 10, "スレイブとして追加");
        add(D::IDC_MATRIX, DLG_CHECKBOX, 140, 58, 120, 10, "座標変換Matrix合成");
        for (int g = 0; g < 3; ++g) {
            // Each group sits 92 units below the one before it, so the tops are at 72, 164 and
            // 256.
            const int top = 72 + g * 92;
            add(-1, DLG_GROUPBOX, 7, top, 358, 88, kGroups[g]);
            for (int a = 0; a < 6; ++a) add(-1, DLG_STATIC, 55 + a * 51, top + 10, 48, 9, kAxes[a]);
            for (int r = 0; r < 3; ++r) {
                add(-1, DLG_STATIC, 13, top + 22 + r * 15, 40, 10, kRows[r]);
                for (int a = 0; a < 6; ++a)
                    add(D::FloatId(g * 21 + r * 6 + a), DLG_EDIT, 55 + a * 51, top + 20 + r * 15, 48, 12, "");
            }
            for (int k = 0; k < 3; ++k) {
                add(-1, DLG_STATIC, 13 + k * 115, top + 69, 40, 10, kAlphas[k]);
                // The alpha fields take indexes 18 to 20 of their group.
                add(D::FloatId(g * 21 + 18 + k), DLG_EDIT, 55 + k * 115, top + 67, 60, 12, "");
            }
        }
        add(IDOK, DLG_DEFBUTTON, 258, 360, 50, 14, "OK");
        add(IDCANCEL, DLG_BUTTON, 315, 360, 50, 14, "キャンセル");
        return t;
    }();
    return tpl;
}

std::vector<std::string> PropManagerNames()
{
    std::vector<std::string> names;
    CGPropManager* pm = CGPropManager::GetInstance();
    // A null manager gives an empty list, and nameless properties are skipped; the names stay in
    // code page 932.
    for (int32_t i = 0; pm && i < pm->GetPropCount(); ++i)
        if (CGStr n = pm->GetPropName(i); n.GetLength() > 0) names.push_back(n.GetText());
    return names;
}

std::string SelectedText(CDataExchangeHost& host, int id)
{
    const int sel = host.GetItemSel(id);
    std::string cp932;
    // No selection gives an empty string.
    if (sel >= 0) Utf8ToCp932(host.GetItemString(id, sel), cp932);
    return cp932;
}

}  // namespace

int CReplicationDlg::FloatId(int i)
{
    // k is the place within the group of 21. Places 18 to 20 are alpha fields counted from the
    // group's fourth id, and the last group's acceleration row goes through kLastAcc. Every other
    // row adds the axis to its row's first id. For example, index 36 gives group 1, k 15 and row
    // 2, so 1050 + 3 = 1053. Index 54 gives group 2 and k 12, so kLastAcc[0] = 1077.
    const int group = i / 21, k = i % 21;
    if (k >= 18) return kRowIds[group][3] + (k - 18);
    if (group == 2 && k >= 12) return kLastAcc[k - 12];
    return kRowIds[group][k / 6] + k % 6;
}

CReplicationDlg::CReplicationDlg(int categoryEditable, CWnd* parent)
    : CExchangeDialog(Template(), parent), m_propNames(PropManagerNames()), m_soundNames(SoundUnitNames()),
      m_categoryEditable(categoryEditable)
{
}

BOOL CReplicationDlg::OnInitDialog()
{
    // The category combo is enabled only when categoryEditable is exactly 1.
    EnableItem(IDC_CATEGORY, m_categoryEditable == 1);

    // A property that is not registered selects nothing; no name yet, the first.
    std::vector<std::string> props;
    for (const std::string& n : m_propNames) props.push_back(Cp932ToUtf8(n));
    SortDialogStrings(props);
    SetItemStrings(IDC_PROP, props);
    int sel = m_propName.empty() ? (props.empty() ? -1 : 0) : FindDialogString(*this, IDC_PROP, Cp932ToUtf8(m_propName));
    SetItemSel(IDC_PROP, sel);

    SetItemStrings(IDC_AIM, {Cp932ToUtf8("制御なし"), Cp932ToUtf8("初回に進行方向を自機に向ける"),
                             Cp932ToUtf8("毎回進行方向を自機に向ける")});
    for (int i = 0; i < 3; ++i) SetItemData(IDC_AIM, i, i);
    // An aim other than 1 or 2 shows as the first entry. Each entry's data is its own index, which
    // OnOK reads back.
    SetItemSel(IDC_AIM, m_aim == 1 || m_aim == 2 ? m_aim : 0);

    // The empty entry (no sound) first; it sorts first anyway.
    std::vector<std::string> sounds = NameComboEntries(m_soundNames, m_soundName, sel);
    // The inserted entry shifts every position by one, so sel + 1 selects the same sound, and a
    // sel of -1 selects the empty entry.
    sounds.insert(sounds.begin(), std::string());
    SetItemStrings(IDC_SOUND, sounds);
    SetItemSel(IDC_SOUND, sel + 1);

    std::vector<std::string> categories;
    // The six categories from MOVE_ENEMY onwards are listed.
    for (int32_t c = MOVE_ENEMY; c <= MOVE_ENEMY + 5; ++c) categories.push_back(Cp932ToUtf8(GetMoveCategoryName(c)));
    SortDialogStrings(categories);
    SetItemStrings(IDC_CATEGORY, categories);
    sel = -1;
    // The combo is sorted, so each entry's category number is found again by matching its shown
    // name and stored as item data. The entry whose data equals m_category is selected, or none
    // is.
    for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
        for (int32_t c = MOVE_ENEMY; c <= MOVE_ENEMY + 5; ++c)
            if (categories[i] == Cp932ToUtf8(GetMoveCategoryName(c))) SetItemData(IDC_CATEGORY, i, c);
        if (GetItemData(IDC_CATEGORY, i) == m_category) sel = i;
    }
    SetItemSel(IDC_CATEGORY, sel);

    UpdateData(FALSE);
    return TRUE;
}

void CReplicationDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT, m_count);
    DDX_Text(pDX, IDC_INTERVAL, m_interval);
    DDX_Text(pDX, IDC_SPAWNS, m_spawns);
    for (int i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) DDX_Text(pDX, FloatId(i), m_floats[i]);
    DDX_Check(pDX, IDC_SLAVE, m_slave);
    DDX_Check(pDX, IDC_MATRIX, m_matrix);
}

void CReplicationDlg::OnCommand(int id, int code)
{
    if (id == IDC_CATEGORY && code == LBN_SELCHANGE) {
        const int sel = GetItemSel(IDC_CATEGORY);
        // A category change updates m_category at once; with no selection it becomes 9.
        m_category = sel >= 0 ? static_cast<int>(GetItemData(IDC_CATEGORY, sel)) : 9;
        return;
    }
    CExchangeDialog::OnCommand(id, code);
}

void CReplicationDlg::OnOK()
{
    // The text fields are checked first, and a failure keeps the dialog open before any combo is
    // read.
    if (!UpdateData(TRUE)) return;
    const int aim = GetItemSel(IDC_AIM);
    m_aim = aim >= 0 ? static_cast<int>(GetItemData(IDC_AIM, aim)) : 0;
    m_propName = SelectedText(*this, IDC_PROP);
    // An empty property keeps the dialog open, with m_aim and m_propName already overwritten.
    if (m_propName.empty()) {
        MessageBox(Cp932ToUtf8("出現させる特性の名称が指定されていません。"), CVostrelDocument::kAppName, MB_OK);
        return;
    }
    // Picking the first, empty entry gives an empty sound name.
    m_soundName = SelectedText(*this, IDC_SOUND);
    EndDialog(IDOK);
}
