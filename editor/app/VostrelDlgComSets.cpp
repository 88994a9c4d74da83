// The main window's command sets: the frame list of the selected time chart
// and its buttons, the three event pages, the parameter editing of every
// command code, "爆破", and the menus that open the area, rotation-order and
// hit-area dialogs.
//
// Every change marks the data modified, the replicator editor's too. A
// parameter whose value comes back from a dialog unchanged keeps its random
// width and offset (the dialogs that show only a value would otherwise turn
// a random parameter into a constant).
#include <algorithm>
#include <climits>
#include <cstring>

#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/AreaDlg.h"
#include "editor/dialogs/ComSetAxisValueDlg.h"
#include "editor/dialogs/ComSetBoolDlg.h"
#include "editor/dialogs/ComSetCoordTypeDlg.h"
#include "editor/dialogs/ComSetIntDlg.h"
#include "editor/dialogs/ComSetSoundDlg.h"
#include "editor/dialogs/ComSetToTargetAccDlg.h"
#include "editor/dialogs/ComSetValueDlg.h"
#include "editor/dialogs/FrameRangeDlg.h"
#include "editor/dialogs/HitAreaDlg.h"
#include "editor/dialogs/ReplicationDlg.h"
#include "editor/dialogs/RotOrderDlg.h"
#include "editor/preview/StageVLX.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"
#include "scene/script/Prop.h"

using D = CVostrelDlg;

namespace {

// Reads float parameter i as its value, width and offset. An index past the set's float count, or
// an empty slot, gives a zero constant, so the dialogs can be filled without checking the set's
// layout first.
CGRndFloat FloatOf(const CGComSet& c, int32_t i)
{
    return i < c.GetFloatCount() && c.GetFloat(i) ? *c.GetFloat(i) : CGRndFloat(0.0f, 0.0f, 0.0f);
}

// The long counterpart of FloatOf: a missing or empty long reads as a zero constant.
CGRndLong LongOf(const CGComSet& c, int32_t i)
{
    return i < c.GetLongCount() && c.GetLong(i) ? *c.GetLong(i) : CGRndLong(0, 0, 0);
}

// The BOOL counterpart of FloatOf: a missing or empty BOOL reads as a zero constant.
CGRndBOOL BoolOf(const CGComSet& c, int32_t i)
{
    return i < c.GetBOOLCount() && c.GetBOOL(i) ? *c.GetBOOL(i) : CGRndBOOL(0, 0, 0);
}

// Past the string count, and for a string with no text, the result is "". The sound and replicator
// dialogs then show an empty name.
std::string StringOf(const CGComSet& c, int32_t i)
{
    if (i >= c.GetStringCount()) return std::string();
    CGStr s = c.GetString(i);
    return s.GetText() ? s.GetText() : "";
}

// A value shown alone: written as a constant when it changed, else left whole.
void PutFloat(CGComSet& c, int32_t i, float value)
{
    // Only the value is compared. A stored (5, width 2, offset 1) given back as 5 stays whole.
    // Given back as 6 it becomes the constant (6, 0, 0).
    if (FloatOf(c, i).GetValue() != value) c.SetParam(i, CGRndFloat(value, 0.0f, 0.0f));
}

void PutLong(CGComSet& c, int32_t i, int32_t value)
{
    // Same rule as PutFloat for longs: an unchanged value keeps its width and offset.
    if (LongOf(c, i).GetValue() != value) c.SetLong(i, CGRndLong(value, 0, 0));
}

void PutBool(CGComSet& c, int32_t i, int value)
{
    // Same rule for BOOLs: only a changed value is rewritten, as a constant.
    if (BoolOf(c, i).GetValue() != value) c.SetParamBOOL(i, CGRndBOOL(value, 0, 0));
}

std::string Description(const CGComSet& c)
{
    // The set's description, "" when it has none. Every parameter dialog shows it as its label.
    CGStr d = c.GetDescription();
    return d.GetText() ? d.GetText() : "";
}

// A drop-down's "TRUE"/"FALSE" flag with its random box, as BOOL i is stored.
CGRndBOOL FlagFrom(const std::string& text, int random)
{
    // Any text but exactly "TRUE" gives 0. A checked random box always stores width 1 with offset
    // 0, whatever width was stored before.
    return CGRndBOOL(text == "TRUE" ? 1 : 0, random ? 1 : 0, 0);
}

// A stored flag as the drop-down and the random box show it.
void ShowFlag(const CGRndBOOL& flag, std::string& text, int& random)
{
    // Only value 1 shows as "TRUE", and any non-zero width checks the box. A width of 3 therefore
    // comes back through FlagFrom as 1 after OK.
    text = flag.GetValue() == 1 ? "TRUE" : "FALSE";
    random = flag.GetWidth() != 0 ? 1 : 0;
}

// The codes that move towards a target: the axis in long 0, the target and
// its step (or acceleration) in floats 0 and 1.
void ShowToTarget(CComSetToTargetDlg& dlg, const CGComSet& c)
{
    // Shared by the PosTo/VelTo and PosToByAcc editors: the axis from long 0, then floats 0 and 1
    // as full random triples.
    dlg.m_label = Description(c);
    dlg.m_axis = LongOf(c, 0).GetValue();
    const CGRndFloat target = FloatOf(c, 0), step = FloatOf(c, 1);
    dlg.m_target = target.GetValue();
    dlg.m_targetWidth = target.GetWidth();
    dlg.m_targetOffset = target.GetOffset();
    dlg.m_step = step.GetValue();
    dlg.m_stepWidth = step.GetWidth();
    dlg.m_stepOffset = step.GetOffset();
}

void StoreToTarget(const CComSetToTargetDlg& dlg, CGComSet& c)
{
    // A negative axis (none of the choices) leaves long 0 as stored. Target and step are always
    // replaced by the dialog's triples, not compared as PutFloat does.
    if (dlg.m_axis >= 0) c.SetLong(0, CGRndLong(dlg.m_axis, 0, 0));
    c.SetParam(0, dlg.GetRndTarget());
    c.SetParam(1, dlg.GetRndIncrement());
}

// Tab index to event: tab 0 shows the initialize commands, 1 the destruct ones, 2 the damage ones.
// CurrentEvent depends on this order matching the tabs.
const int32_t kEvents[3] = {MTCEvent_Initialize, MTCEvent_Destruct, MTCEvent_Damage};

// Replicator longs: count, interval, spawns, aim; then for ReplicatorComponent
// the category; then the property index and the sound index, which name
// resolution fills in from the names.
constexpr int32_t kReplicatorLongs = 4;

}  // namespace

