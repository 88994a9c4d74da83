// The two files an open reads: the graphics resource script and the data
// file. Both must exist (the refusal names the file and why); on OK they are
// remembered in "Vostrel.cfg".
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CGEZConfig;

class COpenFilesDlg : public CExchangeDialog {
public:
    enum { IDC_RESOURCE = 1002, IDC_DATA = 1003, IDC_BROWSE_RESOURCE = 1077, IDC_BROWSE_DATA = 1078 };
    // settings: the editor's settings, saved on OK.
    explicit COpenFilesDlg(CGEZConfig& settings, CWnd* parent = nullptr);

    // Code page 932; a path typed without a code page 932 form is refused.
    std::string m_resourcePath;
    std::string m_dataPath;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void Browse(std::string& path);
    CGEZConfig& m_settings;
};

// A path exchanged with an edit: code page 932 in the member, UTF-8 in the
// widget; a text without a code page 932 form stops the exchange.
void DDX_Cp932Path(CDataExchange* pDX, int id, std::string& cp932);
