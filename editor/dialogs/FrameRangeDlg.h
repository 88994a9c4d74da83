// When a frame command fires: its start frame, and an end frame or no end.
#pragma once
#include "editor/dialogs/ExchangeDialog.h"
#include "scene/script/MTCData.h"

class CFrameRangeDlg : public CExchangeDialog {
public:
    enum { IDC_START = 1002, IDC_END = 1003, IDC_INFINITE = 1043, IDC_HAS_END = 1044 };
    explicit CFrameRangeDlg(CWnd* parent = nullptr);

    // The fields from a frame description, and a frame command's description
    // from the fields: no end given is one frame, whatever the infinity box says.
    void TakeFrom(const CGFrameDesc& frame);
    CGFrameDesc Result() const;

    int m_start = 0;
    int m_end = 0;
    int m_hasEnd = 0;
    int m_infinite = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
