/*
 * A child page of an event editor with a command list, a command-code combo and buttons to add,
 * delete, move and copy commands. It acts on nothing itself. A double-click in the list and each
 * button click are passed with their control id to the owner, which the page holds by reference
 * and which must outlive it.
 */
#include "editor/dialogs/EventComSetPage.h"

namespace {
const DlgTemplate kTemplate = {"", 169, 125, {
    {CEventComSetPage::IDC_LIST, DLG_LIST, 4, 4, 161, 82, "", DLG_MONO},
    {CEventComSetPage::IDC_CODE, DLG_COMBO, 4, 90, 110, 120, "", 0},
    {CEventComSetPage::IDC_ADD, DLG_BUTTON, 118, 89, 47, 14, "追加", 0},
    {CEventComSetPage::IDC_DELETE, DLG_BUTTON, 4, 107, 38, 14, "削除", 0},
    {CEventComSetPage::IDC_UP, DLG_BUTTON, 45, 107, 38, 14, "↑", 0},
    {CEventComSetPage::IDC_DOWN, DLG_BUTTON, 86, 107, 38, 14, "↓", 0},
    {CEventComSetPage::IDC_COPY, DLG_BUTTON, 127, 107, 38, 14, "複製", 0},
}};
}  // namespace

CEventComSetPage::CEventComSetPage(CEventPageOwner& owner) : CDialog(kTemplate), m_owner(owner) {}

const DlgTemplate& CEventComSetPage::Template()
{
    return kTemplate;
}

void CEventComSetPage::OnCommand(int id, int code)
{
    // Combo notifications and any other codes are dropped here; they are not passed on to CDialog.
    if ((id == IDC_LIST && code == LBN_DBLCLK) ||
        (code == BN_CLICKED && (id == IDC_ADD || id == IDC_DELETE || id == IDC_UP || id == IDC_DOWN || id == IDC_COPY)))
        m_owner.OnEventPageCommand(*this, id);
}
