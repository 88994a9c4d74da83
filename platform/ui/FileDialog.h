// The system's open and save file dialogs.
#pragma once
#include "platform/ui/Wnd.h"

#include <string>

enum : DWORD {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
};

class CFileDialog {
public:
    // filter: "Text|*.cfg;*.CFG|Other|*" (UTF-8); defExt without the point,
    // added to a chosen name that has no extension; fileName the name shown
    // first; the dialog opens in the working folder unless initialDir is set.
    CFileDialog(BOOL openFileDialog, const std::string& defExt, const std::string& fileName, DWORD flags,
                const std::string& filter, CWnd* parent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();
    // The chosen path (UTF-8), absolute.
    std::string GetPathName() const { return m_path; }
    void SetPathName(const std::string& path) { m_path = path; }

    BOOL IsOpen() const { return m_open; }
    const std::string& GetDefExt() const { return m_defExt; }
    const std::string& GetFilter() const { return m_filter; }
    DWORD GetFlags() const { return m_flags; }
    std::string m_initialDir;

private:
    BOOL m_open;
    std::string m_defExt, m_fileName, m_filter, m_path;
    DWORD m_flags;
    CWnd* m_parent;
};
