// Base of the editor's dialogs: a dialog whose exchange can also run against
// any host, so its fields, ranges and messages are checked without a display.
#pragma once
#include "platform/ui/Dialog.h"

class CExchangeDialog : public CDialog {
public:
    using CDialog::CDialog;
    // Members to the host's fields (save false) or back with validation (save
    // true); false when a field failed (its message went to the host).
    bool Exchange(CDataExchangeHost& host, bool save)
    {
        CDataExchange dx(&host, save ? TRUE : FALSE);
        try {
            DoDataExchange(&dx);
        } catch (const CUserException&) {
            return false;
        }
        return true;
    }
};
