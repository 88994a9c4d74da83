// The main window's selection: the definition combos and what the chosen
// property, mover and drawer show (the command lists of the time chart on
// the frame list and the three event pages), the links a choice in the mover
// or drawer combo rewrites, and the buttons the selection enables.
#include "editor/app/VostrelDlg.h"

#include <cstdio>

#include "editor/preview/CmpPreviewCamera.h"
#include "editor/preview/StageVLX.h"
#include "platform/Cp932.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

namespace {

// The command combos: text and code, in the order the combos show them.
struct CodeEntry {
    // The value stored as the row's item data. It differs from the row index, since the rows are
    // not in code order: row 1 holds code 13.
    int32_t code;
    const char* text;
};
// FillComSetCodeCombo puts the text of entry i at row i and its code as that row's item data, so a
// code must be looked up through item data and not taken from the selected index.
const CodeEntry kCodes[] = {
    {0, "存在フラグ設定"}, {13, "フレームカウント指定"}, {1, "移動停止"}, {2, "座標値設定"},
    {4, "座標値加算"}, {18, "目標値へ移動"}, {19, "目標値へ加速移動"}, {6, "速度値設定"},
    {7, "速度加算"}, {20, "速度目標値へ移動"}, {9, "加速度値設定"}, {11, "加速度加算"},
    {3, "α値指定"}, {5, "α値加算"}, {8, "α値増分加算"}, {10, "α値加速度設定"},
    {12, "α値加速度加算"}, {14, "座標系種別変更"}, {15, "敵出現"}, {16, "敵弾出現"},
    {17, "オブジェクト出現"}, {21, "当たり判定領域設定"}, {23, "ダメージ受け入れ設定"}, {24, "攻撃有効設定"},
    {25, "シールド値変更"}, {26, "攻撃力設定"}, {27, "効果音再生"},
};

// Tab captions of the three event pages. Their order matches the kinds array in FillCommandLists,
// so page e lists the commands of event kinds[e].
const char* const kEventNames[3] = {"初期化", "破壊", "ダメージ"};

// The text as it is (code page 932), "" for none.
std::string cp932Text(const CGStr& s)
{
    // Kept in code page 932 so that RelinkProp can compare it with ComboText, which converts the
    // combo's UTF-8 back to 932.
    return s.GetText() ? s.GetText() : "";
}

std::string utf8(const CGStr& s)
{
    // Converted for display in the combos; null text becomes an empty entry.
    return Cp932ToUtf8(s.GetText() ? s.GetText() : "");
}

// Builds one list row. The frame list passes a frame descriptor for a range prefix; event lists
// pass null and get only the description.
std::string frameLine(const CGFrameDesc* frame, const CGComSet* comSet)
{
    char prefix[64] = "";
    if (frame) {
        // Start 5 with a single end gives "[         5] ", an infinite end gives "[   5～  ∞] ",
        // and end 20 gives "[   5～  20] ".
        if (frame->GetEndFrameSpec() == EndFrame_Single)
            snprintf(prefix, sizeof prefix, "[%10d] ", static_cast<int>(frame->GetStartFrame()));
        else if (frame->GetEndFrameSpec() == EndFrame_Infinite)
            snprintf(prefix, sizeof prefix, "[%4d～  ∞] ", static_cast<int>(frame->GetStartFrame()));
        else
            snprintf(prefix, sizeof prefix, "[%4d～%4d] ", static_cast<int>(frame->GetStartFrame()),
                     static_cast<int>(frame->GetEndFrame()));
    }
    std::string line = prefix;
    if (comSet) {
        CGStr desc = comSet->GetDescription();
        if (desc.GetText()) line += desc.GetText();
    }
    // Prefix and description are converted together, so the description's bytes are read as code
    // page 932.
    return Cp932ToUtf8(line);
}

// Index of the registry entry named exactly name, or -1 (no error line for a miss).
template <typename Count, typename Name>
int32_t findExact(const std::string& name, Count count, Name nameAt)
{
    // An empty name returns -1 before the loop, so the empty combo entry never matches a registry
    // entry.
    if (name.empty()) return -1;
    // count() is evaluated again on each pass. With duplicate names, the lowest index wins.
    for (int32_t i = 0; i < count(); ++i) {
        CGStr n = nameAt(i);
        if (n.GetText() && name == n.GetText()) return i;
    }
    return -1;
}

}  // namespace

