// The main window's system menu, About box and icon.
#include "editor/app/VostrelDlg.h"

#include "editor/core/Document.h"
#include "platform/ui/AboutDlg.h"
#include "platform/ui/ProgramIcon.h"

void CVostrelDlg::SetUpSystemMenuAndIcon()
{
    // The About entry is appended only when kAboutMenu has text.
    if (CMenu* menu = GetSystemMenu(FALSE); menu && *kAboutMenu) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, kAboutMenu);
    }
    if (!m_icon.IsLoaded()) m_icon.LoadPng(g_programIcon, g_programIconSize);
    SetIcon(&m_icon, TRUE);
    SetIcon(&m_icon, FALSE);
}

void CVostrelDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // The low four bits of a system command are masked off before comparing, because Windows uses
    // them internally.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(CVostrelDocument::kAppName, GetTemplate().face, this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}
