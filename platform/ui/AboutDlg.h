// The About box of a dialog program: its name and version, and OK. The
// programs open it from the About entry of their system menus.
#pragma once
#include "platform/ui/Dialog.h"

#include <string>

// The template comes before the dialog that is built on it.
struct CAboutTemplate {
    DlgTemplate aboutTemplate;
};

class CAboutDlg : private CAboutTemplate, public CDialog {
public:
    enum { IDC_VERSION = 1000 };
    // programName in code page 932 ("Vostrel"); face, the one the program's
    // templates name.
    CAboutDlg(const std::string& programName, const char* face, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    std::string m_name;
};