// Creates the three event pages. If a page fails, that slot is reset and the later slots are never
// created, so m_pages may hold nulls, which is why callers test each page. Pages already created
// are kept.
void CVostrelDlg::CreateEventPages()
{
    for (int tab = 0; tab < 3; ++tab) {
        m_pages[tab] = std::make_unique<CEventComSetPage>(*this);
        if (!CreatePage(IDC_TAB, *m_pages[tab], Cp932ToUtf8(kEventNames[tab]))) {
            m_pages[tab].reset();
            Message("フォームの構築に失敗しました。");
            return;
        }
        FillComSetCodeCombo(*m_pages[tab], CEventComSetPage::IDC_CODE);
    }
    // Reached only when all three pages were created.
    ShowEventPage(0);
}

void CVostrelDlg::ShowEventPage(int tab)
{
    SetItemSel(IDC_TAB, tab);
}

// Fills the rows first and then sets the item data of row i to kCodes[i].code. Row 0 (code 0)
// starts selected.
void CVostrelDlg::FillComSetCodeCombo(CDataExchangeHost& host, int id)
{
    std::vector<std::string> texts;
    for (const CodeEntry& e : kCodes) texts.push_back(Cp932ToUtf8(e.text));
    host.SetItemStrings(id, texts);
    for (size_t i = 0; i < std::size(kCodes); ++i) host.SetItemData(id, static_cast<int>(i), kCodes[i].code);
    host.SetItemSel(id, 0);
}

// Frame list row i pairs frame descriptor i with command set i. A null chart empties the frame
// list and all three event lists and clears the preview.
void CVostrelDlg::FillCommandLists(CGMTCData* chart)
{
    std::vector<std::string> frames, events[3];
    if (chart) {
        for (int32_t i = 0; i < chart->GetComSetCount(); ++i)
            frames.push_back(frameLine(chart->GetFrameDesc(i), chart->GetComSet(i)));
        const int32_t kinds[3] = {MTCEvent_Initialize, MTCEvent_Destruct, MTCEvent_Damage};
        for (int e = 0; e < 3; ++e) {
            // An event kind without a command set array leaves that page's list empty.
            if (!chart->GetEventComSets(kinds[e])) continue;
            for (int32_t i = 0; i < chart->GetEventComSetCount(kinds[e]); ++i)
                events[e].push_back(frameLine(nullptr, chart->GetEventComSet(kinds[e], i)));
        }
    }
    SetItemStrings(IDC_FRAME_LIST, frames);
    for (int e = 0; e < 3; ++e)
        if (m_pages[e]) m_pages[e]->SetItemStrings(CEventComSetPage::IDC_LIST, events[e]);
    if (!chart) ClearPreview();
}

// Returns the selected row's text in code page 932, or "" when nothing is selected. The empty
// first row of the mover and drawer combos also gives "".
std::string CVostrelDlg::ComboText(int id)
{
    const int sel = GetItemSel(id);
    if (sel < 0) return std::string();
    std::string out;
    Utf8ToCp932(GetItemString(id, sel), out);
    return out;
}

// If this leaves no selection, OnPropSelChange falls back to row 0.
void CVostrelDlg::SelectExact(int id, const std::string& cp932)
{
    SetItemSel(id, FindDialogString(*this, id, Cp932ToUtf8(cp932)));
}

std::string CVostrelDlg::GetSelectedPropName()
{
    return ComboText(IDC_PROP);
}
std::string CVostrelDlg::GetSelectedMoverDescName()
{
    return ComboText(IDC_MOVER);
}
std::string CVostrelDlg::GetSelectedDrawerDescName()
{
    return ComboText(IDC_DRAWER);
}

// Looked up by name rather than by index, because RefreshLists skips empty names and so a combo
// row need not match a registry index.
CGProp* CVostrelDlg::GetSelectedProp()
{
    CGPropManager* pm = CGPropManager::GetInstance();
    const int32_t i = findExact(
        GetSelectedPropName(), [pm] { return pm->GetPropCount(); }, [pm](int32_t k) { return pm->GetPropName(k); });
    return i < 0 ? nullptr : pm->GetPropByIndex(i);
}

CGMoverDesc* CVostrelDlg::GetSelectedMoverDesc()
{
    CGPropManager* pm = CGPropManager::GetInstance();
    const int32_t i = findExact(
        GetSelectedMoverDescName(), [pm] { return pm->GetMoverDescCount(); },
        [pm](int32_t k) { return pm->GetMoverDescName(k); });
    return i < 0 ? nullptr : pm->GetMoverDescByIndex(i);
}

