// The links made after the copy: in the Programs menu (the applications
// folder), on the desktop and in Startup (the autostart folder), each a
// desktop entry. The Programs group becomes a shared file-name prefix: the
// applications folder shows no sub-folders.
#pragma once
#include <functional>
#include <string>
#include <vector>

class CShortcutSet {
public:
    CShortcutSet();
    virtual ~CShortcutSet();

    void SetLinkName(const std::string& name) { m_linkName = name; }
    void SetGroupName(const std::string& name) { m_groupName = name; }
    void SetProgramPath(const std::string& path) { m_programPath = path; }
    void SetSettingsPath(const std::string& path) { m_settingsPath = path; }
    // The enemy-motion editor installed beside the game; "" for none.
    void SetEditorPath(const std::string& path) { m_editorPath = path; }
    void SetWorkFolder(const std::string& path) { m_workFolder = path; }
    void SetStartup(int flag) { m_startup = flag; }
    void SetDesktop(int flag) { m_desktop = flag; }
    void SetPrograms(int flag) { m_programs = flag; }

    // Creates the links of every flag that is 1. A link that cannot be made is
    // told through notify and listed in GetFailedLinks; the others are still
    // made. The settings link is made only when the settings program is an
    // executable file, and so is the editor's (named as its program, beside the
    // game's in the Programs group). Returns 1.
    int Create(const std::function<void(const std::string& text)>& notify);
    // One link named linkName to target, written as the entry file linkFile;
    // onDesktop makes the entry executable, as desktops want. The game's and
    // the editor's entries carry their icon and menu categories. 1 or 0.
    int CreateLink(const std::string& linkName, const std::string& target, const std::string& workFolder,
                   const std::string& linkFile, bool onDesktop);

    // The entry file of the Programs group's README link; "" when Create did not make it.
    const std::string& GetReadmeEntry() const { return m_readmeEntry; }
    // The entry files Create wrote, in order.
    const std::vector<std::string>& GetMadeLinks() const { return m_made; }
    // The links that failed, as place and name.
    const std::vector<std::string>& GetFailedLinks() const { return m_failed; }

private:
    std::string m_linkName, m_groupName, m_programPath, m_settingsPath, m_editorPath, m_workFolder;
    int m_startup = 0, m_desktop = 0, m_programs = 0;
    std::string m_readmeEntry;
    std::vector<std::string> m_made;
    std::vector<std::string> m_failed;
};