// ---------------------------------------------------------------------------
// Notifications

bool CVostrelDlg::OnComSetCommand(int id, int code)
{
    // The frame list reports double-clicks and focus, not clicks. Any of its notifications counts
    // as handled here, so true is returned even for codes that do nothing.
    if (id == IDC_FRAME_LIST) {
        if (code == LBN_DBLCLK) OnFrameListDblClk();
        if (code == LBN_SETFOCUS) OnFrameListFocus();
        return true;
    }
    // Every other id here is a button or a menu item and acts only on a click. False means the id
    // or code is not one of this handler's.
    if (code != BN_CLICKED) return false;
    switch (id) {
    case IDC_FRAME_ADD: OnFrameAdd(); return true;
    case IDC_FRAME_DELETE: OnFrameDelete(); return true;
    case IDC_FRAME_UP: OnFrameUp(); return true;
    case IDC_FRAME_DOWN: OnFrameDown(); return true;
    case IDC_FRAME_CHANGE: OnFrameChange(); return true;
    case IDC_FRAME_COPY: OnFrameCopy(); return true;
    case IDC_BLAST: OnDestroyButton(); return true;
    case ID_REFER_CUBE: OnReferCubeSetting(); return true;
    case ID_CLIP_AREA: OnClipAreaSetting(); return true;
    case ID_ROT_ORDER: OnRotOrderSetting(); return true;
    case ID_HIT_AREA: OnHitAreaSetting(); return true;
    default: return false;
    }
}