CGDrawerDesc* CVostrelDlg::GetSelectedDrawerDesc()
{
    CGPropManager* pm = CGPropManager::GetInstance();
    const int32_t i = findExact(
        GetSelectedDrawerDescName(), [pm] { return pm->GetDrawerDescCount(); },
        [pm](int32_t k) { return pm->GetDrawerDescName(k); });
    return i < 0 ? nullptr : pm->GetDrawerDescByIndex(i);
}

// Resolved through the mover's time chart name. A mover of another type, or a chart name that is
// not registered, gives null.
CGMTCData* CVostrelDlg::GetSelectedTimeChart()
{
    CGMoverDesc* mover = GetSelectedMoverDesc();
    if (!mover || mover->GetType() != MoverDesc_TimeChart) return nullptr;
    CGPropManager* pm = CGPropManager::GetInstance();
    const CGStr& chartName = mover->GetTimeChartName();
    const int32_t i = findExact(
        chartName.GetText() ? chartName.GetText() : "", [pm] { return pm->GetMTCDataCount(); },
        [pm](int32_t k) { return pm->GetMTCDataName(k); });
    return i < 0 ? nullptr : pm->GetMTCDataByIndex(i);
}

// Points into the document's setting table, keyed by mover name. Null when no mover is chosen or
// no record exists.
CVLXSetting* CVostrelDlg::GetSelectedViewSetting()
{
    const std::string name = GetSelectedMoverDescName();
    if (name.empty() || !m_doc.Settings().Contains(name.c_str())) return nullptr;
    return &m_doc.Settings().Find(name.c_str());
}

// The mover and drawer combos start with an empty row 0, so "none" can be chosen; the property
// combo has no such row. The property selection goes to row 0 (or none if the list is empty), and
// OnPropSelChange then fills the rest.
int CVostrelDlg::RefreshLists()
{
    CGPropManager* pm = CGPropManager::GetInstance();
    std::vector<std::string> props, movers{""}, drawers{""};
    for (int32_t i = 0; pm && i < pm->GetPropCount(); ++i)
        if (CGStr n = pm->GetPropName(i); n.GetLength() > 0) props.push_back(utf8(n));
    for (int32_t i = 0; pm && i < pm->GetMoverDescCount(); ++i)
        if (CGStr n = pm->GetMoverDescName(i); n.GetLength() > 0) movers.push_back(utf8(n));
    for (int32_t i = 0; pm && i < pm->GetDrawerDescCount(); ++i)
        if (CGStr n = pm->GetDrawerDescName(i); n.GetLength() > 0) drawers.push_back(utf8(n));
    SetItemStrings(IDC_PROP, props);
    SetItemStrings(IDC_MOVER, movers);
    SetItemStrings(IDC_DRAWER, drawers);
    SetItemSel(IDC_PROP, props.empty() ? -1 : 0);
    OnPropSelChange();
    return 1;
}

// Only the combos are switched here. The buttons are recomputed separately, and that step also
// checks whether a play is running.
void CVostrelDlg::EnableMoverDrawerGroups(bool enable)
{
    for (int id : {IDC_MOVER, IDC_DRAWER}) EnableItem(id, enable);
    EnableDescriptionButtons();
}

// The MoverDesc and DrawerDesc buttons act only for a selected script
// property, and delete, change and copy only on a description chosen in
// their combo (not the empty entry).
void CVostrelDlg::EnableDescriptionButtons()
{
    CGProp* prop = GetSelectedProp();
    const bool on = prop && prop->GetType() == Prop_Script && !m_play.playing;
    // The empty row resolves to no description, so it leaves delete, change and copy off.
    const bool mover = on && GetSelectedMoverDesc(), drawer = on && GetSelectedDrawerDesc();
    for (int id : {IDC_MOVER_ADD, IDC_DRAWER_ADD}) EnableItem(id, on);
    for (int id : {IDC_MOVER_DELETE, IDC_MOVER_CHANGE, IDC_MOVER_COPY}) EnableItem(id, mover);
    for (int id : {IDC_DRAWER_DELETE, IDC_DRAWER_CHANGE, IDC_DRAWER_COPY}) EnableItem(id, drawer);
}

