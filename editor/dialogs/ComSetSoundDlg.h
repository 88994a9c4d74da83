// Parameter of PlayWav: a sound of the sound unit, chosen by name from a
// sorted list. The name is matched exactly; a name the unit does not know
// stays in the list as an entry of its own, so OK never changes it unasked.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs/ExchangeDialog.h"

class CComSetSoundDlg : public CExchangeDialog {
public:
    enum { IDC_SOUND = 1098 };
    // The names start as the sound unit's.
    explicit CComSetSoundDlg(CWnd* parent = nullptr);

    std::vector<std::string> m_names;  // code page 932, the list offered
    std::string m_name;                // code page 932; "" for none
    int m_index = -1;                  // the selected entry

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The loaded sounds' names (code page 932), in the unit's order; none
// without a sound unit.
std::vector<std::string> SoundUnitNames();
// The entries of a sorted name combo (UTF-8), with name added when it is not
// empty and not among them; the index of name in the result (-1 for "").
std::vector<std::string> NameComboEntries(std::vector<std::string> namesCp932, const std::string& nameCp932,
                                          int& index);
