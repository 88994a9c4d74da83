/*
 * Lets PlayWav's sound be chosen by name from a sorted combo. The constructor copies the sound
 * unit's names into m_names. OnInitDialog builds the entries from those names plus the current
 * m_name and selects the matching entry. OnOK reads the combo directly into m_index and m_name
 * rather than going through DoDataExchange.
 */
#include "editor/dialogs/ComSetSoundDlg.h"

#include <algorithm>

#include "media/av/SoundUnit.h"
#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"コマンドセット編集", 180, 64, {
    {-1, DLG_STATIC, 7, 9, 50, 10, "効果音名", 0},
    {CComSetSoundDlg::IDC_SOUND, DLG_COMBO, 60, 7, 113, 120, "", DLG_SORT},
    {IDOK, DLG_DEFBUTTON, 66, 44, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 123, 44, 50, 14, "キャンセル", 0},
}};
}  // namespace

std::vector<std::string> SoundUnitNames()
{
    std::vector<std::string> names;
    CGSoundUnit* sound = GetSoundUnit();
    // Without a sound unit the list stays empty, so the combo offers nothing but a name that is
    // already set.
    if (!sound) return names;
    CDObjArray<CGStr> list = sound->GetSoundNameList();
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (const CGStr* n = list.GetAt(i); n && n->GetText()) names.push_back(n->GetText());
    return names;
}

std::vector<std::string> NameComboEntries(std::vector<std::string> namesCp932, const std::string& nameCp932,
                                          int& index)
{
    // A name the unit does not list is appended so it stays as an entry of its own; e.g. names
    // {"a","b"} with name "c" give three entries, and "c" is selected.
    if (!nameCp932.empty() && std::find(namesCp932.begin(), namesCp932.end(), nameCp932) == namesCp932.end())
        namesCp932.push_back(nameCp932);
    std::vector<std::string> entries;
    for (const std::string& n : namesCp932) entries.push_back(Cp932ToUtf8(n));
    // Sorting happens before the search, so index is a position in the sorted list the combo
    // shows.
    SortDialogStrings(entries);
    const std::string wanted = Cp932ToUtf8(nameCp932);
    index = -1;
    // An empty name skips the loop and leaves -1; if a name occurs twice, the last match wins.
    for (size_t i = 0; i < entries.size() && !wanted.empty(); ++i)
        if (entries[i] == wanted) index = static_cast<int>(i);
    return entries;
}

CComSetSoundDlg::CComSetSoundDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent), m_names(SoundUnitNames()) {}

BOOL CComSetSoundDlg::OnInitDialog()
{
    int index = -1;
    const std::vector<std::string> entries = NameComboEntries(m_names, m_name, index);
    SetItemStrings(IDC_SOUND, entries);
    // No name chosen yet: the first sound.
    if (index < 0 && !entries.empty()) index = 0;
    SetItemSel(IDC_SOUND, index);
    return TRUE;
}

void CComSetSoundDlg::OnOK()
{
    m_index = GetItemSel(IDC_SOUND);
    m_name.clear();
    // With no selection m_index is -1 and m_name stays empty; otherwise the entry's UTF-8 text is
    // turned back into code page 932.
    if (m_index >= 0) Utf8ToCp932(GetItemString(IDC_SOUND, m_index), m_name);
    EndDialog(IDOK);
}