// Shows the selected property's mover and drawer, matched by exact name.
// Selecting a property never rewrites its links: only a choice in the mover
// or drawer combo does (RelinkProp).
void CVostrelDlg::OnPropSelChange()
{
    // Cleared so that the resets below are not taken as the user choosing the empty row;
    // RelinkProp rewrites a list to empty only when one of these flags is set.
    m_moverEmptyChosen = m_drawerEmptyChosen = false;
    SetItemSel(IDC_MOVER, 0);
    SetItemSel(IDC_DRAWER, 0);
    CGProp* prop = GetSelectedProp();
    // Any property of another type shows no mover, drawer or commands.
    if (!prop || prop->GetType() != 1) {
        EnableMoverDrawerGroups(false);
        FillCommandLists(nullptr);
        ShowAttributes();
        return;
    }
    // During a play the combos stay disabled.
    EnableMoverDrawerGroups(!m_play.playing);
    // Only the first link in each list is shown.
    if (prop->GetMoverDescCount() > 0) SelectExact(IDC_MOVER, prop->GetMoverDesc(0).GetText());
    if (prop->GetDrawerDescCount() > 0) SelectExact(IDC_DRAWER, prop->GetDrawerDesc(0).GetText());
    // A link the combo cannot show leaves no selection. Falling back to the empty row does not
    // touch the link, because the empty-chosen flag is still false.
    if (GetItemSel(IDC_MOVER) < 0) SetItemSel(IDC_MOVER, 0);
    if (GetItemSel(IDC_DRAWER) < 0) SetItemSel(IDC_DRAWER, 0);
    // A mover of another type keeps its combo disabled.
    if (CGMoverDesc* mover = GetSelectedMoverDesc(); mover && mover->GetType() != MoverDesc_TimeChart)
        EnableItem(IDC_MOVER, false);
    EnableDescriptionButtons();
    RefreshSelection();
}

// A list is rewritten only from a real entry or an empty one the user chose:
// a built-in or unregistered link that the combo cannot show stays. The data
// is marked only when a list changed.
void CVostrelDlg::RelinkProp()
{
    CGProp* prop = GetSelectedProp();
    if (!prop) return;
    bool changed = false;
    // real means the combo resolves to a registered description. The list is left alone when it
    // already is just that: for example, links {"A"} with A chosen, or no links with the empty row
    // chosen. Links {"A","B"} with A chosen have count 2, so both are removed and A is added.
    auto relink = [&](bool real, bool emptyChosen, const std::string& name, int32_t count, auto first,
                      auto removeAll, auto add) {
        if (!real && !emptyChosen) return;
        const std::string want = real ? name : std::string();
        if (count == (real ? 1 : 0) && (!real || first() == want)) return;
        removeAll();
        if (real) add(want.c_str());
        changed = true;
    };
    relink(
        GetSelectedMoverDesc() != nullptr, m_moverEmptyChosen, GetSelectedMoverDescName(),
        prop->GetMoverDescCount(), [prop] { return cp932Text(prop->GetMoverDesc(0)); },
        [prop] { prop->RemoveAllMoverDescs(); }, [prop](const char* n) { prop->AddMoverDesc(n); });
    relink(
        GetSelectedDrawerDesc() != nullptr, m_drawerEmptyChosen, GetSelectedDrawerDescName(),
        prop->GetDrawerDescCount(), [prop] { return cp932Text(prop->GetDrawerDesc(0)); },
        [prop] { prop->RemoveAllDrawerDescs(); }, [prop](const char* n) { prop->AddDrawerDesc(n); });
    // The data is marked once, however many lists changed.
    if (changed) m_doc.SetModified(1);
}

// With no mover chosen, only the attributes and the emptied lists are shown, and the camera stays
// where it was. Otherwise the chart's lists and the stored view are loaded. The camera takes the
// stored matrix and its translation row _41.._43 as its position, and then the preview is redrawn.
int CVostrelDlg::RefreshSelection()
{
    const std::string name = GetSelectedMoverDescName();
    if (name.empty()) {
        ShowAttributes();
        FillCommandLists(nullptr);
        return 1;
    }
    FillCommandLists(GetSelectedTimeChart());
    ShowViewSetting(name);
    ShowAttributes();
    CVLXSetting* setting = GetSelectedViewSetting();
    if (m_stage && setting) {
        if (CGCmpPreviewCamera* camera = m_stage->GetPreviewCamera()) {
            D3DXMATRIX m = setting->GetTransformMatrix();
            camera->SetTransformMatrix(&m);
            camera->SetPosition(m._41, m._42, m._43);
        }
    }
    Redraw();
    return 1;
}