void CVostrelDlg::OnEventPageCommand(CDialog& page, int id)
{
    // Only the six page controls are acted on. A command from the page's list means a
    // double-click, which opens the parameter editor.
    switch (id) {
    case CEventComSetPage::IDC_LIST: OnEventListDblClk(page); break;
    case CEventComSetPage::IDC_ADD: OnEventAdd(page); break;
    case CEventComSetPage::IDC_DELETE: OnEventDelete(page); break;
    case CEventComSetPage::IDC_UP: OnEventUp(page); break;
    case CEventComSetPage::IDC_DOWN: OnEventDown(page); break;
    case CEventComSetPage::IDC_COPY: OnEventCopy(page); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Frame commands

void CVostrelDlg::OnFrameAdd()
{
    // The code combo's item data holds the command code to create. Without a selection nothing is
    // added.
    const int sel = GetItemSel(IDC_FRAME_CODE);
    if (sel < 0) return;
    std::unique_ptr<CGComSet> comSet(CGComSet::CreateByCode(static_cast<int32_t>(GetItemData(IDC_FRAME_CODE, sel))));
    CGMTCData* chart = GetSelectedTimeChart();
    if (!comSet || !chart) return;
    int32_t start = 0;
    // The new set starts one frame after the last set's start, stopping at INT32_MAX. A last start
    // of 120 gives 121; an empty chart starts at 0.
    if (const int32_t n = chart->GetComSetCount(); n > 0) {
        start = chart->GetStartFrame(n - 1);
        if (start < INT32_MAX) ++start;
    }
    // The chart takes the set as a plain frame entry with no event and a single end frame. The
    // returned index is where it landed and is selected after the refresh.
    const int32_t index = chart->AddComSet(CGFrameDesc(MTCEvent_None, EndFrame_Single, start, 0), comSet.release());
    if (index < 0) return;
    m_doc.SetModified(1);
    // The lists are refreshed from the data first, so the selection set afterwards points at the
    // rebuilt entries.
    RefreshSelection();
    SetItemSel(IDC_FRAME_LIST, index);
}

void CVostrelDlg::OnFrameDelete()
{
    const int sel = GetItemSel(IDC_FRAME_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    // A failed removal returns before the modified mark, so nothing changes.
    if (sel < 0 || !chart || !chart->RemoveComSet(sel)) return;
    m_doc.SetModified(1);
    RefreshSelection();
    const int count = GetItemCount(IDC_FRAME_LIST);
    // The same position stays selected, or the new last entry when the last one went. An emptied
    // list gets -1, that is no selection.
    SetItemSel(IDC_FRAME_LIST, sel < count ? sel : count - 1);
}

void CVostrelDlg::MoveFrame(int step)
{
    // step is -1 or +1. The first entry cannot go up and the last cannot go down, because the
    // target index is checked against the list's count.
    const int sel = GetItemSel(IDC_FRAME_LIST);
    const int to = sel + step;
    if (sel < 0 || to < 0 || to >= GetItemCount(IDC_FRAME_LIST)) return;
    CGMTCData* chart = GetSelectedTimeChart();
    if (!chart || !chart->ReplaceComSet(sel, to)) return;
    m_doc.SetModified(1);
    RefreshSelection();
    SetItemSel(IDC_FRAME_LIST, to);
}

void CVostrelDlg::OnFrameUp()
{
    MoveFrame(-1);
}

void CVostrelDlg::OnFrameDown()
{
    MoveFrame(1);
}

void CVostrelDlg::OnFrameChange()
{
    // Edits the selected set's frame range. Cancel leaves the chart and the modified flag
    // untouched.
    const int sel = GetItemSel(IDC_FRAME_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    if (sel < 0 || !chart || !chart->GetFrameDesc(sel)) return;
    CFrameRangeDlg dlg(this);
    dlg.TakeFrom(*chart->GetFrameDesc(sel));
    if (RunChildDialog(dlg) != IDOK) return;
    m_doc.SetModified(1);
    // The dialog's result replaces the whole frame description of that entry.
    chart->SetFrameDesc(sel, dlg.Result());
    RefreshSelection();
    SetItemSel(IDC_FRAME_LIST, sel);
}

void CVostrelDlg::OnFrameCopy()
{
    // Both the set and its frame description must exist, because the copy reuses the description
    // unchanged.
    const int sel = GetItemSel(IDC_FRAME_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    if (sel < 0 || !chart || !chart->GetComSet(sel) || !chart->GetFrameDesc(sel)) return;
    // The copy is allocated without throwing, so an allocation failure just ends the copy. Assign
    // fills it from the source.
    std::unique_ptr<CGComSet> copy(new (std::nothrow) CGComSet());
    if (!copy) return;
    copy->Assign(*chart->GetComSet(sel));
    // The chart owns the copy from here. The index AddComSet returns is selected, which may not be
    // right after the source.
    const int32_t index = chart->AddComSet(*chart->GetFrameDesc(sel), copy.release());
    if (index < 0) return;
    m_doc.SetModified(1);
    RefreshSelection();
    SetItemSel(IDC_FRAME_LIST, index);
}

void CVostrelDlg::OnFrameListDblClk()
{
    const int sel = GetItemSel(IDC_FRAME_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    // A null set is still possible past these checks; EditComSet reports it as an internal error.
    if (GetItemCount(IDC_FRAME_LIST) == 0 || !chart || sel < 0) return;
    EditComSet(chart->GetComSet(sel));
    // The refresh runs even when the editor was cancelled, and the double-clicked entry is
    // selected again.
    RefreshSelection();
    SetItemSel(IDC_FRAME_LIST, sel);
}

void CVostrelDlg::OnFrameListFocus()
{
    // Focusing the frame list clears the selection of all three event pages, so only one list
    // holds a selected command.
    for (auto& page : m_pages)
        if (page) page->SetItemSel(CEventComSetPage::IDC_LIST, -1);
}

// ---------------------------------------------------------------------------
// Event commands: the event is the current tab's, the controls the page's.

int CVostrelDlg::CurrentEvent()
{
    // The tab's index picks the event every page command acts on. No tab, or one outside 0..2,
    // gives -1, and each event handler then does nothing.
    const int tab = GetItemSel(IDC_TAB);
    return tab >= 0 && tab < 3 ? kEvents[tab] : -1;
}

void CVostrelDlg::OnEventAdd(CDialog& page)
{
    CGMTCData* chart = GetSelectedTimeChart();
    const int sel = page.GetItemSel(CEventComSetPage::IDC_CODE);
    const int event = CurrentEvent();
    if (!chart || sel < 0 || event < 0) return;
    // The page's code combo carries the command code as item data, as the frame combo does.
    CGComSet* comSet =
        CGComSet::CreateByCode(static_cast<int32_t>(page.GetItemData(CEventComSetPage::IDC_CODE, sel)));
    if (!comSet) return;
    // AddEventComSet receives the raw pointer; the result is checked only for a negative index.
    const int32_t index = chart->AddEventComSet(event, comSet);
    if (index < 0) return;
    m_doc.SetModified(1);
    RefreshSelection();
    page.SetItemSel(CEventComSetPage::IDC_LIST, index);
}

void CVostrelDlg::OnEventDelete(CDialog& page)
{
    const int sel = page.GetItemSel(CEventComSetPage::IDC_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    const int event = CurrentEvent();
    // Only a result of exactly 1 counts as removed and marks the data modified.
    if (sel < 0 || !chart || event < 0 || chart->RemoveEventComSet(event, sel) != 1) return;
    m_doc.SetModified(1);
    RefreshSelection();
    const int count = page.GetItemCount(CEventComSetPage::IDC_LIST);
    // Keeps the position, or the last entry when the removed one was last; -1 when the page's list
    // is empty.
    page.SetItemSel(CEventComSetPage::IDC_LIST, sel < count ? sel : count - 1);
}

void CVostrelDlg::OnEventCopy(CDialog& page)
{
    const int sel = page.GetItemSel(CEventComSetPage::IDC_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    const int event = CurrentEvent();
    if (sel < 0 || !chart || event < 0) return;
    // The source is looked up in the current tab's event list by the page's selection.
    const CGComSet* source = chart->GetEventComSet(event, sel);
    if (!source) return;
    CGComSet* copy = new (std::nothrow) CGComSet();
    if (!copy) return;
    // Assign makes the copy a full duplicate of the source before it is added to the same event.
    copy->Assign(*source);
    const int32_t index = chart->AddEventComSet(event, copy);
    if (index < 0) return;
    m_doc.SetModified(1);
    RefreshSelection();
    page.SetItemSel(CEventComSetPage::IDC_LIST, index);
}

void CVostrelDlg::MoveEvent(CDialog& page, int step)
{
    const int sel = page.GetItemSel(CEventComSetPage::IDC_LIST);
    const int to = sel + step;
    CGMTCData* chart = GetSelectedTimeChart();
    const int event = CurrentEvent();
    // Checked against the page's own list, so moves stay inside the current event's commands.
    if (sel < 0 || to < 0 || to >= page.GetItemCount(CEventComSetPage::IDC_LIST) || !chart || event < 0) return;
    // Only a result of exactly 1 counts; anything else leaves the data unmarked.
    if (chart->ReplaceEventComSet(event, sel, to) != 1) return;
    m_doc.SetModified(1);
    RefreshSelection();
    page.SetItemSel(CEventComSetPage::IDC_LIST, to);
}

void CVostrelDlg::OnEventUp(CDialog& page)
{
    MoveEvent(page, -1);
}

void CVostrelDlg::OnEventDown(CDialog& page)
{
    MoveEvent(page, 1);
}

void CVostrelDlg::OnEventListDblClk(CDialog& page)
{
    const int sel = page.GetItemSel(CEventComSetPage::IDC_LIST);
    CGMTCData* chart = GetSelectedTimeChart();
    const int event = CurrentEvent();
    // An empty list, no chart, no tab or no selection ends here before EditComSet.
    if (page.GetItemCount(CEventComSetPage::IDC_LIST) == 0 || !chart || event < 0 || sel < 0) return;
    EditComSet(chart->GetEventComSet(event, sel));
    RefreshSelection();
    page.SetItemSel(CEventComSetPage::IDC_LIST, sel);
}

int CVostrelDlg::OnDestroyButton()
{
    // Needs the preview stage. Without one, or when BlastEnemies fails, the failure message is
    // shown and 0 returned.
    if (m_stage && m_stage->BlastEnemies()) return 1;
    Message("破壊処理に失敗しました。");
    return 0;
}

// ---------------------------------------------------------------------------
// Parameter editing

int CVostrelDlg::EditComSet(CGComSet* comSet)
{
    using Editor = int (CVostrelDlg::*)(CGComSet&);
    // Indexed by command code, so the entries must follow the code numbering: a code inserted in
    // the middle shifts every editor after it. nullptr marks a code that has no editor.
    static const Editor kEditors[COMSET_CODE_COUNT] = {
        &D::EditBoolParam,         // 0 SetExist
        nullptr,                   // 1 StopMove: no parameters
        &D::EditAxisValueParam,    // 2 SetPos
        &D::EditValueParam,        // 3 SetAlpha
        &D::EditAxisValueParam,    // 4 AddPos
        &D::EditValueParam,        // 5 AddAlpha
        &D::EditAxisValueParam,    // 6 SetVel
        &D::EditAxisValueParam,    // 7 AddVel
        &D::EditValueParam,        // 8 AddAlphaVel
        &D::EditAxisValueParam,    // 9 SetAcc
        &D::EditValueParam,        // 10 SetAlphaAcc
        &D::EditAxisValueParam,    // 11 AddAcc
        &D::EditValueParam,        // 12 AddAlphaAcc
        &D::EditIntParam,          // 13 SpecifyNextFrame
        &D::EditCoordTypeParam,    // 14 SetCoordType
        &D::EditReplicatorEnemy,   // 15
        &D::EditReplicatorEneShot, // 16
        &D::EditReplicatorComponent, // 17
        &D::EditToTargetParam,     // 18 PosTo
        &D::EditToTargetAccParam,  // 19 PosToByAcc
        &D::EditToTargetParam,     // 20 VelTo
        &D::EditHitAreaParam,      // 21 SetHitArea
        nullptr,                   // 22 not edited
        &D::EditBoolParam,         // 23 EnableDamaging
        &D::EditBoolParam,         // 24 EnableAttacking
        &D::EditIntParam,          // 25 SetShield
        &D::EditIntParam,          // 26 SetPower
        &D::EditSoundParam,        // 27 PlayWav
        nullptr,                   // 28 Damage
        nullptr,                   // 29
    };
    // A null set is the only case that returns 0; every other path returns 1, whether or not
    // anything was edited.
    if (!comSet) {
        Message("CVostrelDlg::EditComSet : コマンドセットに NULL が指定されました。", "内部エラー");
        return 0;
    }
    const int32_t code = comSet->GetCode();
    // StopMove has no parameters, so only a notice is shown, and the call still counts as success.
    if (code == ComSet_StopMove) {
        Message("このコマンドにはパラメータがありません。", "確認");
        return 1;
    }
    // A set missing parameters its code reads is no more editable than an unknown code.
    const Editor edit = code >= 0 && code < COMSET_CODE_COUNT ? kEditors[code] : nullptr;
    // A code outside the table, one without an editor, or a set whose layout lacks the parameters
    // its code reads all get the unsupported-code message.
    if (!edit || !comSet->HasLayout()) {
        Message("CVostrelDlg::EditComSet : 対応していないコマンドコードが指定されました。", "内部エラー");
        return 1;
    }
    (this->*edit)(*comSet);
    return 1;
}

int CVostrelDlg::EditBoolParam(CGComSet& comSet)
{
    // Shows BOOL 0 as a TRUE/FALSE choice with a random box. Cancel returns 1 with the set
    // unchanged.
    CComSetBoolDlg dlg(this);
    dlg.m_label = Description(comSet);
    ShowFlag(BoolOf(comSet, 0), dlg.m_value, dlg.m_random);
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    comSet.SetParamBOOL(0, FlagFrom(dlg.m_value, dlg.m_random));
    return 1;
}

// Dlg must offer m_label, m_value, m_width and m_offset. store runs only after OK and after the
// modified mark; the lambdas reach the dialog by reference.
template <typename Dlg, typename Rnd, typename Store>
int CVostrelDlg::EditRandomParam(Dlg& dlg, const CGComSet& comSet, const Rnd& current, Store store)
{
    dlg.m_label = Description(comSet);
    dlg.m_value = current.GetValue();
    dlg.m_width = current.GetWidth();
    dlg.m_offset = current.GetOffset();
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    store();
    return 1;
}

int CVostrelDlg::EditValueParam(CGComSet& comSet)
{
    CComSetValueDlg dlg(this);
    // Float 0 as a random triple; GetRndValue replaces it whole.
    return EditRandomParam(dlg, comSet, FloatOf(comSet, 0), [&] { comSet.SetParam(0, dlg.GetRndValue()); });
}

int CVostrelDlg::EditIntParam(CGComSet& comSet)
{
    CComSetIntDlg dlg(this);
    // Long 0 as a random triple, as SetSpecifyNextFrame, SetShield and SetPower store it.
    return EditRandomParam(dlg, comSet, LongOf(comSet, 0), [&] { comSet.SetLong(0, dlg.GetRndValue()); });
}

int CVostrelDlg::EditAxisValueParam(CGComSet& comSet)
{
    CComSetAxisValueDlg dlg(this);
    // The axis is filled in here because EditRandomParam fills only the label and the triple.
    dlg.m_axis = LongOf(comSet, 0).GetValue();
    return EditRandomParam(dlg, comSet, FloatOf(comSet, 0), [&] {
        // No axis chosen (the stored one was none of the six) keeps what was there.
        if (dlg.m_axis >= 0) comSet.SetLong(0, CGRndLong(dlg.m_axis, 0, 0));
        comSet.SetParam(0, dlg.GetRndValue());
    });
}

int CVostrelDlg::EditCoordTypeParam(CGComSet& comSet)
{
    // The coordinate type lives in long 0. A negative type after OK still marks the data modified,
    // but leaves long 0 as it was.
    CComSetCoordTypeDlg dlg(this);
    dlg.m_label = Description(comSet);
    dlg.m_type = LongOf(comSet, 0).GetValue();
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    if (dlg.m_type >= 0) comSet.SetLong(0, dlg.GetRndValue());
    return 1;
}

int CVostrelDlg::EditToTargetParam(CGComSet& comSet)
{
    CComSetToTargetDlg dlg(this);
    ShowToTarget(dlg, comSet);
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    StoreToTarget(dlg, comSet);
    return 1;
}

int CVostrelDlg::EditToTargetAccParam(CGComSet& comSet)
{
    CComSetToTargetAccDlg dlg(this);
    ShowToTarget(dlg, comSet);
    // Besides the target and step, BOOL 0 is shown as the dialog's stop flag and written back
    // through FlagFrom.
    ShowFlag(BoolOf(comSet, 0), dlg.m_stop, dlg.m_stopRandom);
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    StoreToTarget(dlg, comSet);
    comSet.SetParamBOOL(0, FlagFrom(dlg.m_stop, dlg.m_stopRandom));
    return 1;
}

int CVostrelDlg::EditHitAreaParam(CGComSet& comSet)
{
    CAreaDlg dlg(this);
    dlg.m_caption = "当たり判定領域設定";
    // Floats 0 to 5 are the box, minima then maxima, shown by value only. PutFloat then keeps the
    // random parts of any corner value that was not changed.
    for (int i = 0; i < 6; ++i) dlg.m_area[i] = FloatOf(comSet, i).GetValue();
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    for (int i = 0; i < 6; ++i) PutFloat(comSet, i, dlg.m_area[i]);
    return 1;
}

int CVostrelDlg::EditSoundParam(CGComSet& comSet)
{
    CComSetSoundDlg dlg(this);
    // The sound's name is string 0; long 0 holds its index.
    dlg.m_name = StringOf(comSet, 0);
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    // Another sound: its index is found again by name resolution, not kept stale.
    if (dlg.m_name != StringOf(comSet, 0)) {
        comSet.SetParamString(0, CGStr(dlg.m_name.c_str()));
        comSet.SetLong(0, CGRndLong(-1, 0, 0));
    }
    return 1;
}

int CVostrelDlg::EditReplicatorEnemy(CGComSet& comSet)
{
    return EditReplicatorParams(comSet, 0, MOVE_ENEMY);
}

int CVostrelDlg::EditReplicatorEneShot(CGComSet& comSet)
{
    return EditReplicatorParams(comSet, 0, MOVE_ENESHOT);
}

int CVostrelDlg::EditReplicatorComponent(CGComSet& comSet)
{
    // Code 17 reads its category from long 4 and lets the dialog change it. Codes 15 and 16 pass a
    // fixed category that the dialog cannot change.
    return EditReplicatorParams(comSet, 1, LongOf(comSet, kReplicatorLongs).GetValue());
}

// Codes 15 and 16 keep their property and sound indexes in longs 4 and 5;
// code 17 has its category there and the two indexes in 5 and 6. Both
// indexes go back to -1 for name resolution to fill in.
int CVostrelDlg::EditReplicatorParams(CGComSet& comSet, int categoryEditable, int category)
{
    CReplicationDlg dlg(categoryEditable, this);
    // Stored longs reach the dialog cast to UINT. A negative count shows as a large unsigned
    // number and casts back to the same int32_t on store.
    dlg.m_count = static_cast<UINT>(LongOf(comSet, 0).GetValue());
    dlg.m_interval = static_cast<UINT>(LongOf(comSet, 1).GetValue());
    dlg.m_spawns = static_cast<UINT>(LongOf(comSet, 2).GetValue());
    dlg.m_aim = LongOf(comSet, 3).GetValue();
    dlg.m_category = category;
    dlg.m_propName = StringOf(comSet, 0);
    dlg.m_soundName = StringOf(comSet, 1);
    dlg.m_slave = BoolOf(comSet, 0).GetValue();
    dlg.m_matrix = BoolOf(comSet, 1).GetValue();
    // Only the values of the replicator floats are shown; PutFloat later keeps the random parts of
    // those left unchanged.
    for (int i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) dlg.m_floats[i] = FloatOf(comSet, i).GetValue();
    if (RunChildDialog(dlg) != IDOK) return 1;
    m_doc.SetModified(1);
    PutLong(comSet, 0, static_cast<int32_t>(dlg.m_count));
    PutLong(comSet, 1, static_cast<int32_t>(dlg.m_interval));
    PutLong(comSet, 2, static_cast<int32_t>(dlg.m_spawns));
    PutLong(comSet, 3, dlg.m_aim);
    // For codes 15 and 16 the walk writes -1 into longs 4 and 5. For code 17 it writes the
    // category into 4 and -1 into 5 and 6.
    int32_t index = kReplicatorLongs;
    if (comSet.GetCode() == ComSet_ReplicatorComponent) comSet.SetLong(index++, CGRndLong(dlg.GetMoveCategory(), 0, 0));
    comSet.SetLong(index++, CGRndLong(-1, 0, 0));
    comSet.SetLong(index, CGRndLong(-1, 0, 0));
    // Both names are always written, even when unchanged, unlike the longs, flags and floats.
    comSet.SetParamString(0, CGStr(dlg.m_propName.c_str()));
    comSet.SetParamString(1, CGStr(dlg.m_soundName.c_str()));
    PutBool(comSet, 0, dlg.m_slave);
    PutBool(comSet, 1, dlg.m_matrix);
    for (int i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) PutFloat(comSet, i, dlg.m_floats[i]);
    return 1;
}

// ---------------------------------------------------------------------------
// The menus of the group "設定"

void CVostrelDlg::EditArea(const float* area, const std::function<void(const float*)>& store)
{
    // area must hold six floats, minima first. store runs before the modified mark and the
    // refresh, so the refreshed fields show the new box.
    CAreaDlg dlg(this);
    for (int i = 0; i < 6; ++i) dlg.m_area[i] = area[i];
    if (RunChildDialog(dlg) != IDOK) return;
    store(dlg.m_area);
    m_doc.SetModified(1);
    RefreshSelection();
}

void CVostrelDlg::OnReferCubeSetting()
{
    CVLXSetting* setting = GetSelectedViewSetting();
    if (!setting) {
        ShowMessage("Moverが選択されていません。\r\nMoverを選択した状態で実行してください。", "確認", MB_OK);
        return;
    }
    // Stored minimum first, as a reload would read it.
    EditArea(setting->GetReferCube(), [setting](const float* a) {
        setting->SetReferCubeX(a[0], a[3]);
        setting->SetReferCubeY(a[1], a[4]);
        setting->SetReferCubeZ(a[2], a[5]);
    });
}

void CVostrelDlg::OnClipAreaSetting()
{
    CGMTCData* chart = GetSelectedTimeChart();
    if (!chart) {
        ShowMessage("Moverが選択されていません。\r\nMoverを選択した状態で実行してください。", "確認", MB_OK);
        return;
    }
    // An inverted range would kill the component at once in the preview.
    EditArea(chart->GetClipArea(), [chart](const float* a) {
        chart->SetClipAreaX(a[0], a[3]);
        chart->SetClipAreaY(a[1], a[4]);
        chart->SetClipAreaZ(a[2], a[5]);
    });
}

void CVostrelDlg::OnRotOrderSetting()
{
    CGMTCData* chart = GetSelectedTimeChart();
    if (!chart) {
        ShowMessage("Mover が選択されていません。", "Error", MB_OK);
        return;
    }
    CRotOrderDlg dlg(this);
    // Starts from the stored order; a slot whose text AxisIndex cannot map keeps its stored axis.
    int32_t order[3];
    for (int i = 0; i < 3; ++i) {
        order[i] = chart->GetRotSequence()[i];
        dlg.m_axes[i] = CRotOrderDlg::AxisText(order[i]);
    }
    if (RunChildDialog(dlg) != IDOK) return;
    for (int i = 0; i < 3; ++i)
        if (const int32_t axis = CRotOrderDlg::AxisIndex(dlg.m_axes[i]); axis >= 0) order[i] = axis;
    // All three slots are written back together, changed or not, and the data is marked modified
    // on every OK.
    chart->SetRotSequence(order[0], order[1], order[2]);
    m_doc.SetModified(1);
    RefreshSelection();
}

void CVostrelDlg::OnHitAreaSetting()
{
    CGProp* prop = GetSelectedProp();
    if (!prop) {
        Message("特性が選択されていません。");
        return;
    }
    // Only type 1 properties are edited here; any other type gets the message instead.
    if (prop->GetType() != 1) {
        Message("設定できない特性タイプです。");
        return;
    }
    CHitAreaDlg dlg(this);
    // Only the first hit area model is shown and replaced. Without one, the dialog keeps its own
    // defaults for the box and the rotation choice.
    if (CGHitAreaModel* model = prop->GetHitAreaModelCount() > 0 ? prop->GetHitAreaModel(0) : nullptr) {
        dlg.m_xFrom = model->GetValue(0);
        dlg.m_yFrom = model->GetValue(1);
        dlg.m_zFrom = model->GetValue(2);
        dlg.m_xTo = model->GetValue(3);
        dlg.m_yTo = model->GetValue(4);
        dlg.m_zTo = model->GetValue(5);
        // A boundary box shows the z-rotate box unchecked; any other model type shows it checked.
        dlg.m_zRotate = model->GetType() == HITAREA_BOUNDARYBOX ? 0 : 1;
    }
    dlg.m_damage = prop->GetEnableDamaging();
    dlg.m_attack = prop->GetEnableAttacking();
    // Negative shield, power or score are shown as 0, because the dialog's fields are unsigned.
    dlg.m_shield = static_cast<UINT>(std::max<int32_t>(prop->GetShield(), 0));
    dlg.m_power = static_cast<UINT>(std::max<int32_t>(prop->GetPower(), 0));
    dlg.m_score = static_cast<UINT>(std::max<int32_t>(prop->GetScore(), 0));
    // Any result other than IDCANCEL goes on to apply the dialog's values.
    if (RunChildDialog(dlg) == IDCANCEL) return;
    // The z-rotate choice picks the model class; the box is set from the dialog either way.
    std::unique_ptr<CGHitAreaModel> model(dlg.m_zRotate
                                              ? static_cast<CGHitAreaModel*>(new CGHitAreaModelZRotateBox())
                                              : static_cast<CGHitAreaModel*>(new CGHitAreaModelBoundaryBox()));
    model->SetBox(dlg.m_xFrom, dlg.m_yFrom, dlg.m_zFrom, dlg.m_xTo, dlg.m_yTo, dlg.m_zTo);
    // The property takes the model only when SetHitAreaModel succeeds; otherwise unique_ptr
    // deletes it. The flags and values below are written in both cases.
    if (prop->SetHitAreaModel(0, model.get())) model.release();
    prop->SetEnableDamaging(dlg.m_damage);
    prop->SetEnableAttacking(dlg.m_attack);
    prop->SetShield(static_cast<int32_t>(dlg.m_shield));
    prop->SetPower(static_cast<int32_t>(dlg.m_power));
    prop->SetScore(static_cast<int32_t>(dlg.m_score));
    m_doc.SetModified(1);
    RefreshSelection();
}
