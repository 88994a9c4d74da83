// Windows and controls of the dialog programs, over wxWidgets. A CWnd is a
// handle on a widget that exists while its dialog runs. Texts are UTF-8.
#pragma once
#include "platform/win/WinTypes.h"

#include <string>

class wxWindow;

// Message box styles and answers, with their Windows values. The graphics
// programs' window header (platform/win/Window.h) gives some of them as macros
// of the same values; either header may come first.
#ifndef MB_OK
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONINFORMATION = 0x40,
};
enum { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
#endif
enum : UINT { MB_YESNOCANCEL = 0x3, MB_ICONEXCLAMATION = 0x30 };

// Notification codes passed to CDialog::OnCommand.
enum {
    BN_CLICKED = 0,     // also a menu item
    LBN_SELCHANGE = 1,  // also a folder tree's and a tab control's selection change
    LBN_DBLCLK = 2,
    LBN_SETFOCUS = 4,   // a list or any other control got the input focus
    EN_CHANGE = 0x300,
};

// Mouse button flags of a canvas's mouse move, with their Windows values.
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_MBUTTON = 0x10 };

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Returns whether the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void SetFocus();

    // The widget, for the toolkit side; null while the window does not exist.
    wxWindow* GetSafeWnd() const { return m_wnd; }
    void Attach(wxWindow* wnd) { m_wnd = wnd; }
    void Detach() { m_wnd = nullptr; }

protected:
    wxWindow* m_wnd = nullptr;
};

// Push button or check box.
class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int state);
};

class CProgressCtrl : public CWnd {
public:
    void SetRange(int lower, int upper);
    // Returns the previous position.
    int SetPos(int pos);
    int GetPos() const;

private:
    int m_lower = 0;
};

// Tree of folders that stands in for the drive and folder lists of a folder
// chooser. The selected folder is its path.
class CFolderTree : public CWnd {
public:
    std::string GetPath() const;
    // Expands the tree to path and selects it; false when it is not there.
    bool SetPath(const std::string& path);
    // Reads the folders again (after one was created), keeping the selection.
    void Refresh();
};
