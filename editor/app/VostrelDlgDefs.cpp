// The main window's definition operations: add, delete, change and copy of
// properties, mover descriptions and drawer descriptions, with the combos and
// the view-setting table kept in step. A new definition is registered and
// filled before an old one goes, so a refused registration changes nothing;
// a rename takes the names that refer to the definition along.
#include <cstdio>
#include <functional>

#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/DrawerDescDlg.h"
#include "editor/dialogs/DuplicateDlg.h"
#include "editor/dialogs/MoverDescDlg.h"
#include "editor/dialogs/NameRules.h"
#include "editor/dialogs/PropDlg.h"
#include "platform/Cp932.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

namespace {

// Message texts go through ShowMessage, which converts them from CP932 and drops the carriage
// return of each \r\n pair.
constexpr const char* kSure = "削除します。\r\nよろしいですか？";
constexpr const char* kMoverTaken = "指定された Mover 名は既に存在します。\r\n別の名前を指定してください。";
constexpr const char* kDrawerTaken = "指定された DrawerDesc 名は既に存在します。\r\n別の名前を指定してください。";

// A null text becomes the empty string, so comparisons against it and the std::string built from
// it never see a null pointer.
std::string text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

// The taken name is placed between brackets inside the message, so leading or trailing spaces in
// it stay visible.
std::string nameTaken(const std::string& name)
{
    return "名前 [ " + name + " ] は、既に存在しています。\r\n別の名前を指定してください。";
}

// The names of one of a property's lists with from replaced by to; true when one was.
template <typename Get, typename Count, typename RemoveAll, typename Add>
bool renameIn(const std::string& from, const std::string& to, Count count, Get get, RemoveAll removeAll, Add add)
{
    // The whole list is gathered first because removeAll clears it before the rebuild, and every
    // entry equal to from is replaced, not just the first. For example, [a, b, a] with a renamed
    // to c becomes [c, b, c] in the same order.
    std::vector<std::string> names;
    bool found = false;
    for (int32_t i = 0; i < count(); ++i) {
        std::string n = text(get(i));
        if (n == from) {
            n = to;
            found = true;
        }
        names.push_back(n);
    }
    // When no entry matched, the list is never cleared, so properties that do not use the name are
    // left exactly as they were.
    if (!found) return false;
    removeAll();
    for (const std::string& n : names) add(n.c_str());
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

void CVostrelDlg::AddAndSelect(int id, const std::string& cp932)
{
    // The combo holds UTF-8 text while names are kept in CP932, so the name is converted first.
    // The entry selected is the index AddItemString reported.
    const int at = AddItemString(id, Cp932ToUtf8(cp932));
    SetItemSel(id, at);
}

int CVostrelDlg::RemoveExact(int id, const std::string& cp932)
{
    // Only an entry whose text matches exactly is deleted. The return value is that entry's index,
    // or the negative value FindDialogString gave when there was none.
    const int at = FindDialogString(*this, id, Cp932ToUtf8(cp932));
    if (at >= 0) DeleteItemString(id, at);
    return at;
}

CVLXSetting CVostrelDlg::ViewSettingOf(const std::string& mover)
{
    // The result is a copy. An empty name, or a mover without a record, yields a fresh
    // NewMoverRecord and adds nothing to the table.
    CVLXSettingTable& table = m_doc.Settings();
    if (!mover.empty() && table.Contains(mover.c_str())) return table.Find(mover.c_str());
    return CVLXSetting::NewMoverRecord();
}

void CVostrelDlg::RenameReferences(char kind, const std::string& from, const std::string& to)
{
    // Kind 'm' renames mover names and kind 'd' renames drawer names in every property's lists.
    // Any other kind, as the 'p' that OnPropChange passes, renames a property inside the charts'
    // replicator commands.
    CGPropManager* pm = CGPropManager::GetInstance();
    if (kind == 'm' || kind == 'd') {
        for (int32_t i = 0; i < pm->GetPropCount(); ++i) {
            CGProp* p = pm->GetPropByIndex(i);
            if (!p) continue;
            // Both branches pass renameIn the same four operations, one set over the property's
            // mover list and one over its drawer list.
            if (kind == 'm')
                renameIn(
                    from, to, [p] { return p->GetMoverDescCount(); }, [p](int32_t k) { return p->GetMoverDesc(k); },
                    [p] { p->RemoveAllMoverDescs(); }, [p](const char* n) { p->AddMoverDesc(n); });
            else
                renameIn(
                    from, to, [p] { return p->GetDrawerDescCount(); },
                    [p](int32_t k) { return p->GetDrawerDesc(k); }, [p] { p->RemoveAllDrawerDescs(); },
                    [p](const char* n) { p->AddDrawerDesc(n); });
        }
        return;
    }
    // A property: the replicators that spawn it name it.
    auto renameSet = [&](CGComSet* set) {
        // Only the three replicator codes are touched, and only their first string, when it equals
        // from exactly. Other commands keep any string that happens to match.
        if (!set) return;
        const int32_t code = set->GetCode();
        if (code != ComSet_ReplicatorEnemy && code != ComSet_ReplicatorEneShot && code != ComSet_ReplicatorComponent)
            return;
        if (set->GetStringCount() > 0 && text(set->GetString(0)) == from) set->SetParamString(0, CGStr(to.c_str()));
    };
    // Every chart is walked: first its main command sets, then, for each of the MTC_EVENT_COUNT
    // events, that event's command sets.
    for (int32_t c = 0; c < pm->GetMTCDataCount(); ++c) {
        CGMTCData* chart = pm->GetMTCDataByIndex(c);
        if (!chart) continue;
        for (int32_t i = 0; i < chart->GetComSetCount(); ++i) renameSet(chart->GetComSet(i));
        for (int32_t e = 0; e < MTC_EVENT_COUNT; ++e)
            for (int32_t i = 0; i < chart->GetEventComSetCount(e); ++i) renameSet(chart->GetEventComSet(e, i));
    }
}

// ---------------------------------------------------------------------------
// Properties

void CVostrelDlg::OnPropAdd()
{
    CPropDlg dlg(this);
    if (RunChildDialog(dlg) != IDOK) return;
    // The document counts as modified as soon as the dialog is accepted, even when the name then
    // turns out empty or taken.
    m_doc.SetModified(1);
    // The name is trimmed, so a name of spaces only does nothing.
    const std::string name = vlxname::Trim(dlg.m_name);
    if (name.empty()) return;
    CGPropManager* pm = CGPropManager::GetInstance();
    if (pm->HasProp(name.c_str())) {
        Message((name + "は、すでに登録されています。").c_str());
        return;
    }
    const int32_t at = pm->AddProp(name.c_str());
    // The index is looked up before it is tested, and the null check on prop covers both a
    // negative index and a missing object.
    CGProp* prop = pm->GetPropByIndex(at);
    if (at < 0 || !prop) {
        Message("特性を追加できませんでした。");
        return;
    }
    // Type and code are set only after registration succeeds, on the object the manager now holds.
    prop->SetType(dlg.GetType());
    prop->SetCode(static_cast<int32_t>(dlg.m_id));
    const int entry = AddItemString(IDC_PROP, Cp932ToUtf8(name));
    if (entry < 0) {
        Message("特性をコンボボックスに追加できませんでした。");
        return;
    }
    SetItemSel(IDC_PROP, entry);
    // RelinkProp runs before OnPropSelChange so the fields are refreshed from the new selection's
    // links.
    RelinkProp();
    OnPropSelChange();
}

// The neighbour that becomes selected keeps its own links: the combos still
// show the deleted property's.
void CVostrelDlg::OnPropDelete()
{
    // The selected name is trimmed, and nothing is done when no property is selected or its name
    // is blank.
    const std::string name = vlxname::Trim(GetSelectedPropName());
    if (name.empty()) return;
    if (ShowMessage(name + " を削除します。よろしいですか？", "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_doc.SetModified(1);
    CGPropManager* pm = CGPropManager::GetInstance();
    // Only a registered name is removed from the manager. A combo entry with no registered
    // property still has its entry deleted below.
    if (pm->HasProp(name.c_str()) && !pm->RemoveProp(name.c_str())) {
        Message("特性の削除に失敗しました。");
        return;
    }
    // The same index stays selected when an entry follows it, otherwise the last one. For example,
    // with three entries, deleting index 2 leaves two and selects 1; deleting the only entry
    // selects -1.
    const int sel = GetItemSel(IDC_PROP);
    DeleteItemString(IDC_PROP, sel);
    const int count = GetItemCount(IDC_PROP);
    SetItemSel(IDC_PROP, sel < count ? sel : count - 1);
    OnPropSelChange();
}

void CVostrelDlg::OnPropChange()
{
    CGProp* prop = GetSelectedProp();
    if (!prop) {
        Message("特性が選択されていません。");
        return;
    }
    // The old name is read before the dialog so the rename test below can compare against it.
    const std::string old = text(prop->GetName());
    CPropDlg dlg(this);
    dlg.m_name = old;
    // Kind is 0 for a script property and 1 otherwise, and a negative code is shown as 0.
    dlg.m_kind = prop->GetType() == Prop_Script ? 0 : 1;
    dlg.m_id = static_cast<UINT>(prop->GetCode() < 0 ? 0 : prop->GetCode());
    if (RunChildDialog(dlg) != IDOK) return;
    m_doc.SetModified(1);
    CGPropManager* pm = CGPropManager::GetInstance();
    const std::string name = dlg.m_name;
    // The new name is registered and filled before the old one is removed, so a refused
    // registration leaves the old property and combo untouched.
    if (name != old) {
        if (pm->HasProp(name.c_str())) {
            Message("指定された特性名称は、既に存在します。");
            return;
        }
        const int32_t at = pm->AddProp(name.c_str());
        CGProp* made = pm->GetPropByIndex(at);
        if (at < 0 || !made) {
            Message("特性の新規登録に失敗しました。");
            return;
        }
        *made = *prop;
        pm->RemoveProp(old.c_str());
        RemoveExact(IDC_PROP, old);
        AddItemString(IDC_PROP, Cp932ToUtf8(name));
        // Replicator commands that spawned the old property now name the new one.
        RenameReferences('p', old, name);
        prop = made;
    }
    // These three settings run on both paths; with an unchanged name they edit the selected
    // property in place.
    prop->SetType(dlg.GetType());
    prop->SetName(name.c_str());
    prop->SetCode(static_cast<int32_t>(dlg.m_id));
    // The combo is re-selected by name because its entries changed on a rename.
    SelectExact(IDC_PROP, name);
    RelinkProp();
    OnPropSelChange();
}

void CVostrelDlg::OnPropCopy()
{
    // The source name is read before the selection is checked, but it is only used once a property
    // is selected.
    const std::string source = GetSelectedPropName();
    if (!GetSelectedProp()) {
        Message("特性を選択してください。");
        return;
    }
    CDuplicateDlg dlg(this);
    dlg.m_source = source;
    if (RunChildDialog(dlg) != IDOK) return;
    // The destination is trimmed, and a blank one is refused before any copy is attempted.
    const std::string dest = vlxname::Trim(dlg.m_name);
    if (dest.empty()) {
        Message("コピー先の名称が指定されていません。");
        return;
    }
    // UpdateData(TRUE) reads the copy-whole checkbox into m_copyWhole before the choice is made.
    UpdateData(TRUE);
    if (m_copyWhole)
        CopyPropWithDescs(source, dest);
    else
        CopyProp(source, dest);
}

int CVostrelDlg::CopyProp(const std::string& source, const std::string& dest)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    // Returns 0 on any refusal and 1 after a copy. A taken destination is refused before the
    // document is marked modified.
    if (pm->HasProp(dest.c_str())) {
        Message((dest + " は、既に登録されています。").c_str());
        return 0;
    }
    // from is null when the source is not registered. This is only acted on after the destination
    // is registered, which is why that registration is taken back below.
    CGProp* from = pm->HasProp(source.c_str()) ? pm->GetProp(source.c_str()) : nullptr;
    m_doc.SetModified(1);
    const int32_t at = pm->AddProp(dest.c_str());
    if (at < 0) {
        Message("特性の新規登録に失敗しました。");
        return 0;
    }
    CGProp* made = pm->GetPropByIndex(at);
    if (!made || !from) {
        // The just-registered destination is removed again, so a missing source leaves no empty
        // property behind.
        if (made) pm->RemovePropAt(at);
        Message("コピー先特性を取得できませんでした。");
        return 0;
    }
    *made = *from;
    made->SetName(dest.c_str());
    AddAndSelect(IDC_PROP, dest);
    RelinkProp();
    OnPropSelChange();
    return 1;
}

// The property, its first mover with that mover's chart, and its first
// drawer, all under the new name; a failed registration takes back what
// this copy registered.
int CVostrelDlg::CopyPropWithDescs(const std::string& source, const std::string& dest)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    // The destination must be free in all four name sets, because the property, mover, chart and
    // drawer copies all take it. The first taken set is named in the message, as in "MoverDesc:"
    // followed by the name.
    const char* kind = pm->HasProp(dest.c_str())           ? "Prop:"
                       : pm->HasMoverDesc(dest.c_str())    ? "MoverDesc:"
                       : pm->HasMTCData(dest.c_str())      ? "TimeChartData:"
                       : pm->HasDrawerDesc(dest.c_str())   ? "DrawerDesc:"
                                                           : nullptr;
    if (kind) {
        Message((kind + dest + " は、既に登録されています。").c_str());
        return 0;
    }
    m_doc.SetModified(1);
    CGProp* from = pm->HasProp(source.c_str()) ? pm->GetProp(source.c_str()) : nullptr;
    if (!from) {
        Message("旧特性を取得できませんでした。");
        return 0;
    }
    // Only the first mover and the first drawer are copied, and each name is empty when the
    // property lists none.
    const std::string moverName = from->GetMoverDescCount() > 0 ? text(from->GetMoverDesc(0)) : "";
    const std::string drawerName = from->GetDrawerDescCount() > 0 ? text(from->GetDrawerDesc(0)) : "";
    CGMoverDesc* mover = pm->HasMoverDesc(moverName.c_str()) ? pm->GetMoverDesc(moverName.c_str()) : nullptr;
    // The chart is found through the mover's time chart name, so without a mover no chart is
    // copied.
    const std::string chartName = mover ? text(mover->GetTimeChartName()) : "";
    CGMTCData* chart = pm->HasMTCData(chartName.c_str()) ? pm->GetMTCData(chartName.c_str()) : nullptr;
    CGDrawerDesc* drawer = pm->HasDrawerDesc(drawerName.c_str()) ? pm->GetDrawerDesc(drawerName.c_str()) : nullptr;
    // The view setting is captured before anything is registered under the new name.
    const CVLXSetting setting = ViewSettingOf(moverName);

    const int32_t propAt = pm->AddProp(dest.c_str());
    if (propAt < 0) {
        Message("特性の新規登録に失敗しました。");
        return 0;
    }
    // The indices start at -1 so the rollback and fill steps below touch only what this copy
    // registered.
    int32_t moverAt = -1, chartAt = -1, drawerAt = -1;
    const char* failure = nullptr;
    // The chain stops at the first failure. A part the source lacks is skipped rather than counted
    // as a failure.
    if (mover && (moverAt = pm->AddMoverDesc(dest.c_str())) < 0)
        failure = "MoverDescの新規登録に失敗しました。";
    else if (chart && (chartAt = pm->AddMTCData(dest.c_str())) < 0)
        failure = "MTCDataの新規登録に失敗しました。";
    else if (drawer && (drawerAt = pm->AddDrawerDesc(dest.c_str())) < 0)
        failure = "DrawerDescの新規登録に失敗しました。";
    if (failure) {
        // The drawer is the last step, so its failure leaves nothing of its own to undo. The chart
        // and mover are removed only if their index shows they were registered, and the property
        // is always removed.
        if (chartAt >= 0) pm->RemoveMTCDataAt(chartAt);
        if (moverAt >= 0) pm->RemoveMoverDescAt(moverAt);
        pm->RemovePropAt(propAt);
        Message(failure);
        return 0;
    }
    CGProp* newProp = pm->GetPropByIndex(propAt);
    *newProp = *from;
    newProp->SetName(dest.c_str());
    // Each part is filled only when its index yields an object, after the whole copy replaces its
    // name.
    if (CGMoverDesc* m = pm->GetMoverDescByIndex(moverAt)) {
        *m = *mover;
        m->SetName(dest.c_str());
        // The copied mover is pointed at the copied chart only when a chart copy was made;
        // otherwise it keeps the source's chart name.
        if (chartAt >= 0) m->SetTimeChartName(dest.c_str());
    }
    if (CGMTCData* c = pm->GetMTCDataByIndex(chartAt)) {
        *c = *chart;
        c->SetName(dest.c_str());
    }
    if (CGDrawerDesc* d = pm->GetDrawerDescByIndex(drawerAt)) {
        *d = *drawer;
        d->SetName(dest.c_str());
    }
    // The view record goes under the new name, taken from the source mover's record or, when it
    // had none, a fresh one.
    m_doc.Settings().SetAt(dest.c_str(), setting);
    AddAndSelect(IDC_PROP, dest);
    // Only the parts actually copied are added to their combos and selected.
    if (moverAt >= 0) AddAndSelect(IDC_MOVER, dest);
    if (drawerAt >= 0) AddAndSelect(IDC_DRAWER, dest);
    RelinkProp();
    OnPropSelChange();
    return 1;
}

// ---------------------------------------------------------------------------
// Mover descriptions

void CVostrelDlg::OnMoverAdd()
{
    CMoverDescDlg dlg(this);
    // A cancelled dialog may still have changed charts. In that case the document is flagged and
    // the view refreshed before returning.
    if (RunChildDialog(dlg) != IDOK) {
        if (dlg.IsChartsModified()) {
            m_doc.SetModified(1);
            RefreshSelection();
        }
        return;
    }
    m_doc.SetModified(1);
    CGPropManager* pm = CGPropManager::GetInstance();
    const std::string name = dlg.m_name;
    // The taken test runs before the empty test, so an empty name also passes through HasMoverDesc
    // first.
    if (pm->HasMoverDesc(name.c_str())) {
        Message(nameTaken(name).c_str());
        return;
    }
    if (name.empty()) {
        Message("Mover名が指定されませんでした。\r\n処理をキャンセルします。");
        return;
    }
    const int32_t at = pm->AddMoverDesc(name.c_str());
    CGMoverDesc* desc = pm->GetMoverDescByIndex(at);
    if (at < 0 || !desc) {
        Message("MoverDescを追加できませんでした。");
        return;
    }
    desc->SetName(name.c_str());
    desc->SetTimeChartName(dlg.m_chartName.c_str());
    desc->SetType(dlg.GetType());
    desc->SetEmbeddedCode(static_cast<int32_t>(dlg.m_id));
    // A new mover gets a default-constructed view record under its name.
    m_doc.Settings().SetAt(name.c_str(), CVLXSetting());
    AddAndSelect(IDC_MOVER, name);
    // The flag is cleared because the new entry, not the empty one, is now the selection.
    m_moverEmptyChosen = false;
    RelinkProp();
    OnPropSelChange();
}

void CVostrelDlg::OnMoverDelete()
{
    // The empty entry names nothing to delete.
    if (GetItemCount(IDC_MOVER) == 0 || (GetItemSel(IDC_MOVER) >= 0 && GetSelectedMoverDescName().empty())) return;
    if (ShowMessage(kSure, "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_doc.SetModified(1);
    if (GetItemSel(IDC_MOVER) < 0) {
        ShowMessage("MoverDesc の選択に失敗しました。", "内部エラー", MB_OK);
        return;
    }
    const std::string name = GetSelectedMoverDescName();
    // The mover is removed before its view record, so a failed record removal leaves the mover
    // already gone and the combo unchanged.
    if (!CGPropManager::GetInstance()->RemoveMoverDesc(name.c_str())) {
        ShowMessage("タイムチャートデータの削除に失敗しました。", "内部エラー", MB_OK);
        return;
    }
    // A mover never selected has no record: nothing to remove then.
    if (m_doc.Settings().Contains(name.c_str()) && !m_doc.Settings().RemoveKey(name.c_str())) {
        ShowMessage("ビューデータの削除に失敗しました。", "内部エラー", MB_OK);
        return;
    }
    DeleteItemString(IDC_MOVER, GetItemSel(IDC_MOVER));
    // The empty entry, not the neighbour: the property keeps its (now
    // unresolved) link instead of silently taking another mover.
    SetItemSel(IDC_MOVER, 0);
    OnPropSelChange();
}

void CVostrelDlg::OnMoverChange()
{
    CGMoverDesc* desc = GetSelectedMoverDesc();
    if (GetItemCount(IDC_MOVER) == 0 || !desc) return;
    const std::string old = GetSelectedMoverDescName();
    CMoverDescDlg dlg(this);
    dlg.SetMoverDesc(desc);
    // The result is kept because charts may have changed whichever way the dialog closed.
    const int result = RunChildDialog(dlg);
    if (dlg.IsChartsModified()) m_doc.SetModified(1);
    if (result != IDOK) {
        if (dlg.IsChartsModified()) RefreshSelection();
        return;
    }
    CGPropManager* pm = CGPropManager::GetInstance();
    const std::string name = dlg.m_name;
    // A taken new name changes nothing except the chart refresh.
    if (name != old && pm->HasMoverDesc(name.c_str())) {
        ShowMessage(kMoverTaken, "確認", MB_OK);
        if (dlg.IsChartsModified()) RefreshSelection();
        return;
    }
    m_doc.SetModified(1);
    CGMoverDesc* target = desc;
    // On a rename, the new mover is registered and copied, the view record moves to the new name,
    // and only then is the old mover removed.
    if (name != old) {
        const int32_t at = pm->AddMoverDesc(name.c_str());
        target = pm->GetMoverDescByIndex(at);
        if (at < 0 || !target) {
            Message("MoverDescの新規登録に失敗しました。");
            return;
        }
        *target = *desc;
        target->SetName(name.c_str());
        // The record is copied before the old key is removed. A mover without a record hands on a
        // fresh one.
        m_doc.Settings().SetAt(name.c_str(), ViewSettingOf(old));
        if (m_doc.Settings().Contains(old.c_str())) m_doc.Settings().RemoveKey(old.c_str());
        // From here desc is the removed mover, and every later setting goes to target.
        pm->RemoveMoverDesc(old.c_str());
        RemoveExact(IDC_MOVER, old);
        AddItemString(IDC_MOVER, Cp932ToUtf8(name));
        RenameReferences('m', old, name);
    }
    // With an unchanged name, target is desc itself, so the fields are set in place.
    target->SetEmbeddedCode(static_cast<int32_t>(dlg.m_id));
    target->SetTimeChartName(dlg.m_chartName.c_str());
    target->SetType(dlg.GetType());
    SelectExact(IDC_MOVER, name);
    RelinkProp();
    OnPropSelChange();
}

void CVostrelDlg::OnMoverCopy()
{
    CGMoverDesc* desc = GetSelectedMoverDesc();
    if (!desc) return;
    // The has test turns the manager's result into a bool by comparing with 0.
    CopyDescription(
        IDC_MOVER, "コピー元とコピー先のMover名が同一です。\r\n処理をキャンセルします。", kMoverTaken,
        [](CGPropManager* pm, const std::string& n) { return pm->HasMoverDesc(n.c_str()) != 0; },
        [&](CGPropManager* pm, const std::string& source, const std::string& dest) {
            const int32_t at = pm->AddMoverDesc(dest.c_str());
            CGMoverDesc* made = pm->GetMoverDescByIndex(at);
            if (at < 0 || !made) return false;
            *made = *desc;
            made->SetName(dest.c_str());
            m_doc.Settings().SetAt(dest.c_str(), ViewSettingOf(source));
            return true;
        });
}

// The copy of the selected mover or drawer description: the copy dialog, the
// name rules with their messages, then make registers and fills the copy.
void CVostrelDlg::CopyDescription(int comboId, const char* sameMessage, const char* takenMessage,
                                  const std::function<bool(CGPropManager*, const std::string&)>& has,
                                  const std::function<bool(CGPropManager*, const std::string&, const std::string&)>& make)
{
    // The source name is the combo's current text.
    const std::string source = ComboText(comboId);
    CDuplicateDlg dlg(this);
    // The destination starts equal to the source, so accepting the dialog unchanged hits the
    // same-name refusal.
    dlg.m_source = dlg.m_name = source;
    if (RunChildDialog(dlg) != IDOK) return;
    const std::string dest = vlxname::Trim(dlg.m_name);
    CGPropManager* pm = CGPropManager::GetInstance();
    // The comparison uses the trimmed destination, so a name differing only by surrounding spaces
    // counts as the same.
    if (dest == source) {
        ShowMessage(sameMessage, "確認", MB_OK);
        return;
    }
    if (dest.empty() || has(pm, dest)) {
        ShowMessage(dest.empty() ? "名称が指定されていません。" : takenMessage, "確認", MB_OK);
        return;
    }
    m_doc.SetModified(1);
    // The failure message is picked by combo: IDC_MOVER gets the mover text, any other id the
    // drawer text.
    if (!make(pm, source, dest)) {
        Message(comboId == IDC_MOVER ? "MoverDescの新規登録に失敗しました。" : "DrawerDescの新規登録に失敗しました。");
        return;
    }
    AddAndSelect(comboId, dest);
    RelinkProp();
    OnPropSelChange();
}

// ---------------------------------------------------------------------------
// Drawer descriptions

int CVostrelDlg::ApplyDrawerDescDlg(CGDrawerDesc& desc, CDrawerDescDlg& dlg)
{
    // The dialog's values are corrected in place. No frames gives 0, and frames wanted with a
    // count of 0 gives 1, so a count of 5 stays 5.
    if (!dlg.m_hasFrames) dlg.m_frames = 0;
    else if (dlg.m_frames == 0) dlg.m_frames = 1;
    // Each of the four counts and intervals is at least 1, so 0 becomes 1.
    for (UINT* count : {&dlg.m_spriteCount, &dlg.m_spriteInterval, &dlg.m_patternCount, &dlg.m_patternInterval})
        if (*count == 0) *count = 1;
    // Kind 0 configures a 3D object from four scale values and the pattern count and interval.
    // Kind 1 configures a 2D animation from two scale values, the frames and the sprite count and
    // interval. Each returns 1 or 0 according to the configure call.
    switch (dlg.m_kind) {
    case 0:
        return desc.Configure3DObject(dlg.m_objectName.c_str(), dlg.m_scale[0], dlg.m_scale[1], dlg.m_scale[2],
                                      dlg.m_scale[3], static_cast<int32_t>(dlg.m_patternCount),
                                      static_cast<int32_t>(dlg.m_patternInterval), dlg.m_layer, dlg.m_force,
                                      dlg.m_forceValue)
                   ? 1
                   : 0;
    case 1:
        return desc.Configure2DAnim(dlg.m_spriteName.c_str(), dlg.m_spriteScale[0], dlg.m_spriteScale[1],
                                    dlg.m_layer, static_cast<int32_t>(dlg.m_frames),
                                    static_cast<int32_t>(dlg.m_spriteCount),
                                    static_cast<int32_t>(dlg.m_spriteInterval))
                   ? 1
                   : 0;
    default:
        // Built-in drawers (2) too: the game could not read the file back.
        return 0;
    }
}

void CVostrelDlg::OnDrawerAdd()
{
    CDrawerDescDlg dlg(this);
    if (RunChildDialog(dlg) != IDOK) return;
    m_doc.SetModified(1);
    CGPropManager* pm = CGPropManager::GetInstance();
    const std::string name = dlg.m_name;
    // As with movers, the taken test comes before the empty test.
    if (pm->HasDrawerDesc(name.c_str())) {
        Message(nameTaken(name).c_str());
        return;
    }
    if (name.empty()) {
        Message("Drawer名が指定されませんでした。\r\n処理をキャンセルします。");
        return;
    }
    const int32_t at = pm->AddDrawerDesc(name.c_str());
    CGDrawerDesc* desc = pm->GetDrawerDescByIndex(at);
    if (at < 0 || !desc) {
        Message("DrawerDescを追加できませんでした。");
        return;
    }
    // When the dialog's values are refused, the drawer just registered is removed again, so no
    // half-filled drawer remains.
    if (!ApplyDrawerDescDlg(*desc, dlg)) {
        Message("DrawerDescの内容設定に失敗しました。");
        pm->RemoveDrawerDescAt(at);
        return;
    }
    AddAndSelect(IDC_DRAWER, name);
    // The flag is cleared because the new entry is now the selection.
    m_drawerEmptyChosen = false;
    RelinkProp();
    OnPropSelChange();
}

void CVostrelDlg::OnDrawerDelete()
{
    // Unlike movers, drawers have no view record, so only the manager and the combo change.
    const std::string name = vlxname::Trim(GetSelectedDrawerDescName());
    if (name.empty()) return;
    if (ShowMessage(name + " を削除します。よろしいですか？", "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_doc.SetModified(1);
    if (!CGPropManager::GetInstance()->RemoveDrawerDesc(name.c_str())) {
        Message("DrawerDescの削除に失敗しました。");
        return;
    }
    DeleteItemString(IDC_DRAWER, GetItemSel(IDC_DRAWER));
    // Index 0 is selected after the delete, as with movers, rather than a neighbour.
    SetItemSel(IDC_DRAWER, 0);
    OnPropSelChange();
}

void CVostrelDlg::OnDrawerChange()
{
    CGDrawerDesc* desc = GetSelectedDrawerDesc();
    if (!desc) {
        Message("DrawerDescが選択されていません。");
        return;
    }
    const std::string old = GetSelectedDrawerDescName();
    CDrawerDescDlg dlg(this);
    dlg.SetDrawerDesc(desc);
    if (RunChildDialog(dlg) != IDOK) return;
    m_doc.SetModified(1);
    CGPropManager* pm = CGPropManager::GetInstance();
    const std::string name = dlg.m_name;
    // A taken new name is refused after the document is already marked modified.
    if (name != old && pm->HasDrawerDesc(name.c_str())) {
        ShowMessage(kDrawerTaken, "確認", MB_OK);
        return;
    }
    if (name == old) {
        // Filled aside first, so a refused setting leaves the drawer as it was.
        CGDrawerDesc filled(*desc);
        if (!ApplyDrawerDescDlg(filled, dlg)) {
            Message("DrawerDescの設定に失敗しました。");
            return;
        }
        // The name is set after the dialog's values are applied, and only then is the whole filled
        // copy assigned over the drawer.
        filled.SetName(name.c_str());
        *desc = filled;
    } else {
        // The new drawer is filled before the old one is removed, so a refused registration or a
        // refused setting leaves the old drawer and combo as they were.
        const int32_t at = pm->AddDrawerDesc(name.c_str());
        CGDrawerDesc* made = pm->GetDrawerDescByIndex(at);
        if (at < 0 || !made) {
            Message("DrawerDescの新規登録に失敗しました。");
            return;
        }
        if (!ApplyDrawerDescDlg(*made, dlg)) {
            pm->RemoveDrawerDescAt(at);
            Message("DrawerDescの設定に失敗しました。");
            return;
        }
        made->SetName(name.c_str());
        pm->RemoveDrawerDesc(old.c_str());
        RemoveExact(IDC_DRAWER, old);
        AddItemString(IDC_DRAWER, Cp932ToUtf8(name));
        // Properties whose drawer lists name the old drawer now name the new one.
        RenameReferences('d', old, name);
    }
    SelectExact(IDC_DRAWER, name);
    RelinkProp();
    OnPropSelChange();
}

void CVostrelDlg::OnDrawerCopy()
{
    CGDrawerDesc* desc = GetSelectedDrawerDesc();
    if (!desc) return;
    CopyDescription(
        IDC_DRAWER, "コピー元とコピー先のDrawerDesc名が同一です。\r\n処理をキャンセルします。", kDrawerTaken,
        [](CGPropManager* pm, const std::string& n) { return pm->HasDrawerDesc(n.c_str()) != 0; },
        [&](CGPropManager* pm, const std::string&, const std::string& dest) {
            const int32_t at = pm->AddDrawerDesc(dest.c_str());
            CGDrawerDesc* made = pm->GetDrawerDescByIndex(at);
            if (at < 0 || !made) return false;
            *made = *desc;
            made->SetName(dest.c_str());
            return true;
        });
}
