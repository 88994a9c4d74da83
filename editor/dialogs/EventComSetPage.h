// One tab of the event pages: the command sets of one event of the selected
// time chart, a command combo and the buttons that edit the list. The page
// hands every action to its owner, the main window, with its own list and
// combo.
#pragma once
#include "platform/ui/Dialog.h"

class CEventPageOwner {
public:
    virtual ~CEventPageOwner() = default;
    // id: the list's double click (IDC_LIST) or a button's id.
    virtual void OnEventPageCommand(CDialog& page, int id) = 0;
};

class CEventComSetPage : public CDialog {
public:
    enum {
        IDC_LIST = 1000,
        IDC_CODE = 1034,
        IDC_ADD = 1025,
        IDC_DELETE = 1029,
        IDC_UP = 1041,
        IDC_DOWN = 1042,
        IDC_COPY = 1096,
    };
    explicit CEventComSetPage(CEventPageOwner& owner);
    static const DlgTemplate& Template();

protected:
    void OnCommand(int id, int code) override;

private:
    CEventPageOwner& m_owner;
};
